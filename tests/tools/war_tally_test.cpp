// The autoplayer's counts of the wars and its checks right after a war's aftermath.
#include <gtest/gtest.h>

#include <string>

#include "battle/Battle.h"
#include "dialogs/WarReport.h"
#include "tools/autoplay/Autoplay.h"
#include "tools/autoplay/WarTally.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/World.h"

namespace {

// Two nations, a city each, the kings at home; person 5 a general of city 1.
void TwoNations() {
  ReconstructWorld();
  g_World.ResetNations(0);
  g_World.ResetCities(0);
  g_World.ResetPersons(0);
  for (u8 i = 0; i < 2; ++i) {
    CNation* nation = g_World.Nation(i);
    nation->KingIdField() = i;
    CGeneral* king = g_World.General(i);
    king->KindAssign(CGeneral::kKindKing);
    CCity* city = g_World.City(i);
    city->Position() = CMapPoint(static_cast<s16>(10 + 20 * i), 10);
    city->OwnerNationField() = i;
    nation->AddCity(city);
    g_World.CityList().AddTail(city);
    king->SetCity(i);
    city->AddGeneral(king, true);
  }
  CGeneral* general = g_World.General(5);
  general->KindAssign(CGeneral::kKindGeneral);
  general->SetCity(1);
  g_World.City(1)->AddGeneral(general, false);
}

// The lambdas installed as the aftermath capture nothing, so the loop's current case reaches its
// own function through this static, set before the service is called.
void (*s_aftermath)() = nullptr;

TEST(WarTally, CountsTheCitiesTakenAndTheCaptivesFates) {
  TwoNations();
  ResetPhaseServices();
  // Set after ResetPhaseServices and before InstallWarTally: the tally has to find this aftermath
  // in place, as the test later calls it through the same m_warAftermath.
  g_PhaseServices.m_warAftermath = [] {
    // City 1 and its general pass to nation 0; the king of nation 1 dies; the nation falls.
    CCity* city = g_World.City(1);
    // The nation's city list and the city's owner field change separately, so all three steps are
    // needed for them to agree. General 5 is not touched: he stays in city 1 and comes under
    // nation 0 with it.
    g_World.Nation(1)->Cities().Remove(city);
    city->OwnerNationField() = 0;
    g_World.Nation(0)->AddCity(city);
    g_World.City(1)->RemoveGeneral(g_World.General(1));
    g_World.General(1)->Die(nullptr, true);
    g_World.Nation(1)->Reset();
  };
  InstallWarTally();
  // Counts the two nations before the war; the second call comes when nation 1 is gone. Its city
  // was taken, so it counts as conquered (1) and not as died out (0).
  CountNationsAfterTick();
  g_World.Battle().Reset();
  g_World.Battle().AttackersCaptives().AddTail(g_World.General(5));
  g_World.Battle().AttackersCaptives().AddTail(g_World.General(1));
  g_PhaseServices.m_warAftermath();
  CountNationsAfterTick();
  EXPECT_EQ(WarCheckProblem(), "");
  const CWarTally& t = WarTally();
  EXPECT_EQ(t.citiesTaken, 1u);
  EXPECT_EQ(t.nationsConquered, 1u);
  EXPECT_EQ(t.nationsDiedOut, 0u);
  EXPECT_EQ(t.executed, 1u);
  EXPECT_EQ(t.recruited, 1u);  // person 5 now serves nation 0
  EXPECT_EQ(WarTallyLine().rfind("wars: 1 cities taken, 1 nations conquered, 0 died out", 0), 0u) << WarTallyLine();
  g_World.Battle().Reset();
  ResetPhaseServices();
}

TEST(WarTally, AnAftermathThatLeavesACaptiveNowhereOrTheReportFullFails) {
  struct Case {
    const char* what;
    void (*aftermath)();
    const char* problem;
  };
  // Each row breaks one rule: a captive whose record names city 1 while its list has dropped him,
  // a report holding odds, more wars won than fought. In the last two the captive still stands in
  // city 1, so his check does not hide theirs.
  const Case cases[] = {
      {"nowhere", [] { g_World.City(1)->RemoveGeneral(g_World.General(5)); },
       "person 5 of the battle's lists stands in 0 places of city 1"},
      {"report", [] { g_World.WarReport().SetOdds(1); }, "the war report is not clear after the aftermath"},
      {"wars won", [] { g_World.Nation(0)->WarsWonField() = 1; }, "nation 0 won 1 wars of 0 fought"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew per case, or general 5, dropped from city 1 by the first, would still be missing
    // in the next.
    TwoNations();
    g_World.WarReport().Reset();
    ResetPhaseServices();
    s_aftermath = c.aftermath;
    g_PhaseServices.m_warAftermath = [] { s_aftermath(); };
    InstallWarTally();
    g_World.Battle().Reset();
    g_World.Battle().DefendersCaptives().AddTail(g_World.General(5));
    g_PhaseServices.m_warAftermath();
    EXPECT_EQ(WarCheckProblem(), c.problem);
  }
  g_World.WarReport().Reset();
  g_World.Battle().Reset();
  ResetPhaseServices();
}

TEST(WarTally, TheTallyIsTheLastLineWhenAsked) {
  CAutoplayOptions options;
  std::vector<const char*> args = {"--scenario", "1", "--seasons", "2", "--tally", "1"};
  std::string error;
  ASSERT_TRUE(ParseAutoplayArguments(static_cast<int>(args.size()), args.data(), options, error)) << error;
  EXPECT_TRUE(options.tally);
  std::string output;
  ASSERT_EQ(RunAutoplay(options, output, error), 0) << error;
  const std::size_t last = output.rfind("wars: ");
  ASSERT_NE(last, std::string::npos) << output;
  // The first newline after the last "wars: " must be the final character: the tally's line is
  // ended and no other follows.
  EXPECT_EQ(output.find('\n', last), output.size() - 1);
}

}  // namespace
