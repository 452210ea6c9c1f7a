// The title's dialogs on the screen, saved as screenshots (into $TARVAS3_SCREENSHOT_DIR, else a
// temporary folder):
//   TARVAS3_SCREENSHOT_DIR=/tmp/shots build/test/tests/test_turn --gtest_filter='TitleScreenshot*'
#include "platform/backend/Headless.h"
#include "platform/window/Screen.h"
#include "turn/title/GameSelectDlg.h"
#include "turn/title/ScenarioSelectDlg.h"
#include "turn/title/SerializeDlg.h"
#include "turn/title/title_fixture.h"

namespace {

using TitleScreenshotTest = TitlePicturesTest;

// DoModal does not return until its dialog is closed, so the clicks, the screenshot and the
// EndDialog are scheduled before the dialog opens. Without that EndDialog the test would hang in
// the modal loop.
TEST_F(TitleScreenshotTest, ScenarioRulersAndSaveSlots) {
  std::string load;
  // Mid-scroll: the story risen and the first persons' faces in the view.
  HeadlessSchedule(20, [&] {
    CDialog* open = HeadlessFindDialog(CScenarioSelectDlg::kTemplate);
    ASSERT_NE(open, nullptr);
    HeadlessClickControl(open, CScenarioSelectDlg::kFirstRadio + 1);
  });
  // The wait is the click's own 20 plus 330 scroll periods, so the picture follows kScrollMs if
  // that changes.
  HeadlessSchedule(20 + 330 * CScenarioSelectDlg::kScrollMs, [&] {
    CDialog* open = HeadlessFindDialog(CScenarioSelectDlg::kTemplate);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("scenario_select_849.bmp").c_str(), open->m_hWnd));
    // The -1 comes back as DoModal's result, which shows that this callback closed the dialog.
    open->EndDialog(-1);
  });
  CScenarioSelectDlg scenario(&load);
  EXPECT_EQ(scenario.DoModal(), -1);

  HeadlessSchedule(20, [&] {
    auto* open = dynamic_cast<CGameSelectDlg*>(HeadlessFindDialog(CGameSelectDlg::kTemplate));
    ASSERT_NE(open, nullptr);
    ClickCheckBox(open->m_list, kFirstScenarioRow);
    ClickCheckBox(open->m_list, kFirstScenarioRow + 2);
    ClickRow(open->m_list, kFirstScenarioRow + 2);
    // The cursor over a city of the map: its tooltip.
    for (int i = 0; i < open->CityCount(); ++i) {
      // Cities off the map, or whose owner index is not below the dialog's nation count, are
      // passed over.
      if (!open->City(i)->IsPlaced() || open->City(i)->OwnerIndex() >= open->NationCount()) continue;
      const CMapPoint p = open->City(i)->Position();
      // A map cell is two pixels wide and odd rows are shifted by one: cell (10, 5) gives x 2 * 10
      // + 1 + 3 = 24 and y 5 + 3 = 8.
      POINT at{2 * p.x + (p.y & 1) + 3, p.y + 3};
      open->m_map.ClientToScreen(&at);
      HeadlessMouseMove(at.x, at.y);
      // The mouse move has to be handled before the pictures are taken, or the tooltip would not
      // be up yet.
      HeadlessRunUntilIdle();
      break;
    }
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("game_select_130.bmp").c_str(), open->m_hWnd));
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("game_select_130_tooltip.bmp").c_str()));
    open->EndDialog(0);
  });
  CGameSelectDlg rulers(&load, g_World.NewRulerStore(), 0);
  EXPECT_EQ(rulers.DoModal(), 0);

  ASSERT_TRUE(EnsureUserFolder());
  HeadlessSchedule(20, [&] {
    CDialog* open = HeadlessFindDialog(CSerializeDlg::kTemplate);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("serialize_216_save.bmp").c_str(), open->m_hWnd));
    open->EndDialog(0);
  });
  EXPECT_EQ(RunSaveSlotDialog(false, load), 0);
}

}  // namespace
