// The action animator: the step lists of the events, the frames they make, the sound channel
// and the display effects.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/frame/Tarvas3Doc.h"
#include "battle/field/WarGeometry.h"
#include "battle/flow/flow_fixture.h"
#include "battle/screen/WarScreens.h"

namespace {

// Starts a real shown battle through the flow fixture, then works on an animator of its own, m_a.
// Most tests build a step list for one order and read it back with Frames, Params and CountCode;
// the later ones play the steps and look at the requests and at the corps' display state.
class WarAnimatorTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // Added before the field begins and taken out again in TearDown, because the world outlives
    // the test.
    g_World.AddPlayerNation(m_nation);
    ASSERT_TRUE(BeginField({{0, 500}, {0, 300}}, {{0, 400}}));
    ASSERT_TRUE(TickUntil(kBattleDayStart));
    ASSERT_TRUE(g_World.Battle().IsShown());
    m_c = Main(kSideAttackers)->Corps(0);
    m_t = Main(kSideDefenders)->Corps(0);
    ASSERT_NE(m_c, nullptr);
    ASSERT_NE(m_t, nullptr);
  }
  void TearDown() override {
    // m_doc dies with the fixture, so the world must not keep pointing at it.
    if (g_World.DocumentField() == &m_doc) g_World.DocumentField() = nullptr;
    g_World.RemovePlayerNation(m_nation);
    FlowTest::TearDown();
  }
  // The corps takes a branch of the kind.
  static void GiveKind(CWarCorps* corps, u8 kind) {
    // Tries the branches upward and leaves the corps on the first one of the kind. Without a match
    // the corps stays on the last branch tried, and the test goes on after the recorded failure.
    for (u32 b = 0; b < CWarCorps::kNoBranch; ++b) {
      corps->SetBranchIndex(b);
      if (corps->BranchKind() == kind) return;
    }
    ADD_FAILURE() << "no branch of kind " << int(kind);
  }
  // Does not enter the corps as the cell's occupant, as the forces fixture does.
  static void Place(CWarCorps* corps, int x, int y) {
    corps->PlaceAt(CMapPoint(static_cast<s16>(x), static_cast<s16>(y)));
  }
  std::vector<u32> Frames() const {
    std::vector<u32> v;
    // Code 255 ends a frame. Its object value is then a plain number, not a pointer, and the
    // frame's time is that number plus the parameter: (10, 255, 5) lasts 15.
    for (const CWarAnimStep& s : m_a.Steps())
      if (s.m_code == 255) v.push_back(static_cast<u32>(s.m_object) + s.m_param);
    return v;
  }
  // Keeps the list's order. A null object finds the steps that belong to no object.
  std::vector<int> Params(u8 code, const void* object) const {
    std::vector<int> v;
    for (const CWarAnimStep& s : m_a.Steps())
      if (s.m_code == code && s.m_object == reinterpret_cast<std::uintptr_t>(object)) v.push_back(s.m_param);
    return v;
  }
  int CountCode(u8 code) const {
    int n = 0;
    for (const CWarAnimStep& s : m_a.Steps()) n += s.m_code == code;
    return n;
  }
  // What the argument holds depends on the type: a packed cell for a step, a pointer to the target
  // for a shot, a pointer to a list for leaving. Tests that count steps over several builds reset
  // m_a in between.
  BOOL Build(u32 type, WarOrderArg argument, CWarCorps* corps) { return m_a.BuildActionAnimation(CWarOrder(type, argument, corps)); }
  // PlayAnimationStep refuses to play off the war display, so a test that plays steps calls this
  // first.
  void WarDocument() {
    m_doc.SetDisplayMode(CTarvas3Doc::kDisplayBattle);
    g_World.DocumentField() = &m_doc;
  }

  CWarCorps* m_c = nullptr;
  CWarCorps* m_t = nullptr;
  CWarAnimator m_a;
  CTarvas3Doc m_doc;
};

TEST(ISqrt32, FloorOfTheRoot) {
  // The result is the largest r with r * r not above x: 268 * 268 is 71824, so 71823 still gives
  // 267. The 72000 is 240 * 240 + 120 * 120, the squared length of the volley's flight below. The
  // largest input checks that nothing overflows, as 65536 squared no longer fits 32 bits.
  const std::pair<u32, u32> cases[] = {{0, 0},     {1, 1},         {2, 1},          {3, 1},    {4, 2},
                                       {15, 3},    {16, 4},        {17, 4},         {72000, 268}, {71823, 267},
                                       {1u << 30, 32768}, {0xFFFFFFFFu, 65535}, {65536, 256}};
  for (const auto& [x, r] : cases) EXPECT_EQ(ISqrt32(x), r) << x;
}

// FALSE comes with an empty list here, but TRUE does not promise any steps, as the last two builds
// show.
TEST_F(WarAnimatorTest, TypesWithoutAnAnimationAppendNothing) {
  for (u32 type : {5u, 11u, 12u, 13u, 19u, 20u, 21u, 26u, 27u, 29u, 40u, 48u, 52u, 64u, 66u, 100u}) {
    EXPECT_FALSE(Build(type, 0, m_c)) << type;
    EXPECT_TRUE(m_a.Steps().empty()) << type;
  }
  CWarCorpsList empty;
  EXPECT_FALSE(Build(kEventLeaveField, reinterpret_cast<WarOrderArg>(&empty), nullptr)) << "no division by an empty list";
  EXPECT_TRUE(m_a.Steps().empty());
  // A move variant above 4 and an attack on nothing: TRUE with nothing appended.
  EXPECT_TRUE(Build(OrderWithVariant(kEventStep, 5), 0, m_c));
  EXPECT_TRUE(Build(kEventNormalAttack, 0, m_c));
  EXPECT_TRUE(m_a.Steps().empty());
}

TEST_F(WarAnimatorTest, AStepIntoTheNextCellByKind) {
  struct Case {
    u8 kind;
    u32 ms;
    std::vector<int> counters;
    int dust;
  } const cases[] = {{3, 20, {0, 1, 1, 0, 0, 1}, 1}, {0, 40, {1, 0, 1, 0, 1, 0}, 0}};
  // Both kinds take six timed frames and a closing one of 0, so kind 3 crosses the cell in 120 ms
  // and kind 0 in 240 ms. Only kind 3 leaves an effect behind.
  for (const Case& c : cases) {
    m_a.Reset();
    GiveKind(m_c, c.kind);
    m_c->SetFlag(CWarCorps::kAboardMask, 0);
    // One cell east of where the corps stands now, read anew for each case.
    const CMapPoint to(static_cast<s16>(m_c->Position().x + 1), m_c->Position().y);
    ASSERT_TRUE(Build(kEventStep, PackCell(to.x, to.y), m_c));
    EXPECT_EQ(Params(1, m_c), c.counters) << int(c.kind);
    EXPECT_EQ(Frames(), (std::vector<u32>{c.ms, c.ms, c.ms, c.ms, c.ms, c.ms, 0})) << int(c.kind);
    EXPECT_EQ(m_a.Effects().GetCount(), c.dust);
    // The last move ends on the target cell's picture position.
    const CWarAnimStep* last = nullptr;
    // Runs through the whole list and keeps the latest match, since the closing frame comes after
    // the last move.
    for (const CWarAnimStep& s : m_a.Steps())
      if (s.m_code == 1) last = &s;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_point, CMapPoint(CellToScreenPoint(to).x, static_cast<s16>(CellToScreenPoint(to).y - 32)));
    EXPECT_EQ(CountCode(64), 0) << "no water crossed";
  }
}

TEST_F(WarAnimatorTest, AVolleyLaunchesBySoldiersAlongItsArc) {
  // The number of projectiles goes up at a full hundred, 299 giving 2 and 300 giving 3, but not
  // without end: 1000 gives 5, not 10.
  struct Case {
    u16 soldiers;
    int projectiles;
  } const cases[] = {{1000, 5}, {299, 2}, {300, 3}};
  for (const Case& c : cases) {
    m_a.Reset();
    GiveKind(m_c, 0);
    m_c->SetFlag(CWarCorps::kAboardMask, 0);
    SlotOf(m_c).SoldiersField().Assign(c.soldiers);
    Place(m_c, 3, 8);
    Place(m_t, 8, 8);
    m_t->SetFacing(kWarWest);
    // A fixed seed makes whatever the build draws the same on every run.
    SeedRandom(7);
    ASSERT_TRUE(Build(kEventArchery, reinterpret_cast<WarOrderArg>(m_t), m_c));
    ASSERT_EQ(m_a.Effects().GetCount(), c.projectiles) << c.soldiers;
    const CMapPoint d(static_cast<s16>(CellToScreenPoint(m_t->Position()).x - CellToScreenPoint(m_c->Position()).x),
                      static_cast<s16>(CellToScreenPoint(m_t->Position()).y - CellToScreenPoint(m_c->Position()).y));
    // Five cells east are 240 pixels across and 120 down, a flight of 268 pixels. In steps of 8
    // that is 33.5, rounded up to the 34 steps checked for each projectile.
    EXPECT_EQ(d, CMapPoint(240, 120));
    for (CWarEffect* e : m_a.Effects()) {
      EXPECT_EQ(Params(65, e).size(), 34u) << "268 pixels in steps of 8";
      EXPECT_EQ(e->EffectKind(), 5 + WarDirection8To(m_c->Position(), m_t->Position()));
    }
    // The target turns toward the shooter and back; the shooter releases its pose.
    EXPECT_EQ(Params(67, m_t), (std::vector<int>{OppositeWarDirection(m_c->Facing()) + 12}));
    EXPECT_EQ(Params(68, m_t).size(), 1u);
    EXPECT_EQ(Frames().back(), 0u);
  }
}

TEST_F(WarAnimatorTest, AVolleyAtAGateDoesNotTurnIt) {
  // A gate is a field object but no corps, and it arrives through the same untyped argument as a
  // corps would. The builder has to tell them apart, because the pose steps 67 and 68 only suit a
  // corps.
  CWarInstallation gate(*g_World.Battle().FieldField());
  gate.SetVariant(15);
  ASSERT_TRUE(gate.IsGate());
  gate.PlaceAt(CMapPoint(8, 4));
  Place(m_c, 8, 9);
  ASSERT_TRUE(Build(kEventArchery, reinterpret_cast<WarOrderArg>(&gate), m_c));
  EXPECT_TRUE(Params(67, &gate).empty());
  EXPECT_TRUE(Params(68, &gate).empty());
  EXPECT_EQ(Params(68, m_c).size(), 1u);
}

TEST_F(WarAnimatorTest, FlameFramesByDistance) {
  struct Case {
    int dx, dy;
    std::vector<u32> frames;
  } const cases[] = {{0, -2, {375, 375}}, {1, -1, {750}}, {0, 0, {750}}, {0, -3, {250, 250, 250}}};
  for (const Case& c : cases) {
    m_a.Reset();
    Place(m_c, 7, 7);
    m_c->SetFacing(kWarNorth);
    CTypedPtrList<CWarFieldObject> objects;
    objects.AddTail(m_c);
    // For a flame the cell is the argument, and the list of objects travels in the corps
    // parameter, hence the cast.
    ASSERT_TRUE(Build(kEventFlame, PackCell(7 + c.dx, 7 + c.dy), reinterpret_cast<CWarCorps*>(&objects)));
    std::vector<u32> long_frames;
    for (u32 f : Frames())
      if (f > 0) long_frames.push_back(f);
    EXPECT_EQ(long_frames, c.frames) << c.dx << "," << c.dy;
    EXPECT_EQ(CountCode(66), 1) << "the flame's effect goes at the end";
  }
}

TEST_F(WarAnimatorTest, ThreeCorpsLeaveInFiveStages) {
  CWarCorpsList leaving;
  leaving.AddTail(m_c);
  leaving.AddTail(m_t);
  leaving.AddTail(Main(kSideAttackers)->Corps(1));
  for (CWarCorps* x : leaving) ASSERT_TRUE(x->IsOnField());
  ASSERT_TRUE(Build(kEventLeaveField, reinterpret_cast<WarOrderArg>(&leaving), nullptr));
  // The corps leave side by side in the same five frames, 80 ms in all, not one after another.
  EXPECT_EQ(Frames(), (std::vector<u32>{16, 16, 16, 16, 16}));
  EXPECT_EQ(Params(25, m_c), (std::vector<int>{0, 1, 2, 3, 4}));
  // Made once for the whole list, not once for each corps.
  EXPECT_EQ(Params(80, nullptr), (std::vector<int>{21}));
  // Building alone already sets this mark, before any step is played.
  EXPECT_TRUE(m_c->HasMark(CWarCorps::kMarkHoldsPose));
}

TEST_F(WarAnimatorTest, AHitOnACorpsWithoutSoldiersStillHoldsTheFrame) {
  SlotOf(m_t).SoldiersField().Assign(0);
  ASSERT_TRUE(Build(kEventHit, 0, m_t));
  // With no soldiers left the corps is only taken off the picture, and the 400 ms frame keeps the
  // blow visible.
  EXPECT_EQ(Params(48, m_t), (std::vector<int>{0}));
  EXPECT_EQ(Frames(), (std::vector<u32>{0, 400, 0}));
  m_a.Reset();
  SlotOf(m_t).SoldiersField().Assign(200);
  ASSERT_TRUE(Build(kEventHit, 0, m_t));
  EXPECT_EQ(Params(48, m_t).size(), 17u) << "removed, then dropped into place in 16 frames";
  // One frame for the removal, 16 for the drop and two to close.
  EXPECT_EQ(Frames().size(), 1u + 16u + 2u);
}

// Every event type's list, seeded: its length, its frames and its total time.
TEST_F(WarAnimatorTest, EveryEventTypeEndsWithAFrame) {
  // The same two corps in both list types, because the flame takes field objects while the other
  // list orders take corps.
  CWarCorpsList list;
  list.AddTail(m_t);
  list.AddTail(m_c);
  CTypedPtrList<CWarFieldObject> objects;
  objects.AddTail(m_t);
  objects.AddTail(m_c);
  // Neighbouring cells, the attacker facing north toward the target, so that the close attacks
  // have a target right in front.
  Place(m_c, 6, 8);
  Place(m_t, 6, 7);
  m_c->SetFacing(kWarNorth);
  const WarOrderArg l = reinterpret_cast<WarOrderArg>(&list);
  struct Case {
    u32 type;
    WarOrderArg argument;
    CWarCorps* corps;
  } const cases[] = {
      {kEventStep, PackCell(6, 9), m_c},
      {OrderWithVariant(kEventStep, 1), PackCell(6, 9), m_c},
      {OrderWithVariant(kEventStep, 2), PackCell(6, 9), m_c},
      {OrderWithVariant(kEventStep, 3), 5, m_c},
      {OrderWithVariant(kEventStep, 4), 5, m_c},
      {kEventNormalAttack, reinterpret_cast<WarOrderArg>(m_t), m_c},
      {kEventAllOutAttack, l, m_c},
      {kEventCharge, reinterpret_cast<WarOrderArg>(m_t), m_c},
      {kEventArchery, reinterpret_cast<WarOrderArg>(m_t), m_c},
      {kEventFireArrows, reinterpret_cast<WarOrderArg>(m_t), m_c},
      {kEventStones, reinterpret_cast<WarOrderArg>(m_t), m_c},
      {kEventCannon, reinterpret_cast<WarOrderArg>(m_t), m_c},
      {kEventFlame, PackCell(6, 7), reinterpret_cast<CWarCorps*>(&objects)},
      {kEventHide, 0, m_c},
      {kEventBetrayal, l, m_t},
      {kEventEncouragement, l, m_c},
      {kEventTurn, 2, m_c},
      {kEventEngagement, 0, m_c},
      {kEventEngagement, reinterpret_cast<WarOrderArg>(m_t), m_c},
      {kEventLeaveField, l, nullptr},
      {kEventFiresOut, 0, m_c},
      {kEventTripledBlow, 0, m_c},
      {kOrderSound, 5, nullptr},
      {kOrderSoundLoop, 5, nullptr},
      {kOrderSoundStop, 0, nullptr},
      {kEventHit, reinterpret_cast<WarOrderArg>(m_t), m_c},
  };
  std::vector<std::string> first;
  for (int round = 0; round < 2; ++round) {
    // Seeded again in each round, so the second must repeat the first round's random choices
    // exactly.
    SeedRandom(11);
    std::vector<std::string> seen;
    for (const Case& c : cases) {
      m_a.Reset();
      // Saved and put back after the build, so that a shifted picture height does not carry over
      // into the next case.
      const s16 y = m_c->PicturePosition().y;
      ASSERT_TRUE(Build(c.type, c.argument, c.corps)) << c.type;
      m_c->PicturePositionField().y = y;
      ASSERT_FALSE(m_a.Steps().empty()) << c.type;
      EXPECT_EQ(m_a.Steps().back().m_code, 255) << c.type;
      u32 total = 0;
      for (u32 f : Frames()) total += f;
      seen.push_back(std::to_string(c.type) + ":" + std::to_string(m_a.Steps().size()) + "/" +
                     std::to_string(Frames().size()) + "/" + std::to_string(total));
      // Builds leave marks and flags on the corps. Unless cleared, they would reach the next case,
      // and the second round would start from another state than the first.
      for (CWarCorps* x : {m_c, m_t}) {
        x->SetMark(CWarCorps::kMarkHoldsPose, false);
        x->SetFlag(CWarCorps::kLeavingMask, 0);
      }
    }
    if (round == 0) first = seen;
    EXPECT_EQ(seen, first) << "same seed, same lists";
  }
  // Fixed figures of a few: the rising ambusher's 80 one-pixel frames and its last; the
  // critical blow's nine frames of 100; a turn.
  std::map<std::string, std::string> byType;
  // Each entry reads steps/frames/total time. emplace keeps the first entry of a type, so of the
  // two engagements only the one without a target is kept.
  for (const std::string& s : first) byType.emplace(s.substr(0, s.find(':')), s.substr(s.find(':') + 1));
  EXPECT_EQ(byType.at("23").substr(byType.at("23").find('/') + 1), "81/81");
  // 23 steps in 11 frames: nine of 100 ms, and two of 0 that add no time.
  EXPECT_EQ(byType.at("28"), "23/11/900");
  EXPECT_EQ(byType.at("18"), "2/1/0");
}

TEST_F(WarAnimatorTest, ThePlayerPlaysOneFrameOnTheWarDisplayOnly) {
  m_a.AppendStep(300, 255, 0);
  // The result tells whether steps are left to play after this call. It is FALSE off the display
  // too, where the list stays untouched, so FALSE alone does not mean that the animation is over.
  EXPECT_FALSE(m_a.PlayAnimationStep()) << "off the war display nothing plays";
  EXPECT_EQ(m_a.Steps().size(), 1u);
  WarDocument();
  EXPECT_FALSE(m_a.PlayAnimationStep()) << "the list is empty after its one frame";
  EXPECT_TRUE(m_a.Steps().empty());
  ASSERT_EQ(m_a.Requests().size(), 1u);
  EXPECT_EQ(m_a.Requests()[0].m_hint, 24);
  // The frame's time goes out with the request as its sub-code.
  EXPECT_EQ(m_a.Requests()[0].m_subCode, 300);

  // Two frames: the first ends at its frame end; the sounds' requests.
  m_a.AppendStep(0, 82, 0);
  m_a.AppendStep(0, 81, 18);
  m_a.AppendStep(10, 255, 5);
  m_a.AppendStep(0, 82, 0);
  m_a.AppendStep(0, 255, 0);
  // Only the steps up to the first 255 are played; the second frame is still waiting, so the
  // result is TRUE.
  EXPECT_TRUE(m_a.PlayAnimationStep());
  ASSERT_EQ(m_a.Requests().size(), 2u) << "code 82 without a current sound does nothing";
  EXPECT_EQ(m_a.Requests()[0].m_value, 18 + 0x10000);
  EXPECT_EQ(m_a.Requests()[1].m_subCode, 15);
  EXPECT_FALSE(m_a.PlayAnimationStep());
  // The requests are those of the latest call only; the two from the first frame are gone.
  ASSERT_EQ(m_a.Requests().size(), 2u);
  // Code 82 names no sound itself. It takes the current one, 18 from the first frame, and
  // afterwards no sound is current.
  EXPECT_EQ(m_a.Requests()[0].m_value, 18 + 0x10000 + 0x1000000);
  EXPECT_EQ(m_a.CurrentSound(), -1);
}

TEST_F(WarAnimatorTest, StepCodesChangeTheDisplayState) {
  WarDocument();
  m_c->SetFacing(kWarEast);
  // Direction 1 and pose 2 packed into one number, 9, which the checks below take apart again.
  m_a.AppendStep(reinterpret_cast<std::uintptr_t>(m_c), 67, 1 + 4 * 2);
  m_a.AppendStep(0, 255, 0);
  m_a.PlayAnimationStep();
  EXPECT_TRUE(m_c->HasMark(CWarCorps::kMarkHoldsPose));
  EXPECT_EQ(m_c->Flag(CWarCorps::kPoseMask), 2u);
  EXPECT_EQ(m_c->Flag(CWarCorps::kPictureDirectionMask), 1u);
  EXPECT_EQ(m_a.Requests()[0].m_value, 0x5D);
  m_a.AppendStep(reinterpret_cast<std::uintptr_t>(m_c), 68, 3);
  // Code 25 also marks the corps as leaving. Its counter lives in the top two bits of the marks,
  // where an unlimited 9 would not fit.
  m_a.AppendStep(reinterpret_cast<std::uintptr_t>(m_c), 25, 9);
  m_a.AppendStep(0, 255, 0);
  m_a.PlayAnimationStep();
  EXPECT_FALSE(m_c->HasMark(CWarCorps::kMarkHoldsPose));
  EXPECT_EQ(m_c->Flag(CWarCorps::kPoseMask), 0u);
  EXPECT_EQ(m_c->DisplayKey(), -1);
  EXPECT_TRUE(m_c->IsLeaving());
  EXPECT_EQ(m_c->Marks() >> 6, 3) << "the counter is limited to 3";
  // An effect follows its anchor's cell on the quarter-cell grid.
  CWarEffect* e = m_a.Effects().AddEffect(3 + 256 * 5, CMapPoint(0, 0), reinterpret_cast<std::uintptr_t>(m_c));
  // The point is an offset from the anchor in quarter cells, not pixels: with the corps on cell
  // (3, 8) the effect would land on (14, 31).
  m_a.AppendStep(reinterpret_cast<std::uintptr_t>(e), 65, 0, CMapPoint(2, -1));
  m_a.AppendStep(0, 255, 0);
  m_a.PlayAnimationStep();
  EXPECT_EQ(e->Position(), CMapPoint(static_cast<s16>(4 * m_c->Position().x + 2), static_cast<s16>(4 * m_c->Position().y - 1)));
}

TEST_F(WarAnimatorTest, FadingEffectsCountDownAndGo) {
  CWarEffect* dust = m_a.Effects().AddEffect(3 + 256 * 1, CMapPoint(0, 0), 0);
  CWarEffect* arrow = m_a.Effects().AddEffect(3 + 256 * 5, CMapPoint(0, 0), 0);
  EXPECT_FALSE(m_a.UpdateEffects()) << "inactive effects do not count down";
  // On an effect this mark means that it is active; UpdateEffects passes over effects without it.
  dust->SetMark(CWarFieldObject::kMarkContactTarget, true);
  arrow->SetMark(CWarFieldObject::kMarkContactTarget, true);
  // 0x80 puts 2 into the counter in the top two bits. Two updates bring it down to 0 and the third
  // removes the effect.
  dust->MarksField() = static_cast<u8>(dust->Marks() | 0x80);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(m_a.UpdateEffects());
  EXPECT_EQ(m_a.Effects().GetCount(), 2);
  // The update that removes an effect still returns TRUE; only the next one, with nothing fading,
  // returns FALSE.
  EXPECT_TRUE(m_a.UpdateEffects());
  EXPECT_EQ(m_a.Effects().GetCount(), 1) << "the dust is gone, the arrow stays";
  EXPECT_FALSE(m_a.UpdateEffects());
}

TEST_F(WarAnimatorTest, TheChannelHoldsTheBackgroundWhileALoopPlays) {
  // An animator of its own, so the channel starts with no sound from the battle.
  CWarAnimator a;
  EXPECT_TRUE(a.BackgroundAllowed());
  a.PlayBattleSound(18, TRUE, 1, 0);
  EXPECT_FALSE(a.BackgroundAllowed());
  EXPECT_EQ(a.CurrentSound(), 18);
  // Asking for the background does not break into a loop; the loop has to be stopped first.
  a.ResumeBackgroundSound();
  EXPECT_FALSE(a.BackgroundAllowed());
  a.StopBattleSound(18, 0, TRUE);
  EXPECT_EQ(a.CurrentSound(), -1);
  a.PlayBattleSound(2, FALSE, 1, 0);
  EXPECT_TRUE(a.BackgroundAllowed()) << "a single play leaves the background free";
  a.PlayBattleSoundAndWait(25);
  // The waiting call returns with the channel already empty, so no stop is needed after it.
  EXPECT_EQ(a.CurrentSound(), -1);
  EXPECT_TRUE(a.BackgroundAllowed());
  a.Reset();
  EXPECT_EQ(a.BackgroundSound(), -1);
}

TEST_F(WarAnimatorTest, ClocksSwingAndToggle) {
  CWarAnimator a;
  std::vector<int> zero, one;
  for (int i = 0; i < 7; ++i) {
    // Read before advancing, so the first values are the starting ones. Clock 0 swings 0, 1, 2, 1
    // and repeats after four advances, clock 1 after two; seven readings show both starting over.
    zero.push_back(a.GetClock(0));
    one.push_back(a.GetClock(1));
    a.AdvanceClock(0, -1);
    a.AdvanceClock(1, -1);
  }
  EXPECT_EQ(zero, (std::vector<int>{0, 1, 2, 1, 0, 1, 2}));
  EXPECT_EQ(one, (std::vector<int>{0, 1, 0, 1, 0, 1, 0}));
}

}  // namespace
