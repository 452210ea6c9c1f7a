// The city window through the frame's command 158 on a generated game: the variant by phase
// and owner, the enabling of its buttons, the walk through the owner's cities, the unit
// formation's snapshot and the commands that ask the player. Screenshots go to
// $TARVAS3_SCREENSHOT_DIR when it is set:
//   TARVAS3_SCREENSHOT_DIR=/tmp/shots build/test/tests/test_dialogs --gtest_filter='CityWindow*'
#include "dialogs/city/city_fixture.h"

#include "dialogs/city/CityCommandDlgs.h"
#include "res/Resource.h"
#include "units/Unit.h"
#include "units/transport/CaravanUnit.h"
#include "world/Queries.h"

namespace {

// The user window appears only for the player's own city in phase 3. Another owner or another
// phase gives the read-only class, and opening a city again chooses the class anew.
TEST_F(CityWindowTest, TheVariantFollowsPhaseAndOwnerAndARefreshAfterAConquestSwitchesIt) {
  CCity* own = OtherOwnCity();
  CCity* foreign = ForeignCity();
  ASSERT_NE(own, nullptr);
  ASSERT_NE(foreign, nullptr);
  CCityDlg* window = Open(own);
  ASSERT_NE(window, nullptr);
  EXPECT_NE(dynamic_cast<CUserCityDlg*>(window), nullptr);
  EXPECT_EQ(window->GetTemplateID(), IDD_USER_CITY);
  EXPECT_EQ(HeadlessFindDialog(IDD_USER_CITY), window);
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(window->GetCity(), own);
  EXPECT_NE(window->Page(), nullptr);
  // Another nation's city: the read-only window in its place.
  window = Open(foreign);
  ASSERT_NE(window, nullptr);
  EXPECT_NE(dynamic_cast<CCompCityDlg*>(window), nullptr);
  // Both variants share one slot in the frame, so the user window must be gone once the read-only
  // one is open.
  EXPECT_EQ(HeadlessFindDialog(IDD_USER_CITY), nullptr);
  // Outside the command phase the player's own city is only shown.
  g_World.SetPhase(4);
  window = Open(own);
  EXPECT_NE(dynamic_cast<CCompCityDlg*>(window), nullptr);
  g_World.SetPhase(3);
  window = Open(own);
  ASSERT_NE(dynamic_cast<CUserCityDlg*>(window), nullptr);
  // The city is conquered while its window is open: the refresh brings the read-only one.
  own->TransferTo(foreign->OwnerNation(), true);
  CTarvas3Frame::RefreshInfoWindows(false, nullptr, own);
  HeadlessRunUntilIdle();
  // The refresh replaces the window by an object of another class. The old pointer is dead after
  // that, so the window is read from the slot again.
  window = m_frame->Slots().cityWindow;
  ASSERT_NE(window, nullptr);
  EXPECT_NE(dynamic_cast<CCompCityDlg*>(window), nullptr);
  EXPECT_EQ(window->GetCity(), own);
  // The close button asks the frame to close it.
  Click(window, IDCANCEL);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().cityWindow, nullptr);
}

TEST_F(CityWindowTest, TheCapitalOffersNoDelegationAndALoneCityNeitherWalkNorAbandon) {
  CCityDlg* window = Open(Capital());
  ASSERT_NE(window, nullptr);
  // Button 1111 is the delegation. 1096 and 1097 walk to the previous and next city, and 1107
  // abandons the city.
  EXPECT_FALSE(Enabled(window, 1111));
  EXPECT_TRUE(Enabled(window, 1112));
  EXPECT_TRUE(Enabled(window, 1096));
  EXPECT_TRUE(Enabled(window, 1097));
  EXPECT_TRUE(Enabled(window, 1107));
  EXPECT_TRUE(Enabled(window, 1134));
  EXPECT_TRUE(Enabled(window, 1136));
  window = Open(OtherOwnCity());
  EXPECT_TRUE(Enabled(window, 1111));
  // A nation of one city: no walk, no abandoning.
  CCity* capital = Capital();
  // The cities are copied first, because RemoveCity below changes the nation's own list and must
  // not run while that list is walked.
  std::vector<CCity*> others;
  for (CCity* city : m_player->Cities())
    if (city != capital) others.push_back(city);
  // Ownership is kept on two sides, the city's owner field and the nation's list of cities. Both
  // are cleared so that the nation really counts one city.
  for (CCity* city : others) city->OwnerNationField() = CCity::kNoNation;
  for (CCity* city : others) m_player->RemoveCity(city);
  window = Open(capital);
  EXPECT_FALSE(Enabled(window, 1096));
  EXPECT_FALSE(Enabled(window, 1097));
  EXPECT_FALSE(Enabled(window, 1107));
  // An ownerless city in the read-only window: no nation, no walk.
  window = Open(others.front());
  ASSERT_NE(dynamic_cast<CCompCityDlg*>(window), nullptr);
  EXPECT_FALSE(Enabled(window, 1112));
  EXPECT_FALSE(Enabled(window, 1096));
  EXPECT_FALSE(Enabled(window, 1097));
  // Without an owner there is no list of cities to walk, so both neighbours are null and do not
  // fall back to the city itself.
  EXPECT_EQ(window->PrevCity(), nullptr);
  EXPECT_EQ(window->NextCity(), nullptr);
}

TEST_F(CityWindowTest, PrevAndNextWalkTheOwnersCitiesWrapping) {
  // The expected order is that of the world's city table, restricted to placed cities of the
  // player. The walk has to follow the same order.
  std::vector<CCity*> cities;
  for (u32 c = 0; c < kCityCount; ++c)
    if (g_World.City(c)->IsPlaced() && g_World.City(c)->OwnerNation() == m_player) cities.push_back(g_World.City(c));
  // Two cities are enough: then cities[1] and cities.back() are the same city, and both
  // expectations still hold.
  ASSERT_GE(cities.size(), 2u);
  CCityDlg* window = Open(cities.front());
  EXPECT_EQ(window->PrevCity(), cities.back());
  EXPECT_EQ(window->NextCity(), cities[1]);
  // Previous from the first city wraps to the last, and next from there wraps back to the first.
  // The second click goes to the window in the slot, which is read again after the first step.
  Click(window, 1096);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().cityWindow->GetCity(), cities.back());
  Click(m_frame->Slots().cityWindow, 1097);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().cityWindow->GetCity(), cities.front());
}

// What a formation can take from a city. The defaulted comparison covers gold, food, soldiers and
// every product stock, so a single unit of goods not given back makes two snapshots differ.
struct CityStock {
  u16 gold, food, soldiers;
  std::vector<u8> stocks;
  bool operator==(const CityStock&) const = default;
};
CityStock StockOf(const CCity* city) {
  CityStock s{city->Gold(), city->Food(), city->Soldiers(), {}};
  for (u32 p = 0; p < CCity::kProductKinds; ++p) s.stocks.push_back(city->ProductStock(static_cast<CProductIndex>(p)));
  return s;
}

TEST_F(CityWindowTest, ACancelledFormationLeavesTheCityAsItWas) {
  CCity* city = Capital();
  // The city is given plenty of everything, so that the formation cannot end early for want of
  // supplies.
  city->GoldField() = 5000;
  city->FoodRef() = 5000;
  city->SoldiersField() = 3000;
  city->ProductStockField(3) = 20;
  auto* window = dynamic_cast<CUserCityDlg*>(Open(city));
  ASSERT_NE(window, nullptr);
  // The snapshot is taken after the fields are filled and the window is open, so it differs later
  // only by what the formation does.
  const CityStock before = StockOf(city);
  // The hook stands for the formation dialog: 1 confirms and -1 cancels. It also sets the gold to
  // 0, so the 5000 can only be back afterwards if FormUnit restores the city from its own
  // snapshot.
  g_FormingDialogServices.m_transport = [](CTransportUnit&, CGeneral*, CCity* c) {
    c->GoldField() = 0;  // what a dialog might have taken before the player called it off
    return -1;
  };
  CGeneralList leaders;
  // With leaders available, the FALSE below comes from the cancelled dialog and not from a
  // formation that never began.
  ASSERT_GT(city->CanCreateUnit(leaders, kUnitKindTransport), 0);
  EXPECT_FALSE(window->FormUnit(kUnitKindTransport));
  EXPECT_EQ(StockOf(city), before);
  // The leader list was shown exactly once, with column set 7. A caravan asks for set 12 instead.
  EXPECT_EQ(s_generalColumns, std::vector<int>{7});
}

TEST_F(CityWindowTest, ACaravanWithoutALeader) {
  CCity* city = Capital();
  auto* window = dynamic_cast<CUserCityDlg*>(Open(city));
  ASSERT_NE(window, nullptr);
  // The stand-by entry heads the caravan's leader list.
  g_GameMessageServices.m_generalList = [](CGeneralList& list, bool, int columns) {
    s_generalColumns.push_back(columns);
    return list.GetAt(0);
  };
  // The dialog confirms only when it receives a null general. FormUnit must therefore turn the
  // stand-by entry into null before it goes on; passed as a general, the entry would cancel the
  // formation and the unit count would not rise.
  g_FormingDialogServices.m_caravan = [](CCaravanUnit&, CGeneral* general, CCity*) { return general == nullptr ? 1 : -1; };
  EXPECT_STREQ(CUserCityDlg::NoLeaderEntry()->Name(), "장군없음");
  const int before = city->UnitCount();
  window->FormUnit(kUnitKindCaravan);
  EXPECT_EQ(s_generalColumns, std::vector<int>{12});
  EXPECT_EQ(city->UnitCount(), before + 1);
  // A new unit is appended to the city's list, so the caravan is the last entry.
  CUnit* caravan = city->Units().GetAt(city->Units().GetCount() - 1);
  ASSERT_NE(caravan, nullptr);
  EXPECT_EQ(caravan->Leader(), nullptr);
  // The unit controller belongs to the global world, so what the formation started there is
  // cancelled before the test ends.
  g_World.UnitController().Cancel(true);
}

// Counts over the whole transport table and not over one city, so a record taken anywhere shows
// up.
int UsedTransports() {
  int n = 0;
  for (u32 i = 0; i < kUnitTableCount; ++i) n += g_World.TransportUnit(i)->IsUsed() ? 1 : 0;
  return n;
}

TEST_F(CityWindowTest, ALeaderOfAUnitOfTheSameKindReformsItInsteadOfTakingARecord) {
  CCity* city = Capital();
  city->GoldField() = 5000;
  city->FoodRef() = 5000;
  g_FormingDialogServices.m_transport = [](CTransportUnit&, CGeneral*, CCity*) { return 1; };
  CGeneralList leaders;
  ASSERT_GT(city->CanCreateUnit(leaders, kUnitKindTransport), 0);
  // The hook below is a lambda without captures, which can reach a static but not a local
  // variable. The assignment is separate because a static's initialiser runs only once, even when
  // the test is repeated in one process.
  static CGeneral* s_leader = nullptr;
  s_leader = leaders.GetAt(0);
  // The first unit is made directly, without the window, and then enters the city. Its leader so
  // already leads a transport unit inside when the window opens.
  CUnit* first = g_World.FreeUnitSlot(kUnitKindTransport);
  ASSERT_TRUE(CreateUnit(city, first, s_leader));
  ASSERT_EQ(s_leader->Unit(), first);
  first->EnterCity(city);
  const int used = UsedTransports();
  auto* window = dynamic_cast<CUserCityDlg*>(Open(city));
  ASSERT_NE(window, nullptr);
  // The leader is chosen only if the list offers him. If leaders with a unit of the same kind were
  // missing from it, the hook would return null and the formation would fail.
  g_GameMessageServices.m_generalList = [](CGeneralList& list, bool, int) { return list.Find(s_leader) >= 0 ? s_leader : nullptr; };
  EXPECT_TRUE(window->FormUnit(kUnitKindTransport));
  // Reforming keeps both the number of used records and the leader's link to the very same record.
  EXPECT_EQ(UsedTransports(), used);
  EXPECT_EQ(s_leader->Unit(), first);
  g_World.UnitController().Cancel(true);
}

TEST_F(CityWindowTest, DisbandingAUnitInsideFreesItsRecordAndItsButtonsFollow) {
  CCity* city = Capital();
  city->GoldField() = 5000;
  city->FoodRef() = 5000;
  g_FormingDialogServices.m_transport = [](CTransportUnit&, CGeneral*, CCity*) { return 1; };
  auto* window = dynamic_cast<CUserCityDlg*>(Open(city));
  ASSERT_NE(window, nullptr);
  CUnitList inside;
  // The generated city may or may not start with units inside, so the button is compared with the
  // actual state instead of a fixed one.
  const bool anyInside = city->ListInsideUnits(inside) > 0;
  EXPECT_EQ(Enabled(window, 1349), anyInside);
  CGeneralList leaders;
  ASSERT_GT(city->CanCreateUnit(leaders, kUnitKindTransport), 0);
  CGeneral* leader = leaders.GetAt(0);
  CUnit* unit = g_World.FreeUnitSlot(kUnitKindTransport);
  ASSERT_TRUE(CreateUnit(city, unit, leader));
  unit->EnterCity(city);
  // The unit entered behind the window's back. Setting the same city again with TRUE refreshes the
  // window, and with it the button 1349.
  window->SetCity(city, TRUE);
  EXPECT_TRUE(Enabled(window, 1349));
  static CUnit* s_unit = nullptr;
  s_unit = unit;
  g_GameMessageServices.m_unitChoice = [](CUnitList& list, bool) { return list.Find(s_unit) >= 0 ? s_unit : nullptr; };
  EXPECT_TRUE(window->Disband());
  // Disbanding has to release both ends: the record becomes free for reuse, and the general no
  // longer points to it.
  EXPECT_FALSE(unit->IsUsed());
  EXPECT_EQ(leader->Unit(), nullptr);
}

TEST_F(CityWindowTest, AFullTableOfUnitsEndsTheFormationWithItsMessage) {
  CCity* city = Capital();
  auto* window = dynamic_cast<CUserCityDlg*>(Open(city));
  ASSERT_NE(window, nullptr);
  CGeneralList leaders;
  // Checked before the table is filled, so that leaders are known to be available and the refusal
  // below can only come from the full table.
  ASSERT_GT(city->CanCreateUnit(leaders, kUnitKindSpy), 0);
  // Assigning a culture is enough to make a free record count as used. The assertion after the
  // loop confirms that no slot is left.
  for (u32 i = 0; i < kUnitTableCount; ++i)
    if (!g_World.SpyUnit(i)->IsUsed()) g_World.SpyUnit(i)->CultureField().Assign(0);
  ASSERT_EQ(g_World.FreeUnitSlot(kUnitKindSpy), nullptr);
  const CityStock before = StockOf(city);
  EXPECT_FALSE(window->FormUnit(kUnitKindSpy));
  ASSERT_FALSE(s_messages.empty());
  // The message begins with the name of the unit kind, so it is put together here in the same way.
  EXPECT_EQ(s_messages.back(), std::string(UnitKindName(kUnitKindSpy)) + "유닛을 더 이상 작성할 수 없습니다.");
  EXPECT_EQ(StockOf(city), before);
}

TEST_F(CityWindowTest, MovingWithASingleCityFormsAMoveUnitFromAListWithoutATab) {
  CCity* capital = Capital();
  std::vector<CCity*> others;
  for (CCity* city : m_player->Cities())
    if (city != capital) others.push_back(city);
  // With every other city taken away there is no second city to move generals to, which leads
  // MoveGenerals down its other path.
  for (CCity* city : others) {
    city->OwnerNationField() = CCity::kNoNation;
    m_player->RemoveCity(city);
  }
  auto* window = dynamic_cast<CUserCityDlg*>(Open(capital));
  ASSERT_NE(window, nullptr);
  static int moves = 0;
  // The counter is static for the hook's sake and keeps its value between runs in one process, so
  // it is reset here.
  moves = 0;
  g_CityCommandServices.m_moveGenerals = [](CCity*, CUnitList&, CWnd*) {
    ++moves;
    return IDOK;
  };
  g_FormingDialogServices.m_army = nullptr;
  s_generalChoice = -1;  // the list is shown, the choice cancelled
  window->MoveGenerals();
  // The hook for moving between cities stays untouched. Instead the general list appears once,
  // with column set 0, and the cancelled choice ends the command.
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(s_generalColumns, std::vector<int>{0});
}

TEST_F(CityWindowTest, TheChartScaleAtItsBoundaries) {
  struct Case {
    int highest, step, full;
  };
  // A value equal to a full scale already takes the next wider one: 19 is drawn on 20, 20 on 50,
  // 50 on 100 and 100 on 200. Step 0 is the widest, so 200 stays on it.
  for (const Case& c : {Case{0, 3, 20}, Case{19, 3, 20}, Case{20, 2, 50}, Case{49, 2, 50}, Case{50, 1, 100},
                        Case{99, 1, 100}, Case{100, 0, 200}, Case{200, 0, 200}}) {
    EXPECT_EQ(CCityTechPage::ChartScale(c.highest), c.step) << c.highest;
    // The two functions are chained as step and scale, so a changed step order in one of them is
    // caught even if the other still passes.
    EXPECT_EQ(CCityTechPage::FullScale(CCityTechPage::ChartScale(c.highest)), c.full) << c.highest;
  }
}

TEST_F(CityWindowTest, EveryPageShowsAndTheTradePageWalksTheColumnsPresent) {
  CCity* city = Capital();
  // All stocks are emptied first, so the trade page starts without a single product column.
  for (u32 p = 0; p < CCity::kProductKinds; ++p) city->ProductStockField(static_cast<CProductIndex>(p)) = 0;
  CCityDlg* window = Open(city);
  ASSERT_NE(window, nullptr);
  static const char* const kShots[] = {"city-0-general.bmp", "city-1-culture.bmp", "city-2-finance.bmp",
                                       "city-3-products.bmp", "city-4-items.bmp", "city-5-trade.bmp",
                                       "city-6-conscript.bmp"};
  for (int page = 0; page < CCityDlg::kPageCount; ++page) {
    window->SelectPage(page);
    ASSERT_NE(window->Page(), nullptr) << page;
    EXPECT_EQ(window->GetCurrentPage(), page);
    EXPECT_EQ(window->Page()->GetTemplateID(), CityPageTemplate(page));
    Shot(kShots[page]);
  }
  window->SelectPage(5);
  auto* trade = dynamic_cast<CCityTradePage*>(window->Page());
  ASSERT_NE(trade, nullptr);
  // Key 0 is the only column that does not depend on a stock.
  EXPECT_EQ(trade->KeyMap(), std::vector<BYTE>{0});
  EXPECT_EQ(trade->List().GetHeaderCtrl()->GetItemCount(), 1);
  for (u32 p = 0; p < CCity::kProductKinds; ++p) city->ProductStockField(static_cast<CProductIndex>(p)) = 5;
  // The refresh must rebuild the columns on the page that is already open. The trade pointer is
  // used on after it, so the page object has to stay the same.
  window->SetCity(city, TRUE);
  // One fixed column plus stock and demand for each of 31 products gives 1 + 2 * 31 = 63. The
  // pairs follow one another, so product 30 has columns 61 and 62.
  ASSERT_EQ(trade->KeyMap().size(), 63u);
  EXPECT_EQ(trade->List().GetHeaderCtrl()->GetItemCount(), 63);
  EXPECT_EQ(trade->KeyMap()[61], CCityListCtrl::kKeyStockFirst + 30);
  EXPECT_EQ(trade->KeyMap()[62], CCityListCtrl::kKeyDemandFirst + 30);
  // A header click sorts by the last column without reading past the keys.
  trade->List().SortByColumn(62);
  window->SelectPage(6);
  auto* conscript = dynamic_cast<CCityConscriptPage*>(window->Page());
  ASSERT_NE(conscript, nullptr);
  const int rows = conscript->List().GetItemCount();
  EXPECT_TRUE(rows == 23 || rows == 24);
  window->SelectPage(3);
  auto* products = dynamic_cast<CCityProductPage*>(window->Page());
  ASSERT_NE(products, nullptr);
  EXPECT_EQ(products->List().GetItemCount(), 31);
}

TEST_F(CityWindowTest, AbandoningAnsweredYesClosesTheWindowAndNoShowsItAgain) {
  CCity* city = OtherOwnCity();
  ASSERT_NE(city, nullptr);
  // The city choice is answered with the first city offered, so the yes or no question alone
  // decides what happens.
  g_GameMessageServices.m_chooseCity = [](CCityList& list, CCityList*, const char*, int, bool) { return list.GetAt(0); };
  s_yes = false;
  auto* window = dynamic_cast<CUserCityDlg*>(Open(city));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Enabled(window, 1107));
  // Called directly and not by a click, so the return value can be seen: the answer no gives
  // FALSE, and the same window object is visible again.
  EXPECT_FALSE(window->Abandon());
  HeadlessRunUntilIdle();
  ASSERT_EQ(m_frame->Slots().cityWindow, window);
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_TRUE(city->IsPlaced());
  s_yes = true;
  Click(window, 1107);  // the window goes while its own command runs
  HeadlessRunUntilIdle();
  // From here on the window pointer is dead, so only the city and the frame's slot are looked at.
  EXPECT_FALSE(city->IsPlaced());
  EXPECT_EQ(m_frame->Slots().cityWindow, nullptr);
}

}  // namespace

TEST_F(CityWindowTest, MovingFromOneOfSeveralCitiesOpensTheMoveUnitDialogAndItsStopMakesNothing) {
  ASSERT_GE(m_player->CityCount(), 2u);
  auto* window = dynamic_cast<CUserCityDlg*>(Open(Capital()));
  ASSERT_NE(window, nullptr);
  // Counts used units of all kinds over the whole world, so a record left behind by the cancelled
  // dialog is noticed whatever its kind.
  const auto usedUnits = [] {
    CUnitList units;
    units.CollectAll(0);
    int n = 0;
    for (CUnit* unit : units) n += unit->IsUsed() ? 1 : 0;
    return n;
  };
  const int before = usedUnits();
  static bool shown = false;
  shown = false;
  // MoveGenerals blocks while its modal dialog is open, so the click on cancel must be scheduled
  // beforehand; it runs from inside the dialog's own message loop.
  HeadlessSchedule(100, [] {
    CDialog* dialog = HeadlessFindDialog(IDD_MOVE_UNIT);
    shown = dialog != nullptr;
    if (dialog != nullptr) HeadlessClickControl(dialog, IDCANCEL);
  });
  EXPECT_FALSE(window->MoveGenerals());
  // Proves that the dialog really appeared. Without it, a command that gave up early would also
  // return FALSE and leave the unit count unchanged.
  EXPECT_TRUE(shown);
  EXPECT_EQ(usedUnits(), before);
}
