// A cell of the battle field and an edge between two neighbouring cells.
#pragma once
#include <cstdint>

#include "world/Values.h"

using s8 = std::int8_t;

class CWarFieldObject;

// One byte of bits; a new edge is passable, open to sight and open to contact.
struct CWarEdge {
  static constexpr u8 kPassable = 0x01;      // cleared round blocked cells, on walls, on a closed gate
  static constexpr u8 kGateEdge = 0x02;      // the edge south of the gate
  static constexpr u8 kBurning = 0x04;       // a burning gate blocks its edge
  static constexpr u8 kWall = 0x08;
  static constexpr u8 kWallSide = 0x10;      // 1: the wall was recorded from the cell it lies north or east of
  static constexpr u8 kOpenToSight = 0x20;   // cleared round blocked cells, on walls, on a closed gate
  static constexpr u8 kOpenToContact = 0x80; // cleared on walls, on a closed gate, between water and land
  static constexpr u8 kNew = kOpenToContact | kOpenToSight | kPassable;

  u8 bits = kNew;

  bool Has(u8 mask) const { return (bits & mask) != 0; }
  void Set(u8 mask) { bits = static_cast<u8>(bits | mask); }
  void Clear(u8 mask) { bits = static_cast<u8>(bits & ~mask); }
  void Assign(u8 mask, bool on) { on ? Set(mask) : Clear(mask); }
};

// Passable, not burning, and open to contact unless contact is ignored. False for no edge.
bool IsEdgePassable(const CWarEdge* edge, bool ignoreContact);
// The wall on the edge belongs to the cell from which the edge lies in that direction: the
// wall-side bit is 1 for north and east, 0 for south and west. False for no edge.
bool IsWallOnSide(const CWarEdge* edge, u32 direction);

class CWarCell {
 public:
  static constexpr u8 kMarkDesert = 0x01;
  static constexpr u8 kMarkWater = 0x02;
  static constexpr u8 kMarkCastle = 0x04;  // castle interior
  static constexpr u8 kMarkRough = 0x08;
  static constexpr u8 kZoneMask = 0xF0;    // the deployment zone
  // A base cost of 19 or more makes the cell impassable.
  static constexpr s8 kBlockedCost = 19;

  // The search flags the field searches leave in a cell.
  static constexpr u16 kSearchKept = 0x0020;             // survives ResetSearch
  static constexpr u16 kSearchThreatened = 0x0040;       // an enemy can strike it in contact
  static constexpr u16 kSearchFiringPosition = 0x0080;   // the moving corps can shoot a target from it
  static constexpr u16 kSearchMoveEnding = 0x0100;       // reached by a move-ending step or over a wall
  static constexpr u16 kSearchBesideVisible = 0x0200;    // beside a visible enemy
  static constexpr u16 kSearchBesideHidden = 0x0400;     // beside a hidden enemy
  static constexpr u16 kSearchCameFromMask = 0x1800;     // the WarDirection it was reached from
  static constexpr u16 kSearchInFiringRange = 0x2000;
  static constexpr u16 kSearchInRange = 0x4000;
  static constexpr u16 kSearchBesideContact = 0x8000;    // beside a visible enemy across an edge open to contact

  // The ground object codes: 1..5 obstacles, 6..9 ground pictures, 10..12 houses.
  static constexpr u8 kGroundRicePaddy = 6;
  static constexpr u8 kGroundGrass = 7;
  static constexpr u8 kInstallationGate = 15;

  void SetFromLayout(u8 terrain, u8 installation, u8 ground, u8 marks) {
    m_terrain = terrain;
    m_installation = installation;
    m_ground = ground;
    m_marks = marks;
  }

  u8& GroundCodeField() { return m_ground; }
  u8 GroundCode() const { return m_ground; }
  u8& InstallationCodeField() { return m_installation; }
  u8 InstallationCode() const { return m_installation; }
  u8& TerrainCodeField() { return m_terrain; }
  u8 TerrainCode() const { return m_terrain; }
  u8& MarksField() { return m_marks; }
  u8 Marks() const { return m_marks; }
  u8 Zone() const { return static_cast<u8>(m_marks >> 4); }
  bool IsDesert() const { return (m_marks & kMarkDesert) != 0; }
  bool IsWater() const { return (m_marks & kMarkWater) != 0; }
  bool IsCastleInterior() const { return (m_marks & kMarkCastle) != 0; }
  bool IsRough() const { return (m_marks & kMarkRough) != 0; }
  u16& SearchFlagsField() { return m_searchFlags; }
  u16 SearchFlags() const { return m_searchFlags; }
  bool HasSearch(u16 mask) const { return (m_searchFlags & mask) != 0; }
  void SetSearch(u16 mask) { m_searchFlags = static_cast<u16>(m_searchFlags | mask); }
  void ClearSearchFlags(u16 mask) { m_searchFlags = static_cast<u16>(m_searchFlags & ~mask); }
  void AssignSearch(u16 mask, bool on) { on ? SetSearch(mask) : ClearSearchFlags(mask); }
  u8 CameFrom() const { return static_cast<u8>((m_searchFlags & kSearchCameFromMask) >> 11); }
  void SetCameFrom(u32 d) {
    m_searchFlags = static_cast<u16>((m_searchFlags & ~kSearchCameFromMask) | ((d & 3u) << 11));
  }
  CWarFieldObject*& OccupantField() { return m_occupant; }
  CWarFieldObject* Occupant() const { return m_occupant; }
  s8& BaseCostField() { return m_baseCost; }
  s8 BaseCost() const { return m_baseCost; }
  bool IsImpassable() const { return m_baseCost >= kBlockedCost; }

  // The terrain factor 1..3 for a purpose: 0 and 2 the charge and the command power, 1 the
  // status bar, 5 the ignition of fire, 6 the command power's season; any other 3.
  u8 EffectClass(u32 purpose) const;

 private:
  u8 m_ground = 0;
  u8 m_installation = 0;
  u8 m_terrain = 0;
  u8 m_marks = 0;
  u16 m_searchFlags = 0;
  CWarFieldObject* m_occupant = nullptr;
  s8 m_baseCost = 0;
};
