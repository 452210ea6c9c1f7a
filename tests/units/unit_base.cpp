/*
 * Exercises the behaviour units have in common: picking a free cell, decoding and naming targets,
 * the checks on cells and targets, and a unit's life from launch through walking and entering a
 * city to disbanding. The fixture supplies nation 0 with city 0 at (50, 50) and nation 1 with city
 * 1 at (90, 50). A test builds a state through field accessors, runs an operation, then checks the
 * places that must agree afterwards: the unit, its leader, the city's lists and the map cell.
 * Later steps often rely on earlier ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "units/unit_fixture.h"

namespace {

class UnitBaseTest : public UnitTest {};

// ---------------------------------------------------------------- a free cell near a point

TEST_F(UnitBaseTest, FindFreeCellNearTable) {
  // Rows are staggered: from an even row an eastward diagonal step keeps x and a westward one
  // lowers it by 1, while from an odd row the eastward step raises x.
  const CMapPoint dest = P(60, 60);
  const CMapPoint ne = Step(dest, kDirectionNorthEast);  // (60, 59)
  const CMapPoint se = Step(dest, kDirectionSouthEast);  // (60, 61)
  const CMapPoint nw = Step(dest, kDirectionNorthWest);  // (59, 59)
  const CMapPoint far = P(61, 63);                       // three steps from dest
  CGeneral* leader = MakeGeneral(10, m_city);
  CGeneral* other = MakeGeneral(30, m_enemyCity);
  CTransportUnit* unit = g_World.TransportUnit(0);
  CArmyUnit* army = MakeArmy(5, other, 100);
  CTransportUnit* transport = g_World.TransportUnit(5);
  transport->CultureField().Assign(0);
  transport->GeneralField() = 30;
  enum Occupant { kNobody, kArmyOnNe, kArmyOnNeTransportOnSe };
  struct Case {
    const char* what;
    CMapPoint at;                 // where the walking transport stands
    std::vector<CMapPoint> open;  // the cells near dest that are not mountains
    Occupant occupant;
    std::vector<CMapPoint> ocean, sites;
    CMapPoint expected;
  };
  // Lower cost wins, then the shorter way from the unit, then x before y. In the second row both
  // cells are one step from dest and north-west comes first by x, yet north-east wins because (63,
  // 60) is nearer to it. In the row with two occupants both cells are equally near to (70, 60) and
  // north-east would win by order, so only 100 against 50 explains south-east.
  const Case cases[] = {
      {"no free cell: the own position", P(70, 60), {}, kNobody, {}, {}, P(70, 60)},
      {"a tie goes to the cell nearer the unit", P(63, 60), {nw, ne}, kNobody, {}, {}, ne},
      {"at equal distance the first in x-then-y order", P(60, 56), {nw, ne}, kNobody, {}, {}, nw},
      {"an army costs 100, another unit 50", P(70, 60), {ne, se}, kArmyOnNeTransportOnSe, {}, {}, se},
      {"an occupied cell is still a candidate", P(70, 60), {ne}, kArmyOnNe, {}, {}, ne},
      {"the unit itself costs nothing", ne, {nw, ne}, kNobody, {}, {}, ne},
      {"ocean costs 150 without sailing", P(70, 60), {ne, far}, kNobody, {ne}, {}, far},
      {"neither the destination nor a city site", P(70, 60), {dest, ne}, kNobody, {}, {ne}, P(70, 60)},
  };
  // The ocean row sets one step plus 150 against three steps on plain, so the surcharge must
  // outweigh two more steps. Where the unit itself stands on north-east, north-west would win if
  // its own presence cost anything.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from blank mountain cells, which also drops the occupants of the case
    // before. The window reaches 6 columns and rows from dest; the first case expects no candidate
    // at all, so the search must end inside it.
    for (int y = 54; y <= 66; ++y)
      for (int x = 54; x <= 66; ++x) {
        CMapCell cell;
        cell.LandTypeAssign(kLandMountains);
        At(P(x, y)) = cell;
      }
    for (const CMapPoint& p : c.open) At(p).LandTypeAssign(kLandPlain);
    for (const CMapPoint& p : c.ocean) At(p).LandTypeAssign(kLandOcean);
    for (const CMapPoint& p : c.sites) MakeCity(2, m_nation, p);
    At(c.at).LandTypeAssign(kLandPlain);
    unit->CultureField().Assign(0);
    unit->GeneralField() = g_World.IndexOf(leader);
    PutOnMap(unit, c.at);
    if (c.occupant != kNobody) PutOnMap(army, ne);
    if (c.occupant == kArmyOnNeTransportOnSe) PutOnMap(transport, se);
    EXPECT_EQ(unit->FindFreeCellNear(dest), c.expected);
    // (70, 60) lies outside the window, so the reset above does not reach it and the unit's mark
    // has to be taken off here before the next case.
    At(c.at).UnitAssign(kUnitIdNone);
  }
}

// ---------------------------------------------------------------- targets

TEST_F(UnitBaseTest, TargetGettersAnswerNoneOutOfRange) {
  CTransportUnit* unit = g_World.TransportUnit(0);
  const auto target = [unit](u8 kind, u16 id) {
    unit->TargetKindField() = kind;
    unit->TargetIdRef() = id;
  };
  target(0, 499);
  EXPECT_EQ(unit->TargetGeneral(), g_World.General(499));
  target(0, 500);
  EXPECT_EQ(unit->TargetGeneral(), nullptr);
  target(13, 79);
  EXPECT_EQ(unit->TargetCity(), g_World.City(79));
  target(13, 80);
  EXPECT_EQ(unit->TargetCity(), nullptr);
  EXPECT_EQ(unit->TargetGeneral(), nullptr);  // another kind
  target(8, 99);
  EXPECT_EQ(unit->TargetRoad(), g_World.Road(99));
  target(8, 100);
  EXPECT_EQ(unit->TargetRoad(), nullptr);
  target(25, 49);
  EXPECT_EQ(unit->TargetWall(), g_World.Wall(49));
  target(25, 50);
  EXPECT_EQ(unit->TargetWall(), nullptr);
  target(14, 3);
  EXPECT_EQ(unit->TargetUnit(), g_World.ArmyUnit(3));
  target(15, 3);  // the id of an army under the transport kind
  EXPECT_EQ(unit->TargetUnit(), nullptr);
  target(21, 4079);
  EXPECT_EQ(unit->TargetUnit(), g_World.MigrationUnit(79));
  target(21, 4080);
  EXPECT_EQ(unit->TargetUnit(), nullptr);
  target(21, 65535);
  EXPECT_EQ(unit->TargetUnit(), nullptr);

  CMapPoint p;
  // Row 224 is even and holds 250 cells, so x 249 is its last one. A packed point keeps x in the
  // high byte, which makes 0xFA00 x 250, y 0, one past the end of its row.
  unit->SetTargetPoint(P(249, 224));
  EXPECT_EQ(unit->TargetPoint(p), P(249, 224));
  target(7, PackMapPoint(P(249, 223)));  // an odd row holds 249 cells: off the map
  EXPECT_EQ(unit->TargetPoint(p), CMapPoint(-1, -1));
  target(7, 0xFA00);  // x 250
  EXPECT_EQ(unit->TargetPoint(p), CMapPoint(-1, -1));
  target(13, PackMapPoint(P(3, 4)));  // a point under another kind
  EXPECT_EQ(unit->TargetPoint(p), CMapPoint(-1, -1));

  unit->SetTargetCity(m_city);
  EXPECT_EQ(unit->TargetKind(), 13);
  EXPECT_EQ(unit->TargetCity(), m_city);
  unit->SetTargetRoad(g_World.Road(7));
  EXPECT_EQ(unit->TargetRoad(), g_World.Road(7));
  unit->SetTargetWall(g_World.Wall(8));
  EXPECT_EQ(unit->TargetWall(), g_World.Wall(8));
}

// The expected texts are built from the names set here: a point takes the name of its area, and a
// road or wall joins the names of its two ends, where an end on a city takes the city's name
// instead. A unit's text is its kind name followed by its leader's name.
TEST_F(UnitBaseTest, TargetTextsStayInsideTheirBuffer) {
  m_city->SetName("서울");
  g_World.Area(0)->SetName("고려");
  CGeneral* leader = MakeGeneral(10, m_city);
  leader->SetName("왕건");
  MakeArmy(0, leader, 100);
  CTransportUnit* leaderless = g_World.TransportUnit(2);
  leaderless->CultureField().Assign(0);
  CRoad* road = g_World.Road(3);
  road->SetOwner(0);
  road->AllocateCells(3);
  road->Cell(0)->position = m_city->Position();
  road->Cell(2)->position = P(60, 60);
  CWall* wall = g_World.Wall(4);
  wall->SetOwner(0);
  wall->AddCopy(P(10, 10));
  wall->AddCopy(P(11, 10));

  struct Case {
    u32 kind;
    u16 id;
    std::size_t capacity;
    const char* name;
    const char* word;
  };
  // The capacity counts bytes, including the terminator. The city name has two characters of two
  // bytes each, so 5 holds it whole; 4 leaves 3 bytes, one character and a half, and the half is
  // dropped; 2 leaves one byte and so an empty text. The figures need literals in a two-byte
  // encoding, as UTF-8 takes three bytes for each of these characters.
  const Case cases[] = {
      {0, 10, 32, "왕건", "상대"},
      {0, 500, 32, "", "상대"},
      {7, PackMapPoint(P(60, 60)), 32, "고려", "장소"},
      {7, 0xFA00, 32, "", "장소"},
      {8, 3, 32, "서울 → 고려", "행정"},
      {8, 100, 32, "", "행정"},
      {13, 0, 32, "서울", "도시"},
      {13, 0, 5, "서울", "도시"},
      {13, 0, 4, "서", "도시"},  // never half a character
      {13, 0, 2, "", "도시"},
      {13, 0, 1, "", "도시"},
      {13, 80, 32, "", "도시"},
      {14, 0, 32, "군대 왕건", "유닛"},
      {15, 502, 32, "수송", "유닛"},  // no leader: the kind name alone
      {15, 0, 32, "", "유닛"},        // an army's id under the transport kind
      {25, 4, 32, "고려 → 고려", "행정"},
      {25, 50, 32, "", "행정"},
      {26, 65535, 32, "", "목표"},
      {9, 0, 32, "", "목표"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.id) + "/" + std::to_string(c.capacity));
    char buffer[40];
    // Filled first so that the byte just past the capacity shows an overrun; the largest capacity,
    // 32, stays inside the 40 bytes.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_STREQ(UnitTargetText(c.kind, c.id, buffer, c.capacity), c.word);
    EXPECT_STREQ(buffer, c.name);
    EXPECT_EQ(buffer[c.capacity], 'x');  // nothing written past the capacity
  }
  EXPECT_STREQ(UnitTargetText(13, 0, nullptr, 0), "도시");
}

// ---------------------------------------------------------------- predicates

TEST_F(UnitBaseTest, CellsAndTargetsAUnitMayTake) {
  LoadNumberedMessages({1012, 1191});
  CGeneral* leader = MakeGeneral(10, m_city);
  CTransportUnit* unit = LaunchTransport(0, leader, P(55, 50));
  At(P(56, 50)).LandTypeAssign(kLandMountains);
  At(P(57, 50)).LandTypeAssign(kLandOcean);
  struct Case {
    CMapPoint p;
    bool can;
    int messages;  // with the show flag
  };
  // Mountains and ocean refuse with message 1012 when the show flag is set. The city site and the
  // two points off the map refuse as well, but without that message.
  const Case cells[] = {
      {P(55, 52), true, 0}, {P(56, 50), false, 1}, {P(57, 50), false, 1},
      {m_city->Position(), false, 0}, {P(250, 0), false, 0}, {P(-1, -1), false, 0},
  };
  for (const Case& c : cells) {
    EXPECT_EQ(unit->CanEnterCell(c.p, false), c.can);
    testing::internal::CaptureStderr();
    unit->CanEnterCell(c.p, true);
    EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 1012), c.messages);
  }
  m_city->TechLevelField(CCity::kTechNavigation) = 100;
  EXPECT_TRUE(unit->CanSail());
  EXPECT_TRUE(unit->CanEnterCell(P(57, 50), false));

  // Targets: not itself, not a unit inside its city, another nation's envoy only when it is ours.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(unit->CanTargetUnit(unit, true));
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 1191), 1);
  CGeneral* stranger = MakeGeneral(20, m_enemyCity);
  CAmbassadorUnit* envoy = g_World.EnvoyUnit(0);
  envoy->Launch(P(60, 52), stranger, 0);
  EXPECT_FALSE(unit->CanTargetUnit(envoy, false));
  CGeneral* friendEnvoy = MakeGeneral(11, m_city);
  CAmbassadorUnit* ours = g_World.EnvoyUnit(1);
  ours->Launch(P(60, 54), friendEnvoy, 0);
  EXPECT_TRUE(unit->CanTargetUnit(ours, false));
  CTransportUnit* theirs = LaunchTransport(1, MakeGeneral(21, m_enemyCity), P(62, 52));
  EXPECT_TRUE(unit->CanTargetUnit(theirs, false));
  // In use and at its leader's city without a launch, which counts as being inside. Transport 3
  // below was never set up, so a free record is refused as a target too.
  CTransportUnit* inside = g_World.TransportUnit(2);
  InsideCity(inside, MakeGeneral(12, m_city));
  EXPECT_TRUE(inside->IsInHomeCity());
  EXPECT_FALSE(unit->CanTargetUnit(inside, false));
  EXPECT_FALSE(unit->CanTargetUnit(g_World.TransportUnit(3), false));

  EXPECT_TRUE(unit->IsOwnCity(m_city, true));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(unit->IsOwnCity(m_enemyCity, true));
  EXPECT_FALSE(unit->IsOwnCity(nullptr, false));
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 1012), 1);
}

TEST_F(UnitBaseTest, WhoIsShownToThePlayer) {
  CAmbassadorUnit* envoy = g_World.EnvoyUnit(0);
  envoy->Launch(P(60, 52), MakeGeneral(20, m_enemyCity), 0);
  CArmyUnit* army = MakeArmy(0, MakeGeneral(21, m_enemyCity), 100);
  EXPECT_TRUE(envoy->IsShownToPlayer(false));  // no human player in the game
  MakePlayer(m_nation);
  EXPECT_FALSE(envoy->IsShownToPlayer(false));  // a computer nation's envoy
  EXPECT_TRUE(army->IsShownToPlayer(false));
  EXPECT_FALSE(army->IsShownToPlayer(true));
  // From here both nations are human, and the envoy is nation 1's. It shows while nation 1 acts or
  // while the acting byte is 80, which is neither nation, and hides while nation 0 acts.
  MakePlayer(m_enemy);
  g_World.ActingNationByte() = 80;
  EXPECT_TRUE(envoy->IsShownToPlayer(false));
  g_World.ActingNationByte() = 1;
  EXPECT_TRUE(envoy->IsShownToPlayer(false));
  g_World.ActingNationByte() = 0;  // another human player acts
  EXPECT_FALSE(envoy->IsShownToPlayer(false));
}

// ---------------------------------------------------------------- a unit's life

TEST_F(UnitBaseTest, LaunchWalkEnterDisband) {
  CCity* second = MakeCity(2, m_nation, P(60, 50));
  CGeneral* lord = MakeGeneral(10, m_city, 90, 90, 90);
  // The king is general 0, put into the city by hand. Sorting places him first although the other
  // general was made with values of 90, and the later checks on Lord() rely on that rank.
  CGeneral* king = g_World.General(0);
  king->SetCity(0);
  king->PositionField() = m_city->Position();
  m_city->AddGeneral(king, false);
  m_city->SortGenerals();
  ASSERT_EQ(m_city->Lord(), king);
  second->PolicyAssign(CCity::kPolicyActiveAttack);
  MakeGeneral(11, second, 95, 95, 95);
  king->SetActed();

  // Launch: out of the generals (the city re-sorts), into the units sent out, on the cell.
  CTransportUnit* unit = LaunchTransport(0, king, m_city->Position());
  EXPECT_EQ(unit->Culture(), king->OriginCulture());
  EXPECT_EQ(king->UnitId(), 500);
  EXPECT_FALSE(m_city->HasGeneral(king));
  EXPECT_EQ(m_city->Lord(), lord);
  EXPECT_GE(m_city->Units().Find(unit), 0);
  EXPECT_EQ(Map().UnitAt(m_city->Position()), unit);
  EXPECT_TRUE(unit->HasActed());  // he had acted
  EXPECT_FALSE(unit->IsInHomeCity());

  // Walk two cells: the cell and the leader follow.
  unit->WalkToward(P(51, 50), nullptr);
  EXPECT_EQ(unit->Position(), P(51, 50));
  EXPECT_EQ(king->Position(), P(51, 50));
  EXPECT_EQ(Map().UnitAt(P(51, 50)), unit);
  EXPECT_EQ(Map().UnitAt(m_city->Position()), nullptr);

  // Enter the other city: out of the lists and off the map; the king heads its sorted
  // generals and ends its delegation.
  unit->SetOrder(49, 13, 2);
  unit->EnterCity(second);
  EXPECT_EQ(king->City(), second);
  EXPECT_EQ(unit->HomeCity(), second);
  EXPECT_EQ(m_city->Units().Find(unit), -1);
  EXPECT_EQ(second->Units().Find(unit), -1);
  EXPECT_TRUE(unit->IsInHomeCity());
  EXPECT_EQ(Map().UnitAt(P(51, 50)), nullptr);
  EXPECT_EQ(Map().UnitAt(second->Position()), nullptr);
  EXPECT_EQ(unit->Position(), second->Position());
  EXPECT_EQ(second->Lord(), king);
  EXPECT_EQ(second->Policy(), 0);
  EXPECT_EQ(unit->Action(), 50);
  EXPECT_FALSE(unit->HasStandingOrder());

  // Disband: the record is free, the leader leads nothing, orders aimed at it end.
  CGeneral* follower = MakeGeneral(12, m_city);
  CMoveUnit* tail = LaunchMove(0, follower, P(45, 50));
  // Kind 15 with id 500 points at transport 0, the unit about to go. Left in place, the order
  // would refer to whatever unit takes that record next, so disbanding resets it to kind 26, no
  // target, and action 50.
  tail->SetOrder(49, 15, 500);
  unit->Disband(true, true);
  EXPECT_FALSE(unit->IsUsed());
  EXPECT_EQ(king->UnitId(), 4080);
  EXPECT_EQ(tail->TargetKind(), 26);
  EXPECT_EQ(tail->Action(), 50);
  EXPECT_TRUE(second->HasGeneral(king));
}

TEST_F(UnitBaseTest, EnteringACityByKind) {
  m_city->TechLevelField(CCity::kTechTactics) = 80;  // starting morale 70
  CArmyUnit* army = MakeArmy(0, MakeGeneral(10, m_city), 300);
  army->Launch(P(52, 50), g_World.General(10));
  army->TroopSlot(0).FlagRef().Set(1);
  army->TroopSlot(0).MoraleField().Assign(20);
  // The order names city 1 while the army goes into city 0; entering ends it all the same.
  army->SetOrder(0, 13, 1);
  army->GoIntoCity(m_city);
  EXPECT_FALSE(army->TroopSlot(0).IsDisrupted());
  EXPECT_EQ(army->TroopSlot(0).Morale(), 70);
  EXPECT_EQ(army->Action(), 50);

  // The rounds differ in the action: 48 keeps its standing order on entering, 49 loses it. The
  // action number also picks the caravan record and the general, which keeps the two rounds apart.
  for (const u8 action : {u8(48), u8(49)}) {
    SCOPED_TRACE(int(action));
    // The city's gold stops at 50000: 49990 + 30 would be 50020, so 20 are lost and the caravan
    // still ends empty. Set again each round because the first leaves the city full.
    m_city->GoldField() = 49990;
    CCaravanUnit* caravan = g_World.CaravanUnit(action);
    caravan->Launch(P(52, 52), MakeGeneral(static_cast<u16>(action), m_city), 0, 0, 31, 0);
    caravan->GoldField() = 30;
    caravan->SetOrder(action, 13, 1);
    caravan->GoIntoCity(m_city);
    EXPECT_EQ(m_city->Gold(), 50000);
    EXPECT_EQ(caravan->Gold(), 0);
    EXPECT_EQ(caravan->HasStandingOrder(), action == 48);
  }
}

TEST_F(UnitBaseTest, TransferToNoCityDisbands) {
  CCity* second = MakeCity(2, m_nation, P(60, 50));
  CGeneral* leader = MakeGeneral(10, m_city);
  CTransportUnit* unit = LaunchTransport(0, leader, P(52, 50));
  unit->TransferToCity(second, true);
  EXPECT_EQ(m_city->Units().Find(unit), -1);
  EXPECT_GE(second->Units().Find(unit), 0);
  // Set by hand so that the leader's record names the city whose list now holds the unit before
  // the next transfer takes it out.
  leader->SetCity(2);
  unit->TransferToCity(nullptr, true);
  EXPECT_FALSE(unit->IsUsed());
  EXPECT_EQ(second->Units().Find(unit), -1);
  EXPECT_EQ(Map().UnitAt(P(52, 50)), nullptr);
}

TEST_F(UnitBaseTest, AComputerUnitOnACitySiteEntersBeforeItsOrder) {
  CGeneral* leader = MakeGeneral(10, m_city);
  CTransportUnit* unit = LaunchTransport(0, leader, P(52, 50));
  CCity* second = MakeCity(2, m_nation, P(52, 50));
  // The entry has to come first: entering a city ends the standing order, so an order set before
  // it would be lost.
  EXPECT_EQ(unit->EnterCityAndSetOrder(2, 14, 7), 1);
  EXPECT_EQ(leader->City(), second);
  EXPECT_TRUE(unit->IsInHomeCity());
  EXPECT_EQ(unit->Action(), 2);
  EXPECT_TRUE(unit->HasStandingOrder());
  // Inside a city, or after it acted, it only takes the order.
  unit->MarkActed();
  EXPECT_EQ(unit->EnterCityAndSetOrderTo(49, 7, P(40, 40)), 1);
  EXPECT_EQ(unit->Action(), 49);
  EXPECT_EQ(leader->City(), second);
}

TEST_F(UnitBaseTest, AUnitOnAForeignCitySiteTakesItsOrderOutside) {
  CGeneral* leader = MakeGeneral(10, m_city);
  CTransportUnit* unit = LaunchTransport(0, leader, P(52, 50));
  MakeCity(2, m_enemy, P(52, 50));
  EXPECT_EQ(unit->EnterCityAndSetOrder(2, 14, 7), 1);
  EXPECT_EQ(leader->City(), m_city);
  EXPECT_FALSE(unit->IsInHomeCity());
  EXPECT_EQ(unit->Action(), 2);
}

// ---------------------------------------------------------------- placement and clean-up

TEST_F(UnitBaseTest, CreateMoveUnitFor) {
  // A general on a free cell gets his move unit on that very cell.
  CGeneral* free = MakeGeneral(10, m_city);
  // Taken out of the city and moved, so that he stands on open ground. Of the two marks set below,
  // the acted one passes to the new unit and the recruiting one is cleared.
  m_city->RemoveGeneral(free);
  free->PositionField() = P(70, 70);
  free->SetActed();
  free->SetSentToRecruit(true);
  CMoveUnit* a = CreateMoveUnitFor(free);
  ASSERT_EQ(a, g_World.MoveUnit(0));
  EXPECT_EQ(a->Position(), P(70, 70));
  EXPECT_TRUE(Map().HasMoveUnit(P(70, 70)));
  EXPECT_EQ(Map().UnitAt(P(70, 70)), nullptr);  // a move unit holds no map-object field
  EXPECT_EQ(free->UnitId(), 2500);
  EXPECT_EQ(a->GeneralId(), 10);
  EXPECT_TRUE(a->HasActed());
  EXPECT_FALSE(free->IsSentToRecruit());

  // On a city site: the first free cell of ring 1 (north-west, south-west, north-east, ...).
  CGeneral* inside = MakeGeneral(11, m_city);
  At(Step(m_city->Position(), kDirectionNorthWest)).LandTypeAssign(kLandMountains);
  CMoveUnit* b = CreateMoveUnitFor(inside);
  ASSERT_EQ(b, g_World.MoveUnit(1));
  EXPECT_EQ(b->Position(), Step(m_city->Position(), kDirectionSouthWest));
  EXPECT_FALSE(b->HasActed());

  // With no free record: none.
  for (u32 i = 0; i < kUnitTableCount; ++i) g_World.MoveUnit(i)->CultureField().Assign(0);
  EXPECT_EQ(CreateMoveUnitFor(MakeGeneral(12, m_city)), nullptr);
  EXPECT_EQ(g_World.General(12)->UnitId(), 4080);
  EXPECT_EQ(CreateMoveUnitFor(nullptr), nullptr);
}

TEST_F(UnitBaseTest, FindPlacementCellRings) {
  CTransportUnit* unit = LaunchTransport(0, MakeGeneral(10, m_city), P(30, 30));
  CMapPoint out;
  EXPECT_EQ(FindPlacementCell(out, P(40, 40), unit, 3), P(40, 40));
  EXPECT_EQ(out, P(40, 40));
  // The centre held by another unit: ring 1 in its order.
  PutOnMap(MakeArmy(1, MakeGeneral(11, m_city), 10), P(40, 40));
  EXPECT_EQ(FindPlacementCell(out, P(40, 40), unit, 3), Step(P(40, 40), kDirectionNorthWest));
  // Nothing within the radius, or a radius below 1: the centre.
  CMapPointList ring;
  // Rings 1 and 2 turn to mountains while the army still holds the centre. Radius 2 then finds
  // nothing and falls back to the centre although it is occupied, so the answer alone does not
  // prove a free cell; radius 3 reaches the first open ring.
  for (int r = 1; r <= 2; ++r) {
    CollectMapRing(ring, P(40, 40), r);
    for (const CMapPoint& p : ring) At(p).LandTypeAssign(kLandMountains);
  }
  EXPECT_EQ(FindPlacementCell(out, P(40, 40), unit, 2), P(40, 40));
  EXPECT_EQ(MapDistance(FindPlacementCell(out, P(40, 40), unit, 3), P(40, 40)), 3);
  EXPECT_EQ(FindPlacementCell(out, P(40, 40), unit, 0), P(40, 40));
  // A move unit may share a cell.
  CMoveUnit* mover = LaunchMove(0, MakeGeneral(12, m_city), P(20, 20));
  EXPECT_EQ(FindPlacementCell(out, P(40, 40), mover, 3), P(40, 40));
}

// A cell carries one mark for however many move units stand on it, so a leaving unit may clear it
// only when no other remains. The mark at (55, 55) outlives the first departure and goes with the
// second.
TEST_F(UnitBaseTest, MoveUnitsShareTheirCellMark) {
  const CMapPoint cell = P(55, 55);
  CMoveUnit* a = LaunchMove(0, MakeGeneral(10, m_city), cell);
  CMoveUnit* b = LaunchMove(1, MakeGeneral(11, m_city), cell);
  EXPECT_TRUE(Map().HasMoveUnit(cell));
  a->MoveTo(P(56, 55));
  EXPECT_TRUE(Map().HasMoveUnit(cell));  // b still stands there
  EXPECT_TRUE(Map().HasMoveUnit(P(56, 55)));
  EXPECT_EQ(g_World.General(10)->Position(), P(56, 55));
  b->MoveTo(P(57, 55));
  EXPECT_FALSE(Map().HasMoveUnit(cell));
  b->Disband(true, true);
  EXPECT_FALSE(Map().HasMoveUnit(P(57, 55)));
  EXPECT_TRUE(Map().HasMoveUnit(P(56, 55)));
}

TEST_F(UnitBaseTest, DisbandClearsEveryOrderAimedAtTheUnit) {
  CArmyUnit* army = MakeArmy(0, MakeGeneral(10, m_city), 100);
  army->Launch(P(60, 60), g_World.General(10));
  // The three followers differ in where they are found: a unit of the same nation on the map, one
  // of the other nation, and one inside a city that holds no map cell.
  CMoveUnit* out1 = LaunchMove(0, MakeGeneral(11, m_city), P(55, 55));
  CTransportUnit* out2 = LaunchTransport(0, MakeGeneral(12, m_enemyCity), P(56, 56));
  CWorkUnit* inside = g_World.WorkUnit(0);
  InsideCity(inside, MakeGeneral(13, m_city));
  CTransportUnit* other = LaunchTransport(1, MakeGeneral(14, m_city), P(57, 57));
  for (CUnit* u : {static_cast<CUnit*>(out1), static_cast<CUnit*>(out2), static_cast<CUnit*>(inside)})
    u->SetOrder(49, 14, 0);
  // Same kind but id 1 instead of 0, so the clean-up must compare the id as well as the kind.
  other->SetOrder(49, 14, 1);  // another army
  army->Disband(false, true);
  for (CUnit* u : {static_cast<CUnit*>(out1), static_cast<CUnit*>(out2), static_cast<CUnit*>(inside)}) {
    EXPECT_EQ(u->Action(), 50);
    EXPECT_EQ(u->TargetKind(), 26);
    EXPECT_EQ(u->TargetId(), 65535);
    EXPECT_FALSE(u->HasStandingOrder());
  }
  EXPECT_EQ(other->TargetId(), 1);
  EXPECT_TRUE(other->HasStandingOrder());
}

TEST_F(UnitBaseTest, NationChangeEndsOrdersAtAndOfTheUnit) {
  CTransportUnit* unit = LaunchTransport(0, MakeGeneral(10, m_city), P(55, 55));
  CMoveUnit* follower = LaunchMove(0, MakeGeneral(11, m_enemyCity), P(60, 60));
  follower->SetOrder(49, 15, 500);
  // The unit's own order aims at army 3 and the follower's at the unit; a change of nation ends
  // both, while the unit itself lives on.
  unit->SetOrder(2, 14, 3);
  unit->OnNationChanged();
  EXPECT_EQ(unit->Action(), 50);
  EXPECT_EQ(follower->Action(), 50);
  EXPECT_TRUE(unit->IsUsed());
}

TEST_F(UnitBaseTest, ArmiesCutToTheirLeadersLimits) {
  m_city->DefenceField() = 800;
  m_city->SoldiersField() = 100;
  CGeneral* general = MakeGeneral(10, m_city);  // 600 soldiers a slot
  CArmyUnit* army = MakeArmy(0, general, 1000);
  army->TroopSlot(1).BranchField().Assign(0);
  army->TroopSlot(1).SoldiersField().Assign(500);
  army->TroopSlot(2).BranchField().Assign(0);
  army->TroopSlot(2).SoldiersField().Assign(700);
  CArmyUnit* theirs = MakeArmy(1, MakeGeneral(20, m_enemyCity), 1000);
  // Slots 0 and 2 fall from 1000 and 700 to 600, and slot 1 stays at 500. The 400 + 100 soldiers
  // cut go back to the city: 100 + 500 = 600. The other nation's army keeps its 1000.
  CapNationArmiesToLeaders(m_nation);
  EXPECT_EQ(army->TroopSlot(0).Soldiers(), 600);
  EXPECT_EQ(army->TroopSlot(1).Soldiers(), 500);
  EXPECT_EQ(army->TroopSlot(2).Soldiers(), 600);
  EXPECT_EQ(m_city->Soldiers(), 600);
  EXPECT_EQ(theirs->TroopSlot(0).Soldiers(), 1000);
}

}  // namespace
