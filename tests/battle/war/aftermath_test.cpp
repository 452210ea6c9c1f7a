// The war's aftermath on fixture battles: draws, held and taken sieges, a nation's last city,
// an unowned and an empty city, the siege report's table and the events.
#include "tests/battle/war/war_fixture.h"

#include "units/MoveUnit.h"
#include "world/map/WorldMap.h"

namespace {

// Prepares the end of a war between two nations, runs WarAftermath and checks what became of the
// city, the captives, the statistics, the war report and the events. SetUp puts an army beside the
// enemy city and another inside it; Siege or Battle then records the outcome, after which a test
// adds captives and names human players and their choices. WarAftermath runs inside Said, and its
// effects are read from the world and from the fixture's recorders. One test calls
// ReportSiegeResult directly to go through its combinations of winner and player.
class AftermathTest : public WarTest {
 protected:
  void SetUp() override {
    WarTest::SetUp();
    // The attacker's army beside the enemy city; the city's defending army on its cell.
    m_attacker = FieldArmy(0, m_leader, Step(m_enemyCity->Position(), kDirectionSouthWest), {{0, 500}});
    // The defending army is filled by hand in record 9, with 300 soldiers in its first slot, and
    // then placed inside the city.
    m_defender = g_World.ArmyUnit(9);
    m_defender->TroopSlot(0).BranchField().Assign(0);
    m_defender->TroopSlot(0).SoldiersField().Assign(300);
    InsideCity(m_defender, m_enemyLeader);
    // The leader is taken off the city's list while he leads the army. Otherwise finding him there
    // after a held siege would not prove that the army came back in.
    m_enemyCity->RemoveGeneral(m_enemyLeader);
  }

  // The last argument of Battle is the beaten nation: the enemy when the attackers won, our own
  // when the defenders won, and null for a draw.
  void Siege(u32 outcome) {
    Battle(outcome, true, m_enemyCity->Position(), m_attacker, m_defender, m_city, m_enemyCity,
           outcome == kOutcomeAttackersWon ? m_enemy : outcome == kOutcomeDefendersWon ? m_nation : nullptr);
  }

  CArmyUnit* m_attacker = nullptr;
  CArmyUnit* m_defender = nullptr;
};

TEST_F(AftermathTest, ADrawnSiegeReleasesEveryCaptiveAndCountsAnUndecidedBattleForBoth) {
  CGeneral* ours = MakeGeneral(11, m_city);
  CGeneral* theirs = MakeGeneral(41, m_enemyCity);
  CGeneral* other = MakeGeneral(42, m_second);
  Siege(kOutcomeNoWinner);
  // A captives list is named after the side that holds it, so our general lies in the defenders'
  // list and theirs in the attackers'.
  g_World.Battle().DefendersCaptives().AddTail(ours);
  g_World.Battle().AttackersCaptives().AddTail(theirs);
  g_World.Battle().Released().AddTail(other);
  // A value to recognise afterwards: the aftermath has to start this saved music again.
  g_World.WarMusicField() = 5;

  Said([] { WarAftermath(); });

  // A draw writes a single notice, where the decided sieges of an owned city in these tests write
  // two result lines.
  EXPECT_EQ(s_lines, (std::vector<std::string>{"notice"}));
  EXPECT_EQ(m_nation->ReignStatistic6Field(), 1);
  EXPECT_EQ(m_enemy->ReignStatistic6Field(), 1);
  // Neither side gains a win, since a sum of zero leaves no room for one.
  EXPECT_EQ(m_nation->WarsWonField() + m_enemy->WarsWonField(), 0);
  EXPECT_TRUE(IsAtHome(ours, m_city));
  EXPECT_TRUE(IsAtHome(theirs, m_enemyCity));
  EXPECT_TRUE(IsAtHome(other, m_second));
  EXPECT_EQ(m_enemyCity->OwnerNation(), m_enemy);
  EXPECT_EQ(theSoundManager.CurrentMusic(), 5);
  EXPECT_TRUE(s_events.empty());
  // Nobody was asked: a draw releases the captives without a choice.
  EXPECT_EQ(s_dialogs, 0);
}

TEST_F(AftermathTest, AHeldSiegeDecidesTheFateOfTheAttackersTakenByTheDefenders) {
  CGeneral* ours = MakeGeneral(11, m_city);
  CGeneral* theirs = MakeGeneral(41, m_enemyCity);
  Siege(kOutcomeDefendersWon);
  g_World.Battle().DefendersCaptives().AddTail(ours);
  g_World.Battle().AttackersCaptives().AddTail(theirs);
  // Making the captors' nation a human player sends the decision to the scripted dialog and not to
  // the computer's choice.
  MakePlayer(m_enemy);
  s_choices[Id(ours)] = kChoiceExecute;

  Said([] { WarAftermath(); });

  // One dialog for two captives: the losers' prisoner goes free without a question.
  EXPECT_EQ(s_dialogs, 1);
  EXPECT_FALSE(ours->IsInUse());
  // The execution is counted for the nation that ordered it.
  EXPECT_EQ(m_enemy->ReignStatistic4Field(), 1);
  EXPECT_TRUE(IsAtHome(theirs, m_enemyCity));  // released by the losers
  EXPECT_EQ(m_enemy->WarsWonField(), 1);
  EXPECT_EQ(m_enemyCity->OwnerNation(), m_enemy);
  // The defenders' army is back inside its city.
  EXPECT_TRUE(m_enemyCity->HasGeneral(m_enemyLeader));
  // The city held: the defender is a human player's unit.
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"Se07", "Se03"}));
  // The report, the execution, and the release of the defender's own general by the losers.
  EXPECT_EQ(TakeBoxes(), (std::vector<int>{3185, 3179, 3175}));
  // Nobody occupied anything; the war report is written for both nations and then cleared.
  EXPECT_EQ(s_lines.size(), 2u);
  EXPECT_TRUE(s_events.empty());
  // The report's lists must be empty again, or the next war would begin with this one's names.
  EXPECT_TRUE(g_World.WarReport().Executed().empty());
}

TEST_F(AftermathTest, ATakenCityPassesToTheWinnerWithHisLeaderAndHisRecruitsMoveIn) {
  CGeneral* executed = MakeGeneral(41, m_enemyCity);
  CGeneral* recruited = MakeGeneral(42, m_enemyCity);
  CGeneral* fromElsewhere = MakeGeneral(43, m_second);
  executed->SetName("Axed");
  Siege(kOutcomeAttackersWon);
  CGeneralList& captives = g_World.Battle().AttackersCaptives();
  CGeneral* king = g_World.General(1);
  // The king and the enemy leader get no entry in s_choices, and both are expected to be released.
  for (CGeneral* p : {king, m_enemyLeader, executed, recruited, fromElsewhere}) captives.AddTail(p);
  MakePlayer(m_nation);
  s_choices[Id(executed)] = kChoiceExecute;
  s_choices[Id(recruited)] = kChoiceRecruit;
  s_choices[Id(fromElsewhere)] = kChoiceRecruit;
  // Read before the aftermath, because the executed general's record is out of use afterwards
  // while the report still names him.
  const std::string title = executed->ClassTitle();
  const u8 enemyCode = m_enemy->Code();

  Said([] { WarAftermath(); });

  EXPECT_EQ(m_enemyCity->OwnerNation(), m_nation);
  EXPECT_EQ(m_enemyCity->Lord(), m_leader);
  // Their own city has just been lost, so the released go to the nation's remaining city.
  EXPECT_TRUE(IsAtHome(king, m_second));
  EXPECT_TRUE(IsAtHome(m_enemyLeader, m_second));
  EXPECT_FALSE(executed->IsInUse());
  EXPECT_EQ(recruited->City(), m_enemyCity);
  // A recruit from another city moves into the taken one as well, although the report line leaves
  // him out.
  EXPECT_EQ(fromElsewhere->City(), m_enemyCity);
  EXPECT_EQ(recruited->Nation(), m_nation);
  EXPECT_EQ(recruited->Position(), m_enemyCity->Position());
  // The report's lists hold only the persons of the taken city.
  ASSERT_EQ(s_lines.size(), 2u);
  // The second of the three numbers tells whether the city was its nation's last; it is 0 here
  // because the enemy keeps another city.
  const std::string line = "result 0 0 0 recruited " + std::to_string(Id(recruited)) + " executed [" + title + "Axed]";
  EXPECT_EQ(s_lines[0], line);
  EXPECT_EQ(m_enemy->Exists(), true);
  EXPECT_EQ(m_nation->WarsWonField(), 1);
  // The first entry names the former owner's code and the city's index, and events 29 and 30
  // follow it in that order.
  EXPECT_EQ(s_events, (std::vector<std::string>{"taken " + std::to_string(enemyCode) + " 1", "event 29", "event 30"}));
  EXPECT_TRUE(g_World.WarReport().Recruited().IsEmpty());
}

TEST_F(AftermathTest, ANationsLastCityFallsAfterItsCaptivesMetTheirFate) {
  // The second city is cleared as a record and taken out of both the nation's list and the
  // world's, so that the besieged city is the enemy's last.
  g_World.City(2)->Reset();
  m_enemy->Cities().Remove(m_second);
  g_World.CityList().Remove(m_second);
  CGeneral* king = g_World.General(1);
  Siege(kOutcomeAttackersWon);
  g_World.Battle().AttackersCaptives().AddTail(king);
  MakePlayer(m_nation);  // releases the king: his nation has no other city

  Said([] { WarAftermath(); });

  // The nation ends, yet its king was still handled as a captive: he is left as a free person
  // below.
  EXPECT_FALSE(m_enemy->Exists());
  EXPECT_EQ(m_enemyCity->OwnerNation(), m_nation);
  EXPECT_TRUE(king->IsFree());
  // The freed king gets the winner's nation as his former nation, not the one he ruled.
  EXPECT_EQ(king->FormerNationIndex(), g_World.IndexOf(m_nation));
  EXPECT_EQ(s_lines.size(), 2u);
  EXPECT_NE(s_lines[0].find(" 1 0 recruited"), std::string::npos) << s_lines[0];  // the last city
}

TEST_F(AftermathTest, AnUnownedCityPassesWithoutTheCaptivesMeetingTheirFate) {
  CCity* free = MakeCity(5, nullptr, CMapPoint(60, 80));
  CGeneral* person = MakeGeneral(45, free);
  // Neither a defending army nor a beaten nation exists for an unowned city, so both are null.
  Battle(kOutcomeAttackersWon, true, free->Position(), m_attacker, nullptr, m_city, free, nullptr);
  // A captive is listed on purpose, to show that he is passed over: no dialog comes up and the
  // report's lists stay empty.
  g_World.Battle().AttackersCaptives().AddTail(person);

  Said([] { WarAftermath(); });

  EXPECT_EQ(free->OwnerNation(), m_nation);
  EXPECT_EQ(free->Lord(), m_leader);
  // One line instead of two, as there is no second nation to write for.
  EXPECT_EQ(s_lines, (std::vector<std::string>{"result 0 0 0 recruited executed"}));
  // 255 takes the place of the former owner's code when the city had none; 5 is the city's index.
  EXPECT_EQ(s_events, (std::vector<std::string>{"taken 255 5", "event 29", "event 30"}));
  EXPECT_EQ(s_dialogs, 0);
}

TEST_F(AftermathTest, AnEmptyCityIsTakenWithoutADefender) {
  // With the army disbanded and the list of persons cleared, nobody is left inside, while the city
  // still belongs to the enemy.
  m_defender->Disband(false, true);
  m_enemyCity->Persons().RemoveAll();
  Battle(kOutcomeAttackersWon, true, m_enemyCity->Position(), m_attacker, nullptr, m_city, m_enemyCity, m_enemy);

  Said([] { WarAftermath(); });

  EXPECT_EQ(m_enemyCity->OwnerNation(), m_nation);
  EXPECT_TRUE(m_enemy->Exists());
  EXPECT_EQ(s_lines.size(), 2u);
}

TEST_F(AftermathTest, ADoneEventIsNotFiredAgainAndTheScenarioEventsNeedTheirCities) {
  // Bit 29 marks event 29 as done, so event 30 is expected right after the city's capture.
  g_World.EventDoneBits()[0] = 1u << 29;
  g_World.SetOption(kOptionScenario, 2);
  // Odd rows of the map are one cell shorter, hence the limit kMapWidth - (y % 2). Filling the
  // whole map with area 11 gives every city the area that the event test needs.
  for (s16 y = 0; y < kMapHeight; ++y)
    for (s16 x = 0; x < kMapWidth - (y % 2); ++x) g_World.Map().CellXY(x, y).AreaAssign(11);
  m_nation->CodeField() = 45;
  Siege(kOutcomeAttackersWon);

  Said([] { WarAftermath(); });

  EXPECT_EQ(s_events, (std::vector<std::string>{"taken " + std::to_string(m_enemy->Code()) + " 1", "event 30",
                                                "cond 32", "act 32"}));
}

TEST_F(AftermathTest, ATakenCityWhoseWinnerIsGoneIsNotOccupiedAndItsCaptivesGoFree) {
  CGeneral* theirs = MakeGeneral(41, m_enemyCity);
  Siege(kOutcomeAttackersWon);
  g_World.Battle().AttackersCaptives().AddTail(theirs);
  // Disbanded after Siege has recorded it, so the aftermath finds a victory whose winning army no
  // longer exists.
  m_attacker->Disband(false, true);

  Said([] { WarAftermath(); });

  EXPECT_EQ(m_enemyCity->OwnerNation(), m_enemy);
  EXPECT_TRUE(IsAtHome(theirs, m_enemyCity));
  EXPECT_EQ(s_dialogs, 0);
  // No fanfare either, since the city did not change hands.
  EXPECT_TRUE(TakeSounds().empty());
}

// ---- the siege report ----

TEST_F(AftermathTest, TheSiegeReportByWhoWonAndWhoPlays) {
  struct Case {
    const char* what;
    // Whether the city fell is not passed as a flag: the call below gives the winner's city, and a
    // winner's city equal to the besieged one means that it held.
    bool fell;
    bool winnerPlayer, cityPlayer, loserPlayer, brief;
    const char* sound;
    int box;  // 0: none
    bool popup;
  };
  // The first argument of the report is the winning army in both outcomes, so m_attacker plays the
  // holder in the "held" rows. In brief mode a fallen city still gets its sound but a popup in
  // place of the box, and a held one passes in silence.
  const Case cases[] = {
      {"fell to a player", true, true, false, false, false, "Se06", 3184, false},
      {"a player's city fell", true, false, true, true, false, "Se08", 3187, false},
      {"fell", true, false, false, false, false, "Se07", 3188, false},
      {"fell, brief", true, false, false, false, true, "Se07", 0, true},
      {"a player held", false, true, false, false, false, "Se07", 3185, false},
      {"held against a player", false, false, false, true, false, "Se08", 3186, false},
      {"held", false, false, false, false, false, "Se07", 3189, false},
      {"held, brief", false, false, false, false, true, nullptr, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Players and the brief option outlast a row, so they are set afresh for each one.
    g_World.ClearPlayerNations();
    if (c.winnerPlayer) MakePlayer(m_nation);
    // The city's owner and the loser are the same nation in this set-up, so either flag makes
    // m_enemy a player.
    if (c.cityPlayer || c.loserPlayer) MakePlayer(m_enemy);
    g_World.SetOption(kOptionBriefInfo, c.brief ? 1 : 0);
    // Music 4 is running so that the effect on it shows: a fanfare stops it and leaves -1, and a
    // silent row leaves 4.
    theSoundManager.PlayMusic(4, TRUE, FALSE);
    TakeSounds();
    s_popups.clear();
    ReportSiegeResult(m_attacker, c.fell ? m_city : m_enemyCity, m_enemyCity, m_enemy);
    EXPECT_EQ(TakeSounds(), c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
    EXPECT_EQ(TakeBoxes(), c.box ? std::vector<int>{c.box} : std::vector<int>{});
    EXPECT_EQ(s_popups, c.popup ? std::vector<std::string>{"점령:M3188"} : std::vector<std::string>{});
    EXPECT_EQ(theSoundManager.CurrentMusic(), c.sound ? -1 : 4);
  }
  TakeSounds();
  // Without a besieged city there is nothing to report.
  ReportSiegeResult(m_attacker, m_city, nullptr, m_enemy);
  EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(AftermathTest, TheSavedMusicPlaysAgainAfterTheFanfare) {
  Siege(kOutcomeAttackersWon);
  g_World.WarMusicField() = 7;
  // Music 10 differs from the saved 7, so finding 7 at the end proves a real change back.
  theSoundManager.PlayMusic(10, TRUE, FALSE);
  Said([] { WarAftermath(); });
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"Se07"}));
  EXPECT_EQ(theSoundManager.CurrentMusic(), 7);
}

TEST_F(AftermathTest, TheWarOfEventSixIsTheLastCityOfItsNation) {
  g_World.SetOption(kOptionScenario, 1);
  g_World.City(2)->Reset();
  m_enemy->Cities().Remove(m_second);
  g_World.CityList().Remove(m_second);
  // Event 6 is set up by the scenario, the codes of the city and both nations, and the loss of the
  // last city together.
  m_enemyCity->CodeField() = 27;
  m_nation->CodeField() = 37;
  m_enemy->CodeField() = 24;
  Siege(kOutcomeAttackersWon);
  Said([] { WarAftermath(); });
  EXPECT_TRUE(g_World.IsEventDone(6));
  ASSERT_FALSE(s_events.empty());
  EXPECT_EQ(s_events.front(), "event 6");
  EXPECT_FALSE(m_enemy->Exists());
}

TEST_F(AftermathTest, AFieldBattleCountsTheWinsAndSettlesTheCaptivesWithoutTheChronicle) {
  CGeneral* theirs = MakeGeneral(41, m_enemyCity);
  // The leader is made a king so that the victory also counts among those won under a king.
  m_leader->KindAssign(CGeneral::kKindKing);
  // The false marks a battle in the open field, away from the city.
  Battle(kOutcomeAttackersWon, false, P(70, 60), m_attacker, m_defender, m_city, m_enemyCity, m_enemy);
  g_World.Battle().AttackersCaptives().AddTail(theirs);
  MakePlayer(m_nation);
  s_choices[Id(theirs)] = kChoiceRecruit;
  Said([] { WarAftermath(); });
  EXPECT_EQ(theirs->Nation(), m_nation);
  // No city was taken, so the recruit goes to the captor's own city.
  EXPECT_EQ(theirs->City(), m_city);
  EXPECT_EQ(m_nation->WarsWonField(), 1);
  EXPECT_EQ(m_nation->WarsWonUnderKingField(), 1);
  EXPECT_EQ(g_BattleScore.m_days, 4);
  // No chronicle line, event or fanfare: those belong to sieges.
  EXPECT_TRUE(s_lines.empty());
  EXPECT_TRUE(s_events.empty());
  EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(AftermathTest, EventThirtyTwoActsOnlyWhenItsConditionHolds) {
  g_World.SetOption(kOptionScenario, 2);
  for (s16 y = 0; y < kMapHeight; ++y)
    for (s16 x = 0; x < kMapWidth - (y % 2); ++x) g_World.Map().CellXY(x, y).AreaAssign(11);
  m_nation->CodeField() = 45;
  // The event's place and nation are right, but its scripted condition answers no.
  s_event32Ready = false;
  Siege(kOutcomeAttackersWon);
  Said([] { WarAftermath(); });
  // The condition is the last entry, which shows that it was asked and that no action followed.
  EXPECT_EQ(s_events.back(), "cond 32");
}

}  // namespace
