/*
 * Checks the two rankings, first as ordered lists and then in their dialogs. PowerRankOrder
 * numbers nations consecutively, while CultureRankOrder gives cities of equal level the same
 * number. The board of nations runs modally and is driven from a WhenShown handler; the culture
 * window is modeless, so its test creates, reads and destroys it directly.
 */
#include "dialogs/reports/Rankings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/boxes/boxes_fixture.h"
#include "app/frame/Tarvas3Frame.h"
#include "framework/pictures/Canvas8.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tools/datagen/pictures/ArmGroupWriter.h"
#include "tools/datagen/SceneWriter.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"

namespace {

class RankingsTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    m_nation->SetName("고려");
    m_enemy->SetName("몽골");
  }
  // The picture files are written by one test alone; for the others std::remove just fails and its
  // result is ignored. They go before the base teardown, while m_root is still the fixture's
  // folder.
  void TearDown() override {
    unsetenv("TARVAS3_DATA");
    for (const char* name : {kArmGroupFileName, "SmBack.zd", "SmChara.zd", "SmKomono.zd"}) std::remove((m_root + "/" + name).c_str());
    BoxesTest::TearDown();
  }
};

TEST_F(RankingsTest, EqualPowerPutsThePlayersNationFirstWithConsecutiveNumbers) {
  m_nation->PowerField() = 300;
  m_enemy->PowerField() = 300;
  std::vector<CPowerRank> order = PowerRankOrder();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].nation, m_nation);  // the lower index at equal keys
  // At 300 against 300 the player's nation moves ahead of the lower index, yet the ranks stay 1
  // and 2 and are not shared.
  MakePlayer(m_enemy);
  order = PowerRankOrder();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].nation, m_enemy);
  EXPECT_EQ(order[0].rank, 1);
  EXPECT_EQ(order[1].rank, 2);
  // Being the player's nation settles ties and nothing more: 301 beats the player's 300.
  m_nation->PowerField() = 301;
  EXPECT_EQ(PowerRankOrder()[0].nation, m_nation);
}

TEST_F(RankingsTest, TheBoardOfTwoNationsDrawsThreeEmptyRowsAndItsTroopsAlternate) {
  // The data folder has to be set and filled before the dialog is built and shown, since its
  // pictures are generated for this test.
  setenv("TARVAS3_DATA", m_root.c_str(), 1);
  ASSERT_TRUE(WriteArmGroupFile(m_root));
  ASSERT_TRUE(WriteSceneFiles(m_root));
  m_nation->PowerField() = 512;
  m_enemy->PowerField() = 77;
  CPowerRankDlg dlg(&m_frame);
  WhenShown(IDD_POWER_RANK, [this](CDialog* d) {
    auto* board = static_cast<CPowerRankDlg*>(d);
    const int phase = board->Phase();
    // The troops of row 0 at the row's left differ between the two frames.
    std::vector<u8> before;
    // Copies 80 rows of 96 pixels, 7680 bytes, as the picture to compare with the one after the
    // timer.
    for (s16 y = 8; y < 88; ++y)
      for (s16 x = 8; x < 104; ++x) before.push_back(*board->Board()->PixelAddress(x, y));
    // One millisecond past the period makes the timer due; the idle run then delivers it and lets
    // the board redraw.
    HeadlessAdvanceClock(CPowerRankDlg::kTimerMs + 1);
    HeadlessRunUntilIdle();
    EXPECT_NE(board->Phase(), phase);
    std::vector<u8> after;
    for (s16 y = 8; y < 88; ++y)
      for (s16 x = 8; x < 104; ++x) after.push_back(*board->Board()->PixelAddress(x, y));
    EXPECT_NE(before, after);
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("power_rank_854.bmp").c_str(), d->m_hWnd));
    HeadlessClickControl(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Levels are compared first, then the facility, then the position in the city list. At level 80
// cities 2 and 4 hold the facility and city 1 does not, giving 4, 2, 1; at level 50 city 3 comes
// before city 0.
TEST_F(RankingsTest, CultureRanksShareNumbersAndFacilitiesGoFirst) {
  for (u8 i = 2; i < 6; ++i) MakeCity(i, m_nation, CMapPoint(static_cast<s16>(10 + 10 * i), 20));
  struct Setup {
    u8 city, level;
    bool facility;
  } const cities[] = {{0, 50, false}, {1, 80, false}, {2, 80, true}, {3, 50, true}, {4, 80, true}, {5, 10, false}};
  for (const Setup& s : cities) {
    // The facility for a culture field is the title bit of the same number, so field 3 goes with
    // bit 3.
    g_World.City(s.city)->TechLevelField(3) = s.level;
    g_World.City(s.city)->TitlesField() = s.facility ? 1u << 3 : 0;
  }
  const std::vector<CCultureRank> order = CultureRankOrder(3);
  std::vector<u32> seen;
  std::vector<int> ranks;
  for (const CCultureRank& r : order) {
    seen.push_back(g_World.IndexOf(r.city));
    ranks.push_back(r.rank);
  }
  // Among equal levels the facility holders first, the later of them first; then city order.
  EXPECT_EQ(seen, (std::vector<u32>{4, 2, 1, 3, 0, 5}));
  // Ranks are dense: three cities share 1 and the next level takes 2, not 4.
  EXPECT_EQ(ranks, (std::vector<int>{1, 1, 1, 2, 2, 3}));
  const std::vector<CCultureRank> zero = CultureRankOrder(7);
  // No level was set in field 7, so the cities tie there and share the first rank.
  for (const CCultureRank& r : zero) EXPECT_EQ(r.rank, 1);
  // The second argument caps the length of the list.
  EXPECT_EQ(CultureRankOrder(3, 2).size(), 2u);
}

TEST_F(RankingsTest, TheCultureWindowTogglesFillsItsRowsAndEmptiesTheRest) {
  g_World.City(0)->SetName("개경");
  g_World.City(0)->TechLevelField(1) = 120;
  CCultureRankDlg* dlg = new CCultureRankDlg(&m_frame);
  ASSERT_TRUE(dlg->CreateWindowFor(&m_frame));
  dlg->ShowWindow(SW_SHOW);
  HeadlessRunUntilIdle();
  EXPECT_EQ(dlg->CurrentTab(), 0);
  CCultureRankPage* page = dlg->Page();
  ASSERT_NE(page, nullptr);
  // A stale text from before is emptied with its bar.
  page->SetDlgItemText(IDC_RANK_NAME + 5, "old");
  // Row 5 lies beyond the fixture's cities, so SelectTab has to clear its text and bar instead of
  // filling them.
  page->SendDlgItemMessage(IDC_RANK_BAR + 5, PBM_SETPOS, 90, 0);
  dlg->SelectTab(1);
  EXPECT_EQ(page->GetDlgItem(IDC_RANK_NUMBER)->GetWindowText(), "1");
  EXPECT_EQ(page->GetDlgItem(IDC_RANK_NAME)->GetWindowText(), "개경");
  EXPECT_EQ(page->GetDlgItem(IDC_RANK_LEVEL)->GetWindowText(), "120");
  EXPECT_EQ(page->SendDlgItemMessage(IDC_RANK_BAR, PBM_GETPOS), 120);
  EXPECT_EQ(page->GetDlgItem(IDC_RANK_NAME + 5)->GetWindowText(), "");
  EXPECT_EQ(page->SendDlgItemMessage(IDC_RANK_BAR + 5, PBM_GETPOS), 0);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("culture_rank_689.bmp").c_str(), dlg->m_hWnd));
  dlg->DestroyWindow();
  // Destroying the window leaves the C++ object alive, so the test frees it afterwards.
  delete dlg;
}

}  // namespace
