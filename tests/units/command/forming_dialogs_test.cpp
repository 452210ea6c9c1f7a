// The forming dialogs opened by the city's unit creation on the headless platform: set by
// slider, spin and edit, "실행" launching with their values, "중지" and the close box changing
// nothing. Screenshots go to $TARVAS3_SCREENSHOT_DIR when it is set:
//   TARVAS3_SCREENSHOT_DIR=/tmp/shots build/test/tests/test_units --gtest_filter='FormingDialogs*'
#include <cstdint>
#include <memory>
#include <string>

#include "app/help_box.h"
#include "app/boxes/boxes_fixture.h"
#include "app/frame/Tarvas3App.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/controls/SpinButtonCtrl.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "units/army/ArmyUnit.h"
#include "units/command/FormingDialogs.h"
#include "units/command/FormingDlgs.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "units/diplomacy/SpyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/MigrationUnit.h"
#include "units/transport/TransportUnit.h"

namespace {

// Opens the real dialogs through the city's Create calls and works their controls with window
// messages. WhenShown registers what to do once a dialog is up, and it must come first because the
// Create call does not return until the dialog closes.
class FormingDialogsTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    // Drops message and question hooks that an earlier test may have replaced.
    ResetFormingDialogServices();
    // At this cost a soldier takes one gold in normal forming, and one and a half at the emergency
    // price tested below.
    for (u32 b = 0; b < kTroopBranchCount; ++b) g_World.TroopBranch(b)->CostUnitField() = 30;
    m_city->UnlockBranch(0);
    m_city->SoldiersField() = 1000;
    m_city->GoldField() = 1000;
    m_city->FoodRef() = 1000;
    m_leader = MakeGeneral(10, m_city);
    m_leader->SetName("을지문덕");
    // The counter is static and outlives a test, so it has to start from 0 each time.
    s_asked = 0;
  }
  // The slider of the open dialog moved to a position, as the player's drag ends.
  static void Slide(CDialog* dlg, int id, int pos) {
    // Setting a trackbar's position does not notify its parent, so the scroll message has to
    // follow or the dialog would keep its old value.
    dlg->SendDlgItemMessage(id, TBM_SETPOS, TRUE, pos);
    dlg->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, pos), reinterpret_cast<LPARAM>(dlg->GetDlgItem(id)->m_hWnd));
  }
  // Sends the notification an up-down control gives before it changes. The structure can live on
  // the stack because SendMessage returns only after the dialog has handled it.
  static void Spin(CDialog* dlg, int id, int delta) {
    NMUPDOWN n{};
    n.hdr.hwndFrom = dlg->GetDlgItem(id)->m_hWnd;
    n.hdr.idFrom = static_cast<UINT_PTR>(id);
    n.hdr.code = UDN_DELTAPOS;
    n.iDelta = delta;
    dlg->SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&n));
  }
  static int Number(CDialog* dlg, int id) { return static_cast<int>(dlg->GetDlgItemInt(id, nullptr, TRUE)); }
  // Static so that the hooks, which are lambdas without captures, can count their calls.
  static inline int s_asked = 0;
  CGeneral* m_leader = nullptr;
};

TEST_F(FormingDialogsTest, ArmySetBySliderSpinAndEditLaunches) {
  WhenShown(IDD_CREATE_ARMY, [this](CDialog* dlg) {
    Slide(dlg, 1771, 400);
    EXPECT_EQ(Number(dlg, 1791), 400);
    Spin(dlg, 1721, 1);  // the spin moves by -delta
    EXPECT_EQ(Number(dlg, 1791), 399);
    dlg->SetDlgItemText(1792, "9999");  // the edit is clamped to the general's 600
    EXPECT_EQ(Number(dlg, 1792), 600);
    // The total over the slots: 399 + 600 = 999, one short of the city's 1000 soldiers.
    EXPECT_EQ(Number(dlg, 1618), 999);
    Slide(dlg, 1776, 700);
    EXPECT_EQ(Number(dlg, 1796), 700);
    EXPECT_EQ(Number(dlg, 1617), 1000 - 999);
    // Lets pending messages, painting included, finish so that the screenshot shows the final
    // values.
    HeadlessRunUntilIdle();
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("create_army_267.bmp").c_str(), dlg->m_hWnd));
    HeadlessClickControl(dlg, IDOK);
  });
  CArmyUnit* army = g_World.ArmyUnit(0);
  ASSERT_TRUE(m_city->CreateArmy(army, m_leader, false));
  EXPECT_EQ(army->TroopSlot(0).Soldiers(), 399);
  EXPECT_EQ(army->TroopSlot(1).Soldiers(), 600);
  EXPECT_EQ(army->Food(), 700);
  EXPECT_EQ(m_city->Soldiers(), 1);
  EXPECT_EQ(m_city->Food(), 300);
}

// The second slot gets soldiers while the first stays empty. OK is refused with a message naming
// the first slot, and the dialog stays open until it is cancelled.
TEST_F(FormingDialogsTest, ArmyWithAGapStaysOpen) {
  g_GameMessageServices.m_showGameMessage = [](const char* text, int kind, int) {
    EXPECT_STREQ(text, "제 1부대 병사가 없습니다");
    // Hooks run inside the dialog, so the count is what proves afterwards that the message came up
    // exactly once.
    ++s_asked;
    return GameMessageEscapeAnswer(kind);
  };
  WhenShown(IDD_CREATE_ARMY, [](CDialog* dlg) {
    Slide(dlg, 1772, 100);
    Slide(dlg, 1776, 100);
    HeadlessClickControl(dlg, IDOK);
    EXPECT_TRUE(dlg->IsWindowVisible());
    HeadlessClickControl(dlg, IDCANCEL);
  });
  // The checksum covers the world before the dialog opens; an equal value afterwards shows that
  // the values set in it were not written to the army or the city.
  const std::uint64_t before = g_World.Checksum();
  EXPECT_FALSE(m_city->CreateArmy(g_World.ArmyUnit(0), m_leader, false));
  EXPECT_EQ(s_asked, 1);
  EXPECT_EQ(g_World.Checksum(), before);
}

TEST_F(FormingDialogsTest, CancelAndCloseBoxChangeNothing) {
  const std::uint64_t before = g_World.Checksum();
  WhenShown(IDD_CREATE_ARMY, [](CDialog* dlg) {
    // Moves a slider first, so there is a change for cancelling to throw away.
    Slide(dlg, 1771, 300);
    HeadlessClickControl(dlg, IDCANCEL);
  });
  EXPECT_FALSE(m_city->CreateArmy(g_World.ArmyUnit(0), m_leader, false));
  WhenShown(IDD_CREATE_TRANSPORT, [](CDialog* dlg) {
    Slide(dlg, 1771, 300);
    dlg->SendMessage(WM_CLOSE);
  });
  EXPECT_FALSE(m_city->CreateTransport(g_World.TransportUnit(0), m_leader));
  EXPECT_EQ(g_World.Checksum(), before);
}

TEST_F(FormingDialogsTest, TransportSidesMoveTogether) {
  WhenShown(IDD_CREATE_TRANSPORT, [](CDialog* dlg) {
    // City and unit share one stock: leaving 200 of 1000 in the city puts 800 on the unit.
    Slide(dlg, 1773, 200);  // the city keeps 200 gold
    EXPECT_EQ(Number(dlg, 1791), 800);
    // The change is applied with its sign reversed, so -50 adds 50 food to the unit and takes the
    // city's from 1000 to 950.
    Spin(dlg, 1722, -50);  // 50 food more on the unit
    EXPECT_EQ(Number(dlg, 1794), 950);
    HeadlessClickControl(dlg, IDOK);
  });
  CTransportUnit* transport = g_World.TransportUnit(0);
  ASSERT_TRUE(m_city->CreateTransport(transport, m_leader));
  EXPECT_EQ(transport->Gold(), 800);
  EXPECT_EQ(transport->Food(), 50);
  EXPECT_EQ(m_city->Gold(), 200);
}

TEST_F(FormingDialogsTest, EmptyEnvoyAsksAndNoKeepsItOpen) {
  g_GameMessageServices.m_askYesNo = [](const char* text) {
    EXPECT_STREQ(text, "금이 없어도\n괜찮습니까?");
    // Answers no the first time and yes the second: the first OK leaves the dialog open, the
    // second forms the envoy with 0 gold.
    return ++s_asked != 1;
  };
  WhenShown(IDD_CREATE_ENVOY, [](CDialog* dlg) {
    HeadlessClickControl(dlg, IDOK);
    EXPECT_TRUE(dlg->IsWindowVisible());
    HeadlessClickControl(dlg, IDOK);
  });
  ASSERT_TRUE(m_city->CreateEnvoy(g_World.EnvoyUnit(0), m_leader));
  EXPECT_EQ(s_asked, 2);
  EXPECT_EQ(g_World.EnvoyUnit(0)->Gold(), 0);
}

TEST_F(FormingDialogsTest, CaravanWithoutStockOffersNoProduct) {
  g_GameMessageServices.m_askYesNo = [](const char* text) {
    EXPECT_STREQ(text, "특산품이 없습니다.\n괜찮습니까?");
    ++s_asked;
    return false;
  };
  WhenShown(IDD_CREATE_CARAVAN, [this](CDialog* dlg) {
    // With no stock the product list is empty. OK then asks, the hook answers no, and the dialog
    // has to be cancelled to let CreateCaravan return false.
    EXPECT_EQ(dlg->SendDlgItemMessage(1811, CB_GETCOUNT), 0);
    HeadlessClickControl(dlg, IDOK);
    EXPECT_TRUE(dlg->IsWindowVisible());
    HeadlessRunUntilIdle();
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("create_caravan_273.bmp").c_str(), dlg->m_hWnd));
    HeadlessClickControl(dlg, IDCANCEL);
  });
  CCaravanUnit* caravan = g_World.CaravanUnit(0);
  caravan->ProductField().Assign(31);
  EXPECT_FALSE(m_city->CreateCaravan(caravan, m_leader));
  EXPECT_EQ(s_asked, 1);
}

TEST_F(FormingDialogsTest, CorpsCaptionAndEmergencyPrice) {
  m_city->GoldField() = 300;
  CTroopSlot slot;
  // The index counts from 0 while the caption counts from 1, so index 2 is shown as the third
  // slot. The dialog writes its result into the slot passed here.
  CCreateCorpsDlg dlg(2, slot, m_leader, m_city);
  WhenShown(IDD_CREATE_CORPS, [](CDialog* d) {
    EXPECT_EQ(d->GetWindowText(), "제 ３부대 작성");
    Slide(d, 1771, 600);
    // The slider asks for 600, but 300 gold at one and a half per soldier pays for 200, which
    // leaves no gold.
    EXPECT_EQ(Number(d, 1791), 200);
    EXPECT_EQ(Number(d, 1612), 0);
    HeadlessClickControl(d, IDOK);
  });
  // DoModal gives 0 after OK; the help test below sees -1 after cancel.
  EXPECT_EQ(dlg.DoModal(), 0);
  EXPECT_EQ(slot.Soldiers(), 200);
  EXPECT_EQ(slot.BranchIndex(), 0);
}

TEST_F(FormingDialogsTest, TheHelpButtonOpensEachDialogsTopic) {
  struct Case {
    UINT id;
    DWORD context;  // 0: the dialog has no topic
  };
  const Case cases[] = {{IDD_CREATE_ARMY, 3710},      {IDD_CREATE_TRANSPORT, 3720}, {IDD_CREATE_ENVOY, 3740},
                        {IDD_CREATE_SPY, 3730},       {IDD_CREATE_MIGRATION, 3770}, {IDD_CREATE_CARAVAN, 3760},
                        {IDD_CREATE_CORPS, 0}};
  // Declared outside the loop so that it outlives the corps dialog that refers to it.
  CTroopSlot slot;
  for (const Case& c : cases) {
    std::unique_ptr<CFormingDlg> dlg;
    switch (c.id) {
      case IDD_CREATE_ARMY: dlg = std::make_unique<CCreateArmyDlg>(*g_World.ArmyUnit(0), m_leader, m_city, false); break;
      case IDD_CREATE_TRANSPORT: dlg = std::make_unique<CCreateTransportDlg>(*g_World.TransportUnit(0), m_leader, m_city); break;
      case IDD_CREATE_ENVOY: dlg = std::make_unique<CCreateAmbassadorDlg>(*g_World.EnvoyUnit(0), m_leader, m_city); break;
      case IDD_CREATE_SPY: dlg = std::make_unique<CCreateSpyDlg>(*g_World.SpyUnit(0), m_leader, m_city); break;
      case IDD_CREATE_MIGRATION: dlg = std::make_unique<CCreateMigrationDlg>(*g_World.MigrationUnit(0), m_leader, m_city); break;
      case IDD_CREATE_CARAVAN: dlg = std::make_unique<CCreateCaravanDlg>(*g_World.CaravanUnit(0), m_leader, m_city); break;
      default: dlg = std::make_unique<CCreateCorpsDlg>(0, slot, m_leader, m_city); break;
    }
    // Clears the last topic, so the 0 expected for the corps dialog cannot be confused with one
    // left by the dialog before it.
    CTarvas3App::ClearLastHelpContext();
    // Static so that the lambda can use them without captures. They are set again in each pass
    // because statics keep their values.
    static bool open = false;
    static bool topic = false;
    open = false;
    topic = c.context != 0;
    HelpBoxText().clear();
    // The button is hidden in the templates: its command as the button sends it.
    WhenShown(c.id, [](CDialog* d) {
      // An answer is prepared only when a help box will come up; the corps dialog has no topic and
      // shows none.
      if (topic) AnswerHelpBox();
      d->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HELP_BUTTON, BN_CLICKED), reinterpret_cast<LPARAM>(d->GetDlgItem(IDC_HELP_BUTTON)->m_hWnd));
      // Read before cancelling, to show that asking for help does not close the dialog.
      open = d->IsWindowVisible() != FALSE;
      HeadlessClickControl(d, IDCANCEL);
    });
    EXPECT_EQ(dlg->DoModal(), -1) << c.id;
    EXPECT_TRUE(open) << c.id;
    EXPECT_EQ(CTarvas3App::LastHelpContext(), c.context) << c.id;
    EXPECT_EQ(HelpBoxText().find("ZDW95.hlp") != std::string::npos, topic) << c.id;
  }
}

}  // namespace
