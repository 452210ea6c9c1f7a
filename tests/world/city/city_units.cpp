// Units formed in a city: the leaders each kind offers, the forming dialogs answered by the
// test, re-forming one slot, caravans, and the city's lists and counts of units.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "units/army/ArmyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/command/FormingDialogs.h"
#include "units/transport/MigrationUnit.h"
#include "units/MoveUnit.h"
#include "units/transport/TransportUnit.h"
#include "units/work/WorkUnit.h"
#include "world/city/city_fixture.h"
#include "world/map/CellRules.h"

namespace {

// Two cities of one nation, with soldiers, gold and food in the first. The forming dialogs are
// replaced by lambdas that capture nothing, so what they see and answer passes through the static
// members, which SetUp resets for each test.
class CityUnitsTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    // The dialog services are global, so they are reset before and after each test; a lambda left
    // behind would answer for the next one.
    ResetFormingDialogServices();
    s_calls = 0;
    s_result = 0;
    // A number no slot has, so a dialog that was never asked cannot be mistaken for one asked
    // about slot 0.
    s_slot = 99;
    // One gold a soldier for every branch.
    for (u32 b = 0; b < kTroopBranchCount; ++b) {
      g_World.TroopBranch(b)->CostUnitField() = 30;
      g_World.TroopBranch(b)->BaseStrengthField() = 50;
    }
    m_nation = MakeNation(0);
    m_city = MakeCity(0, m_nation, CMapPoint(50, 50), 800);
    m_friend = MakeCity(1, m_nation, CMapPoint(90, 50));
    // Person 0 lives in the other city, which keeps him out of the leader lists expected for
    // m_city.
    MakeGeneral(0, m_friend);
    m_city->SoldiersField() = 1000;
    m_city->GoldField() = 1000;
    m_city->FoodRef() = 1000;
    m_city->UnlockBranch(0);
  }
  void TearDown() override {
    ResetFormingDialogServices();
    CityTest::TearDown();
  }

  // The unit record stands inside the person's city, led by him (a caravan's home is its
  // origin city).
  static void Inside(CUnit* unit, CGeneral* leader) {
    if (UnitKindOf(unit) == kUnitKindCaravan) static_cast<CCaravanUnit*>(unit)->SetOriginCity(leader->CityIndex());
    unit->CultureField().Assign(0);
    unit->GeneralField() = leader->Index();
    unit->PositionField() = leader->City()->Position();
    u16 id = kUnitIdNone;
    leader->SetUnit(unit->GlobalId(id));
  }
  // The persons of the list by index.
  static std::vector<u16> Indexes(const CGeneralList& list) {
    std::vector<u16> v;
    for (const CGeneral* p : list) v.push_back(p->Index());
    return v;
  }
  // Six persons in the city who have not acted, each leading a different kind or none, and
  // one who has acted.
  void MakeCandidates() {
    MakeGeneral(5, m_city);
    CArmyUnit* army = g_World.ArmyUnit(0);
    Inside(army, MakeGeneral(6, m_city));
    // The loads given here decide the rows of the leader tests: the army has food but no gold, the
    // transport and the caravan have gold but no food.
    army->FoodField() = 100;
    CTransportUnit* transport = g_World.TransportUnit(0);
    Inside(transport, MakeGeneral(7, m_city));
    transport->GoldField() = 100;
    CCaravanUnit* caravan = g_World.CaravanUnit(0);
    Inside(caravan, MakeGeneral(8, m_city));
    caravan->GoldField() = 100;
    caravan->AmountField().Assign(5);
    Inside(g_World.WorkUnit(0), MakeGeneral(9, m_city));
    Inside(g_World.EnvoyUnit(0), MakeGeneral(10, m_city));
    MakeGeneral(11, m_city)->SetActed();
  }

  static inline int s_calls = 0;
  static inline int s_result = 0;
  static inline u32 s_slot = 99;
  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CCity* m_friend = nullptr;
};

using Persons = std::vector<u16>;

// ---- leaders ----

TEST_F(CityUnitsTest, TheLeadersEachKindOffers) {
  MakeCandidates();
  const Persons everyone = {5, 6, 7, 8, 9, 10};
  struct Case {
    const char* name;
    u32 kind;
    u16 soldiers, gold, food;
    u8 scale;
    Persons expected;
  };
  // What a person's own unit carries counts beside the city's stock. Without gold in the city,
  // persons 7 and 8 can still form an army from the gold they carry; without food as well they
  // cannot. Person 6 already leads an army and is offered in each army row, even with no soldiers
  // in the city.
  const Case cases[] = {
      {"army", kUnitKindArmy, 1000, 1000, 1000, 8, everyone},
      {"army without soldiers", kUnitKindArmy, 0, 1000, 1000, 8, {6}},
      {"army without gold", kUnitKindArmy, 1000, 0, 1000, 8, {6, 7, 8}},
      {"army without gold or food", kUnitKindArmy, 1000, 0, 0, 8, {6}},
      {"transport", kUnitKindTransport, 1000, 1000, 1000, 8, everyone},
      {"transport without gold or food", kUnitKindTransport, 1000, 0, 0, 8, {6, 8}},
      {"work", kUnitKindWork, 0, 0, 0, 8, everyone},
      {"envoy", kUnitKindEnvoy, 0, 0, 0, 8, everyone},
      {"spy", kUnitKindSpy, 0, 0, 0, 8, everyone},
      {"move", kUnitKindMove, 0, 0, 0, 8, everyone},
      {"caravan without a road", kUnitKindCaravan, 0, 0, 0, 8, {}},
      {"migration at scale 8", kUnitKindMigration, 0, 0, 0, 8, everyone},
      {"migration at scale 7", kUnitKindMigration, 0, 0, 0, 7, {}},
      {"no kind", 22, 1000, 1000, 1000, 8, {}},
  };
  for (const Case& c : cases) {
    m_city->SoldiersField() = c.soldiers;
    m_city->GoldField() = c.gold;
    m_city->FoodRef() = c.food;
    m_city->ScaleRef() = c.scale;
    CGeneralList list;
    list.AddTail(g_World.General(0));  // emptied first
    const int n = m_city->CanCreateUnit(list, c.kind);
    EXPECT_EQ(Indexes(list), c.expected) << c.name;
    EXPECT_EQ(n, static_cast<int>(c.expected.size())) << c.name;
  }
  // Without the not-acted test the acted person leads armies too.
  CGeneralList all;
  m_city->SoldiersField() = 1000;
  m_city->GoldField() = 1000;
  m_city->FoodRef() = 1000;
  // The six from before and person 11, who has acted.
  EXPECT_EQ(m_city->ArmyLeaderCandidates(all, false, false), 7);
}

TEST_F(CityUnitsTest, CaravanLeadersNeedARoadAndGoods) {
  MakeCandidates();
  // The road comes first: without it even the leader of a loaded caravan is not offered, as the
  // table above shows.
  m_city->SetRoadLink(m_friend);
  CGeneralList list;
  // No stock: only the leader of a caravan that carries goods.
  EXPECT_EQ(m_city->CanCreateUnit(list, kUnitKindCaravan), 1);
  EXPECT_EQ(Indexes(list), Persons{8});
  m_city->AddProductStock(3, 2);
  // Goods in the city serve any leader, so two units of one product are enough for all six.
  EXPECT_EQ(m_city->CanCreateUnit(list, kUnitKindCaravan), 6);
}

TEST_F(CityUnitsTest, MigrationLeadersUpToEightyCitiesAndSettlers) {
  MakeGeneral(5, m_city);
  m_city->ScaleRef() = 8;
  // Two cities in play: 78 migrations in use reach 80.
  for (u32 i = 0; i < 77; ++i) g_World.MigrationUnit(i)->CultureField().Assign(0);
  CGeneralList list;
  EXPECT_EQ(m_city->CanCreateUnit(list, kUnitKindMigration), 1);
  // With 77 in use the sum was 2 + 77 = 79 and one more could go. This one makes it 80, and the
  // list that held person 5 has to come back empty.
  g_World.MigrationUnit(77)->CultureField().Assign(0);
  EXPECT_EQ(m_city->CanCreateUnit(list, kUnitKindMigration), 0);
  EXPECT_TRUE(list.IsEmpty());
}

// ---- forming ----

TEST_F(CityUnitsTest, ACancelledFormingDialogChangesNothing) {
  // The dialogs work on a copy, and −1 means cancelled. The lambdas fill in troops, food and gold
  // before cancelling, so any leak from the copy into the world would show in the checksum.
  CGeneral* leader = MakeGeneral(5, m_city);
  g_FormingDialogServices.m_army = [](CArmyUnit& copy, CGeneral*, CCity*, bool) {
    ++s_calls;
    copy.TroopSlot(0).BranchField().Assign(0);
    copy.TroopSlot(0).SoldiersField().Assign(300);
    copy.FoodField() = 900;
    return -1;
  };
  g_FormingDialogServices.m_transport = [](CTransportUnit& copy, CGeneral*, CCity*) {
    ++s_calls;
    copy.GoldField() = 500;
    return -1;
  };
  const std::uint64_t before = g_World.Checksum();
  EXPECT_FALSE(CreateUnit(m_city, g_World.ArmyUnit(0), leader));
  EXPECT_FALSE(CreateUnit(m_city, g_World.TransportUnit(0), leader));
  // Both dialogs were really asked, so the refusals come from the cancelling and not from an
  // earlier test.
  EXPECT_EQ(s_calls, 2);
  EXPECT_EQ(g_World.Checksum(), before);
}

TEST_F(CityUnitsTest, AnArmyFormedAsTheDialogSettled) {
  CGeneral* leader = MakeGeneral(5, m_city);
  g_FormingDialogServices.m_army = [](CArmyUnit& copy, CGeneral*, CCity*, bool) {
    ++s_calls;
    // A new army: empty slots, no food.
    EXPECT_EQ(copy.TroopSlot(0).BranchIndex(), CTroopSlot::kNoBranch);
    EXPECT_EQ(copy.Food(), 0);
    copy.TroopSlot(0).BranchField().Assign(0);
    copy.TroopSlot(0).SoldiersField().Assign(200);
    copy.FoodField() = 500;
    return 0;
  };
  CArmyUnit* army = g_World.ArmyUnit(0);
  ASSERT_TRUE(CreateUnit(m_city, army, leader));
  // The expectations inside the lambda count only if it ran, which this confirms.
  EXPECT_EQ(s_calls, 1);
  EXPECT_TRUE(army->IsUsed());
  EXPECT_EQ(army->Leader(), leader);
  EXPECT_EQ(army->Position(), m_city->Position());
  EXPECT_GE(m_city->Units().Find(army), 0);
  EXPECT_EQ(army->SoldierCount(), 200);
  EXPECT_EQ(army->Food(), 500);
  // What the army received left the city: 1000 − 200 soldiers and 1000 − 500 food.
  EXPECT_EQ(m_city->Soldiers(), 800);
  EXPECT_EQ(m_city->Food(), 500);
  EXPECT_LT(m_city->Gold(), 1000);
}

TEST_F(CityUnitsTest, ReformingGivesTheDialogTheArmysSlotsAndFood) {
  CGeneral* leader = MakeGeneral(5, m_city);
  CArmyUnit* army = g_World.ArmyUnit(0);
  Inside(army, leader);
  army->TroopSlot(1).BranchField().Assign(0);
  army->TroopSlot(1).SoldiersField().Assign(150);
  // Set to something other than 0 so that its absence from the dialog's copy can be seen.
  army->TroopSlot(1).MoraleField().Assign(33);
  army->FoodField() = 2500;
  g_FormingDialogServices.m_army = [](CArmyUnit& copy, CGeneral*, CCity*, bool) {
    EXPECT_EQ(copy.TroopSlot(1).Soldiers(), 150);
    EXPECT_EQ(copy.TroopSlot(1).Morale(), 0);  // branch and soldiers only
    EXPECT_EQ(copy.Food(), 2500);
    return -1;
  };
  EXPECT_FALSE(CreateUnit(m_city, army, leader));
}

TEST_F(CityUnitsTest, WorkAndMoveUnitsGoWithoutADialog) {
  CGeneral* builder = MakeGeneral(5, m_city);
  CGeneral* walker = MakeGeneral(6, m_city);
  ASSERT_TRUE(CreateUnit(m_city, g_World.WorkUnit(0), builder));
  ASSERT_TRUE(CreateUnit(m_city, g_World.MoveUnit(0), walker));
  EXPECT_TRUE(g_World.WorkUnit(0)->IsUsed());
  EXPECT_TRUE(g_World.MoveUnit(0)->IsUsed());
  EXPECT_EQ(builder->Unit(), g_World.WorkUnit(0));
  // A person who moves leaves the city's generals at once, unlike the leader of a work unit, who
  // is checked through his unit instead.
  EXPECT_FALSE(m_city->HasGeneral(walker));
  EXPECT_EQ(s_calls, 0);
  // Without a leader no unit is formed, and the free record does not help.
  EXPECT_FALSE(CreateUnit(m_city, g_World.MoveUnit(1), nullptr));
}

TEST_F(CityUnitsTest, LoadDialogsGetCopiesWithinTheirCaps) {
  CGeneral* leader = MakeGeneral(5, m_city);
  CCaravanUnit* caravan = g_World.CaravanUnit(0);
  Inside(caravan, leader);
  // Above the limit of 50000, so the dialog has to see a reduced amount. Product and amount pass
  // unchanged, while the goods entry reaches the copy as 0.
  caravan->GoldField() = 60000;
  caravan->ProductField().Assign(7);
  caravan->AmountField().Assign(60);
  caravan->GoodsField(2) = 90;
  g_FormingDialogServices.m_caravan = [](CCaravanUnit& copy, CGeneral*, CCity*) {
    ++s_calls;
    EXPECT_EQ(copy.Gold(), 50000);
    EXPECT_EQ(copy.Product(), 7);
    EXPECT_EQ(copy.Amount(), 60);
    EXPECT_EQ(copy.Goods(2), 0);
    return -1;
  };
  EXPECT_FALSE(CreateUnit(m_city, caravan, leader));
  EXPECT_EQ(s_calls, 1);
}

// ---- re-forming one slot ----

TEST_F(CityUnitsTest, ReinforcingOneSlot) {
  CGeneral* leader = MakeGeneral(5, m_city);
  CArmyUnit* army = g_World.ArmyUnit(0);
  Inside(army, leader);
  // Filled completely, so that asking with −1, which leaves the choice of slot to the city, finds
  // none.
  for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) {
    army->TroopSlot(i).BranchField().Assign(0);
    army->TroopSlot(i).SoldiersField().Assign(10);
  }
  g_FormingDialogServices.m_corps = [](u32 slot, CTroopSlot& copy, CGeneral*, CCity*) {
    ++s_calls;
    s_slot = slot;
    copy.BranchField().Assign(0);
    copy.SoldiersField().Assign(40);
    return s_result;
  };
  // Every slot holds soldiers: no slot to offer, no dialog.
  EXPECT_FALSE(m_city->ReinforceArmySlot(army, -1));
  EXPECT_FALSE(m_city->ReinforceArmySlot(army, 5));
  EXPECT_EQ(s_calls, 0);

  // Two slots are emptied to show that the lowest free one is offered and the other stays
  // untouched.
  army->TroopSlot(2).Clear();
  army->TroopSlot(3).Clear();
  s_result = -1;
  const std::uint64_t before = g_World.Checksum();
  EXPECT_FALSE(m_city->ReinforceArmySlot(army, -1));
  EXPECT_EQ(s_slot, 2u);
  EXPECT_EQ(g_World.Checksum(), before);

  s_result = 0;
  ASSERT_TRUE(m_city->ReinforceArmySlot(army, -1));
  EXPECT_EQ(army->TroopSlot(2).Soldiers(), 40);
  EXPECT_EQ(army->TroopSlot(3).Soldiers(), 0);
  // The 40 soldiers settled in the dialog come out of the city's 1000. The cancelled attempt
  // before took none, or this would be lower.
  EXPECT_EQ(m_city->Soldiers(), 960);
}

// ---- caravans ----

TEST_F(CityUnitsTest, ACaravanNeedsARoadToAFriendAndGoods) {
  // Each condition is tried in turn: no road, then a road without goods, then goods in a caravan
  // inside the city, then goods in the city's stock alone.
  EXPECT_FALSE(m_city->CanSendCaravan());
  m_city->SetRoadLink(m_friend);
  EXPECT_FALSE(m_city->CanSendCaravan());
  CCaravanUnit* caravan = g_World.CaravanUnit(0);
  Inside(caravan, MakeGeneral(5, m_city));
  caravan->AmountField().Assign(3);
  EXPECT_TRUE(m_city->CanSendCaravan());
  // Emptied so that the stock added next is the one source of goods.
  caravan->AmountField().Assign(0);
  m_city->AddProductStock(4, 2);
  EXPECT_TRUE(m_city->CanSendCaravan());
}

// ---- the city's units ----

TEST_F(CityUnitsTest, TheCitysListsAndCounts) {
  CArmyUnit* inside = g_World.ArmyUnit(0);
  Inside(inside, MakeGeneral(5, m_city));
  CTransportUnit* acted = g_World.TransportUnit(0);
  Inside(acted, MakeGeneral(6, m_city));
  // The transport still counts as inside, but drops out of the active units: 3 against 2.
  acted->SetActedBit();
  CGeneral* rider = MakeGeneral(7, m_city);
  CArmyUnit* out = g_World.ArmyUnit(1);
  // The qualified call runs the base class's Launch itself, passing over any override in the army.
  // The army then stands outside the city, so it counts as a field unit: 3 inside and 1 outside
  // make 4.
  out->CUnit::Launch(CMapPoint(55, 50), rider);
  CCaravanUnit* caravan = g_World.CaravanUnit(0);
  Inside(caravan, MakeGeneral(8, m_city));

  CUnitList list;
  EXPECT_EQ(m_city->ListInsideUnits(list), 3);
  EXPECT_EQ(m_city->ListActiveInsideUnits(list), 2);
  EXPECT_LT(list.Find(acted), 0);
  EXPECT_EQ(m_city->FieldUnitCount(), 1);
  EXPECT_EQ(m_city->InsideUnitCount(), 3);
  EXPECT_EQ(m_city->UnitCount(), 4);

  EXPECT_EQ(m_city->CityUnitsOfKind(list, kUnitKindArmy), 1);
  // The army outside is of the same kind but is not listed, so asking by kind covers units inside
  // the city.
  EXPECT_EQ(list.GetAt(0), inside);
  EXPECT_EQ(m_city->CityUnitsOfKind(list, 26), 3);  // the caravan once
  EXPECT_EQ(m_city->CityUnitsOfKind(list, kUnitKindCaravan), 1);

  m_friend->Reset();
  EXPECT_EQ(m_friend->UnitCount(), 0);
}

}  // namespace
