// Dialogs from templates and their keys: tab order, groups, the default button, Escape, the
// close box, mnemonics; the first focus; a template that cannot be built; colours asked of
// the dialog; nested modal dialogs.
#include <string>

#include "platform/controls_fixture.h"

namespace {

using DialogKeyTest = HeadlessTest;

constexpr UINT kName = 10, kRed = 11, kGreen = 12, kBlue = 13, kCheck = 14, kHidden = 15, kApply = 16, kLabel = 17;
constexpr DWORD kV = WS_VISIBLE;

constexpr DialogItemTemplate kItems[] = {
    {"Static", "&Name:", static_cast<int>(kLabel), 4, 4, 40, 8, kV | SS_LEFT, 0},
    {"Edit", "abc", kName, 50, 2, 80, 12, kV | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
    {"Button", "&Red", kRed, 4, 20, 50, 10, kV | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0},
    {"Button", "Gr&een", kGreen, 4, 32, 50, 10, kV | BS_AUTORADIOBUTTON, 0},
    {"Button", "&Blue", kBlue, 4, 44, 50, 10, kV | BS_AUTORADIOBUTTON, 0},
    {"Button", "&Check", kCheck, 70, 20, 50, 10, kV | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 0},
    {"Button", "Hidden", kHidden, 70, 32, 50, 10, BS_PUSHBUTTON | WS_TABSTOP, 0},
    {"Button", "&Apply", kApply, 70, 44, 40, 14, kV | BS_PUSHBUTTON | WS_TABSTOP, 0},
    {"Button", "OK", IDOK, 70, 62, 40, 14, kV | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0},
    {"Button", "Cancel", IDCANCEL, 114, 62, 40, 14, kV | BS_PUSHBUTTON | WS_TABSTOP, 0},
};
const DialogTemplate kKeys{300, "Keys", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
                           0, 10, 10, 160, 80, "Test", 9, kItems, static_cast<int>(std::size(kItems))};

class CKeysDlg : public CDialog {
 public:
  std::vector<UINT> commands;
  UINT firstFocus = 0;  // set by OnInitDialog when not 0 (which then answers FALSE)
  bool boxOnApply = false;  // Apply opens a message box

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (firstFocus == 0) return TRUE;
    GetDlgItem(static_cast<int>(firstFocus))->SetFocus();
    return FALSE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) commands.push_back(LOWORD(wParam));
    if (boxOnApply && wParam == MAKEWPARAM(kApply, BN_CLICKED)) MessageBox(m_hWnd, "box", "Keys", MB_OK);
    return CDialog::OnCommand(wParam, lParam);
  }
};

UINT FocusId() { return static_cast<UINT>(GetDlgCtrlID(GetFocus())); }

void Press(UINT vk, bool shift = false) {
  if (shift) HeadlessKeyDown(VK_SHIFT);
  HeadlessKeyPress(vk);
  if (shift) HeadlessKeyUp(VK_SHIFT);
  HeadlessRunUntilIdle();
}

DWORD ButtonType(CDialog& dlg, UINT id) { return dlg.GetDlgItem(static_cast<int>(id))->GetStyle() & BS_TYPEMASK; }

class KeysFixture : public DialogKeyTest {
 protected:
  void SetUp() override {
    DialogKeyTest::SetUp();
    ASSERT_TRUE(dlg.CreateIndirect(&kKeys));
    HeadlessRunUntilIdle();
  }
  void TearDown() override {
    dlg.DestroyWindow();
    DialogKeyTest::TearDown();
  }
  CKeysDlg dlg;
};

TEST_F(KeysFixture, TabGoesRoundTheTabStopsAndShiftTabBack) {
  EXPECT_EQ(FocusId(), kName);  // OnInitDialog answered TRUE: the first tab stop, text selected
  EXPECT_EQ(dlg.SendDlgItemMessage(kName, EM_GETSEL), MAKELONG(0, 3));
  std::vector<UINT> order;
  for (int i = 0; i < 6; ++i) {
    Press(VK_TAB);
    order.push_back(FocusId());
  }
  EXPECT_EQ(order, (std::vector<UINT>{kRed, kCheck, kApply, IDOK, IDCANCEL, kName}));  // the hidden one passed over
  Press(VK_TAB, true);
  EXPECT_EQ(FocusId(), static_cast<UINT>(IDCANCEL));
  // Tab goes to the checked radio button of a group.
  dlg.CheckRadioButton(kRed, kBlue, kBlue);
  dlg.GotoDlgCtrl(dlg.GetDlgItem(kName));
  Press(VK_TAB);
  EXPECT_EQ(FocusId(), kBlue);
  dlg.GetDlgItem(kCheck)->EnableWindow(FALSE);
  Press(VK_TAB);
  EXPECT_EQ(FocusId(), kApply);  // a disabled one is passed over too
  EXPECT_TRUE(dlg.commands.empty());
}

TEST_F(KeysFixture, ArrowsMoveInTheGroupAndClickItsRadioButtons) {
  dlg.GotoDlgCtrl(dlg.GetDlgItem(kRed));
  Press(VK_DOWN);
  EXPECT_EQ(FocusId(), kGreen);
  EXPECT_EQ(dlg.GetCheckedRadioButton(kRed, kBlue), static_cast<int>(kGreen));
  Press(VK_RIGHT);
  Press(VK_DOWN);  // round to the first
  EXPECT_EQ(FocusId(), kRed);
  Press(VK_UP);
  EXPECT_EQ(FocusId(), kBlue);
  EXPECT_EQ(dlg.GetCheckedRadioButton(kRed, kBlue), static_cast<int>(kBlue));
  EXPECT_EQ(dlg.commands, (std::vector<UINT>{kGreen, kBlue, kRed, kBlue}));
  // The arrows stay inside an edit (it wants them).
  dlg.GotoDlgCtrl(dlg.GetDlgItem(kName));
  Press(VK_DOWN);
  EXPECT_EQ(FocusId(), kName);
}

TEST_F(KeysFixture, EnterClicksTheDefaultButtonWhoseLookFollowsTheFocus) {
  EXPECT_EQ(ButtonType(dlg, IDOK), BS_DEFPUSHBUTTON);
  Press(VK_RETURN);  // from the edit: the default button
  EXPECT_EQ(dlg.commands, (std::vector<UINT>{static_cast<UINT>(IDOK)}));
  dlg.GotoDlgCtrl(dlg.GetDlgItem(kApply));
  EXPECT_EQ(ButtonType(dlg, kApply), BS_DEFPUSHBUTTON);  // a focused push button looks default
  EXPECT_EQ(ButtonType(dlg, IDOK), BS_PUSHBUTTON);
  Press(VK_RETURN);
  EXPECT_EQ(dlg.commands.back(), kApply);
  dlg.GotoDlgCtrl(dlg.GetDlgItem(kCheck));  // not a push button: the default looks default again
  EXPECT_EQ(ButtonType(dlg, kApply), BS_PUSHBUTTON);
  EXPECT_EQ(ButtonType(dlg, IDOK), BS_DEFPUSHBUTTON);
  dlg.SetDefID(IDCANCEL);
  EXPECT_EQ(dlg.GetDefID(), MAKELONG(IDCANCEL, DC_HASDEFID));
  EXPECT_EQ(ButtonType(dlg, IDCANCEL), BS_DEFPUSHBUTTON);
  EXPECT_EQ(ButtonType(dlg, IDOK), BS_PUSHBUTTON);
  Press(VK_RETURN);
  EXPECT_EQ(dlg.commands.back(), static_cast<UINT>(IDCANCEL));
  // A disabled default does nothing.
  dlg.GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
  const std::size_t before = dlg.commands.size();
  Press(VK_RETURN);
  Press(VK_ESCAPE);  // nor does Escape with its button disabled
  EXPECT_EQ(dlg.commands.size(), before);
}

TEST_F(KeysFixture, AButtonWhoseClickOpenedABoxHasTheFocusAndLooksDefaultAfter) {
  dlg.boxOnApply = true;
  bool answered = false;
  HeadlessSchedule(10, [&answered] {
    if (CDialog* box = HeadlessFindDialog(kMessageBoxTemplateId)) {
      box->EndDialog(IDOK);
      answered = true;
    }
  });
  ASSERT_TRUE(HeadlessClickControl(&dlg, kApply));
  HeadlessRunUntilIdle();
  EXPECT_TRUE(answered);
  EXPECT_EQ(dlg.commands, (std::vector<UINT>{kApply}));
  EXPECT_EQ(FocusId(), kApply);
  EXPECT_EQ(ButtonType(dlg, kApply), BS_DEFPUSHBUTTON);
  EXPECT_EQ(ButtonType(dlg, IDOK), BS_PUSHBUTTON);
  EXPECT_EQ(dlg.GetDlgItem(kApply)->SendMessage(BM_GETSTATE) & BST_PUSHED, 0);
}

TEST_F(KeysFixture, EscapeAndTheCloseBoxSendCancel) {
  Press(VK_ESCAPE);
  EXPECT_EQ(dlg.commands, (std::vector<UINT>{static_cast<UINT>(IDCANCEL)}));
  RECT wr;
  dlg.GetWindowRect(&wr);
  const int frame = GetSystemMetrics(SM_CXDLGFRAME);
  const POINT box{wr.right - frame - 2 - 8, wr.top + frame + 9};
  EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(box.x), static_cast<WORD>(box.y))), HTCLOSE);
  HeadlessClick(box.x, box.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(dlg.commands, (std::vector<UINT>{static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDCANCEL)}));
  // Pressed, then let go beyond it: nothing.
  HeadlessMouseMove(box.x, box.y);
  HeadlessMouseDown(box.x, box.y);
  HeadlessMouseMove(box.x - 60, box.y);
  HeadlessMouseUp(box.x - 60, box.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(dlg.commands.size(), 2u);
  // Without the system menu there is no close box.
  dlg.ModifyStyle(WS_SYSMENU, 0);
  HeadlessRunUntilIdle();
  EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(box.x), static_cast<WORD>(box.y))), HTCAPTION);
  EXPECT_EQ(GetScreenPixel(box.x, box.y), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST_F(KeysFixture, MnemonicsClickTheirButtonOrGoPastTheirLabel) {
  dlg.GotoDlgCtrl(dlg.GetDlgItem(kApply));
  HeadlessKeyDown(VK_MENU);  // Alt+B
  HeadlessKeyPress('B');
  HeadlessKeyUp(VK_MENU);
  HeadlessRunUntilIdle();
  EXPECT_EQ(FocusId(), kBlue);
  EXPECT_EQ(dlg.GetCheckedRadioButton(kRed, kBlue), static_cast<int>(kBlue));
  HeadlessTypeText("c");  // alone, while the focus takes no characters
  HeadlessRunUntilIdle();
  EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_CHECKED);
  HeadlessTypeText("A");  // a push button's mnemonic clicks it where the focus is
  HeadlessRunUntilIdle();
  EXPECT_EQ(dlg.commands.back(), kApply);
  EXPECT_EQ(FocusId(), kCheck);
  HeadlessTypeText("n");  // a label's: the control after it
  HeadlessRunUntilIdle();
  EXPECT_EQ(FocusId(), kName);
  HeadlessTypeText("c");  // the edit takes the character itself
  HeadlessRunUntilIdle();
  EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_CHECKED);
  char text[8];
  dlg.GetDlgItemText(kName, text, sizeof text);
  EXPECT_STREQ(text, "c");
}

TEST_F(DialogKeyTest, OnInitDialogAnsweringFalseKeepsItsFocus) {
  CKeysDlg dlg;
  dlg.firstFocus = IDCANCEL;
  ASSERT_TRUE(dlg.CreateIndirect(&kKeys));
  EXPECT_EQ(FocusId(), static_cast<UINT>(IDCANCEL));
  EXPECT_EQ(ButtonType(dlg, IDCANCEL), BS_DEFPUSHBUTTON);
  dlg.DestroyWindow();
}

TEST_F(DialogKeyTest, ATemplateNamingAnUnknownClassFailsWhole) {
  static constexpr DialogItemTemplate items[] = {
      {"Button", "OK", IDOK, 4, 4, 40, 14, WS_VISIBLE | BS_PUSHBUTTON, 0},
      {"NoSuchClass", "", 20, 4, 20, 40, 14, WS_VISIBLE, 0},
  };
  static const DialogTemplate broken{301, "Broken", WS_POPUP | WS_CAPTION, 0, 0, 0, 100, 60, nullptr, 9, items, 2};
  const HWND desktop = GetDesktopWindow();
  const HWND before = GetWindow(desktop, GW_CHILD);
  CDialog modeless;
  EXPECT_FALSE(modeless.CreateIndirect(&broken));
  EXPECT_EQ(modeless.m_hWnd, nullptr);
  CDialog modal;
  modal.InitModalIndirect(&broken);
  EXPECT_EQ(modal.DoModal(), -1);
  EXPECT_EQ(GetWindow(desktop, GW_CHILD), before);  // nothing of it is left
  CDialog missing(9999);
  EXPECT_EQ(missing.DoModal(), -1);  // a template nobody has
}

// A dialog that gives its statics red, or lets its own background (blue) show through them.
class CColourDlg : public CDialog {
 public:
  bool hollow = false;

 protected:
  BOOL OnEraseBkgnd(CDC* pDC) {
    RECT r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(0, 0, 255));
    return TRUE;
  }
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor != CTLCOLOR_STATIC) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetBkMode(TRANSPARENT);
    if (hollow) return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
    m_red.DeleteObject();
    m_red.CreateSolidBrush(RGB(255, 0, 0));
    return m_red;
  }
  CBrush m_red;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColourDlg, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(DialogKeyTest, ControlsAskTheirDialogForColours) {
  static constexpr DialogItemTemplate items[] = {
      {"Static", "a", 1, 10, 10, 60, 10, WS_VISIBLE | SS_LEFT, 0},
      {"Button", "b", 2, 10, 30, 60, 10, WS_VISIBLE | BS_AUTOCHECKBOX, 0},
  };
  static const DialogTemplate colours{302, "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 60, nullptr, 9, items, 2};
  for (const bool hollow : {false, true}) {
    SCOPED_TRACE(hollow ? "hollow" : "red");
    CColourDlg dlg;
    dlg.hollow = hollow;
    ASSERT_TRUE(dlg.CreateIndirect(&colours));
    HeadlessRunUntilIdle();
    const COLORREF expected = hollow ? RGB(0, 0, 255) : RGB(255, 0, 0);
    EXPECT_EQ(GetScreenPixel(20 + 100, 20 + 8), expected);  // right of the static's text
    EXPECT_EQ(GetScreenPixel(20 + 100, 60 + 8), expected);  // right of the box's label
    EXPECT_EQ(GetScreenPixel(5, 5), RGB(0, 0, 255));
    dlg.DestroyWindow();
  }
}

TEST_F(DialogKeyTest, DialogUnitsArePixelsOfTheFont) {
  RECT r{4, 8, 10, 16};
  MapDialogRect(nullptr, &r);
  EXPECT_EQ(r.left, 8);
  EXPECT_EQ(r.top, 16);
  EXPECT_EQ(r.right, 20);
  EXPECT_EQ(r.bottom, 32);
  // The template's client size and controls in dialog units.
  CKeysDlg dlg;
  ASSERT_TRUE(dlg.CreateIndirect(&kKeys));
  RECT client;
  dlg.GetClientRect(&client);
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 160);
  RECT ok;
  dlg.GetDlgItem(IDOK)->GetWindowRect(&ok);
  dlg.ScreenToClient(&ok);
  EXPECT_EQ(ok.left, 140);
  EXPECT_EQ(ok.top, 124);
  EXPECT_EQ(ok.right - ok.left, 80);
  dlg.DestroyWindow();
}

// A modal dialog opened from the loop's idle time while another runs.
TEST_F(DialogKeyTest, AModalDialogFromIdleInsideAnother) {
  CKeysDlg outer;
  outer.InitModalIndirect(&kKeys);
  INT_PTR innerResult = 0;
  int depthInside = 0;
  bool outerDisabledInside = false;
  HeadlessSchedule(10, [&] {
    CKeysDlg inner;
    inner.InitModalIndirect(&kKeys, &outer);
    HeadlessSchedule(10, [&] {
      depthInside = AfxGetLoopDepth();
      outerDisabledInside = !outer.IsWindowEnabled();
      HeadlessKeyPress(VK_ESCAPE);  // the inner one has the focus
    });
    innerResult = inner.DoModal();
    HeadlessKeyPress(VK_RETURN);  // then the outer one ends
  });
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_EQ(innerResult, IDCANCEL);
  EXPECT_GE(depthInside, 2);
  EXPECT_TRUE(outerDisabledInside);
}

}  // namespace
