// Report list views: columns in the header, rows with texts, data and states, indexes past
// them; sorting with ties; clicks with Ctrl and Shift, single selection (also switched later),
// the state image and the label; keys; the top index; a dragged column width; owner-drawn rows,
// drawn only where they show, also with 500 rows.
#include <cstdio>
#include <string>

#include "platform/controls_fixture.h"
#include "platform/controls/lists/ListCtrl.h"

namespace {

constexpr UINT kListId = 60;
constexpr int kRow = 18;     // a row of the font
constexpr int kHeader = 20;  // the header's height

class ListViewTest : public HeadlessTest {
 protected:
  CControlHost host;
  CListCtrl* list = nullptr;
  std::vector<NMLISTVIEW> changes;  // LVN_ITEMCHANGED as the parent heard them
  std::vector<UINT> codes;          // every notice's code, in order
  NMITEMACTIVATE lastClick{};
  DWORD clickPos = 0;  // GetMessagePos while the click was told
  int columnClicked = -1;
  LRESULT beginTrackAnswer = 0;

  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(host.Make(RECT{0, 0, 500, 400}));
    host.onNotify = [this](NMHDR* hdr) -> LRESULT {
      codes.push_back(hdr->code);
      if (hdr->code == LVN_ITEMCHANGED) changes.push_back(*reinterpret_cast<NMLISTVIEW*>(hdr));
      if (hdr->code == NM_CLICK || hdr->code == NM_DBLCLK || hdr->code == NM_RCLICK) {
        lastClick = *reinterpret_cast<NMITEMACTIVATE*>(hdr);
        clickPos = GetMessagePos();
      }
      if (hdr->code == LVN_COLUMNCLICK) columnClicked = reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem;
      if (hdr->code == HDN_BEGINTRACK) return beginTrackAnswer;
      return 0;
    };
  }
  // A list at (10, 10) of 300 × height with the columns 이름 100, 값 60 (right), 비고 80 (centre).
  void Make(int rows, DWORD style = 0, int height = 200) {
    const HWND h = host.Add("SysListView32", "", LVS_REPORT | style, RECT{10, 10, 310, 10 + height}, kListId);
    list = dynamic_cast<CListCtrl*>(CWnd::FromHandle(h));
    ASSERT_NE(list, nullptr);
    Columns();
    Fill(rows);
  }
  void Columns() {
    ASSERT_EQ(list->InsertColumn(0, "이름", LVCFMT_LEFT, 100), 0);
    ASSERT_EQ(list->InsertColumn(1, "값", LVCFMT_RIGHT, 60), 1);
    ASSERT_EQ(list->InsertColumn(2, "비고", LVCFMT_CENTER, 80), 2);
  }
  void Fill(int rows) {
    for (int i = 0; i < rows; ++i) {
      char name[16], value[16];
      std::snprintf(name, sizeof name, "row%03d", i);
      std::snprintf(value, sizeof value, "%d", i * 7 % 13);
      ASSERT_EQ(list->InsertItem(LVIF_TEXT | LVIF_PARAM, i, name, 0, 0, 0, i), i);
      list->SetItemText(i, 1, value);
    }
  }
  // A point of the list's client area on the screen.
  POINT At(int x, int y) const {
    POINT p{x, y};
    list->ClientToScreen(&p);
    return p;
  }
  POINT RowAt(int i, int x = 150) const { return At(x, kHeader + (i - list->GetTopIndex()) * kRow + kRow / 2); }
  void Click(POINT p, UINT keys = 0) {
    HeadlessAdvanceClock(1000);  // never a double click
    if (keys & MK_CONTROL) HeadlessKeyDown(VK_CONTROL);
    if (keys & MK_SHIFT) HeadlessKeyDown(VK_SHIFT);
    HeadlessClick(p.x, p.y);
    if (keys & MK_SHIFT) HeadlessKeyUp(VK_SHIFT);
    if (keys & MK_CONTROL) HeadlessKeyUp(VK_CONTROL);
    HeadlessRunUntilIdle();
  }
  void Key(UINT vk, UINT keys = 0) {
    if (keys & MK_CONTROL) HeadlessKeyDown(VK_CONTROL);
    if (keys & MK_SHIFT) HeadlessKeyDown(VK_SHIFT);
    HeadlessKeyPress(vk);
    if (keys & MK_SHIFT) HeadlessKeyUp(VK_SHIFT);
    if (keys & MK_CONTROL) HeadlessKeyUp(VK_CONTROL);
    HeadlessRunUntilIdle();
  }
  std::vector<int> Selected() const {
    std::vector<int> out;
    for (int i = list->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list->GetNextItem(i, LVNI_SELECTED)) out.push_back(i);
    return out;
  }
  int Focused() const { return list->GetNextItem(-1, LVNI_FOCUSED); }
};

TEST_F(ListViewTest, ColumnsAndRowsByMessageAndIndexesPastThem) {
  Make(5);
  EXPECT_EQ(list->GetHeaderCtrl()->GetItemCount(), 3);
  EXPECT_EQ(list->GetColumnWidth(1), 60);
  EXPECT_EQ(list->InsertColumn(4, "x", LVCFMT_LEFT, 10), -1);
  EXPECT_EQ(list->GetColumnWidth(3), 0);
  EXPECT_TRUE(list->SetItemText(2, 2, "비고2"));
  EXPECT_EQ(list->GetItemText(2, 0), "row002");
  EXPECT_EQ(list->GetItemText(2, 1), "1");
  EXPECT_EQ(list->GetItemText(2, 2), "비고2");
  EXPECT_FALSE(list->SetItemText(2, 3, "none"));  // no such column
  EXPECT_FALSE(list->SetItemText(5, 0, "none"));  // no such row
  EXPECT_EQ(list->GetItemText(9, 0), "");
  EXPECT_EQ(list->GetItemData(4), 4u);
  EXPECT_EQ(list->InsertItem(7, "far"), -1);
  EXPECT_FALSE(list->DeleteItem(5));
  EXPECT_FALSE(list->EnsureVisible(-2, FALSE));
  RECT r{};
  EXPECT_FALSE(list->GetItemRect(5, &r, LVIR_BOUNDS));
  EXPECT_EQ(list->GetItemState(5, LVIS_SELECTED), 0u);
  EXPECT_FALSE(list->SetItemState(5, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(list->GetNextItem(5, LVNI_ALL), -1);
  EXPECT_EQ(list->GetItemCount(), 5);
  EXPECT_TRUE(changes.empty());
  // -1 keeps its meaning: every row, from the start.
  EXPECT_TRUE(list->SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(list->GetSelectedCount(), 5u);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 0);
  EXPECT_EQ(list->GetNextItem(4, LVNI_SELECTED | LVNI_ABOVE), 3);
  EXPECT_EQ(changes.size(), 5u);
  EXPECT_EQ(changes[2].iItem, 2);
  EXPECT_EQ(changes[2].uNewState & LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(changes[2].lParam, 2);
  // The texts move with their columns.
  EXPECT_TRUE(list->DeleteColumn(1));
  EXPECT_EQ(list->GetItemText(2, 1), "비고2");
  EXPECT_EQ(list->InsertColumn(1, "새", LVCFMT_LEFT, 40), 1);
  EXPECT_EQ(list->GetItemText(2, 1), "");
  EXPECT_EQ(list->GetItemText(2, 2), "비고2");
  LVCOLUMN col;
  col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
  char title[8];
  col.pszText = title;
  col.cchTextMax = sizeof title;
  ASSERT_TRUE(list->GetColumn(2, &col));
  EXPECT_EQ(col.fmt, LVCFMT_CENTER);
  EXPECT_EQ(col.cx, 80);
  EXPECT_STREQ(title, "비고");
  // A text longer than the buffer is cut and terminated.
  char small[5];
  EXPECT_EQ(list->GetItemText(3, 0, small, sizeof small), 4);
  EXPECT_STREQ(small, "row0");
  EXPECT_TRUE(list->DeleteAllItems());
  EXPECT_EQ(list->GetItemCount(), 0);
}

// Row data a * 10 + key; the compare orders by key, descending when the parameter is 1.
int ByKey(LPARAM a, LPARAM b, LPARAM descending) {
  const int d = static_cast<int>(a % 10 - b % 10);
  return descending != 0 ? -d : d;
}
int Unsteady(LPARAM a, LPARAM b, LPARAM) { return static_cast<int>((a * 7 + b * 3) % 5) - 2; }

TEST_F(ListViewTest, SortsByItsCompareBothWaysAndTiesKeepTheirOrder) {
  Make(0);
  const int keys[] = {3, 1, 2, 1, 3, 2, 1};
  for (int i = 0; i < 7; ++i) list->InsertItem(LVIF_PARAM | LVIF_TEXT, i, "r", 0, 0, 0, i * 10 + keys[i]);
  list->SetItemState(4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);  // data 43
  const auto order = [&] {
    std::vector<DWORD_PTR> out;
    for (int i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemData(i));
    return out;
  };
  ASSERT_TRUE(list->SortItems(ByKey, 0));
  EXPECT_EQ(order(), (std::vector<DWORD_PTR>{11, 31, 61, 22, 52, 3, 43}));
  EXPECT_EQ(Selected(), (std::vector<int>{6}));  // the selection goes with its row
  EXPECT_EQ(Focused(), 6);
  ASSERT_TRUE(list->SortItems(ByKey, 1));
  EXPECT_EQ(order(), (std::vector<DWORD_PTR>{3, 43, 22, 52, 11, 31, 61}));
  ASSERT_TRUE(list->SortItems(ByKey, 0));
  EXPECT_EQ(order(), (std::vector<DWORD_PTR>{11, 31, 61, 22, 52, 3, 43}));
  // A compare that contradicts itself keeps every row once.
  ASSERT_TRUE(list->SortItems(Unsteady, 0));
  std::vector<DWORD_PTR> all = order();
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<DWORD_PTR>{3, 11, 22, 31, 43, 52, 61}));
  EXPECT_FALSE(list->SortItems(nullptr, 0));
}

TEST_F(ListViewTest, ClicksCtrlAndShiftSelectAndTheParentHears) {
  Make(8);
  const POINT second = RowAt(2);
  Click(second);
  EXPECT_EQ(Selected(), (std::vector<int>{2}));
  EXPECT_EQ(clickPos, MAKELONG(static_cast<WORD>(second.x), static_cast<WORD>(second.y)));  // where the mouse was
  EXPECT_EQ(Focused(), 2);
  EXPECT_EQ(GetFocus(), list->m_hWnd);
  EXPECT_EQ(codes.back(), NM_CLICK);  // after the selection changed
  EXPECT_EQ(lastClick.iItem, 2);
  EXPECT_EQ(lastClick.iSubItem, 1);
  Click(RowAt(5), MK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 5}));
  Click(RowAt(7), MK_SHIFT);  // from the row clicked last
  EXPECT_EQ(Selected(), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(Focused(), 7);
  Click(RowAt(0), MK_SHIFT | MK_CONTROL);  // and the others kept
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  Click(RowAt(3), MK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 4, 5, 6, 7}));
  // A right click in the selection keeps it; below the rows a click takes it away.
  HeadlessAdvanceClock(1000);
  const POINT p = RowAt(6);
  HeadlessClick(p.x, p.y, VK_RBUTTON);
  HeadlessRunUntilIdle();
  EXPECT_EQ(codes.back(), NM_RCLICK);
  EXPECT_EQ(lastClick.iItem, 6);
  EXPECT_EQ(Selected().size(), 7u);
  EXPECT_EQ(Focused(), 6);
  Click(RowAt(9));
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(lastClick.iItem, -1);
  // A double click: the row, then NM_DBLCLK.
  const POINT q = RowAt(4);
  HeadlessAdvanceClock(1000);
  HeadlessDoubleClick(q.x, q.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(Selected(), (std::vector<int>{4}));
  EXPECT_EQ(codes.back(), NM_DBLCLK);
  EXPECT_EQ(lastClick.iItem, 4);
}

TEST_F(ListViewTest, SingleSelectionAlsoWhenSwitchedOnLater) {
  Make(6);
  list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  list->SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list->SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(Selected(), (std::vector<int>{1, 3, 4}));
  list->ModifyStyle(0, LVS_SINGLESEL);
  EXPECT_EQ(Selected(), (std::vector<int>{3}));  // the focused row stays selected
  Click(RowAt(5), MK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{5}));
  Click(RowAt(1), MK_SHIFT);
  EXPECT_EQ(Selected(), (std::vector<int>{1}));
  list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(Selected(), (std::vector<int>{2}));
  Key(VK_DOWN, MK_SHIFT);
  EXPECT_EQ(Selected(), (std::vector<int>{2}));  // the focus was on 1: Down goes to 2
  list->ModifyStyle(LVS_SINGLESEL, 0);
  Click(RowAt(4), MK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 4}));
}

TEST_F(ListViewTest, TheStateImageTheIconAndTheLabelAreHitApart) {
  Make(4);
  CImageList states, small;
  ASSERT_TRUE(states.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0));
  ASSERT_TRUE(small.Create(12, 12, ILC_COLOR24, 1, 0));
  EXPECT_EQ(list->SetImageList(&states, LVSIL_STATE), nullptr);
  list->SetImageList(&small, LVSIL_SMALL);
  EXPECT_EQ(list->GetImageList(LVSIL_STATE), &states);
  list->SetItemState(1, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
  EXPECT_EQ(list->GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
  RECT icon, label, bounds, cell;
  ASSERT_TRUE(list->GetItemRect(1, &icon, LVIR_ICON));
  ASSERT_TRUE(list->GetItemRect(1, &label, LVIR_LABEL));
  ASSERT_TRUE(list->GetItemRect(1, &bounds, LVIR_BOUNDS));
  ASSERT_TRUE(list->GetSubItemRect(1, 2, LVIR_BOUNDS, cell));
  EXPECT_EQ(icon.left, 16);
  EXPECT_EQ(icon.right, 28);
  EXPECT_EQ(label.left, 28);
  EXPECT_EQ(label.right, 100);
  EXPECT_EQ(bounds.top, kHeader + kRow);
  EXPECT_EQ(bounds.right, 240);
  EXPECT_EQ(cell.left, 160);
  EXPECT_EQ(cell.right, 240);
  struct Case {
    int x;
    UINT flags;
    int subItem;
  };
  for (const Case& c : {Case{5, LVHT_ONITEMSTATEICON, 0}, Case{20, LVHT_ONITEMICON, 0}, Case{60, LVHT_ONITEMLABEL, 0},
                        Case{130, LVHT_ONITEMLABEL, 1}, Case{200, LVHT_ONITEMLABEL, 2}}) {
    SCOPED_TRACE(c.x);
    LVHITTESTINFO hit;
    hit.pt = POINT{c.x, bounds.top + 5};
    EXPECT_EQ(list->HitTest(&hit), 1);
    EXPECT_EQ(hit.flags, c.flags);
    EXPECT_EQ(hit.iSubItem, c.subItem);
  }
  UINT flags = 0;
  EXPECT_EQ(list->HitTest(POINT{60, kHeader + 4 * kRow + 2}, &flags), -1);  // below the rows
  EXPECT_EQ(flags, LVHT_NOWHERE);
  EXPECT_EQ(list->HitTest(POINT{60, 5}, &flags), -1);  // in the header
  // A click on the state image selects the row like a click on the label; CListCtrlEx takes it apart.
  Click(At(5, bounds.top + 5));
  EXPECT_EQ(Selected(), (std::vector<int>{1}));
  EXPECT_EQ(lastClick.iItem, 1);
  list->SetImageList(nullptr, LVSIL_STATE);
  list->SetImageList(nullptr, LVSIL_SMALL);
}

TEST_F(ListViewTest, KeysMoveTheFocusAndTheSelectionAfterLvnKeydown) {
  Make(30);
  list->SetFocus();
  codes.clear();
  Key(VK_DOWN);
  EXPECT_EQ(Selected(), (std::vector<int>{0}));
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(codes.front(), LVN_KEYDOWN);  // the parent hears the key before it acts
  Key(VK_DOWN);
  Key(VK_DOWN, MK_SHIFT);
  Key(VK_DOWN, MK_SHIFT);
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
  Key(VK_DOWN, MK_CONTROL);  // only the focus moves
  EXPECT_EQ(Focused(), 4);
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
  Key(VK_SPACE, MK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3, 4}));
  Key(VK_END);
  EXPECT_EQ(Selected(), (std::vector<int>{29}));
  EXPECT_EQ(list->GetTopIndex(), 30 - list->GetCountPerPage());
  Key(VK_PRIOR);
  EXPECT_EQ(Selected(), (std::vector<int>{29 - (list->GetCountPerPage() - 1)}));
  Key(VK_HOME);
  EXPECT_EQ(Selected(), (std::vector<int>{0}));
  EXPECT_EQ(list->GetTopIndex(), 0);
  int keydowns = 0;
  for (UINT c : codes) keydowns += c == LVN_KEYDOWN;
  EXPECT_EQ(keydowns, 13);  // nine keys and the four Shift and Ctrl presses
}

TEST_F(ListViewTest, EnsureVisibleScrollAndTheTopIndex) {
  Make(100, 0, 205);  // 185 pixels of rows: 10 whole and a part
  EXPECT_EQ(list->GetCountPerPage(), 10);
  EXPECT_TRUE(list->GetStyle() & WS_VSCROLL);
  EXPECT_FALSE(list->GetStyle() & WS_HSCROLL);  // 240 pixels of columns fit
  EXPECT_TRUE(list->EnsureVisible(10, TRUE));   // the part that shows will do
  EXPECT_EQ(list->GetTopIndex(), 0);
  EXPECT_TRUE(list->EnsureVisible(10, FALSE));
  EXPECT_EQ(list->GetTopIndex(), 1);
  EXPECT_TRUE(list->EnsureVisible(50, FALSE));
  EXPECT_EQ(list->GetTopIndex(), 41);
  EXPECT_TRUE(list->EnsureVisible(45, FALSE));
  EXPECT_EQ(list->GetTopIndex(), 41);
  EXPECT_TRUE(list->EnsureVisible(3, FALSE));
  EXPECT_EQ(list->GetTopIndex(), 3);
  EXPECT_EQ(list->GetScrollPos(SB_VERT), 3);
  EXPECT_TRUE(list->Scroll(SIZE{0, 5 * kRow}));
  EXPECT_EQ(list->GetTopIndex(), 8);
  EXPECT_TRUE(list->Scroll(SIZE{0, 3}));  // less than a row still scrolls one
  EXPECT_EQ(list->GetTopIndex(), 9);
  list->Scroll(SIZE{0, -10000});
  EXPECT_EQ(list->GetTopIndex(), 0);
  list->Scroll(SIZE{0, 10000});
  EXPECT_EQ(list->GetTopIndex(), 90);
  list->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(list->GetTopIndex(), 87);
  list->SendMessage(WM_VSCROLL, SB_THUMBTRACK | (20 << 16), 0);
  EXPECT_EQ(list->GetTopIndex(), 20);
  // Columns wider than the list bring its own horizontal bar; scrolling moves the header too.
  list->SetColumnWidth(2, 400);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(list->GetStyle() & WS_HSCROLL);
  list->SendMessage(WM_HSCROLL, SB_THUMBPOSITION | (50 << 16), 0);
  RECT bounds, header;
  list->GetItemRect(20, &bounds, LVIR_BOUNDS);
  EXPECT_EQ(bounds.left, -50);
  list->GetHeaderCtrl()->GetWindowRect(&header);
  list->ScreenToClient(&header);
  EXPECT_EQ(header.left, -50);
}

TEST_F(ListViewTest, ADraggedColumnWidthIsReadBackAndATitleClickTold) {
  Make(3);
  const POINT divider = At(100, kHeader / 2);
  HeadlessMouseMove(divider.x, divider.y);
  HeadlessMouseDown(divider.x, divider.y);
  HeadlessMouseMove(divider.x + 15, divider.y);
  HeadlessMouseMove(divider.x + 30, divider.y + 40);  // the drag follows across only
  HeadlessMouseUp(divider.x + 30, divider.y + 40);
  HeadlessRunUntilIdle();
  EXPECT_EQ(list->GetColumnWidth(0), 130);
  RECT label;
  list->GetItemRect(0, &label, LVIR_LABEL);
  EXPECT_EQ(label.right, 130);
  const auto count = [&](UINT code) { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); };
  EXPECT_EQ(count(HDN_BEGINTRACK), 1);  // the header's notices reach the list's parent
  EXPECT_EQ(count(HDN_ENDTRACK), 1);
  EXPECT_EQ(count(HDN_ITEMCHANGED), 2);
  // A refused drag changes nothing.
  beginTrackAnswer = 1;
  const POINT edge = At(130, kHeader / 2);
  HeadlessMouseDown(edge.x, edge.y);
  HeadlessMouseMove(edge.x - 50, edge.y);
  HeadlessMouseUp(edge.x - 50, edge.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(list->GetColumnWidth(0), 130);
  // A click on a title.
  HeadlessAdvanceClock(1000);
  const POINT title = At(160, kHeader / 2);
  HeadlessClick(title.x, title.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(columnClicked, 1);
  EXPECT_EQ(count(LVN_COLUMNCLICK), 1);
  // Without sortable titles there is no column click.
  list->ModifyStyle(0, LVS_NOSORTHEADER);
  HeadlessAdvanceClock(1000);
  HeadlessClick(title.x, title.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(count(LVN_COLUMNCLICK), 1);
}

// An owner-drawn list that keeps what it was asked to draw.
class CDrawnList : public CListCtrl {
 public:
  std::vector<DRAWITEMSTRUCT> drawn;
  UINT rowHeight = 0;  // answered to WM_MEASUREITEM when set

  int DrawnRows() const { return static_cast<int>(drawn.size()); }
  void DrawItem(LPDRAWITEMSTRUCT d) override {
    drawn.push_back(*d);
    CDC* dc = CDC::FromHandle(d->hDC);
    dc->FillSolidRect(&d->rcItem, (d->itemState & ODS_SELECTED) ? RGB(0, 0, 128) : RGB(255, 255, 255));
  }

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message == WM_MEASUREITEM && rowHeight != 0) {
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = rowHeight;
      return TRUE;
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
  }
};

TEST_F(ListViewTest, OwnerDrawnRowsAreAskedOfTheParentWhereTheyShow) {
  CDrawnList drawnList;
  drawnList.rowHeight = 24;
  ASSERT_TRUE(drawnList.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
                               RECT{10, 10, 310, 210}, &host, kListId));
  list = &drawnList;
  Columns();
  Fill(20);
  EXPECT_EQ(list->GetCountPerPage(), 7);  // 180 pixels of 24-pixel rows
  list->SetFocus();
  list->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  drawnList.drawn.clear();
  HeadlessRunUntilIdle();
  ASSERT_EQ(drawnList.DrawnRows(), 8);  // seven whole rows and the part of the eighth
  for (int i = 0; i < 8; ++i) {
    const DRAWITEMSTRUCT& d = drawnList.drawn[static_cast<std::size_t>(i)];
    EXPECT_EQ(d.CtlType, ODT_LISTVIEW);
    EXPECT_EQ(d.itemID, static_cast<UINT>(i));
    EXPECT_EQ(d.itemData, static_cast<UINT_PTR>(i));
    EXPECT_EQ(d.rcItem.top, kHeader + 24 * i);
    EXPECT_EQ(d.rcItem.right, 240);
    EXPECT_EQ(d.itemState, i == 1 ? ODS_SELECTED | ODS_FOCUS : 0u);
  }
  EXPECT_EQ(GetScreenPixel(10 + 50, 10 + kHeader + 24 + 5), RGB(0, 0, 128));
  // A change of one row draws that row only.
  drawnList.drawn.clear();
  list->SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  HeadlessRunUntilIdle();
  ASSERT_EQ(drawnList.DrawnRows(), 1);
  EXPECT_EQ(drawnList.drawn[0].itemID, 3u);
  // Scrolling by a row draws the row that comes in.
  drawnList.drawn.clear();
  list->Scroll(SIZE{0, 24});
  HeadlessRunUntilIdle();
  ASSERT_GE(drawnList.DrawnRows(), 1);
  for (const DRAWITEMSTRUCT& d : drawnList.drawn) EXPECT_GE(d.itemID, 7u);
  list = nullptr;
}

TEST_F(ListViewTest, FiveHundredRowsFillSortAndScrollDrawingOnlyThePage) {
  CDrawnList drawnList;
  ASSERT_TRUE(drawnList.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, RECT{10, 10, 310, 210}, &host,
                               kListId));
  list = &drawnList;
  Columns();
  const DWORD t0 = GetTickCount();
  Fill(500);
  HeadlessRunUntilIdle();
  EXPECT_LE(drawnList.DrawnRows(), 11);
  drawnList.drawn.clear();
  ASSERT_TRUE(list->SortItems(ByKey, 1));
  HeadlessRunUntilIdle();
  EXPECT_LE(drawnList.DrawnRows(), 11);
  drawnList.drawn.clear();
  list->SetFocus();
  Key(VK_END);
  EXPECT_EQ(list->GetTopIndex(), 490);
  EXPECT_LE(drawnList.DrawnRows(), 12);
  for (const DRAWITEMSTRUCT& d : drawnList.drawn) EXPECT_GE(d.itemID, 490u);
  EXPECT_EQ(GetTickCount() - t0, 0u);  // the virtual clock: no timer was needed
  list = nullptr;
}

TEST_F(ListViewTest, ColoursOfTheRowsAndTheBackground) {
  Make(2, LVS_SHOWSELALWAYS);
  EXPECT_EQ(list->GetBkColor(), GetSysColor(COLOR_WINDOW));
  EXPECT_TRUE(list->SetBkColor(RGB(10, 20, 30)));
  EXPECT_TRUE(list->SetTextColor(RGB(200, 0, 0)));
  EXPECT_TRUE(list->SetTextBkColor(RGB(0, 60, 0)));
  EXPECT_EQ(list->GetBkColor(), RGB(10, 20, 30));
  EXPECT_EQ(list->GetTextColor(), RGB(200, 0, 0));
  EXPECT_EQ(list->GetTextBkColor(), RGB(0, 60, 0));
  list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  HeadlessRunUntilIdle();
  const POINT below = At(150, kHeader + 5 * kRow);
  EXPECT_EQ(GetScreenPixel(below.x, below.y), RGB(10, 20, 30));
  const POINT row1 = At(295, kHeader + kRow + 1);  // right of the columns, inside the row
  EXPECT_EQ(GetScreenPixel(row1.x - 60, row1.y), RGB(0, 60, 0));
  // A selected row without the focus, shown always: the face grey; with the focus: the highlight.
  const POINT label = At(99, kHeader + 1);
  EXPECT_EQ(GetScreenPixel(label.x, label.y), GetSysColor(COLOR_3DFACE));
  list->SetFocus();
  HeadlessRunUntilIdle();
  EXPECT_EQ(GetScreenPixel(label.x, label.y), GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace
