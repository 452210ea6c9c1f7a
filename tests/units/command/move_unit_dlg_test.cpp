// The move-unit dialog on the headless platform: its rows, destinations by clicks on the
// picture of the cities, "선택된 장군의 이동 도시를 취소", "실행" with and without destinations, the
// units it makes, and the last free record.
#include <string>
#include <vector>

#include "app/help_box.h"
#include "app/boxes/boxes_fixture.h"
#include "app/frame/Tarvas3App.h"
#include "framework/visual/VOCtrl.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "units/MoveUnit.h"
#include "units/army/ArmyUnit.h"
#include "units/command/MoveUnitDlg.h"

namespace {

std::vector<std::string> g_shown;

class MoveUnitDlgTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    g_shown.clear();
    g_GameMessageServices.m_showGameMessage = [](const char* text, int, int) {
      g_shown.emplace_back(text);
      return 1;
    };
    m_king->IdField() = 1000;
    m_home = MakeCity(2, m_nation, CMapPoint(20, 40));
    m_home->SetName("한성");
    const char* names[] = {"을지문덕", "강감찬", "서희"};
    for (u16 i = 0; i < 3; ++i) {
      m_generals[i] = MakeGeneral(static_cast<u16>(10 + i), m_city);
      m_generals[i]->SetName(names[i]);
      m_generals[i]->IdField() = static_cast<u16>(2000 + i);
    }
    m_generals[2]->SetActed();  // not listed
  }
  // The picture's notification at the centre of the city's square.
  static void PictureClick(CDialog* dlg, const CCity* city, WORD code = VOCN_LBUTTONDOWN) {
    const int x = 2 * city->Position().x + (city->Position().y & 1) + 4, y = city->Position().y + 4;
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(1351, code), MAKELPARAM(x, y));
  }
  static int RowOf(CMoveUnitDlg* dlg, const CGeneral* person) {
    for (int row = 0; row < dlg->List().GetItemCount(); ++row)
      if (CMoveGeneralListCtrl::PersonOf(dlg->List().GetItemData(row)) == person->Id()) return row;
    return -1;
  }
  static void SelectOnly(CMoveUnitDlg* dlg, int row) {
    for (int r = 0; r < dlg->List().GetItemCount(); ++r) dlg->List().SetItemState(r, r == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
  CCity* m_home = nullptr;
  CGeneral* m_generals[3] = {};
};

TEST_F(MoveUnitDlgTest, RowsDestinationsByClicksAndTheLaunch) {
  CArmyUnit* army = MakeArmy(0, m_generals[1], 100);  // inside the city with him
  army->PositionField() = m_city->Position();
  WhenShown(IDD_MOVE_UNIT, [this](CDialog* base) {
    auto* dlg = dynamic_cast<CMoveUnitDlg*>(base);
    ASSERT_NE(dlg, nullptr);
    // The king and the two generals who have not acted, by name.
    ASSERT_EQ(dlg->List().GetItemCount(), 3);
    EXPECT_EQ(RowOf(dlg, m_generals[2]), -1);
    EXPECT_EQ(dlg->Destinations().GetCount(), 1);
    EXPECT_EQ(CWnd::GetFocus(), dlg->GetDlgItem(IDCANCEL));
    // "실행" without a destination stays.
    EXPECT_TRUE(HeadlessClickControl(dlg, IDOK));
    HeadlessRunUntilIdle();
    ASSERT_NE(HeadlessFindDialog(IDD_MOVE_UNIT), nullptr);
    const int first = RowOf(dlg, m_generals[0]), second = RowOf(dlg, m_generals[1]);
    SelectOnly(dlg, first);
    // Another nation's city and the source city change nothing.
    PictureClick(dlg, m_enemyCity);
    PictureClick(dlg, m_city);
    EXPECT_EQ(CMoveGeneralListCtrl::DestinationOf(dlg->List().GetItemData(first)), CMoveGeneralListCtrl::kNoDestination);
    PictureClick(dlg, m_home);
    EXPECT_EQ(CMoveGeneralListCtrl::DestinationOf(dlg->List().GetItemData(first)), 2u);
    EXPECT_EQ(dlg->List().GetItemText(first, 1), "한성");
    // Hovering remembers the city.
    PictureClick(dlg, m_home, VOCN_MOUSEMOVE);
    EXPECT_EQ(dlg->HoveredCity(), m_home);
    // The clear button takes a destination away again.
    SelectOnly(dlg, second);
    PictureClick(dlg, m_home);
    HeadlessRunUntilIdle();
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("move_unit_687.bmp").c_str(), dlg->m_hWnd));
    SelectOnly(dlg, first);
    HeadlessClickControl(dlg, 1701);
    HeadlessRunUntilIdle();
    EXPECT_EQ(CMoveGeneralListCtrl::DestinationOf(dlg->List().GetItemData(first)), CMoveGeneralListCtrl::kNoDestination);
    HeadlessClickControl(dlg, IDOK);
  });
  EXPECT_EQ(RunMoveUnitDialog(m_city), 1);
  // Only the second general goes: his army is disbanded, his move unit walks to the city.
  EXPECT_EQ(m_generals[0]->Unit(), nullptr);
  CUnit* unit = m_generals[1]->Unit();
  ASSERT_NE(unit, nullptr);
  u8 kind = 0;
  EXPECT_EQ(unit->Kind(kind), kUnitKindMove);
  EXPECT_FALSE(army->IsUsed());
  EXPECT_EQ(unit->Action(), kUnitActionMove);
  EXPECT_EQ(unit->TargetCity(), m_home);
  EXPECT_TRUE(unit->HasStandingOrder());
}

TEST_F(MoveUnitDlgTest, StopMakesNothing) {
  WhenShown(IDD_MOVE_UNIT, [](CDialog* dlg) { HeadlessClickControl(dlg, IDCANCEL); });
  EXPECT_EQ(RunMoveUnitDialog(m_city), 0);
  for (CGeneral* g : m_generals) EXPECT_EQ(g->Unit(), nullptr);
}

TEST_F(MoveUnitDlgTest, TheHelpButtonOpensItsTopicAndKeepsTheDialog) {
  CTarvas3App::ClearLastHelpContext();
  static bool open = false;
  WhenShown(IDD_MOVE_UNIT, [](CDialog* dlg) {
    AnswerHelpBox();
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HELP_BUTTON, BN_CLICKED), reinterpret_cast<LPARAM>(dlg->GetDlgItem(IDC_HELP_BUTTON)->m_hWnd));
    open = dlg->IsWindowVisible() != FALSE;
    HeadlessClickControl(dlg, IDCANCEL);
  });
  EXPECT_EQ(RunMoveUnitDialog(m_city), 0);
  EXPECT_TRUE(open);
  EXPECT_EQ(CTarvas3App::LastHelpContext(), 3762u);
}

TEST_F(MoveUnitDlgTest, AMoveUnitIsReusedAndTheLastFreeRecordStopsTheLoop) {
  // Every move-unit record but one in use.
  for (u32 i = 0; i < kUnitTableCount; ++i)
    if (i != 7) g_World.MoveUnit(i)->CultureField().Assign(0);
  CUnitList made;
  const std::vector<CMoveOrder> orders = {
      {m_generals[0], m_home}, {m_generals[1], m_home}, {m_king, m_home}};
  EXPECT_TRUE(LaunchMoveOrders(m_city, orders, made));
  ASSERT_EQ(made.GetCount(), 1);
  EXPECT_EQ(made.GetAt(0), g_World.MoveUnit(7));
  EXPECT_EQ(g_shown, std::vector<std::string>{"이동 유닛을\n더 이상\n작성할 수 없습니다."});
  EXPECT_EQ(m_king->Unit(), nullptr);
  // The general who leads a move unit keeps it.
  CUnitList again;
  EXPECT_TRUE(LaunchMoveOrders(m_city, {{m_generals[0], m_home}}, again));
  ASSERT_EQ(again.GetCount(), 1);
  EXPECT_EQ(again.GetAt(0), g_World.MoveUnit(7));
  EXPECT_EQ(g_shown.size(), 1u);
  // No order with a destination: nothing, and the dialog would stay.
  CUnitList none;
  EXPECT_FALSE(LaunchMoveOrders(m_city, {{m_generals[1], nullptr}}, none));
}

TEST_F(MoveUnitDlgTest, OverlappingSquaresGiveTheEarlierCity) {
  CCity* near = MakeCity(3, m_nation, CMapPoint(21, 41));
  const int x = 2 * 21 + 1 + 1, y = 41 + 1;  // inside both squares
  EXPECT_EQ(CityAtMapPixel(x, y), m_home);
  EXPECT_EQ(CityAtMapPixel(2 * 21 + 1 + 8, 41 + 8), near);
  EXPECT_EQ(CityAtMapPixel(0, 0), nullptr);
}

}  // namespace
