// The new ruler's capital site: the rules in their order, the confirmation, the mark in phase 11.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3View.h"
#include "turn/newruler/NewRulerStore.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/MapCell.h"
#include "world/map/WorldMap.h"

namespace {

// Both message stubs append here, so a test can count the texts and tell their order. SetUp
// empties it for the next test.
std::vector<std::string> g_shown;
// The answer AnswerYesNo gives. SetUp does not set it, so a test that reaches the question chooses
// its own answer first.
bool g_yes = false;
int ShowMessage(const char* text, int, int) {
  g_shown.emplace_back(text);
  return 1;
}
bool AnswerYesNo(const char* text) {
  g_shown.emplace_back(text);
  return g_yes;
}

// Keeps the hints it is sent, so the tests can compare their order and arguments. The third
// argument carries a pointer to a point as a number. The point is copied at once, so the record
// does not depend on the caller's variable, and zero is recorded as a default point.
class RecordingPane : public CTarvas3View {
 public:
  LRESULT OnUpdateHint(int hint, LPARAM a, LPARAM b, LPARAM c) override {
    hints.emplace_back(hint, static_cast<u32>(a), b != 0 ? *reinterpret_cast<const CMapPoint*>(b) : CMapPoint(), static_cast<u32>(c));
    return 0;
  }
  std::vector<std::tuple<int, u32, CMapPoint, u32>> hints;
};

class NewRulerSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    // With the cities off the map the distance rule cannot refuse a site until a test places a
    // city itself.
    for (u32 i = 0; i < kCityCount; ++i) g_World.City(i)->Position() = CMapPoint(-1, -1);
    // A square of plain from 80 to 119 both ways, without products. The site at (100, 100) has at
    // least 19 such cells on each side, so a refusal comes from what a test changes.
    for (s16 y = 80; y < 120; ++y)
      for (s16 x = 80; x < 120; ++x) {
        g_World.Map().CellXY(x, y).LandTypeAssign(kLandPlain);
        g_World.Map().CellXY(x, y).ProductAssign(kProductNone);
      }
    m_store.Init();
    m_store.Select(1);
    g_GameMessageServices.m_showGameMessage = ShowMessage;
    g_GameMessageServices.m_askYesNo = AnswerYesNo;
    g_shown.clear();
    // Phase 11 is the starting point the tests compare with: a refusal or a "no" leaves it, a
    // confirmed site makes it 12.
    g_World.SetPhase(11);
  }
  // The message services and the world are global, so both are put back for the tests that follow.
  void TearDown() override {
    ResetGameMessageServices();
    g_World.SetPhase(-1);
    ReconstructWorld();
  }
  // A cell at exactly the distance from the site, on the plain.
  static CMapPoint AtDistance(int d) {
    // The scan goes row by row and gives the first match. Without a match the result is off the
    // map, which the caller can catch with IsPlaced.
    for (s16 y = 80; y < 120; ++y)
      for (s16 x = 80; x < 120; ++x)
        if (MapDistance(CMapPoint(x, y), kSite) == d) return CMapPoint(x, y);
    return CMapPoint(-1, -1);
  }
  static constexpr CMapPoint kSite{100, 100};
  CNewRulerStore m_store;
};

TEST_F(NewRulerSiteTest, TheRulesInOrderDistanceEightRefusedNineAccepted) {
  CCity* city = g_World.City(0);
  // This city stays at distance 8 through the product and land checks, so each earlier rule has to
  // win over the distance rule.
  city->Position() = AtDistance(8);
  ASSERT_TRUE(city->IsPlaced());
  // A product source near a city: the product's text comes first.
  g_World.Map().Cell(kSite).ProductAssign(3);
  EXPECT_STREQ(CNewRulerStore::SiteRefusal(kSite), "특산품 위에\n만들수 없습니다 ");
  g_World.Map().Cell(kSite).ProductAssign(kProductNone);
  for (u8 land : {kLandOcean, kLandJungle, kLandMarsh, kLandMountains, kLandLake, u8{kLandTypeFirstRiver}, kLandTypeFirstBay}) {
    g_World.Map().Cell(kSite).LandTypeAssign(land);
    EXPECT_STREQ(CNewRulerStore::SiteRefusal(kSite), "그곳엔\n만들수 없습니다") << int(land);
  }
  for (u8 land : {kLandPlain, kLandDesert, kLandForest}) {
    g_World.Map().Cell(kSite).LandTypeAssign(land);
    EXPECT_STREQ(CNewRulerStore::SiteRefusal(kSite), "타 도시와\n가깝습니다") << int(land);
  }
  // Only the distance changes here, from 8 to 9. The site still has the forest of the last loop
  // round, and a null result means no rule refuses it.
  city->Position() = AtDistance(9);
  EXPECT_EQ(CNewRulerStore::SiteRefusal(kSite), nullptr);
}

TEST_F(NewRulerSiteTest, ARefusalIsShownNoKeepsThePhaseYesStoresTheSiteAndEntersTwelve) {
  g_World.City(0)->Position() = AtDistance(3);
  EXPECT_FALSE(m_store.CheckCapitalSite(kSite, true));
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0], "타 도시와\n가깝습니다");
  EXPECT_FALSE(m_store.CheckCapitalSite(kSite, false));
  EXPECT_EQ(g_shown.size(), 1u);  // without ask nothing is shown

  // Taking the city away makes the site valid, so the next call gets as far as the question.
  g_World.City(0)->Position() = CMapPoint(-1, -1);
  g_yes = false;
  EXPECT_FALSE(m_store.CheckCapitalSite(kSite, true));
  EXPECT_EQ(g_shown.back(), "이 장소로 좋습니까?");
  EXPECT_EQ(g_World.Phase(), 11);
  EXPECT_NE(m_store.City(1)->Position(), kSite);
  EXPECT_TRUE(m_store.CheckCapitalSite(kSite, false));  // valid, nothing changed
  EXPECT_EQ(g_World.Phase(), 11);

  g_yes = true;
  // Starting from the beginner type makes the change to the standard type visible after the "yes".
  m_store.TypeField(1) = CNewRulerStore::kTypeBeginner;
  EXPECT_TRUE(m_store.CheckCapitalSite(kSite, true));
  EXPECT_EQ(g_World.Phase(), 12);
  EXPECT_EQ(m_store.City(1)->Position(), kSite);
  EXPECT_STREQ(m_store.City(1)->Name(), "신도시");
  EXPECT_EQ(m_store.TypeField(1), CNewRulerStore::kTypeStandard);
  EXPECT_NE(m_store.City(0)->Position(), kSite);  // only the selected slot's
}

// The same land rule applies without a question: mountains give false and keep phase 11, forest
// gives true and enters 12.
TEST_F(NewRulerSiteTest, PlaceCapitalTakesAValidSiteSilently) {
  g_World.Map().Cell(kSite).LandTypeAssign(kLandMountains);
  EXPECT_FALSE(m_store.PlaceCapital(kSite));
  EXPECT_EQ(g_World.Phase(), 11);
  g_World.Map().Cell(kSite).LandTypeAssign(kLandForest);
  EXPECT_TRUE(m_store.PlaceCapital(kSite));
  EXPECT_EQ(g_World.Phase(), 12);
  EXPECT_EQ(m_store.City(1)->Position(), kSite);
  EXPECT_TRUE(g_shown.empty());
}

TEST_F(NewRulerSiteTest, TrackSiteHintsOnlyOnAChangeAndClearsTheOtherPane) {
  RecordingPane a, b;
  m_store.TrackSite(&a, kSite);
  m_store.TrackSite(&a, kSite);  // the same: no hint
  ASSERT_EQ(a.hints.size(), 1u);
  EXPECT_EQ(a.hints[0], std::make_tuple(20, 7u, kSite, 1u));
  // The neighbouring cell becomes marsh, so the next hint must carry 0 as its last value where the
  // plain site carried 1.
  g_World.Map().Cell(CMapPoint(101, 100)).LandTypeAssign(kLandMarsh);
  m_store.TrackSite(&a, CMapPoint(101, 100));
  ASSERT_EQ(a.hints.size(), 2u);
  EXPECT_EQ(a.hints[1], std::make_tuple(20, 7u, CMapPoint(101, 100), 0u));
  EXPECT_EQ(m_store.MarkerValid(), 0);
  // The point stays the same and only the pane differs. That counts as a change: the first pane
  // gets hint 4 and the second gets a hint of its own.
  m_store.TrackSite(&b, CMapPoint(101, 100));
  ASSERT_EQ(a.hints.size(), 3u);
  EXPECT_EQ(std::get<0>(a.hints[2]), 4);  // the first pane's mark goes
  ASSERT_EQ(b.hints.size(), 1u);
  EXPECT_EQ(m_store.MarkerPane(), &b);
  // A confirmed site erases the mark.
  EXPECT_TRUE(m_store.PlaceCapital(kSite));
  ASSERT_EQ(b.hints.size(), 2u);
  EXPECT_EQ(std::get<0>(b.hints[1]), 4);
}

}  // namespace
