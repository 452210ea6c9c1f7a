// The stratagems: the chances as tables, the assassination's kill and its failures, the
// confusion and its spread, the ambush, the betrayal and the encouragement.
#include <functional>
#include <string>
#include <vector>

#include "battle/commands/war_command_fixture.h"
#include "world/nation/Nation.h"

namespace {

// Plays each stratagem order on a small fixed battle and compares the result with chances worked
// out by hand. A test stands corps on cells with At, adjusts soldiers, morale or generals, and may
// then ask the queue's chance functions for a percentage. SeedFor or SeedForDraw picks a seed
// whose coming draws force the wanted outcome, and Run steps the order until the queue stops. The
// seed must be chosen after the setup and right before the run, since a draw in between would
// shift the ones the order uses. Events land in a static list that SetUp empties.
class StratagemTest : public WarCommandTest {
 protected:
  void SetUp() override {
    WarCommandTest::SetUp();
    m_a = Attackers({{0, 500}, {0, 500}, {0, 500}});
    m_d = Defenders({{0, 500}, {0, 500}, {0, 500}, {0, 500}, {0, 500}});
    // Betrayal is refused against a main army, so the defenders also get a support army under a
    // general of his own who can change sides.
    m_traitor = MakeGeneral(41, m_enemyCity, 50, 50, 50);
    m_traitor->SetName("Traitor");
    m_s = Join(Unit(5, m_traitor, {{0, 300}, {0, 300}}, 1000, P(77, 60)), false, true);
    s_events.clear();
    // The builder captures nothing and writes to the static list, noting which events were asked
    // for.
    CScriptedAnimator::s_build = [](const CWarOrder& order) -> BOOL {
      s_events.push_back(order.m_type);
      return FALSE;
    };
  }
  // Seeds the generator so that its next draws of the ranges pass the test.
  static void SeedFor(std::initializer_list<u16> ranges, const std::function<bool(const std::vector<u16>&)>& ok) {
    // Ahead only looks at the coming draws, so on return the generator still stands before them
    // and the order under test meets the same values. If no seed fits, the failure is recorded but
    // the test runs on with the last seed tried.
    for (u32 seed = 1; seed < 1000000; ++seed) {
      SeedRandom(seed);
      if (ok(Ahead(ranges))) return;
    }
    ADD_FAILURE() << "no seed";
  }

  CWarArmy* m_a = nullptr;
  CWarArmy* m_d = nullptr;
  CWarArmy* m_s = nullptr;  // the defenders' support army
  CGeneral* m_traitor = nullptr;
  static inline std::vector<u32> s_events;
};

}  // namespace

// ---- the chances ----

TEST_F(StratagemTest, AssassinationChanceAsTable) {
  CWarCorps* c = At(m_a, 1, {6, 7});
  CWarCorps* t = At(m_d, 0, {7, 7});
  // Both strengths 0: 50 × 20 / 100.
  SlotOf(c).StrengthField().Assign(0);
  SlotOf(t).StrengthField().Assign(0);
  ASSERT_EQ(c->CommandPower(kWarCommandAssassination), 0);
  ASSERT_EQ(t->CommandPower(kWarCommandAssassination, c), 0);
  // With no power on either side only the constants remain: (0 + 50) × 20 / (0 + 100) = 10.
  EXPECT_EQ(CWarOrderQueue::AssassinationChance(c, t), 10);
  const struct {
    u16 own, theirs;
  } cases[] = {{500, 500}, {1000, 100}, {100, 1000}};
  for (const auto& k : cases) {
    // Strength has to be put back first, because the case above left it at 0 and soldier numbers
    // alone would then not be seen to matter.
    SlotOf(c).StrengthField().Assign(50);
    SlotOf(t).StrengthField().Assign(50);
    SlotOf(c).SoldiersField().Assign(k.own);
    SlotOf(t).SoldiersField().Assign(k.theirs);
    const u32 p = c->CommandPower(kWarCommandAssassination);
    const u32 q = t->CommandPower(kWarCommandAssassination, c);
    // The expected value is built from the powers the corps themselves report, so this pins the
    // formula and its rounding down, not the size of the powers.
    EXPECT_EQ(CWarOrderQueue::AssassinationChance(c, t), (p + 50) * 20 / (q + 100)) << k.own << " " << k.theirs;
  }
  EXPECT_EQ(CWarOrderQueue::AssassinationChance(nullptr, t), 0);
}

TEST_F(StratagemTest, ConfusionChanceAsTable) {
  struct Case {
    const char* what;
    u32 number;  // the target's corps number
    u8 ownPolitics, ownWits;
    u16 expected;
  };
  // 400 soldiers at morale 60: 40 + 40, and the generals' difference above 0.
  const Case cases[] = {{"a cleverer general", 1, 100, 100, (40 + 40 + 100) / 4 + 1},
                        {"a duller general", 1, 10, 10, (40 + 40) / 4 + 1},
                        {"the commander's corps: halved", 0, 100, 100, ((40 + 40 + 100) / 4 + 1) / 2},
                        {"the commander's corps of a duller general", 0, 10, 10, ((40 + 40) / 4 + 1) / 2}};
  CWarCorps* c = At(m_a, 0, {2, 2});
  m_enemyLeader->PoliticsField() = 50;
  m_enemyLeader->WitsField() = 50;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    m_leader->PoliticsField() = k.ownPolitics;
    m_leader->WitsField() = k.ownWits;
    CWarCorps* t = m_d->Corps(k.number);
    SlotOf(t).SoldiersField().Assign(400);
    SlotOf(t).MoraleField().Assign(60);
    EXPECT_EQ(CWarOrderQueue::ConfusionChance(c, t), k.expected);
  }
  CWarCorps* x = m_d->Corps(2);
  SlotOf(x).SoldiersField().Assign(300);
  SlotOf(x).MoraleField().Assign(70);
  // Spreading ignores the generals and divides by 2 instead of 4, which makes 31 here.
  EXPECT_EQ(CWarOrderQueue::ConfusionSpreadChance(x), (30 + 30) / 2 + 1);
}

TEST_F(StratagemTest, BetrayalChanceAsTable) {
  CWarCorps* c = At(m_a, 0, {6, 7});
  CWarCorps* t = At(m_s, 0, {7, 7});
  CGeneral* cg = m_leader;
  CGeneral* tg = m_traitor;
  CGeneral* ownKing = m_nation->King();
  ASSERT_NE(ownKing, nullptr);
  const u16 year = g_World.Year();
  struct Case {
    const char* what;
    std::function<void()> set;
    // k is 6 less the target's status class. Other values multiply k, so a larger number means a
    // smaller chance.
    u32 divisorOfK;  // 0: the chance is 0; 1: k + 2
    // The part for years of service is 100 less the square of the year he is in: 99 in the first,
    // 19 in the ninth and 0 from the tenth on.
    u32 s;
  };
  const std::vector<Case> cases = {
      {"incited", [&] { tg->SetIncited(true); }, 1, 99},
      {"bound to the inducer", [&] { tg->SetLiege(g_World.IndexOf(cg)); }, 5, 99},
      {"bound to the inducer's king", [&] { tg->SetLiege(g_World.IndexOf(ownKing)); }, 10, 99},
      {"of low loyalty", [&] { tg->LoyaltyField().Assign(29); }, 5, 99},
      {"of loyalty 30", [&] { tg->LoyaltyField().Assign(30); }, 15, 99},
      {"any other", [] {}, 15, 99},
      {"the inducer's nation is the one he served before",
       [&] {
         // He is incited as well, to show that having served the inducer's nation before outweighs
         // even the best case.
         tg->SetIncited(true);
         tg->SetFormerNation(g_World.IndexOf(m_nation));
       },
       0, 99},
      {"in his tenth year", [&] { tg->ServiceYearField().Assign(year - 9u); }, 15, 0},
      {"in his ninth year", [&] { tg->ServiceYearField().Assign(year - 8u); }, 15, 100 - 81},
      {"a damaged year count", [&] { tg->ServiceYearField().Assign(0); }, 15, 0},
  };
  for (bool noStatus : {false, true}) {
    const u16 king = m_enemy->KingIdField();
    // Without a king in his nation the general has no status class, which gives the second pass
    // over the table a different k.
    if (noStatus) m_enemy->KingIdField() = 0xFFFF;
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.what) + (noStatus ? ", of no status" : ""));
      // Each case starts from the same plain general, loyalty 60 and in his first year. A flag or
      // bond left by the case before would pick the wrong divisor.
      tg->SetIncited(false);
      tg->SetLiege(0xFFFF);
      tg->SetFormerNation(0xFF);
      tg->LoyaltyField().Assign(60);
      tg->ServiceYearField().Assign(year);
      k.set();
      const u32 status = tg->StatusClass();
      if (noStatus) {
        EXPECT_EQ(status, CGeneral::kStatusNone);
      } else {
        EXPECT_LE(status, CGeneral::kStatusOtherCulture);
      }
      // The difference is cut to eight bits, so a status above 6 wraps to a large k instead of
      // going negative; 7 would give 255.
      const u32 kk = static_cast<u8>(6 - status);
      const u32 l = 100 - tg->Loyalty();
      const u32 v = cg->Wits() + k.s + l;
      const u32 divisor = k.divisorOfK == 1 ? kk + 2 : k.divisorOfK * kk;
      // For example, with wits 50, status 2 and loyalty 60, v is 50 + 99 + 40 = 189 and k is 4.
      // Incited, the chance is 189 / 6 = 31; in any other case it is 189 / 60 = 3.
      EXPECT_EQ(CWarOrderQueue::BetrayalChance(c, t), k.divisorOfK == 0 ? 0u : v / divisor);
    }
    m_enemy->KingIdField() = king;
  }
  // Against a main army's general: never.
  tg->SetIncited(true);
  EXPECT_EQ(CWarOrderQueue::BetrayalChance(c, At(m_d, 1, {8, 8})), 0);
}

// ---- assassination ----

TEST_F(StratagemTest, AFailedAssassinationGoesOnAsANormalAttack) {
  CWarCorps* c = At(m_a, 1, {6, 7});
  CWarCorps* t = At(m_d, 0, {7, 7});
  const u16 p = CWarOrderQueue::AssassinationChance(c, t);
  // The first draw is the roll against the chance and fails at p or above; the second sets the
  // morale lost.
  SeedFor({100, 6}, [&](const std::vector<u16>& d) { return d[0] >= p; });
  const std::vector<u16> draws = Ahead({100, 6});
  CWarOrderQueue& q = Queue();
  q.Clear();
  q.Enqueue(kOrderAssassination, reinterpret_cast<WarOrderArg>(t), c);
  q.EnqueueStop();
  // One step only, not Run: the order then sits in the queue as a normal attack, and running on
  // would fight the exchange and change the soldiers checked below.
  EXPECT_TRUE(q.Step());
  EXPECT_EQ(q.Phase(), 1);
  EXPECT_EQ(q.CurrentType(), kOrderNormalAttack) << "the next pass runs the normal attack's exchange";
  // The loss is 5 less the draw from 0 to 5, so a draw of 2 takes morale from 80 to 77.
  EXPECT_EQ(SlotOf(c).Morale(), 80 - (5 - draws[1]));
  EXPECT_EQ(t->Soldiers(), 500);
  EXPECT_FALSE(m_enemyLeader->HasBattleMark());
  // Drops the attack still waiting, so it is never fought.
  q.Clear();
}

TEST_F(StratagemTest, AnAssassinRoutedByItsFailureIsRemovedAndKillsNobody) {
  CWarCorps* c = At(m_a, 1, {6, 7});
  CWarCorps* t = At(m_d, 0, {7, 7});
  SlotOf(c).MoraleField().Assign(2);
  const u16 p = CWarOrderQueue::AssassinationChance(c, t);
  // With morale 2 a loss of at least 2 is needed to rout the assassin, which means a second draw
  // of 3 or less.
  SeedFor({100, 6}, [&](const std::vector<u16>& d) { return d[0] >= p && 5 - d[1] >= 2; });
  Run(kOrderAssassination, t, c);
  EXPECT_FALSE(c->IsOnField());
  EXPECT_TRUE(t->IsOnField());
  // The failed order would normally go on as an attack; full ranks show that a routed assassin
  // does not get that far.
  EXPECT_EQ(t->Soldiers(), 500);
  EXPECT_FALSE(m_enemyLeader->HasBattleMark());
  EXPECT_TRUE(m_d->IsInBattle());
}

TEST_F(StratagemTest, AKillWipesTheCorpsOutAndItsGeneralCannotGetAway) {
  CWarCorps* c = At(m_a, 1, {6, 7});
  CWarCorps* t = At(m_d, 0, {7, 7});
  At(m_a, 0, {3, 3});
  // Even a general who would always get away is taken.
  m_enemyLeader->BattleField() = 100;
  m_enemyLeader->WitsField() = 100;
  m_enemyLeader->PoliticsField() = 100;
  // A roll of 0 is below every chance above 0, so the kill is certain.
  SeedForDraw(100, 0);
  Run(kOrderAssassination, t, c);
  EXPECT_EQ(t->Soldiers(), 0);
  EXPECT_FALSE(t->IsOnField());
  EXPECT_TRUE(m_enemyLeader->HasBattleMark());
  // The victim led corps 0, the commander's, so his whole army leaves the battle with him.
  EXPECT_FALSE(m_d->IsInBattle());
  EXPECT_GE(m_a->Captives().Find(m_enemyLeader), 0);
  EXPECT_GT(SlotOf(c).Morale(), 80) << "the assassins' success lifts their morale";
}

// ---- confusion ----

TEST_F(StratagemTest, ConfusionSpreadsOnlyToOrderlyVisibleNeighboursOfTheTargetsSide) {
  CWarCorps* c = At(m_a, 0, {2, 2});
  CWarCorps* t = At(m_d, 1, {7, 7});
  // The four corps around the target fill its four neighbouring cells, and each but this one has a
  // single reason to be passed over.
  CWarCorps* orderly = At(m_d, 2, {7, 6});
  CWarCorps* hidden = At(m_d, 3, {8, 7});
  CWarCorps* burning = At(m_d, 4, {7, 8});
  CWarCorps* own = At(m_a, 1, {6, 7});
  hidden->SetFlag(CWarCorps::kHiddenMask, 1);
  burning->SetMark(CWarFieldObject::kMarkBurning, true);
  // Every roll is sure: many soldiers at low morale, a far cleverer inducer.
  for (CWarCorps* x : {t, orderly, hidden, burning, own}) {
    SlotOf(x).SoldiersField().Assign(1000);
    SlotOf(x).MoraleField().Assign(1);
  }
  m_leader->PoliticsField() = 100;
  m_leader->WitsField() = 100;
  m_enemyLeader->PoliticsField() = 1;
  m_enemyLeader->WitsField() = 1;
  // The sum is (100 + 99 + 198) / 4 + 1 = 100, from the soldiers, the missing morale and the
  // generals' difference of 200 - 2.
  ASSERT_GE(CWarOrderQueue::ConfusionChance(c, t), 100);
  // The two that are to end up confused need morale above the loss that confusion brings, or they
  // would be routed instead.
  SlotOf(t).MoraleField().Assign(10);
  SlotOf(orderly).MoraleField().Assign(10);
  const u32 before = RandomState();
  Run(kOrderConfusion, t, c);
  const u32 after = RandomState();
  EXPECT_EQ(t->State(), CWarCorps::kConfused);
  EXPECT_EQ(orderly->State(), CWarCorps::kConfused);
  for (CWarCorps* x : {hidden, burning, own}) EXPECT_EQ(x->State(), CWarCorps::kNormal);
  // Two rolls and two morale losses: the target's and the one neighbour's.
  SetRandomState(before);
  // Replaying the draws from the saved state must end on the same state. A roll made for the
  // hidden, the burning or the attackers' own corps would show here even if it had failed.
  for (u16 range : {100, 3, 100, 3}) Random(range);
  EXPECT_EQ(RandomState(), after);
}

TEST_F(StratagemTest, EachNeighbourRollsForItself) {
  CWarCorps* c = At(m_a, 0, {2, 2});
  CWarCorps* t = At(m_d, 1, {7, 7});
  CWarCorps* unlikely = At(m_d, 2, {7, 6});  // north: rolls first
  CWarCorps* sure = At(m_d, 3, {8, 7});
  // Above 5 morale the confusion's loss does not rout them.
  SlotOf(t).SoldiersField().Assign(1000);
  SlotOf(t).MoraleField().Assign(10);
  SlotOf(unlikely).SoldiersField().Assign(9);
  SlotOf(unlikely).MoraleField().Assign(100);
  SlotOf(sure).SoldiersField().Assign(1000);
  SlotOf(sure).MoraleField().Assign(10);
  m_leader->PoliticsField() = 100;
  m_leader->WitsField() = 100;
  m_enemyLeader->PoliticsField() = 1;
  m_enemyLeader->WitsField() = 1;
  // Nine soldiers round down to 0 and full morale adds nothing, leaving only the constant 1, so a
  // roll of 1 or more fails.
  ASSERT_EQ(CWarOrderQueue::ConfusionSpreadChance(unlikely), 1);
  const u16 pt = CWarOrderQueue::ConfusionChance(c, t);
  const u16 p = CWarOrderQueue::ConfusionSpreadChance(sure);
  // The draws in order are the target's roll, its morale loss, the northern neighbour's roll and
  // the next neighbour's roll. There is no second range of 3 because a neighbour that resists
  // loses no morale.
  SeedFor({100, 3, 100, 100}, [&](const std::vector<u16>& d) { return d[0] < pt && d[2] >= 1 && d[3] < p; });
  Run(kOrderConfusion, t, c);
  EXPECT_EQ(t->State(), CWarCorps::kConfused);
  EXPECT_EQ(unlikely->State(), CWarCorps::kNormal);
  EXPECT_EQ(sure->State(), CWarCorps::kConfused);
}

// ---- ambush ----

TEST_F(StratagemTest, AnAmbushTogglesHidingAndUnhidingKeepsTheTurn) {
  CWarCorps* c = At(m_a, 1, {6, 7});
  c->StartDay();
  // The done flag is cleared by hand so that the flag seen after the order can only come from the
  // ambush.
  c->SetFlag(CWarCorps::kDoneMask, 0);
  ASSERT_GT(c->AttacksLeft(), 0);
  EXPECT_EQ(Run(kOrderAmbush, nullptr, c), 1);
  EXPECT_TRUE(c->IsHidden());
  // Going into hiding uses up the day: attacks, movement and the corps' turn.
  EXPECT_EQ(c->AttacksLeft(), 0);
  EXPECT_EQ(c->MovementLeft(), 0);
  EXPECT_TRUE(c->IsDone());

  c->StartDay();
  c->SetFlag(CWarCorps::kDoneMask, 0);
  // Taken while the corps is hidden and not done, so the comparison below also proves that coming
  // out does not end its turn.
  const u32 flags = c->Flags();
  EXPECT_EQ(Run(kOrderAmbush, nullptr, c), 1);
  EXPECT_FALSE(c->IsHidden());
  EXPECT_EQ(c->Flags(), flags & ~CWarCorps::kHiddenMask) << "nothing else changes";
}

// ---- betrayal ----

TEST_F(StratagemTest, ABetrayedArmyChangesSideWithItsCorpsAndRevealsTheHidden) {
  CWarCorps* c = At(m_a, 0, {2, 2});
  CWarCorps* t = At(m_s, 0, {7, 7});
  CWarCorps* hiddenOwn = At(m_s, 1, {11, 11});
  // Only this enemy stands next to a corps that changes sides. The next one is too far off to be
  // found, and the last is beside the target but belongs to the side being joined.
  CWarCorps* hiddenBeside = At(m_d, 1, {7, 8});
  CWarCorps* hiddenAway = At(m_d, 2, {12, 3});
  CWarCorps* hiddenNewFriend = At(m_a, 1, {6, 7});
  for (CWarCorps* x : {hiddenOwn, hiddenBeside, hiddenAway, hiddenNewFriend}) x->SetFlag(CWarCorps::kHiddenMask, 1);
  m_traitor->SetIncited(true);
  m_traitor->LoyaltyField().Assign(0);
  SeedForDraw(100, 0);
  ASSERT_GT(CWarOrderQueue::BetrayalChance(c, t), 0);
  // A betrayal that succeeds takes a second pass before the stop; one that fails takes a single
  // pass.
  EXPECT_EQ(Run(kOrderBetrayal, t, c), 2);
  EXPECT_TRUE(m_s->IsAttackerSide());
  for (CWarCorps* x : m_s->CorpsList()) EXPECT_TRUE(x->IsSameSide(c));
  EXPECT_EQ(m_traitor->Nation(), m_nation);
  EXPECT_FALSE(hiddenOwn->IsHidden());
  EXPECT_FALSE(hiddenBeside->IsHidden());
  EXPECT_TRUE(hiddenAway->IsHidden());
  EXPECT_TRUE(hiddenNewFriend->IsHidden());
}

TEST_F(StratagemTest, AFailedBetrayalRaisesTheTargetsMorale) {
  CWarCorps* c = At(m_a, 0, {2, 2});
  CWarCorps* t = At(m_s, 0, {7, 7});
  // Having served the inducer's nation before makes the chance 0, so every roll fails and no seed
  // has to be searched for.
  m_traitor->SetFormerNation(g_World.IndexOf(m_nation));
  const std::vector<u16> draws = Ahead({100, 6});
  EXPECT_EQ(Run(kOrderBetrayal, t, c), 1);
  EXPECT_FALSE(m_s->IsAttackerSide());
  EXPECT_EQ(m_traitor->Nation(), m_enemy);
  // The gain is 5 plus a draw from 0 to 5, so morale ends between 85 and 90.
  EXPECT_EQ(SlotOf(t).Morale(), 80 + draws[1] + 5);
}

TEST_F(StratagemTest, ThePupilsMessageOnlyForAPlayersGeneralWithAPupil) {
  const struct {
    bool player, pupil, shown;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  CWarCorps* c = At(m_a, 0, {2, 2});
  CWarCorps* t = At(m_s, 0, {7, 7});
  CGeneral* pupil = g_World.General(70);
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.player) + std::to_string(k.pupil));
    // The army on the defenders' side again, its general back in his nation.
    if (m_s->IsAttackerSide()) m_s->SwitchSide();
    m_traitor->Defect(m_enemyCity, true);
    m_traitor->SetIncited(true);
    m_traitor->LoyaltyField().Assign(0);
    // After the change of sides in an earlier case, a former nation equal to the inducer's would
    // make the chance 0 whatever the roll.
    m_traitor->SetFormerNation(0xFF);
    if (k.player) MakePlayer(m_enemy);
    pupil->KindAssign(k.pupil ? CGeneral::kKindChild : CGeneral::kKindFreeSlot);
    pupil->SetTutor(k.pupil ? g_World.IndexOf(m_traitor) : 0xFFFF);
    SetShown(true);
    s_boxes.clear();
    SeedForDraw(100, 0);
    Portraits([&] { Run(kOrderBetrayal, t, c); });
    SetShown(false);
    EXPECT_TRUE(m_s->IsAttackerSide());
    int shown = 0;
    for (const std::string& b : Boxes()) shown += b == "9387/-1";
    EXPECT_EQ(shown, k.shown ? 1 : 0);
    // The player's mark must not reach the next case, since the last one needs a nation without a
    // player.
    g_World.RemovePlayerNation(m_enemy);
  }
}

// ---- encouragement ----

TEST_F(StratagemTest, AnEncouragementThatHelpsNobodyShows3142AndPlaysNoEvent) {
  SetShown(true);
  CWarCorps* c = At(m_a, 0, {2, 2});
  // With every corps at full morale there is nobody to help, so the order ends after its message
  // in one pass.
  for (CWarCorps* x : m_a->CorpsList()) SlotOf(x).MoraleField().Assign(100);
  int passes = 0;
  const std::string portraits = Portraits([&] { passes = Run(kOrderEncouragement, nullptr, c); });
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(Count(portraits, 3142), 1);
  EXPECT_EQ(std::count(s_events.begin(), s_events.end(), kEventEncouragement), 0);
  // One corps below full morale: it is encouraged and the event plays.
  SlotOf(m_a->Corps(2)).MoraleField().Assign(50);
  const std::string again = Portraits([&] { passes = Run(kOrderEncouragement, nullptr, c); });
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(Count(again, 3142), 0);
  // The list is not emptied between the two runs, so this count covers both and the single event
  // belongs to the second.
  EXPECT_EQ(std::count(s_events.begin(), s_events.end(), kEventEncouragement), 1);
  EXPECT_GT(SlotOf(m_a->Corps(2)).Morale(), 50);
  SetShown(false);
}

TEST_F(StratagemTest, AnOrderWithoutItsCorpsOrTargetChangesNothing) {
  CWarCorps* c = At(m_a, 0, {2, 2});
  CWarCorps* t = At(m_s, 0, {7, 7});
  CWarCorps* away = m_d->Corps(4);
  // This corps still exists in its army but does not stand on the field, which must count the same
  // as having no corps at all.
  away->SetFlag(CWarCorps::kOnFieldMask, 0);
  const u32 state = RandomState();
  const u32 flags = c->Flags();
  for (u32 type : {kOrderAssassination, kOrderConfusion, kOrderBetrayal}) {
    EXPECT_EQ(Run(type, nullptr, c), 1);
    EXPECT_EQ(Run(type, t, nullptr), 1);
    EXPECT_EQ(Run(type, away, c), 1);
  }
  for (u32 type : {kOrderAmbush, kOrderEncouragement}) {
    EXPECT_EQ(Run(type, nullptr, nullptr), 1);
    EXPECT_EQ(Run(type, nullptr, away), 1);
  }
  // Compared once after all the runs: an unchanged state means that none of these orders drew a
  // random number, not even for a roll that failed.
  EXPECT_EQ(RandomState(), state);
  EXPECT_EQ(c->Flags(), flags);
  EXPECT_FALSE(away->IsHidden());
}

TEST_F(StratagemTest, ABetrayalOfAMainArmysGeneralFails) {
  CWarCorps* c = At(m_a, 0, {2, 2});
  CWarCorps* t = At(m_d, 1, {7, 7});
  m_enemyLeader->SetIncited(true);
  m_enemyLeader->LoyaltyField().Assign(0);
  // Incited, without loyalty and facing a roll of 0, he would be won over in a support army; here
  // the chance itself is 0, and 0 is not below 0.
  SeedForDraw(100, 0);
  EXPECT_EQ(Run(kOrderBetrayal, t, c), 1);
  EXPECT_FALSE(m_d->IsAttackerSide()) << "the defenders keep their one main army";
  EXPECT_EQ(m_enemyLeader->Nation(), m_enemy);
  EXPECT_EQ(m_armies.MainArmyOfSide(kSideAttackers), m_a);
}
