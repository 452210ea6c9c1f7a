/*
 * Follows a battle from its start to the first day: the castle decision, the setup's four passes,
 * and the placing of the corps. Some tests tick the real setup with the generated field pack.
 * Others swap in a bare field with hand-made marks and call Deploy or PlaceCorps themselves, so
 * that the expected cells can be listed exactly. The swap comes after the battle has begun, since
 * the armies must exist, and before anything is placed, since corps are entered in the field's
 * cells.
 */
#include "battle/field/WarPointList.h"
#include "battle/flow/flow_fixture.h"

namespace {

class BattleSetUpTest : public FlowTest {
 protected:
  // The battle's field replaced by a plain one whose cells carry the marks.
  static CWarField& FieldWithMarks(const std::vector<std::pair<CMapPoint, u8>>& marks) {
    // A cell takes four bytes of the layout, row by row, and the marks are the fourth: the cell
    // (5, 0) has its marks at byte 4 * 5 + 3 = 23. Cells not named stay 0.
    std::vector<u8> layout(kWarLayoutSize, 0);
    for (const auto& [p, m] : marks) layout[static_cast<size_t>(4 * (p.y * kWarFieldSize + p.x) + 3)] = m;
    CBattle& battle = g_World.Battle();
    // The battle owns its field, so the old one is freed before the pointer is replaced; before
    // the first ticks it is null, which delete accepts. The returned reference is good until the
    // next swap or CleanUp.
    delete battle.FieldField();
    battle.FieldField() = new CWarField;
    battle.FieldField()->BuildFromLayout(layout.data(), CWarFieldChoice{});
    return *battle.FieldField();
  }
  // A count of 0 gives an empty row, which is how a case leaves the middle out.
  static std::vector<std::pair<CMapPoint, u8>> Row(int y, int from, int count, u8 marks) {
    std::vector<std::pair<CMapPoint, u8>> v;
    for (int x = from; x < from + count; ++x) v.push_back({P(x, y), marks});
    return v;
  }
  static std::vector<CMapPoint> Positions(const CWarArmy* army) {
    std::vector<CMapPoint> v;
    // A corps that found no cell is listed as (-1, -1) instead of being skipped, so the positions
    // keep the order of the army's corps.
    for (const CWarCorps* c : army->CorpsList()) v.push_back(c->IsOnField() ? c->Position() : P(-1, -1));
    return v;
  }
  // A siege of the enemy city: the attacker west of it, the defender on its cell.
  bool BeginSiege(std::initializer_list<Troop> attackers, std::initializer_list<Troop> defenders) {
    const CMapPoint city = m_enemyCity->Position();
    m_attacker = Unit(0, m_leader, attackers, 1000, Step(city, 3));
    m_defender = Unit(9, m_enemyLeader, defenders, 1000, city);
    return Begin({m_attacker, m_defender}, m_attacker, city);
  }
};

TEST_F(BattleSetUpTest, AFieldThatCannotBeLoadedEndsTheBattleWithoutAWinner) {
  // The start does not need the map, so it still succeeds; the first tick is what fails.
  std::remove((m_folder + "/WarMap.zd").c_str());
  ASSERT_TRUE(BeginField({{0, 500}}, {{0, 500}}));
  // Keeps the loader's complaint about the missing file out of the test's output.
  testing::internal::CaptureStderr();
  const bool running = g_World.Battle().Tick();
  testing::internal::GetCapturedStderr();
  CBattle& battle = g_World.Battle();
  EXPECT_FALSE(running);
  EXPECT_EQ(battle.State(), kBattleIdle);
  EXPECT_EQ(battle.Outcome(), kOutcomeNoWinner);
  EXPECT_EQ(battle.SideNation(), nullptr);
  EXPECT_EQ(battle.FieldField(), nullptr);
  EXPECT_EQ(battle.ArmiesField(), nullptr);
}

TEST_F(BattleSetUpTest, FourPassesThenTheFirstDay) {
  ASSERT_TRUE(BeginField({{0, 500}, {0, 400}}, {{0, 500}}));
  CBattle& battle = g_World.Battle();
  // During the setup the day counter counts passes, 0 to 2 before the first three ticks. The
  // fourth tick sets it back to 0 for the first day.
  for (u32 pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(battle.DayCounter(), pass);
    ASSERT_TRUE(battle.Tick());
    EXPECT_EQ(battle.State(), kBattleSetUp);
  }
  EXPECT_NE(battle.FieldField(), nullptr);
  EXPECT_NE(battle.InfoDlgField(), nullptr);
  EXPECT_NE(battle.AIStateField(), nullptr);
  ASSERT_TRUE(battle.Tick());
  EXPECT_EQ(battle.State(), kBattleDayStart);
  EXPECT_EQ(battle.DayCounter(), 0);
  EXPECT_EQ(battle.Weather(), 1);
  for (CWarArmy* army : *battle.ArmiesField())
    for (CWarCorps* c : army->CorpsList()) {
      EXPECT_TRUE(c->IsOnField());
      // The corps' position and the cell's occupant are stored apart, so they are checked against
      // each other.
      EXPECT_EQ(battle.FieldField()->Cell(c->Position()).Occupant(), c);
    }
}

TEST_F(BattleSetUpTest, TheCastleDecision) {
  struct Case {
    const char* name;
    u16 attackers;
    u16 defenders;
    bool player;
    std::vector<bool> answers;
    bool held;
  };
  // The computer's limit is twice the attackers: 900 against 100 is over 200 and comes out, 200
  // against 900 holds. The last row shows that a player's answer decides, since 100 against 100
  // would not be over the limit.
  const std::vector<Case> cases = {
      {"a weak computer defender holds the castle", 900, 200, false, {}, true},
      {"a computer defender with more than twice the power comes out", 100, 900, false, {}, false},
      {"a player's defender says yes", 900, 900, true, {true}, true},
      {"a player's defender says no", 100, 100, true, {false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_World.Battle().CleanUp();
    if (c.player) {
      // The question is asked inside the start, so the player and the scripted answers must be in
      // place before it.
      MakePlayer(m_enemy);
      OpenDisplay();
    }
    s_answers = c.answers;
    s_questions.clear();
    ASSERT_TRUE(BeginSiege({{0, c.attackers}}, {{0, c.defenders}}));
    CBattle& battle = g_World.Battle();
    EXPECT_TRUE(battle.IsSiege());
    EXPECT_EQ(battle.HoldsCastle(), c.held);
    EXPECT_EQ(battle.SideNation(), m_enemy);
    EXPECT_EQ(s_questions.size(), c.answers.size());
    if (c.player) {
      EXPECT_EQ(s_questions[0].substr(0, 5), "M3050");
    }
    // The fixture's world lasts over the cases, and a player left in it would be asked again in
    // the next one.
    g_World.RemovePlayerNation(m_enemy);
  }
}

TEST_F(BattleSetUpTest, DefendersThatComeOutDeployInTheMiddleAndTheGateStartsOpen) {
  // 1200 defenders against 100 are far over twice the attackers, so they leave the castle.
  ASSERT_TRUE(BeginSiege({{0, 100}}, {{0, 900}, {0, 300}}));
  CBattle& battle = g_World.Battle();
  ASSERT_FALSE(battle.HoldsCastle());
  ASSERT_TRUE(TickUntil(kBattleDayStart));
  CWarField& field = *battle.FieldField();
  CWarPointList castle;
  castle.CollectZoneCells(field, 15, false);
  ASSERT_FALSE(castle.IsEmpty());
  const CWarArmy* d = Main(kSideDefenders);
  // The first corps takes the last cell of the collected list, and the second must stand outside
  // the castle's walls.
  EXPECT_EQ(d->Corps(0)->Position(), castle.GetAt(castle.GetCount() - 1));
  EXPECT_FALSE(field.Cell(d->Corps(1)->Position()).IsCastleInterior());
  ASSERT_NE(field.Gate(), nullptr);
  EXPECT_TRUE(field.Gate()->IsGateOpen());
}

TEST_F(BattleSetUpTest, AFiveCellZoneIsTakenFromBothEnds) {
  ASSERT_TRUE(BeginField({{0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 100}}, {{0, 100}}));
  CBattle& battle = g_World.Battle();
  CWarArmy* a = Main(kSideAttackers);
  // Puts the entry at 0, the one whose zone the marks below lay out, and keeps the army's other
  // flags.
  a->FlagsField() = static_cast<u16>((a->Flags() & ~CWarArmy::kEntryMask) | (0u << 10));
  auto marks = Row(0, 3, 5, 0x10);
  FieldWithMarks(marks);
  battle.Deploy();
  // The zone's cells are x = 3 to 7. The first corps takes the middle one, 5, and the others go
  // outwards in turn, lower side first: 4, 6, 3, 7.
  EXPECT_EQ(Positions(a), (std::vector<CMapPoint>{P(5, 0), P(4, 0), P(6, 0), P(3, 0), P(7, 0)}));
}

TEST_F(BattleSetUpTest, AShortZoneTakesWhatIsLeftThenTheMiddleAndNeverDoublesACell) {
  struct Case {
    const char* name;
    int middle;
    std::vector<CMapPoint> expected;
  };
  const CMapPoint off = P(-1, -1);
  const std::vector<Case> cases = {
      {"three zone cells and the middle", 4, {P(1, 0), P(0, 0), P(2, 0), P(5, 7), P(6, 7)}},
      {"three zone cells and no middle", 0, {P(1, 0), P(0, 0), P(2, 0), off, off}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_World.Battle().CleanUp();
    ASSERT_TRUE(BeginField({{0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 100}}, {{0, 100}}));
    CWarArmy* a = Main(kSideAttackers);
    a->FlagsField() = static_cast<u16>(a->Flags() & ~CWarArmy::kEntryMask);
    auto marks = Row(0, 0, 3, 0x10);
    for (const auto& m : Row(7, 5, c.middle, 0xF0)) marks.push_back(m);
    FieldWithMarks(marks);
    g_World.Battle().Deploy();
    // The defender on the battle cell draws from the middle too, after the attackers.
    std::vector<CMapPoint> got = Positions(a);
    EXPECT_EQ(got, c.expected);
    std::vector<CMapPoint> taken;
    for (CWarArmy* army : *g_World.Battle().ArmiesField())
      for (CWarCorps* corps : army->CorpsList())
        if (corps->IsOnField()) {
          // Compares both armies together, because the defender draws from the same middle cells
          // as the attackers' last two corps.
          for (const CMapPoint& t : taken) EXPECT_NE(t, corps->Position());
          taken.push_back(corps->Position());
        }
  }
}

TEST_F(BattleSetUpTest, Facings) {
  struct Case {
    bool siege;
    u32 entry;
    u32 attackersEntry;
    u8 facing;
  };
  // In a field battle an army entering at 0 to 3 faces (entry + 2) % 4, so entry 1 faces 3; a
  // siege has its own table. At entry 4 the facing comes from the attackers' entry instead.
  const std::vector<Case> cases = {
      {false, 0, 4, 2}, {false, 1, 4, 3}, {false, 2, 4, 0}, {false, 3, 4, 1}, {false, 4, 1, 1}, {false, 4, 4, 3},
      {true, 0, 4, 3},  {true, 1, 4, 3},  {true, 2, 4, 0},  {true, 3, 4, 0},  {true, 4, 0, 1},  {true, 4, 3, 2},
      {true, 4, 2, 2},  {true, 4, 4, 3},
  };
  ASSERT_TRUE(BeginField({{0, 100}}, {{0, 100}}));
  CBattle& battle = g_World.Battle();
  FieldWithMarks({});
  CWarArmy* a = Main(kSideAttackers);
  CWarArmy* d = Main(kSideDefenders);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "siege " << c.siege << " entry " << c.entry << " attackers " << c.attackersEntry);
    SetSiege(c.siege);
    SetFieldU16(a->FlagsField(), CWarArmy::kEntryMask, c.attackersEntry);
    SetFieldU16(d->FlagsField(), CWarArmy::kEntryMask, c.entry);
    // The corps from the previous row still occupies the cell, so it is emptied before the next
    // placing.
    battle.FieldField()->Cell(P(7, 7)).OccupantField() = nullptr;
    battle.PlaceCorps(P(7, 7), d, 0);
    EXPECT_EQ(d->Corps(0)->Facing(), c.facing);
    EXPECT_EQ(d->Corps(0)->Flag(CWarCorps::kPictureDirectionMask), c.facing);
  }
}

TEST_F(BattleSetUpTest, ACorpsOnWaterIsAboardAndADisruptedSlotStartsConfused) {
  ASSERT_TRUE(BeginField({{0, 100}, {0, 100}}, {{0, 100}}));
  CBattle& battle = g_World.Battle();
  // The two cells differ only in the low mark that makes the first one water.
  CWarField& field = FieldWithMarks({{P(2, 2), 0x12}, {P(3, 3), 0x10}});
  CWarArmy* a = Main(kSideAttackers);
  // The slot is marked after the start, so its confusion has to be picked up from the army unit
  // later than that.
  a->ArmyUnit()->TroopSlot(1).FlagRef().Set(1);
  battle.PlaceCorps(P(2, 2), a, 0);
  battle.PlaceCorps(P(3, 3), a, 1);
  EXPECT_TRUE(a->Corps(0)->IsAboard());
  EXPECT_FALSE(a->Corps(1)->IsAboard());
  EXPECT_EQ(a->Corps(0)->State(), CWarCorps::kNormal);
  EXPECT_EQ(a->Corps(1)->State(), CWarCorps::kConfused);
  EXPECT_EQ(field.Cell(P(3, 3)).Occupant(), a->Corps(1));
}

}  // namespace
