// The dialog and page bases: placement kept in the settings and fitted to the work area, the
// pages, the help button's picture, the background, the modeless slots; the settings helpers.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "app/frame/Tarvas3App.h"
#include "app/dialogs/Tarvas3Dlg.h"
#include "app/app_fixture.h"
#include "app/help_box.h"
#include "platform/window/Look.h"
#include "platform/files/Profile.h"
#include "platform/loop/Pump.h"
#include "platform/window/Screen.h"
#include "platform/window/FrameWnd.h"
#include "platform/loop/App.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Static.h"
#include "platform/controls/TabCtrl.h"
#include "res/Resource.h"

namespace {

// A work area of 1024 × 768.
class Tarvas3DlgTest : public AppTest {
 protected:
  // gtest constructs the fixture before it calls SetUp, so the screen size is already set when
  // SetUp runs. The literals 1024 and 768 in the tests below rest on these two values.
  Tarvas3DlgTest() {
    m_width = 1024;
    m_height = 768;
  }
};

// The order matters: kPage takes its single control as kItems + 1, the edit 101. An item put in
// before it would give the page another control, and the focus and help button tests would no
// longer test what they mean to.
constexpr DialogItemTemplate kItems[] = {
    {"Static", "label", 100, 10, 10, 80, 10, WS_VISIBLE | SS_LEFT, 0},
    {"Edit", "", 101, 10, 30, 80, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
    {"Button", "", IDC_HELP_BUTTON, 150, 4, 12, 12, WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP, 0},
    {"Button", "OK", IDOK, 10, 60, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {"Button", "Cancel", IDCANCEL, 60, 60, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
};
// Without WS_THICKFRAME the user can't resize this dialog. The placement test relies on that:
// under a key it saves a position but no size.
const DialogTemplate kFixed{500, "Fixed", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 20, 30, 170, 80, nullptr,
                            9, kItems, static_cast<int>(std::size(kItems))};
const DialogTemplate kSizable{501, "Sizable", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 20, 30, 170, 80,
                              nullptr, 9, kItems, static_cast<int>(std::size(kItems))};
// A child window with the edit alone: no help button, no OK and no Cancel.
const DialogTemplate kPage{502, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 160, 70, nullptr, 9, kItems + 1, 1};

// Stands in for a dialog with tabs. The base class reads the number through GetCurrentPage when
// the window goes and hands it back through SetCurrentPage in RestorePage, so a test can set and
// read `page` directly.
class CPagedDlg : public CTarvas3Dlg {
 public:
  using CTarvas3Dlg::CTarvas3Dlg;
  int page = -1;
  int GetCurrentPage() override { return page; }
  BOOL SetCurrentPage(int nPage) override {
    page = nPage;
    return TRUE;
  }
};

CRect WindowRectOf(CWnd& w) {
  CRect r;
  w.GetWindowRect(&r);
  return r;
}

// -99 marks a key that was never written. It differs from the -1 and 0 that the settings helpers
// themselves return for a missing entry.
int Setting(const char* key) { return CTarvas3App::GetSettingInt(key, -99); }

TEST_F(Tarvas3DlgTest, AWindowIsBroughtBackOnlyWhenItsCaptionIsWhollyOffTheWorkArea) {
  CTarvas3Dlg dlg(500);
  ASSERT_TRUE(dlg.CreateIndirect(&kFixed));
  // The caption strip runs from left + fx to right - fx, and from top + fy down c pixels. The
  // cases are built from these metrics so that the caption, not the window's edge, falls on the
  // wanted coordinate.
  const int fx = GetSystemMetrics(SM_CXDLGFRAME), fy = GetSystemMetrics(SM_CYDLGFRAME), c = GetSystemMetrics(SM_CYCAPTION);
  struct Case {
    const char* name;
    RECT in;
    LONG left, top;
    BOOL kept;
  };
  // A rectangle that must move goes flush to the edge it passed: the first ends at left 1024 - 200
  // = 824, the fourth at top 768 - 200 = 568. In the fourth the caption starts at y = 768, the
  // first row outside. In the last it ends at y = 1, so one row is still inside and nothing moves,
  // although the window's top is negative.
  const Case cases[] = {
      {"caption at x = 2000", {2000 - fx, 100, 2000 - fx + 200, 300}, 1024 - 200, 100, FALSE},
      {"caption ending at x = -10", {-10 + fx - 200, 100, -10 + fx, 300}, 0, 100, FALSE},
      {"caption half over the area", {900, 100, 1100, 300}, 900, 100, TRUE},
      {"caption below the area", {100, 768 - fy, 300, 968 - fy}, 100, 768 - 200, FALSE},
      {"caption ending above the area", {100, -fy - c - 5, 300, -fy - c + 195}, 100, 0, FALSE},
      {"caption just touching the top", {100, -fy - c + 1, 300, -fy - c + 201}, 100, -fy - c + 1, TRUE},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RECT r = k.in;
    // The result is TRUE when the rectangle was left as it was, FALSE when it was moved.
    EXPECT_EQ(FitWindowRectToWorkArea(&dlg, &r), k.kept);
    EXPECT_EQ(r.left, k.left);
    EXPECT_EQ(r.top, k.top);
    // Fitting only moves the window; its size stays 200 × 200 in each case.
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 200);
  }
  RECT area;
  EXPECT_TRUE(GetWorkAreaRect(&area));
  EXPECT_EQ(area.right, 1024);
  EXPECT_EQ(area.bottom, 768);
  dlg.DestroyWindow();
}

TEST_F(Tarvas3DlgTest, APlacementIsRestoredAndWrittenWhenTheWindowGoes) {
  {  // nothing saved: the template's size and place
    CPagedDlg dlg("TS", 501);
    ASSERT_TRUE(dlg.CreateIndirect(&kSizable));
    const CRect before = WindowRectOf(dlg);
    EXPECT_FALSE(dlg.RestorePlacement(FALSE));
    EXPECT_EQ(WindowRectOf(dlg), before);
    // Set before DestroyWindow, because the page number is read while the window is being
    // destroyed.
    dlg.page = 2;
    dlg.MoveWindow(40, 50, 300, 200);
    dlg.DestroyWindow();
  }
  // Two values share one integer: x or width in the high 16 bits, y or height in the low 16. Here
  // 40 and 50 give 2621490, and 300 and 200 give 19661000.
  EXPECT_EQ(Setting("TSPOS"), 40 * 65536 + 50);
  EXPECT_EQ(Setting("TSSZ"), 300 * 65536 + 200);
  EXPECT_EQ(Setting("TSPG"), 2);
  {  // restored: the saved size differs from the template's
    CPagedDlg dlg("TS", 501);
    ASSERT_TRUE(dlg.CreateIndirect(&kSizable));
    // The result tells whether the size changed, not whether a placement was found; the second
    // call below finds the same one and returns FALSE.
    EXPECT_TRUE(dlg.RestorePlacement(FALSE));
    EXPECT_EQ(WindowRectOf(dlg), CRect(40, 50, 340, 250));
    EXPECT_FALSE(dlg.RestorePlacement(FALSE));  // the same again: no change of size
    dlg.RestorePage();
    EXPECT_EQ(dlg.page, 2);
    // The size stays the saved 300 × 200 while the position leaves the saved (40, 50), so a
    // restore that ignored its argument would show up as a move.
    dlg.MoveWindow(0, 0, 300, 200);
    dlg.RestorePlacement(TRUE);  // the position kept
    EXPECT_EQ(WindowRectOf(dlg).TopLeft(), CPoint(0, 0));
    dlg.DestroyWindow();
  }
  {  // a damaged size: kept between the smallest usable size and the work area
    // 60000 fits in 16 bits but would be 60000 - 65536 = -5536 if read as signed. Expecting the
    // work area's size means it has to count as large, unlike a position, whose halves are signed.
    for (const auto& [saved, expected] : {std::pair{CSize(1, 1), CSize(112, 27)}, std::pair{CSize(60000, 60000), CSize(1024, 768)}}) {
      // Written anew on each pass, since the dialog destroyed in the pass before has saved its own
      // placement under the same key.
      CTarvas3App::WritePlacementSize("TS", saved);
      CTarvas3App::WritePlacementPos("TS", POINT{0, 0});
      CPagedDlg dlg("TS", 501);
      ASSERT_TRUE(dlg.CreateIndirect(&kSizable));
      dlg.RestorePlacement(FALSE);
      EXPECT_EQ(WindowRectOf(dlg).Size(), expected);
      dlg.DestroyWindow();
    }
  }
  {  // a fixed-size window without pages writes its position only
    CTarvas3Dlg dlg("FX", 500);
    ASSERT_TRUE(dlg.CreateIndirect(&kFixed));
    // RestorePlacement was not called, yet the position is written: saving depends on the key
    // alone.
    dlg.DestroyWindow();
  }
  EXPECT_NE(Setting("FXPOS"), -99);
  EXPECT_EQ(Setting("FXSZ"), -99);
  EXPECT_EQ(Setting("FXPG"), -99);
  {  // without a key nothing is written nor read
    CTarvas3Dlg dlg(500);
    ASSERT_TRUE(dlg.CreateIndirect(&kFixed));
    const CRect before = WindowRectOf(dlg);
    EXPECT_FALSE(dlg.RestorePlacement(FALSE));
    EXPECT_EQ(WindowRectOf(dlg), before);
    dlg.DestroyWindow();
  }
  // With an empty prefix the position's key would be the bare "POS", so that is where a stray
  // write would land.
  EXPECT_EQ(GetProfileString("Settings", "POS", "none"), "none");
}

TEST_F(Tarvas3DlgTest, HideShowAndPaletteChanges) {
  // A dialog object without a window: Hide and Show must return FALSE for it. Further down it
  // serves as the "other window" that changed the palette.
  CTarvas3Dlg never(500);
  EXPECT_FALSE(never.Hide());
  EXPECT_FALSE(never.Show());
  CTarvas3Dlg dlg(500);
  ASSERT_TRUE(dlg.CreateIndirect(&kFixed));
  EXPECT_TRUE(dlg.Show());
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_TRUE(dlg.Hide());
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_FALSE(dlg.OnPaletteChange(nullptr));  // no background: nothing to repaint
  dlg.m_nBackground = IDB_HELP_BUTTON;
  // A window that repaints for its own palette change can set off the next one, so the sender is
  // compared with the dialog itself.
  EXPECT_FALSE(dlg.OnPaletteChange(&dlg));  // its own change
  EXPECT_TRUE(dlg.OnPaletteChange(&never));
  EXPECT_TRUE(dlg.CanShow());
  dlg.DestroyWindow();
}

TEST_F(Tarvas3DlgTest, EnterAndEscapeOnAPageReachNeitherThePageNorItsDialog) {
  CTarvas3Dlg outer(500);
  outer.InitModalIndirect(&kFixed);
  bool pageAlive = false;
  // DoModal doesn't return until the dialog ends, so the test's steps are scheduled beforehand and
  // run inside its message loop.
  HeadlessSchedule(10, [&] {
    CTarvas3Page page(502, &outer);
    ASSERT_TRUE(page.CreateIndirect(&kPage, &outer));
    // With the focus in the page's edit, the keys pass through the page's own message handling
    // first. The outer dialog has both OK and Cancel, so a key that got through would close it.
    page.GetDlgItem(101)->SetFocus();
    HeadlessKeyPress(VK_ESCAPE);
    HeadlessKeyPress(VK_RETURN);
    HeadlessSchedule(10, [&] {
      pageAlive = page.m_hWnd != nullptr && outer.m_hWnd != nullptr && outer.IsWindowVisible();
      page.DestroyWindow();
      // 77 is neither IDOK nor IDCANCEL, so getting it back from DoModal shows that neither key
      // ended the dialog.
      outer.EndDialog(77);
    });
    HeadlessRunUntilIdle();
    // The inner callback holds `page` by reference, and `page` is a local of this one. Waiting 20,
    // longer than the inner delay of 10, lets it run before `page` goes out of scope.
    PumpWait(20);
  });
  EXPECT_EQ(outer.DoModal(), 77);
  EXPECT_TRUE(pageAlive);
}

TEST_F(Tarvas3DlgTest, TheHelpButtonsPictureFollowsTheSystemColours) {
  CTarvas3Dlg dlg(500);
  ASSERT_TRUE(dlg.CreateIndirect(&kFixed));
  const HBITMAP first = dlg.m_hButtonBitmap;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(dlg.SendDlgItemMessage(IDC_HELP_BUTTON, BM_GETIMAGE, IMAGE_BITMAP), reinterpret_cast<LRESULT>(first));
  const int element = COLOR_3DFACE;
  const COLORREF green = RGB(0, 160, 0);
  // The new picture is read straight after this call with no messages pumped, so the dialog has to
  // replace it during the call.
  SetSysColors(1, &element, &green);
  const HBITMAP second = dlg.m_hButtonBitmap;
  EXPECT_NE(second, first);
  EXPECT_EQ(GetObjectType(first), 0u);  // the picture the button gave back is deleted
  EXPECT_EQ(dlg.SendDlgItemMessage(IDC_HELP_BUTTON, BM_GETIMAGE, IMAGE_BITMAP), reinterpret_cast<LRESULT>(second));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, second);
  EXPECT_EQ(GetPixel(dc, 0, 0), green);  // the picture's grey is the new face colour
  // A bitmap can't be deleted while it is selected into a device context. Left selected, it would
  // outlive the dialog and the check after DestroyWindow would fail.
  SelectObject(dc, old);
  DeleteDC(dc);
  // A dialog without button 1360 gets no picture.
  CTarvas3Page page(502);
  ASSERT_TRUE(page.CreateIndirect(&kPage, &dlg));
  EXPECT_EQ(page.m_hButtonBitmap, nullptr);
  page.DestroyWindow();
  dlg.DestroyWindow();
  EXPECT_EQ(GetObjectType(second), 0u);
  EXPECT_EQ(dlg.m_hButtonBitmap, nullptr);
  // The system colours are shared by the whole process; without this, later tests would draw with
  // the green face.
  ResetSysColors();
}

TEST_F(Tarvas3DlgTest, TheBackgroundIsTiledAndShowsThroughTheStatics) {
  CTarvas3Dlg dlg(500);
  dlg.m_nBackground = IDB_HELP_BUTTON;  // a 14 × 14 tile
  ASSERT_TRUE(dlg.CreateIndirect(&kFixed));
  dlg.ShowWindow(SW_SHOW);
  HeadlessRunUntilIdle();
  const HBITMAP tile = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_HELP_BUTTON));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, tile);
  CRect client;
  dlg.GetClientRect(&client);
  dlg.ClientToScreen(&client);
  int checked = 0, same = 0;
  // Counting the matches gives one failure for the 40 × 80 = 3200 pixels instead of one for each.
  // The tiles start at the client area's corner, so x = 200 shows column 200 % 14 = 4 of the
  // picture.
  for (int y = 0; y < 40; ++y)
    for (int x = 200; x < 280; ++x) {  // right of the controls
      ++checked;
      if (GetScreenPixel(client.left + x, client.top + y) == GetPixel(dc, x % 14, y % 14)) ++same;
    }
  EXPECT_EQ(same, checked);
  // Under the static's text, beyond its last letter: the background, not the face grey.
  CRect label;
  dlg.GetDlgItem(100)->GetWindowRect(&label);
  // Measured from the dialog's client corner, not the label's: the pattern must run on under the
  // static without starting again at its edge.
  const int lx = label.right - 4 - client.left, ly = label.top + 2 - client.top;
  EXPECT_EQ(GetScreenPixel(label.right - 4, label.top + 2), GetPixel(dc, lx % 14, ly % 14));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(tile);
  dlg.DestroyWindow();
}

TEST_F(Tarvas3DlgTest, APageIsCentredInTheTabControlsDisplayArea) {
  CTarvas3Dlg dlg(500);
  ASSERT_TRUE(dlg.CreateIndirect(&kFixed));
  CTabCtrl tabs;  // its display area lies 4 pixels inside it, below 20 pixels of tabs
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 311, 211}, &dlg, 1851));
  tabs.InsertItem(0, "지형");
  CTarvas3Page page(502);
  // The page is a child of the dialog, not of the tab control, so centring has to carry the
  // display area over into the dialog's coordinates.
  ASSERT_TRUE(page.CreateIndirect(&kPage, &dlg));
  page.MoveWindow(0, 0, 100, 50);
  // Both gaps are odd, which pins the rounding: (293 - 100) / 2 = 96 puts the left at 110, and
  // (173 - 50) / 2 = 61 puts the top at 95.
  page.CenterInTabCtrl(&tabs);
  CRect r;
  page.GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  // Display area (14, 34)-(307, 207) in the dialog: 293 × 173.
  EXPECT_EQ(r.left, 14 + (293 - 100) / 2);
  EXPECT_EQ(r.top, 34 + (173 - 50) / 2);
  EXPECT_EQ(r.Width(), 100);
  page.DestroyWindow();
  dlg.DestroyWindow();
}

TEST_F(Tarvas3DlgTest, ModelessSlotsAreEmptiedAndCanKeepThePlacement) {
  CTarvas3Dlg* slot = nullptr;
  EXPECT_FALSE(DestroyModelessDlg(slot));
  // Made with new because the helper deletes the object as well as its window, then sets the slot
  // to null. The dialog has no key of its own, so what is saved under "MM" comes from the helper.
  slot = new CTarvas3Dlg(500);
  ASSERT_TRUE(slot->CreateIndirect(&kSizable));
  slot->MoveWindow(64, 48, 320, 240);
  // Copied now, since the object that holds the handle is gone after the call.
  const HWND h = slot->m_hWnd;
  EXPECT_TRUE(DestroyModelessDlgWithPlacement(slot, "MM"));
  EXPECT_EQ(slot, nullptr);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(CTarvas3App::GetPlacementPos("MM"), CPoint(64, 48));
  EXPECT_EQ(CTarvas3App::GetPlacementSize("MM"), CSize(320, 240));
  CWnd* other = new CTarvas3Dlg(500);  // never created: only deleted
  EXPECT_TRUE(DestroyModelessDlg(other));
  EXPECT_EQ(other, nullptr);
}

TEST_F(Tarvas3DlgTest, SettingsKeepPlacementsAndListProfilesUnderShortKeys) {
  // 70000 comes back as 4464, its low 16 bits; -3 survives because the halves of a position are
  // read as signed.
  CTarvas3App::WritePlacementPos("AB", POINT{-3, 70000});  // each cut to 16 bits
  EXPECT_EQ(CTarvas3App::GetPlacementPos("AB"), CPoint(-3, 70000 - 65536));
  CTarvas3App::WritePlacementSize("AB", SIZE{640, 480});
  EXPECT_EQ(CTarvas3App::GetPlacementSize("AB"), CSize(640, 480));
  EXPECT_EQ(CTarvas3App::GetPlacementPos("CD"), CPoint(-1, -1));
  EXPECT_EQ(CTarvas3App::GetPlacementSize(nullptr), CSize(-1, -1));
  EXPECT_EQ(CTarvas3App::GetPlacementPage("CD"), 0);
  CTarvas3App::WritePlacementPage(nullptr, 4);
  // An index of -1 is left out of the key, giving "GL3W"; with 2 the key becomes "GL2-3W". The
  // sort keys below follow the same pattern.
  CTarvas3App::WriteColumnWidthSetting("GL", -1, 3, 120);
  CTarvas3App::WriteColumnWidthSetting("GL", 2, 3, 80);
  EXPECT_EQ(Setting("GL3W"), 120);
  EXPECT_EQ(Setting("GL2-3W"), 80);
  EXPECT_EQ(CTarvas3App::GetColumnWidthSetting("GL", 2, 3), 80);
  EXPECT_EQ(CTarvas3App::GetColumnWidthSetting("GL", 2, 4), -1);
  CTarvas3App::WriteSortMarkSetting("GL", 1, 0, 5);
  EXPECT_EQ(Setting("GL1-0SM"), 5);
  // A missing sort mark reads as 0, while a missing column width or sort direction reads as -1.
  EXPECT_EQ(CTarvas3App::GetSortMarkSetting("GL", -1, 0), 0);
  CTarvas3App::WriteSortDirSetting("GL", -1, 6);
  CTarvas3App::WriteSortDirSetting("GL", 2, 7);
  EXPECT_EQ(Setting("GLSD"), 6);
  EXPECT_EQ(Setting("GL2SD"), 7);
  EXPECT_EQ(CTarvas3App::GetSortDirSetting("XX", -1), -1);
  EXPECT_EQ(CTarvas3App::GetSortDirSetting(nullptr, -1), -1);
  EXPECT_TRUE(CTarvas3App::WriteSettingInt("Tutorial", 0));
  // The default 1 differs from the stored 0, so this shows that a saved zero is not taken for a
  // missing entry.
  EXPECT_EQ(CTarvas3App::GetSettingInt("Tutorial", 1), 0);
}

class CHelpedDlg : public CTarvas3Dlg {
 public:
  CHelpedDlg() : CTarvas3Dlg(500) {}
  void OnHelpButton() { CTarvas3App::ShowHelpContext(2240); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpedDlg, CTarvas3Dlg)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

// A main window of the test's own, so that the help box shows for real.
class CTestFrame : public CFrameWnd {
 public:
  // In MFC, CFrameWnd deletes itself here. The test's frame is a local variable, so that delete
  // would hit the stack.
  void PostNcDestroy() override {}
};

// The button's inside, within its focus rectangle and default frame.
std::vector<COLORREF> InsideOf(CWnd* button) {
  CRect r;
  button->GetWindowRect(&r);
  r.DeflateRect(5, 5);
  std::vector<COLORREF> pixels;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) pixels.push_back(GetScreenPixel(x, y));
  return pixels;
}

TEST_F(Tarvas3DlgTest, TheHelpButtonKeepsItsPictureAfterItsHelpBoxIsAnswered) {
  // The last context is kept outside this test's objects; cleared first, the 2240 checked below
  // can only come from this click.
  CTarvas3App::ClearLastHelpContext();
  CWinApp app;
  CTestFrame frame;
  ASSERT_TRUE(frame.Create(nullptr, "tarvas3", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  app.m_pMainWnd = &frame;
  CHelpedDlg dlg;
  ASSERT_TRUE(dlg.CreateIndirect(&kFixed, &frame));
  dlg.ShowWindow(SW_SHOW);
  HeadlessRunUntilIdle();
  CWnd* help = dlg.GetDlgItem(IDC_HELP_BUTTON);
  ASSERT_NE(help, nullptr);
  const std::vector<COLORREF> before = InsideOf(help);
  ASSERT_FALSE(before.empty());
  // The picture must have more than one colour. On a flat one, the comparison at the end could
  // pass even with the picture lost.
  ASSERT_NE(std::count(before.begin(), before.end(), before.front()), static_cast<std::ptrdiff_t>(before.size()));
  // Arranged before the click: the help box is modal, so the test can't answer it once it is open.
  AnswerHelpBox();
  ASSERT_TRUE(HeadlessClickControl(&dlg, IDC_HELP_BUTTON));
  HeadlessRunUntilIdle();
  EXPECT_EQ(CTarvas3App::LastHelpContext(), 2240u);
  EXPECT_FALSE(HelpBoxText().empty());
  EXPECT_EQ(HeadlessFindDialog(kMessageBoxTemplateId), nullptr);
  EXPECT_EQ(CWnd::GetFocus(), help);  // given back, with the default look
  // Making a button the default one rewrites its type bits. BS_BITMAP has to survive that, or the
  // button would draw its empty caption instead of the picture.
  EXPECT_EQ(help->GetStyle() & (BS_TYPEMASK | BS_BITMAP), BS_DEFPUSHBUTTON | BS_BITMAP);
  EXPECT_EQ(help->SendMessage(BM_GETSTATE) & BST_PUSHED, 0);
  EXPECT_EQ(help->SendMessage(BM_GETIMAGE, IMAGE_BITMAP), reinterpret_cast<LRESULT>(dlg.m_hButtonBitmap));
  EXPECT_EQ(InsideOf(help), before);
  dlg.DestroyWindow();
  // In MFC, destroying the application's main window posts a quit message. Clearing the pointer
  // first keeps one from being left in the queue for the next test.
  app.m_pMainWnd = nullptr;
  frame.DestroyWindow();
}

}  // namespace
