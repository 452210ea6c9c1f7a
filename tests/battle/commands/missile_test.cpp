// Missile fire: the volley's strength and its loss by distance, the volley specialty, stones
// with their draw, the fire after fire arrows, and the palace felled by stones.
#include "battle/commands/commands_fixture.h"

namespace {

// SetUp hooks the animator so that each event handed to it is recorded by type and builds no
// animation. The record is static and has to be cleared before each test, or the counts would
// include earlier ones.
class MissileTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    s_events.clear();
    CScriptedAnimator::s_build = [](const CWarOrder& o) {
      s_events.push_back(o.m_type);
      return FALSE;
    };
  }
  // The shooter A0 facing north, the distance south of the target D0 on (6, 4).
  void Aim(int distance) {
    // Rows grow to the south, so a distance of 2 puts the shooter on (6, 6), two cells below the
    // target.
    MoveTo(D(0), CMapPoint(6, 4));
    D(0)->SetFacing(kWarSouth);
    MoveTo(A(0), CMapPoint(6, static_cast<s16>(4 + distance)));
    A(0)->SetFacing(kWarNorth);
  }
  // Gives the strength a test expects before any loss by distance. The shooter's power is taken
  // for the weapon, with fire arrows counted as archery, while the target's is taken for archery
  // whatever the weapon. Call it before the striking pass, while both corps are still as the
  // strike will find them.
  static u16 Volley(u32 command, CWarCorps* shooter, CWarCorps* target) {
    const u32 own = command == kOrderStones ? kWarCommandCatapult
                    : command == kOrderCannon ? kWarCommandCannon
                                              : kWarCommandArchery;
    return CWarOrderQueue::MissileDamage(command, shooter->CommandPower(own),
                                         target->CommandPower(kWarCommandArchery, shooter));
  }
  // Tries seeds from 1 upwards and leaves the generator at the first one whose next draw is the
  // wanted value. A value that the range cannot give would make the loop endless.
  static void SeedFirstDraw(u16 range, u16 value) {
    for (u32 seed = 1;; ++seed) {
      SeedRandom(seed);
      if (Ahead({range})[0] == value) return;
    }
  }
  static WarOrderArg Arg(const void* p) { return reinterpret_cast<WarOrderArg>(p); }
  static inline std::vector<u32> s_events;
};

}  // namespace

TEST_F(MissileTest, TheVolleysStrength) {
  struct Case {
    u32 command;
    u32 a;
    u32 d;
    u16 v;
  };
  // The first two rows differ in the target's power alone: 120 against 0 brings a shooter of 200
  // down from 270 to 70.
  const Case cases[] = {
      {kOrderArchery, 200, 120, 70},      // the target's strength at the reach adds nothing
      {kOrderArchery, 200, 0, 270},       {kOrderArchery, 40, 60, 60},
      {kOrderFireArrows, 100, 30, 160},   {kOrderStones, 100, 100, 160},
      {kOrderCannon, 300, 250, 80},       // past the cannon's reach: the base alone
      {kOrderCannon, 1000, 0, 665},       // the cap of 400
  };
  for (const Case& c : cases)
    EXPECT_EQ(CWarOrderQueue::MissileDamage(c.command, c.a, c.d), c.v) << c.command << " " << c.a << " " << c.d;
}

TEST_F(MissileTest, TheLossByDistance) {
  // The values fit a loss of one eighth for each cell past the first: 200 × (9 - 2) / 8 = 175 and
  // 200 × (9 - 5) / 8 = 100. Nothing is left from 9 cells on, and a halved volley rounds down, 175
  // to 87.
  EXPECT_EQ(CWarOrderQueue::ArrowLoss(200, 1, false), 200);
  EXPECT_EQ(CWarOrderQueue::ArrowLoss(200, 2, false), 175);
  EXPECT_EQ(CWarOrderQueue::ArrowLoss(200, 5, false), 100);
  EXPECT_EQ(CWarOrderQueue::ArrowLoss(200, 2, true), 87);
  EXPECT_EQ(CWarOrderQueue::ArrowLoss(200, 9, false), 0);
  EXPECT_EQ(CWarOrderQueue::ArrowLoss(200, 12, false), 0);
  // Stones and cannon: one draw of the distance.
  for (int distance : {0, 1}) {
    // The draw is made even at 0 and 1 cells, where it cannot change the result. Leaving it out
    // would shift the random numbers that follow.
    const u32 before = RandomState();
    EXPECT_EQ(CWarOrderQueue::ThrownLoss(200, distance), 100);
    EXPECT_EQ(DrawsBetween(before, RandomState()), 1);
  }
  SeedFirstDraw(5, 0);
  // The share is (draw + 1) / distance, then halved. At five cells a draw of 0 gives 200 / 5 / 2 =
  // 20 and a draw of 4 gives the full half, 100. For 199 and a draw of 2, 199 × 3 / 5 = 119,
  // halved to 59.
  EXPECT_EQ(CWarOrderQueue::ThrownLoss(200, 5), 20);
  SeedFirstDraw(5, 4);
  EXPECT_EQ(CWarOrderQueue::ThrownLoss(200, 5), 100);
  SeedFirstDraw(5, 2);
  EXPECT_EQ(CWarOrderQueue::ThrownLoss(199, 5), 59);
}

TEST_F(MissileTest, UnseenArrowsTakeOnePhaseAPassAndTheirDraws) {
  Aim(2);
  D(0)->SetMark(CWarFieldObject::kMarkBurning, true);
  const u16 v = Volley(kOrderArchery, A(0), D(0));
  Queue().Enqueue(kOrderArchery, Arg(D(0)), A(0));
  Queue().EnqueueStop();
  std::vector<int> draws;
  std::vector<int> phases;
  for (int i = 0; i < 4; ++i) {
    const u32 before = RandomState();
    EXPECT_TRUE(Queue().Step());
    draws.push_back(DrawsBetween(before, RandomState()));
    phases.push_back(Queue().Phase());
  }
  // The strike and its two draws fall in the second pass, and phase 0 after the fourth marks the
  // order as finished.
  EXPECT_EQ(draws, (std::vector<int>{0, 2, 0, 0}));
  EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(D(0)->Soldiers(), 500 - CWarOrderQueue::ArrowLoss(v, 2, false));
  EXPECT_EQ(A(0)->Soldiers(), 500);
  EXPECT_EQ(A(0)->AttacksLeft(), 1);
  EXPECT_FALSE(Queue().Step());
}

TEST_F(MissileTest, TheVolleySpecialtyShootsTwiceTheFirstHalved) {
  Aim(2);
  SetShown(true);
  m_leader->GainSpecialty(8);
  D(0)->SetMark(CWarFieldObject::kMarkBurning, true);
  Queue().Enqueue(kOrderArchery, Arg(D(0)), A(0));
  Queue().EnqueueStop();
  std::string shown = Portraits([&] {
    Queue().Step();
    // The first pass sets the volley flag, under which the next strike is halved. After that
    // volley the flag is cleared and the phase goes back to 1 instead of 0, so the same order
    // strikes again at full strength.
    EXPECT_TRUE(A(0)->Has(CWarCorps::kVolleyMask));
    u16 v = Volley(kOrderArchery, A(0), D(0));
    Queue().Step();
    EXPECT_EQ(D(0)->Soldiers(), 500 - CWarOrderQueue::ArrowLoss(v, 2, true));
    const u16 after = D(0)->Soldiers();
    Queue().Step();
    Queue().Step();
    EXPECT_EQ(Queue().Phase(), 1) << "the second volley";
    EXPECT_FALSE(A(0)->Has(CWarCorps::kVolleyMask));
    // The strength is worked out again because the first volley has already cost the target
    // soldiers.
    v = Volley(kOrderArchery, A(0), D(0));
    Queue().Step();
    EXPECT_EQ(D(0)->Soldiers(), after - CWarOrderQueue::ArrowLoss(v, 2, false));
    while (Queue().Step()) {
    }
  });
  EXPECT_EQ(Count(shown, "M3112"), 1);
  EXPECT_EQ(Count(shown, "M3098"), 1);
  int volleys = 0;
  for (u32 e : s_events) volleys += e == kEventArchery;
  EXPECT_EQ(volleys, 2);
  // One attack is left, as after the single volley in the test above, so the second volley costs
  // nothing more.
  EXPECT_EQ(A(0)->AttacksLeft(), 1);
}

TEST_F(MissileTest, StonesAtOneAndFiveCells) {
  for (int distance : {1, 5}) {
    SCOPED_TRACE(distance);
    Aim(distance);
    SlotOf(D(0)).SoldiersField().Assign(500);
    D(0)->SetMark(CWarFieldObject::kMarkBurning, true);
    Queue().Enqueue(kOrderStones, Arg(D(0)), A(0));
    Queue().EnqueueStop();
    Queue().Step();
    const u16 v = Volley(kOrderStones, A(0), D(0));
    // Seeded between the first pass and the striking one, so that the strike gets this draw. The
    // largest draw, distance - 1, gives the full share at both distances, which leaves v / 2.
    SeedFirstDraw(static_cast<u16>(distance), static_cast<u16>(distance - 1));
    Queue().Step();
    EXPECT_EQ(D(0)->Soldiers(), 500 - v / 2);
    Run();
  }
  Aim(5);
  SlotOf(D(0)).SoldiersField().Assign(500);
  Queue().Enqueue(kOrderStones, Arg(D(0)), A(0));
  Queue().Step();
  const u16 v = Volley(kOrderStones, A(0), D(0));
  SeedFirstDraw(5, 0);
  Queue().Step();
  EXPECT_EQ(D(0)->Soldiers(), 500 - ((v / 5) / 2)) << "the least of five";
}

TEST_F(MissileTest, ABurningTargetIsNotRolledForFireAgain) {
  for (bool burning : {true, false}) {
    SCOPED_TRACE(burning);
    Aim(2);
    D(0)->SetMark(CWarFieldObject::kMarkBurning, burning);
    D(0)->SetState(CWarCorps::kNormal);
    A(0)->SetFlag(CWarCorps::kAttacksLeftMask, 2);
    Queue().Enqueue(kOrderFireArrows, Arg(D(0)), A(0));
    Queue().EnqueueStop();
    // Three passes bring the order to phase 3; the fire is rolled in the fourth, so the draws are
    // counted around that one alone.
    for (int i = 0; i < 3; ++i) Queue().Step();
    ASSERT_EQ(Queue().Phase(), 3);
    const u32 before = RandomState();
    Queue().Step();
    const int draws = DrawsBetween(before, RandomState());
    if (burning)
      EXPECT_EQ(draws, 0);
    else
      EXPECT_GE(draws, 1) << "the fire is rolled";
    Run();
  }
}

TEST_F(MissileTest, StonesFellThePalaceAndTheDefendersWithdraw) {
  CWarInstallation* palace = m_field->Installations().AddTail(new CWarInstallation(*m_field));
  palace->SetVariant(1);
  palace->PlaceAt(CMapPoint(6, 4));
  // With a defence of 1 the first stones bring the palace down, and its fall takes the three
  // defending corps off the field.
  palace->SetDefence(1);
  MoveTo(A(0), CMapPoint(6, 5));
  Queue().Enqueue(kOrderStones, Arg(palace), A(0));
  Queue().EnqueueStop();
  Run();
  EXPECT_EQ(palace->Defence(), 0);
  for (u32 i = 0; i < 3; ++i) EXPECT_FALSE(D(i)->IsOnField());
  // The cannon on a gate: the order ends with the gate.
  CWarInstallation* gate = m_field->Installations().AddTail(new CWarInstallation(*m_field));
  gate->SetVariant(15);
  gate->PlaceAt(CMapPoint(7, 5));
  gate->SetDefence(800);
  const u16 before = gate->Defence();
  // Two attacks are set so that the one left afterwards shows that the cannon's order cost exactly
  // one.
  A(0)->SetFlag(CWarCorps::kAttacksLeftMask, 2);
  Queue().Enqueue(kOrderCannon, Arg(gate), A(0));
  Queue().EnqueueStop();
  Run();
  EXPECT_LT(gate->Defence(), before);
  EXPECT_EQ(A(0)->AttacksLeft(), 1);
}
