// Raids on units without troops: the capture roll, the cargo, the leader's escape or capture,
// and the messages only where a human player takes part.
#include "tests/battle/war/war_fixture.h"

#include "units/transport/CaravanUnit.h"
#include "units/transport/MigrationUnit.h"
#include "units/transport/TransportUnit.h"
#include "units/work/WorkUnit.h"

namespace {

// Fixture for raids: one army of 500 soldiers next to a target whose kind and leader each test
// chooses. The tests go from the single steps, the roll and the cargo, to the whole raid, and then
// to what a human player sees and hears of it.
class RaidsTest : public WarTest {
 protected:
  void SetUp() override {
    WarTest::SetUp();
    m_raider = FieldArmy(0, m_leader, P(70, 60), {{0, 500}});
    m_targetLeader = MakeGeneral(41, m_enemyCity, 50, 60, 50);
  }
  // A unit of the kind led by the person (none: leaderless, of the enemy city) beside the raider.
  CUnit* Target(u8 kind, CGeneral* leader) {
    CUnit* unit = nullptr;
    switch (kind) {
      case kUnitKindTransport: unit = g_World.TransportUnit(3); break;
      case kUnitKindWork: unit = g_World.WorkUnit(3); break;
      case kUnitKindCaravan: unit = g_World.CaravanUnit(3); break;
      default: unit = g_World.MigrationUnit(3); break;
    }
    // The base class's Launch is named outright, so each kind is put on the map in the same way,
    // without its own launch. A leaderless unit still starts under the enemy leader, which ties it
    // to the enemy city, and loses him afterwards.
    unit->CUnit::Launch(P(71, 60), leader ? leader : m_enemyLeader);
    if (!leader) unit->GeneralField() = kUnitLeaderNone;
    return unit;
  }

  CArmyUnit* m_raider = nullptr;
  CGeneral* m_targetLeader = nullptr;
};

// Forty seeds for each row compare the roll with a number foreseen from the same seed. The chances
// of a transport or caravan match 50 plus the raider's battle minus the target's: 50 + 50 - 60 =
// 40 and 50 + 30 - 80 = 0. A migration gets 20 more.
TEST_F(RaidsTest, TheCaptureRollByTheLeadersBattleAbilities) {
  struct Case {
    const char* what;
    u8 kind;
    u8 raider, target;
    int chance;  // -1: always; 0: never, without a draw
  };
  const Case cases[] = {
      {"work unit", kUnitKindWork, 10, 100, -1},
      {"migration", kUnitKindMigration, 50, 60, 60},
      {"transport", kUnitKindTransport, 50, 60, 40},
      {"caravan", kUnitKindCaravan, 50, 60, 40},
      {"stronger target", kUnitKindTransport, 30, 80, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_leader->BattleField() = c.raider;
    m_targetLeader->BattleField() = c.target;
    CUnit* target = Target(c.kind, m_targetLeader);
    for (u32 seed = 1; seed <= 40; ++seed) {
      SeedRandom(seed);
      const u16 draw = NextDraws(1, 100)[0];
      // Kept after the forecast, which does not move the generator, so that a row with chance 0
      // can show that no number was drawn.
      const u32 state = RandomState();
      const bool caught = CaptureRoll(m_raider, target);
      if (c.chance == -1) {
        EXPECT_TRUE(caught);
      } else if (c.chance == 0) {
        EXPECT_FALSE(caught);
        EXPECT_EQ(RandomState(), state);
      } else {
        EXPECT_EQ(caught, draw < c.chance) << seed;
      }
    }
    // Every row uses unit 3 of its kind and the same leader, so he must be free again before the
    // next target is launched.
    target->Disband(false, true);
  }
  // Without a leader the target counts battle 1.
  m_leader->BattleField() = 1;
  EXPECT_FALSE(CaptureRoll(m_raider, Target(kUnitKindTransport, nullptr)));
}

// The army fills up first: 2900 + 100 = 3000, its limit. The other 400 food go to its city, 1000 +
// 400 = 1400. The city's gold stops at 50000, so of the 300 only 100 are kept, yet the transport
// is left empty.
TEST_F(RaidsTest, TheRaiderTakesTheFoodItCanCarryAndItsCityTheRest) {
  CTransportUnit* transport = static_cast<CTransportUnit*>(Target(kUnitKindTransport, nullptr));
  transport->GoldField() = 300;
  transport->FoodField() = 500;
  m_raider->FoodField() = 2900;
  m_city->GoldField() = 49900;
  m_city->FoodRef() = 1000;
  SeizeCargo(m_raider, transport);
  EXPECT_EQ(m_raider->Food(), 3000);
  EXPECT_EQ(m_city->Food(), 1400);
  EXPECT_EQ(m_city->Gold(), 50000);
  EXPECT_EQ(transport->Gold(), 0);
  EXPECT_EQ(transport->Food(), 0);
}

TEST_F(RaidsTest, ACaravanGivesItsMoneyAndItsGoodsWhenItCarriesAny) {
  CCaravanUnit* caravan = static_cast<CCaravanUnit*>(Target(kUnitKindCaravan, nullptr));
  // Product 31 stands for no goods and leaves the stock at 190. Product 5 adds its 30 only up to
  // the limit of 200, and the surplus is lost. The caravan ends up empty either way.
  for (const u8 product : {u8(31), u8(5)}) {
    SCOPED_TRACE(int(product));
    caravan->GoldField() = 120;
    caravan->ProductField().Assign(product);
    caravan->AmountField().Assign(30);
    m_city->GoldField() = 0;
    m_city->ProductStockField(CProductIndex(5)) = 190;
    SeizeGoods(m_raider, caravan);
    EXPECT_EQ(m_city->Gold(), 120);
    EXPECT_EQ(m_city->ProductStock(CProductIndex(5)), product == 5 ? 200 : 190);
    EXPECT_EQ(caravan->Gold(), 0);
    EXPECT_EQ(caravan->Product(), CCaravanUnit::kNoProduct);
    EXPECT_EQ(caravan->Amount(), 0);
  }
}

// The unit is lost in each round, but its leader's fate is drawn separately. A leader who still
// has a unit afterwards has got away; that unit is disbanded so that he can lead the next target.
TEST_F(RaidsTest, AWorkUnitIsAlwaysCaughtAndItsLeaderMayStillGetAway) {
  int escaped = 0;
  for (u32 seed = 1; seed <= 10; ++seed) {
    SeedRandom(seed);
    CUnit* work = Target(kUnitKindWork, m_targetLeader);
    Said([&] { EXPECT_EQ(RaidNonCombatUnit(m_raider, work), 0); });
    EXPECT_FALSE(work->IsUsed());
    if (m_targetLeader->IsInUse() && m_targetLeader->Unit()) {
      ++escaped;
      m_targetLeader->Unit()->Disband(false, true);
    }
    // A leader no longer in use cannot lead another target, so the loop ends early. One who is
    // left with a city but missing from its list is entered there again.
    if (!m_targetLeader->IsInUse()) break;
    if (m_targetLeader->City() && !m_targetLeader->City()->HasGeneral(m_targetLeader))
      m_targetLeader->City()->AddGeneral(m_targetLeader, false);
  }
  EXPECT_GT(escaped, 0);
}

// Calls the capture directly, without the roll before it. With no leader there is nobody to escape
// or be taken, so only the cargo and the unit are dealt with.
TEST_F(RaidsTest, ALeaderlessUnitCaughtIsDisbandedWithItsCargoTaken) {
  m_leader->BattleField() = 100;
  CTransportUnit* transport = static_cast<CTransportUnit*>(Target(kUnitKindTransport, nullptr));
  transport->GoldField() = 40;
  m_city->GoldField() = 0;
  SeedRandom(3);
  EXPECT_EQ(CaptureNonCombatUnit(m_raider, transport), 0);
  EXPECT_FALSE(transport->IsUsed());
  EXPECT_EQ(m_city->Gold(), 40);
}

TEST_F(RaidsTest, NoMessageNorSoundWithoutAHumanPlayer) {
  m_leader->BattleField() = 100;
  for (u32 seed = 1; seed <= 8; ++seed) {
    SeedRandom(seed);
    // The raid of an earlier seed may have cost the leader his life or freedom, so he is made anew
    // each time. Odd seeds raid a transport and even ones a migration.
    MakeGeneral(41, m_enemyCity, 50, 60, 50);
    CUnit* target = Target(seed % 2 ? kUnitKindTransport : kUnitKindMigration, m_targetLeader);
    const std::string said = Said([&] { RaidNonCombatUnit(m_raider, target); });
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_TRUE(TakeSounds().empty());
    // Searching for the beginning of the number rules out a whole range of messages at once,
    // whichever way the raid went.
    EXPECT_EQ(said.find("M30"), std::string::npos) << said;
    if (target->IsUsed()) target->Disband(false, true);
    if (m_targetLeader->IsInUse() && m_targetLeader->Unit()) m_targetLeader->Unit()->Disband(false, true);
  }
}

TEST_F(RaidsTest, AHumanRaiderHearsTheRaidAndTheCapture) {
  MakePlayer(m_nation);
  // 100 against 2 leaves no doubt about the capture, so the test can expect its messages for
  // certain.
  m_leader->BattleField() = 100;
  m_targetLeader->BattleField() = 2;
  m_targetLeader->WitsField() = 1;
  m_targetLeader->PoliticsField() = 1;
  CUnit* target = Target(kUnitKindTransport, m_targetLeader);
  SeedRandom(1);
  const std::string said = Said([&] { RaidNonCombatUnit(m_raider, target); });
  const std::vector<int> boxes = TakeBoxes();
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], 3017);
  EXPECT_EQ(Shown(said, 3028), 1);
  EXPECT_EQ(Shown(said, 3032), 1);
  const std::vector<std::string> sounds = TakeSounds();
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds[0], "Se19");
  // The leader's fate after the capture is left open: box 3063 comes with a second sound, and
  // otherwise the box must be 3062.
  if (boxes[1] == 3063) {
    EXPECT_EQ(sounds[1], "Se00");  // the raider is the player's
  } else {
    EXPECT_EQ(boxes[1], 3062);
  }
}

// The preparation carries out the raid itself and returns 0 with an empty list, so the caller has
// no battle to start.
TEST_F(RaidsTest, AnArmysAttackOnAUnitWithoutTroopsIsARaidWithoutBattle) {
  CUnit* target = Target(kUnitKindCaravan, nullptr);
  CUnitList participants;
  m_leader->BattleField() = 100;
  SeedRandom(2);
  EXPECT_EQ(PrepareUnitBattle(m_raider, target, participants), 0);
  EXPECT_TRUE(participants.IsEmpty());
}

}  // namespace
