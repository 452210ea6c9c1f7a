// The planner's whole turn for every nation of a small world: with the order kinds doing
// nothing, the cities keep their gold, food and soldiers but for a market trade and the
// soldier cap; the same seed gives the same world.
#include <cstdint>
#include <vector>

#include "ai/OrderTable.h"
#include "ai/Planner.h"
#include "ai/planner_fixture.h"

namespace {

struct CCityStores {
  u16 gold, food, soldiers;
};

class RunPlannerTest : public PlannerTest {
 protected:
  // Eight nations of one to three cities with kings, generals, armies inside and out, a
  // transport, a road, treaties, a pact, targets, a player nation with an entrusted city, a
  // city that buys food and one holding more soldiers than it can keep.
  void BuildWorld() {
    const u8 codes[8] = {0, 1, 3, 9, 12, 20, 33, 45};
    u16 person = 100;
    u8 cityIndex = 0;
    u16 army = 0;
    for (u8 n = 0; n < 8; ++n) {
      const CMapPoint capitalAt(static_cast<s16>(20 + 25 * (n % 4)), static_cast<s16>(20 + 30 * (n / 4)));
      CNation* nation = NationWithCapital(n, cityIndex, capitalAt, static_cast<u16>(100 + 80 * n));
      nation->CodeField() = codes[n];
      nation->CultureField() = n % 3;
      nation->King()->PersonalityAssign(n);
      nation->King()->LoyaltyField().Assign(100);
      std::vector<CCity*> cities{nation->Capital()};
      ++cityIndex;
      for (u8 k = 0; k < n % 3; ++k) {
        const CMapPoint at(static_cast<s16>(capitalAt.x + 6 * (k + 1)), static_cast<s16>(capitalAt.y + 8));
        cities.push_back(MakeCity(cityIndex++, nation, at, static_cast<u16>(200 + 100 * k)));
      }
      for (CCity* city : cities) {
        city->StyleField() = n % 4;
        city->SoldiersField() = static_cast<u16>(3000 + 1500 * n);
        city->FoodRef() = static_cast<u16>(15000 + 500 * n);
        city->GoldField() = static_cast<u16>(20000 - 300 * n);
        const int generals = 3 + (n * 3 + g_World.IndexOf(city)) % 6;
        for (int g = 0; g < generals; ++g) {
          CGeneral* general = MakeGeneral(person++, city, static_cast<u8>(40 + g * 7), static_cast<u8>(30 + g * 11),
                                          static_cast<u8>(50 + g * 5));
          general->LoyaltyField().Assign(static_cast<u8>(60 + 5 * g));
          general->MeritField().Assign(static_cast<u8>(10 * g));
        }
        // One army inside the city, one sent out near it.
        CArmyUnit* inside = MakeArmy(army++, city->Persons().GetAt(1), 800);
        inside->FoodField() = 500;
        CArmyUnit* out = MakeArmy(army++, city->Persons().GetAt(2), 600);
        out->FoodField() = 150;
        SendOut(out, CMapPoint(static_cast<s16>(city->Position().x + 1), static_cast<s16>(city->Position().y + 2)));
        city->ClaimTerritory();
      }
    }
    // Treaties, a pact, targets.
    CNation* n0 = g_World.Nation(0);
    n0->SetTreatyTurnsMutual(g_World.Nation(1), 20);
    g_World.Nation(2)->FormPact(g_World.Nation(3));
    g_World.Nation(2)->SetTarget(g_World.Nation(5));
    g_World.Nation(3)->SetTarget(g_World.Nation(5));
    g_World.Nation(4)->SetTarget(n0);
    n0->SetTarget(g_World.Nation(7));
    // An army of nation 4 attacking nation 0's capital; a transport of nation 1 bringing
    // supplies to an army of nation 0.
    CArmyUnit* raid = MakeArmy(army++, g_World.Nation(4)->Capital()->Persons().GetAt(3), 500);
    SendOut(raid, CMapPoint(19, 22));
    raid->SetOrder(0, kTargetKindCity, 0);
    CTransportUnit* transport = MakeTransport(0, g_World.Nation(1)->Capital()->Persons().GetAt(3), 900, 900);
    transport->SetOrder(2, kUnitKindArmy, 0);
    // A road of nation 3 with nothing built.
    CRoad* road = g_World.Road(0);
    road->SetOwner(3);
    road->AllocateCells(2);
    road->Cell(0)->position = CMapPoint(60, 60);
    road->Cell(1)->position = CMapPoint(61, 60);
    road->Cell(0)->directions = 0x2;
    road->Cell(1)->directions = 0x8;
    // Nation 7 is a player's: its second city entrusted to the computer, sending goods home.
    CNation* player = g_World.Nation(7);
    MakePlayer(player);
    CCity* entrusted = player->Cities().GetAt(1);
    entrusted->PolicyAssign(CCity::kPolicyTransport);
    entrusted->SetDelegationTarget(player->Capital());
    // A city short of food and rich in gold, and one over its soldier cap.
    m_buyer = g_World.Nation(2)->Cities().GetAt(1);
    m_buyer->FoodRef() = 2000;
    m_buyer->GoldField() = 30000;
    m_crowded = g_World.Nation(5)->Capital();
    m_crowded->SoldiersField() = 50000;
    ASSERT_LT(m_crowded->MaxSoldiers(), 50000);
    g_World.YearsElapsedField() = 3;
    g_World.SeasonField() = 3;
  }

  std::vector<CCityStores> Stores() const {
    std::vector<CCityStores> stores;
    for (u32 i = 0; i < kCityCount; ++i) {
      const CCity* city = g_World.City(i);
      stores.push_back({city->Gold(), city->Food(), city->Soldiers()});
    }
    return stores;
  }

  static void RunEveryNation() {
    for (u32 i = 0; i < kNationCount; ++i)
      if (g_World.Nation(i)->Exists()) RunPlanner(g_World.Nation(i));
  }

  CCity* m_buyer = nullptr;
  CCity* m_crowded = nullptr;
};

TEST_F(RunPlannerTest, TheWholeBudgetComesBack) {
  BuildWorld();
  // No order spends anything: what the plan took comes back whole.
  g_OrderRoutines.m_orderArmies = [](CCityPlan&, u8&, u8) {};
  g_OrderRoutines.m_orderWorks = [](CCityPlan&, u8&, u8) {};
  g_OrderRoutines.m_orderPortWorks = [](CCityPlan&, u8&) {};
  g_OrderRoutines.m_orderTechWorks = [](CCityPlan&, u8&) {};
  g_OrderRoutines.m_orderGoodsTransport = [](CCityPlan&, u8&) {};
  g_OrderRoutines.m_moveGenerals = [](CCityPlan&, u8&) {};
  g_OrderRoutines.m_orderSpies = [](CCityPlan&, u8&) {};
  g_OrderRoutines.m_recruitFreePerson = [](CCityPlan&) { return false; };
  g_OrderRoutines.m_orderSettlers = [](CCityPlan&) { return false; };
  g_OrderRoutines.m_orderRoads = [](CCityPlan&) { return false; };
  g_OrderRoutines.m_orderCaravans = [](CCityPlan&) { return false; };
  g_OrderRoutines.m_sendEnvoy = [](CCityPlan&) { return false; };
  g_OrderRoutines.m_arrangeConsorts = [](CCityPlan&) {};
  const std::vector<CCityStores> before = Stores();
  SeedRandom(2024);
  RunEveryNation();
  const std::vector<CCityStores> after = Stores();
  for (u32 i = 0; i < kCityCount; ++i) {
    const CCity* city = g_World.City(i);
    if (city == m_buyer) {
      EXPECT_EQ(after[i].food, 16000);  // 14000 food for 14000 gold at rate 10
      EXPECT_EQ(after[i].gold, 16000);
    } else {
      EXPECT_EQ(after[i].gold, before[i].gold) << i;
      EXPECT_EQ(after[i].food, before[i].food) << i;
    }
    const u16 cap = before[i].soldiers < city->MaxSoldiers() ? before[i].soldiers : city->MaxSoldiers();
    EXPECT_EQ(after[i].soldiers, city->IsPlaced() ? cap : before[i].soldiers) << i;
  }
  EXPECT_EQ(m_crowded->Soldiers(), m_crowded->MaxSoldiers());

  // The pact kept its target; the player's target is his own.
  EXPECT_EQ(g_World.Nation(3)->Target(), g_World.Nation(5));
  // Only the buyer's trader acted.
  int acted = 0;
  for (u32 i = 0; i < kPersonCount; ++i) acted += g_World.General(i)->HasActed() ? 1 : 0;
  EXPECT_EQ(acted, 1);
  // Roads with nothing built and nobody working go in season 3.
  EXPECT_FALSE(g_World.Road(0)->InUse());
}

TEST_F(RunPlannerTest, OneSeedOneChecksum) {
  BuildWorld();
  SeedRandom(77);
  RunEveryNation();
  const std::uint64_t first = g_World.Checksum();
  const u32 state = RandomState();

  TearDown();
  SetUp();
  BuildWorld();
  SeedRandom(77);
  RunEveryNation();
  EXPECT_EQ(g_World.Checksum(), first);
  EXPECT_EQ(RandomState(), state);

  // Another seed draws differently.
  TearDown();
  SetUp();
  BuildWorld();
  SeedRandom(78);
  RunEveryNation();
  EXPECT_NE(RandomState(), state);
}

}  // namespace
