/*
 * Holds the grid of map cells and the geometry on it, and is where roads, facilities, cities and
 * units are written to cells. Readers turn the small indices in a cell into records of g_World's
 * tables, giving null where the index means none or the point is off the map. Writers change the
 * cell first and then call UpdatePanes, so a redraw finds the new state. Rows are staggered: odd
 * rows lie half a cell further east, which is why steps and directions depend on the parity of y.
 */
#include "world/map/WorldMap.h"

#include <functional>

#include "app/frame/Tarvas3App.h"
#include "world/World.h"

namespace {

// Indexed by land type, so the order is fixed. A river type is 9 + 5 * form + ground: type 22 = 9
// + 5 * 2 + 3 is form 2 of jungle.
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

// Indexed by facility kind, in the same order as kTechOfFacility below; a new kind needs an entry
// in both.
const char* const kFacilityKindNames[kFacilityNone] = {
    "도시", "논밭", "목장", "무기공장", "훈련소", "제재소", "대학",
    "미술공방", "병원", "공예소", "번화가", "마을", "항구", "방벽",
};

// Map-pane update hints and the tags of their records.
constexpr u32 kHintAdd = 1;
constexpr u32 kHintRemove = 2;
constexpr u32 kHintRemoveFlagged = 5;
constexpr u32 kTagCell = 7;
constexpr u32 kTagCity = 13;
constexpr u32 kFlagsRoad = 1;
constexpr u32 kFlagsFacility = 64;

// The technology of the territory city that governs a facility kind; 10 (none) for the
// city site, downtown, village, wall and none.
constexpr u8 kTechOfFacility[kFacilityNone + 1] = {
    CCity::kTechCount,    CCity::kTechAgriculture, CCity::kTechHerding,     CCity::kTechWeapons,
    CCity::kTechTactics,  CCity::kTechArchitecture, CCity::kTechScholarship, CCity::kTechArt,
    CCity::kTechMedicine, CCity::kTechCrafts,       CCity::kTechCount,       CCity::kTechCount,
    CCity::kTechNavigation, CCity::kTechCount,     CCity::kTechCount,
};

// Appends the units of a collector's list to a unit list.
template <class List>
void AppendUnits(const List& from, CUnitList& to) {
  for (auto* unit : from) to.AddTail(unit);
}

}  // namespace

// ---- grid geometry ----

void StepMapXY(s16& x, s16& y, u32 direction) {
  // The row's parity picks the half of the table, since the same direction changes x differently
  // on odd and even rows. Directions wrap at 4: 7 steps like 3.
  const CMapStep& step = kMapDirectionTable[y & 1][(direction & 0xFFu) % 4];
  x = static_cast<s16>(x + step.dx);
  y = static_cast<s16>(y + step.dy);
}

void StepMapPoint(CMapPoint& point, u32 direction) { StepMapXY(point.x, point.y, direction); }

u8 DirectionToward(const CMapPoint& a, const CMapPoint& b) {
  // From an odd row the same column in the next row lies to the west, from an even row to the
  // east. So (5, 3) toward (5, 2) is north-west, while (5, 2) toward (5, 1) is north-east. Points
  // in one row count as south.
  const bool west = (a.y & 1) ? a.x >= b.x : a.x > b.x;
  if (a.y > b.y) return west ? kDirectionNorthWest : kDirectionNorthEast;
  return west ? kDirectionSouthWest : kDirectionSouthEast;
}

// Ignores the stagger of the rows: an equal x counts as east and an equal y as south.
u8 RoughDirectionToward(const CMapPoint& a, const CMapPoint& b) {
  if (a.x > b.x) return a.y > b.y ? kDirectionNorthWest : kDirectionSouthWest;
  return a.y <= b.y ? kDirectionSouthEast : kDirectionNorthEast;
}

void MovePointToward(CMapPoint& point, const CMapPoint& target, int n) {
  for (int left = n; left > 0; --left) {
    // Once fewer cells remain than steps left, the point lands on the target instead of stepping
    // about it: at distance 3 with 5 steps it jumps at once. An n of 0 or less moves nothing.
    if (MapDistance(point, target) < left) {
      point = target;
      return;
    }
    StepMapPoint(point, RoughDirectionToward(point, target));
  }
}

void MapPixelExtent(s32& width, s32& height) {
  width = kMapPixelWidth;
  height = kMapPixelHeight;
}

void ClampRectToMap(CPixelRect& rect) {
  const s32 w = rect.right - rect.left;
  const s32 h = rect.bottom - rect.top;
  // The size is kept and only the place moves. The far edge is limited first and 0 applied last,
  // so a rectangle 10 pixels wider than the map gets the limit -10, then left = 0, and overhangs
  // on the right.
  s32 left = rect.left < kMapPixelWidth - w ? rect.left : kMapPixelWidth - w;
  s32 top = rect.top < kMapPixelHeight - h ? rect.top : kMapPixelHeight - h;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  rect.left = left;
  rect.top = top;
  rect.right = left + w;
  rect.bottom = top + h;
}

// The picture is cut into blocks of 32 by 16 pixels, each split by a diagonal between two diamond
// cells of neighbouring rows. The parities of block column h and block row r tell which way the
// diagonal runs. Pixel (40, 5) has h = 1, r = 0, fx = 8, fy = 5; 8 >= 10 fails, so it belongs to
// cell (0, 0). Pixel (10, 20) has h = 0, r = 1, fx = 10, fy = 4; 10 <= 8 fails, giving cell (0, 0)
// again.
CMapPoint MapCellAtPixel(s32 x, s32 y) {
  // Floor division, so that pixels left of or above the picture give cells off the map.
  auto floorDiv = [](s32 a, s32 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  // Plain division would round -1 / 16 to 0 and pull outside pixels onto the map; floorDiv gives
  // -1.
  const s32 r = floorDiv(y, 16);
  const s32 fy = y - 16 * r;
  const s32 h = floorDiv(x, 32);
  const s32 fx = x - 32 * h;
  const s32 col = floorDiv(h, 2);
  const bool hEven = (h & 1) == 0;
  const bool rOdd = (r & 1) != 0;
  s32 cx;
  s32 cy;
  if (hEven && rOdd) {
    if (fx <= 2 * fy) cx = col - 1, cy = r;
    else cx = col, cy = r - 1;
  } else if (hEven) {
    if (fx <= 2 * (16 - fy)) cx = col - 1, cy = r - 1;
    else cx = col, cy = r;
  } else if (rOdd) {
    if (fx < 2 * (16 - fy)) cx = col, cy = r - 1;
    else cx = col, cy = r;
  } else {
    if (fx >= 2 * fy) cx = col, cy = r - 1;
    else cx = col, cy = r;
  }
  return CMapPoint(static_cast<s16>(cx), static_cast<s16>(cy));
}

bool IsSeaAt(const CMapPoint& p) { return g_World.Map().Cell(p).IsSea(); }
bool IsPlainAt(const CMapPoint& p) { return g_World.Map().Cell(p).IsPlain(); }
bool IsDesertAt(const CMapPoint& p) { return g_World.Map().Cell(p).IsDesert(); }
bool IsForestAt(const CMapPoint& p) { return g_World.Map().Cell(p).IsForest(); }
bool IsMarshAt(const CMapPoint& p) { return g_World.Map().Cell(p).IsMarsh(); }
bool IsMountainAt(const CMapPoint& p) { return g_World.Map().Cell(p).IsMountain(); }
bool IsLakeAt(const CMapPoint& p) { return g_World.Map().Cell(p).IsLake(); }
bool IsBayAt(const CMapPoint& p) { return g_World.Map().Cell(p).IsBay(); }
bool IsRiverAt(const CMapPoint& p) { return g_World.Map().Cell(p).IsRiver(); }

// A cell does not store its place; it is worked out from its address in the map's array, so a copy
// of a cell yields no position.
CMapPoint CMapCell::GetPosition() const { return g_World.Map().PointOfCell(*this); }

// ---- the map ----

const char* LandTypeName(u32 landType) { return landType < kLandTypeCount ? kLandTypeNames[landType] : nullptr; }

const char* FacilityKindName(u32 kind) { return kind < kFacilityNone ? kFacilityKindNames[kind] : nullptr; }

CMapCell CWorldMap::SpareCell() {
  CMapCell cell;
  cell.AreaAssign(kCellAreaNone);
  return cell;
}

CWorldMap::CWorldMap() : m_spareCell(SpareCell()) { m_cells.fill(CMapCell(0, 0)); }

// Off the map all callers share one spare cell, so a reference to it holds its contents only until
// the next such call. Writes there are harmless to the grid.
CMapCell& CWorldMap::CellXY(s16 x, s16 y) {
  if (!IsMapXYInMap(x, y)) {
    m_spareCell = SpareCell();  // drop whatever an earlier caller wrote to it
    return m_spareCell;
  }
  return m_cells[static_cast<std::size_t>(x + kMapWidth * y)];
}

const CMapCell& CWorldMap::CellXY(s16 x, s16 y) const {
  // A const map cannot reset its member, so an unchanging spare of its own serves the readers.
  static const CMapCell spare = SpareCell();
  if (!IsMapXYInMap(x, y)) return spare;
  return m_cells[static_cast<std::size_t>(x + kMapWidth * y)];
}

CMapPoint CWorldMap::PointOfCell(const CMapCell& cell) const {
  // std::less orders pointers even when the cell lies outside the array, where the built-in <
  // promises nothing.
  const std::less<const CMapCell*> before;
  const CMapCell* first = m_cells.data();
  const CMapCell* p = &cell;
  if (before(p, first) || !before(p, first + kMapCellCount)) return CMapPoint();
  const int i = static_cast<int>(p - first);
  // Undoes x + 250 * y: index 502 is x = 502 % 250 = 2 and y = 502 / 250 = 2.
  return CMapPoint(static_cast<s16>(i % kMapWidth), static_cast<s16>(i / kMapWidth));
}

void CWorldMap::StyleAtXY(s16 x, s16 y, u8& style) const {
  style = IsMapXYInMap(x, y) ? CellXY(x, y).StyleValue() : kStyleNone;
}

u8 CWorldMap::RoadDirectionsAt(const CMapPoint& p) const {
  const CMapCell& cell = Cell(p);
  // A bay keeps its sea-route node in these bits, so they must not be read as roads.
  return cell.IsBay() ? 0 : cell.RoadDirectionsValue();
}

bool CWorldMap::IsOccupiedXY(s16 x, s16 y) const {
  const CMapCell& cell = CellXY(x, y);
  // Move, spy and envoy units leave only a flag on the cell; other units are entered by id.
  return cell.HasMoveUnit() || cell.HasSpyUnit() || cell.HasEnvoyUnit() || cell.UnitValue() != kMapObjectNone;
}

void CWorldMap::RaiseFacilityLevel(const CMapPoint& p, u32 amount) {
  CMapCell& cell = Cell(p);
  const u32 level = cell.FacilityLevelValue();
  cell.FacilityLevelAssign(amount > kFacilityLevelMax ? kFacilityLevelMax : level + amount);
}

void CWorldMap::AddPlannedRoadDirections(const CMapPoint& p, u32 bits) {
  CMapCell& cell = Cell(p);
  if (cell.IsBay()) return;
  // The plan starts from the roads already built: roads 1 with bits 4 plan 5.
  cell.PlannedRoadDirectionsAssign(cell.RoadDirectionsValue() | bits);
}

void CWorldMap::ClearHighlights() {
  // The flags are cleared while the list still names the marked cells; emptying it first would
  // leave them lit.
  for (const CMapPoint& p : m_highlights) Cell(p).SetHighlighted(false);
  m_highlights.RemoveAll();
}

void CWorldMap::Hash(CWorldHash& h) const {
  for (const CMapCell& cell : m_cells) cell.Hash(h);
}

// ---- readers of other tables ----

CArea* CWorldMap::AreaAtXY(s16 x, s16 y) const { return g_World.Area(CellXY(x, y).AreaValue()); }

// The site has no city index of its own: the city is the one whose territory the cell is in, which
// PlaceCityXY sets together with the facility kind.
CCity* CWorldMap::CitySiteAtXY(s16 x, s16 y) const {
  if (!IsMapXYInMap(x, y) || CellXY(x, y).FacilityKindValue() != kFacilityCitySite) return nullptr;
  return TerritoryCityAtXY(x, y);
}

CCity* CWorldMap::TerritoryCityAtXY(s16 x, s16 y) const {
  if (!IsMapXYInMap(x, y)) return nullptr;
  const u8 city = CellXY(x, y).TerritoryCityValue();
  return city < kTerritoryCityNone ? g_World.City(city) : nullptr;
}

CNation* CWorldMap::TerritoryNationAtXY(s16 x, s16 y) const {
  const CCity* city = TerritoryCityAtXY(x, y);
  if (!city || city->IsUnowned()) return nullptr;
  return g_World.Nation(city->OwnerIndex());
}

CSeaRouteNode* CWorldMap::SeaRouteNodeAtXY(s16 x, s16 y) const {
  if (!IsMapXYInMap(x, y)) return nullptr;
  const CMapCell& cell = CellXY(x, y);
  return cell.IsBay() ? g_World.SeaRouteNode(cell.SeaRouteNodeValue()) : nullptr;
}

CUnit* CWorldMap::UnitAtXY(s16 x, s16 y) const {
  if (!IsMapXYInMap(x, y)) return nullptr;
  const u16 id = CellXY(x, y).UnitValue();
  return id < kMapObjectNone ? g_World.UnitById(id) : nullptr;
}

CProduct* CWorldMap::ProductAtXY(s16 x, s16 y) const {
  if (!IsMapXYInMap(x, y)) return nullptr;
  const u8 product = CellXY(x, y).ProductValue();
  return product < kProductNone ? g_World.Product(product) : nullptr;
}

// ---- writers ----

void CWorldMap::PlaceCityXY(s16 x, s16 y, CCity* city) {
  if (!city || !IsMapXYInMap(x, y)) return;
  CMapCell& cell = CellXY(x, y);
  cell.FacilityKindAssign(kFacilityCitySite);
  cell.FacilityLevelAssign(0);
  cell.StyleAssign(city->StyleField());
  cell.TerritoryCityAssign(g_World.IndexOf(city));
  // On a bay this would overwrite the sea-route node kept in the same bits.
  if (!cell.IsBay()) cell.RoadDirectionsAssign(kRoadDirectionsAll);
  CTarvas3App::UpdatePanes(kHintAdd, kTagCity, city, 0);
}

void CWorldMap::PlaceFacilityXY(s16 x, s16 y, u32 kind, u32 level, u32 style) {
  if (!IsMapXYInMap(x, y)) return;
  CMapCell& cell = CellXY(x, y);
  cell.FacilityKindAssign(kind);
  cell.FacilityLevelAssign(level);
  cell.StyleAssign(style);
  CTarvas3App::UpdatePanes(kHintAdd, kTagCell, &cell, kFlagsFacility);
}

// Gives the level that remains, 0 when the facility is gone. A wall falls at any hit, and a cell
// already at level 0 loses its facility whatever the amount.
u8 CWorldMap::DamageFacilityXY(s16 x, s16 y, u32 amount) {
  if (!IsMapXYInMap(x, y)) return 0;
  CMapCell& cell = CellXY(x, y);
  const u8 kind = cell.FacilityKindValue();
  const u8 level = cell.FacilityLevelValue();
  CCity* city = TerritoryCityAtXY(x, y);
  // Kinds past the table are read as none, which keeps the index in range.
  const u8 tech = kTechOfFacility[kind <= kFacilityNone ? kind : kFacilityNone];
  if (city && tech < CCity::kTechCount && level > 0) {
    // A facility at full level costs its city more: amount 6 lowers the technology by 6 / 3 + 1 =
    // 3, against 1 below full level. The fall stops at 0, so a technology of 2 does not wrap
    // around.
    const u32 fall = level == kFacilityLevelMax ? amount / 3 + 1 : 1;
    u8& techLevel = city->TechLevelField(tech);
    techLevel = static_cast<u8>(techLevel > fall ? techLevel - fall : 0);
  }
  const u8 left = kind == kFacilityWall ? 0 : static_cast<u8>(level > amount ? level - amount : 0);
  cell.FacilityLevelAssign(left);
  if (left > 0) return left;
  cell.FacilityKindAssign(kFacilityNone);
  cell.StyleAssign(kStyleNone);
  CTarvas3App::UpdatePanes(kHintRemoveFlagged, kTagCell, &cell, kFlagsFacility);
  return 0;
}

// Taking the whole level as the damage leaves 0, so the removal and the city's loss of technology
// follow as for any hit.
u8 CWorldMap::DestroyFacility(const CMapPoint& p) { return DamageFacility(p, Cell(p).FacilityLevelValue()); }

void CWorldMap::AddRoadDirections(const CMapPoint& p, u32 bits) {
  if (!IsMapPointInMap(p)) return;
  CMapCell& cell = Cell(p);
  // No bits means erase, matching the shape button without road; every other value only adds, so
  // roads 5 with bits 2 become 7.
  if (bits == 0) {
    cell.RoadDirectionsAssign(0);
    CTarvas3App::UpdatePanes(kHintRemove, kTagCell, &cell, kFlagsRoad);
    return;
  }
  cell.RoadDirectionsAssign(cell.RoadDirectionsValue() | bits);
  CTarvas3App::UpdatePanes(kHintAdd, kTagCell, &cell, kFlagsRoad);
}

void CWorldMap::ClearCellMarks(u32 mask, const CArea* region) {
  // Bits outside the clearable set survive whatever the caller asks for.
  const u32 clear = mask & kCellMarksClearable;
  for (int y = kMapHeight - 1; y >= 0; --y) {
    for (int x = kMapWidth - 1; x >= 0; --x) {
      const s16 cx = static_cast<s16>(x);
      const s16 cy = static_cast<s16>(y);
      if (!IsMapXYInMap(cx, cy)) continue;
      // No region means the whole map.
      if (region && AreaAtXY(cx, cy) != region) continue;
      CMapCell& cell = CellXY(cx, cy);
      cell.SetWords(cell.FirstWord(), cell.SecondWord() & ~clear);
    }
  }
}

void CWorldMap::SetUnitAt(const CUnit* unit) {
  // A cell names one unit, and the first to arrive keeps the place.
  if (!unit || UnitAt(unit->Position()) != nullptr) return;
  u16 id = kMapObjectNone;
  Cell(unit->Position()).UnitAssign(unit->GlobalId(id));
}

void CWorldMap::ClearUnitAt(const CUnit* unit) {
  if (!unit || !IsMapPointInMap(unit->Position())) return;
  u16 id = kMapObjectNone;
  CMapCell& cell = Cell(unit->Position());
  // GlobalId fills id before the comparison reads it. Only the unit's own entry is removed, so a
  // unit that was never entered because another held the cell does not erase that one.
  if (unit->GlobalId(id) < kMapObjectNone && cell.UnitValue() == id) cell.UnitAssign(kMapObjectNone);
}

void CWorldMap::ClearMoveUnitFlag(const CMapPoint& p) {
  CMoveUnitList units;
  // The flag stands for all move units here, so it stays while two or more are found and falls at
  // one or none. The spy and envoy versions below follow the same rule.
  if (units.CollectInCityAt(p) < 2) Cell(p).SetMoveUnitFlag(false);
}

void CWorldMap::ClearSpyUnitFlag(const CMapPoint& p) {
  CSpyUnitList units;
  if (units.CollectInCityAt(p) < 2) Cell(p).SetSpyUnitFlag(false);
}

void CWorldMap::ClearEnvoyUnitFlag(const CMapPoint& p) {
  CAmbassadorUnitList units;
  if (units.CollectInCityAt(p) < 2) Cell(p).SetEnvoyUnitFlag(false);
}

// Units are appended, so the result counts what the list held before too: 2 already there and 3
// found give 5. An unoccupied cell gives 0 and leaves the list as it was.
int CWorldMap::CollectUnitsAt(const CMapPoint& p, CUnitList& list) const {
  if (!IsOccupied(p)) return 0;
  const CMapCell& cell = Cell(p);
  // The flags spare the collecting of unit kinds that are not on the cell.
  if (cell.HasMoveUnit()) {
    CMoveUnitList units;
    units.CollectInCityAt(p);
    AppendUnits(units, list);
  }
  if (cell.HasSpyUnit()) {
    CSpyUnitList units;
    units.CollectInCityAt(p);
    AppendUnits(units, list);
  }
  if (cell.HasEnvoyUnit()) {
    CAmbassadorUnitList units;
    units.CollectInCityAt(p);
    AppendUnits(units, list);
  }
  if (CUnit* unit = UnitAt(p)) list.AddTail(unit);
  return list.GetCount();
}
