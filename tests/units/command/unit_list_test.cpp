// The unit list: the compare by column, the cell texts, the units hidden from the viewer, the
// tabs and the choice dialog on the headless platform.
#include <string>
#include <vector>

#include "app/boxes/boxes_fixture.h"
#include "platform/controls/TabCtrl.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "units/army/ArmyUnit.h"
#include "units/command/UnitList.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "units/diplomacy/SpyUnit.h"
#include "units/MoveUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/TransportUnit.h"
#include "turn/save/SaveSlots.h"
#include "units/work/WorkUnit.h"
#include "world/map/CellRules.h"
#include "world/map/WorldMap.h"

namespace {

// Gives the list tests two named leaders on opposite sides: m_leader under the player's city and
// m_other under the enemy's. The tests launch units under them and compare rows, texts and
// visibility.
class UnitListTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    m_leader = MakeGeneral(10, m_city);
    m_leader->SetName("을지문덕");
    m_other = MakeGeneral(11, m_enemyCity);
    m_other->SetName("적장");
  }
  // A compare may return any positive or negative number, so the tests look at its sign alone.
  static int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }
  static std::string Cell(const CUnit* unit, int id) {
    char text[128];
    CUnitListCtrl::CellText(unit, id, text, sizeof text);
    return text;
  }
  // Fills the first troop slot and nothing else. The launch is the base class's, called by its
  // qualified name, so an army's own launch code doesn't run and the values set here stay.
  CArmyUnit* Army(u16 i, CGeneral* leader, const CMapPoint& at, u16 soldiers) {
    CArmyUnit* army = g_World.ArmyUnit(i);
    army->TroopSlot(0).BranchField().Assign(0);
    army->TroopSlot(0).SoldiersField().Assign(soldiers);
    army->TroopSlot(0).MoraleField().Assign(70);
    army->CUnit::Launch(at, leader);
    return army;
  }
  CGeneral* m_leader = nullptr;
  CGeneral* m_other = nullptr;
};

TEST_F(UnitListTest, TheCompareByColumnValuesBothUnitsByOneRule) {
  CArmyUnit* army = Army(0, m_leader, CMapPoint(60, 50), 300);
  CTransportUnit* transport = g_World.TransportUnit(0);
  transport->Launch(CMapPoint(62, 50), m_other, 0, 0);
  transport->GoldField() = 40;
  transport->FoodField() = 7;
  CWorkUnit* work = g_World.WorkUnit(0);
  // On the city's own cell, so column 7 shows the city's name and sorts this unit after those in
  // the open.
  work->CUnit::Launch(m_city->Position(), m_leader);  // on a city site
  CCaravanUnit* caravan = g_World.CaravanUnit(0);
  caravan->CUnit::Launch(CMapPoint(64, 50), m_other);
  caravan->GoldField() = 0;
  // 31 stands for no product: the product cell shows a dash, and the amount in column 11 ties with
  // a work unit's 0.
  caravan->ProductField().Assign(31);
  // One row asks for the sign of a against b in a column. Several pairs appear in both orders, to
  // show that the rule doesn't depend on the side a unit is on.
  struct Case {
    const CUnit* a;
    const CUnit* b;
    int column;
    int sign;
  } cases[] = {
      {army, transport, 0, -1},     // kinds 14 and 15
      {army, transport, 8, -1},     // an army's gold counts 0
      {transport, army, 8, 1},      // whichever side it is on
      {work, caravan, 8, 0},        // 0 and a caravan's 0 gold
      {army, transport, 9, 1},      // food 500 (the launch's) and 7
      {army, work, 7, -1},          // a unit on a city site sorts after one in the open
      {work, army, 7, 1},
      {army, transport, 17, 1},     // the first slot's soldiers; 0 for other kinds
      {caravan, work, 11, 0},       // no product: amount 0
      {army, army, 1, 0},
      {transport, army, 1, Sign(CompareNamesIgnoringCase("적장", "을지문덕"))},
  };
  // The cases hold pointers, so food set after the table still counts. Column 9 compares 500 with
  // 7 and gives 1.
  army->FoodField() = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(Sign(CUnitListCtrl::CompareUnits(c.a, c.b, c.column)), c.sign);
  }
  // The text and the sort value differ: an army without gold shows a dash here but sorts as 0
  // above. The transport's 40 is padded to five places.
  EXPECT_EQ(Cell(army, 8), "―");
  EXPECT_EQ(Cell(transport, 8), "   40");
  EXPECT_EQ(Cell(army, 2), "미");
  EXPECT_EQ(Cell(work, 7), m_city->Name());
  EXPECT_EQ(Cell(caravan, 10), "――");
}

TEST_F(UnitListTest, LeaderNamesCompareTrailBytesAsTheyStand) {
  // Two double-byte names whose trail bytes are the same letter in two cases.
  m_leader->SetName("\xB0\x41");
  // The trail bytes are 0x41 and 0x61, A and a in ASCII. A compare that folded case byte by byte
  // would take the two names for equal, though they are different characters.
  m_other->SetName("\xB0\x61");
  CArmyUnit* a = Army(0, m_leader, CMapPoint(60, 50), 100);
  CArmyUnit* b = Army(1, m_other, CMapPoint(62, 50), 100);
  EXPECT_NE(CUnitListCtrl::CompareUnits(a, b, 1), 0);
}

// Four units cover the cases: the player's spy, a computer nation's spy, another human's move unit
// and a foreign army. The calls differ in phase, in the nation passed and in the last argument.
TEST_F(UnitListTest, TheHideRuleInsideAndOutsideAHumanCommandPhase) {
  MakePlayer(m_nation);
  CNation* third = MakeNation(2);
  MakePlayer(third);
  CCity* thirdCity = MakeCity(2, third, CMapPoint(30, 30));
  CGeneral* stranger = MakeGeneral(12, thirdCity);
  CSpyUnit* own = g_World.SpyUnit(0);
  own->CUnit::Launch(CMapPoint(60, 50), m_leader);
  CSpyUnit* computers = g_World.SpyUnit(1);
  computers->CUnit::Launch(CMapPoint(62, 50), m_other);
  CMoveUnit* humans = g_World.MoveUnit(0);
  humans->Launch(CMapPoint(64, 50), stranger);
  CArmyUnit* army = Army(0, m_other, CMapPoint(66, 50), 100);
  // HideUnitsFrom removes from the list it is given, so each check starts from a newly collected
  // one.
  auto all = [] {
    CUnitList list;
    list.CollectAll(kUnitQueryInUse);
    return list;
  };
  auto has = [](CUnitList& list, CUnit* u) { return list.Find(u) >= 0; };
  // In the acting player's command phase.
  g_World.ActingNationByte() = 0;
  g_World.PhaseField() = 3;
  CUnitList list = all();
  // The list of all units in the command phase: the two foreign units of the hidden kinds go,
  // while one's own spy and the foreign army stay.
  HideUnitsFrom(list, nullptr, true);
  EXPECT_TRUE(has(list, own));
  EXPECT_FALSE(has(list, computers));
  EXPECT_FALSE(has(list, humans));
  EXPECT_TRUE(has(list, army));
  list = all();
  // The nation's list in the same phase: nothing is removed, so all four remain.
  HideUnitsFrom(list, m_nation, false);
  EXPECT_EQ(list.GetCount(), 4);
  // Outside it: every unit in the list of all; none of the three kinds in a nation's.
  g_World.PhaseField() = 4;
  list = all();
  HideUnitsFrom(list, nullptr, true);
  EXPECT_EQ(list.GetCount(), 4);
  list = all();
  // Outside the command phase even the nation's own spy goes, and the army is the one unit left.
  HideUnitsFrom(list, m_nation, false);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_TRUE(has(list, army));
  // The world is global, so the nations made players here are taken out again.
  g_World.RemovePlayerNation(third);
  g_World.RemovePlayerNation(m_nation);
}

TEST_F(UnitListTest, AnotherHumansEntrustedOrderIsHidden) {
  MakePlayer(m_nation);
  MakePlayer(m_enemy);
  g_World.ActingNationByte() = 0;
  g_World.PhaseField() = 3;
  // Both armies get the same order, and the nation of the leader is what sets them apart. Any
  // difference in the cells or the sorting therefore comes from the hide rule.
  CArmyUnit* theirs = Army(0, m_other, CMapPoint(60, 50), 100);
  theirs->SetOrder(kUnitActionMove, kTargetKindCity, 0);
  theirs->SetStandingOrder();
  CArmyUnit* mine = Army(1, m_leader, CMapPoint(62, 50), 100);
  mine->SetOrder(kUnitActionMove, kTargetKindCity, 0);
  mine->SetStandingOrder();
  EXPECT_EQ(Cell(theirs, 5), "―――");
  EXPECT_EQ(Cell(theirs, 6), "―――");
  EXPECT_EQ(Cell(mine, 5), UnitActionName(kUnitActionMove));
  EXPECT_EQ(Cell(mine, 6), m_city->Name());
  // Sorted as no action (−1) and no target (26).
  EXPECT_LT(CUnitListCtrl::CompareUnits(theirs, mine, 5), 0);
  // Action sorts the hidden order first, since -1 is below any real action, and target sorts it
  // last, since 26 is above a city's kind.
  EXPECT_GT(CUnitListCtrl::CompareUnits(theirs, mine, 6), 0);
  g_World.RemovePlayerNation(m_enemy);
  g_World.RemovePlayerNation(m_nation);
}

TEST_F(UnitListTest, TheListKeepsItsFirstVisibleRowAcrossTabsAndTheChoiceGivesTheRow) {
  // Forty rows are more than the list can show at once, so it can scroll. The leaders alternate,
  // and x runs from 10 to 49.
  for (u16 i = 0; i < 40; ++i) Army(i, i % 2 ? m_leader : m_other, CMapPoint(static_cast<s16>(10 + i), 60), 100);
  CUnitListDlg dlg(&m_frame, "UL");
  ASSERT_TRUE(dlg.CreateList(&m_frame));
  ASSERT_TRUE(dlg.ShowAll());
  dlg.Show();
  HeadlessRunUntilIdle();
  EXPECT_EQ(dlg.List().GetItemCount(), 40);
  EXPECT_EQ(dlg.List().GetHeaderCtrl()->GetItemCount(), 8);
  // The state image index sits in bits 12 to 15 of the item state and counts from 1, so the shift
  // by 12 yields the image number.
  EXPECT_EQ(dlg.List().GetItemState(0, LVIS_STATEIMAGEMASK) >> 12, 1u);  // an army's image
  dlg.List().EnsureVisible(30, FALSE);
  // The first visible row is remembered here because each page rebuilds the columns (8, 20 or 27),
  // which must not scroll the list back to the top.
  const int top = dlg.List().GetTopIndex();
  ASSERT_GT(top, 0);
  dlg.SetCurrentPage(2);
  EXPECT_EQ(dlg.List().GetHeaderCtrl()->GetItemCount(), 27);
  EXPECT_EQ(dlg.List().GetTopIndex(), top);
  dlg.SetCurrentPage(1);
  EXPECT_EQ(dlg.List().GetHeaderCtrl()->GetItemCount(), 20);
  EXPECT_EQ(dlg.List().GetTopIndex(), top);
  dlg.SetCurrentPage(0);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("unit_list_149.bmp").c_str(), dlg.m_hWnd));
  dlg.DestroyWindow();

  // The modal choice: the row picked and 결정.
  CUnitList three;
  for (u16 i = 0; i < 3; ++i) three.AddTail(g_World.ArmyUnit(i));
  CUnitListDlg choice(three, TRUE, &m_frame);
  // The handler has to be set before DoModal, which doesn't return until the dialog closes. It
  // selects row 1 and confirms.
  WhenShown(IDD_UNIT_LIST, [](CDialog* d) {
    auto* list = static_cast<CUnitListDlg*>(d);
    EXPECT_EQ(d->GetWindowText(), "유닛 선택");
    list->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    HeadlessClickControl(d, IDOK);
  });
  ASSERT_EQ(choice.DoModal(), IDOK);
  ASSERT_NE(choice.Chosen(), nullptr);
  EXPECT_EQ(UnitKindOf(choice.Chosen()), kUnitKindArmy);
}

TEST_F(UnitListTest, AnEmptyListSaysSoAndFillsNothing) {
  std::vector<std::string> said;
  static std::vector<std::string>* s_said = nullptr;
  // The message hook below captures nothing, so it reaches this test's vector through the static
  // pointer, which is set anew on each run.
  s_said = &said;
  g_GameMessageServices.m_showGameMessage = [](const char* text, int kind, int) {
    s_said->emplace_back(text);
    return GameMessageEscapeAnswer(kind);
  };
  CUnitListDlg dlg(&m_frame, "UL");
  ASSERT_TRUE(dlg.CreateList(&m_frame));
  // False tells the caller that there is nothing to show. The player gets one message and no list.
  EXPECT_FALSE(dlg.ShowAll());
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "유닛이 없습니다.");
  dlg.DestroyWindow();
}

}  // namespace
