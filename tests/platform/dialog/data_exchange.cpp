// Dialog data exchange both ways, and a refused value keeping the dialog open.
#include <cstring>

#include "platform/controls_fixture.h"
#include "platform/dialog/DataExchange.h"

namespace {

using DataExchangeTest = HeadlessTest;

// The three radio buttons need consecutive ids, as CheckRadioButton is given them as a range from
// kFirst to kThird.
constexpr int kGold = 10, kName = 11, kCheck = 12, kFirst = 13, kSecond = 14, kThird = 15, kSmall = 16;
constexpr DWORD kV = WS_VISIBLE;

// WS_GROUP on "one" opens the radio group and on the edit after "three" closes it. DDX_Radio
// counts within that group, so moving an item or dropping the style changes the index.
constexpr DialogItemTemplate kItems[] = {
    {"Edit", "", kGold, 4, 4, 60, 12, kV | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
    {"Edit", "", kName, 4, 20, 60, 12, kV | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
    {"Button", "check", kCheck, 4, 36, 60, 10, kV | BS_AUTO3STATE | WS_TABSTOP, 0},
    {"Button", "one", kFirst, 70, 4, 60, 10, kV | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0},
    {"Button", "two", kSecond, 70, 16, 60, 10, kV | BS_AUTORADIOBUTTON, 0},
    {"Button", "three", kThird, 70, 28, 60, 10, kV | BS_AUTORADIOBUTTON, 0},
    {"Edit", "", kSmall, 70, 44, 40, 12, kV | WS_TABSTOP | WS_BORDER | WS_GROUP, 0},
    {"Button", "OK", IDOK, 4, 60, 40, 14, kV | BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
    {"Button", "Cancel", IDCANCEL, 50, 60, 40, 14, kV | BS_PUSHBUTTON | WS_TABSTOP, 0},
};
const DialogTemplate kExchange{310, "Exchange", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 10, 10, 140, 80, nullptr, 9,
                               kItems, static_cast<int>(std::size(kItems))};

class CExchangeDlg : public CDialog {
 public:
  int gold = 42;
  char name[9] = "Goguryeo";  // full: no room left after the terminator
  // 2 is BST_INDETERMINATE, a state the check box can show because it has BS_AUTO3STATE.
  int check = 2;
  // An index from zero within the group, not an id: 1 stands for kSecond.
  int radio = 1;
  BYTE small = 7;
  CEdit nameEdit;

 protected:
  // Runs in both directions, as pDX decides. Each DDV check directly follows the DDX of its value,
  // since a refusal puts the focus on the control exchanged last. The order also decides which
  // members are already changed when a refusal stops the rest.
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kName, nameEdit);
    DDX_Text(pDX, kGold, gold);
    DDV_MinMaxInt(pDX, gold, 0, 100);
    DDX_Text(pDX, kName, name);
    DDV_MaxChars(pDX, name, 8);
    DDX_Check(pDX, kCheck, check);
    DDX_Radio(pDX, kFirst, radio);
    DDX_Text(pDX, kSmall, small);
  }
};

std::string Text(CWnd& dlg, int id) {
  char buffer[32];
  dlg.GetDlgItemText(id, buffer, sizeof buffer);
  return buffer;
}

TEST_F(DataExchangeTest, MembersGoIntoTheControlsAndComeBackChecked) {
  CExchangeDlg dlg;
  // The template is handed over directly, so DoModal needs no dialog builder here.
  dlg.InitModalIndirect(&kExchange);
  bool shownInit = false, refusedOpen = false, boxSeen = false;
  // Three stages inside DoModal: check the first values and enter a bad one, answer the message
  // box, then check the refusal and enter good values.
  HeadlessSchedule(10, [&] {
    shownInit = Text(dlg, kGold) == "42" && Text(dlg, kName) == "Goguryeo" &&
                dlg.IsDlgButtonChecked(kCheck) == BST_INDETERMINATE && dlg.IsDlgButtonChecked(kSecond) == BST_CHECKED &&
                Text(dlg, kSmall) == "7";
    EXPECT_EQ(dlg.nameEdit.GetSafeHwnd(), dlg.GetDlgItem(kName)->m_hWnd);  // taken over on the first exchange
    EXPECT_EQ(dlg.nameEdit.GetLimitText(), 8u);                           // DDV_MaxChars limits the edit
    dlg.SetDlgItemText(kGold, "150");
    // Moves the focus off the gold field, so finding it there later proves that the refusal
    // brought it back.
    dlg.GotoDlgCtrl(dlg.GetDlgItem(kName));
    // Has to be scheduled before Enter is pressed, because the message box holds up the exchange
    // until it is answered.
    HeadlessSchedule(10, [&] {  // inside the refusal's message box
      boxSeen = HeadlessFindDialog(kMessageBoxTemplateId) != nullptr;
      HeadlessKeyPress(VK_RETURN);
    });
    HeadlessKeyPress(VK_RETURN);
    HeadlessSchedule(50, [&] {
      refusedOpen = dlg.m_hWnd != nullptr && IsWindowVisible(dlg.m_hWnd);
      EXPECT_EQ(GetFocus(), dlg.GetDlgItem(kGold)->m_hWnd);  // the refused value's control
      // All three characters of "150" are selected, from 0 to 3, ready to be typed over.
      EXPECT_EQ(dlg.SendDlgItemMessage(kGold, EM_GETSEL), MAKELONG(0, 3));
      EXPECT_EQ(dlg.gold, 150);  // taken, then refused by its check (the exchanges after it did nothing)
      EXPECT_STREQ(dlg.name, "Goguryeo");
      // The blanks around the number are accepted; the member becomes 77.
      dlg.SetDlgItemText(kGold, " 77 ");
      dlg.SetDlgItemText(kName, "Silla");
      dlg.CheckDlgButton(kCheck, BST_CHECKED);
      dlg.CheckRadioButton(kFirst, kThird, kThird);
      // The largest value a BYTE holds; the test below has 256 refused.
      dlg.SetDlgItemText(kSmall, "255");
      HeadlessKeyPress(VK_RETURN);
    });
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(shownInit);
  EXPECT_TRUE(boxSeen);
  EXPECT_TRUE(refusedOpen);
  EXPECT_EQ(dlg.gold, 77);
  EXPECT_STREQ(dlg.name, "Silla");
  EXPECT_EQ(dlg.check, 1);
  // kThird is the third button of the group, so its index is 2.
  EXPECT_EQ(dlg.radio, 2);
  EXPECT_EQ(dlg.small, 255);
}

struct Refusal {
  const char* name;
  int id;
  const char* text;
  int gold;  // the member after the refusal
};

// Calls UpdateData directly on a modeless dialog, one fresh dialog for each text. "12a" never
// becomes a number and gold stays 42, while "-1" is stored first and then fails the range 0 to
// 100, so gold is left at -1.
TEST_F(DataExchangeTest, TextsThatAreNoValueAreRefused) {
  const Refusal cases[] = {
      {"not a number", kGold, "12a", 42},
      {"empty", kGold, "", 42},
      {"beyond the check", kGold, "-1", -1},
      {"beyond a byte", kSmall, "256", 42},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    CExchangeDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&kExchange));
    dlg.SetDlgItemText(c.id, c.text);
    // UpdateData doesn't return while its message box is open, so the key that closes it is
    // scheduled beforehand.
    HeadlessSchedule(10, [] { HeadlessKeyPress(VK_RETURN); });  // closes the message box
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(GetFocus(), dlg.GetDlgItem(c.id)->m_hWnd);
    EXPECT_EQ(dlg.gold, c.gold);
    // Takes the window down before the dialog object goes out of scope and the next case makes its
    // own.
    dlg.DestroyWindow();
  }
  // Nothing: no dialog window, no exchange.
  CExchangeDlg none;
  EXPECT_FALSE(none.UpdateData(TRUE));
}

}  // namespace
