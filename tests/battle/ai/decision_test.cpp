// The corps decision: the balance of forces, the food rule, the threat zones, the garrison's
// new corps, the confused and the rampaging corps, and a corps acting again unchanged.
#include <gtest/gtest.h>

#include "battle/ai/ai_fixture.h"
#include "battle/forces/WarArmy.h"
#include "units/army/ArmyUnit.h"
#include "world/city/City.h"

namespace {

using DecisionTest = AITest;

}  // namespace

// The rows sit on both sides of the limits at two to one and five to one, which belong to the
// stronger row. Field attackers get 1 at 500 to 100 but 4 at 499 to 100; field defenders get 5 at
// 200 to 100 but 4 at 199 to 100. The same limits hold with the weights reversed.
TEST_F(DecisionTest, ClassifyForcesAtTheTablesMultiples) {
  struct Case {
    // The attackers' sum and the defenders' sum, whichever side is asking.
    u32 a, d;
    // The expected tactics for one pair of sums, by field or siege (third argument) and by
    // attacker or defender (fourth argument).
    u8 field, fieldDefender, siege, siegeDefender;
  };
  // The last row has both sums zero. It counts as the attackers' five to one, not as a balance.
  const Case cases[] = {
      {500, 100, 1, 8, 2, 7}, {499, 100, 4, 5, 2, 7}, {200, 100, 4, 5, 2, 7}, {199, 100, 4, 4, 6, 7},
      {100, 500, 5, 1, 8, 3}, {100, 499, 5, 4, 6, 3}, {100, 200, 5, 4, 6, 3}, {100, 199, 4, 4, 6, 7},
      {0, 0, 1, 8, 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " : " + std::to_string(c.d));
    EXPECT_EQ(ClassifyForces(c.a, c.d, false, true), c.field);
    EXPECT_EQ(ClassifyForces(c.a, c.d, false, false), c.fieldDefender);
    EXPECT_EQ(ClassifyForces(c.a, c.d, true, true), c.siege);
    EXPECT_EQ(ClassifyForces(c.a, c.d, true, false), c.siegeDefender);
  }
}

TEST_F(DecisionTest, AssessForcesWithBothSumsZeroTakesTheFirstRowAndRebuildsTheMap) {
  CWarCorps* k = One(true, 0, P(7, 7));
  CWarCorps* e = One(false, 0, P(7, 3));
  // Off the field neither corps adds to its side's sum, so both sums are zero although both armies
  // have a corps.
  k->SetFlag(CWarCorps::kOnFieldMask, 0);
  e->SetFlag(CWarCorps::kOnFieldMask, 0);
  // A leftover value that AssessForces must wipe; otherwise threats from earlier decisions would
  // stay in the map.
  Danger(1, 1, 9);
  EXPECT_EQ(m_ai.AssessForces(*k, false), 1);
  EXPECT_EQ(m_ai.AssessForces(*e, false), 8);
  EXPECT_EQ(m_ai.Danger(P(1, 1)), CWarAIState::kBaseDanger);
  // The sums are still zero, so the change from 1 and 8 to 2 and 7 comes from the siege alone.
  SetSiege(true);
  EXPECT_EQ(m_ai.AssessForces(*k, false), 2);
  EXPECT_EQ(m_ai.AssessForces(*e, false), 7);
}

TEST_F(DecisionTest, AssessForcesMarksTheEnemysThreatUnlessForAdvice) {
  CWarCorps* k = One(true, 0, P(7, 7));
  CWarCorps* e = One(false, 0, P(7, 3));
  // The facing gives the threat its direction. Rows grow to the south, so (7, 4) lies ahead of the
  // enemy.
  e->SetFacing(kWarSouth);
  // With true the balance is assessed but the danger map gets no threat. This call comes first,
  // while the map holds nothing from a real assessment.
  m_ai.AssessForces(*k, true);
  EXPECT_EQ(m_ai.Danger(P(7, 3)), CWarAIState::kBaseDanger);
  m_ai.AssessForces(*k, false);
  EXPECT_GT(m_ai.Danger(P(7, 3)), CWarAIState::kBaseDanger);
  EXPECT_GT(m_ai.Danger(P(7, 4)), CWarAIState::kBaseDanger);  // ahead of it
  EXPECT_EQ(m_ai.Danger(P(7, 0)), CWarAIState::kBaseDanger);  // three behind it
  // A hidden enemy marks nothing.
  e->SetFlag(CWarCorps::kHiddenMask, 1);
  // The previous call raised (7, 3), so the base value here also shows that the map was rebuilt.
  m_ai.AssessForces(*k, false);
  EXPECT_EQ(m_ai.Danger(P(7, 3)), CWarAIState::kBaseDanger);
}

// With true, strength 501 puts 24 on the corps' own cell and 12, 6, 4 and 3 on the cells ahead,
// which is 24 divided by 2, 4, 6 and 8; behind it only 4 and 3 are left. With false the map falls
// instead, starting from 12, and the long arm lies behind the corps: a friend shelters the cells
// at its back.
TEST_F(DecisionTest, MarkCorpsThreatAheadAndBehindAFriend) {
  CWarCorps* c = One(true, 0, P(7, 7));
  c->SetFacing(kWarNorth);
  // Differences from the base, as int, so that a lowered cell reads as a negative number.
  const auto at = [&](int x, int y) { return static_cast<int>(m_ai.Danger(P(x, y))) - CWarAIState::kBaseDanger; };
  m_ai.MarkCorpsThreat(*c, 501, true);
  EXPECT_EQ(at(7, 7), 24);
  EXPECT_EQ(at(7, 6), 12);
  EXPECT_EQ(at(7, 5), 6);
  EXPECT_EQ(at(8, 7), 6);
  EXPECT_EQ(at(7, 4), 4);
  EXPECT_EQ(at(7, 3), 3);
  EXPECT_EQ(at(7, 8), 4);
  EXPECT_EQ(at(7, 9), 3);
  EXPECT_EQ(at(7, 10), 0);
  // Refilled so that the falling shape is measured alone and not on top of the rising one.
  m_ai.FillDanger(CWarAIState::kBaseDanger);
  m_ai.MarkCorpsThreat(*c, 501, false);
  EXPECT_EQ(at(7, 7), -12);
  EXPECT_EQ(at(7, 8), -6);
  EXPECT_EQ(at(7, 9), -3);
  EXPECT_EQ(at(7, 10), -2);
  EXPECT_EQ(at(7, 11), -1);
  EXPECT_EQ(at(7, 6), -2);
  // Base 4 for 100 and below.
  m_ai.FillDanger(CWarAIState::kBaseDanger);
  // The own cell takes twice the base and the next cell ahead takes it once, so base 4 gives 8 and
  // 4.
  m_ai.MarkCorpsThreat(*c, 100, true);
  EXPECT_EQ(at(7, 7), 8);
  EXPECT_EQ(at(7, 6), 4);
  // At the corner only the offsets on the field count.
  Fresh();
  c = One(true, 0, P(0, 0));
  c->SetFacing(kWarNorth);
  m_ai.MarkCorpsThreat(*c, 501, true);
  int total = 0;
  // The sum runs over the whole field, so an offset beyond the edge that landed on some other row
  // would show up here.
  for (int i = 0; i < kWarCellCount; ++i) total += m_ai.Danger(WarCellPoint(i)) - CWarAIState::kBaseDanger;
  EXPECT_EQ(total, 24 + 6 + 3 * 4 + 4 * 3);
}

TEST_F(DecisionTest, ChooseTacticFoodRuleAtItsLimits) {
  struct Case {
    const char* what;
    u32 day;
    u16 food;  // the attackers' food for 600 soldiers: food / 10 days
    bool attacks;
  };
  // The rows come in pairs around the limit, and the limit falls as the days pass: four days of
  // food still force an attack on day 1, while two days are already enough on day 8.
  const Case cases[] = {
      {"day 8, one day of food", 8, 10, true},
      {"day 8, two days of food", 8, 20, false},
      {"day 1, four days", 1, 40, true},
      {"day 1, five days", 1, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    g_World.Battle().SetDayCounter(c.day);
    CWarCorps* k = One(true, 0, P(7, 7));
    SlotOf(k).SoldiersField().Assign(600);
    k->ArmyUnit()->FoodField() = c.food;
    One(false, 0, P(7, 2));
    // What the balance of forces says without the food rule. A corps with enough food must get
    // this answer unchanged.
    const u8 assessed = m_ai.AssessForces(*k, false);
    EXPECT_EQ(m_ai.ChooseTactic(*k), c.attacks ? 1 : assessed);
    SetSiege(true);
    // In a siege the hungry attacker storms with 2. The other rows are assessed again because the
    // table answers differently in a siege.
    EXPECT_EQ(m_ai.ChooseTactic(*k), c.attacks ? 2 : m_ai.AssessForces(*k, false));
    SetSiege(false);
  }
  // The enemy starves first: the defenders wait in the castle.
  Fresh();
  SetSiege(true);
  g_World.Battle().SetDayCounter(1);
  CWarCorps* k = One(false, 0, P(7, 7));
  CWarCorps* a = One(true, 0, P(7, 2));
  SlotOf(a).SoldiersField().Assign(600);
  // Food for three days on day 1, which is under the limit shown above, but now it is the other
  // side that decides.
  a->ArmyUnit()->FoodField() = 30;
  EXPECT_EQ(m_ai.ChooseTactic(*k), 7);
  SetSiege(false);
  EXPECT_EQ(m_ai.ChooseTactic(*k), 5);
  // The day is kept in g_World and not in the field, so it is put back at the end.
  g_World.Battle().SetDayCounter(0);
}

TEST_F(DecisionTest, BranchFiveSkirmishesInTheFieldAndSupportArmiesNeverWithdraw) {
  CWarCorps* k = One(true, 5, P(7, 7));
  SlotOf(k).SoldiersField().Assign(600);
  // A tenth of a day's food, far below the limits at which a branch 0 corps attacks.
  k->ArmyUnit()->FoodField() = 1;
  One(false, 0, P(7, 2));
  EXPECT_EQ(m_ai.ChooseTactic(*k), 5);
  // A defending support army overwhelmed: the table says 8, it skirmishes (5) or, in a siege,
  // the attacker's cautious siege (6).
  Fresh();
  std::vector<CWarCorps*> strong = Side(true, {{13, P(7, 2)}, {13, P(8, 2)}, {13, P(9, 2)}, {13, P(6, 2)}});
  CArmyUnit* unit = Unit(9, m_enemyLeader, {{0, 30, 10, 10}}, 1000, P(76, 60));
  CWarArmy* support = Join(unit, false, true);
  CWarCorps* weak = support->Corps(0);
  Place(weak, P(7, 12));
  m_day.AddTail(weak);
  // The override below means something only if the table really answers 8, so the test stops here
  // otherwise.
  ASSERT_EQ(m_ai.AssessForces(*weak, false), 8);
  EXPECT_EQ(m_ai.ChooseTactic(*weak), 5);
  SetSiege(true);
  EXPECT_EQ(m_ai.AssessForces(*weak, false), 7);
  SetSiege(false);
  (void)strong;
}

// Adds a small castle to the decision fixture, with the palace at (7, 2), the gate at (7, 4) and
// the defending commander between them at (7, 3). Its city can pay for a new corps, so a test need
// change just one condition to see it refused.
class GarrisonTest : public DecisionTest {
 protected:
  void SetUp() override {
    DecisionTest::SetUp();
    SetSiege(true);
    Build({"...............", "......ccc......", "......cPc......", "......ccc......", "......cGc......"});
    // The castle's deployment zone.
    for (const CMapPoint& p : {P(6, 1), P(7, 1), P(8, 1), P(6, 3)})
      m_field->Cell(p).MarksField() = static_cast<u8>(0xF0 | CWarCell::kMarkCastle);
    m_commander = One(false, 0, P(7, 3));
    CCity* city = m_commander->ArmyUnit()->HomeCity();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a null
    // city.
    ASSERT_NE(city, nullptr);
    city->SoldiersField() = 500;
    city->GoldField() = 5000;
    city->BranchesField() = 1;  // branch 0 only
    // Raising a corps costs one attack: 2 becomes 1 on success and stays 2 on a refusal.
    m_commander->SetFlag(CWarCorps::kAttacksLeftMask, 2);
  }
  CWarCorps* m_commander = nullptr;
};

TEST_F(GarrisonTest, RaisesACorpsOnTheMostDangerousFreeCastleCell) {
  // The one castle cell set above the others, so the choice must follow the danger and not the
  // order of the cells.
  Danger(8, 1, 3000);
  ASSERT_TRUE(m_ai.RaiseGarrisonCorps(*m_commander));
  CWarCorps* raised = m_commander->Army()->Corps(1);
  ASSERT_NE(raised, nullptr);
  EXPECT_EQ(Cell(raised->Position()), "8,1");
  EXPECT_TRUE(raised->IsOnField());
  // The new corps joins the day's list but is already done, so it does not act on the day it is
  // raised.
  EXPECT_TRUE(raised->IsDone());
  EXPECT_GT(raised->Soldiers(), 0);
  EXPECT_GE(m_day.Find(raised), 0);
  EXPECT_EQ(m_commander->AttacksLeft(), 1);
  EXPECT_EQ(g_World.Battle().SubState(), kSubStateOrdersSet);
  EXPECT_TRUE(s_sounds.empty());  // not shown
}

TEST_F(GarrisonTest, SoundAndRefreshWhenShown) {
  SetShown(true);
  s_situationVisible = true;
  ASSERT_TRUE(m_ai.RaiseGarrisonCorps(*m_commander));
  EXPECT_EQ(s_sounds, std::vector<int>{36});
  EXPECT_EQ(s_refreshes, 1);
  SetShown(false);
}

TEST_F(GarrisonTest, Refusals) {
  const char* const cases[] = {"five filled slots", "fewer than 100 soldiers in the city", "too little gold",
                               "no free castle cell"};
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(cases[c]);
    // The fixture is rebuilt by hand so that the refusals do not add up. The last SetUp is matched
    // by the TearDown that the framework runs after the body.
    TearDown();
    SetUp();
    CArmyUnit* unit = m_commander->ArmyUnit();
    CCity* city = unit->HomeCity();
    // The divisor of the price. With both levels at 0 it is 200, the price is 10 * (3000 / 200) =
    // 150 gold, and case 2 leaves the city 149.
    const u32 tech = city->TechLevel(CCity::kTechWeapons) + city->TechLevel(CCity::kTechTactics) + 200u;
    switch (c) {
      case 0:
        for (u32 i = 0; i < 5; ++i) {
          unit->TroopSlot(i).BranchField().Assign(0);
          unit->TroopSlot(i).SoldiersField().Assign(100);
        }
        break;
      case 1: city->SoldiersField() = 99; break;
      case 2: city->GoldField() = static_cast<u16>(10 * (3000 / tech) - 1); break;
      default:
        // Clears the upper four mark bits on the whole field, the ones SetUp gave to the castle
        // cells.
        for (int i = 0; i < kWarCellCount; ++i) m_field->Cell(i).MarksField() &= static_cast<u8>(~0xF0);
        break;
    }
    // A refusal must leave no trace: neither a corps in the list nor a spent attack.
    const int corps = m_commander->Army()->CorpsList().GetCount();
    EXPECT_FALSE(m_ai.RaiseGarrisonCorps(*m_commander));
    EXPECT_EQ(m_commander->Army()->CorpsList().GetCount(), corps);
    EXPECT_EQ(m_commander->AttacksLeft(), 2);
  }
}

TEST_F(DecisionTest, AConfusedCorpsDecidesLikeAnyOtherARampagingOneCharges) {
  CWarCorps* k = One(true, 0, P(7, 7), 10);
  CWarCorps* e = One(false, 0, P(7, 4));
  k->SetState(CWarCorps::kConfused);
  m_field->ComputeMoveRange(*k);
  DecideCorpsAction(&m_ai, k);
  EXPECT_NE(m_ai.Tactic(), 0);
  for (const std::string& s : Orders()) EXPECT_NE(s.substr(0, 1), "4") << s;
  Queue().Clear();
  k->SetState(CWarCorps::kRampaging);
  m_field->ComputeRampageRange(*k);
  e->SetMark(CWarFieldObject::kMarkContactTarget, true);
  // A new state, because the first one still holds the tactic chosen for the confused corps.
  // Tactic 0 here means that the rampage went past the choice of a tactic.
  CWarAIState fresh;
  DecideCorpsAction(&fresh, k);
  EXPECT_EQ(fresh.Tactic(), 0);
  ASSERT_GE(Queue().GetCount(), 2);
  // The stop is the last order, so the charge is the one before it.
  EXPECT_EQ(Orders()[Orders().size() - 2], "4:#0");
}

TEST_F(DecisionTest, ACorpsActingAgainUnchangedIsDoneForTheDay) {
  // No attacks and no room: it holds, and holding again would never end its turn.
  CWarCorps* k = One(true, 0, P(7, 7), 0, 0);
  One(false, 0, P(7, 2));
  m_field->ComputeMoveRange(*k);
  DecideCorpsAction(&m_ai, k);
  EXPECT_FALSE(k->IsDone());
  m_field->ComputeMoveRange(*k);
  // The second decision finds nothing changed since the first. It ends the corps' day and queues
  // nothing, so the queue still holds the single stop.
  DecideCorpsAction(&m_ai, k);
  EXPECT_TRUE(k->IsDone());
  EXPECT_EQ(Orders(), std::vector<std::string>{"0"});
  // Once it has moved or spent an attack it decides anew.
  EXPECT_TRUE(m_ai.RepeatsWithoutProgress(*k));
  // A change in movement is enough to count as progress.
  SetMovement(k, 10, 4);
  EXPECT_FALSE(m_ai.RepeatsWithoutProgress(*k));
  k->SetFlag(CWarCorps::kAttacksLeftMask, 1);
  EXPECT_FALSE(m_ai.RepeatsWithoutProgress(*k));
  Place(k, P(7, 8));
  EXPECT_FALSE(m_ai.RepeatsWithoutProgress(*k));
}
