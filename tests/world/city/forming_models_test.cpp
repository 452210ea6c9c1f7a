// The forming dialogs' bounds, costs and shares, on a city where a soldier costs one gold.
#include <gtest/gtest.h>

#include <string>

#include "units/army/ArmyUnit.h"
#include "units/command/FormingModels.h"
#include "units/transport/CaravanUnit.h"
#include "world/city/city_fixture.h"

namespace {

// Checks how the forming models limit what moves between a city and an army, corps, transport or
// caravan. A typical test fills the city and the unit, builds a model from them, asks for more or
// less than it can give, and reads back the clamped amount, its cost or a message. The army, corps
// and caravan models then write their result into a separate record. SetUp builds the shared city
// and general anew for each test, so a test changes just the amounts it is about.
class FormingModelsTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    for (u32 b = 0; b < kTroopBranchCount; ++b) g_World.TroopBranch(b)->CostUnitField() = 30;
    m_nation = MakeNation(0);
    m_city = MakeCity(0, m_nation, CMapPoint(50, 50), 1);  // room for 9500 soldiers
    MakeGeneral(0, m_city);  // the king
    m_general = MakeGeneral(10, m_city);
    m_city->SoldiersField() = 1000;
    m_city->GoldField() = 1000;
    m_city->FoodRef() = 1000;
    m_city->UnlockBranch(0);
  }
  // Writes straight into the fields, past the model's limits, so a slot can start with a branch
  // that SetUp did not unlock.
  void Slot(u32 i, u8 branch, u16 soldiers) {
    m_army.TroopSlot(i).BranchField().Assign(branch);
    m_army.TroopSlot(i).SoldiersField().Assign(soldiers);
  }
  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CGeneral* m_general = nullptr;
  CArmyUnit m_army;
};

TEST_F(FormingModelsTest, ArmyMinimumKeepsWhatTheCityHasNoRoomFor) {
  ASSERT_EQ(m_city->MaxSoldiers(), 9500);
  ASSERT_EQ(m_general->MaxSoldiers(), 600);
  // 9000 in the city and 1500 in the slots make 10500, so 1000 must stay. A slot's minimum is 1000
  // less what the other slots hold, but not below 0: with 900 in the others slot 0 stops at 100,
  // and slot 1, facing 100 + 300, stays at 600.
  m_city->SoldiersField() = 9000;
  Slot(0, 0, 600);
  Slot(1, 0, 600);
  Slot(2, 0, 300);
  CArmyFormingModel model(m_army, m_general, m_city);
  EXPECT_EQ(model.Available(), 10500u);
  // Together the slots keep 1000 soldiers: the city holds at most 9500.
  EXPECT_EQ(model.SlotMin(2), 0u);
  model.SetSoldiers(0, 0);
  EXPECT_EQ(model.Soldiers(0), 100u);
  model.SetSoldiers(1, 0);
  EXPECT_EQ(model.Soldiers(1), 600u);
  EXPECT_EQ(model.TotalSoldiers(), 1000u);
  EXPECT_EQ(model.SetSoldiers(2, 0), 300u);
  model.SetSoldiers(0, 1000);  // the general's 600
  EXPECT_EQ(model.SetSoldiers(2, 0), 0u);
}

TEST_F(FormingModelsTest, ArmyBounds) {
  struct Case {
    const char* what;
    u8 oldBranch;
    u16 oldSoldiers;
    u16 gold;
    u32 newBranch;
    u32 expectMax;
    s64 expectCostAtMax;
  };
  const Case cases[] = {
      {"new slot, gold for 400", CTroopSlot::kNoBranch, 0, 400, 0, 400, 400},
      {"new slot, the general's limit", CTroopSlot::kNoBranch, 0, 5000, 0, 600, 600},
      {"a branch no longer raised keeps its soldiers", 5, 300, 5000, 5, 300, 0},
      {"same branch grows with the gold", 0, 300, 100, 0, 400, 100},
      {"a changed branch is refunded", 0, 300, 0, 2, 300, 0},
  };
  m_city->UnlockBranch(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_army = CArmyUnit();
    m_city->GoldField() = c.gold;
    Slot(0, c.oldBranch, c.oldSoldiers);
    CArmyFormingModel model(m_army, m_general, m_city);
    // Cases that keep their branch test the slot as it was opened. In the last case the refund of
    // 300 gold pays for 300 soldiers of branch 2, so the city needs no gold.
    if (c.newBranch != model.Branch(0)) model.SetBranch(0, c.newBranch);
    model.SetSoldiers(0, 1000);
    EXPECT_EQ(model.Soldiers(0), c.expectMax);
    EXPECT_EQ(model.SlotCost(0), c.expectCostAtMax);
  }
}

TEST_F(FormingModelsTest, ArmyBranchChangeShowsTheRefund) {
  m_city->UnlockBranch(2);
  // Branch 2 now costs two gold a soldier, and the 300 gold for the old soldiers come back. At 100
  // soldiers the cost is negative, which raises the gold left above the city's 1000.
  g_World.TroopBranch(2)->CostUnitField() = 60;
  Slot(0, 0, 300);
  CArmyFormingModel model(m_army, m_general, m_city);
  EXPECT_EQ(model.SlotCost(0), 0);
  model.SetBranch(0, 2);
  EXPECT_EQ(model.SlotCost(0), 600 - 300);
  model.SetSoldiers(0, 100);
  EXPECT_EQ(model.SlotCost(0), 200 - 300);
  EXPECT_EQ(model.GoldLeft(), 1000 + 100);
}

TEST_F(FormingModelsTest, ArmyFoodSnapsToItsMinimum) {
  // A city at 50000 food can take none back, so the army's 1000 becomes its minimum.
  m_city->FoodRef() = 50000;
  m_army.FoodField() = 1000;
  CArmyFormingModel model(m_army, m_general, m_city);
  EXPECT_EQ(model.FoodMin(), 1000u);
  EXPECT_EQ(model.FoodMax(), 3000u);
  EXPECT_EQ(model.SetFood(0), 1000u);
  EXPECT_EQ(model.SetFood(9000), 3000u);
}

TEST_F(FormingModelsTest, ArmyGapMessages) {
  struct Case {
    u16 soldiers[5];
    u16 food;
    const char* expect;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, 100, "병사가 없습니다"},
      {{100, 0, 100, 0, 0}, 100, "제 2부대 병사가 없습니다"},
      {{100, 0, 100, 0, 100}, 100, "제 2부대과 제 4부대 병사가 없습니다"},
      {{0, 0, 0, 0, 100}, 100, "제 1부대과 제 2부대과 제 3부대과 제 4부대 병사가 없습니다"},
      {{100, 100, 0, 0, 0}, 0, "식량이 없습니다."},
      {{100, 100, 0, 0, 0}, 100, ""},
  };
  m_city->SoldiersField() = 0;
  for (const Case& c : cases) {
    m_army = CArmyUnit();
    // An empty slot is a gap when a later slot has soldiers; empty slots behind the last filled
    // one are ignored. The messages count slots from 1.
    for (u32 i = 0; i < 5; ++i) Slot(i, c.soldiers[i] ? 0 : CTroopSlot::kNoBranch, c.soldiers[i]);
    m_army.FoodField() = c.food;
    m_city->FoodRef() = 50000;  // the food cannot go back
    CArmyFormingModel model(m_army, m_general, m_city);
    EXPECT_EQ(model.Refusal(), c.expect);
  }
}

TEST_F(FormingModelsTest, ArmyWritesTheCopy) {
  CArmyFormingModel model(m_army, m_general, m_city);
  // Maximum fills the slots in order: the general's 600 into slot 0, then the 400 that the
  // remaining gold buys into slot 1.
  model.Maximum();
  CArmyUnit out;
  model.WriteTo(out);
  EXPECT_EQ(out.TroopSlot(0).BranchIndex(), 0);
  EXPECT_EQ(out.TroopSlot(0).Soldiers(), 600);
  EXPECT_EQ(out.TroopSlot(1).Soldiers(), 400);  // the gold is spent
  EXPECT_EQ(out.Food(), 1000);
  EXPECT_EQ(model.GoldLeft(), 0);
  EXPECT_EQ(model.FoodSeasons(), 1000u / ArmyFoodNeed(1000));
}

TEST_F(FormingModelsTest, CorpsAtTheEmergencyPrice) {
  m_city->GoldField() = 300;
  // The model follows later changes to the city's gold and soldiers without being rebuilt; the
  // smallest of the three limits wins.
  CCorpsFormingModel model(m_general, m_city);
  EXPECT_EQ(model.Refusal(), "병사가 없습니다");
  EXPECT_EQ(model.SetSoldiers(1000), 200u);  // two thirds of what 300 gold buys
  EXPECT_EQ(model.Cost(), 300u);
  EXPECT_EQ(model.GoldLeft(), 0);
  m_city->GoldField() = 50000;
  EXPECT_EQ(model.SetSoldiers(1000), 600u);  // the general's limit
  m_city->SoldiersField() = 150;
  EXPECT_EQ(model.SetSoldiers(1000), 150u);  // the city's soldiers
  CTroopSlot slot;
  model.WriteTo(slot);
  EXPECT_EQ(slot.Soldiers(), 150);
  EXPECT_EQ(slot.BranchIndex(), 0);
}

TEST_F(FormingModelsTest, LoadRanges) {
  // The total is 52000 and neither side may hold more than 50000, so the unit keeps at least 2000.
  // SetUnit(60000) lands on the 50000 already held and reports no change.
  CShareModel transport = LoadShare(3000, 49000);
  EXPECT_EQ(transport.UnitMin(), 2000u);
  EXPECT_EQ(transport.UnitMax(), 50000u);
  EXPECT_EQ(transport.Unit(), 3000u);
  EXPECT_TRUE(transport.SetCity(0));
  EXPECT_EQ(transport.Unit(), 50000u);
  EXPECT_EQ(transport.City(), 2000u);
  EXPECT_FALSE(transport.SetUnit(60000));

  CShareModel envoy = LoadShare(0, 0);
  EXPECT_EQ(envoy.UnitMax(), 0u);
  EXPECT_EQ(EnvoyQuestion(envoy.Unit()), "금이 없어도\n괜찮습니까?");

  CShareModel migration = MigrationShare(500, 800);
  EXPECT_EQ(migration.UnitMin(), 0u);
  EXPECT_EQ(migration.UnitMax(), 800u);
}

TEST_F(FormingModelsTest, Questions) {
  // The first argument is gold, the second food; an empty string means there is nothing to ask.
  // Food alone satisfies a transport but not a migration.
  EXPECT_EQ(TransportQuestion(0, 0), "금이나 식량이\n없어도 괜찮습니까?");
  EXPECT_EQ(TransportQuestion(0, 1), "");
  EXPECT_EQ(MigrationQuestion(0, 0), "금과 식량을 가지지 않아도\n좋습니까?");
  EXPECT_EQ(MigrationQuestion(1, 0), "식량을 가지지 않아도\n좋습니까?");
  EXPECT_EQ(MigrationQuestion(0, 1), "금을 가지지 않아도\n좋습니까?");
  EXPECT_EQ(MigrationQuestion(1, 1), "");
  EXPECT_EQ(CaravanQuestion(0), "특산품이 없습니다.\n괜찮습니까?");
}

TEST_F(FormingModelsTest, CaravanProducts) {
  CCaravanUnit caravan;
  caravan.ProductField().Assign(31);
  CCaravanFormingModel none(caravan, m_city);
  EXPECT_TRUE(none.Products().empty());
  EXPECT_EQ(none.Product(), 31u);
  EXPECT_EQ(none.Share().UnitMax(), 0u);

  m_city->ProductStockField(CProductIndex(3)) = 180;
  m_city->ProductStockField(CProductIndex(7)) = 10;
  caravan.ProductField().Assign(3);
  caravan.AmountField().Assign(40);
  // The carried 40 join the city's 180 of product 3. The city can hold 200 of the 220, so the
  // caravan keeps at least 20.
  CCaravanFormingModel model(caravan, m_city);
  EXPECT_EQ(model.Products(), (std::vector<u32>{3, 7}));
  EXPECT_EQ(model.Share().Total(), 220u);
  EXPECT_EQ(model.Share().UnitMin(), 20u);
  EXPECT_EQ(model.Share().UnitMax(), 100u);
  EXPECT_EQ(model.Share().Unit(), 40u);
  // The carried 40 are of product 3 and do not count here: the total is the city's 10, and the
  // share drops to it.
  model.SelectProduct(7);
  EXPECT_EQ(model.Share().Total(), 10u);
  EXPECT_EQ(model.Share().Unit(), 10u);
  CCaravanUnit out;
  model.WriteTo(out);
  model.SelectProduct(3);  // the share kept, within the carried product's range
  EXPECT_EQ(model.Share().Unit(), 20u);
  EXPECT_EQ(out.Product(), 7);
  EXPECT_EQ(out.Amount(), 10);
}

}  // namespace
