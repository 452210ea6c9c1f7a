// Dialogs: the keys of a dialog, templates through the builder, nested modal dialogs, modeless ones.
#include "platform/core_fixture.h"

namespace {

using DialogTest = HeadlessTest;

constexpr UINT kTemplate = 130;
constexpr UINT IDC_OTHER = 1001;

// A button as the controls to come will be: a click sends its command to the parent.
class CTestButton : public CWnd {
 protected:
  // The release of the button alone counts as a click. The command is sent, not posted, so the
  // parent's handler has run before this returns.
  void OnLButtonUp(UINT, CPoint) {
    GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), BN_CLICKED),
                             reinterpret_cast<LPARAM>(m_hWnd));
  }
  // The window owns its object: make it with new, and don't use the pointer once the window is
  // destroyed.
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestButton, CWnd)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// A builder that makes a visible-by-template dialog of 200 x 100 with an OK and another button.
BOOL BuildTestDialog(CDialog& dialog, UINT nIDTemplate, CWnd* pParentWnd) {
  // Any other template fails to build, which is how the modeless test gets a Create that returns
  // FALSE.
  if (nIDTemplate != kTemplate) return FALSE;
  if (!dialog.CreateEx(0, kDialogWndClass, "test", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100,
                       pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, nullptr))
    return FALSE;
  // OK covers x 10 to 70 and the other button 100 to 160, both y 10 to 30, in client coordinates.
  // A test below clicks by position and depends on these numbers.
  for (UINT id : {static_cast<UINT>(IDOK), IDC_OTHER}) {
    const int x = id == IDOK ? 10 : 100;
    auto* button = new CTestButton;
    if (!button->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{x, 10, x + 60, 30}, &dialog, id)) {
      delete button;
      return FALSE;
    }
  }
  return TRUE;
}

class CTestDlg : public CDialog {
 public:
  explicit CTestDlg(CWnd* parent = nullptr, UINT id = kTemplate) : CDialog(id, parent) {}
  UINT defId = 0;
  // Starts as true, so that a false afterwards proves OnInitDialog ran and found the window still
  // hidden.
  bool visibleInInit = true;
  int others = 0;

 protected:
  BOOL OnInitDialog() override {
    visibleInInit = IsWindowVisible();
    return TRUE;
  }
  // With defId 0 the answer is 0, meaning no default button, and Enter is expected to fall back to
  // IDOK. Otherwise the id goes in the low word and DC_HASDEFID in the high word.
  LRESULT OnGetDefId(WPARAM, LPARAM) { return defId != 0 ? MAKELONG(static_cast<WORD>(defId), DC_HASDEFID) : 0; }
  // The result counts up with the clicks: 1001 for the first, 1002 for the second. A test that
  // expects IDC_OTHER thus also checks that the handler ran once.
  void OnOther() { EndDialog(static_cast<int>(IDC_OTHER) + others++); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
  ON_MESSAGE(DM_GETDEFID, OnGetDefId)
  ON_BN_CLICKED(IDC_OTHER, OnOther)
END_MESSAGE_MAP()

struct KeyCase {
  const char* name;
  UINT key;
  UINT defId;
  bool disableOk;
  INT_PTR result;
};

TEST_F(DialogTest, EnterAndEscapeEndTheDialog) {
  SetDialogBuilder(BuildTestDialog);
  const KeyCase cases[] = {
      {"escape", VK_ESCAPE, 0, false, IDCANCEL},
      {"enter without a default", VK_RETURN, 0, false, IDOK},
      {"enter with a default button", VK_RETURN, IDC_OTHER, false, IDC_OTHER},
      {"enter on a disabled OK, then closed", VK_RETURN, 0, true, IDCANCEL},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTestDlg dlg;
    dlg.defId = c.defId;
    const bool disable = c.disableOk;
    // Scheduled ahead of DoModal, which doesn't return until the dialog ends; the key press runs
    // inside its loop.
    HeadlessSchedule(10, [&dlg, &c, disable] {
      if (disable) dlg.GetDlgItem(IDOK)->EnableWindow(FALSE);
      HeadlessKeyPress(c.key);
    });
    // Enter on the disabled OK is expected to leave the dialog open, so a later WM_CLOSE ends it,
    // and IDCANCEL tells the two ways apart.
    if (disable) HeadlessSchedule(20, [&dlg] { dlg.PostMessage(WM_CLOSE); });
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_FALSE(dlg.visibleInInit);
  }
  SetDialogBuilder(nullptr);
}

TEST_F(DialogTest, ATestFindsTheOpenDialogAndClicksItsButtons) {
  SetDialogBuilder(BuildTestDialog);
  CTestDlg dlg;
  bool found = false;
  HeadlessSchedule(0, [&] {
    CDialog* open = HeadlessFindDialog(kTemplate);
    found = open == &dlg;
    // No control has the id 9999, so the click must report failure and leave the dialog open for
    // the real one.
    EXPECT_FALSE(HeadlessClickControl(open, 9999));
    EXPECT_TRUE(HeadlessClickControl(open, IDC_OTHER));
  });
  EXPECT_EQ(dlg.DoModal(), static_cast<INT_PTR>(IDC_OTHER));
  EXPECT_TRUE(found);
  EXPECT_EQ(HeadlessFindDialog(kTemplate), nullptr);

  CTestDlg again;  // a click on OK, this time on the dialog's window by position
  // The window starts at (100, 100) and the centre of OK is (40, 20) in the client area; the 3 and
  // the 3 + 19 lead from the window's corner to that area. The click lands on (143, 142).
  HeadlessSchedule(0, [] { HeadlessClick(100 + 3 + 40, 100 + 3 + 19 + 20); });
  EXPECT_EQ(again.DoModal(), IDOK);
  SetDialogBuilder(nullptr);
}

// A dialog whose timer opens a second modal dialog on top of it.
class COuterDlg : public CDialog {
 public:
  using CDialog::CDialog;
  // These start as the opposite of what the test expects, so it fails if the inner dialog never
  // opened.
  BOOL frameEnabledInInner = TRUE;
  BOOL outerEnabledInInner = TRUE;
  BOOL outerEnabledAfter = FALSE;
  INT_PTR innerResult = 0;

 protected:
  BOOL OnInitDialog() override {
    // The second dialog waits for a timer, so it opens from the running loop of the first and not
    // during its initialisation.
    SetTimer(1, 100);
    return TRUE;
  }
  void OnTimer(UINT_PTR) {
    // Stopped first, because the inner DoModal runs a message loop in which the timer would fire
    // again and open yet another dialog.
    KillTimer(1);
    // Set up before the inner DoModal, which blocks this handler; the lambda looks at both owners
    // while the inner dialog is open, then closes it.
    HeadlessSchedule(50, [this] {
      frameEnabledInInner = AfxGetMainWnd()->IsWindowEnabled();
      outerEnabledInInner = IsWindowEnabled();
      HeadlessKeyPress(VK_ESCAPE);  // the inner dialog has the focus
    });
    CDialog inner(2, this);
    innerResult = inner.DoModal();
    outerEnabledAfter = IsWindowEnabled();
    EndDialog(IDOK);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COuterDlg, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(DialogTest, ModalDialogsNestAndGiveEachOwnerBack) {
  SetDialogBuilder(BuildPlainDialog);
  CWinApp app;
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_POPUP | WS_VISIBLE));
  // AfxGetMainWnd finds the frame through this. The outer dialog is given no parent, yet the frame
  // is expected to be disabled while it is open.
  app.m_pMainWnd = frame;
  COuterDlg outer(1);
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_EQ(outer.innerResult, IDCANCEL);
  EXPECT_FALSE(outer.frameEnabledInInner);
  EXPECT_FALSE(outer.outerEnabledInInner);
  EXPECT_TRUE(outer.outerEnabledAfter);
  EXPECT_TRUE(frame->IsWindowEnabled());
  EXPECT_EQ(CWnd::GetActiveWindow(), frame);
}

TEST_F(DialogTest, AModelessDialogShowsAfterItsInitAndStaysUntilDestroyed) {
  SetDialogBuilder(BuildTestDialog);
  CLogWnd owner;
  ASSERT_TRUE(owner.CreatePopup(RECT{0, 0, 800, 600}));
  CTestDlg dlg(&owner);
  ASSERT_TRUE(dlg.Create(kTemplate, &owner));
  EXPECT_FALSE(dlg.visibleInInit);
  EXPECT_TRUE(dlg.IsWindowVisible());
  // Unlike a modal dialog, a modeless one leaves its owner enabled.
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(dlg.GetParent(), &owner);
  HeadlessKeyPress(VK_ESCAPE);  // OnCancel of a modeless dialog only records the result
  HeadlessRunUntilIdle();
  EXPECT_NE(dlg.m_hWnd, nullptr);
  HeadlessClickControl(&dlg, IDC_OTHER);
  HeadlessRunUntilIdle();
  // The window survived Escape and its buttons still work: the click reached OnOther once.
  EXPECT_EQ(dlg.others, 1);
  CTestDlg other(&owner);
  EXPECT_FALSE(other.Create(999, &owner));  // no such template
  EXPECT_EQ(other.m_hWnd, nullptr);
  SetDialogBuilder(nullptr);
}

}  // namespace
