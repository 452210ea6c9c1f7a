/*
 * Interprets map cells for the rest of the world code: whether a unit may enter, cross, stop on or
 * be placed on a cell, what a facility yields, where roads join, and how harvests and random cells
 * are picked. The movement tests share small helpers for walls, city owners and ocean, and each
 * combines them differently. Hostility is derived from treaties and is directional, so the order
 * of the two nations matters. For step costs, FillStepContext runs first, the caller then sets the
 * two cells, and BaseStepCost reads them.
 */
#include "world/map/CellRules.h"

#include <iterator>

#include "world/World.h"

namespace {

// The cell of the world's map at (x, y); the point must lie inside the map.
const CMapCell& MapCellAt(s16 x, s16 y) { return g_World.Map().CellXY(x, y); }

// The owner nation of the city with the territory-city field value t; null for none or an
// unowned city.
CNation* OwnerOfTerritoryCity(u32 t) {
  // The cell field can hold values up to 127, so values past the last city are treated as no city.
  if (t >= kCityCount) return nullptr;
  const CCity* city = g_World.City(t);
  return city->IsUnowned() ? nullptr : g_World.Nation(city->OwnerIndex());
}

CNation* OwnerOf(const CCity* city) {
  return city && !city->IsUnowned() ? g_World.Nation(city->OwnerIndex()) : nullptr;
}

// A cell inside the map of land type ocean.
bool IsOceanCell(s16 x, s16 y) { return IsMapXYInMap(x, y) && MapCellAt(x, y).LandTypeValue() == kLandOcean; }

bool IsWorkOrEnvoySpyOrMoveKind(u8 kind) { return kind == kUnitKindWork || IsEnvoySpyOrMoveKind(kind); }

// A wall on a cell without roads stops every unit but work units, envoys, spies and move units.
bool IsWallBarring(const CMapCell& cell, u8 kind) {
  return cell.FacilityKindValue() == kFacilityWall && !cell.HasRoad() && !IsWorkOrEnvoySpyOrMoveKind(kind);
}

bool RoadJoined(const CMapPoint& a, const CMapPoint& b, bool withPlans) {
  // Points off the map are never joined, which lets callers step over the edge without checking.
  if (!IsMapPointInMap(a) || !IsMapPointInMap(b)) return false;
  return AreCellsRoadJoined(MapCellAt(a.x, a.y), MapCellAt(b.x, b.y), DirectionToward(a, b), withPlans);
}

// Marks, for every city index, whether a cell of its territory bears a second-word mark.
void MarkCitiesWithCellMark(u32 mask, bool (&marked)[kCityCount]) {
  for (bool& m : marked) m = false;
  const auto& cells = g_World.Map().Cells();
  for (int y = 0; y < kMapHeight; ++y) {
    // Odd rows have one cell fewer, but the storage stride stays kMapWidth, so the last slot of an
    // odd row is skipped.
    const int width = kMapWidth - (y % 2);
    for (int x = 0; x < width; ++x) {
      const CMapCell& cell = cells[static_cast<std::size_t>(x + kMapWidth * y)];
      if ((cell.SecondWord() & mask) == 0) continue;
      const u8 city = cell.TerritoryCityValue();
      if (city < kCityCount) marked[city] = true;
    }
  }
}

int CountCitiesWithCellMark(u32 mask) {
  // Marking first and counting afterwards makes a city count once, however many of its cells bear
  // the mark.
  bool marked[kCityCount];
  MarkCitiesWithCellMark(mask, marked);
  int n = 0;
  for (const CCity* city : g_World.CityList()) {
    if (!city || city->IsUnowned()) continue;
    const u8 index = g_World.IndexOf(city);
    if (index < kCityCount && marked[index]) ++n;
  }
  return n;
}

// The row search of the random cell choices: from a random row on, the first row with a
// matching cell gives one of its matching cells at random.
template <class Match>
void RandomCellOfRows(CMapPoint& out, Match match) {
  // This stays the answer when no row matches.
  out.Set(0, 0);
  // The pick is not uniform over the map. If only rows 3 and 5 match, starting at 4 or 5 gives row
  // 5 and every other start gives row 3.
  const u16 first = Random(kMapHeight);
  s16 row[kMapWidth];
  for (int i = 0; i < kMapHeight; ++i) {
    const s16 y = static_cast<s16>((first + i) % kMapHeight);
    const int width = kMapWidth - (y % 2);
    int count = 0;
    for (s16 x = 0; x < width; ++x)
      if (match(MapCellAt(x, y))) row[count++] = x;
    if (count > 0) {
      out.Set(row[Random(static_cast<u16>(count))], y);
      return;
    }
  }
}

}  // namespace

// ---- relations ----

bool NationHasTreatyWith(const CNation* nation, const CNation* other) {
  if (!nation || !other || nation == other || !nation->Exists() || !other->Exists()) return false;
  const u8 index = g_World.IndexOf(other);
  // Reads only the first nation's own relation word, so swapping the arguments can change the
  // answer.
  return GetFieldU16(nation->RelationWord(index), CNation::kTreatyMask) > 0;
}

bool NationIsHostileTo(const CNation* nation, const CNation* other) {
  // A missing or no longer existing nation has no treaty, so it counts as hostile here. Without an
  // other nation the result is false, which keeps unowned cities open.
  return other != nullptr && other != nation && !NationHasTreatyWith(nation, other);
}

bool NationIsPlayer(const CNation* nation) {
  if (!nation || !nation->Exists()) return false;
  for (u32 i = 0; i < kPlayerCount; ++i)
    if (g_World.PlayerSlot(i) == nation) return true;
  return false;
}

u8 UnitKindOf(const CUnit* unit) {
  u8 kind = 0;
  if (unit) unit->Kind(kind);
  return kind;
}

// ---- step context ----

void RefreshStepContextNation(CStepContext& context) {
  // Covers the whole range of the territory field, so the step cost can index the table without a
  // bounds check.
  for (u32 t = 0; t < std::size(context.m_hostileCity); ++t)
    context.m_hostileCity[t] = NationIsHostileTo(context.m_nation, OwnerOfTerritoryCity(t));
}

void FillStepContext(CStepContext& context, const CUnit* unit, u32 threat) {
  const u8 kind = UnitKindOf(unit);
  const CCity* home = unit ? unit->HomeCity() : nullptr;
  context.m_army = kind == kUnitKindArmy;
  // The cast relies on the kind test before it, which short-circuits for other units.
  context.m_camelTroops = context.m_army && static_cast<const CArmyUnit*>(unit)->IsAllOfBranch(kTroopBranchCamel);
  context.m_canSail = unit && unit->CanSail();
  context.m_harbour = home && home->HasPort();
  context.m_nation = unit ? unit->Nation() : nullptr;
  context.m_unit = unit;
  context.m_threat = threat;
  context.m_kind = kind;
  context.m_envoySpyOrMove = IsEnvoySpyOrMoveKind(kind);
  context.m_passesWalls = IsWorkOrEnvoySpyOrMoveKind(kind);
  // Must come after m_nation is set, since the table is computed from it.
  RefreshStepContextNation(context);
}

// ---- facility value ----

u8 CWorldMap::FacilityValue(u32 kind, u32 level, s16 x, s16 y) const {
  if (kind == kFacilityCitySite) {
    const CCity* city = CitySiteAtXY(x, y);
    return city ? city->ScaleFromDefense() : u8(0);
  }
  // Ten points per level form the base. A kind 1 facility of level 2 beside a river, an
  // agriculture product and a level 3 facility of its kind in the same territory gives 20 + 1 + 1
  // + 2 = 24.
  u8 v = static_cast<u8>(level * 10);
  const u8 territory = CellXY(x, y).TerritoryCityValue();
  bool water = false;
  bool jungle = false;
  // Flags rather than counts: two neighbouring products of the same technology still add only 1.
  bool product[CCity::kTechCount] = {};
  for (u32 d = 0; d < kDirectionCount; ++d) {
    s16 nx = x;
    s16 ny = y;
    StepMapXY(nx, ny, d);
    if (!IsMapXYInMap(nx, ny)) continue;
    const CMapCell& n = CellXY(nx, ny);
    if (n.IsLake() || n.IsRiver())
      water = true;
    else if (n.IsJungle())
      jungle = true;
    if (n.ProductValue() < kProductNone) {
      const u8 tech = g_World.Product(n.ProductValue())->Technology();
      if (tech < CCity::kTechCount) product[tech] = true;
    }
    // Neighbours of the same kind add to the value only within the same territory, and level 1
    // ones add nothing.
    if (n.FacilityKindValue() == kind && n.TerritoryCityValue() == territory) {
      if (n.FacilityLevelValue() == 3) v = static_cast<u8>(v + 2);
      else if (n.FacilityLevelValue() == 2) v = static_cast<u8>(v + 1);
    }
  }
  switch (kind) {
    case 1: return static_cast<u8>(v + water + product[CCity::kTechAgriculture]);
    case 2: return static_cast<u8>(v + water + product[CCity::kTechHerding]);
    case 3: return static_cast<u8>(v + product[CCity::kTechWeapons]);
    case 5: return static_cast<u8>(v + jungle + product[CCity::kTechArchitecture]);
    case 7: return static_cast<u8>(v + product[CCity::kTechArt]);
    case 8: return static_cast<u8>(v + product[CCity::kTechMedicine]);
    case 9: return static_cast<u8>(v + product[CCity::kTechCrafts]);
    case kFacilityWall: return 0;
    default: return v;
  }
}

u8 CWorldMap::CellValueAtXY(s16 x, s16 y) const {
  const CMapCell& cell = CellXY(x, y);
  return FacilityValue(cell.FacilityKindValue(), cell.FacilityLevelValue(), x, y);
}

// ---- terrain cost of a step ----

u16 CWorldMap::BaseStepCost(const CStepContext& context) const {
  // Both cells of the context must lie on the map. Roadless desert without a facility but with a
  // cold wave mark costs 2 + 6 = 8, or 2 + 3 = 5 for camel troops.
  return BaseStepCostOfCells(context, Cell(context.m_from), Cell(context.m_to));
}

// ---- entering, stopping, passing, placing ----

bool CWorldMap::CanUnitEnter(s16 x, s16 y, const CUnit* unit, const CMapPoint& from, bool stop) const {
  if (!IsMapXYInMap(x, y)) return false;
  const CMapCell& cell = CellXY(x, y);
  if (cell.IsMountain()) return false;
  const u8 kind = UnitKindOf(unit);
  if (IsWallBarring(cell, kind)) return false;
  const CNation* nation = unit ? unit->Nation() : nullptr;
  if (cell.LandTypeValue() == kLandOcean) {
    // A unit that cannot sail may still move on from one ocean cell to another; only putting out
    // from land is barred.
    if (!(unit && unit->CanSail()) && !IsOceanCell(from.x, from.y)) return false;
  } else if (const CCity* city = CitySiteAtXY(x, y)) {
    const CNation* owner = OwnerOf(city);
    if (NationIsHostileTo(nation, owner)) return false;
    // The city decides alone, without a look at units on the cell. Passing needs a city that is
    // not hostile, stopping needs one of the mover's own nation.
    return !(stop && owner != nation);
  }
  // These kinds share cells with other units, so occupancy does not concern them.
  if (IsEnvoySpyOrMoveKind(kind)) return true;
  const CUnit* other = UnitAtXY(x, y);
  if (!other || other == unit) return true;
  if (stop) return false;
  // Here the treaty must run from the other unit's nation toward the mover's, the reverse of the
  // city test above.
  return !NationIsHostileTo(other->Nation(), nation);
}

bool CWorldMap::CanStopAt(s16 x, s16 y, s16 fromX, s16 fromY, const CUnit* unit, bool canSail) const {
  if (!IsMapXYInMap(x, y)) return false;
  const CMapCell& cell = CellXY(x, y);
  const u8 kind = UnitKindOf(unit);
  if (cell.IsMountain() || IsWallBarring(cell, kind)) return false;
  // Sailing ability comes from the caller instead of being asked of the unit.
  if (cell.LandTypeValue() == kLandOcean && !canSail && !IsOceanCell(fromX, fromY)) return false;
  const CNation* nation = unit ? unit->Nation() : nullptr;
  if (const CCity* city = CitySiteAtXY(x, y))
    if (OwnerOf(city) != nation) return false;
  if (!IsEnvoySpyOrMoveKind(kind)) {
    const CUnit* other = UnitAtXY(x, y);
    if (other && other != unit) return false;
  }
  return true;
}

// Looks at mountains, walls and hostile cities only. Ocean and other units are not considered, so
// a passable cell may still be refused by CanUnitEnter.
bool CWorldMap::IsPassableForPath(s16 x, s16 y, const CUnit* unit, bool) const {
  if (!IsMapXYInMap(x, y)) return false;
  const CMapCell& cell = CellXY(x, y);
  if (cell.IsMountain() || IsWallBarring(cell, UnitKindOf(unit))) return false;
  if (const CCity* city = CitySiteAtXY(x, y))
    if (NationIsHostileTo(unit ? unit->Nation() : nullptr, OwnerOf(city))) return false;
  return true;
}

bool CWorldMap::CanPlaceUnitAtXY(s16 x, s16 y, u32 kind, const CCity* city) const {
  if (!IsMapXYInMap(x, y)) return false;
  const CMapCell& cell = CellXY(x, y);
  if (cell.IsMountain()) return false;
  // Without a city there is no navigation level to consult, so ocean is refused.
  if (cell.LandTypeValue() == kLandOcean && !(city && city->TechLevel(CCity::kTechNavigation) >= kNavigationToSail))
    return false;
  // City sites are refused before the kind is looked at, so this holds for envoys, spies and move
  // units too.
  if (cell.FacilityKindValue() == kFacilityCitySite) return false;
  if (IsEnvoySpyOrMoveKind(kind)) return true;
  return cell.UnitValue() == kMapObjectNone;
}

// ---- roads ----

bool CWorldMap::AreRoadConnected(const CMapPoint& a, const CMapPoint& b) const { return RoadJoined(a, b, false); }

bool CWorldMap::AreRoadOrPlanConnected(const CMapPoint& a, const CMapPoint& b) const { return RoadJoined(a, b, true); }

bool CWorldMap::HasRoadExit(const CMapPoint& p) const {
  for (u32 d = 0; d < kDirectionCount; ++d) {
    // Each direction starts from a fresh copy, because StepMapPoint moves the point it is given.
    CMapPoint n = p;
    StepMapPoint(n, d);
    if (AreRoadConnected(p, n)) return true;
  }
  return false;
}

bool CWorldMap::CanRoadPassFor(const CMapPoint& p, const CNation* nation) const {
  if (!IsMapPointInMap(p)) return false;
  const CMapCell& cell = Cell(p);
  const u8 land = cell.LandTypeValue();
  if (IsWaterLandType(land) || land == kLandMountains) return false;
  if (const CCity* city = CitySiteAt(p)) {
    const CNation* owner = OwnerOf(city);
    // An unowned city lets the road through at once, while the mover's own city goes on to the bay
    // test.
    if (!owner) return true;
    if (owner != nation) return false;
  }
  // A bay that carries a sea route node is open only through a port in the nation's own territory.
  if (!cell.IsBay() || cell.SeaRouteNodeValue() >= kSeaRouteNodeNone) return true;
  return TerritoryNationAt(p) == nation && cell.FacilityKindValue() == kFacilityPort;
}

// ---- counts and random cells ----

int CountBumperHarvestCities() { return CountCitiesWithCellMark(CMapCell::kBumperHarvestMask); }

int CountPoorHarvestCities() { return CountCitiesWithCellMark(CMapCell::kPoorHarvestMask); }

int HarvestTrend() {
  const int bumper = CountBumperHarvestCities();
  const int poor = CountPoorHarvestCities();
  // The list count includes unowned cities, which the two mark counts leave out, so they fall into
  // the rest.
  const int rest = g_World.CityList().GetCount() - bumper - poor;
  // Ties go to 0 first and then to 1. Of 40 cities, 15 bumper and 15 poor leave 10, which gives 1;
  // 10 bumper and 20 poor leave 10, which gives 2.
  if (rest >= bumper && rest >= poor) return 0;
  return bumper >= poor ? 1 : 2;
}

void RandomMapPoint(CMapPoint& out) {
  for (int tries = 0; tries < 10000; ++tries) {
    const s16 y = static_cast<s16>(Random(kMapHeight));
    // The row is drawn first because its parity sets how many columns there are.
    const s16 x = static_cast<s16>(Random(static_cast<u16>(kMapWidth - (y % 2))));
    out.Set(x, y);
    if (IsMapPointInMap(out)) return;
  }
}

void RandomCellOfLandType(CMapPoint& out, u32 landType) {
  RandomCellOfRows(out, [landType](const CMapCell& cell) { return cell.LandTypeValue() == landType; });
}

void RandomCellOfArea(CMapPoint& out, const CArea* region) {
  // Cells are matched by the region's index in the world's table, not by its code. A null region
  // takes the same exit as the spare record, before any random number is drawn.
  const u8 index = region ? g_World.IndexOf(region) : kAreaCount;
  if (index >= kAreaCount) {
    out.Set(0, 0);
    return;
  }
  RandomCellOfRows(out, [index](const CMapCell& cell) { return cell.AreaValue() == index; });
}
