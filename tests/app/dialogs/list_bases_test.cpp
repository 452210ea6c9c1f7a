// The list bases: the check column, the sort kept in the settings under the list's name, and
// the list dialog's layout with and without its cancel button.
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/dialogs/ListBases.h"
#include "platform/backend/Headless.h"
#include "platform/controls/Button.h"
#include "platform/files/Profile.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"

namespace {

// Checks the list control and list dialog bases through a small list that sorts its rows by their
// item data. Each test makes its lists as children of one host frame, sets check images or
// selections, and reads back the images, the row order, the widths or the stored settings. Sorting
// runs from SortByColumn through SortItems to a static comparison, which finds the list's
// direction through the shared s_list. What a list saves under a name is expected back in another
// list that uses the same name.
class NumberList : public CListCtrlProfile {
 public:
  // Rows sort by their item data, ascending while the column's bit is clear.
  static int Compare(LPARAM a, LPARAM b, LPARAM column) {
    // The values are compared rather than subtracted, since a difference could overflow or lose
    // its sign when cut to int.
    const int order = a < b ? -1 : a > b ? 1 : 0;
    return s_list->IsColumnDescending(static_cast<int>(column)) ? -order : order;
  }
  void SortByColumn(int nColumn) override {
    // SortItems calls Compare straight away and passes it no list, so the pointer must be set
    // before each sort.
    s_list = this;
    SortItems(Compare, nColumn);
  }
  std::vector<DWORD_PTR> Order() const {
    std::vector<DWORD_PTR> out;
    for (int i = 0; i < GetItemCount(); ++i) out.push_back(GetItemData(i));
    return out;
  }
  static inline NumberList* s_list = nullptr;
};

const CListColumn kColumns[] = {{LVCFMT_LEFT, 80, "이름"}, {LVCFMT_RIGHT, 40, "값"}};

class HostFrame : public CFrameWnd {
 public:
  // The frame is a member of the fixture, while CFrameWnd's own version deletes the object;
  // without this override destroying the window would free memory that was not allocated by
  // itself.
  void PostNcDestroy() override {}
};

class ListBasesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(m_host.Create(nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  }
  void TearDown() override {
    m_host.DestroyWindow();
    AppTest::TearDown();
  }
  void MakeList(NumberList& list, DWORD style, int rows) {
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 300, 200), &m_host, 1001));
    for (int i = 0; i < rows; ++i) {
      const int row = list.InsertItem(i, ("row" + std::to_string(i)).c_str());
      // The data is out of order on purpose: five rows get 0, 2, 4, 1, 3, so a sort visibly moves
      // them.
      list.SetItemData(row, static_cast<DWORD_PTR>((i * 7) % 5));
    }
  }
  // Sets the image of each row from the top: 1 is unchecked, 2 is checked, 0 is no image.
  static void CheckRows(NumberList& list, std::vector<int> images) {
    for (std::size_t i = 0; i < images.size(); ++i)
      list.SetItemState(static_cast<int>(i), INDEXTOSTATEIMAGEMASK(static_cast<UINT>(images[i])), LVIS_STATEIMAGEMASK);
  }
  static std::vector<int> Images(NumberList& list) {
    std::vector<int> out;
    // The state image number sits above the low 12 bits of the item state; the shift undoes
    // INDEXTOSTATEIMAGEMASK.
    for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(static_cast<int>(list.GetItemState(i, LVIS_STATEIMAGEMASK) >> 12));
    return out;
  }
  HostFrame m_host;
};

TEST_F(ListBasesTest, CreationForcesTheOwnerDrawnReportAndTheMaximum) {
  NumberList multi, single;
  // The list is asked for small icons, yet it must come out as an owner-drawn report.
  MakeList(multi, LVS_SMALLICON, 0);
  MakeList(single, LVS_SINGLESEL, 0);
  EXPECT_EQ(multi.GetStyle() & (LVS_TYPEMASK | LVS_OWNERDRAWFIXED), LVS_REPORT | LVS_OWNERDRAWFIXED);
  EXPECT_EQ(multi.MaxChecked(), -1);
  // A single-selection list may have one checked row; the other list's -1 sets no such maximum.
  EXPECT_EQ(single.MaxChecked(), 1);
  EXPECT_TRUE(multi.LoadStateImages(IDB_LIST_CHECKS));
  EXPECT_EQ(multi.GetImageList(LVSIL_STATE)->GetImageCount(), 2);
  EXPECT_FALSE(multi.LoadStateImages(9999));
}

// One click: the images before it, the selected rows, the row clicked, and the images expected
// after it.
struct ToggleCase {
  std::vector<int> images;
  std::vector<int> selected;
  int row;
  std::vector<int> after;
};

TEST_F(ListBasesTest, TogglingAChecksTheRowOrEverySelectedRowAlike) {
  const ToggleCase cases[] = {
      {{1, 1, 1, 1}, {}, 2, {1, 1, 2, 1}},         // an unselected row alone
      {{1, 1, 1, 1}, {0, 1}, 0, {2, 2, 1, 1}},     // the selected rows together
      {{1, 2, 1, 1}, {0, 1}, 0, {2, 2, 1, 1}},     // each takes the clicked row's new state
      {{2, 2, 1, 1}, {0, 1, 3}, 1, {1, 1, 1, 1}},  // unchecking
      {{0, 1, 1, 1}, {}, 0, {1, 1, 1, 1}},         // no image becomes unchecked
  };
  for (const ToggleCase& c : cases) {
    NumberList list;
    MakeList(list, LVS_REPORT, 4);
    list.LoadStateImages(IDB_LIST_CHECKS);
    CheckRows(list, c.images);
    for (int r : c.selected) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(list.ToggleCheck(c.row));
    EXPECT_EQ(Images(list), c.after);
    // The list has rows 0 to 3, so row 4 does not exist and nothing may be toggled.
    EXPECT_FALSE(list.ToggleCheck(4));
    list.DestroyWindow();
  }
}

TEST_F(ListBasesTest, ClicksToggleOnTheImageAndSingleSelectionCountsTheSelection) {
  NumberList list;
  MakeList(list, LVS_REPORT, 3);
  list.LoadStateImages(IDB_LIST_CHECKS);
  CheckRows(list, {1, 1, 1});
  CRect icon;
  list.GetItemRect(1, &icon, LVIR_ICON);
  // Four pixels left of the icon lies the check image, so this click counts.
  EXPECT_TRUE(list.ClickCheck(icon.left - 4, icon.top + 4, FALSE));
  EXPECT_FALSE(list.ClickCheck(icon.left + 30, icon.top + 4, FALSE));  // on the label
  EXPECT_TRUE(list.ClickCheck(icon.left + 30, icon.top + 4, TRUE));   // a double click
  // Row 1 was checked by the first click and unchecked by the double click; the click on the label
  // changed nothing.
  EXPECT_EQ(Images(list), (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(list.ClickCheck(icon.left - 4, icon.top + 4, FALSE));
  EXPECT_EQ(list.CountChecked(), 1);
  NumberList single;
  MakeList(single, LVS_SINGLESEL, 3);
  single.LoadStateImages(IDB_LIST_CHECKS);
  CheckRows(single, {1, 2, 2});
  single.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_FALSE(single.ClickCheck(icon.left - 4, icon.top + 4, FALSE));
  EXPECT_FALSE(single.ToggleCheck(0));
  // Two rows carry the checked image but one is selected, and in a single-selection list the
  // selection is what counts.
  EXPECT_EQ(single.CountChecked(), 1);
}

TEST_F(ListBasesTest, TheSortDirectionSurvivesAReopen) {
  {
    NumberList list;
    MakeList(list, LVS_REPORT, 5);
    list.RestoreSort(1, "TB1", CListCtrlProfile::kNoSub);  // nothing stored: the default column
    EXPECT_EQ(list.Order(), (std::vector<DWORD_PTR>{0, 1, 2, 3, 4}));
    // After a sort the bit already holds the direction of the next one: the rows stand in
    // ascending order, and the next sort will be descending.
    EXPECT_TRUE(list.IsColumnDescending(1));
    list.SortByColumn(1);  // the next click sorts the other way
    EXPECT_EQ(list.Order(), (std::vector<DWORD_PTR>{4, 3, 2, 1, 0}));
    EXPECT_FALSE(list.IsColumnDescending(1));
    // The list already has a sort, so the default column 0 is ignored and the last direction is
    // used again.
    list.RestoreSort(0, "TB1", CListCtrlProfile::kNoSub);  // a refill sorts as last time
    EXPECT_EQ(list.Order(), (std::vector<DWORD_PTR>{4, 3, 2, 1, 0}));
    list.SaveProfile("TB1", CListCtrlProfile::kNoSub);
    list.DestroyWindow();
  }
  NumberList again;
  MakeList(again, LVS_REPORT, 5);
  again.RestoreSort(0, "TB1", CListCtrlProfile::kNoSub);
  // The stored column 1 wins over the default 0 passed in, and the stored direction comes back
  // with it.
  EXPECT_EQ(again.SortColumn(), 1);
  EXPECT_EQ(again.Order(), (std::vector<DWORD_PTR>{4, 3, 2, 1, 0}));
  // A list without a name keeps nothing.
  NumberList nameless;
  MakeList(nameless, LVS_REPORT, 5);
  nameless.RestoreSort(0, nullptr, CListCtrlProfile::kNoSub);
  EXPECT_EQ(nameless.SortColumn(), 0);
}

TEST_F(ListBasesTest, ColumnWidthsAreKeptUnderTheNameWithAndWithoutSubIndex) {
  NumberList list;
  MakeList(list, LVS_REPORT, 1);
  list.InsertColumns("NCL", CListCtrlProfile::kNoSub, kColumns, 2);
  EXPECT_EQ(list.GetColumnWidth(0), 80);
  list.SetColumnWidth(1, 57);
  list.SaveProfile("NCL", CListCtrlProfile::kNoSub);
  list.SetColumnWidth(1, 33);
  // The same name with sub-index 2 is a separate set of settings: 33 goes there, and the 57 saved
  // before stays.
  list.SaveProfile("NCL", 2);
  EXPECT_EQ(static_cast<int>(GetProfileInt("Settings", "NCL1W", -9)), 57);
  EXPECT_EQ(static_cast<int>(GetProfileInt("Settings", "NCL2-1W", -9)), 33);
  // The default of -9 is never stored, so a -1 here proves that the key was written; the list has
  // not been sorted yet.
  EXPECT_EQ(static_cast<int>(GetProfileInt("Settings", "NCLSD", -9)), -1);
  EXPECT_EQ(static_cast<int>(GetProfileInt("Settings", "NCL2SD", -9)), -1);
  EXPECT_EQ(static_cast<int>(GetProfileInt("Settings", "NCL3SM", -9)), 0);
  EXPECT_EQ(static_cast<int>(GetProfileInt("Settings", "NCL2-3SM", -9)), 0);
  NumberList other;
  MakeList(other, LVS_REPORT, 1);
  // The two columns swap places, so a width kept by column and one kept by position would give
  // different results.
  const BYTE order[] = {1, 0};
  other.RebuildColumns("NCL", 2, kColumns, order, 2);
  EXPECT_EQ(other.GetColumnWidth(1), 33);  // the sub-index's own widths, by position
  EXPECT_EQ(other.GetColumnWidth(0), 80);  // the width saved for position 0 under the sub-index
  other.InsertColumns("NCL", 2, kColumns, 2);  // it has columns already: nothing
  EXPECT_EQ(other.GetHeaderCtrl()->GetItemCount(), 2);
}

const DialogItemTemplate kListItems[] = {
    {"SysListView32", "", 1001, 5, 5, 150, 80, WS_VISIBLE | WS_BORDER | LVS_REPORT, 0},
    {"Button", "결정", IDOK, 60, 90, 44, 13, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {"Button", "중지", IDCANCEL, 108, 90, 44, 13, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
    {"Button", "", IDC_HELP_BUTTON, 156, 90, 11, 13, WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP, 0},
};
const DialogTemplate kListDialog = {7001, "목록", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT,
                                    0, 0, 0, 200, 110, "굴림체", 10, kListItems, 4};

TEST_F(ListBasesTest, AListDialogWithoutCancelMovesItsOkWhereCancelWouldBe) {
  int okLeft[2] = {}, cancelLeft = 0;
  for (int withCancel = 1; withCancel >= 0; --withCancel) {
    // The first argument decides whether the dialog keeps its cancel button; both forms use the
    // same template.
    CListDlg dlg(withCancel != 0, "TST", 7001, nullptr);
    ASSERT_TRUE(dlg.CreateIndirect(&kListDialog));
    dlg.LayoutList(dlg.GetDlgItem(1001));
    CRect client, ok, cancel, list;
    dlg.GetClientRect(&client);
    dlg.GetDlgItem(IDOK)->GetWindowRect(&ok);
    dlg.ScreenToClient(&ok);
    dlg.GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
    dlg.ScreenToClient(&cancel);
    dlg.GetDlgItem(1001)->GetWindowRect(&list);
    dlg.ScreenToClient(&list);
    okLeft[withCancel] = ok.left;
    if (withCancel) cancelLeft = cancel.left;
    EXPECT_EQ(ok.Height(), 26);
    EXPECT_EQ(ok.bottom, client.bottom - 10);
    // The 46 pixels under the list are a gap of 10, the button's 26 and the bottom margin of 10.
    EXPECT_EQ(list, CRect(10, 10, client.right - 10, client.bottom - 46));
    EXPECT_EQ((dlg.GetStyle() & WS_SYSMENU) != 0, withCancel != 0);
    // Without cancel the button is hidden but not destroyed, so GetDlgItem still finds it.
    EXPECT_EQ((dlg.GetDlgItem(IDCANCEL)->GetStyle() & WS_VISIBLE) != 0, withCancel != 0);
    char caption[16];
    dlg.GetDlgItemText(IDOK, caption, sizeof caption);
    EXPECT_STREQ(caption, "상세");  // modeless: details
    dlg.DestroyWindow();
  }
  EXPECT_EQ(okLeft[0], cancelLeft);
  // With cancel, OK stands one button of 88 pixels and a gap of 10 further left.
  EXPECT_EQ(okLeft[1], cancelLeft - 10 - 88);
}

}  // namespace

namespace {

TEST_F(ListBasesTest, EnsureVisibleCentredScrollsAFarRowIntoTheMiddle) {
  NumberList list;
  MakeList(list, LVS_REPORT, 60);
  list.InsertColumn(0, "이름", LVCFMT_LEFT, 120);
  // Row 1 is in view already, so nothing scrolls and the answer is false.
  EXPECT_FALSE(list.EnsureVisibleCentered(1));
  const int page = list.GetCountPerPage();
  ASSERT_GT(page, 2);
  EXPECT_TRUE(list.EnsureVisibleCentered(40));
  // Half a page of rows stays above row 40: with a page of 10 the top row would be 35.
  EXPECT_EQ(list.GetTopIndex(), 40 - page / 2);
  DWORD_PTR data = 99;
  // Without a selection the answer is -1.
  EXPECT_EQ(list.GetFirstSelectedData(&data), -1);
  list.SetItemState(7, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list.GetFirstSelectedData(&data), 7);
  // Row 7 carries (7 * 7) % 5 = 4, so the 99 must have been overwritten.
  EXPECT_EQ(data, list.GetItemData(7));
}

TEST_F(ListBasesTest, ScreenshotOfAListWithItsCheckColumn) {
  NumberList list;
  MakeList(list, LVS_REPORT | LVS_SHOWSELALWAYS, 0);
  list.InsertColumns(nullptr, CListCtrlProfile::kNoSub, kColumns, 2);
  const char* const names[] = {"고려", "금", "송", "서하", "몽골"};
  for (int i = 0; i < 5; ++i) {
    list.InsertItem(i, names[i]);
    list.SetItemText(i, 1, std::to_string(i * 100).c_str());
  }
  list.LoadStateImages(IDB_LIST_CHECKS);
  CheckRows(list, {2, 1, 2, 1, 1});
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  list.SetFocus();
  // Lets the list paint itself before the picture is taken.
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("list_checks_681.bmp").c_str(), m_host.m_hWnd));
}

}  // namespace
