#include "world/WorldMap.h"

#include <functional>

namespace {

// From 9 on the terrain repeats every five entries: type 23 gives (23 - 9) % 5 = 4, marsh.
const char* const kLandTypeNames[kLandTypeCount] = {
    "원양", "근해", "평지", "사막", "산림", "밀림", "습지", "산맥", "호수",
    // 9..58: plain, desert, forest, jungle, marsh, each crossed by one of ten river forms
    "평지", "사막", "산림", "밀림", "습지", "평지", "사막", "산림", "밀림", "습지",
    "평지", "사막", "산림", "밀림", "습지", "평지", "사막", "산림", "밀림", "습지",
    "평지", "사막", "산림", "밀림", "습지", "평지", "사막", "산림", "밀림", "습지",
    "평지", "사막", "산림", "밀림", "습지", "평지", "사막", "산림", "밀림", "습지",
    "평지", "사막", "산림", "밀림", "습지", "평지", "사막", "산림", "밀림", "습지",
    "만", "만", "만", "",
    nullptr,
};

const char* const kFacilityKindNames[kFacilityNone] = {
    "도시", "논밭", "목장", "무기공장", "훈련소", "제재소", "대학",
    "미술공방", "병원", "공예소", "번화가", "마을", "항구", "방벽",
};

}  // namespace

const char* LandTypeName(u32 landType) { return landType < kLandTypeCount ? kLandTypeNames[landType] : nullptr; }

const char* FacilityKindName(u32 kind) { return kind < kFacilityNone ? kFacilityKindNames[kind] : nullptr; }

CMapCell CWorldMap::SpareCell() {
  CMapCell cell;
  cell.AreaAssign(kCellAreaNone);
  return cell;
}

CWorldMap::CWorldMap() : m_spareCell(SpareCell()) { m_cells.fill(CMapCell(0, 0)); }

// References to outside points all share one spare cell, so the next such call resets what an
// earlier one holds.
CMapCell& CWorldMap::CellXY(s16 x, s16 y) {
  if (!IsMapXYInMap(x, y)) {
    m_spareCell = SpareCell();  // drop whatever an earlier caller wrote to it
    return m_spareCell;
  }
  // Cell (3, 2) is at 3 + 250 * 2 = 503.
  return m_cells[static_cast<std::size_t>(x + kMapWidth * y)];
}

const CMapCell& CWorldMap::CellXY(s16 x, s16 y) const {
  static const CMapCell spare = SpareCell();
  if (!IsMapXYInMap(x, y)) return spare;
  return m_cells[static_cast<std::size_t>(x + kMapWidth * y)];
}

CMapPoint CWorldMap::PointOfCell(const CMapCell& cell) const {
  // std::less orders even pointers into different objects, which a plain < does not guarantee.
  const std::less<const CMapCell*> before;
  const CMapCell* first = m_cells.data();
  const CMapCell* p = &cell;
  if (before(p, first) || !before(p, first + kMapCellCount)) return CMapPoint();
  const int i = static_cast<int>(p - first);
  return CMapPoint(static_cast<s16>(i % kMapWidth), static_cast<s16>(i / kMapWidth));
}

void CWorldMap::StyleAtXY(s16 x, s16 y, u8& style) const {
  style = IsMapXYInMap(x, y) ? CellXY(x, y).StyleValue() : kStyleNone;
}

u8 CWorldMap::RoadDirectionsAt(const CMapPoint& p) const {
  const CMapCell& cell = Cell(p);
  return cell.IsBay() ? 0 : cell.RoadDirectionsValue();
}

bool CWorldMap::IsOccupiedXY(s16 x, s16 y) const {
  const CMapCell& cell = CellXY(x, y);
  return cell.HasMoveUnit() || cell.HasSpyUnit() || cell.HasEnvoyUnit() || cell.UnitValue() != kMapObjectNone;
}

void CWorldMap::RaiseFacilityLevel(const CMapPoint& p, u32 amount) {
  CMapCell& cell = Cell(p);
  const u32 level = cell.FacilityLevelValue();
  // A large amount is caught before the addition, where the unsigned sum could wrap round to a low
  // level.
  cell.FacilityLevelAssign(amount > kFacilityLevelMax ? kFacilityLevelMax : level + amount);
}

void CWorldMap::AddPlannedRoadDirections(const CMapPoint& p, u32 bits) {
  CMapCell& cell = Cell(p);
  if (cell.IsBay()) return;
  // Starts from the built directions, so an earlier plan is replaced: built 1, planned 4, bits 2
  // gives 3.
  cell.PlannedRoadDirectionsAssign(cell.RoadDirectionsValue() | bits);
}

void CWorldMap::ClearHighlights() {
  for (const CMapPoint& p : m_highlights) Cell(p).SetHighlighted(false);
  m_highlights.RemoveAll();
}

void CWorldMap::Hash(CWorldHash& h) const {
  // Includes the unused last slot of odd rows.
  for (const CMapCell& cell : m_cells) cell.Hash(h);
}
