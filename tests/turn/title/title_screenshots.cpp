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

using TitleScreenshotTest = TitleTest;

TEST_F(TitleScreenshotTest, ScenarioRulersAndSaveSlots) {
  std::string load;
  HeadlessSchedule(20, [&] {
    CDialog* open = HeadlessFindDialog(CScenarioSelectDlg::kTemplate);
    ASSERT_NE(open, nullptr);
    HeadlessClickControl(open, CScenarioSelectDlg::kFirstRadio + 1);
    HeadlessRunUntilIdle();
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("scenario_select_849.bmp").c_str(), open->m_hWnd));
    open->EndDialog(-1);
  });
  CScenarioSelectDlg scenario(&load);
  EXPECT_EQ(scenario.DoModal(), -1);

  HeadlessSchedule(20, [&] {
    auto* open = dynamic_cast<CGameSelectDlg*>(HeadlessFindDialog(CGameSelectDlg::kTemplate));
    ASSERT_NE(open, nullptr);
    ClickCheckBox(open->m_list, 0);
    ClickCheckBox(open->m_list, 2);
    ClickRow(open->m_list, 2);
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("game_select_130.bmp").c_str(), open->m_hWnd));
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
