// The captives' fate: the computer's choice, the refusal, the release's routes, executions,
// recruitments, flagged captives and the messages.
#include "tests/battle/war/war_fixture.h"

#include "units/MoveUnit.h"
#include "world/person/Wife.h"

namespace {

// Checks what happens to captured generals, from the decision to its results.
// ComputerCaptiveChoice and RefusalChance are tested alone, then the release, execution and
// recruitment functions, and HandleCaptive and ProcessCaptives, which lead a captive through a
// decision to one of these fates. Where chance plays a part the generator is seeded and its draws
// are read ahead, so the expected fate can be worked out beforehand. The tests share general
// records by number, so a loop that reuses one has to clear away the unit and the city entry left
// by the pass before.
class CaptivesTest : public WarTest {
 protected:
  // The generator's next draws of Random(100), read ahead.
  static std::vector<u16> Draws(u32 n) { return NextDraws(n, 100); }
  // Writing culture 0 into the whole table makes its records count as taken, so a search for a
  // free move record fails.
  static void FillMoveUnits() {
    for (u32 i = 0; i < kUnitTableCount; ++i) g_World.MoveUnit(i)->CultureField().Assign(0);
  }
};

TEST_F(CaptivesTest, AComputerCaptorNeverRecruitsAKingNorTriesTwice) {
  CGeneral* king = g_World.General(1);
  CGeneral* general = MakeGeneral(41, m_enemyCity);
  for (u32 seed = 1; seed <= 60; ++seed) {
    SeedRandom(seed);
    // The remainder runs the friendship through its values 0 to 15 along with the seeds.
    m_nation->SetFriendship(m_enemy, seed % 16);
    EXPECT_NE(ComputerCaptiveChoice(m_city, king, false), kChoiceRecruit);
    EXPECT_NE(ComputerCaptiveChoice(m_city, king, true), kChoiceRecruit);
    // The last argument says that a recruitment was already tried, which rules out a second try
    // for anyone.
    EXPECT_NE(ComputerCaptiveChoice(m_city, general, true), kChoiceRecruit);
  }
  // A first try at anyone else is a try to recruit, without a draw.
  const u32 state = RandomState();
  EXPECT_EQ(ComputerCaptiveChoice(m_city, general, false), kChoiceRecruit);
  EXPECT_EQ(RandomState(), state);
}

TEST_F(CaptivesTest, AtFriendshipFifteenNineInTenGoFreeAndAtOneHundredAndTwentyTheRestDie) {
  CGeneral* old = MakeGeneral(41, m_enemyCity);
  // The year of birth counts as the first year of life, so 119 years back gives an age of 120.
  old->SetBirthYear(g_World.Year() - 119);  // 120 years old
  ASSERT_EQ(old->Age(), 120);
  m_nation->SetFriendship(m_enemy, 15);
  int released = 0;
  for (u32 seed = 1; seed <= 200; ++seed) {
    SeedRandom(seed);
    // Read ahead without using the draw up: the choice below sees the same number.
    const std::vector<u16> d = Draws(1);
    const int choice = ComputerCaptiveChoice(m_city, old, true);
    // At friendship 15 a draw of 10 or more releases at once. The remaining tenth meets the test
    // of age, which a man of 120 cannot escape.
    EXPECT_EQ(choice, d[0] < 10 ? kChoiceExecute : kChoiceRelease) << seed;
    released += choice == kChoiceRelease;
  }
  // About 180 of 200 are expected; 160 leaves room for chance.
  EXPECT_GT(released, 160);
}

TEST_F(CaptivesTest, AKingOfOneCityAtFullFriendshipIsExecutedOnlyByHisAge) {
  CGeneral* king = g_World.General(1);
  m_nation->SetFriendship(m_enemy, 15);
  // Leaves the king with a single city.
  m_enemy->Cities().Remove(m_second);
  for (u32 seed = 1; seed <= 200; ++seed) {
    SeedRandom(seed);
    const std::vector<u16> d = Draws(3);
    // The older he is, the lower the bar: at 50 it would be 70, and a draw has to reach it to
    // count against him.
    const u32 a = 120 - king->Age();  // a person of the scenario
    const bool passes = d[0] < 10;
    // Both later draws must reach the bar. With a bar of 70 that is 0.3 * 0.3 = 9 in 100, and the
    // friendship draw lets a tenth of cases come this far.
    const bool old = !(d[1] < a) && !(d[2] < a);
    EXPECT_EQ(ComputerCaptiveChoice(m_city, king, false), passes && old ? kChoiceExecute : kChoiceRelease) << seed;
  }
}

TEST_F(CaptivesTest, TheRefusalByKinshipLiegeAndFormerNation) {
  CGeneral* k = g_World.General(0);  // the captor's king
  struct Case {
    const char* what;
    // The tie is made by a function without captures; it uses the record numbers directly, 41 for
    // the captive and 0 for the king.
    void (*tie)(CGeneral* p, CGeneral* king);
    u16 chance;
  };
  // Same culture as his king (weight 5), 50 years of service, loyalty 57: 5 × 50 + 28.5 → 279.
  const Case cases[] = {
      {"none", [](CGeneral*, CGeneral*) {}, 279},
      {"father", [](CGeneral* p, CGeneral*) { p->FatherField() = 0; }, 2},
      {"son", [](CGeneral*, CGeneral* king) { king->FatherField() = 41; }, 2},
      {"brother",
       [](CGeneral* p, CGeneral* king) {
         // Brothers are known by an equal father number; 700 is neither of the two men.
         p->FatherField() = 700;
         king->FatherField() = 700;
       },
       2},
      {"grandson of the king", [](CGeneral* p, CGeneral*) { p->GrandfatherField() = 0; }, 27},
      {"liege", [](CGeneral* p, CGeneral*) { p->SetLiege(0); }, 69},
      {"former nation", [](CGeneral* p, CGeneral*) { p->SetFormerNation(0); }, 558},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGeneral* p = MakeGeneral(41, m_enemyCity);
    // The record is used again in each row, so ties left by the row before must be wiped, the
    // king's father among them.
    p->FatherField() = p->GrandfatherField() = CGeneral::kNoPerson;
    p->SetLiege(CGeneral::kNoPerson);
    p->SetFormerNation(CGeneral::kNoNation);
    k->FatherField() = CGeneral::kNoPerson;
    // Service counts the first year too, so 49 years back makes 50.
    p->ServiceYearField().Assign(g_World.Year() - 49);
    p->LoyaltyField().Assign(57);
    p->PersonalityAssign(0);
    c.tie(p, k);
    // The weight of 5 in the expected values holds for this status class alone, hence the fatal
    // check.
    ASSERT_EQ(p->StatusClass(), CGeneral::kStatusSameCulture);
    EXPECT_EQ(RefusalChance(m_city, p), c.chance);
  }
  // The loyalty above the personality's threshold counts: personality 6 takes 40 off.
  CGeneral* p = g_World.General(41);
  // The last row left a former nation behind, which would double the result.
  p->SetFormerNation(CGeneral::kNoNation);
  p->PersonalityAssign(6);
  EXPECT_EQ(RefusalChance(m_city, p), 250 + 9);  // 17 × 5 / 10 = 8.5 → 9
  // Royal and kin weigh more; a king does not refuse at all.
  EXPECT_EQ(RefusalChance(m_city, g_World.General(1)), 0);
}

TEST_F(CaptivesTest, AComputerCaptorTriesToRecruitOnceThenReleasesOrExecutes) {
  for (u32 seed = 1; seed <= 30; ++seed) {
    SeedRandom(seed);
    CGeneral* p = MakeGeneral(41, m_enemyCity);
    p->ServiceYearField().Assign(g_World.Year() - 100);  // he always refuses: 5 × 101 > 100
    // Starts at the one value that must not come back, so a call that set nothing would fail.
    int fate = kCaptiveRecruited;
    Said([&] { fate = HandleCaptive(m_city, p, true, false, nullptr); });
    EXPECT_NE(fate, kCaptiveRecruited);
    // An executed man's record is out of use, and a released one has to be at home.
    EXPECT_TRUE(fate == kCaptiveExecuted ? !p->IsInUse() : IsAtHome(p, m_enemyCity)) << seed;
    if (p->IsInUse()) {
      // Record 41 is made anew for the next seed, so his unit and his place in the city are
      // cleared first.
      if (CUnit* unit = p->Unit()) unit->Disband(false, true);
      m_enemyCity->RemoveGeneral(p);
    }
  }
}

TEST_F(CaptivesTest, AReleasedCaptiveGoesToHisCityOrTheNearestOtherCityOfHisNation) {
  // A farther city of the same nation gives the release a real choice, so reaching m_second shows
  // that distance decided.
  CCity* far = MakeCity(3, m_enemy, CMapPoint(90, 90));
  (void)far;
  CGeneral* p = MakeGeneral(41, m_enemyCity);
  // Released by nobody: his own city.
  Said([&] { ReleaseCaptive(nullptr, p, false, nullptr, false); });
  EXPECT_TRUE(IsAtHome(p, m_enemyCity));
  // Clears the way home of the first captive before the second case.
  p->Unit()->Disband(false, true);
  m_enemyCity->RemoveGeneral(p);

  // Released by the captor while his city is taken: the nearest other city of his nation.
  CGeneral* q = MakeGeneral(42, m_enemyCity);
  // The fourth argument names the city being taken; it is passed over as a home although it still
  // belongs to his nation.
  Said([&] { ReleaseCaptive(m_nation, q, false, m_enemyCity, false); });
  EXPECT_TRUE(IsAtHome(q, m_second));
  EXPECT_FALSE(m_enemyCity->HasGeneral(q));
}

TEST_F(CaptivesTest, AKingWithoutACityLeftBecomesAFreePersonWithHisReignClosed) {
  // With the other city gone and the last one named as taken below, no home is left for him.
  m_enemy->Cities().Remove(m_second);
  CGeneral* king = g_World.General(1);
  king->SetName("Old King");
  CGeneral* son = MakeGeneral(45, m_enemyCity);
  // 1 is the king's record number, which makes this general his son.
  son->FatherField() = 1;
  m_nation->SetFriendship(m_enemy, 3);
  m_enemy->SetFriendship(m_nation, 3);
  Said([&] { ReleaseCaptive(m_nation, king, true, m_enemyCity, false); });
  EXPECT_TRUE(king->IsFree());
  EXPECT_EQ(king->FormerNationIndex(), 0);
  // The son leaves with his father and gets the same former nation.
  EXPECT_EQ(son->FormerNationIndex(), 0);
  // The name of the ended reign is kept with the nation.
  EXPECT_STREQ(m_enemy->PredecessorName(), "Old King");
  EXPECT_EQ(m_enemy->SuccessionRelationField(), 0);
  EXPECT_EQ(m_enemy->Friendship(m_nation), 3);  // no home: no thanks
}

TEST_F(CaptivesTest, AKingReleasedWhereHisOwnCityStandsGoesHomeToItAndStaysKing) {
  m_enemy->Cities().Remove(m_second);
  CGeneral* king = g_World.General(1);
  ASSERT_TRUE(king->IsKing());
  // He stands on his own city, and no city is named as taken, so it remains open to him even as
  // his nation's only one.
  king->PositionField() = m_enemyCity->Position();
  Said([&] { ReleaseCaptive(m_nation, king, false, nullptr, false); });
  EXPECT_TRUE(king->IsKing());
  EXPECT_TRUE(m_enemy->Exists());
  EXPECT_EQ(m_enemy->King(), king);
}

TEST_F(CaptivesTest, AKingReleasedWhileHisNationHoldsNoCityLeavesNoKinglessNation) {
  // Caught in the field after his last city went another way: nothing is left to rule.
  m_enemy->Cities().Remove(m_second);
  // Unlike the case before, the nation now has no city at all, so a release has nowhere to send
  // its king.
  m_enemy->Cities().Remove(m_enemyCity);
  CGeneral* king = g_World.General(1);
  ASSERT_TRUE(king->IsKing());
  Said([&] { ReleaseCaptive(m_nation, king, false, nullptr, false); });
  EXPECT_TRUE(king->IsFree());
  EXPECT_FALSE(m_enemy->Exists());
}

TEST_F(CaptivesTest, TheFriendshipRisesForAReleasedKingAndFallsForAnExecutedLoyalGeneral) {
  // The checks below build on each other: 5 rises to 6 for the king, falls by 3 to 3 for the loyal
  // general, and stays at 3 for the last one.
  m_enemy->SetFriendship(m_nation, 5);
  CGeneral* king = g_World.General(1);
  Said([&] { ReleaseCaptive(m_nation, king, false, nullptr, false); });
  EXPECT_EQ(m_enemy->Friendship(m_nation), 6);
  CGeneral* loyal = MakeGeneral(41, m_enemyCity);
  loyal->LoyaltyField().Assign(100);
  Said([&] { ExecuteCaptive(m_city, loyal, true, false, false); });
  EXPECT_EQ(m_enemy->Friendship(m_nation), 3);
  // The executing nation's count goes up, as in the siege tests.
  EXPECT_EQ(m_nation->ReignStatistic4Field(), 1);
  CGeneral* plain = MakeGeneral(42, m_enemyCity);
  // Loyalty 80 is not enough for his nation to resent the execution.
  plain->LoyaltyField().Assign(80);
  Said([&] { ExecuteCaptive(m_city, plain, true, false, false); });
  EXPECT_EQ(m_enemy->Friendship(m_nation), 3);
}

TEST_F(CaptivesTest, ConsortsPassOnlyWhileTheCaptorKeepsAnotherCity) {
  struct Case {
    const char* what;
    CNation* nation;
    CCity* city;
    bool expected;
  };
  // Made a city of nation 2 and its only one, so leaving it out leaves the nation without a home.
  CCity* lone = MakeCity(5, g_World.Nation(2), CMapPoint(30, 30));
  MakeNation(2);
  const Case cases[] = {
      {"no nation", nullptr, m_city, false},
      {"its only city", g_World.Nation(2), lone, false},
      {"another's city", g_World.Nation(2), m_city, true},
      {"no city", g_World.Nation(2), nullptr, true},
      {"one of two", m_enemy, m_enemyCity, true},
  };
  for (const Case& c : cases) EXPECT_EQ(HasHomeBesides(c.nation, c.city), c.expected) << c.what;
}

TEST_F(CaptivesTest, AFlaggedCaptiveDiesWithoutAMessageAndTheOthersStillMeetTheirFate) {
  MakePlayer(m_nation);
  CGeneral* flagged = MakeGeneral(41, m_enemyCity);
  CGeneral* other = MakeGeneral(42, m_enemyCity);
  // The mark decides his fate before any question is asked.
  flagged->SetBattleMark(true);
  CGeneralList captives;
  captives.AddTail(flagged);
  captives.AddTail(other);
  s_choices[Id(other)] = kChoiceRecruit;
  const std::string said = Said([&] { ProcessCaptives(m_city, captives, true, false, nullptr); });
  EXPECT_FALSE(flagged->IsInUse());
  // One dialog for two captives, the one for the unmarked general.
  EXPECT_EQ(s_dialogs, 1);
  EXPECT_EQ(other->Nation(), m_nation);
  EXPECT_EQ(TakeBoxes(), (std::vector<int>{3183}));
  EXPECT_EQ(Shown(said, 3182), 1);
  // The recruited general stays in the list, so a caller finds him there after the call.
  EXPECT_EQ(captives.GetCount(), 1);  // the flagged one is out of the list
}

TEST_F(CaptivesTest, ReleasingWithoutACaptorOrKingReadsNoneOfThem) {
  // A city without an owner has neither a nation nor a king to give as captor.
  CCity* free = MakeCity(5, nullptr, CMapPoint(30, 30));
  CGeneral* a = MakeGeneral(41, m_enemyCity);
  CGeneral* b = MakeGeneral(42, m_enemyCity);
  CGeneral* c = MakeGeneral(43, m_enemyCity);
  a->SetBattleMark(true);
  b->SetBattleMark(true);
  CGeneralList first;
  first.AddTail(a);
  first.AddTail(c);
  CGeneralList second;
  second.AddTail(b);
  Said([&] {
    ReleaseCaptives(nullptr, nullptr, first, false, nullptr);
    // The first call passes no city at all and this one an unowned city; both must cope with the
    // missing captor.
    ReleaseCaptives(free, nullptr, second, false, nullptr);
    ExecuteCaptive(free, MakeGeneral(44, m_enemyCity), true, false, true);
  });
  // Marked captives die even when the rest of their list is released.
  EXPECT_FALSE(a->IsInUse());
  EXPECT_FALSE(b->IsInUse());
  EXPECT_FALSE(g_World.General(44)->IsInUse());
  EXPECT_TRUE(IsAtHome(c, m_enemyCity));
  // An unowned city has nobody to serve.
  EXPECT_FALSE(AcceptsService(free, MakeGeneral(45, m_enemyCity)));
}

TEST_F(CaptivesTest, WithoutAFreeMoveRecordTheReleasedAndTheRecruitedStandInTheirCity) {
  // A release or recruitment otherwise sends the person off as a moving unit; with no record free
  // he is put into the city at once.
  FillMoveUnits();
  CGeneral* released = MakeGeneral(41, m_enemyCity);
  CGeneral* recruited = MakeGeneral(42, m_enemyCity);
  Said([&] {
    ReleaseCaptive(nullptr, released, false, nullptr, false);
    ReleaseCaptive(m_nation, MakeGeneral(43, m_enemyCity), false, m_enemyCity, false);
    RecruitCaptive(m_city, recruited, nullptr, false);
  });
  EXPECT_TRUE(m_enemyCity->HasGeneral(released));
  // The fallback keeps the choice of home: the city being taken is passed over here too.
  EXPECT_TRUE(m_second->HasGeneral(g_World.General(43)));
  EXPECT_TRUE(m_city->HasGeneral(recruited));
  EXPECT_EQ(recruited->Nation(), m_nation);
  // He joined the new nation in full, and no unit was made for him.
  EXPECT_EQ(recruited->Unit(), nullptr);
}

TEST_F(CaptivesTest, ARecruitForATakenCityWaitsActedInTheCaptorsCity) {
  CGeneral* p = MakeGeneral(41, m_enemyCity);
  // Cleared first, so that finding it set afterwards shows the recruitment did it.
  p->SetActed(false);
  Said([&] { RecruitCaptive(m_city, p, m_enemyCity, false); });
  // He waits in the captor's city and not in the taken one named in the call, and without a unit
  // under way.
  EXPECT_TRUE(m_city->HasGeneral(p));
  EXPECT_TRUE(p->HasActed());
  EXPECT_EQ(p->Unit(), nullptr);
}

TEST_F(CaptivesTest, TheMessagesOfEachFateAsFarAsTheyAreAnnounced) {
  struct Case {
    const char* what;
    bool captorPlayer, captivePlayer, brief;
    // -1 marks the rows in which the computer decides and no dialog is scripted.
    int choice;
    std::vector<int> boxes;
    std::vector<u32> said;
  };
  // The brief option silences a fate between two computer nations, but not one that strikes a
  // player's general.
  const Case cases[] = {
      {"player captor releases", true, false, false, kChoiceRelease, {3175}, {3174}},
      {"player captor executes", true, false, false, kChoiceExecute, {3179}, {3178}},
      {"player captor recruits", true, false, false, kChoiceRecruit, {3183}, {3182}},
      {"a player's general held by the computer", false, true, true, -1, {}, {3168}},
      {"computer and computer, brief", false, false, true, -1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_World.ClearPlayerNations();
    if (c.captorPlayer) MakePlayer(m_nation);
    if (c.captivePlayer) MakePlayer(m_enemy);
    g_World.SetOption(kOptionBriefInfo, c.brief ? 1 : 0);
    CGeneral* p = MakeGeneral(41, m_enemyCity);
    p->LoyaltyField().Assign(50);
    s_choices[41] = c.choice;
    s_boxes.clear();
    TakeSounds();
    const std::string said = Said([&] { HandleCaptive(m_city, p, true, false, nullptr); });
    // What the computer decides depends on chance, so its boxes are not fixed by the table.
    if (c.choice >= 0) {
      EXPECT_EQ(TakeBoxes(), c.boxes);
    }
    for (u32 n : c.said) EXPECT_EQ(Shown(said, n), 1) << n;
    if (c.said.empty()) {
      // The captives' texts share the prefix M31, so one search covers the whole group.
      EXPECT_EQ(said.find("M31"), std::string::npos) << said;
    }
    if (c.choice == kChoiceExecute) {
      EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"Se03"}));
    }
    if (!c.captorPlayer && !c.captivePlayer) {
      EXPECT_TRUE(TakeBoxes().empty());
      EXPECT_TRUE(TakeSounds().empty());
    }
    // The fate differs from row to row, so both the unit and the city are looked up before record
    // 41 is used again.
    if (p->IsInUse()) {
      if (CUnit* unit = p->Unit()) unit->Disband(false, true);
      if (CCity* city = p->City()) city->RemoveGeneral(p);
    }
  }
}

TEST_F(CaptivesTest, TheStoryKingExecutedFollowsUpHisChainOtherwiseItCloses) {
  CGeneral* king = g_World.General(1);
  // Story person 446 is known by this id and not by his record number; as a king with these nation
  // codes his execution starts the follow-up.
  king->IdField() = 446;
  m_nation->CodeField() = 48;
  m_enemy->CodeField() = 34;
  Said([&] { ExecuteCaptive(m_city, king, true, false, false); });
  // The 34 in the entry is the code of the executed king's nation set above.
  EXPECT_EQ(s_events, (std::vector<std::string>{"follow-up 12 34 80"}));
  EXPECT_EQ(g_World.StoryBits(), 0u);

  s_events.clear();
  CGeneral* p = MakeGeneral(41, m_enemyCity);
  p->IdField() = 446;
  // The same id on a general who is not a king, with story bit 24 set: his death clears that bit,
  // sets bit 25 and starts no follow-up.
  g_World.StoryBits() = 1u << 24;
  Said([&] { ExecuteCaptive(m_city, p, true, false, false); });
  EXPECT_TRUE(s_events.empty());
  EXPECT_EQ(g_World.StoryBits(), 1u << 25);
}

}  // namespace

namespace {

TEST_F(CaptivesTest, TheCaptorsKingTakesTheConsortsOnlyWhileHisNationKeepsAnotherCity) {
  // Clears consorts left in the world, so that the one set up here is the only one in play.
  g_World.ResetWives(0);
  CGeneral* p = MakeGeneral(41, m_enemyCity);
  CWife* consort = g_World.Wife(0);
  consort->StateAssign(CWife::kStateMarried);
  consort->HusbandField() = 41;
  // Without a father on record, her marriage is the one tie to a person.
  consort->FatherField() = CGeneral::kNoPerson;
  // The captor's only city is the one taken: the consorts stay.
  m_enemy->Cities().Remove(m_second);
  // The captor's nation is m_enemy itself, whose single city is named as taken, so its king has no
  // home to bring her to.
  Said([&] { ReleaseCaptive(m_enemy, p, false, m_enemyCity, false); });
  EXPECT_EQ(consort->HusbandIndex(), 41);
  // Released by a nation with a city besides: its king takes them.
  CGeneral* q = MakeGeneral(42, m_enemyCity);
  // Married to the second captive, since the first has been released.
  consort->HusbandField() = 42;
  Said([&] { ReleaseCaptive(m_nation, q, false, nullptr, false); });
  // 0 is the record number of the captor's king.
  EXPECT_EQ(consort->HusbandIndex(), 0);
  // The consort lives in the shared world and would otherwise remain for later tests.
  g_World.ResetWives(0);
}

}  // namespace
