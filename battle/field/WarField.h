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

class CWarCorps;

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
  CWarCell& Cell(const CMapPoint& p) {
    return IsInsideWarField(p) ? m_cells[static_cast<std::size_t>(WarCellIndex(p))] : SpareCell();
  }
  const CWarCell& Cell(const CMapPoint& p) const {
    return IsInsideWarField(p) ? m_cells[static_cast<std::size_t>(WarCellIndex(p))] : SpareCell();
  }
  // By index y × 15 + x; an index off the field gives the spare cell.
  CWarCell& Cell(int index) {
    return index >= 0 && index < kWarCellCount ? m_cells[static_cast<std::size_t>(index)] : SpareCell();
  }
  const CWarCell& Cell(int index) const {
    return index >= 0 && index < kWarCellCount ? m_cells[static_cast<std::size_t>(index)] : SpareCell();
  }
  // The position of a cell of this field; (-1, -1) for any other cell.
  CMapPoint CellPosition(const CWarCell& cell) const;

  // ---- edges ----
  // The edge between the position and its neighbour in the direction; null when the
  // neighbour lies off the field (or the direction is not 0..3).
  CWarEdge* EdgeAt(const CMapPoint& p, u32 direction) {
    return const_cast<CWarEdge*>(static_cast<const CWarField*>(this)->EdgeAt(p, direction));
  }
  const CWarEdge* EdgeAt(const CMapPoint& p, u32 direction) const {
    if (!IsInsideWarField(p) || !CanStepWarCell(p, direction)) return nullptr;
    const std::size_t x = static_cast<std::size_t>(p.x);
    const std::size_t y = static_cast<std::size_t>(p.y);
    switch (direction & 0xFFu) {
      case kWarNorth: return &m_horizontal[(y - 1) * kWarFieldSize + x];
      case kWarSouth: return &m_horizontal[y * kWarFieldSize + x];
      case kWarEast: return &m_vertical[y * (kWarFieldSize - 1) + x];
      default: return &m_vertical[y * (kWarFieldSize - 1) + x - 1];
    }
  }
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
  static constexpr u16 kUnreached = 0xFFFF;
  // The longest path BuildPath follows.
  static constexpr int kMaxPathSteps = kWarCellCount;

  std::array<u8, kSearchQueueSize>& SearchQueue() { return m_searchQueue; }
  std::array<u16, kWarCellCount>& Distances() { return m_distances; }
  const std::array<u16, kWarCellCount>& Distances() const { return m_distances; }
  u16 Distance(const CMapPoint& p) const {
    return IsInsideWarField(p) ? m_distances[static_cast<std::size_t>(WarCellIndex(p))] : kUnreached;
  }
  CMapPointList& RangeList() { return m_rangeList; }
  const CMapPointList& RangeList() const { return m_rangeList; }
  // The queue's live part is [head, tail).
  int QueueHead() const { return m_queueHead; }
  int QueueTail() const { return m_queueTail; }

  // ---- the field searches ----
  // The queue zeroed, every distance unreached, the range list emptied.
  void ClearSearch();
  // ClearSearch; every cell's search flags cleared but kSearchKept; in a siege the palace's
  // and the gate's marks reset.
  void ResetSearch();
  // The cells beside the enemies of the mover (of every corps for none) are marked
  // threatened, beside a visible or a hidden enemy; in a siege round the palace and the gate.
  void MarkThreats(const CWarCorps* mover);
  // One step of the corps from the cell in the direction: 0 impassable, 1..126 the cost, 127
  // blocked by a corps, negative a step that ends the move.
  s8 MoveStepCost(const CWarCorps& corps, const CMapPoint& from, u32 direction);
  // The same for a rampaging corps.
  s8 RampageStepCost(const CWarCorps& corps, const CMapPoint& from, u32 direction);
  // The cells the corps can reach with its movement left, with their distances and paths;
  // for a corps the computer commands, the enemies it could strike or shoot and from where;
  // the firing range overlay when the battle is shown.
  void ComputeMoveRange(CWarCorps& corps);
  // The range of a rampaging corps, on its own side of the castle wall.
  void ComputeRampageRange(CWarCorps& corps);
  // The range of another corps shown to the viewer: with the whole of its movement left and a
  // day's attacks; its own values are kept. Nothing for a hidden corps of the viewer's enemy.
  void ComputeViewRange(CWarCorps& corps, const CWarCorps* viewer);
  // Every cell's cost of reaching the target for the corps, over the whole field.
  void DistanceMap(const CWarCorps& corps, const CMapPoint& target);
  // The same toward the gate or the palace.
  void DistanceMapTo(const CWarCorps& corps, const CWarInstallation& installation);
  // The corps' cost of reaching every cell, with the paths; unless raw, friends' cells cost
  // more and each visible enemy's cell reads the cheapest cell beside it in contact.
  void DistanceMapFrom(const CWarCorps& corps, bool raw);
  // Points the cell at its cheapest neighbour across an edge open to contact.
  void RelaxCell(const CMapPoint& p);
  // The path of the last search to the target into the range list, from the first step to
  // the target; the number of steps. 0 and an empty list for the corps' own cell and when the
  // target was not reached or the path does not lead back to the corps within 225 steps.
  int BuildPath(const CWarCorps& corps, const CMapPoint& target);
  // Marks the contact targets beside the position: the gate or the palace, visible enemies.
  void MarkAdjacentTargets(const CMapPoint& p, const CWarCorps& corps);
  // Not water, not beside a visible enemy, not inside the castle.
  bool IsOpenCell(const CMapPoint& p) const;
  // The corps on land could stand on the position outside the castle with no enemy beside it.
  bool IsClearOfEnemies(const CWarCorps& corps, const CMapPoint& p) const;

  // ---- line of fire ----
  // The corps standing on the cell may shoot the object (a corps, the gate or the palace); on
  // success the target is marked a ranged target and the cell a firing position.
  bool CanShootAt(CWarFieldObject* target, const CMapPoint& from, const CWarCorps& corps);
  bool CanShootGate(CWarInstallation& gate, const CMapPoint& from, const CWarCorps& corps);
  bool CanShootPalace(CWarInstallation& palace, const CMapPoint& from, const CWarCorps& corps);
  // The line of fire alone, from the cell to the aim (no range, no marks): straight lines,
  // exact diagonals and the other lines; the exempt cell (the palace's) skips the cell rules.
  bool PassesLine(const CMapPoint& from, const CMapPoint& aim, const CWarCorps& corps, const CMapPoint* exempt) const;
  // Marks the cells the corps could shoot from the position as inside the firing range.
  void ShowFiringRange(const CWarCorps& corps, const CMapPoint& p);


 private:
  void ClearEdgeBitsAround(const CMapPoint& p, u8 bits);

  // The sorted queue: entries after the head are kept in the order of their distances, equal
  // distances in the order they came.
  void QueueStart(const CMapPoint& p);
  bool QueueEmpty() const { return m_queueHead >= m_queueTail; }
  int QueuePop();
  // Puts the cell at its sorted place: its live entry moves forward, or it gets a new one.
  void QueuePlace(int index);
  enum class SearchKind : u8 { kMove, kRampage, kView };
  void RangeSearch(CWarCorps& corps, SearchKind kind);
  void BreachWalls(const CWarCorps& corps);
  void ReverseSearch(const CWarCorps& corps, bool toInstallation);

  CWarCell& SpareCell() const;

  CWarObjectList<CWarInstallation> m_installations;
  CWarObjectList<CWarObstacle> m_obstacles;
  std::array<u8, kSearchQueueSize> m_searchQueue{};
  std::array<u16, kWarCellCount> m_distances{};
  CMapPointList m_rangeList;
  int m_queueHead = 0;
  int m_queueTail = 0;
  std::array<bool, kWarCellCount> m_queued{};  // the cell has an entry after the head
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
