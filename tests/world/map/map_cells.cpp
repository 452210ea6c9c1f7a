// The map's readers and writers that reach other tables: regions, cities, nations, nodes,
// units and products; facilities, roads, marks and the units on a cell; land-type tests.
#include <gtest/gtest.h>

#include "world/World.h"

namespace {

// The casts let tests pass plain int literals, negative ones included, where the point takes
// 16-bit coordinates.
CMapPoint P(int x, int y) { return CMapPoint(static_cast<s16>(x), static_cast<s16>(y)); }

// Each test starts from a reconstructed world whose map slots all hold default cells. Tests depend
// on those defaults: a cell that was not written reads as none for city, product and unit, and as
// region 55.
class MapCellsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    // Reconstruction alone leaves cells with both words zero, which would read as index 0 in the
    // fields instead of none. The loop walks the raw storage, so the odd rows' unused slot is
    // reset too.
    for (CMapCell& cell : map.Cells()) cell = CMapCell();
  }

  // A unit in use, led by a general of the city, standing at p; sent out unless told.
  template <class Unit>
  Unit* UnitOfCity(Unit* unit, u32 city, u16 general, const CMapPoint& p, bool sentOut = true) {
    unit->CultureField().Assign(0);
    unit->GeneralField() = general;
    unit->PositionField() = p;
    g_World.General(general)->KindAssign(CGeneral::kKindGeneral);
    g_World.General(general)->SetCity(city);
    // The city's unit list is what the flag counting goes through: a unit missing from it is not
    // counted, even when its position matches.
    if (sentOut) g_World.City(city)->Units().AddTail(unit);
    return unit;
  }

  // The reference is bound when the fixture object is made, before SetUp runs, so it relies on
  // ReconstructWorld leaving the map at the same address.
  CWorldMap& map = g_World.Map();
};

}  // namespace

TEST_F(MapCellsTest, ReadersOfOtherTables) {
  const CMapPoint p = P(40, 31);
  CMapCell& cell = map.Cell(p);
  cell.AreaAssign(12);
  cell.TerritoryCityAssign(7);
  cell.ProductAssign(30);
  // The stored number carries the unit's kind as well as its index: 1503 is envoy 3, just as 1004
  // is work unit 4 in OneUnitHoldsACell.
  cell.UnitAssign(1503);  // envoy 3
  // A cell names its city only. The nation is found in a second step through the city's owner, so
  // changing the owner changes the answer for every cell of the territory.
  g_World.City(7)->OwnerNationField() = 9;

  EXPECT_EQ(map.AreaAt(p), g_World.Area(12));
  EXPECT_EQ(map.TerritoryCityAt(p), g_World.City(7));
  EXPECT_EQ(map.TerritoryNationAt(p), g_World.Nation(9));
  EXPECT_EQ(map.ProductAt(p), g_World.Product(30));
  EXPECT_EQ(map.UnitAt(p), g_World.EnvoyUnit(3));
  EXPECT_EQ(map.CitySiteAt(p), nullptr);  // a territory cell, not the city's site
  EXPECT_FALSE(map.IsCitySite(p));
  // The facility kind alone turns a territory cell into the city's site; the territory city stays
  // 7 and is now returned by the site readers as well.
  cell.FacilityKindAssign(kFacilityCitySite);
  EXPECT_EQ(map.CitySiteAtXY(40, 31), g_World.City(7));
  EXPECT_TRUE(map.IsCitySiteXY(40, 31));

  // None in every field.
  const CMapPoint q = P(41, 31);
  EXPECT_EQ(map.AreaAt(q), g_World.Area(55));  // the constructed cell's region
  // Region 60 lies past the table and is read as area kAreaCount, whereas the other readers answer
  // null when there is nothing to name.
  map.Cell(q).AreaRef().Set(60);
  EXPECT_EQ(map.AreaAtXY(41, 31), g_World.Area(kAreaCount));
  EXPECT_EQ(map.TerritoryCityAt(q), nullptr);
  EXPECT_EQ(map.TerritoryNationAt(q), nullptr);
  EXPECT_EQ(map.ProductAt(q), nullptr);
  EXPECT_EQ(map.UnitAt(q), nullptr);
  // kNationCount, one past the last nation, stands for no owner. Cell p still names city 7, so
  // only the second step fails.
  g_World.City(7)->OwnerNationField() = kNationCount;
  EXPECT_EQ(map.TerritoryNationAt(p), nullptr);  // a city without owner

  // Outside the map.
  for (const CMapPoint off : {P(249, 1), P(-1, 0), P(0, 225)}) {
    // (249, 1) is the point to watch: odd rows end at x = 248, yet the storage has a slot for it,
    // so a check of the array index alone would let it through.
    EXPECT_EQ(map.CitySiteAt(off), nullptr);
    EXPECT_FALSE(map.IsCitySite(off));
    EXPECT_EQ(map.TerritoryCityAt(off), nullptr);
    EXPECT_EQ(map.TerritoryNationAt(off), nullptr);
    EXPECT_EQ(map.SeaRouteNodeAt(off), nullptr);
    EXPECT_EQ(map.UnitAt(off), nullptr);
    EXPECT_EQ(map.ProductAt(off), nullptr);
    // StyleAt answers through its reference argument, and a caller asking off the map still finds
    // kStyleNone there.
    u8 style = 0;
    map.StyleAt(off, style);
    EXPECT_EQ(style, kStyleNone);
  }
}

// A bay keeps its sea-route node in the bits that hold road directions on other cells. The land
// type therefore decides how those bits are read, and must be set before the node means anything.
TEST_F(MapCellsTest, SeaRouteNodesOnBays) {
  CMapCell& bay = map.CellXY(10, 20);
  bay.LandTypeAssign(60);
  bay.SeaRouteNodeAssign(42);
  EXPECT_EQ(map.SeaRouteNodeAtXY(10, 20), g_World.SeaRouteNode(42));
  u8 index = 0;
  EXPECT_EQ(g_World.SeaRouteNode(42)->Index(index), 42);
  EXPECT_EQ(index, 42);
  bay.SeaRouteNodeAssign(kSeaRouteNodeNone);
  // A bay without a node gives the spare node, not null; null means that the cell is no bay or
  // lies off the map. Callers that need a real node have to tell these two apart.
  EXPECT_EQ(map.SeaRouteNodeAtXY(10, 20), g_World.SeaRouteNode(kSeaRouteNodeCount));  // the spare node
  EXPECT_EQ(g_World.SeaRouteNode(kSeaRouteNodeCount)->Index(index), 100);
  // Other cells hold no node, whatever their road bits say.
  map.CellXY(11, 20).RoadDirectionsAssign(5);
  EXPECT_EQ(map.SeaRouteNodeAtXY(11, 20), nullptr);

  CSeaRouteNode* node = g_World.SeaRouteNode(4);
  node->SetLink(0, 17);
  // Links are stored as node numbers and looked up in the world's table when read, so a slot that
  // was never set, such as 1, gives null.
  node->SetLink(2, 99);
  EXPECT_EQ(node->LinkedNode(0), g_World.SeaRouteNode(17));
  EXPECT_EQ(node->LinkedNode(1), nullptr);
  EXPECT_EQ(node->LinkedNode(2), g_World.SeaRouteNode(99));
  EXPECT_EQ(node->LinkedNode(4), nullptr);
  const CSeaRouteNode outside;
  // A node object that does not belong to the world's table reports 100, the same number as the
  // spare node.
  EXPECT_EQ(outside.Index(index), 100);
}

TEST_F(MapCellsTest, PlacingACityAndFacilities) {
  CCity* city = g_World.City(5);
  city->SetStyle(3);
  // PlaceCity takes the style and the territory number from the city, so the style has to be set
  // on the city beforehand.
  map.PlaceCity(P(20, 9), city);
  const CMapCell& cell = map.CellXY(20, 9);
  EXPECT_EQ(cell.FacilityKindValue(), kFacilityCitySite);
  EXPECT_EQ(cell.FacilityLevelValue(), 0);
  EXPECT_EQ(cell.StyleValue(), 3);
  EXPECT_EQ(cell.TerritoryCityValue(), 5);
  EXPECT_EQ(cell.RoadDirectionsValue(), kRoadDirectionsAll);
  EXPECT_EQ(map.CitySiteAt(P(20, 9)), city);

  // On a bay the node keeps its bits.
  CMapCell& bay = map.CellXY(21, 9);
  bay.LandTypeAssign(59);
  bay.SeaRouteNodeAssign(33);
  // Writing all road directions here would replace node 33, because both use the same bits; on a
  // bay only the other fields are filled in.
  map.PlaceCityXY(21, 9, city);
  EXPECT_EQ(bay.SeaRouteNodeValue(), 33);
  EXPECT_EQ(bay.FacilityKindValue(), kFacilityCitySite);

  // Kind 20 becomes kFacilityNone and level 9 becomes 3, so a cell without a facility can still
  // carry a level.
  map.PlaceFacility(P(22, 9), 20, 9, 9);  // each clamped
  EXPECT_EQ(map.FacilityKindAt(P(22, 9)), kFacilityNone);
  EXPECT_EQ(map.FacilityLevelAt(P(22, 9)), 3);
  map.PlaceFacilityXY(22, 9, 6, 2, 4);
  EXPECT_EQ(map.FacilityKindAtXY(22, 9), 6);
  u8 style = 0;
  map.StyleAtXY(22, 9, style);
  EXPECT_EQ(style, 4);
  EXPECT_STREQ(map.CellXY(22, 9).FacilityName(), "대학");
  // No expectation follows these two calls; they only have to return without reaching outside the
  // map.
  map.PlaceFacility(P(249, 1), 1, 1, 1);  // outside the map: nothing
  map.PlaceCity(P(-1, 3), city);
}

TEST_F(MapCellsTest, DamagingFacilitiesLowersTheGoverningTechnology) {
  CCity* city = g_World.City(2);
  // The facility's level falls by the amount and stops at 0: 3 - 1 leaves 2, and 3 - 6 leaves 0.
  // The fall in technology is worked out separately, and its result is kept in techAfter.
  const struct {
    u8 kind, level;
    u32 amount;
    u8 techIndex, techBefore;
    u8 levelAfter, techAfter;
  } cases[] = {
      {1, 3, 1, CCity::kTechAgriculture, 50, 2, 49},   // level 3: amount / 3 + 1
      {2, 3, 6, CCity::kTechHerding, 50, 0, 47},       // 6 / 3 + 1 = 3, the ranch is gone
      {12, 2, 1, CCity::kTechNavigation, 50, 1, 49},   // port: navigation
      {6, 1, 1, CCity::kTechScholarship, 0, 0, 0},     // never below 0
      {5, 0, 1, CCity::kTechArchitecture, 50, 0, 50},  // level 0: no fall
      {13, 3, 1, CCity::kTechArchitecture, 50, 0, 50},  // a wall falls at once; no technology
      {10, 2, 1, CCity::kTechArt, 50, 1, 50},          // downtown: no technology
  };
  for (const auto& c : cases) {
    CMapCell& cell = map.CellXY(30, 30);
    // All cases share one cell and one city, and an earlier case may have removed the facility, so
    // both are set up afresh each time.
    cell = CMapCell();
    cell.FacilityKindAssign(c.kind);
    cell.FacilityLevelAssign(c.level);
    cell.StyleAssign(2);
    cell.TerritoryCityAssign(2);
    city->TechLevelField(c.techIndex) = c.techBefore;
    EXPECT_EQ(map.DamageFacility(P(30, 30), c.amount), c.levelAfter) << int(c.kind);
    EXPECT_EQ(cell.FacilityLevelValue(), c.levelAfter);
    // For the wall, the downtown and the level 0 facility the named technology is only a witness
    // that must stay at 50.
    EXPECT_EQ(city->TechLevel(c.techIndex), c.techAfter) << int(c.kind);
    // Reaching level 0 removes the facility: kind and style go back to none together, while any
    // level left keeps both.
    EXPECT_EQ(cell.FacilityKindValue(), c.levelAfter ? c.kind : kFacilityNone) << int(c.kind);
    EXPECT_EQ(cell.StyleValue(), c.levelAfter ? 2 : kStyleNone);
  }
  // Without a territory city the facility alone falls; destroying takes the whole level.
  CMapCell& cell = map.CellXY(31, 30);
  cell.FacilityKindAssign(1);
  cell.FacilityLevelAssign(3);
  EXPECT_EQ(map.DamageFacilityXY(31, 30, 1), 2);
  EXPECT_EQ(map.DestroyFacility(P(31, 30)), 0);
  EXPECT_EQ(cell.FacilityKindValue(), kFacilityNone);
  // Off the map the answer is 0, the same as for a facility that has just been destroyed.
  EXPECT_EQ(map.DamageFacility(P(249, 1), 3), 0);
}

TEST_F(MapCellsTest, RoadDirections) {
  const CMapPoint p = P(50, 50);
  map.AddRoadDirections(p, 1);
  map.AddRoadDirections(p, 2);
  EXPECT_EQ(map.RoadDirectionsAt(p), 3);
  // 3 | 0xFC is 0xFF, of which only the low four bits are stored, giving 15.
  map.AddRoadDirections(p, 0xFC);
  EXPECT_EQ(map.RoadDirectionsAt(p), 15);
  EXPECT_EQ(map.Cell(p).PlannedRoadDirectionsValue(), 0);  // the bits above are not roads
  // Adding 0 is a special case: it clears the cell's roads instead of leaving them as they are.
  map.AddRoadDirections(p, 0);
  EXPECT_EQ(map.RoadDirectionsAt(p), 0);
  EXPECT_FALSE(map.Cell(p).HasRoad());
}

TEST_F(MapCellsTest, ClearingMarksByMaskAndRegion) {
  const u32 all = kCellMarksClearable | CMapCell::kSpyMask | CMapCell::kPlannedWallMask;
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth; ++x) {
      // Going through the raw storage also marks the slot of (249, 1), which the last check of
      // this test needs.
      CMapCell& cell = map.Cells()[static_cast<std::size_t>(x + kMapWidth * y)];
      cell.SetWords(cell.FirstWord(), cell.SecondWord() | all);
      cell.AreaAssign(y < 100 ? 3 : 4);
    }
  // The spy bit is passed on purpose: bits of the mask that are not clearable marks are ignored,
  // so the spy flag survives even in region 3.
  map.ClearCellMarks(kCellMarkColdWave | CMapCell::kSpyMask, g_World.Area(3));
  EXPECT_FALSE(map.CellXY(0, 0).HasColdWaveMark());
  EXPECT_FALSE(map.CellXY(249, 99).HasColdWaveMark());
  EXPECT_TRUE(map.CellXY(0, 100).HasColdWaveMark());  // another region
  EXPECT_TRUE(map.CellXY(0, 0).HasSpyUnit());         // not a mark
  EXPECT_TRUE(map.CellXY(0, 0).HasPoorHarvestMark());

  // A null region means the whole map, so rows on both sides of the split at y = 100 lose these
  // marks.
  map.ClearCellMarks(kCellMarkBumperHarvest | kCellMarkPoorHarvest | kCellMarkDisasterHit, nullptr);
  for (const CMapPoint p : {P(0, 0), P(249, 224), P(248, 223), P(100, 150)}) {
    const CMapCell& cell = map.Cell(p);
    EXPECT_FALSE(cell.HasBumperHarvestMark() || cell.HasPoorHarvestMark() || cell.HasDisasterHitMark());
    EXPECT_TRUE(cell.HasPlannedWall());
  }
  // Neither mask named this mark, so it is still set from the filling loop.
  EXPECT_TRUE(map.HasDisasterMark27(P(0, 224)));
  // The odd rows' storage slot outside the map is left alone.
  EXPECT_TRUE(map.Cells()[249 + kMapWidth * 1].HasBumperHarvestMark());
}

TEST_F(MapCellsTest, OneUnitHoldsACell) {
  CArmyUnit* first = g_World.ArmyUnit(3);
  CWorkUnit* second = g_World.WorkUnit(4);
  first->PositionField() = P(60, 61);
  second->PositionField() = P(60, 61);
  // SetUnitAt takes the cell from the unit's own position, and the first unit to arrive keeps it:
  // the second call changes nothing.
  map.SetUnitAt(first);
  map.SetUnitAt(second);
  EXPECT_EQ(map.UnitAt(P(60, 61)), first);
  EXPECT_TRUE(map.IsOccupied(P(60, 61)));
  map.ClearUnitAt(second);  // not the one that holds it
  EXPECT_EQ(map.UnitAt(P(60, 61)), first);
  map.ClearUnitAt(first);
  EXPECT_EQ(map.UnitAt(P(60, 61)), nullptr);
  EXPECT_FALSE(map.IsOccupied(P(60, 61)));
  map.SetUnitAt(second);
  EXPECT_EQ(map.UnitAt(P(60, 61)), second);
  EXPECT_EQ(map.CellXY(60, 61).UnitValue(), 1004);
}

// The flag is one bit for all units of a kind on the cell. Clearing is called while the leaving
// unit still stands there, so the flag stays as long as two or more are counted.
TEST_F(MapCellsTest, UnitFlagsStayWhileAnotherUnitRemains) {
  const CMapPoint p = P(70, 71);
  CMoveUnit* a = UnitOfCity(g_World.MoveUnit(1), 4, 10, p);
  CMoveUnit* b = UnitOfCity(g_World.MoveUnit(2), 4, 11, p);
  UnitOfCity(g_World.MoveUnit(3), 4, 12, p, false);  // inside its city: not counted
  map.SetMoveUnitFlag(p);
  map.ClearMoveUnitFlag(p);  // a leaves, b remains: two counted
  EXPECT_TRUE(map.HasMoveUnit(p));
  // Now only b is counted, which is taken to be the unit that leaves, so the flag falls.
  g_World.City(4)->Units().Remove(a);
  map.ClearMoveUnitFlag(p);
  EXPECT_FALSE(map.HasMoveUnit(p));

  CSpyUnit* spy = UnitOfCity(g_World.SpyUnit(5), 4, 13, p);
  map.SetSpyUnitFlag(p);
  map.ClearSpyUnitFlag(p);
  EXPECT_FALSE(map.HasSpyUnit(p));
  map.SetEnvoyUnitFlag(p);
  // No envoy stands here at all; a count of 0 clears the flag just as a count of 1 does.
  map.ClearEnvoyUnitFlag(p);
  EXPECT_FALSE(map.HasEnvoyUnit(p));
  (void)spy;
  (void)b;
}

TEST_F(MapCellsTest, CollectingTheUnitsOnACell) {
  const CMapPoint p = P(80, 81);
  CUnitList list;
  EXPECT_EQ(map.CollectUnitsAt(p, list), 0);
  CMoveUnit* move = UnitOfCity(g_World.MoveUnit(1), 6, 20, p);
  CSpyUnit* spy = UnitOfCity(g_World.SpyUnit(2), 6, 21, p);
  CAmbassadorUnit* envoy = UnitOfCity(g_World.EnvoyUnit(3), 6, 22, p);
  CArmyUnit* army = UnitOfCity(g_World.ArmyUnit(4), 6, 23, p);
  UnitOfCity(g_World.SpyUnit(7), 6, 24, P(80, 83));  // elsewhere
  // The flags decide which kinds are gathered.
  map.SetSpyUnitFlag(p);
  // The army is found through the cell's unit number, not through a flag.
  map.SetUnitAt(army);
  CUnit* already = g_World.TransportUnit(9);
  list.AddTail(already);
  // The result is the length of the whole list, not the number added: the unit already there, the
  // spy and the army make 3.
  EXPECT_EQ(map.CollectUnitsAt(p, list), 3);
  EXPECT_EQ(list.GetAt(0), already);  // not emptied first
  EXPECT_EQ(list.GetAt(1), spy);
  EXPECT_EQ(list.GetAt(2), army);  // the map object last
  map.SetMoveUnitFlag(p);
  map.SetEnvoyUnitFlag(p);
  list.RemoveAll();
  // The kinds come in a fixed order, whatever the order in which the flags were set.
  EXPECT_EQ(map.CollectUnitsAt(p, list), 4);
  EXPECT_EQ(list.GetAt(0), move);
  EXPECT_EQ(list.GetAt(1), spy);
  EXPECT_EQ(list.GetAt(2), envoy);
  EXPECT_EQ(list.GetAt(3), army);
}

TEST_F(MapCellsTest, CellKnowsItsPosition) {
  EXPECT_EQ(map.CellXY(17, 33).GetPosition(), P(17, 33));
  EXPECT_EQ(map.CellXY(248, 224).GetPosition(), P(248, 224));
  const CMapCell loose;
  // A cell object outside the world's map has no position and answers (-1, -1), so GetPosition is
  // only useful on a reference into the map.
  EXPECT_EQ(loose.GetPosition(), P(-1, -1));
}

TEST(MapLandTypes, ClassesOfEveryLandType) {
  for (u32 t = 0; t < 64; ++t) {
    const bool river = t >= 9 && t <= 58;
    // The 50 river types are ten forms of the five terrains 2 to 6. Type 14 gives 2 + 5 % 5 = 2,
    // plain; type 58 gives 2 + 49 % 5 = 6, marsh.
    const u32 terrain = river ? 2 + (t - 9) % 5 : t;
    EXPECT_EQ(IsSeaLandType(t), t <= 1) << t;
    // A river cell also counts as its underlying terrain, so this class and the river class
    // overlap.
    EXPECT_EQ(IsPlainLandType(t), terrain == 2) << t;
    EXPECT_EQ(IsDesertLandType(t), terrain == 3) << t;
    EXPECT_EQ(IsForestLandType(t), terrain == 4) << t;
    EXPECT_EQ(IsJungleLandType(t), terrain == 5) << t;
    EXPECT_EQ(IsMarshLandType(t), terrain == 6) << t;
    EXPECT_EQ(IsMountainLandType(t), t == 7) << t;
    EXPECT_EQ(IsLakeLandType(t), t == 8) << t;
    EXPECT_EQ(IsRiverLandType(t), river) << t;
    EXPECT_EQ(IsBayLandType(t), t >= 59 && t <= 62) << t;
    const CMapCell cell(t, 0);
    // Water means sea and lake only; rivers and bays are not included.
    EXPECT_EQ(cell.IsWater(), t <= 1 || t == 8) << t;
    EXPECT_EQ(cell.IsRiver(), river);
    EXPECT_EQ(cell.IsBayCell(), cell.IsBay());
  }
  // The point forms read the world's map; the terrain cycles fastest among the river forms.
  ReconstructWorld();
  const struct {
    u8 land;
    bool (*test)(const CMapPoint&);
  } cases[] = {
      {1, IsSeaAt},    {14, IsPlainAt}, {55, IsDesertAt}, {11, IsForestAt}, {58, IsMarshAt},
      {7, IsMountainAt}, {8, IsLakeAt}, {62, IsBayAt},   {40, IsRiverAt},
  };
  for (const auto& c : cases) {
    g_World.Map().CellXY(5, 5).LandTypeAssign(c.land);
    EXPECT_TRUE(c.test(P(5, 5))) << int(c.land);
    g_World.Map().CellXY(5, 5).LandTypeAssign(kLandPlain + 1);  // desert, none of the others
    EXPECT_EQ(c.test(P(5, 5)), c.test == IsDesertAt) << int(c.land);
  }
  // A road on a bay is its node.
  CMapCell bay(60, 0);
  // The node's bits lie where roads would be, so HasRoad has to look at the land type first.
  bay.SeaRouteNodeAssign(7);
  EXPECT_FALSE(bay.HasRoad());
}
