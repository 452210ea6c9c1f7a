// The general list in a generated game with the game's frame: the frame's list of all persons
// through its menu command, the city window's list of its persons, and the city window's unit
// buttons choosing their leader in the real modal list.
#include "dialogs/InfoWindows.h"
#include "dialogs/city/city_fixture.h"
#include "dialogs/person/GeneralList.h"
#include "res/Resource.h"
#include "units/Unit.h"
#include "units/army/ArmyUnit.h"
#include "units/command/UnitController.h"
#include "world/Queries.h"
#include "world/map/CellRules.h"

namespace {

using GeneralListGameTest = CityWindowTest;

// The expected count comes from a query for generals and kings in use, so children and free slots
// are left out. OK then opens the general window for the selected row, and cancel empties the
// frame's slot.
TEST_F(GeneralListGameTest, TheFramesListShowsEveryGeneralAndKingAndOpensTheGeneralWindow) {
  m_frame->GetDocument()->SetDisplayMode(CTarvas3Doc::kDisplayStrategic);
  m_frame->SendMessage(WM_COMMAND, 32870, 0);
  HeadlessRunUntilIdle();
  CGeneralListDlg* list = m_frame->Slots().generalList;
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->IsWindowVisible());
  CGeneralList all;
  all.Collect(kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryKindKing);
  EXPECT_EQ(list->List().GetItemCount(), all.GetCount());
  EXPECT_EQ(list->GetWindowText(), "장군일람");
  EXPECT_EQ(list->GetDlgItem(IDOK)->GetWindowText(), "상세");
  Shot("general_list_147.bmp");
  list->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // Remembered before the click, so the window's record is compared with the row that was really
  // selected.
  auto* chosen = reinterpret_cast<CGeneral*>(list->List().GetItemData(0));
  Click(list, IDOK);
  HeadlessRunUntilIdle();
  ASSERT_NE(m_frame->Slots().generalWindow, nullptr);
  EXPECT_EQ(m_frame->Slots().generalWindow->GetRecord(), chosen);
  Click(list, IDCANCEL);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().generalList, nullptr);
}

// Here the list belongs to the city window and not to a frame slot, so closing it must clear the
// pointer held by that window.
TEST_F(GeneralListGameTest, TheCityWindowListsItsPersons) {
  CCity* city = Capital();
  CCityDlg* window = Open(city);
  ASSERT_NE(window, nullptr);
  Click(window, 1106);
  HeadlessRunUntilIdle();
  CGeneralListDlg* list = window->GeneralList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsWindowVisible());
  EXPECT_EQ(list->List().GetItemCount(), city->PersonCount());
  Click(list, IDCANCEL);
  HeadlessRunUntilIdle();
  EXPECT_EQ(window->GeneralList(), nullptr);
}

TEST_F(GeneralListGameTest, AUnitButtonFormsAnArmyUnderTheLeaderChosenInTheList) {
  CCity* city = Capital();
  // Gold, food and soldiers are raised so that the city can form an army; the assertion on
  // CanCreateUnit confirms it.
  city->GoldField() = 5000;
  city->FoodRef() = 5000;
  city->SoldiersField() = 3000;
  CGeneralList leaders;
  ASSERT_GT(city->CanCreateUnit(leaders, kUnitKindArmy), 0);
  // The unit buttons are used through the window of the player's own city, so another window type
  // ends the test here.
  auto* window = dynamic_cast<CUserCityDlg*>(Open(city));
  ASSERT_NE(window, nullptr);
  // The reset takes out replaced services, including the recorder, so the recorder has to be
  // installed after it.
  ResetGameMessageServices();  // the real list
  g_GameMessageServices.m_showGameMessage = RecordMessage;
  // The forming dialog is answered with 1 at once, so no second modal window waits for input.
  g_FormingDialogServices.m_army = [](CArmyUnit&, CGeneral*, CCity*, bool) { return 1; };
  static CGeneral* s_chosen = nullptr;
  s_chosen = nullptr;
  // Registered before button 1071 is clicked, because the click opens the modal list.
  WhenShown(IDD_GENERAL_LIST, [](CDialog* d) {
    auto* g = static_cast<CGeneralListDlg*>(d);
    EXPECT_EQ(g->CurrentSet(), 6);  // the army's columns
    g->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    s_chosen = reinterpret_cast<CGeneral*>(g->List().GetItemData(0));
    HeadlessClickControl(d, IDOK);
  });
  Click(window, 1071);
  HeadlessRunUntilIdle();
  ASSERT_NE(s_chosen, nullptr);
  ASSERT_NE(s_chosen->Unit(), nullptr);
  EXPECT_EQ(UnitKindOf(s_chosen->Unit()), kUnitKindArmy);
  g_World.UnitController().Cancel(true);
}

}  // namespace
