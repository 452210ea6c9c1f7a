/*
 * Checks the map's rules for single cells: land-type classes, the cost of a step, the value of a
 * facility, who may enter, stop on or pass a cell, how roads join, and the harvest counts and
 * random draws. Most tests write terrain, facility, road bits, territory and units straight into
 * the cells of one shared world, then ask the map and compare with a table of cases. Because that
 * world keeps what was written, loops that reuse cells clear them or rebuild the world first.
 * Sides, cities and treaties come from the fixture's makers and decide who counts as friend or
 * enemy.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "world/map/path_fixture.h"

namespace {

using maptest::CMapTest;

class CellRulesTest : public CMapTest {};

// ---- land-type classes ----

TEST(CellRulesClasses, EveryLandTypeFallsInItsClasses) {
  for (u32 t = 0; t < kLandTypeCount; ++t) {
    SCOPED_TRACE(t);
    const bool river = t >= 9 && t <= 58;
    // River types repeat the five terrains from plain to marsh in blocks of five. Type 30 gives 2
    // + 21 % 5 = 3, a desert; type 58 gives 2 + 49 % 5 = 6, a marsh.
    const u32 terrain = river ? 2 + (t - 9) % 5 : t;  // the terrain a river crosses
    EXPECT_EQ(IsSeaLandType(t), t <= 1);
    EXPECT_EQ(IsPlainLandType(t), terrain == 2);
    EXPECT_EQ(IsDesertLandType(t), terrain == 3);
    EXPECT_EQ(IsForestLandType(t), terrain == 4);
    EXPECT_EQ(IsJungleLandType(t), terrain == 5);
    EXPECT_EQ(IsMarshLandType(t), terrain == 6);
    EXPECT_EQ(IsMountainLandType(t), t == 7);
    EXPECT_EQ(IsLakeLandType(t), t == 8);
    EXPECT_EQ(IsBayLandType(t), t >= 59 && t <= 62);
    EXPECT_EQ(IsRiverLandType(t), river);
    CMapCell cell;
    cell.LandTypeAssign(t);
    // Rivers and bays do not count as water here; only the two sea types and the lake do.
    EXPECT_EQ(cell.IsWater(), t <= 1 || t == 8);
  }
  EXPECT_TRUE(IsPlainLandType(54));
  EXPECT_TRUE(IsMarshLandType(58));
}

// ---- terrain cost of a step ----

TEST_F(CellRulesTest, BaseStepCostByTerrainFacilityAndMover) {
  MakeNation(0);
  MakeNation(1);
  MakeCity(1, 1);  // the enemy's city, owning the territory of the cells below
  MakeCity(2, 80);
  // Territory is the index of the city that owns the target cell, which decides whether its
  // facility is an enemy's. An expected cost of 0 marks a step that cannot be taken.
  struct Case {
    const char* what;
    u8 to;
    u8 from;
    u8 facility;
    u8 territory;
    u8 roads;
    bool coldWave;
    bool army;
    bool camel;
    bool harbour;
    u16 expected;
  };
  constexpr u8 kNone = kFacilityNone;
  // The rows pair up to isolate one factor at a time. An enemy's facility costs an army 2 more:
  // fields go from 3 to 5, a road from 1 to 3, a university on forest from 4 to 6. A transport
  // pays no such extra. The cold wave cancels the gain from a road or a city site and brings both
  // back to 3. Going to sea from land costs 5 against 2 from the sea or a bay. Camel troops save
  // on open desert but not on a river desert.
  const std::vector<Case> cases = {
      {"plain", kLandPlain, kLandPlain, kNone, 80, 0, false, false, false, false, 3},
      {"plain with a road", kLandPlain, kLandPlain, kNone, 80, 5, false, false, false, false, 1},
      {"road in the cold wave", kLandPlain, kLandPlain, kNone, 80, 5, true, false, false, false, 3},
      {"forest", kLandForest, kLandPlain, kNone, 80, 0, false, false, false, false, 4},
      {"jungle", kLandJungle, kLandPlain, kNone, 80, 0, false, false, false, false, 4},
      {"marsh", kLandMarsh, kLandPlain, kNone, 80, 0, false, false, false, false, 6},
      {"mountains", kLandMountains, kLandPlain, kNone, 80, 0, false, false, false, false, 0},
      {"river", 30, kLandPlain, kNone, 80, 0, false, false, false, false, 6},
      {"bay", 60, kLandPlain, kNone, 80, 0, false, false, false, false, 2},
      {"ocean", kLandOcean, kLandOcean, kNone, 80, 0, false, false, false, false, 2},
      {"ocean with the port title", kLandOcean, kLandOcean, kNone, 80, 0, false, false, false, true, 1},
      {"coastal sea from a plain", kLandCoastalSea, kLandPlain, kNone, 80, 0, false, false, false, false, 5},
      {"coastal sea from a plain, port", kLandCoastalSea, kLandPlain, kNone, 80, 0, false, false, false, true, 2},
      {"coastal sea from a river plain", kLandCoastalSea, 9, kNone, 80, 0, false, false, false, false, 5},
      {"coastal sea from a bay", kLandCoastalSea, 59, kNone, 80, 0, false, false, false, false, 2},
      {"coastal sea from the sea", kLandCoastalSea, kLandOcean, kNone, 80, 0, false, false, false, false, 2},
      {"lake from a lake", kLandLake, kLandLake, kNone, 80, 0, false, false, false, false, 2},
      {"lake from a lake, port", kLandLake, kLandLake, kNone, 80, 0, false, false, false, true, 1},
      {"city site", kLandMarsh, kLandPlain, kFacilityCitySite, 2, 0, false, true, false, false, 1},
      {"city site in the cold wave", kLandMarsh, kLandPlain, kFacilityCitySite, 1, 0, true, true, false, false, 3},
      {"fields", kLandMarsh, kLandPlain, 1, 80, 0, false, false, false, false, 3},
      {"enemy fields, army", kLandPlain, kLandPlain, 1, 1, 0, false, true, false, false, 5},
      {"enemy fields, transport", kLandPlain, kLandPlain, 1, 1, 0, false, false, false, false, 3},
      {"unowned fields, army", kLandPlain, kLandPlain, 1, 2, 0, false, true, false, false, 3},
      {"enemy road, army", kLandPlain, kLandPlain, 1, 1, 3, false, true, false, false, 3},
      {"enemy university, army", kLandForest, kLandPlain, 6, 1, 0, false, true, false, false, 6},
      {"university", kLandForest, kLandPlain, 6, 80, 0, false, false, false, false, 4},
      {"downtown", kLandForest, kLandPlain, 10, 80, 0, false, false, false, false, 2},
      {"port facility", kLandForest, kLandPlain, 12, 80, 0, false, false, false, false, 3},
      {"wall", kLandForest, kLandPlain, 13, 80, 0, false, false, false, false, 3},
      {"camel troops on desert", kLandDesert, kLandPlain, kNone, 80, 0, false, true, true, false, 3},
      {"camel troops on a river desert", 10, kLandPlain, kNone, 80, 0, false, true, true, false, 6},
      {"other army on desert", kLandDesert, kLandPlain, kNone, 80, 0, false, true, false, false, 6},
  };
  const CMapPoint from(20, 20);
  const CMapPoint to(20, 21);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMapCell& f = At(from);
    // Both cells are reset for each row; otherwise a facility, road or cold-wave mark from the row
    // before would change the cost.
    f = CMapCell();
    f.LandTypeAssign(c.from);
    CMapCell& t = At(to);
    t = CMapCell();
    t.LandTypeAssign(c.to);
    t.FacilityKindAssign(c.facility);
    t.TerritoryCityAssign(c.territory);
    t.RoadDirectionsAssign(c.roads);
    t.SetColdWaveMark(c.coldWave);
    // The context is filled by hand rather than from a unit, so that a row can combine flags
    // freely, such as the port title without an army.
    CStepContext context;
    context.m_army = c.army;
    context.m_camelTroops = c.camel;
    context.m_harbour = c.harbour;
    context.m_nation = g_World.Nation(0);
    // The nation has to be set before this call, which works from the context alone.
    RefreshStepContextNation(context);
    context.m_from = from;
    context.m_to = to;
    EXPECT_EQ(Map().BaseStepCost(context), c.expected);
  }
}

TEST_F(CellRulesTest, StepContextFromTheMover) {
  MakeSide(0);
  // A navigation level of 100 is the least that lets the unit sail, as the check with 99 below
  // shows. The title is a separate matter and gives the harbour flag.
  g_World.City(0)->TechLevelField(CCity::kTechNavigation) = 100;
  g_World.City(0)->SetTitle(CCity::kTechNavigation, true);
  CArmyUnit* camels = MakeArmy(0, 0, CMapPoint(5, 5), kTroopBranchCamel);
  CStepContext context;
  FillStepContext(context, camels, 1);
  EXPECT_TRUE(context.m_army);
  EXPECT_TRUE(context.m_camelTroops);
  EXPECT_TRUE(context.m_canSail);
  EXPECT_TRUE(context.m_harbour);
  EXPECT_EQ(context.m_nation, g_World.Nation(0));
  EXPECT_EQ(context.m_threat, 1u);

  // One manned slot of another branch is enough to lose the camel flag, although the first slot
  // still holds camels.
  camels->TroopSlot(1).BranchField().Assign(3);
  camels->TroopSlot(1).SoldiersField().Assign(5);
  g_World.City(0)->TechLevelField(CCity::kTechNavigation) = 99;
  FillStepContext(context, camels, 0);
  EXPECT_FALSE(context.m_camelTroops);
  EXPECT_FALSE(context.m_canSail);

  // A work unit of the same city is neither an army nor camel troops, whatever the city's army is
  // made of.
  CUnit* work = Place(g_World.WorkUnit(0), 0, CMapPoint(6, 6));
  FillStepContext(context, work, 0);
  EXPECT_FALSE(context.m_army);
  EXPECT_FALSE(context.m_camelTroops);
}

// ---- facility value ----

TEST_F(CellRulesTest, FacilityValueCountsNeighboursOnce) {
  // The centre is a level-2 field, worth 20 by its level. The river, the farm product and the
  // level-3 field of the same city bring it to 24, while the field of city 8 adds nothing.
  const CMapPoint p(20, 20);  // even row: neighbours (20,19) (20,21) (19,21) (19,19)
  auto facility = [](s16 x, s16 y, u8 kind, u8 level, u8 city) {
    At(x, y).FacilityKindAssign(kind);
    At(x, y).FacilityLevelAssign(level);
    At(x, y).TerritoryCityAssign(city);
  };
  // A product counts for a field through its technology, so product 4 must be made agricultural
  // before the value is asked for.
  g_World.Product(4)->TechnologyField() = CCity::kTechAgriculture;
  facility(20, 20, 1, 2, 7);
  At(20, 19).LandTypeAssign(20);   // a river
  At(20, 21).ProductAssign(4);     // an agricultural product
  facility(19, 21, 1, 3, 7);       // a level-3 field of the same city
  facility(19, 19, 1, 3, 8);       // a level-3 field of another city
  EXPECT_EQ(Map().CellValueAt(p), 24);
  At(19, 19).LandTypeAssign(kLandLake);  // a second source of water adds nothing
  EXPECT_EQ(Map().CellValueAt(p), 24);
  // This neighbour now belongs to the same city and adds 1, from 24 to 25. The cell is still a
  // lake, but water has already been counted.
  facility(19, 19, 1, 2, 7);  // a level-2 field of the same city
  EXPECT_EQ(Map().FacilityValue(1, 2, 20, 20), 25);
  // The same neighbours give a ranch only the bonus for water, 20 + 1, since neither the fields
  // nor the farm product help it.
  EXPECT_EQ(Map().FacilityValue(2, 2, 20, 20), 21);  // ranch: water; no herding product
  EXPECT_EQ(Map().FacilityValue(4, 1, 20, 20), 10);  // training ground: the level alone
  for (u8 level = 0; level <= 3; ++level) EXPECT_EQ(Map().FacilityValue(kFacilityWall, level, 20, 20), 0);
}

TEST_F(CellRulesTest, FacilityValueOfSawmillAndCitySite) {
  At(20, 19).LandTypeAssign(kLandJungle);
  // Level 1 gives 10, and the jungle beside the sawmill adds 1.
  EXPECT_EQ(Map().FacilityValue(5, 1, 20, 20), 11);
  At(20, 19).LandTypeAssign(12);  // a jungle with a river counts as water only
  EXPECT_EQ(Map().FacilityValue(5, 1, 20, 20), 10);
  CCity* city = MakeCity(3, 80, CMapPoint(30, 30));
  // A city site takes its value from the city's defence instead of a facility level: 450 gives 5.
  city->DefenceField() = 450;
  EXPECT_EQ(Map().CellValueAtXY(30, 30), 5);
}

// ---- entering, stopping, passing, placing ----

TEST_F(CellRulesTest, EnterStopAndPassByUnitKindAndCell) {
  // These pointers are taken once and kept in the case table, while the set-up rebuilds the world
  // for each row. The records must therefore stay at the same addresses.
  CUnit* army = g_World.ArmyUnit(0);
  CUnit* work = g_World.WorkUnit(0);
  CUnit* envoy = g_World.EnvoyUnit(0);
  // Nation 0 moves; 1 is hostile to it; 2 has a treaty with it.
  auto setup = [&] {
    // The world starts afresh for each row, because the builder below may leave a city or an army
    // on the tested cell.
    ReconstructWorld();
    Fill(kLandPlain);
    for (u8 n = 0; n < 3; ++n) MakeSide(n);
    MakeTreaty(0, 2);
    MakeArmy(0, 0, CMapPoint(10, 10));
    Place(work, 0, CMapPoint(12, 10));
    Place(envoy, 0, CMapPoint(14, 10));
  };
  enum Cell { kPlain, kMountain, kWall, kRoadedWall, kOceanFromLand, kOceanFromOcean, kOwnCity, kFriendCity,
              kEnemyCity, kFreeCity, kEnemyUnit, kFriendUnit, kSelf };
  // Changes the one tested cell to suit the case and returns it; the cell the unit comes from goes
  // out through the parameter. It must run after the set-up, which would wipe its work.
  auto build = [&](Cell what, CMapPoint& from) -> CMapPoint {
    const CMapPoint p(40, 40);
    from = CMapPoint(40, 41);
    At(p) = CMapCell();
    At(p).LandTypeAssign(kLandPlain);
    At(from).LandTypeAssign(kLandPlain);
    switch (what) {
      case kPlain: break;
      case kMountain: At(p).LandTypeAssign(kLandMountains); break;
      case kWall: At(p).FacilityKindAssign(kFacilityWall); break;
      case kRoadedWall: At(p).FacilityKindAssign(kFacilityWall); At(p).RoadDirectionsAssign(1); break;
      case kOceanFromLand: At(p).LandTypeAssign(kLandOcean); break;
      case kOceanFromOcean: At(p).LandTypeAssign(kLandOcean); At(from).LandTypeAssign(kLandOcean); break;
      case kOwnCity: MakeCity(10, 0, p); break;
      case kFriendCity: MakeCity(10, 2, p); break;
      case kEnemyCity: MakeCity(10, 1, p); break;
      case kFreeCity: MakeCity(10, 80, p); break;
      case kEnemyUnit: MakeArmy(5, 1, p); break;
      case kFriendUnit: MakeArmy(5, 2, p); break;
      // The army itself stands at (10, 10). Writing its id here shows that a unit is not blocked
      // by its own mark on a cell.
      case kSelf: At(p).UnitAssign(0); break;  // the army's own id
    }
    return p;
  };
  // The four results differ in strictness. Entering without a stop allows passing through,
  // entering with a stop and CanStopAt ask for a free place to stay, and the path check looks at
  // the target cell without knowing where the unit comes from.
  struct Case {
    const char* what;
    Cell cell;
    CUnit* unit;
    bool enter;      // CanUnitEnter without stop
    bool enterStop;  // CanUnitEnter with stop
    bool stop;       // CanStopAt
    bool pass;       // IsPassableForPath
  };
  // A treaty partner's city or unit, or an unowned city, may be crossed but not stopped on. An
  // enemy city shuts out even an envoy, while an enemy unit holds up an army but not an envoy. A
  // wall stops an army until a road runs through it. The path check accepts ocean entered from
  // land and a cell with an enemy unit, so a cell it passes can still be refused on the actual
  // step.
  const std::vector<Case> cases = {
      {"plain, army", kPlain, army, true, true, true, true},
      {"mountains, envoy", kMountain, envoy, false, false, false, false},
      {"wall, army", kWall, army, false, false, false, false},
      {"wall, work unit", kWall, work, true, true, true, true},
      {"wall, envoy", kWall, envoy, true, true, true, true},
      {"wall with a road, army", kRoadedWall, army, true, true, true, true},
      {"ocean from land, army", kOceanFromLand, army, false, false, false, true},
      {"ocean from ocean, army", kOceanFromOcean, army, true, true, true, true},
      {"own city, army", kOwnCity, army, true, true, true, true},
      {"city of a treaty partner, army", kFriendCity, army, true, false, false, true},
      {"enemy city, army", kEnemyCity, army, false, false, false, false},
      {"enemy city, envoy", kEnemyCity, envoy, false, false, false, false},
      {"unowned city, army", kFreeCity, army, true, false, false, true},
      {"enemy unit, army", kEnemyUnit, army, false, false, false, true},
      {"enemy unit, envoy", kEnemyUnit, envoy, true, true, true, true},
      {"unit of a treaty partner, work unit", kFriendUnit, work, true, false, false, true},
      {"the unit's own cell", kSelf, army, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setup();
    CMapPoint from;
    const CMapPoint p = build(c.cell, from);
    EXPECT_EQ(Map().CanUnitEnter(p.x, p.y, c.unit, from, false), c.enter);
    EXPECT_EQ(Map().CanUnitEnter(p.x, p.y, c.unit, from, true), c.enterStop);
    EXPECT_EQ(Map().CanStopAt(p.x, p.y, from.x, from.y, c.unit, c.unit && c.unit->CanSail()), c.stop);
    EXPECT_EQ(Map().IsPassableForPath(p.x, p.y, c.unit, false), c.pass);
  }
  // Cells off the map are refused before anything else matters; x 249 on row 1 is already outside.
  EXPECT_FALSE(Map().CanUnitEnter(-1, 0, army, CMapPoint(0, 0), false));
  EXPECT_FALSE(Map().CanStopAt(0, kMapHeight, 0, 0, army, true));
  EXPECT_FALSE(Map().IsPassableForPath(249, 1, army, true));
}

TEST_F(CellRulesTest, SailingUnitsEnterTheOcean) {
  MakeSide(0);
  // Level 100 in the army's city lets it go from land to ocean, a step refused to an army that
  // cannot sail.
  g_World.City(0)->TechLevelField(CCity::kTechNavigation) = 100;
  CUnit* army = MakeArmy(0, 0, CMapPoint(10, 10));
  At(40, 40).LandTypeAssign(kLandOcean);
  EXPECT_TRUE(Map().CanUnitEnter(40, 40, army, CMapPoint(40, 41), true));
  EXPECT_TRUE(Map().CanStopAt(40, 40, 40, 41, army, true));
  EXPECT_FALSE(Map().CanStopAt(40, 40, 40, 41, army, false));  // the caller's flag decides
}

TEST_F(CellRulesTest, PlacingNewUnits) {
  MakeSide(0);
  CCity* city = g_World.City(0);
  At(40, 40).LandTypeAssign(kLandOcean);
  At(42, 40).LandTypeAssign(kLandMountains);
  MakeCity(5, 0, CMapPoint(44, 40));
  MakeArmy(0, 0, CMapPoint(46, 40));
  At(48, 40).SetEnvoyUnitFlag(true);
  // The city given decides whether ocean is open to a new unit: refused at first, allowed once its
  // navigation reaches 100.
  EXPECT_FALSE(Map().CanPlaceUnitAtXY(40, 40, kUnitKindArmy, city));
  city->TechLevelField(CCity::kTechNavigation) = 100;
  EXPECT_TRUE(Map().CanPlaceUnitAtXY(40, 40, kUnitKindArmy, city));
  EXPECT_FALSE(Map().CanPlaceUnitAtXY(42, 40, kUnitKindSpy, city));
  EXPECT_FALSE(Map().CanPlaceUnitAtXY(44, 40, kUnitKindEnvoy, city));
  EXPECT_FALSE(Map().CanPlaceUnitAtXY(46, 40, kUnitKindTransport, city));
  // The army on this cell keeps out a transport but not this kind of unit, and the envoy flag two
  // columns on does not keep out a caravan.
  EXPECT_TRUE(Map().CanPlaceUnitAtXY(46, 40, kUnitKindMove, city));
  EXPECT_TRUE(Map().CanPlaceUnitAt(CMapPoint(48, 40), kUnitKindCaravan, city));
  EXPECT_FALSE(Map().CanPlaceUnitAtXY(249, 41, kUnitKindSpy, city));
  // This cell was accepted above with the city, so the missing city alone causes the refusal.
  EXPECT_FALSE(Map().CanPlaceUnitAtXY(40, 40, kUnitKindArmy, nullptr));
}

// ---- roads ----

TEST_F(CellRulesTest, RoadJoinsNeedBothEndsInEveryDirection) {
  // Neighbour offsets depend on whether the row is even or odd, so each direction is tried from
  // one row of each sort.
  for (s16 y : {20, 21}) {
    for (u32 d = 0; d < 4; ++d) {
      SCOPED_TRACE(testing::Message() << "row " << y << " direction " << d);
      Fill(kLandPlain);
      const CMapPoint a(20, y);
      CMapPoint b = a;
      StepMapPoint(b, d);
      // Only the near end points at the other cell, and a road needs both ends to join.
      At(a).RoadDirectionsAssign(1u << d);
      EXPECT_FALSE(Map().AreRoadConnected(a, b));
      At(b).RoadDirectionsAssign(1u << ReverseDirection(d));
      EXPECT_TRUE(Map().AreRoadConnected(a, b));
      EXPECT_TRUE(Map().AreRoadConnected(b, a));
      EXPECT_TRUE(Map().HasRoadExit(a));
      // The far cell now has the three other directions, which shows that the matching bit counts
      // and not merely having a road.
      At(b).RoadDirectionsAssign(kRoadDirectionsAll & ~(1u << ReverseDirection(d)));
      EXPECT_FALSE(Map().AreRoadConnected(a, b));
      // A built end and a planned end make a join only for the check that accepts plans; the
      // built-road check still says no.
      At(b).PlannedRoadDirectionsAssign(1u << ReverseDirection(d));
      EXPECT_FALSE(Map().AreRoadConnected(a, b));
      EXPECT_TRUE(Map().AreRoadOrPlanConnected(a, b));
    }
  }
  EXPECT_FALSE(Map().AreRoadConnected(CMapPoint(0, 0), CMapPoint(-1, 1)));
  EXPECT_FALSE(Map().HasRoadExit(CMapPoint(30, 30)));
}

TEST_F(CellRulesTest, APortOnABayIsRoadedAllRound) {
  const CMapPoint bay(20, 20);
  const CMapPoint land(20, 21);  // south-east of the bay
  At(bay).LandTypeAssign(kLandTypeFirstBay);
  // A bay keeps its sea-route node in the bits that hold road directions elsewhere, so it has no
  // directions of its own to match.
  At(bay).SeaRouteNodeAssign(kSeaRouteNodeNone);
  At(land).RoadDirectionsAssign(1u << kDirectionNorthWest);
  EXPECT_FALSE(Map().AreRoadConnected(land, bay));
  // With a port the bay answers as if roads left it on each side, so the one bit on the land cell
  // completes the join in both orders.
  At(bay).FacilityKindAssign(kFacilityPort);
  EXPECT_TRUE(Map().AreRoadConnected(land, bay));
  EXPECT_TRUE(Map().AreRoadConnected(bay, land));
  EXPECT_TRUE(Map().HasRoadExit(bay));
  EXPECT_FALSE(At(bay).HasRoad());  // its road bits hold the node
}

TEST_F(CellRulesTest, RoadsPassByLandOwnerAndPort) {
  CNation* own = MakeNation(0);
  MakeNation(1);
  MakeCity(0, 0, CMapPoint(10, 10));
  MakeCity(1, 1, CMapPoint(12, 10));
  MakeCity(2, 80, CMapPoint(14, 10));
  const CMapPoint bay(16, 10);
  At(bay).LandTypeAssign(kLandTypeFirstBay);
  At(bay).SeaRouteNodeAssign(7);
  At(bay).TerritoryCityAssign(0);
  struct Case {
    CMapPoint p;
    u8 land;
    bool expected;
  };
  // Type 33 is a marsh with a river, since 2 + 24 % 5 = 6, and rivers do not stop a road. Both sea
  // types, mountains and the lake do.
  const std::vector<Case> cases = {
      {{20, 20}, kLandPlain, true},      {{20, 20}, kLandOcean, false}, {{20, 20}, kLandCoastalSea, false},
      {{20, 20}, kLandMountains, false}, {{20, 20}, kLandLake, false},  {{20, 20}, 33, true},
      {{-1, 3}, kLandPlain, false},
  };
  for (const Case& c : cases) {
    // The last point lies off the map, so it has no cell to write to and is only asked about.
    if (IsMapPointInMap(c.p)) At(c.p).LandTypeAssign(c.land);
    EXPECT_EQ(Map().CanRoadPassFor(c.p, own), c.expected) << int(c.land);
  }
  EXPECT_TRUE(Map().CanRoadPassFor(CMapPoint(10, 10), own));
  EXPECT_FALSE(Map().CanRoadPassFor(CMapPoint(12, 10), own));
  EXPECT_TRUE(Map().CanRoadPassFor(CMapPoint(14, 10), own));
  EXPECT_FALSE(Map().CanRoadPassFor(bay, own));  // a node without a port
  At(bay).FacilityKindAssign(kFacilityPort);
  EXPECT_TRUE(Map().CanRoadPassFor(bay, own));
  // The port now lies in the territory of another nation's city, which closes the bay to this
  // nation's road.
  At(bay).TerritoryCityAssign(1);
  EXPECT_FALSE(Map().CanRoadPassFor(bay, own));
  // Without a node the same bay is open again, although the territory is still the other nation's:
  // port and owner matter only where a node stands.
  At(bay).SeaRouteNodeAssign(kSeaRouteNodeNone);  // a bay without a node
  EXPECT_TRUE(Map().CanRoadPassFor(bay, own));
}

// ---- counts and random cells ----

TEST_F(CellRulesTest, HarvestCountsCountOwnedListedCities) {
  // Cities 0 to 2 belong to nation 0 and city 3 to nobody, but the list holds all four, so a city
  // can be listed and still not count.
  for (u8 c = 0; c < 4; ++c) {
    MakeCity(c, c == 3 ? 80 : 0);
    g_World.CityList().AddTail(g_World.City(c));
  }
  MakeNation(0);
  At(10, 10).TerritoryCityAssign(0);
  At(10, 10).SetBumperHarvestMark(true);
  At(11, 10).TerritoryCityAssign(0);
  At(11, 10).SetBumperHarvestMark(true);
  At(12, 10).TerritoryCityAssign(1);
  At(12, 10).SetPoorHarvestMark(true);
  At(13, 10).TerritoryCityAssign(3);  // unowned
  At(13, 10).SetBumperHarvestMark(true);
  At(14, 10).TerritoryCityAssign(5);  // owned but not in the city list
  g_World.City(5)->OwnerNationField() = 0;
  At(14, 10).SetPoorHarvestMark(true);
  // City 0 has two marked cells and counts once. City 3 is left out as unowned, and city 5 as
  // missing from the list, so one city remains for each kind of harvest.
  EXPECT_EQ(CountBumperHarvestCities(), 1);
  EXPECT_EQ(CountPoorHarvestCities(), 1);
}

TEST_F(CellRulesTest, HarvestTrendFollowsTheLargestGroup) {
  struct Case {
    int bumper, poor, unmarked, trend;
  };
  // The result is 0 when unmarked cities lead, 1 for bumper and 2 for poor harvests. Ties go to
  // unmarked first, as 1, 0, 1 gives 0, and then to bumper, as 5, 5, 0 gives 1. In the first row 3
  // and 3 do not add up against 4.
  const Case cases[] = {{3, 3, 4, 0}, {2, 5, 3, 2}, {5, 5, 0, 1}, {0, 0, 1, 0}, {1, 0, 1, 0}, {1, 2, 0, 2}};
  MakeNation(0);
  for (const Case& c : cases) {
    // The list and the marks outlive a case, so both are emptied before the next group of cities
    // is laid out.
    g_World.CityList().RemoveAll();
    Map().ClearCellMarks(kCellMarkBumperHarvest | kCellMarkPoorHarvest, nullptr);
    const int n = c.bumper + c.poor + c.unmarked;
    for (int i = 0; i < n; ++i) {
      const u8 index = static_cast<u8>(i);
      // Cities stand four columns apart with the marked cell just to the right, so even ten of
      // them, up to column 47, never share a cell.
      MakeCity(index, 0, CMapPoint(static_cast<s16>(10 + 4 * i), 60));
      g_World.CityList().AddTail(g_World.City(index));
      const CMapPoint cell(static_cast<s16>(11 + 4 * i), 60);
      At(cell).TerritoryCityAssign(index);
      if (i < c.bumper) At(cell).SetBumperHarvestMark(true);
      else if (i < c.bumper + c.poor) At(cell).SetPoorHarvestMark(true);
    }
    EXPECT_EQ(HarvestTrend(), c.trend) << c.bumper << " " << c.poor << " " << c.unmarked;
  }
}

TEST_F(CellRulesTest, RandomCells) {
  // A fixed seed gives the same draws on each run.
  SeedRandom(7);
  for (int i = 0; i < 200; ++i) {
    CMapPoint p;
    RandomMapPoint(p);
    ASSERT_TRUE(IsMapPointInMap(p));
  }
  // Starting away from the origin makes the fallback visible: with no lake on the map the point is
  // set to (0, 0) rather than left alone.
  CMapPoint p(5, 5);
  RandomCellOfLandType(p, kLandLake);
  EXPECT_EQ(p, CMapPoint(0, 0));
  At(37, 50).LandTypeAssign(kLandLake);
  At(248, 161).LandTypeAssign(kLandLake);
  // Comparing the whole set shows two things at once: no cell of another type is drawn, and both
  // lakes come up within 50 draws.
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < 50; ++i) {
    RandomCellOfLandType(p, kLandLake);
    seen.insert({p.x, p.y});
  }
  EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{37, 50}, {248, 161}}));

  At(3, 4).AreaAssign(9);
  At(4, 4).AreaAssign(9);
  seen.clear();
  for (int i = 0; i < 50; ++i) {
    RandomCellOfArea(p, g_World.Area(9));
    seen.insert({p.x, p.y});
  }
  EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{3, 4}, {4, 4}}));  // one row: both drawn
  p.Set(5, 5);
  // A region past the last one and, below, a region without cells both fall back to (0, 0). The
  // point is moved away before each call so that an old result cannot pass for a new one.
  RandomCellOfArea(p, g_World.Area(kAreaCount));
  EXPECT_EQ(p, CMapPoint(0, 0));
  p.Set(5, 5);
  RandomCellOfArea(p, g_World.Area(10));
  EXPECT_EQ(p, CMapPoint(0, 0));
}

}  // namespace
