// The field of one battle: 225 cells, the edges between neighbouring cells, the installations
// and obstacles standing on it, and the scratch of the field searches. The battle object owns
// it; LoadField builds it once from the layout entry of "WarMap.zd" chosen by the battle cell.
#pragma once
#include <array>

#include "battle/field/FieldObject.h"
#include "battle/field/WarCell.h"
#include "battle/field/WarFieldType.h"
#include "battle/field/WarGeometry.h"
#include "world/Lists.h"

constexpr int kWarEdgeCount = (kWarFieldSize - 1) * kWarFieldSize;  // of each orientation
constexpr int kWarLayoutRecordSize = 4;
constexpr int kWarLayoutSize = kWarCellCount * kWarLayoutRecordSize;  // 900 bytes
constexpr u32 kWarMapPictureEntry = 183;
extern const char kWarMapFileName[];

class CWarField {
 public:
  static constexpr int kSearchQueueSize = 2 * kWarCellCount;

  // Empty: no objects, zero cells, every edge new, no palace or gate.
  CWarField() = default;
  ~CWarField() = default;
  CWarField(const CWarField&) = delete;
  CWarField& operator=(const CWarField&) = delete;

  // Builds the field for the battle cell of the world's battle. False, with the message and
  // an empty field, when "WarMap.zd" is missing or its entry is damaged.
  bool LoadField();
  // The loader's part after the file: builds the field from a 900-byte layout for the
  // choice. Codes past their tables (terrain above 250, installation above 15, ground above
  // 12) count as plain or none.
  void BuildFromLayout(const u8* layout, const CWarFieldChoice& choice);
  // Back to the empty field.
  void Clear();

  // ---- cells ----
  // A position off the field gives a spare cell that reads as empty and blocked; what is
  // written to it is not part of the field.
  CWarCell& Cell(const CMapPoint& p);
  const CWarCell& Cell(const CMapPoint& p) const;
  // By index y × 15 + x; an index off the field gives the spare cell.
  CWarCell& Cell(int index);
  const CWarCell& Cell(int index) const;
  // The position of a cell of this field; (-1, -1) for any other cell.
  CMapPoint CellPosition(const CWarCell& cell) const;

  // ---- edges ----
  // The edge between the position and its neighbour in the direction; null when the
  // neighbour lies off the field (or the direction is not 0..3).
  CWarEdge* EdgeAt(const CMapPoint& p, u32 direction);
  const CWarEdge* EdgeAt(const CMapPoint& p, u32 direction) const;
  // The same for a caller that knows the neighbour exists; otherwise a spare edge that is
  // closed to everything, and what is written to it is dropped.
  CWarEdge& EdgeRef(const CMapPoint& p, u32 direction);
  // Between (x, y) and (x + 1, y), index y × 14 + x; between (x, y) and (x, y + 1), index
  // y × 15 + x.
  std::array<CWarEdge, kWarEdgeCount>& VerticalEdges() { return m_vertical; }
  std::array<CWarEdge, kWarEdgeCount>& HorizontalEdges() { return m_horizontal; }
  const std::array<CWarEdge, kWarEdgeCount>& VerticalEdges() const { return m_vertical; }
  const std::array<CWarEdge, kWarEdgeCount>& HorizontalEdges() const { return m_horizontal; }
  // For the straight wall pieces 5, 7, 9 and 11 the first direction (north, east, south,
  // west) whose edge is a wall, for the gate codes 13..16 the first whose edge is the gate
  // edge; 4 for other codes or when none is.
  u8 WallDirectionOf(const CMapPoint& p, u32 installationCode) const;

  // ---- objects ----
  CWarObjectList<CWarInstallation>& Installations() { return m_installations; }
  const CWarObjectList<CWarInstallation>& Installations() const { return m_installations; }
  CWarObjectList<CWarObstacle>& Obstacles() { return m_obstacles; }
  const CWarObjectList<CWarObstacle>& Obstacles() const { return m_obstacles; }
  // The first installation in list order that is a palace or a gate; null when none.
  CWarInstallation* FindPalace() const;
  CWarInstallation* FindGate() const;
  CWarInstallation* Palace() const { return m_palace; }
  CWarInstallation* Gate() const { return m_gate; }
  // The day's fire in a siege: the gate, then the palace, each burning one makes its BurnStep.
  void BurnInstallations(bool extinguish);

  // ---- what the layout was chosen from ----
  u8 FieldType() const { return m_fieldType; }
  // The land terrain 0..8 (WarLandTerrain).
  void SetLandTerrain(u32 landType) { m_landTerrain = WarLandTerrain(landType); }
  u8 LandTerrain() const { return m_landTerrain; }

  // ---- the field searches' scratch ----
  std::array<u8, kSearchQueueSize>& SearchQueue() { return m_searchQueue; }
  std::array<u16, kWarCellCount>& Distances() { return m_distances; }
  CMapPointList& RangeList() { return m_rangeList; }
  const CMapPointList& RangeList() const { return m_rangeList; }

  // ---- searches, built elsewhere (the battle's flow calls these) ----
  void ResetSearch();
  void ComputeMoveRange(CWarCorps* corps);
  void ComputeRampageRange(CWarCorps* corps);
  // The number of steps; the range list then holds the path.
  int BuildPath(CWarCorps* corps, const CMapPoint& target);
  void MarkAdjacentTargets(const CMapPoint& position, CWarCorps* corps);
  bool CanShootAt(CWarFieldObject* target, const CMapPoint& from, CWarCorps* corps);
  bool CanShootGate(CWarInstallation* gate, const CMapPoint& from, CWarCorps* corps);
  bool CanShootPalace(CWarInstallation* palace, const CMapPoint& from, CWarCorps* corps);
  // ---- end of the searches built elsewhere ----

 private:
  void ClearEdgeBitsAround(const CMapPoint& p, u8 bits);
  CWarCell& SpareCell() const;

  CWarObjectList<CWarInstallation> m_installations;
  CWarObjectList<CWarObstacle> m_obstacles;
  std::array<u8, kSearchQueueSize> m_searchQueue{};
  std::array<u16, kWarCellCount> m_distances{};
  CMapPointList m_rangeList;
  std::array<CWarCell, kWarCellCount> m_cells{};
  std::array<CWarEdge, kWarEdgeCount> m_vertical{};
  std::array<CWarEdge, kWarEdgeCount> m_horizontal{};
  CWarInstallation* m_palace = nullptr;
  CWarInstallation* m_gate = nullptr;
  u8 m_fieldType = 0;
  u8 m_landTerrain = 0;
  mutable CWarCell m_spareCell;
  CWarEdge m_spareEdge;
};
