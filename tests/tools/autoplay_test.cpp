// The autoplayer: its arguments, its world checks, and the failures it reports with their
// season.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/file_size_limit.h"
#include "tools/autoplay/Autoplay.h"
#include "tools/autoplay/WorldChecks.h"
#include "turn/season/SeasonSteps.h"
#include "units/MoveUnit.h"
#include "units/army/ArmyUnit.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "units/transport/MigrationUnit.h"
#include "units/transport/TransportUnit.h"
#include "world/World.h"

namespace {

// The autoplayer's arguments are parsed, its world rules are broken one at a time, and whole runs
// are made to fail at a known season. Most rule tests start from SmallWorld, which satisfies the
// checks, then change one field and compare the text that FailedCheck returns. One problem is
// reported at a time, so a breach is undone, or the world rebuilt, before the next is tried. Runs
// through RunAutoplay return 0 or 1 and fill an output and an error text; their afterSeason hook
// is where the tests damage the world or limit file sizes.
bool Parse(std::vector<const char*> args, CAutoplayOptions& options) {
  std::string error;
  return ParseAutoplayArguments(static_cast<int>(args.size()), args.data(), options, error);
}

// A world of one nation with a king in its one city.
void SmallWorld() {
  // The world is rebuilt before anything is set, so a test can call this again midway and lose its
  // earlier changes.
  ReconstructWorld();
  g_World.ResetNations(0);
  g_World.ResetCities(0);
  g_World.ResetPersons(0);
  CNation* nation = g_World.Nation(0);
  nation->KingIdField() = 0;
  CGeneral* king = g_World.General(0);
  king->KindAssign(CGeneral::kKindKing);
  CCity* city = g_World.City(0);
  city->Position() = CMapPoint(10, 10);
  // Membership is kept on both sides. The city names its owner and the nation lists the city; the
  // king names his city and the city lists him. Setting one side alone makes the check on agreeing
  // lists fail.
  city->OwnerNationField() = 0;
  nation->AddCity(city);
  // This list holds the cities in play, apart from the nation's own list; an owned city missing
  // from it is also a breach.
  g_World.CityList().AddTail(city);
  king->SetCity(0);
  city->AddGeneral(king, true);
  // The market rate needs a value inside its range, because 0 is refused too and would fail the
  // untouched world.
  g_World.MarketRateField() = 15;
}

// An empty string means that all checks passed; otherwise the check's name and the problem are
// joined by a colon.
std::string FailedCheck() {
  std::string check, problem;
  if (CheckWorld(check, problem)) return "";
  return check + ": " + problem;
}

// Runs the checks tied to one season step, which CheckWorld leaves out.
std::string FailedCheckAfterStep(int step) {
  std::string check, problem;
  if (CheckWorldAfterStep(step, check, problem)) return "";
  return check + ": " + problem;
}

}  // namespace

TEST(Autoplay, Arguments) {
  CAutoplayOptions o;
  // The seed is larger than 2147483647, so it would not survive being read as a signed 32-bit
  // number.
  EXPECT_TRUE(Parse({"--scenario", "3", "--seed", "4000000000", "--seasons", "30", "--data", "/d", "--save-at", "7"}, o));
  EXPECT_EQ(o.scenario, 3u);
  EXPECT_EQ(o.seed, 4000000000u);
  EXPECT_EQ(o.seasons, 30);
  EXPECT_EQ(o.data, "/d");
  EXPECT_EQ(o.saveAt, 7);
  EXPECT_EQ(o.expect, CAutoplayOptions::kExpectNothing);
  EXPECT_TRUE(Parse({"--expect", "wars"}, o));
  EXPECT_EQ(o.expect, CAutoplayOptions::kExpectWars);
  EXPECT_TRUE(Parse({"--expect", "battles"}, o));
  EXPECT_EQ(o.expect, CAutoplayOptions::kExpectBattles);
  // Options not named on a command line keep their values, so the battle count is still 0 after
  // three parses into the same object.
  EXPECT_EQ(o.battleCount, 0);
  EXPECT_TRUE(Parse({"--battles", "12", "--tick-bound", "9000"}, o));
  EXPECT_EQ(o.battleCount, 12);
  EXPECT_EQ(o.tickBound, 9000u);
  // The refused values cover a number out of range, a text that is no number, digits with a letter
  // after them, an option without its value, an unknown option and a near miss of a known word.
  for (std::vector<const char*> bad : std::vector<std::vector<const char*>>{
           {"--scenario", "4"}, {"--scenario", "-1"}, {"--seasons", "0"}, {"--seed", "x"}, {"--seasons"}, {"--what", "1"},
           {"--seasons", "5x"}, {"--expect", "war"}, {"--battles", "0"}}) {
    CAutoplayOptions options;
    EXPECT_FALSE(Parse(bad, options)) << bad[0];
  }
}

TEST(Autoplay, WorldChecksNameTheBrokenRule) {
  SmallWorld();
  EXPECT_EQ(FailedCheck(), "");

  SmallWorld();
  g_World.General(0)->CityField() = 120;
  // rfind with start 0 can match only at the beginning, so the result 0 means that the text starts
  // with this prefix. The rest of the message is left open.
  EXPECT_EQ(FailedCheck().rfind("indexes in range: person 0", 0), 0u) << FailedCheck();

  SmallWorld();
  // The nation still names person 0 as its king, but his kind no longer says so, and the fault is
  // reported on the nation.
  g_World.General(0)->KindAssign(CGeneral::kKindGeneral);
  EXPECT_EQ(FailedCheck().rfind("indexes in range: nation 0", 0), 0u) << FailedCheck();

  SmallWorld();
  // Only the nation's side of the link is removed; the city goes on naming owner 0.
  g_World.Nation(0)->Cities().RemoveAll();
  EXPECT_EQ(FailedCheck(), "nation, city and person lists agree: city 0 is missing from its owner 0's list");

  SmallWorld();
  g_World.City(1)->Position() = CMapPoint(20, 20);
  // The king's own city field stays 0, so city 1 now lists a person who belongs elsewhere.
  g_World.City(1)->AddGeneral(g_World.General(0), false);
  EXPECT_EQ(FailedCheck(), "nation, city and person lists agree: city 1 holds person 0, whose city is 0");

  SmallWorld();
  g_World.City(2)->Reset();
  g_World.CityList().AddTail(g_World.City(2));
  EXPECT_EQ(FailedCheck(), "cities in play are placed: city 2 is in play but not placed");
}

TEST(Autoplay, TheSeasonStepsRulesAreChecked) {
  // A general leading a unit his city sent out stands there once; also among the persons is twice.
  SmallWorld();
  CGeneral* general = g_World.General(1);
  general->KindAssign(CGeneral::kKindGeneral);
  general->SetCity(0);
  CArmyUnit* army = g_World.ArmyUnit(0);
  // Assigning a culture marks the unit record as in use.
  army->CultureField().Assign(0);
  army->GeneralField() = 1;
  // The general is reached through the unit that the city lists, which counts as his one place
  // although he is not among its persons.
  g_World.City(0)->AddUnit(army);
  EXPECT_EQ(FailedCheck(), "");
  g_World.City(0)->AddGeneral(general, false);
  EXPECT_EQ(FailedCheck(), "generals and kings stand in one place: person 1 of kind 2 stands in 2 places, 2 of his city 0");
  g_World.City(0)->RemoveGeneral(general);
  // With both the person entry and the unit gone, his city field still says 0 but nothing holds
  // him, so the count drops to 0.
  g_World.City(0)->RemoveUnit(army);
  EXPECT_EQ(FailedCheck(), "generals and kings stand in one place: person 1 of kind 2 stands in 0 places, 0 of his city 0");
  // A free person leads nothing of a city's, and stands on the map.
  g_World.City(0)->AddUnit(army);
  general->KindAssign(CGeneral::kKindFree);
  // kCityCount, one past the last index, is the value for having no city.
  general->SetCity(kCityCount);
  general->PositionField() = CMapPoint(5, 5);
  EXPECT_EQ(FailedCheck(), "generals and kings stand in one place: person 1 of kind 3 stands in 1 places");
  g_World.City(0)->RemoveUnit(army);
  EXPECT_EQ(FailedCheck(), "");
  general->PositionField() = CMapPoint(-1, -1);
  EXPECT_EQ(FailedCheck(), "free persons stand on the map: free person 1 stands at -1,-1");

  // The tables with the children on the way.
  SmallWorld();
  // Person 0 is the king, so filling the slots from 1 on leaves none free. The table holds 500,
  // and one expected son brings the count to 501.
  for (u16 i = 1; i < kPersonCount; ++i) {
    g_World.General(i)->KindAssign(CGeneral::kKindFree);
    g_World.General(i)->PositionField() = CMapPoint(5, 5);
  }
  EXPECT_EQ(FailedCheck(), "");
  CWife* consort = g_World.Wife(0);
  consort->StateAssign(CWife::kStateMarried);
  consort->SetExpectsSon(true);
  EXPECT_EQ(FailedCheck(), "persons and daughters within their tables: 501 persons with the sons on the way");

  for (u8 rate : {9, 21, 0}) {
    SmallWorld();
    g_World.MarketRateField() = rate;
    EXPECT_EQ(FailedCheck(), "market rate and disasters in range: market rate " + std::to_string(rate));
  }
  // The words are printed in decimal, since to_string widens the byte to an int: 0x08 reads 8,
  // 0x13 reads 19 and 0xFF reads 255.
  for (u8 word : {0x08, 0x13, 0xFF}) {
    SmallWorld();
    g_World.DisasterField() = word;
    EXPECT_EQ(FailedCheck(), "market rate and disasters in range: disaster word " + std::to_string(word) +
                                 " has bits past the plague flag");
  }
  SmallWorld();
  // With all permitted bits set at once the word is still accepted, which marks the upper edge of
  // the rule.
  g_World.DisasterField() = kDisasterCountMask | kPlagueFlagMask;
  EXPECT_EQ(FailedCheck(), "");

  // The checks of a season step hold only right after it.
  SmallWorld();
  CGeneral* child = g_World.General(1);
  child->KindAssign(CGeneral::kKindChild);
  // Age counts the birth year as the first, so a birth 7 years back gives the 8 years in the
  // message below.
  child->SetBirthYear(g_World.Year() - 7u);
  CCity* city = g_World.City(0);
  city->PolicyAssign(CCity::kPolicyActiveAttack);
  // The child and the city's policy both break a step's rule already, yet the general checks and
  // step 5 accept them. Step 6 reports the child alone and step 33 the city alone.
  EXPECT_EQ(FailedCheck(), "");
  EXPECT_EQ(FailedCheckAfterStep(5), "");
  EXPECT_EQ(FailedCheckAfterStep(6), "no child of eight after coming of age: child 1 is 8 years old");
  EXPECT_EQ(FailedCheckAfterStep(33), "entrusted cities aim where their policy lets them: city 0 of policy 1 aims at city 80");
  // Under the domestic policy the same unchanged aim is accepted.
  city->PolicyAssign(CCity::kPolicyDomestic);
  EXPECT_EQ(FailedCheckAfterStep(33), "");
}

TEST(Autoplay, TheChangesOfLordAreChecked) {
  // A free person keeps no city.
  SmallWorld();
  CGeneral* free = g_World.General(1);
  free->KindAssign(CGeneral::kKindFree);
  free->PositionField() = CMapPoint(5, 5);
  free->SetCity(kCityCount);
  EXPECT_EQ(FailedCheck(), "");
  free->SetCity(0);
  EXPECT_EQ(FailedCheck(), "free persons have no city: free person 1 has city 0");

  // An owned city out of play.
  SmallWorld();
  CCity* lost = g_World.City(3);
  lost->Position() = CMapPoint(30, 30);
  // Only the owner is set: the city is in neither the nation's list nor the list of cities in
  // play. Adding it to the latter below moves the failure on to the nation's list.
  lost->OwnerNationField() = 0;
  EXPECT_EQ(FailedCheck(), "nations list exactly the cities they own: city 3 is owned by 0 but not in play");
  g_World.CityList().AddTail(lost);
  EXPECT_EQ(FailedCheck().rfind("nation, city and person lists agree: city 3 is missing", 0), 0u) << FailedCheck();

  // A treaty or an alliance kept toward a nation that is gone.
  SmallWorld();
  // Nation 5 has no king in this world, so any turns left on a treaty with it are a breach.
  g_World.Nation(0)->TreatyTurnsRef(5).Set(12);
  EXPECT_EQ(FailedCheck(), "one king for each nation: nation 5 has no king but a treaty with nation 0");
  // The treaty is cleared first, so that the alliance is the only link left to the missing nation.
  g_World.Nation(0)->TreatyTurnsRef(5).Set(0);
  g_World.Nation(0)->AllianceBitRef(5).Set(1);
  EXPECT_EQ(FailedCheck(), "no alliance with a missing nation: nation 0 keeps an alliance with the missing nation 5");

  // A city lists only its own units in use.
  SmallWorld();
  CMoveUnit* mover = g_World.MoveUnit(0);
  // The record has no culture yet, so the city lists a unit that is not in use.
  g_World.City(0)->AddUnit(mover);
  EXPECT_EQ(FailedCheck(), "units sent out serve their city's nation: city 0 lists a free unit record");
  mover->CultureField().Assign(0);  // in use, without a leader and so without a home
  mover->GeneralField() = kUnitLeaderNone;
  EXPECT_EQ(FailedCheck(), "units sent out serve their city's nation: a unit sent out by city 0 serves nation 80, not "
                           "the city's");
  // The king now leads a listed unit while he is still among the city's persons, so he stands in
  // two places.
  mover->GeneralField() = 0;
  EXPECT_EQ(FailedCheck().rfind("generals and kings stand in one place", 0), 0u) << FailedCheck();
}

TEST(Autoplay, CargoWithinItsLimits) {
  SmallWorld();
  g_World.ResetTransportUnits(0);
  g_World.ResetAmbassadorUnits(0);
  g_World.ResetMigrationUnits(0);
  CTransportUnit* transport = g_World.TransportUnit(2);
  transport->CultureField().Assign(0);
  // Both loads sit exactly on the limit and pass; one more unit of food fails.
  transport->FoodField() = 50000;
  transport->GoldField() = 50000;
  EXPECT_EQ(FailedCheck(), "");
  transport->FoodField() = 50001;
  EXPECT_EQ(FailedCheck(), "cargo within its limits: transport 2: gold 50000, food 50001");
  // Freeing the record takes its excess cargo out of the checks, so the next message can only come
  // from the envoy.
  transport->Reset();
  CAmbassadorUnit* envoy = g_World.EnvoyUnit(4);
  envoy->CultureField().Assign(0);
  envoy->GoldField() = 50001;
  EXPECT_EQ(FailedCheck(), "cargo within its limits: envoy 4: gold 50001");
  envoy->Reset();
  CMigrationUnit* migration = g_World.MigrationUnit(1);
  migration->CultureField().Assign(0);
  migration->GoldField() = 60000;
  EXPECT_EQ(FailedCheck(), "cargo within its limits: migration 1: gold 60000, food 0");
  migration->Reset();
  EXPECT_EQ(FailedCheck(), "");
}

TEST(Autoplay, AStepsCheckSaysItsStepAndSeason) {
  CAutoplayOptions options;
  options.scenario = 1;
  options.seasons = 4;
  options.afterSeason = [](int season) {
    // The child is planted after the second season, and the coming-of-age check first meets him in
    // step 6 of the third. A free slot is used so that no existing person is changed.
    if (season != 2) return;
    for (u16 i = 0; i < kPersonCount; ++i) {
      CGeneral* p = g_World.General(i);
      if (!p->IsFreeSlot()) continue;
      p->KindAssign(CGeneral::kKindChild);
      p->SetBirthYear(g_World.Year() - 20u);
      return;
    }
  };
  std::string output, error;
  EXPECT_EQ(RunAutoplay(options, output, error), 1);
  // Two line breaks mean two finished seasons; the third failed before its line was written.
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2);
  EXPECT_NE(error.find("world check \"no child of eight after coming of age\" failed after step 6 of season 3"),
            std::string::npos)
      << error;
}

TEST(Autoplay, WorldChecksOfTheDeadAndTheKings) {
  // Comparing only the start of the message lets these cases name the rule and the person without
  // repeating the whole text.
  auto fails = [](const char* expected) {
    const std::string failed = FailedCheck();
    EXPECT_EQ(failed.rfind(expected, 0), 0u) << expected << " / " << failed;
  };
  SmallWorld();
  CGeneral* general = g_World.General(1);
  general->KindAssign(CGeneral::kKindGeneral);
  general->SetCity(0);
  g_World.City(0)->AddGeneral(general, false);
  // Number 700 lies past the 500 slots and is accepted as the id of a dead person, whereas 3 is a
  // slot inside the table with nobody in it and is refused.
  general->FatherField() = 700;  // a dead id
  general->GrandfatherField() = 0;
  EXPECT_EQ(FailedCheck(), "");
  general->FatherField() = 3;  // a free slot
  fails("nothing points at the dead: person 1: father 3");
  general->FatherField() = 500;
  general->TutorField() = 3;
  fails("nothing points at the dead: person 1: liege 500, tutor 3");
  general->TutorField() = 500;
  CWife* consort = g_World.Wife(0);
  consort->StateAssign(CWife::kStateMarried);
  // A consort's husband is checked like a father or tutor: slot 3 is free, so it is refused, and
  // person 1 is accepted.
  consort->SetHusband(3);
  fails("nothing points at the dead: consort 0: husband 3");
  consort->SetHusband(1);
  consort->FatherField() = 4;
  fails("nothing points at the dead: consort 0: father 4");
  consort->FatherField() = 601;
  CDaughter* daughter = g_World.Daughter(0);
  daughter->StateAssign(CDaughter::kStateChild);
  // The mother is an index into the consorts, where only number 0 is in use; 1 therefore points at
  // nobody.
  daughter->SetMother(1);
  fails("nothing points at the dead: daughter 0: mother 1");
  daughter->SetMother(0);
  EXPECT_EQ(FailedCheck(), "");

  general->KindAssign(CGeneral::kKindKing);
  fails("one king for each nation: king 1 of nation 0, whose king is 0");
  general->KindAssign(CGeneral::kKindGeneral);
  // A nation without a king owns no city and keeps no treaty.
  CCity* other = g_World.City(1);
  other->Position() = CMapPoint(30, 30);
  // The city is not in play either, which breaks another rule, but the missing king is what gets
  // reported.
  other->OwnerNationField() = 1;
  fails("one king for each nation: nation 1 has no king but owns city 1");
  // kNationCount stands for no owner, which takes the city out of the question before the treaty
  // is tried.
  other->OwnerNationField() = kNationCount;
  g_World.Nation(0)->TreatyTurnsRef(1).Set(12);
  fails("one king for each nation: nation 1 has no king but a treaty with nation 0");
  g_World.Nation(0)->TreatyTurnsRef(1).Set(0);
  EXPECT_EQ(FailedCheck(), "");

  g_World.Nation(0)->PowerField() = 60001;
  EXPECT_EQ(FailedCheck(), "national power in range: nation 0: power 60001");
}

TEST(Autoplay, StandingOrdersAndStoresAreChecked) {
  SmallWorld();
  g_World.ResetArmyUnits(0);
  CArmyUnit* army = g_World.ArmyUnit(0);
  army->CultureField().Assign(0);
  // The army is not added to the city's units, because the king already stands in the city and
  // would be counted twice.
  army->GeneralField() = 0;
  // The first target is a city without a position, the next a unit record not in use, and the last
  // a cell off the map. The same attack on the placed city 0 passes.
  army->SetOrder(kUnitActionAttack, kTargetKindCity, 5);
  EXPECT_EQ(FailedCheck(), "standing orders name targets in use: unit 0: action 0 on city 5, not placed");
  army->SetOrder(kUnitActionAttack, kTargetKindCity, 0);
  EXPECT_EQ(FailedCheck(), "");
  army->SetOrder(kUnitActionAttack, kUnitKindArmy, 3);
  EXPECT_EQ(FailedCheck(), "standing orders name targets in use: unit 0: action 0 on unit 3 of kind 14, not in use");
  army->SetOrderTo(kUnitActionMove, kTargetKindCell, CMapPoint(249, 1));
  EXPECT_EQ(FailedCheck(), "standing orders name targets in use: unit 0: action 49 on cell 249,1 off the map");
  // The faulty order has to go before the food is raised, or it could be the breach that is
  // reported.
  army->ClearOrder(true);
  army->FoodField() = 3001;
  EXPECT_EQ(FailedCheck(), "no store beyond its cap: army 0: food 3001");
  // At exactly 3000 the army is within its cap again, so the next failure belongs to the city.
  army->FoodField() = 3000;
  g_World.City(0)->GoldField() = 65000;
  EXPECT_EQ(FailedCheck(), "no store beyond its cap: city 0: gold 65000, food 0, soldiers 0");
}

TEST(Autoplay, WarsAreCountedAndMayBeExpected) {
  CAutoplayOptions options;
  // One season brings no war here, so the run plays to its end, prints its totals and still
  // returns 1 because the expectation was not met.
  options.seasons = 1;
  options.expect = CAutoplayOptions::kExpectWars;
  std::string output, error;
  EXPECT_EQ(RunAutoplay(options, output, error), 1);
  EXPECT_NE(output.find("generals dealt by kind:"), std::string::npos) << output;
  // The line breaks at both ends make the text match a whole line, so extra words on it would
  // fail.
  EXPECT_NE(output.find("\nwars started 0, battles fought 0, ended 0, cities taken by war 0\n"), std::string::npos) << output;
  EXPECT_NE(error.find("the wars fell short: no army was formed; no attack was ordered; no war was started;"),
            std::string::npos)
      << error;
}

TEST(Autoplay, FailuresSayTheirSeason) {
  CAutoplayOptions options;
  options.scenario = 2;
  options.seasons = 3;
  options.afterSeason = [](int season) {
    // The city index is pushed out of range after the second season's end, and the check made
    // there reports it as season 2.
    if (season == 2) g_World.General(0)->CityField() = 200;
  };
  std::string output, error;
  EXPECT_EQ(RunAutoplay(options, output, error), 1);
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2);
  EXPECT_NE(error.find("world check \"indexes in range\" failed after season 2"), std::string::npos) << error;

  // The hook is removed so that the second run can fail only by its tick bound. No season ends,
  // hence the empty output.
  options.afterSeason = nullptr;
  options.tickBound = 20;
  output.clear();
  error.clear();
  EXPECT_EQ(RunAutoplay(options, output, error), 1);
  EXPECT_EQ(output, "");
  EXPECT_NE(error.find("season 1 did not end within 20 ticks"), std::string::npos) << error;
}

TEST(Autoplay, AGameSavedAndLoadedGoesOnWithTheSameLines) {
  CAutoplayOptions options;
  options.seasons = 3;
  std::string played, error;
  // This uninterrupted run is the standard for the one below, so the test stops here if it fails.
  ASSERT_EQ(RunAutoplay(options, played, error), 0) << error;
  options.saveAt = 1;
  std::string saved;
  EXPECT_EQ(RunAutoplay(options, saved, error), 0) << error;
  // The text must match as a whole, so a value lost in saving and loading would show as soon as it
  // changed a later line.
  EXPECT_EQ(saved, played);

  // A save that cannot be written says so: from the first season's end on, no file may grow
  // past 1 MiB (the data set is written by then).
  std::unique_ptr<CFileSizeLimit> limit;
  // The limit is held outside the callback, because it has to stay in force after the callback
  // returns, while the save is written. It is made once, at 1 << 20 = 1048576 bytes.
  options.afterSeason = [&limit](int) {
    if (!limit) limit = std::make_unique<CFileSizeLimit>(1 << 20);
  };
  std::string failed;
  error.clear();
  EXPECT_EQ(RunAutoplay(options, failed, error), 1);
  // The limit is dropped as soon as the run is over, so that it does not reach any file written
  // later.
  limit.reset();
  EXPECT_NE(error.find("saving after season 1 failed"), std::string::npos) << error;
}

TEST(Autoplay, PlayersAreRepeatable) {
  CAutoplayOptions o;
  EXPECT_TRUE(Parse({"--player", "28", "--player", "19"}, o));
  // Repeated options add to the list in the order given, and neither replaces the other.
  EXPECT_EQ(o.players, (std::vector<u8>{28, 19}));
  EXPECT_FALSE(Parse({"--player", "80"}, o));
}

TEST(Autoplay, TheEventAndChainChecksFindTheirBreaches) {
  SmallWorld();
  // The scenario is fixed because the chains belong to scenarios: chain 4 is refused below for
  // being of scenario 1.
  g_World.SetOption(kOptionScenario, 0);
  g_World.ClearEventDoneBits();
  g_World.StoryBits() = 0;
  g_World.Chronicle().Clear();
  EXPECT_EQ(FailedCheck(), "");
  g_World.MarkEventDone(70);
  EXPECT_NE(FailedCheck().find("done bit 70"), std::string::npos);
  g_World.ClearEventDone(70);
  // Each chain takes two bits, the lower for open and the upper for done. Bit 8 is therefore the
  // open bit of chain 8 / 2 = 4, and the value 3 further down sets both bits of chain 0.
  g_World.StoryBits() = 1u << 8;  // chain 4, of scenario 1
  EXPECT_NE(FailedCheck().find("chain 4 of scenario 1"), std::string::npos);
  g_World.StoryBits() = 3u;  // chain 0 open and done
  EXPECT_NE(FailedCheck().find("open and done"), std::string::npos);
  // Only nation 0 exists in the small world, so an open chain that needs nation 28 cannot stand.
  g_World.StoryBits() = 1u;  // chain 0 open, nation 28 missing
  EXPECT_NE(FailedCheck().find("without its nation"), std::string::npos);
  g_World.StoryBits() = 0;
  // A year marks a record as used. Record 0 is still free, so using record 1 leaves a gap, and
  // records must be filled from the front.
  g_World.Chronicle().Event(1)->YearField() = 1200;
  EXPECT_NE(FailedCheck().find("event record 1 is used after a free one"), std::string::npos);
  g_World.Chronicle().Clear();
  EXPECT_EQ(FailedCheck(), "");
}
