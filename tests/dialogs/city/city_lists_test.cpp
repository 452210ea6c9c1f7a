// The city lists: cell texts and compares by key, the demand words, the state images with and
// without an acting human player, a policy outside the names, sorting the owners both ways,
// and the city list window with its tabs.
#include "dialogs/city/city_fixture.h"

#include "res/Resource.h"
#include "world/Queries.h"

namespace {

// A low supply means a high demand. The word changes at 10, 20, 30 and 40, and the table holds
// both sides of each step: 9 still reads 최고 and 10 already reads 높음. 255 shows that the last word
// also covers the top of the byte range.
TEST(CityListKeys, DemandWordsAtTheirBoundaries) {
  struct Case {
    u32 supply;
    const char* word;
  };
  for (const Case& c : {Case{0, "최고"}, Case{9, "최고"}, Case{10, "높음"}, Case{19, "높음"}, Case{20, "보통"},
                        Case{29, "보통"}, Case{30, "낮음"}, Case{39, "낮음"}, Case{40, "최저"}, Case{255, "최저"}})
    EXPECT_STREQ(CCityListCtrl::DemandWord(c.supply), c.word) << c.supply;
}

TEST(CityListKeys, LayoutsHoldTheirColumnCounts) {
  // Layouts 0 to 4 belong to the tabs. From 5 on a layout holds three keys, up to 35; 36 lies past
  // the end and must give an empty list of keys.
  const std::pair<int, std::size_t> counts[] = {{0, 11}, {1, 11}, {2, 25}, {3, 63}, {4, 107}, {5, 3}, {35, 3}, {36, 0}};
  for (const auto& [layout, count] : counts) EXPECT_EQ(CCityListCtrl::LayoutKeys(layout).size(), count) << layout;
  const std::vector<BYTE> all = CCityListCtrl::LayoutKeys(4);
  // Layout 4 is the complete one, so a new key that is left out of it, or entered twice, fails
  // here.
  for (int k = 0; k < CCityListCtrl::kKeyCount; ++k) EXPECT_EQ(std::count(all.begin(), all.end(), k), 1) << k;
  // The layout number is 5 plus an index, so index 30 gives layout 35, the last one that holds
  // columns.
  EXPECT_EQ(CCityListCtrl::LayoutKeys(5 + 30), (std::vector<BYTE>{0, 75, 106}));
}

TEST_F(CityWindowTest, WithoutAnActingHumanEveryRowIsAnotherAndThePolicyColumnsAreDashes) {
  CCity* city = OtherOwnCity();
  city->PolicyAssign(CCity::kPolicyActiveAttack);
  city->SetDelegationTarget(ForeignCity());
  // The fixture starts with a human player acting, so the three images differ: 1 for the capital,
  // 2 for another city of the player and 3 for a foreign city.
  EXPECT_EQ(CCityListCtrl::StateImageOf(city), 2);
  EXPECT_EQ(CCityListCtrl::StateImageOf(Capital()), 1);
  EXPECT_EQ(CCityListCtrl::CellText(city, 9), "적극공격");
  EXPECT_EQ(CCityListCtrl::CellText(city, 10), ForeignCity()->Name());
  EXPECT_EQ(CCityListCtrl::StateImageOf(ForeignCity()), 3);
  // Each pass breaks one condition on its own. In phase 4 the player is still the acting nation;
  // the second pass goes back to phase 3 but sets the acting nation to kNationCount, one past the
  // last index.
  for (int phase : {4, 3}) {
    g_World.SetPhase(phase);
    if (phase == 3) g_World.ActingNationByte() = static_cast<u8>(kNationCount);
    for (CCity* c : {city, Capital(), ForeignCity()}) {
      EXPECT_EQ(CCityListCtrl::StateImageOf(c), 3);
      EXPECT_EQ(CCityListCtrl::CellText(c, 9), "――");
      EXPECT_EQ(CCityListCtrl::CellText(c, 10), "―――");
      // A city compared with itself must stay equal on the policy column even when that column
      // shows only dashes.
      EXPECT_EQ(CCityListCtrl::Compare(c, c, 9), 0);
    }
  }
}

TEST_F(CityWindowTest, APolicyOutsideTheNamesShowsDashesAndTheDomesticPolicyNoTarget) {
  CCity* city = OtherOwnCity();
  city->PolicyAssign(CCity::kPolicyDomestic);
  // The target is set although the policy is domestic, so the dashes in column 10 come from the
  // policy and not from a missing target.
  city->SetDelegationTarget(ForeignCity());
  EXPECT_EQ(CCityListCtrl::CellText(city, 9), "내정중시");
  EXPECT_EQ(CCityListCtrl::CellText(city, 10), "―――");
  for (u16 policy : {5, 6, 7}) {
    // The policy shares its field with other flags. The mask clears the old policy bits, the new
    // value is put in their place and the remaining flags are kept.
    city->FlagsField() = static_cast<u16>((city->Flags() & ~CCity::kPolicyMask) | policy);
    EXPECT_EQ(CCityListCtrl::CellText(city, 9), "――") << policy;
    EXPECT_EQ(CCityListCtrl::CellText(city, 10), "―――") << policy;
  }
}

TEST_F(CityWindowTest, TheOwnerColumnSortsTheOwnerlessFirstOneWayAndLastTheOther) {
  CCity* ownerless = OtherOwnCity();
  ownerless->OwnerNationField() = CCity::kNoNation;
  EXPECT_EQ(CCityListCtrl::CellText(ownerless, 8), "―――");
  // The compare is checked in both argument orders, since a sort needs the sign to turn when the
  // arguments do.
  EXPECT_LT(CCityListCtrl::Compare(ownerless, Capital(), 8), 0);
  EXPECT_GT(CCityListCtrl::Compare(Capital(), ownerless, 8), 0);
  CCityListDlg list(m_frame);
  ASSERT_TRUE(list.CreateWindowFor(m_frame));
  ASSERT_TRUE(list.ShowAllCities());
  CCityListCtrl& control = list.List();
  EXPECT_EQ(control.Layout(), 0);
  // Each row's item data is its city pointer. The last row is read at the count minus one, so the
  // list must not be empty.
  auto firstAndLast = [&control] {
    return std::pair{reinterpret_cast<CCity*>(control.GetItemData(0)),
                     reinterpret_cast<CCity*>(control.GetItemData(control.GetItemCount() - 1))};
  };
  // SortByColumn turns the column's direction before it sorts. Starting from descending, the first
  // call sorts ascending and puts the ownerless city first; the second call turns back to
  // descending and puts it last.
  control.SetColumnDescending(8, TRUE);
  control.SortByColumn(8);
  EXPECT_EQ(firstAndLast().first, ownerless);
  EXPECT_FALSE(control.IsColumnDescending(8));
  control.SortByColumn(8);
  EXPECT_EQ(firstAndLast().second, ownerless);
  // Every tab's layout; the total list holds every column.
  for (int tab = 0; tab < 5; ++tab) {
    list.SelectTab(tab);
    EXPECT_EQ(control.Layout(), tab);
    EXPECT_EQ(control.GetHeaderCtrl()->GetItemCount(), static_cast<int>(CCityListCtrl::LayoutKeys(tab).size()));
  }
  list.ShowWindow(SW_SHOW);
  Shot("city-list.bmp");
  list.DestroyWindow();
}

TEST_F(CityWindowTest, TheFramesCityListOpensFromItsCommandAndOpensACity) {
  // What the frame's command 32869 opens on the strategic map.
  CTarvas3Frame::OpenCityList();
  HeadlessRunUntilIdle();
  CCityListDlg* list = m_frame->Slots().cityList;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(HeadlessFindDialog(IDD_CITY_LIST), list);
  // The expected row count comes from the same world query for placed cities, not from a fixed
  // number, because the game is generated.
  CCityList placed;
  placed.Collect(kCityQueryPlaced);
  EXPECT_EQ(list->List().GetItemCount(), placed.GetCount());
  // OK acts on the selected row, so row 0 is selected and its city remembered before the click.
  list->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  CCity* first = reinterpret_cast<CCity*>(list->List().GetItemData(0));
  Click(list, IDOK);
  HeadlessRunUntilIdle();
  ASSERT_NE(m_frame->Slots().cityWindow, nullptr);
  EXPECT_EQ(m_frame->Slots().cityWindow->GetCity(), first);
  // The list stays open after it has opened a city; only its own cancel empties the frame's slot.
  Click(list, IDCANCEL);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().cityList, nullptr);
}

}  // namespace
