// The city choice over the strategic frame, headless, through ChooseCity: the mode without
// cancelling, map clicks on offered and unoffered cities, overlapping squares, "실행" without a
// row, the double click and the tooltip's city.
// Screenshots go to $TARVAS3_SCREENSHOT_DIR when it is set.
#include <functional>

#include "app/help_box.h"
#include "app/frame/Tarvas3App.h"
#include "framework/visual/VOCtrl.h"
#include "res/Resource.h"
#include "units/command/TargetChoiceDlgs.h"
#include "units/command/prompt_bars_fixture.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"

namespace {

using namespace promptbars;

// Drives the modal city and nation choices through ChooseCity and ChooseNation and checks which
// record comes back. Those calls block until the dialog closes, so a test first schedules an
// action that polls for the dialog, works its list, buttons and map, and finally closes it. Map
// input is simulated by sending the dialog the notification its map control would send, at a pixel
// computed from a city's position. The fixtures keep one city or nation on the map but out of the
// offered list, to tell what can be seen from what can be chosen.
void WhenShown(std::function<void(CTargetCityDlg*)> action, int tries = 200) {
  HeadlessSchedule(10, [action, tries] {
    // The cast gives null both when no dialog is up and when it is of another class, so either
    // case leads to a retry after 10 ms, at most 200 times. If the tries run out the action does
    // not run.
    if (auto* dlg = dynamic_cast<CTargetCityDlg*>(HeadlessFindDialog(IDD_TARGET_CITY))) {
      HeadlessRunUntilIdle();
      action(dlg);
      return;
    }
    if (tries > 0) WhenShown(action, tries - 1);
  });
}

// The map control's report of the mouse at the picture's pixel.
void MapMouse(CTargetCityDlg* dlg, WORD code, int x, int y) {
  // The notification code travels in the high word of WPARAM and the pixel in the two halves of
  // LPARAM, so each coordinate has 16 bits.
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(kTargetChoiceMap, code), MAKELPARAM(x, y));
  HeadlessRunUntilIdle();
}
// A pixel inside the city's square.
int PixelX(const CCity* c) { return 2 * c->Position().x + (c->Position().y & 1) + 3; }
// Columns are two pixels apart, rows one, and odd rows are shifted right by one pixel. A city at
// (60, 40) gives pixel (123, 43), and one at (61, 41) gives (126, 44).
int PixelY(const CCity* c) { return c->Position().y + 3; }

CCity* Selected(CTargetCityDlg* dlg) {
  DWORD_PTR data = 0;
  // Each row's data is the city pointer itself; a negative row index means that nothing is
  // selected.
  return dlg->List().GetFirstSelectedData(&data) >= 0 ? reinterpret_cast<CCity*>(data) : nullptr;
}

class TargetCityTest : public PromptBarsTest {
 protected:
  void SetUp() override {
    PromptBarsTest::SetUp();
    // The reset has to come first, or it would undo the recording hook installed on the next line.
    ResetGameMessageServices();
    g_GameMessageServices.m_showGameMessage = RecordMessage;
    ASSERT_TRUE(CVOCtrl::RegisterClass());
    g_World.City(0)->SetName("개경");
    m_far = MakeCity(1, 0, CMapPoint(60, 40));
    m_far->SetName("서경");
    // On the map but left out of m_offered, so hovering can find it while clicking must not select
    // it.
    m_unoffered = MakeCity(2, 0, CMapPoint(90, 40));
    m_unoffered->SetName("동경");
    // City 3 overlaps city 1's square and comes later in the table.
    m_overlap = MakeCity(3, 0, CMapPoint(61, 41));
    m_overlap->SetName("남경");
    for (CCity* c : {g_World.City(0), m_far, m_overlap}) m_offered.AddTail(c);
  }
  CCity* Choose(bool withCancel, std::function<void(CTargetCityDlg*)> action) {
    // The action is scheduled first, since ChooseCity does not return until that action has closed
    // the dialog.
    WhenShown(std::move(action));
    return ChooseCity(m_offered, nullptr, "목표를 선택하세요.", 0, withCancel);
  }

  CCityList m_offered;
  CCity* m_far = nullptr;
  CCity* m_unoffered = nullptr;
  CCity* m_overlap = nullptr;
};

TEST_F(TargetCityTest, WithoutCancellingThePlayerMustChoose) {
  CCity* chosen = Choose(false, [this](CTargetCityDlg* dlg) {
    char text[64] = {};
    dlg->GetWindowText(text, sizeof text);
    EXPECT_STREQ(text, "목표 도시 선택");
    dlg->GetDlgItemText(kTargetChoicePrompt, text, sizeof text);
    EXPECT_STREQ(text, "목표를 선택하세요.");
    EXPECT_EQ(dlg->List().GetItemCount(), 3);
    // Without cancelling there is no system menu and so no close box, the cancel button is
    // disabled, and the focus goes to the decide button instead.
    EXPECT_EQ(dlg->GetStyle() & WS_SYSMENU, 0u);
    EXPECT_FALSE(dlg->GetDlgItem(IDCANCEL)->IsWindowEnabled());
    EXPECT_EQ(CWnd::GetFocus(), dlg->GetDlgItem(IDOK));
    HeadlessRunUntilIdle();
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("target_city_691.bmp").c_str(), dlg->m_hWnd));
    // Escape, the close message and "실행" without a row leave it open.
    HeadlessKeyPress(VK_ESCAPE);
    HeadlessRunUntilIdle();
    dlg->SendMessage(WM_CLOSE);
    HeadlessRunUntilIdle();
    Click(dlg, IDOK);
    EXPECT_NE(HeadlessFindDialog(IDD_TARGET_CITY), nullptr);
    // A click on a city not offered changes nothing; on an offered one selects its row.
    MapMouse(dlg, VOCN_LBUTTONDOWN, PixelX(m_unoffered), PixelY(m_unoffered));
    // Also shows that no row was selected at the start, which is why the earlier decide click had
    // nothing to return.
    EXPECT_EQ(Selected(dlg), nullptr);
    // The pixel is (126 + 4, 44 + 4) = (130, 48), which lies in city 3's square but outside that
    // of city 1.
    MapMouse(dlg, VOCN_LBUTTONDOWN, PixelX(m_overlap) + 4, PixelY(m_overlap) + 4);
    EXPECT_EQ(Selected(dlg), m_overlap);
    // Where the squares overlap the earlier city of the table wins.
    MapMouse(dlg, VOCN_LBUTTONDOWN, PixelX(m_overlap), PixelY(m_overlap));
    // Pixel (126, 44) lies in both squares, so this click moves the selection from city 3 back to
    // city 1.
    EXPECT_EQ(Selected(dlg), m_far);
    Click(dlg, IDOK);
  });
  EXPECT_EQ(chosen, m_far);
}

TEST_F(TargetCityTest, CancelDoubleClickAndTheTooltipsCity) {
  EXPECT_EQ(Choose(true,
                   [](CTargetCityDlg* dlg) {
                     EXPECT_NE(dlg->GetStyle() & WS_SYSMENU, 0u);
                     EXPECT_EQ(CWnd::GetFocus(), dlg->GetDlgItem(IDCANCEL));
                     Click(dlg, IDCANCEL);
                   }),
            nullptr);
  CCity* chosen = Choose(true, [this](CTargetCityDlg* dlg) {
    MapMouse(dlg, VOCN_MOUSEMOVE, PixelX(m_unoffered), PixelY(m_unoffered));
    // Hovering reports any city under the mouse, offered or not, unlike the click that selects.
    EXPECT_EQ(dlg->HoveredCity(), m_unoffered);
    MapMouse(dlg, VOCN_MOUSEMOVE, 1, 200);
    EXPECT_EQ(dlg->HoveredCity(), nullptr);
    // No button click follows, so the double click has to both choose the city and close the
    // dialog; otherwise Choose would not return.
    MapMouse(dlg, VOCN_LBUTTONDBLCLK, PixelX(g_World.City(0)), PixelY(g_World.City(0)));
  });
  EXPECT_EQ(chosen, g_World.City(0));
}

TEST_F(TargetCityTest, TheHelpButtonOpensItsTopicAndKeepsTheDialog) {
  // Forgets any topic opened earlier, so the number checked at the end can only come from this
  // click.
  CTarvas3App::ClearLastHelpContext();
  bool open = false;
  EXPECT_EQ(Choose(true,
                   [&open](CTargetCityDlg* dlg) {
                     // Arranged before the help command is sent, because SendMessage handles the
                     // command before it returns.
                     AnswerHelpBox();
                     dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HELP_BUTTON, BN_CLICKED),
                                      reinterpret_cast<LPARAM>(dlg->GetDlgItem(IDC_HELP_BUTTON)->m_hWnd));
                     // Noted while the dialog still exists; after Choose returns there is no
                     // window left to ask.
                     open = dlg->IsWindowVisible() != FALSE;
                     Click(dlg, IDCANCEL);
                   }),
            nullptr);
  EXPECT_TRUE(open);
  EXPECT_EQ(CTarvas3App::LastHelpContext(), 2144u);
}

TEST_F(TargetCityTest, AnEmptyListShowsItsNoticeWithoutTheDialog) {
  CCityList none;
  // No action is scheduled here, so the call must return by itself after showing the notice.
  EXPECT_EQ(ChooseCity(none, nullptr, "", 0, false), nullptr);
  EXPECT_EQ(g_messages, std::vector<std::string>{"도시가 없습니다."});
}

// ---- the nation choice ----

class TargetNationTest : public PromptBarsTest {
 protected:
  void SetUp() override {
    PromptBarsTest::SetUp();
    ResetGameMessageServices();
    g_GameMessageServices.m_showGameMessage = RecordMessage;
    ASSERT_TRUE(CVOCtrl::RegisterClass());
    for (u8 n : {1, 2}) MakeSide(n);
    g_World.Nation(0)->SetName("고려");
    g_World.Nation(1)->SetName("송");
    g_World.Nation(2)->SetName("요");
    g_World.City(0)->SetName("개경");
    MakeCity(1, 1, CMapPoint(60, 40))->SetName("개봉");
    MakeCity(2, 2, CMapPoint(90, 40))->SetName("상경");
    // Nation 2 owns a city on the map but is not offered, which gives the tests a city whose click
    // must be ignored.
    for (u8 n : {0, 1}) m_offered.AddTail(g_World.Nation(n));
  }
  CNation* Choose(bool withCancel, std::function<void(CTargetNationDlg*)> action) {
    WhenShownNation(std::move(action));
    return ChooseNation(m_offered, "목표국을 선택하세요.", nullptr, withCancel);
  }
  static void WhenShownNation(std::function<void(CTargetNationDlg*)> action, int tries = 200) {
    // Polls in the same way as WhenShown above, but looks for the nation dialog's template and
    // class.
    HeadlessSchedule(10, [action, tries] {
      if (auto* dlg = dynamic_cast<CTargetNationDlg*>(HeadlessFindDialog(IDD_TARGET_NATION))) {
        HeadlessRunUntilIdle();
        action(dlg);
        return;
      }
      if (tries > 0) WhenShownNation(action, tries - 1);
    });
  }
  static CNation* SelectedNation(CTargetNationDlg* dlg) {
    DWORD_PTR data = 0;
    return dlg->List().GetFirstSelectedData(&data) >= 0 ? reinterpret_cast<CNation*>(data) : nullptr;
  }
  static void Mouse(CTargetNationDlg* dlg, WORD code, const CCity* c) {
    // Nations are picked on the map through their cities, so the mouse is placed on a city and the
    // dialog has to work out its nation.
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(kTargetChoiceMap, code), MAKELPARAM(PixelX(c), PixelY(c)));
    HeadlessRunUntilIdle();
  }
  CNationList m_offered;
};

TEST_F(TargetNationTest, WithoutCancellingThePlayerMustChooseAnOfferedNation) {
  CNation* chosen = Choose(false, [](CTargetNationDlg* dlg) {
    EXPECT_EQ(dlg->GetWindowText(), "목표국 선택");
    EXPECT_EQ(dlg->GetDlgItem(kTargetChoicePrompt)->GetWindowText(), "목표국을 선택하세요.");
    EXPECT_EQ(dlg->List().GetItemCount(), 2);
    EXPECT_EQ(dlg->List().Viewpoint(), g_World.Nation(0));  // the acting nation
    // Three cities stand on the map; the one of nation 2 is left out of this list.
    EXPECT_EQ(dlg->MapCities().GetCount(), 2);             // the offered nations' cities
    EXPECT_EQ(dlg->GetStyle() & WS_SYSMENU, 0u);
    EXPECT_FALSE(dlg->GetDlgItem(IDCANCEL)->IsWindowEnabled());
    EXPECT_EQ(CWnd::GetFocus(), dlg->GetDlgItem(IDOK));
    HeadlessKeyPress(VK_ESCAPE);
    HeadlessRunUntilIdle();
    dlg->SendMessage(WM_CLOSE);
    HeadlessRunUntilIdle();
    Click(dlg, IDOK);  // no row: nothing
    EXPECT_NE(HeadlessFindDialog(IDD_TARGET_NATION), nullptr);
    // The city of a nation not offered changes nothing; one of an offered nation selects it.
    Mouse(dlg, VOCN_LBUTTONDOWN, g_World.City(2));
    EXPECT_EQ(SelectedNation(dlg), nullptr);
    Mouse(dlg, VOCN_LBUTTONDOWN, g_World.City(1));
    EXPECT_EQ(SelectedNation(dlg), g_World.Nation(1));
    Mouse(dlg, VOCN_MOUSEMOVE, g_World.City(2));
    // City 2 is found under the mouse although MapCities does not count it. The result checked
    // below shows that hovering left the selected nation alone.
    EXPECT_EQ(dlg->HoveredCity(), g_World.City(2));
    Click(dlg, IDOK);
  });
  EXPECT_EQ(chosen, g_World.Nation(1));
}

TEST_F(TargetNationTest, CancelAndTheDoubleClick) {
  EXPECT_EQ(Choose(true,
                   [](CTargetNationDlg* dlg) {
                     EXPECT_NE(dlg->GetStyle() & WS_SYSMENU, 0u);
                     EXPECT_EQ(CWnd::GetFocus(), dlg->GetDlgItem(IDCANCEL));
                     Click(dlg, IDCANCEL);
                   }),
            nullptr);
  // The double click on city 0 returns its nation straight away, with no row selected beforehand
  // and no decide click.
  EXPECT_EQ(Choose(true, [](CTargetNationDlg* dlg) { Mouse(dlg, VOCN_LBUTTONDBLCLK, g_World.City(0)); }),
            g_World.Nation(0));
  CNationList none;
  EXPECT_EQ(ChooseNation(none, "", nullptr, false), nullptr);
  EXPECT_EQ(g_messages.back(), "국가가 없습니다");
}

}  // namespace
