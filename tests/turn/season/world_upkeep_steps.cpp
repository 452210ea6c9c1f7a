// The season steps that keep the world: disasters against the year's limit, area events and
// plagues, the market rate, treaties, entrusted cities' targets, acted marks and the events
// step in its order.
#include <gtest/gtest.h>

#include <algorithm>

#include "turn/season/SeasonSteps.h"
#include "turn/season/season_fixture.h"

namespace {

// The steps under test are real, and what they set off is logged. SetUp replaces the disaster
// services: the seasonal and random ones go through Strike, which logs the call and answers
// s_strike, while the two that hit a given place log its coordinates and answer nothing. A test
// fills g_World, picks the answer, runs a step and compares Log(), the disaster count and the
// plague flag. Rates, treaties, city targets and acted marks are read straight from their records,
// and the special events build on the same base.
class WorldUpkeepTest : public SeasonStepTest {
 protected:
  void SetUp() override {
    SeasonStepTest::SetUp();
    LoadNumberedMessages({2155, 2156, 4188, 4189, 9247});
    s_strike = false;
    g_SeasonEventServices.m_startSpringSwarm = [] { return Strike("spring swarm"); };
    g_SeasonEventServices.m_startStorm = [] { return Strike("storm"); };
    g_SeasonEventServices.m_startWesternSwarm = [] { return Strike("western swarm"); };
    g_SeasonEventServices.m_startEasternSwarm = [] { return Strike("eastern swarm"); };
    g_SeasonEventServices.m_trySeaDisaster = [] { return Strike("sea"); };
    g_SeasonEventServices.m_startColdWave = [] { return Strike("cold wave"); };
    g_SeasonEventServices.m_randomEarthquake = [] { return Strike("random earthquake"); };
    g_SeasonEventServices.m_randomPlague = [] { return Strike("random plague"); };
    g_SeasonEventServices.m_startEarthquake = [](const CMapPoint& p) { Note("earthquake at " + Point(p)); };
    g_SeasonEventServices.m_startPlague = [](const CMapPoint& p) { Note("plague at " + Point(p)); };
  }

  // The answer tells the step whether a disaster really started: true raises the year's count, and
  // false from the storm sends the step on to the sea.
  static bool Strike(const char* what) {
    Note(what);
    return s_strike;
  }
  static std::string Point(const CMapPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  static u8 Count() { return DisasterCount(); }

  static inline bool s_strike = false;
};

// A draw state from which Random(n) gives the value first.
u32 StateDrawing(u16 n, u16 value) {
  for (u32 seed = 1;; ++seed) {
    SeedRandom(seed);
    const u32 state = RandomState();
    if (Random(n) == value) return state;
  }
}

}  // namespace

TEST_F(WorldUpkeepTest, DisastersStrikeInTheirSeasonsWithinTheYearsLimit) {
  struct Case {
    void (*step)();
    u8 season;
    const char* called;  // with a strike
  };
  const Case cases[] = {
      {SeasonStepDisaster1, 1, "spring swarm"},  {SeasonStepDisaster2, 3, "storm"},
      {SeasonStepDisaster3, 3, "western swarm"}, {SeasonStepDisaster4, 3, "eastern swarm"},
      {SeasonStepDisaster5, 5, "cold wave"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.called);
    for (u8 season = 0; season < 6; ++season) {
      for (u8 count = 0; count <= 3; ++count) {
        for (bool strike : {false, true}) {
          Log().clear();
          g_World.SeasonField() = season;
          // The plague flag shares this field with the count. It is set in each combination to
          // show that raising the count, say from 2 to 3, leaves it in place.
          g_World.DisasterField() = static_cast<u8>(kPlagueFlagMask | count);
          s_strike = strike;
          c.step();
          // Two gates: the right season and a count below 3. A strike at 2 brings the count to 3,
          // and at 3 the service is not even called.
          const bool runs = season == c.season && count < 3;
          std::vector<std::string> expected;
          if (runs) expected.push_back(c.called);
          // The storm step has a second try. If the storm does not start it asks for the sea
          // disaster, which answers false here too, so the count stays; if the storm strikes, the
          // sea is left out.
          if (runs && !strike && c.step == SeasonStepDisaster2) expected.push_back("sea");
          EXPECT_EQ(Log(), expected) << int(season) << " " << int(count) << " " << strike;
          EXPECT_EQ(Count(), runs && strike ? count + 1 : count);
          EXPECT_TRUE(PlagueFlag());
        }
      }
    }
  }
}

TEST_F(WorldUpkeepTest, InTheFirstYearNothingRandomStrikesButMarkedCitiesGetTheirs) {
  CCity* a = MakeCity(0, nullptr, CMapPoint(30, 30));
  CCity* b = MakeCity(1, nullptr, CMapPoint(60, 30));
  MakeCity(2, nullptr, CMapPoint(90, 30));
  a->EventMarkRef(kCityMarkAreaEvent).Set(1);
  b->EventMarkRef(kCityMarkAreaEvent).Set(1);
  // City 1 carries both marks and is struck by both steps, while city 2 carries none and must not
  // appear in the log.
  b->EventMarkRef(kCityMarkPlague).Set(1);
  g_World.DisasterField() = 3;  // the first year's lock
  // A random service would answer yes here, so a call let through would show in the log and push
  // the count past 3.
  s_strike = true;
  Run(SeasonStepAreaEvents);
  Run(SeasonStepPlagueStart);
  EXPECT_EQ(Log(), (std::vector<std::string>{"earthquake at 30,30", "earthquake at 60,30", "plague at 60,30"}));
  EXPECT_EQ(Count(), 3);
  EXPECT_TRUE(PlagueFlag());

  // Without marks nothing comes in the first year.
  Log().clear();
  a->EventMarkRef(kCityMarkAreaEvent).Set(0);
  b->FlagsField() = 0;
  // The marked plague above has set the plague flag, which would hold back a random plague by
  // itself. Writing 3 clears the flag and leaves the count as the one lock under test.
  g_World.DisasterField() = 3;
  Run(SeasonStepAreaEvents);
  Run(SeasonStepPlagueStart);
  EXPECT_TRUE(Log().empty());
}

TEST_F(WorldUpkeepTest, ARandomAreaEventOnlyWithoutMarkedCities) {
  CCity* a = MakeCity(0, nullptr, CMapPoint(30, 30));
  s_strike = true;
  Run(SeasonStepAreaEvents);
  EXPECT_EQ(Log(), std::vector<std::string>{"random earthquake"});
  EXPECT_EQ(Count(), 1);
  Log().clear();
  // With a marked city the random try is skipped altogether, although s_strike is still true and a
  // count of 1 leaves room for more.
  a->EventMarkRef(kCityMarkAreaEvent).Set(1);
  Run(SeasonStepAreaEvents);
  EXPECT_EQ(Log(), std::vector<std::string>{"earthquake at 30,30"});
  EXPECT_EQ(Count(), 1);  // a marked event does not count
}

TEST_F(WorldUpkeepTest, OneRandomPlaguePerGame) {
  CCity* a = MakeCity(0, nullptr, CMapPoint(30, 30));
  // A random plague that does not start leaves the flag open, so a later season may try again. One
  // that starts raises the count and sets the flag.
  s_strike = false;
  Run(SeasonStepPlagueStart);
  EXPECT_EQ(Log(), std::vector<std::string>{"random plague"});
  EXPECT_FALSE(PlagueFlag());
  s_strike = true;
  Run(SeasonStepPlagueStart);
  EXPECT_EQ(Count(), 1);
  EXPECT_TRUE(PlagueFlag());
  // Years go by: the count opens again, the flag stays.
  Log().clear();
  // Twelve seasons are two years of six. The count goes back to 0, which would let a random plague
  // through, and s_strike is still true, so it is the flag that keeps it out.
  for (int season = 0; season < 12; ++season) {
    SeasonStepAdvanceSeason();
    Run(SeasonStepPlagueStart);
  }
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(Count(), 0);

  // A marked city's plague closes the random one too.
  g_World.DisasterField() = 0;
  a->EventMarkRef(kCityMarkPlague).Set(1);
  Run(SeasonStepPlagueStart);
  EXPECT_EQ(Log(), std::vector<std::string>{"plague at 30,30"});
  EXPECT_TRUE(PlagueFlag());
  EXPECT_EQ(Count(), 0);
}

TEST_F(WorldUpkeepTest, TheHarvestOnlyInAutumn) {
  // The harvest draws its year: the generator moves only in autumn.
  for (u8 season = 0; season < 6; ++season) {
    g_World.SeasonField() = season;
    const u32 before = RandomState();
    testing::internal::CaptureStderr();
    SeasonStepAutumnHarvest();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(RandomState() != before, season == 4) << int(season);
  }
}

TEST_F(WorldUpkeepTest, TheMarketRateStaysWithinTenAndTwenty) {
  struct Case {
    u8 rate;
    int trend;
    u16 n, draw;
    u8 expected;
  };
  // With trend 0 the result is the rate plus the draw minus 5, held within 10 and 20: 12 with draw
  // 0 gives 7 and becomes 10, 16 with draw 9 gives 20. From a rate of 15, trend 1 gives 13 minus
  // the draw and trend 2 gives 17 plus the draw.
  const Case cases[] = {
      {20, 0, 11, 10, 20}, {10, 0, 11, 0, 10}, {15, 0, 11, 5, 15}, {19, 0, 11, 5, 19}, {11, 0, 11, 5, 11},
      {12, 0, 11, 0, 10},  {16, 0, 11, 9, 20}, {3, 0, 11, 0, 10},  // 3 − 5 is below the floor, not 254
      {15, 1, 4, 0, 13},   {15, 1, 4, 3, 10},  {15, 2, 4, 0, 17},  {15, 2, 4, 3, 20},
  };
  for (const Case& c : cases) {
    SetRandomState(StateDrawing(c.n, c.draw));
    EXPECT_EQ(NextMarketRate(c.rate, c.trend), c.expected) << int(c.rate) << " " << c.trend << " " << c.draw;
  }
  // The step follows the harvest: a bumper year brings the rate down to 10..13.
  CNation* nation = MakeNation(0);
  for (u8 i = 0; i < 3; ++i) {
    CCity* city = MakeCity(i, nation, CMapPoint(static_cast<s16>(30 + 10 * i), 30));
    if (i < 2) city->MarkBumperHarvest();
  }
  for (int season = 0; season < 20; ++season) {
    // The rate starts at its ceiling in each pass. Under trend 0 it could fall no lower than 20 -
    // 5 = 15, so 10 to 13 shows that two bumper cities out of three count as trend 1.
    g_World.MarketRateField() = 20;
    SeasonStepMarketRate();
    EXPECT_GE(g_World.MarketRateField(), 10);
    EXPECT_LE(g_World.MarketRateField(), 13);
  }
}

TEST_F(WorldUpkeepTest, TreatiesRunDownByTheirDivisorAndExpire) {
  CNation* a = MakeNation(0);
  CNation* b = MakeNation(1);
  CNation* c = MakeNation(2);
  for (CNation* n : {a, b, c}) MakeGeneral(g_World.IndexOf(n), MakeCity(g_World.IndexOf(n), n, CMapPoint(static_cast<s16>(30 + 40 * g_World.IndexOf(n)), 30)));
  a->CultureField() = 1;
  b->CultureField() = 1;  // the same group as a
  c->CultureField() = 4;
  MakePlayer(a);
  MakePlayer(b);
  MakePlayer(c);
  // Both treaties start at 7 to make the divisors visible: a and b share a group and lose 1 a
  // season, a and c lose 2. The turns are kept on both sides, yet a pair is counted down once a
  // season, not once for each side.
  a->SetTreatyTurnsMutual(b, 7);
  a->SetTreatyTurnsMutual(c, 7);

  // The same group: 7 → 6, a year left: each player side is warned.
  std::string out = Run(SeasonStepTreaties);
  EXPECT_EQ(a->TreatyTurns(b), 6);
  EXPECT_EQ(b->TreatyTurns(a), 6);
  // The warning comes at exactly a year left, which is 6 here, and is shown twice because both are
  // players. The treaty with c drops from 7 to 5, already below its own mark of 12, and adds
  // nothing.
  EXPECT_EQ(Shown(out, 2156), 2);
  // Other groups: 7 → 5, 3, 1, 0: never warned, then ended with both told.
  EXPECT_EQ(a->TreatyTurns(c), 5);
  EXPECT_EQ(c->TreatyTurns(a), 5);
  for (u8 expected : {3, 1}) {
    out = Run(SeasonStepTreaties);
    EXPECT_EQ(a->TreatyTurns(c), expected);
    EXPECT_EQ(Shown(out, 2155), 0);
  }
  // One turn is left and the divisor is 2, so the result is held at 0 and does not go below it.
  // Reaching 0 is what ends the treaty.
  out = Run(SeasonStepTreaties);
  EXPECT_EQ(a->TreatyTurns(c), 0);
  EXPECT_EQ(c->TreatyTurns(a), 0);
  EXPECT_FALSE(a->HasTreatyWith(c));
  EXPECT_EQ(Shown(out, 2155), 2);
  EXPECT_EQ(Shown(out, 2156), 0);
  EXPECT_EQ(a->TreatyTurns(b), 3);
}

TEST_F(WorldUpkeepTest, AYearLeftIsSixSeasonsTimesTheDivisor) {
  CNation* a = MakeNation(0);
  CNation* b = MakeNation(1);
  MakeGeneral(0, MakeCity(0, a, CMapPoint(30, 30)));
  MakeGeneral(1, MakeCity(1, b, CMapPoint(90, 30)));
  MakePlayer(a);
  a->CultureField() = 0;
  b->CultureField() = 6;
  // With the divisor 2 the mark is 6 * 2 = 12, and 14 - 2 reaches it in the first run. The second
  // run gives 10 and stays silent. One message comes, not two, because b is no player.
  a->SetTreatyTurnsMutual(b, 14);
  EXPECT_EQ(Shown(Run(SeasonStepTreaties), 2156), 1);  // 12 between different groups
  EXPECT_EQ(Shown(Run(SeasonStepTreaties), 2156), 0);
}

TEST_F(WorldUpkeepTest, ATreatyExpiresUntoldBetweenComputers) {
  CNation* a = MakeNation(0);
  CNation* b = MakeNation(1);
  MakeGeneral(0, MakeCity(0, a, CMapPoint(30, 30)));
  MakeGeneral(1, MakeCity(1, b, CMapPoint(90, 30)));
  // A single turn runs out under either divisor, so the cultures need no setting here.
  a->SetTreatyTurnsMutual(b, 1);
  const std::string out = Run(SeasonStepTreaties);
  EXPECT_FALSE(a->HasTreatyWith(b));
  EXPECT_EQ(Shown(out, 2155), 0);
}

TEST_F(WorldUpkeepTest, EntrustedCitiesDropTargetsTheirPolicyNoLongerAllows) {
  CNation* own = MakeNation(0);
  CNation* ally = MakeNation(1);
  CNation* enemy = MakeNation(2);
  // The treaty is what tells the allied city from the hostile one, since both belong to other
  // nations.
  own->SetTreatyTurnsMutual(ally, 20);
  CCity* home = MakeCity(0, own, CMapPoint(30, 30));
  CCity* sister = MakeCity(1, own, CMapPoint(60, 30));
  CCity* allied = MakeCity(2, ally, CMapPoint(90, 30));
  CCity* hostile = MakeCity(3, enemy, CMapPoint(120, 30));
  CCity* empty = MakeCity(4, nullptr, CMapPoint(150, 30));
  CCity* gone = g_World.City(5);  // not placed
  struct Case {
    u8 policy;
    CCity* target;
    bool kept;
  };
  // The rows for policies 1 and 2 keep a hostile target, and 1 also an unowned one; between them
  // they lose an allied, an own, an unplaced and a null target. Policy 3 keeps a city of the same
  // nation and loses the rest. Policies 4 and 0 keep even an allied city, and 4 a null target, so
  // their targets are not judged.
  const Case cases[] = {
      {1, hostile, true},  {2, hostile, true},  {1, empty, true},   {1, allied, false}, {2, sister, false},
      {1, gone, false},    {1, nullptr, false}, {3, sister, true},  {3, allied, false}, {3, hostile, false},
      {3, gone, false},    {4, allied, true},   {4, nullptr, true}, {0, allied, true},
  };
  for (const Case& c : cases) {
    // A dropped target takes the policy with it, so both are set afresh for each row.
    home->PolicyAssign(c.policy);
    home->SetDelegationTarget(c.target);
    SeasonStepCityLinks();
    const int at = static_cast<int>(&c - cases);
    if (c.kept) {
      EXPECT_EQ(home->Policy(), c.policy) << at;
      EXPECT_EQ(home->DelegationTarget(), c.target) << at;
    } else {
      EXPECT_EQ(home->Policy(), CCity::kPolicyDomestic) << at;
      EXPECT_EQ(home->DelegationTarget(), nullptr) << at;
    }
  }
  // The attack target taken by an ally: the city goes on with the domestic policy.
  home->PolicyAssign(1);
  home->SetDelegationTarget(hostile);
  SeasonStepCityLinks();
  EXPECT_TRUE(DelegationTargetHolds(home));
  // The target changes owner while the link to it stays. DelegationTargetHolds answers false at
  // once, but policy and target are still the old ones until the step has run.
  hostile->OwnerNationField() = 1;
  EXPECT_FALSE(DelegationTargetHolds(home));
  SeasonStepCityLinks();
  EXPECT_EQ(home->Policy(), CCity::kPolicyDomestic);
  EXPECT_EQ(home->DelegationTarget(), nullptr);
}

TEST_F(WorldUpkeepTest, ActedMarksAreClearedOnServingPersonsAndEveryKindOfUnit) {
  CNation* nation = MakeNation(0);
  CCity* city = MakeCity(0, nation, CMapPoint(30, 30));
  CGeneral* king = MakeGeneral(0, city);
  CGeneral* general = MakeGeneral(1, city);
  CGeneral* wanderer = MakeFreePerson(2, CMapPoint(60, 60));
  for (CGeneral* p : {king, general, wanderer}) p->SetActed(true);
  CUnit* units[] = {g_World.ArmyUnit(3),  g_World.TransportUnit(4), g_World.WorkUnit(5),   g_World.EnvoyUnit(6),
                    g_World.SpyUnit(7),   g_World.MoveUnit(8),      g_World.CaravanUnit(9), g_World.MigrationUnit(10)};
  for (CUnit* unit : units) {
    // A unit record counts as used once it has a culture. Army 20 below gets the mark but no
    // culture, so the step passes over it and its mark stays.
    unit->CultureField().Assign(0);
    unit->SetActedBit();
  }
  CUnit* unused = g_World.ArmyUnit(20);
  unused->SetActedBit();
  SeasonStepClearActed();
  EXPECT_FALSE(king->HasActed());
  EXPECT_FALSE(general->HasActed());
  EXPECT_TRUE(wanderer->HasActed());
  for (CUnit* unit : units) {
    u8 kind = 0;
    EXPECT_FALSE(unit->HasActed()) << int(unit->Kind(kind));
  }
  EXPECT_TRUE(unused->HasActed());
}

namespace {

// Every event of step 35 logs itself; the food gift closes the created rulers' events.
class SpecialEventsTest : public WorldUpkeepTest {
 protected:
  void SetUp() override {
    WorldUpkeepTest::SetUp();
    g_SeasonEventRunner.m_fireHistoricalEvent = [](u32 n) {
      Note("event " + std::to_string(n));
      // Event n has done bit n in this word, so event 1 is closed while the step is in the middle
      // of its list. Its absence from the log shows that the bit is read when the event's turn
      // comes, not once at the start.
      if (n == 0) g_World.EventDoneBits()[0] |= 1u << 1;  // a later event of the list is done
    };
    g_SeasonEventServices.m_specialEventConsorts = [](CNation* n) { Note(NationEntry("consorts", n)); };
    g_SeasonEventServices.m_specialEventAncientVisitor = [](CNation* n) { Note(NationEntry("ancient visitor", n)); };
    g_SeasonEventServices.m_specialEventFoodGift = [](CNation* n) {
      Note(NationEntry("food gift", n));
      if (s_closeGifts) g_World.EventDoneBits()[1] |= 1u << 30;
    };
    g_SeasonEventServices.m_specialEventGoldGift = [](CNation* n) { Note(NationEntry("gold gift", n)); };
    g_SeasonEventServices.m_specialEventNewcomer = [](CNation* n) { Note(NationEntry("newcomer", n)); };
    g_SeasonEventServices.m_runVisitorEvent = [](CNation* n) { Note(NationEntry("visitor", n)); };
    s_closeGifts = false;
    for (u8 i : {0, 1, 2}) MakeGeneral(i, MakeCity(i, MakeNation(i), CMapPoint(static_cast<s16>(30 + 40 * i), 30)));
    // With these codes nations 1 and 2 receive the gifts and newcomers. Nation 0 is the contrast:
    // consorts and visitors come to it, gifts do not.
    g_World.Nation(1)->CodeField() = 53;
    g_World.Nation(2)->CodeField() = 55;
    // Filling the slots as 2, 0, 1 makes slot order differ from nation order, so a step that went
    // by nation index would fail the order check.
    MakePlayer(g_World.Nation(2));
    MakePlayer(g_World.Nation(0));
    MakePlayer(g_World.Nation(1));
  }

  // A sage at each player's court and a son of each king to teach.
  static void SeatSages() {
    for (u8 i : {0, 1, 2}) {
      MakeGeneral(static_cast<u16>(10 + i), g_World.City(i))->IdField() = kSageIds[i];
      MakeChild(static_cast<u16>(20 + i), i, 12);
    }
  }

  static std::vector<std::string> Events(std::initializer_list<int> numbers) {
    std::vector<std::string> list;
    for (int n : numbers) list.push_back("event " + std::to_string(n));
    return list;
  }
  static void Append(std::vector<std::string>& list, const std::vector<std::string>& more) {
    list.insert(list.end(), more.begin(), more.end());
  }

  static inline bool s_closeGifts = false;
};

}  // namespace

TEST_F(SpecialEventsTest, TheEventsStepInItsOrder) {
  g_World.SeasonField() = 1;
  g_World.YearsElapsedField() = 3;
  g_World.EventDoneBits()[0] = 1u << 16;  // event 16 has run
  SeatSages();
  SeedRandom(1);  // a seed under which a sage teaches
  Run(SeasonStepSpecialEvents);
  // Event 1 is closed by event 0 and event 16 by the bit set above, which leaves 25 entries of the
  // list, from 7 to 46. The last three, 8, 19 and 21, are what season 1 adds.
  std::vector<std::string> expected = Events({7, 0, 9, 15, 17, 18, 23, 24, 25, 26, 27, 28, 2, 11, 13, 14, 35, 37, 38,
                                              39, 45, 42, 44, 48, 46, 8, 19, 21});
  // Slots in order: nation 2, 0, 1 (the player slots as they were filled).
  Append(expected, {"consorts 2", "consorts 0", "consorts 1", "ancient visitor 2", "ancient visitor 0",
                    "ancient visitor 1", "food gift 2", "food gift 1", "gold gift 2", "gold gift 1", "newcomer 2",
                    "newcomer 1", "sage", "visitor 2", "visitor 0", "visitor 1"});
  EXPECT_EQ(Log(), expected);
}

TEST_F(SpecialEventsTest, SeasonsDecideTheFixedEventsAndTheFirstNewSeasonHasNoVisitors) {
  struct Case {
    u8 season;
    u16 elapsed;
    std::vector<std::string> fixed;
    bool visitors, newcomers;
  };
  // Seasons 0 and 4 bring events 20 and 22; seasons 3 and 5 bring 19 and 21, with 12 ahead of them
  // in season 3. In season 0 visitors wait until two years have elapsed. Newcomers come with 2 and
  // 5 years elapsed, but not with 0 or 6.
  const Case cases[] = {
      {0, 1, Events({20, 22}), false, false}, {0, 2, Events({20, 22}), true, true},
      {3, 0, Events({12, 19, 21}), true, false}, {4, 6, Events({20, 22}), true, false},
      {5, 5, Events({19, 21}), true, true},
  };
  for (const Case& c : cases) {
    Log().clear();
    g_World.ClearEventDoneBits();
    g_World.SeasonField() = c.season;
    g_World.YearsElapsedField() = c.elapsed;
    Run(SeasonStepSpecialEvents);
    std::vector<std::string> fixed;
    for (const std::string& e : Log())
      if (e.rfind("event ", 0) == 0) fixed.push_back(e);
    // Event 16 is still open here, so the list gives 25 + 1 = 26 entries before the season's own.
    // The log must hold at least that many for the erase to be valid, and a longer or shorter list
    // needs a new number.
    fixed.erase(fixed.begin(), fixed.begin() + 26);  // the list, event 1 skipped after event 0
    EXPECT_EQ(fixed, c.fixed) << int(c.season);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "visitor 0"), c.visitors ? 1 : 0) << int(c.season);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "newcomer 1"), c.newcomers ? 1 : 0) << int(c.season);
  }
}

// The first food gift sets the done bit in the middle of the pass. Nation 1 still gets its food,
// so the bit is read before a pass and not for each player; the gold gift then finds it set and is
// skipped for both. The bit stays, so the second run brings no gift.
TEST_F(SpecialEventsTest, TheCreatedRulersGiftsCloseWithTheirDoneBit) {
  s_closeGifts = true;
  Run(SeasonStepSpecialEvents);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "food gift 2"), 1);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "food gift 1"), 1);  // the pass runs on
  EXPECT_EQ(std::count_if(Log().begin(), Log().end(), [](const std::string& e) { return e.rfind("gold gift", 0) == 0; }), 0);
  Log().clear();
  Run(SeasonStepSpecialEvents);
  EXPECT_EQ(std::count_if(Log().begin(), Log().end(), [](const std::string& e) { return e.find("gift") != std::string::npos; }), 0);
}

TEST_F(SpecialEventsTest, WithoutPlayersNoSageAndNoPlayersEvents) {
  // Sages and pupils are in place, so it is the lack of players that silences them. The event list
  // itself still runs.
  SeatSages();
  g_World.ClearPlayerNations();
  g_World.SeasonField() = 2;
  Run(SeasonStepSpecialEvents);
  for (const std::string& e : Log()) EXPECT_EQ(e.rfind("event ", 0), 0u) << e;
}

TEST_F(SpecialEventsTest, TheSeasonsCityMarksEndAndThePiperLeavesNowAndThen) {
  CCity* player = g_World.City(0);
  CCity* computer = MakeCity(5, MakeNation(5), CMapPoint(200, 30));
  for (CCity* c : {player, computer}) c->FlagsField() = static_cast<u16>(c->Flags() | CCity::kEventMarksMask);
  // Three of the marks are gone after this one run, while the piper's may last longer. The text is
  // kept and added to because he may leave in the first run or in a later one, and the messages
  // must come once in total.
  std::string out = Run(SeasonStepSpecialEvents);
  for (CCity* c : {player, computer})
    for (u32 mark : {kCityMarkPlagueWarning, kCityMarkAreaEvent, kCityMarkPlague}) EXPECT_FALSE(c->EventMark(mark));
  // The loop ends early once both pipers are gone. The bound of 400 stops it if one stays, and the
  // checks below then fail.
  for (int seasons = 1; seasons < 400 && (player->EventMark(kCityMarkPiper) || computer->EventMark(kCityMarkPiper)); ++seasons)
    out += Run(SeasonStepSpecialEvents);
  EXPECT_FALSE(player->EventMark(kCityMarkPiper));
  EXPECT_FALSE(computer->EventMark(kCityMarkPiper));
  EXPECT_EQ(Shown(out, 4188), 1);  // only the player's city is told
  EXPECT_EQ(Shown(out, 4189), 1);
}
