// The "SysListView32" class (report view) and CListCtrl.
#include "platform/controls/lists/ListCtrl.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/dialog/Dialog.h"
#include "platform/gdi/Font.h"
#include "platform/window/Look.h"
#include "platform/controls/ControlsInternal.h"
#include "platform/controls/ScrollBar.h"

namespace {

// Runs a report-style list window: rows of texts under a header child window, with the window's
// own two scroll bars. ListViewProc looks up the window's state and passes the work to helpers,
// which change rows or scroll positions, refit the bars and invalidate; WM_PAINT then draws the
// rows inside the clip. Column widths live in the header and are read from it when needed. Keys,
// clicks and state messages change rows through ChangeState, which notifies the parent at once.
// The parent may alter the list or end the window there, so state is looked up again afterwards.
// CListCtrl wraps the messages.
constexpr int kHeaderHeight = kFontHeight + 4;
constexpr int kLabelMargin = 2;
constexpr int kSubItemMargin = 6;
constexpr int kWheelRows = 3;

struct LvItem {
  std::vector<std::string> texts;  // by column; a missing one is empty
  LPARAM data = 0;
  // LVIS_ bits. Selection and focus live in the rows themselves, so they travel with a row through
  // inserts, deletes and sorting; the number of the state image sits in this value too.
  UINT state = 0;
  // A row added without LVIF_IMAGE shows image 0 of the small list; a negative number draws no
  // image.
  int image = 0;
};

struct ListViewState : WndState {
  // Null until WM_CREATE has made the header; until then the list counts as having no columns.
  HWND header = nullptr;
  std::vector<LvItem> items;
  // Runs parallel to the header's columns and is handed back by GetColumn. Texts are found by
  // column position, not through these values.
  std::vector<int> subItems;  // the columns' LVCOLUMN::iSubItem
  HIMAGELIST normal = nullptr;
  HIMAGELIST small = nullptr;
  HIMAGELIST stateImages = nullptr;
  COLORREF bk = CLR_DEFAULT;  // CLR_DEFAULT: the system's window colour (text: window text)
  COLORREF text = CLR_DEFAULT;
  COLORREF textBk = CLR_DEFAULT;
  // Kept from 0 to MaxTop by UpdateBars and SetTop.
  int top = 0;      // the first row shown
  int scrollX = 0;  // pixels scrolled across
  int rowHeight = kFontHeight + 2;
  // A row index, -1 for none, so inserts, deletes and sorting have to move it along with its row.
  int anchor = -1;  // where a Shift selection starts
  bool focus = false;
  // Set while UpdateBars works: a WM_SIZE caused by a bar appearing must not start it again.
  bool updatingBars = false;
  // A click waits for its button to come up (NM_CLICK, NM_RCLICK).
  UINT pendingButton = 0;
  // The row under the press, -1 for blank space. The click notice reports this row even when the
  // button comes up elsewhere.
  int clickItem = -1;
  int clickSubItem = 0;
  POINT clickPoint;
};

// One column as the header has it; left counts from the start of the row, before scrollX is taken
// off.
struct Column {
  LONG left = 0;
  int width = 0;
  int fmt = LVCFMT_LEFT;
};

ListViewState* StateOfList(HWND h) { return StateOf<ListViewState>(h); }

// Answers 0 once the window is gone, so a style test then simply fails.
DWORD StyleOf(HWND h) {
  WndNode* n = NodeOf(h);
  return n != nullptr ? n->style : 0;
}

int Count(const ListViewState& st) { return static_cast<int>(st.items.size()); }
bool Valid(const ListViewState& st, int i) { return i >= 0 && i < Count(st); }
// Widens as a signed number, so that -1 is still -1 when the window procedure casts it back.
WPARAM IndexArg(int i) { return static_cast<WPARAM>(static_cast<std::intptr_t>(i)); }

// Asks the header afresh, so a column resized there needs no second record here. Widths of 100, 50
// and 80 give lefts 0, 100 and 150, and TotalWidth then answers 150 + 80 = 230.
std::vector<Column> ColumnsOf(const ListViewState& st) {
  std::vector<Column> cols;
  if (st.header == nullptr) return cols;
  const int n = static_cast<int>(SendMessage(st.header, HDM_GETITEMCOUNT, 0, 0));
  LONG x = 0;
  for (int k = 0; k < n; ++k) {
    HDITEM item;
    item.mask = HDI_WIDTH | HDI_FORMAT;
    SendMessage(st.header, HDM_GETITEM, IndexArg(k), reinterpret_cast<LPARAM>(&item));
    cols.push_back(Column{x, item.cxy, item.fmt});
    x += item.cxy;
  }
  return cols;
}

int ColumnCount(const ListViewState& st) {
  return st.header != nullptr ? static_cast<int>(SendMessage(st.header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

LONG TotalWidth(const std::vector<Column>& cols) { return cols.empty() ? 0 : cols.back().left + cols.back().width; }

// The y of the first row. Painting, hit-testing and scrolling share it, so hiding the header moves
// them together.
int RowsTop(HWND h) { return (StyleOf(h) & LVS_NOCOLUMNHEADER) ? 0 : kHeaderHeight; }

// The rows that show whole (0 when not even one does).
int FullRows(HWND h, const ListViewState& st) {
  const RECT c = ClientRectOf(h);
  // The division drops a row cut by the border: 88 pixels under the header with rows of 16 give 5.
  // The outer limit covers a window lower than its header, where the height turns negative.
  return std::max(0, static_cast<int>(c.bottom - RowsTop(h)) / std::max(1, st.rowHeight));
}

// The largest top that still fills the page: 20 rows with 5 whole ones give 15. Counting at least
// one row lets the last row be reached even when none fits whole.
int MaxTop(HWND h, const ListViewState& st) { return std::max(0, Count(st) - std::max(1, FullRows(h, st))); }

// CLR_DEFAULT is looked up at the time of use, so a change of the system colours shows at the next
// paint. Other values, CLR_NONE among them, pass through unchanged.
COLORREF Resolve(COLORREF c, int sysColor) { return c == CLR_DEFAULT ? GetSysColor(sysColor) : c; }

// Answers 0 when the size cannot be had, so the layout then reserves no room for the image.
int ImageWidth(HIMAGELIST list) {
  int cx = 0, cy = 0;
  return ImageList_GetIconSize(list, &cx, &cy) ? cx : 0;
}

int ImageHeight(HIMAGELIST list) {
  int cx = 0, cy = 0;
  return ImageList_GetIconSize(list, &cx, &cy) ? cy : 0;
}

// Gives a reference, either into the row or to a shared empty text. It must not be kept across a
// change to the row or the list.
const std::string& TextOf(const LvItem& item, int sub) {
  static const std::string empty;
  return sub >= 0 && static_cast<std::size_t>(sub) < item.texts.size() ? item.texts[static_cast<std::size_t>(sub)] : empty;
}

// The parts of a row (client coordinates): LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL, LVIR_SELECTBOUNDS.
RECT RowPart(HWND h, const ListViewState& st, const std::vector<Column>& cols, int i, int code) {
  // Rows above top get a y above the first row, and rows past the page one below the window;
  // callers pass such rows too and get a true position.
  const LONG y = RowsTop(h) + (i - st.top) * st.rowHeight;
  const LONG left = -st.scrollX;
  RECT r{left, y, left + TotalWidth(cols), y + st.rowHeight};
  if (code == LVIR_BOUNDS) return r;
  const LONG col0Right = left + (cols.empty() ? 0 : cols[0].width);
  const LONG stateRight = left + (st.stateImages != nullptr ? ImageWidth(st.stateImages) : 0);
  const LONG iconRight = stateRight + (st.small != nullptr ? ImageWidth(st.small) : 0);
  if (code == LVIR_ICON) return RECT{stateRight, y, iconRight, y + st.rowHeight};
  // Column 0 is shared by the state image, the icon and the label. With scrollX 0, a width of 100
  // and images of 16 each, the icon takes 16 to 32 and the label 32 to 100. In a column only 20
  // wide the label becomes the empty span 32 to 32, not a negative one.
  const RECT label{iconRight, y, std::max(iconRight, col0Right), y + st.rowHeight};
  if (code == LVIR_LABEL) return label;
  return RECT{stateRight, y, label.right, y + st.rowHeight};  // LVIR_SELECTBOUNDS
}

// Marks the rows from through to, both included, for repainting. Rows above the view are cut off,
// and a span that starts below the window does nothing.
void InvalidateRows(HWND h, int from, int to) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr) return;
  const RECT c = ClientRectOf(h);
  const int rowsTop = RowsTop(h);
  from = std::max(from, st->top);
  if (to < from) return;
  const LONG y0 = rowsTop + static_cast<LONG>(from - st->top) * st->rowHeight;
  if (y0 >= c.bottom) return;
  // LVM_REDRAWITEMS can pass a very large last row: 200,000,000 rows of 16 pixels come to 3.2
  // billion, past a 32-bit LONG. The product is therefore taken in 64 bits and limited to the
  // client bottom before it is narrowed.
  const long long y1 = rowsTop + static_cast<long long>(to - st->top + 1) * st->rowHeight;
  RECT r{c.left, y0, c.right, static_cast<LONG>(std::min<long long>(y1, c.bottom))};
  InvalidateRect(h, &r, TRUE);
}

void InvalidateRow(HWND h, int i) { InvalidateRows(h, i, i); }

// For a change that shifts the rows from i on. When i lies above the view, what is shown at each
// place changes, so the whole window is repainted.
void InvalidateFrom(HWND h, int i) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr) return;
  if (i < st->top) {
    InvalidateRect(h, nullptr, TRUE);
    return;
  }
  // The span reaches beyond the whole rows, so the row cut by the bottom border is repainted as
  // well.
  InvalidateRows(h, i, st->top + FullRows(h, *st) + 1);
}

// Puts the header over the rows, moved left by scrollX like them. Callers run it after scrollX has
// its final value.
void LayoutHeader(HWND h) {
  ListViewState* st = StateOfList(h);
  WndNode* header = st != nullptr ? NodeOf(st->header) : nullptr;
  if (header == nullptr) return;
  const RECT c = ClientRectOf(h);
  const LONG total = TotalWidth(ColumnsOf(*st));
  // The header reaches at least the right edge of the window. With a client width of 300, columns
  // of 230 give a header of 300; columns of 500 scrolled by 50 give one of 500 that starts at -50.
  const LONG width = std::max<LONG>(total, c.right + st->scrollX);
  const RECT want{-st->scrollX, 0, -st->scrollX + width, kHeaderHeight};
  // Nothing moved, so the header is spared a SetWindowPos and the messages it brings.
  if (EqualRect(&want, &header->rect)) return;
  SetWindowPos(st->header, nullptr, want.left, want.top, want.right - want.left, want.bottom - want.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window's own bars follow the rows and the columns; showing one narrows the other side.
void UpdateBars(HWND h) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || st->updatingBars) return;
  if (!(StyleOf(h) & LVS_NOSCROLL)) {
    st->updatingBars = true;
    // A vertical bar narrows the client and may call for a horizontal one, whose height may in
    // turn call for a vertical one. The passes stop once the client rectangle stays the same, and
    // after three at the latest.
    for (int pass = 0; pass < 3; ++pass) {
      const RECT before = ClientRectOf(h);
      SCROLLINFO v;
      v.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      v.nMin = 0;
      // The range includes its last value: 20 rows give 0 to 19, and a page of 5 puts the furthest
      // position at 15, which is MaxTop.
      v.nMax = std::max(0, Count(*st) - 1);
      v.nPage = static_cast<UINT>(FullRows(h, *st));
      v.nPos = st->top;
      SetScrollInfo(h, SB_VERT, &v, TRUE);
      // Setting a bar can resize the window and run other handlers, so the state is fetched anew
      // before it is read again.
      if ((st = StateOfList(h)) == nullptr) return;
      SCROLLINFO x;
      x.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      x.nMin = 0;
      x.nMax = std::max<LONG>(0, TotalWidth(ColumnsOf(*st)) - 1);
      x.nPage = static_cast<UINT>(std::max<LONG>(0, ClientRectOf(h).right));
      x.nPos = st->scrollX;
      SetScrollInfo(h, SB_HORZ, &x, TRUE);
      if ((st = StateOfList(h)) == nullptr) return;
      const RECT after = ClientRectOf(h);
      if (EqualRect(&before, &after)) break;
    }
    st->updatingBars = false;
  }
  // Rows may have gone or the window may have grown, so both positions are brought back into
  // range. This runs with LVS_NOSCROLL too, since the list can still be scrolled by message.
  st->top = std::max(0, std::min(st->top, MaxTop(h, *st)));
  // Columns of 500 in a client of 300 allow at most 200; columns that fit allow 0.
  st->scrollX = std::max(0, std::min<int>(st->scrollX, std::max<LONG>(0, TotalWidth(ColumnsOf(*st)) - ClientRectOf(h).right)));
  LayoutHeader(h);
}

// Scrolls to a row index, limited to 0 through MaxTop, so callers need not check theirs. Unlike
// SetScrollX it moves the pixels already drawn where it can.
void SetTop(HWND h, int top) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr) return;
  top = std::max(0, std::min(top, MaxTop(h, *st)));
  if (top == st->top) return;
  // Positive moves the picture down: from top 5 to 7 with rows of 16, dy is -32 and the rows go
  // up.
  const int dy = (st->top - top) * st->rowHeight;
  st->top = top;
  const RECT c = ClientRectOf(h);
  // The area starts below the header, so scrolling the pixels does not drag the header's picture
  // along.
  RECT rows{c.left, RowsTop(h), c.right, c.bottom};
  // While part of the old view stays visible its pixels are shifted and just the uncovered strip
  // is repainted; a longer jump repaints the rows altogether.
  if (std::abs(dy) < rows.bottom - rows.top)
    ScrollWindowEx(h, 0, dy, &rows, &rows, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
  else
    InvalidateRect(h, &rows, TRUE);
  SetScrollPos(h, SB_VERT, top, TRUE);
}

// Limits x as UpdateBars does, then moves the header and repaints the rows, so that titles and
// cells stay in line.
void SetScrollX(HWND h, int x) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr) return;
  x = std::max(0, std::min<int>(x, std::max<LONG>(0, TotalWidth(ColumnsOf(*st)) - ClientRectOf(h).right)));
  if (x == st->scrollX) return;
  st->scrollX = x;
  LayoutHeader(h);
  const RECT c = ClientRectOf(h);
  RECT rows{c.left, RowsTop(h), c.right, c.bottom};
  InvalidateRect(h, &rows, TRUE);
  SetScrollPos(h, SB_HORZ, x, TRUE);
}

// Scrolls as little as needed to show row i, and answers false for a row that does not exist.
// Clicks pass partialOk, so pressing a row cut by the border does not move it under the pointer;
// the keys ask for the whole row.
bool EnsureVisible(HWND h, int i, bool partialOk) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || !Valid(*st, i)) return false;
  const int rows = FullRows(h, *st);
  int top = st->top;
  if (i < top) {
    top = i;
  } else if (i >= top + std::max(1, rows)) {
    const RECT c = ClientRectOf(h);
    const bool cutShows = RowsTop(h) + rows * st->rowHeight < c.bottom;  // a last row cut by the border
    // With top 10 and 5 whole rows, row 15 is the cut one. With partialOk the top stays 10;
    // otherwise it becomes 15 - 5 + 1 = 11.
    if (!(partialOk && cutShows && i == top + rows)) top = i - std::max(1, rows) + 1;
  }
  SetTop(h, top);
  return true;
}

void Notify(HWND h, UINT code, NMLISTVIEW* nm) { SendNotify(h, code, &nm->hdr); }

// A row's state becomes state under mask; LVN_ITEMCHANGED when it changed.
void ChangeState(HWND h, int i, UINT state, UINT mask) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || !Valid(*st, i)) return;
  LvItem& item = st->items[static_cast<std::size_t>(i)];
  const UINT old = item.state;
  // Bits outside the mask keep their value: a row both focused and selected, changed with state 0
  // and mask LVIS_SELECTED, stays focused.
  const UINT now = (old & ~mask) | (state & mask);
  // Without a real change there is no repaint and no notice, so setting the same state twice is
  // heard once.
  if (now == old) return;
  item.state = now;
  InvalidateRow(h, i);
  NMLISTVIEW nm;
  nm.iItem = i;
  nm.uNewState = now;
  nm.uOldState = old;
  nm.uChanged = LVIF_STATE;
  nm.lParam = item.data;
  // Sent after the new state is stored, so a handler that asks gets the new value. The item
  // reference may be dead afterwards and is not used again.
  Notify(h, LVN_ITEMCHANGED, &nm);
}

// The state bits go from every row but keep (-1: every row); the list may change as the
// parent hears of each change, so each row is looked at afresh.
void ClearExcept(HWND h, int keep, UINT bits) {
  for (int j = 0;; ++j) {
    ListViewState* st = StateOfList(h);
    if (st == nullptr || j >= Count(*st)) return;
    if (j != keep && (st->items[static_cast<std::size_t>(j)].state & bits)) ChangeState(h, j, 0, bits);
  }
}

// As ChangeState; the focus goes from every other row, and so does the selection of a
// single-selection list.
void SetState(HWND h, int i, UINT state, UINT mask) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || !Valid(*st, i)) return;
  const bool single = (StyleOf(h) & LVS_SINGLESEL) != 0;
  UINT others = 0;
  // This applies when the bit is being turned on; taking the focus or selection away leaves the
  // other rows as they are.
  if (mask & state & LVIS_FOCUSED) others |= LVIS_FOCUSED;
  if (single && (mask & state & LVIS_SELECTED)) others |= LVIS_SELECTED;
  // The other rows lose the bit before row i gains it, so the parent does not see two focused rows
  // in between.
  if (others != 0) ClearExcept(h, i, others);
  // The notices just sent may have shortened the list; ChangeState checks i again for that reason.
  ChangeState(h, i, state, mask);
}

// Searches the rows, as the focus is kept as a bit in them and not as an index. Answers -1 when no
// row has it.
int FocusIndex(const ListViewState& st) {
  for (int i = 0; i < Count(st); ++i)
    if (st.items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED) return i;
  return -1;
}

// Rows that lose the selection are reported before the one that gains it.
void SelectOnly(HWND h, int i) {
  ClearExcept(h, i, LVIS_SELECTED);
  SetState(h, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The rows from a to b selected (the others kept when asked), the focus on b.
void SelectRange(HWND h, int a, int b, bool keepOthers) {
  // The ends may come in either order: 7 and 3 select rows 3 to 7. The anchor is left alone, so
  // further Shift steps stretch or shrink the range from the same row.
  const int lo = std::min(a, b), hi = std::max(a, b);
  for (int j = 0;; ++j) {
    ListViewState* st = StateOfList(h);
    if (st == nullptr || j >= Count(*st)) break;
    if (j >= lo && j <= hi)
      ChangeState(h, j, LVIS_SELECTED, LVIS_SELECTED);
    else if (!keepOthers)
      ChangeState(h, j, 0, LVIS_SELECTED);
  }
  // Done after the loop and with the focus bit alone, so the selection just made stays as it is.
  SetState(h, b, LVIS_FOCUSED, LVIS_FOCUSED);
}

// Fills info and answers the row, or -1 with LVHT_NOWHERE over the header, blank space or a point
// outside the window.
int HitTest(HWND h, LVHITTESTINFO* info) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || info == nullptr) return -1;
  info->flags = LVHT_NOWHERE;
  info->iItem = -1;
  info->iSubItem = 0;
  const RECT c = ClientRectOf(h);
  const POINT p = info->pt;
  if (p.x < c.left || p.x >= c.right || p.y < RowsTop(h) || p.y >= c.bottom) return -1;
  // With top 10 and rows of 16, a point 40 pixels below the header gives 10 + 2 = 12.
  const int i = st->top + (p.y - RowsTop(h)) / std::max(1, st->rowHeight);
  if (!Valid(*st, i)) return -1;
  const std::vector<Column> cols = ColumnsOf(*st);
  const RECT icon = RowPart(h, *st, cols, i, LVIR_ICON);
  const LONG left = -st->scrollX;
  if (st->stateImages != nullptr && p.x >= left && p.x < icon.left)
    info->flags = LVHT_ONITEMSTATEICON;
  else if (p.x >= icon.left && p.x < icon.right)
    info->flags = LVHT_ONITEMICON;
  else
    info->flags = LVHT_ONITEMLABEL;  // the whole row counts: the lists draw full rows
  // A point to the right of the last column matches no column: iSubItem stays 0, and the row still
  // counts as hit.
  for (int k = 0; k < static_cast<int>(cols.size()); ++k)
    if (p.x >= left + cols[static_cast<std::size_t>(k)].left &&
        p.x < left + cols[static_cast<std::size_t>(k)].left + cols[static_cast<std::size_t>(k)].width)
      info->iSubItem = k;
  info->iItem = i;
  return i;
}

// Rows are as high as the tallest of the font line, the small images and the state images, unless
// an owner-drawing parent names another height. It has to run again when one of those lists
// changes.
void UpdateRowHeight(HWND h) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr) return;
  int height = std::max({kFontHeight + 2, ImageHeight(st->small), ImageHeight(st->stateImages)});
  if (StyleOf(h) & LVS_OWNERDRAWFIXED) {  // the parent may say
    MEASUREITEMSTRUCT m;
    m.CtlType = ODT_LISTVIEW;
    m.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    // The list's own height goes in first, so a parent that does not answer leaves it in force.
    m.itemHeight = static_cast<UINT>(height);
    if (const HWND parent = GetParent(h)) SendMessage(parent, WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
    if ((st = StateOfList(h)) == nullptr) return;
    // Heights from 1 to 999 are accepted; otherwise the list keeps the one it worked out.
    if (m.itemHeight > 0 && m.itemHeight < 1000) height = static_cast<int>(m.itemHeight);
  }
  if (height == st->rowHeight) return;
  st->rowHeight = height;
  // Another row height changes how many rows fit, and with that the page and the furthest top.
  UpdateBars(h);
  InvalidateRect(h, nullptr, TRUE);
}

// ---------------------------------------------------------------------------------------
// Drawing.

void DrawRowDefault(HWND h, HDC hdc, const ListViewState& st, const std::vector<Column>& cols, int i) {
  const LvItem& item = st.items[static_cast<std::size_t>(i)];
  const DWORD style = StyleOf(h);
  const bool enabled = NodeEnabled(NodeOf(h));
  // Without the focus a selection shows only under LVS_SHOWSELALWAYS; a drop target is lit either
  // way.
  const bool selected = (item.state & LVIS_DROPHILITED) || ((item.state & LVIS_SELECTED) && (st.focus || (style & LVS_SHOWSELALWAYS)));
  const COLORREF bk = Resolve(st.bk, COLOR_WINDOW);
  const COLORREF textColor = enabled ? Resolve(st.text, COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
  const COLORREF textBk = st.textBk == CLR_DEFAULT ? bk : st.textBk;
  const RECT bounds = RowPart(h, st, cols, i, LVIR_BOUNDS);
  // Paint has already filled the area with the list's background, so the row is filled again only
  // for a different text background.
  if (textBk != CLR_NONE && textBk != bk) {
    const HBRUSH b = CreateSolidBrush(textBk);
    FillRect(hdc, &bounds, b);
    DeleteObject(b);
  }
  const LONG y = bounds.top;
  // The number starts at 1, with 0 for none: a state of 0x2000 shifted by 12 gives 2, which draws
  // image 1 of the list.
  const UINT stateImage = (item.state & LVIS_STATEIMAGEMASK) >> 12;
  if (st.stateImages != nullptr && stateImage > 0)
    ImageList_Draw(st.stateImages, static_cast<int>(stateImage) - 1, hdc, bounds.left,
                   y + (st.rowHeight - ImageHeight(st.stateImages)) / 2, ILD_TRANSPARENT);
  const RECT icon = RowPart(h, st, cols, i, LVIR_ICON);
  if (st.small != nullptr && item.image >= 0) {
    // A cut row is blended half into the list's background and this comes before the selection
    // tint, which needs both selection and focus.
    const UINT blend = (item.state & LVIS_CUT) ? ILD_BLEND50 : selected && st.focus ? ILD_SELECTED : 0;
    ImageList_DrawEx(st.small, item.image, hdc, icon.left, y + (st.rowHeight - ImageHeight(st.small)) / 2, 0, 0, CLR_NONE,
                     (item.state & LVIS_CUT) ? bk : CLR_DEFAULT, ILD_TRANSPARENT | blend);
  }
  const int mode = SetBkMode(hdc, TRANSPARENT);
  for (int k = 0; k < static_cast<int>(cols.size()); ++k) {
    const Column& col = cols[static_cast<std::size_t>(k)];
    // Column 0 gives its label part, leaving room for the images; other columns use their full
    // width.
    RECT cell = k == 0 ? RowPart(h, st, cols, i, LVIR_LABEL)
                       : RECT{bounds.left + col.left, y, bounds.left + col.left + col.width, y + st.rowHeight};
    // A column dragged shut, or a label squeezed out by the images, has nothing to draw.
    if (cell.right <= cell.left) continue;
    const bool lit = k == 0 && selected;
    // The highlight covers the first column's label alone. It turns to the grey of COLOR_3DFACE
    // when the list has no focus, and the text then keeps its ordinary colour.
    if (lit) FillRect(hdc, &cell, GetSysColorBrush(st.focus ? COLOR_HIGHLIGHT : COLOR_3DFACE));
    SetTextColor(hdc, lit && st.focus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
    // The margin is taken off on both sides, so the same space holds for left, right and centred
    // text.
    const int margin = CellTextMargin(hdc, TextOf(item, k), cell.right - cell.left, k == 0 ? kLabelMargin : kSubItemMargin);
    RECT text{cell.left + margin, cell.top, cell.right - margin, cell.bottom};
    // The format may carry other flags beside the alignment, so they are masked off before the
    // compare.
    const int just = col.fmt & LVCFMT_JUSTIFYMASK;
    DrawCellText(hdc, TextOf(item, k), text, just == LVCFMT_RIGHT ? DT_RIGHT : just == LVCFMT_CENTER ? DT_CENTER : DT_LEFT);
    if (k == 0 && (item.state & LVIS_FOCUSED) && st.focus) DrawFocusRect(hdc, &cell);
  }
  SetBkMode(hdc, mode);
}

// Fills the part of the background inside the clip, then draws the rows that touch it, either here
// or through the parent under LVS_OWNERDRAWFIXED.
void Paint(HWND h, HDC hdc) {
  ListViewState* st = StateOfList(h);
  WndNode* n = NodeOf(h);
  if (st == nullptr || n == nullptr) return;
  RECT clip;
  GetClipBox(hdc, &clip);
  const RECT c = ClientRectOf(h);
  const int rowsTop = RowsTop(h);
  RECT area{c.left, rowsTop, c.right, c.bottom};
  RECT fill;
  if (IntersectRect(&fill, &area, &clip)) {
    if (st->bk == CLR_NONE) {
      FillControlBackground(h, hdc, fill, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    } else {
      const HBRUSH b = CreateSolidBrush(Resolve(st->bk, COLOR_WINDOW));
      FillRect(hdc, &fill, b);
      DeleteObject(b);
    }
  }
  // Filling may have reached other code, so the state is read anew. A clip that ends within the
  // header leaves no rows to draw.
  if ((st = StateOfList(h)) == nullptr || Count(*st) == 0 || clip.bottom <= rowsTop) return;
  const int rowH = std::max(1, st->rowHeight);
  const int first = st->top + std::max(0, static_cast<int>(clip.top - rowsTop) / rowH);
  // The - 1 keeps out a row the clip merely touches. With top 10, rows of 16 and a clip from 40 to
  // 80 pixels below the header, first is 10 + 2 = 12 and last is 10 + 79 / 16 = 14.
  const int last = std::min(Count(*st) - 1, st->top + static_cast<int>(clip.bottom - rowsTop - 1) / rowH);
  const std::vector<Column> cols = ColumnsOf(*st);
  const HGDIOBJ font = SelectControlFont(h, hdc);
  const bool ownerDraw = (n->style & LVS_OWNERDRAWFIXED) != 0;
  for (int i = first; i <= last; ++i) {
    // An owner-drawing parent runs between two rows and may have removed some, so the state and
    // the index are checked each time round.
    if ((st = StateOfList(h)) == nullptr || !Valid(*st, i)) break;
    if (!ownerDraw) {
      DrawRowDefault(h, hdc, *st, cols, i);
      continue;
    }
    const LvItem& item = st->items[static_cast<std::size_t>(i)];
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_LISTVIEW;
    d.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    d.itemID = static_cast<UINT>(i);
    d.itemAction = ODA_DRAWENTIRE;
    // ODS_FOCUS needs the list to have the keyboard, while ODS_SELECTED follows the row's bit even
    // without it, so the parent decides how an unfocused selection looks.
    d.itemState = ((item.state & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                  ((item.state & LVIS_FOCUSED) && st->focus ? ODS_FOCUS : 0) | (NodeEnabled(n) ? 0 : ODS_DISABLED);
    d.hwndItem = h;
    d.hDC = hdc;
    d.rcItem = RowPart(h, *st, cols, i, LVIR_BOUNDS);
    d.itemData = static_cast<UINT_PTR>(item.data);
    const HWND parent = GetParent(h);
    if (parent == nullptr) break;
    // The parent may change colours, font or clip; restoring the DC keeps that from reaching the
    // next row.
    const int saved = SaveDC(hdc);
    SendMessage(parent, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    RestoreDC(hdc, saved);
    if ((n = NodeOf(h)) == nullptr) return;
  }
  SelectObject(hdc, font);
}

// ---------------------------------------------------------------------------------------
// The player.

void KeyDown(HWND h, UINT vk) {
  NMLVKEYDOWN nm;
  nm.wVKey = static_cast<WORD>(vk);
  // The parent hears of the key before the list acts on it and may change the list, so the state
  // and the row count are read after this.
  SendNotify(h, LVN_KEYDOWN, &nm.hdr);
  ListViewState* st = StateOfList(h);
  if (st == nullptr || Count(*st) == 0) return;
  const int cur = FocusIndex(*st);
  // One row less than the page, so a row of the old view stays in sight after a page key.
  const int page = std::max(1, FullRows(h, *st) - 1);
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool single = (StyleOf(h) & LVS_SINGLESEL) != 0;
  // Space acts on the focused row, or on row 0 when none is. With Ctrl in a multiple-selection
  // list it toggles the row; otherwise it selects it, and a multiple selection keeps its other
  // rows.
  if (vk == VK_SPACE) {
    const int i = cur < 0 ? 0 : cur;
    if (ctrl && !single)
      ChangeState(h, i, (st->items[static_cast<std::size_t>(i)].state & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
    else
      SetState(h, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if ((st = StateOfList(h)) != nullptr) st->anchor = i;
    return;
  }
  const int to = RowForKey(vk, cur, Count(*st), page, false);
  if (to < 0) return;
  // A plain move selects the new row alone and sets the anchor there. Shift selects from the
  // anchor without moving it, and Shift with Ctrl also keeps the rows outside the range.
  if (single || (!shift && !ctrl)) {
    SelectOnly(h, to);
    if ((st = StateOfList(h)) != nullptr) st->anchor = to;
  } else if (shift) {
    // Without an anchor the range starts at the focused row, or at row 0 when there is none.
    SelectRange(h, st->anchor >= 0 ? st->anchor : std::max(cur, 0), to, ctrl);
  } else {
    SetState(h, to, LVIS_FOCUSED, LVIS_FOCUSED);  // Ctrl moves only the focus
  }
  EnsureVisible(h, to, false);
}

// Builds the notice for clicks and double clicks. The item may be -1 for a click in blank space;
// the row's data is filled in only if the row still exists.
void NotifyClick(HWND h, UINT code, int item, int subItem, POINT p, UINT keys) {
  NMITEMACTIVATE nm;
  nm.iItem = item;
  nm.iSubItem = subItem;
  nm.ptAction = p;
  nm.uKeyFlags = keys;
  ListViewState* st = StateOfList(h);
  if (st != nullptr && Valid(*st, item)) nm.lParam = st->items[static_cast<std::size_t>(item)].data;
  SendNotify(h, code, &nm.hdr);
}

// Changes the selection on the press, while the click notice waits for the release in ButtonUp.
// The capture taken at the end brings that release here even when the pointer has left the window.
void ButtonDown(HWND h, UINT message, WPARAM keys, POINT p) {
  if (GetFocus() != h) SetFocus(h);
  ListViewState* st = StateOfList(h);
  if (st == nullptr) return;
  LVHITTESTINFO hit;
  hit.pt = p;
  // Hit-tested after SetFocus, since handlers run by the focus change may have altered the rows.
  const int i = HitTest(h, &hit);
  const bool ctrl = (keys & MK_CONTROL) != 0, shift = (keys & MK_SHIFT) != 0;
  const bool single = (StyleOf(h) & LVS_SINGLESEL) != 0;
  const bool right = message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
  if (i < 0) {
    // A plain press in blank space clears the selection but leaves the focus; with Ctrl or Shift
    // held the selection stays.
    if (!ctrl && !shift) ClearExcept(h, -1, LVIS_SELECTED);
  } else if (right) {  // a right click keeps a selection it lands in
    if (!(st->items[static_cast<std::size_t>(i)].state & LVIS_SELECTED)) SelectOnly(h, i);
    SetState(h, i, LVIS_FOCUSED, LVIS_FOCUSED);
  } else if (single || (!ctrl && !shift)) {
    SelectOnly(h, i);
    if ((st = StateOfList(h)) != nullptr) st->anchor = i;
  } else if (shift) {
    // The range runs from the anchor, or is just this row when no anchor is set; the anchor itself
    // does not move.
    SelectRange(h, st->anchor >= 0 ? st->anchor : i, i, ctrl);
  } else {  // Ctrl: this row alone changes
    ChangeState(h, i, (st->items[static_cast<std::size_t>(i)].state & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
    SetState(h, i, LVIS_FOCUSED, LVIS_FOCUSED);
    if ((st = StateOfList(h)) != nullptr) st->anchor = i;
  }
  if ((st = StateOfList(h)) == nullptr) return;
  // Comes after the selection changes, and partialOk leaves a row cut by the border where the
  // player pressed it.
  if (i >= 0) EnsureVisible(h, i, true);
  if ((st = StateOfList(h)) == nullptr) return;
  if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK) {
    // The double click is reported on the press, and no button is left pending, so its release
    // sends no further NM_CLICK.
    st->pendingButton = 0;
    NotifyClick(h, message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK, i, hit.iSubItem, p, static_cast<UINT>(keys));
    return;
  }
  st->pendingButton = right ? VK_RBUTTON : VK_LBUTTON;
  st->clickItem = i;
  st->clickSubItem = hit.iSubItem;
  st->clickPoint = p;
  SetCapture(h);
}

void ButtonUp(HWND h, UINT button, WPARAM keys) {
  ListViewState* st = StateOfList(h);
  // A release of the other button, or one whose press was cancelled by a lost capture, is ignored.
  if (st == nullptr || st->pendingButton != button) return;
  st->pendingButton = 0;
  // Copied out before the capture is released and the parent is told, because either may change or
  // end the state.
  const int item = st->clickItem, sub = st->clickSubItem;
  const POINT p = st->clickPoint;
  if (GetCapture() == h) ReleaseCapture();
  NotifyClick(h, button == VK_RBUTTON ? NM_RCLICK : NM_CLICK, item, sub, p, static_cast<UINT>(keys));
}

// Vertical steps count rows and horizontal ones pixels: kFontHeight for a line, the client width
// for a page. SetTop and SetScrollX do the limiting.
void ScrollBy(HWND h, UINT message, UINT code, int pos) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr) return;
  if (message == WM_VSCROLL) {
    const int page = std::max(1, FullRows(h, *st));
    switch (code) {
      case SB_LINEUP: SetTop(h, st->top - 1); break;
      case SB_LINEDOWN: SetTop(h, st->top + 1); break;
      case SB_PAGEUP: SetTop(h, st->top - page); break;
      case SB_PAGEDOWN: SetTop(h, st->top + page); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: SetTop(h, pos); break;
      case SB_TOP: SetTop(h, 0); break;
      // The row count lies past the largest top, and SetTop brings it back to MaxTop.
      case SB_BOTTOM: SetTop(h, Count(*st)); break;
      default: break;
    }
    return;
  }
  const int page = std::max(1, static_cast<int>(ClientRectOf(h).right));
  switch (code) {
    case SB_LINELEFT: SetScrollX(h, st->scrollX - kFontHeight); break;
    case SB_LINERIGHT: SetScrollX(h, st->scrollX + kFontHeight); break;
    case SB_PAGELEFT: SetScrollX(h, st->scrollX - page); break;
    case SB_PAGERIGHT: SetScrollX(h, st->scrollX + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetScrollX(h, pos); break;
    case SB_LEFT: SetScrollX(h, 0); break;
    // Just a number far to the right, which SetScrollX limits to the furthest position.
    case SB_RIGHT: SetScrollX(h, 1 << 30); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------
// Rows and columns by message.

bool CopyText(const std::string& text, LPSTR buffer, int size) {
  // A buffer without room for the terminator is refused and nothing is written.
  if (buffer == nullptr || size <= 0) return false;
  // One byte is held back for the terminator, so a buffer of 10 takes at most 9 bytes of text.
  const std::size_t n = FitTextBytes(text.data(), text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return true;
}

// Sub-item 0 is accepted even without columns, so rows can be filled before the first column is
// added.
bool SubItemOk(const ListViewState& st, int sub) { return sub == 0 || (sub > 0 && sub < ColumnCount(st)); }

// Grows the row's texts as far as needed: setting sub-item 3 of a row that has one text leaves 1
// and 2 empty. The caller has checked that sub is not negative.
void PutText(LvItem& item, int sub, LPCSTR text) {
  if (item.texts.size() <= static_cast<std::size_t>(sub)) item.texts.resize(static_cast<std::size_t>(sub) + 1);
  item.texts[static_cast<std::size_t>(sub)] = text != nullptr ? text : "";
}

// Adds a row at iItem, which may equal the row count to append; sub-item texts are set afterwards.
// Answers the index, or -1 with nothing changed.
LRESULT InsertItem(HWND h, const LVITEM* in) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || in == nullptr || in->iSubItem != 0 || in->iItem < 0 || in->iItem > Count(*st)) return -1;
  const int i = in->iItem;
  LvItem item;
  if (in->mask & LVIF_TEXT) PutText(item, 0, in->pszText);
  if (in->mask & LVIF_PARAM) item.data = in->lParam;
  if (in->mask & LVIF_IMAGE) item.image = in->iImage;
  // Bits outside stateMask are dropped, so the new row starts with them clear.
  UINT state = (in->mask & LVIF_STATE) ? (in->state & in->stateMask) : 0;
  const bool single = (StyleOf(h) & LVS_SINGLESEL) != 0;
  // The bits are cleared directly and not through ChangeState, so an insert sends no
  // LVN_ITEMCHANGED.
  for (LvItem& other : st->items) {  // the focus, and a single selection, move to the new row
    if (state & LVIS_FOCUSED) other.state &= ~LVIS_FOCUSED;
    if (single && (state & LVIS_SELECTED)) other.state &= ~LVIS_SELECTED;
  }
  item.state = state;
  st->items.insert(st->items.begin() + i, std::move(item));
  // The anchor follows its row: at 4, an insert at 4 or above it in the list makes it 5. An anchor
  // of -1 stays, as i is not negative.
  if (st->anchor >= i) ++st->anchor;
  UpdateBars(h);
  InvalidateFrom(h, i);
  return i;
}

BOOL DeleteItem(HWND h, int i) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || !Valid(*st, i)) return FALSE;
  st->items.erase(st->items.begin() + i);
  // Losing its own row leaves the list without an anchor; a row removed before it moves it down by
  // one.
  if (st->anchor == i)
    st->anchor = -1;
  else if (st->anchor > i)
    --st->anchor;
  InvalidateFrom(h, i);
  UpdateBars(h);
  return TRUE;
}

// Fills just the fields named in the mask. The sub-item matters for the text alone; data, image
// and state belong to the row.
BOOL GetItem(HWND h, LVITEM* out) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || out == nullptr || !Valid(*st, out->iItem) || !SubItemOk(*st, out->iSubItem)) return FALSE;
  const LvItem& item = st->items[static_cast<std::size_t>(out->iItem)];
  if (out->mask & LVIF_TEXT) CopyText(TextOf(item, out->iSubItem), out->pszText, out->cchTextMax);
  if (out->mask & LVIF_PARAM) out->lParam = item.data;
  if (out->mask & LVIF_IMAGE) out->iImage = item.image;
  if (out->mask & LVIF_STATE) out->state = item.state & out->stateMask;
  return TRUE;
}

BOOL SetItem(HWND h, const LVITEM* in) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || in == nullptr || !Valid(*st, in->iItem) || !SubItemOk(*st, in->iSubItem)) return FALSE;
  // Checked before anything is stored, so a refused call leaves the row as it was.
  if (in->iSubItem > 0 && (in->mask & ~LVIF_TEXT)) return FALSE;  // a sub-item has only its text
  LvItem& item = st->items[static_cast<std::size_t>(in->iItem)];
  if (in->mask & LVIF_TEXT) PutText(item, in->iSubItem, in->pszText);
  if (in->mask & LVIF_PARAM) item.data = in->lParam;
  if (in->mask & LVIF_IMAGE) item.image = in->iImage;
  InvalidateRow(h, in->iItem);
  // The state goes last, since its notice may let the parent change the list, after which item
  // could point nowhere.
  if (in->mask & LVIF_STATE) SetState(h, in->iItem, in->state, in->stateMask);
  return TRUE;
}

LRESULT GetNextItem(const ListViewState& st, int start, int flags) {
  // A start of -1 begins before the first row. The start row itself is not examined, so passing
  // each answer back in walks through the matches.
  if (start < -1 || start >= Count(st)) return -1;
  UINT wanted = 0;
  if (flags & LVNI_FOCUSED) wanted |= LVIS_FOCUSED;
  if (flags & LVNI_SELECTED) wanted |= LVIS_SELECTED;
  if (flags & LVNI_CUT) wanted |= LVIS_CUT;
  if (flags & LVNI_DROPHILITED) wanted |= LVIS_DROPHILITED;
  // A row must have all the wanted bits: LVNI_SELECTED with LVNI_FOCUSED finds a row that is both.
  // With no state flag wanted is 0 and the next row matches whatever its state.
  const auto matches = [&](int j) { return (st.items[static_cast<std::size_t>(j)].state & wanted) == wanted; };
  if (flags & LVNI_ABOVE) {
    for (int j = start - 1; j >= 0; --j)
      if (matches(j)) return j;
    return -1;
  }
  for (int j = start + 1; j < Count(st); ++j)
    if (matches(j)) return j;
  return -1;
}

// Orders the rows by the compare; rows that compare equal keep their order (a merge sort,
// which stays inside the rows whatever the compare answers).
BOOL SortItems(HWND h, LPARAM param, PFNLVCOMPARE compare) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || compare == nullptr) return FALSE;
  // The compare is the caller's code and may touch the list while sorting, so the row data it gets
  // is read from a copy.
  const std::vector<LvItem> rows = st->items;
  const std::size_t n = rows.size();
  // Row numbers are sorted, not rows; order[k] says which old row comes k-th.
  std::vector<std::size_t> order(n), scratch(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  // Runs of 1, 2, 4 and so on are merged in pairs. For 5 rows, width 1 merges 0 with 1 and 2 with
  // 3, width 2 makes one run of four, and width 4 brings in the last row.
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      // The limits to n cover a run that is short or has no partner at the end.
      const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      std::size_t a = lo, b = mid, k = lo;
      // The right run gives its row only when it compares strictly smaller; on a tie the left one
      // goes first, which keeps equal rows in order.
      while (a < mid && b < hi)
        scratch[k++] = compare(rows[order[b]].data, rows[order[a]].data, param) < 0 ? order[b++] : order[a++];
      while (a < mid) scratch[k++] = order[a++];
      while (b < hi) scratch[k++] = order[b++];
    }
    // The merged order becomes the input of the next, wider pass.
    order.swap(scratch);
  }
  // The order holds for the rows counted at the start; with another number of rows its indices
  // could miss, so the result is dropped.
  if ((st = StateOfList(h)) == nullptr || st->items.size() != n) return FALSE;  // the compare changed the list
  std::vector<LvItem> sorted;
  sorted.reserve(n);
  int anchor = -1;
  for (std::size_t k = 0; k < n; ++k) {
    // The anchor goes with its row: at 2, with order 2, 0, 1, it becomes 0. Selection and focus
    // need no such step, being part of the rows.
    if (static_cast<int>(order[k]) == st->anchor) anchor = static_cast<int>(k);
    sorted.push_back(std::move(st->items[order[k]]));
  }
  st->items = std::move(sorted);
  st->anchor = anchor;
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// The header takes the column first and may refuse it; subItems and the row texts change only
// after that, so the three stay in step.
LRESULT InsertColumn(HWND h, int i, const LVCOLUMN* in) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || in == nullptr || st->header == nullptr) return -1;
  const int n = ColumnCount(*st);
  if (i < 0 || i > n) return -1;
  HDITEM hd;
  hd.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
  hd.fmt = (in->mask & LVCF_FMT) ? (in->fmt & LVCFMT_JUSTIFYMASK) : LVCFMT_LEFT;
  // A copy, because the header item takes a pointer to writable text; it lives until the message
  // has returned.
  std::string title = (in->mask & LVCF_TEXT) && in->pszText != nullptr ? in->pszText : "";
  hd.pszText = title.data();
  // Without a width the column fits its title with a margin on both sides: a title 40 pixels wide
  // gives 40 + 2 * 6 = 52. A negative width becomes 0.
  hd.cxy = (in->mask & LVCF_WIDTH) ? std::max(0, in->cx)
                                    : FontTextWidth(title.data(), static_cast<int>(title.size())) + 2 * kSubItemMargin;
  if (SendMessage(st->header, HDM_INSERTITEM, IndexArg(i), reinterpret_cast<LPARAM>(&hd)) < 0) return -1;
  if ((st = StateOfList(h)) == nullptr) return -1;
  // Without LVCF_SUBITEM the column reports its own insert position as its sub-item.
  st->subItems.insert(st->subItems.begin() + std::min<std::size_t>(static_cast<std::size_t>(i), st->subItems.size()),
                      (in->mask & LVCF_SUBITEM) ? in->iSubItem : i);
  // A column put in at 1 turns the texts a, b, c into a, empty, b, c. The first column of all
  // shifts nothing, so texts set before there were columns appear under it. Shorter rows need no
  // change, as a missing text reads as empty.
  if (n > 0)  // the texts move with their columns
    for (LvItem& item : st->items)
      if (item.texts.size() > static_cast<std::size_t>(i)) item.texts.insert(item.texts.begin() + i, std::string());
  UpdateBars(h);
  InvalidateRect(h, nullptr, TRUE);
  return i;
}

BOOL DeleteColumn(HWND h, int i) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || st->header == nullptr || i < 0 || i >= ColumnCount(*st)) return FALSE;
  // The header goes first; if it refuses, the rows keep their texts.
  if (!SendMessage(st->header, HDM_DELETEITEM, IndexArg(i), 0) || (st = StateOfList(h)) == nullptr) return FALSE;
  if (static_cast<std::size_t>(i) < st->subItems.size()) st->subItems.erase(st->subItems.begin() + i);
  // Removing column 1 turns the texts a, b, c into a, c, so the later texts stay under their own
  // titles.
  for (LvItem& item : st->items)
    if (item.texts.size() > static_cast<std::size_t>(i)) item.texts.erase(item.texts.begin() + i);
  UpdateBars(h);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

BOOL GetColumn(HWND h, int i, LVCOLUMN* out) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || out == nullptr || i < 0 || i >= ColumnCount(*st)) return FALSE;
  HDITEM hd;
  // The text is asked for only when the caller wants it, and then goes straight into the caller's
  // buffer, whose size is passed along.
  hd.mask = HDI_WIDTH | HDI_FORMAT | ((out->mask & LVCF_TEXT) ? HDI_TEXT : 0);
  hd.pszText = out->pszText;
  hd.cchTextMax = out->cchTextMax;
  if (!SendMessage(st->header, HDM_GETITEM, IndexArg(i), reinterpret_cast<LPARAM>(&hd))) return FALSE;
  if (out->mask & LVCF_FMT) out->fmt = hd.fmt;
  if (out->mask & LVCF_WIDTH) out->cx = hd.cxy;
  // The sub-item is kept by the list and not by the header, so it is read from subItems.
  if ((out->mask & LVCF_SUBITEM) && static_cast<std::size_t>(i) < st->subItems.size())
    out->iSubItem = st->subItems[static_cast<std::size_t>(i)];
  return TRUE;
}

BOOL SetColumn(HWND h, int i, const LVCOLUMN* in) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || in == nullptr || i < 0 || i >= ColumnCount(*st)) return FALSE;
  HDITEM hd;
  std::string title = in->pszText != nullptr ? in->pszText : "";
  if (in->mask & LVCF_WIDTH) {
    // A negative width is refused before anything is stored, so the sub-item below is not changed
    // either.
    if (in->cx < 0) return FALSE;
    hd.mask |= HDI_WIDTH;
    hd.cxy = in->cx;
  }
  if (in->mask & LVCF_FMT) {
    hd.mask |= HDI_FORMAT;
    hd.fmt = in->fmt & LVCFMT_JUSTIFYMASK;
  }
  if (in->mask & LVCF_TEXT) {
    hd.mask |= HDI_TEXT;
    hd.pszText = title.data();
  }
  if ((in->mask & LVCF_SUBITEM) && static_cast<std::size_t>(i) < st->subItems.size())
    st->subItems[static_cast<std::size_t>(i)] = in->iSubItem;
  // With only the sub-item to set, the work is done in the list and the header need not hear of
  // it.
  if (hd.mask == 0) return TRUE;
  // No layout is done here; HeaderNotice refits the bars and repaints when HDN_ITEMCHANGED arrives
  // from the header.
  return static_cast<BOOL>(SendMessage(st->header, HDM_SETITEM, IndexArg(i), reinterpret_cast<LPARAM>(&hd)));
}

// What the header tells: a column changed (the rows follow), a title clicked (LVN_COLUMNCLICK);
// every notice also goes on to the parent, whose answer counts.
LRESULT HeaderNotice(HWND h, NMHDR* hdr, WPARAM wParam, LPARAM lParam) {
  const HWND parent = GetParent(h);
  LRESULT answer = parent != nullptr ? SendMessage(parent, WM_NOTIFY, wParam, lParam) : 0;
  // The parent has just run and may have ended the list; its answer is still passed back.
  if (StateOfList(h) == nullptr) return answer;
  if (hdr->code == HDN_ITEMCHANGED) {
    // A new column width changes the total width, and with it the horizontal bar, the furthest
    // scrollX and the header's own size.
    UpdateBars(h);
    InvalidateRect(h, nullptr, TRUE);
  } else if (hdr->code == HDN_ITEMCLICK && !(StyleOf(h) & LVS_NOSORTHEADER)) {
    NMLISTVIEW nm;
    // A title belongs to no row, hence -1; the clicked column travels in iSubItem.
    nm.iItem = -1;
    nm.iSubItem = reinterpret_cast<NMHEADER*>(hdr)->iItem;
    Notify(h, LVN_COLUMNCLICK, &nm);
  }
  return answer;
}

void StyleChanged(HWND h, const STYLESTRUCT* change) {
  ListViewState* st = StateOfList(h);
  if (st == nullptr || change == nullptr) return;
  // Only a newly added LVS_SINGLESEL calls for thinning out the selection; setting it again
  // changes nothing.
  const DWORD added = change->styleNew & ~change->styleOld;
  if (added & LVS_SINGLESEL) {  // one selected row stays: the focused one, or else the first
    const int focus = FocusIndex(*st);
    int keep = focus >= 0 && (st->items[static_cast<std::size_t>(focus)].state & LVIS_SELECTED) ? focus : -1;
    // When nothing is selected this leaves -1, and ClearExcept then finds no row to change.
    if (keep < 0) keep = static_cast<int>(GetNextItem(*st, -1, LVNI_SELECTED));
    ClearExcept(h, keep, LVIS_SELECTED);
  }
  if ((st = StateOfList(h)) == nullptr) return;
  // The exclusive or picks out a bit that changed either way, so an unrelated style change leaves
  // the header alone.
  if ((change->styleNew ^ change->styleOld) & LVS_NOCOLUMNHEADER)
    ShowWindow(st->header, (change->styleNew & LVS_NOCOLUMNHEADER) ? SW_HIDE : SW_SHOWNA);
  if ((change->styleNew ^ change->styleOld) & LVS_NOSORTHEADER)
    if (WndNode* header = NodeOf(st->header)) {
      if (change->styleNew & LVS_NOSORTHEADER)
        header->style &= ~HDS_BUTTONS;
      else
        header->style |= HDS_BUTTONS;
    }
  // Showing or hiding the header moves the first row, so the whole rows, the page and the limits
  // are worked out again.
  UpdateBars(h);
  InvalidateRect(h, nullptr, TRUE);
}

// The state looked up here is null before WM_NCCREATE, so cases test it. After a call that can
// reach the parent it has to be looked up again.
LRESULT ListViewProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  ListViewState* st = StateOfList(h);
  switch (message) {
    case WM_NCCREATE:
      MakeState<ListViewState>(h);
      return DefWindowProc(h, message, wParam, lParam);
    case WM_CREATE: {
      const DWORD style = StyleOf(h);
      const HWND header = CreateWindowEx(0, "SysHeader32", "",
                                         WS_CHILD | ((style & LVS_NOCOLUMNHEADER) ? 0 : WS_VISIBLE) |
                                             ((style & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS),
                                         0, 0, 0, kHeaderHeight, h, nullptr, nullptr);
      // Answering -1 makes the creation of the window fail, so no list goes on without its header.
      if (header == nullptr || (st = StateOfList(h)) == nullptr) return -1;
      st->header = header;
      UpdateRowHeight(h);
      // UpdateRowHeight refits the bars only when the height changes, so this call makes sure the
      // header is laid out in either case.
      UpdateBars(h);
      return 0;
    }
    case WM_DESTROY:
      if (st != nullptr && !(StyleOf(h) & LVS_SHAREIMAGELISTS)) {  // the list's image lists go with it
        for (HIMAGELIST* list : {&st->normal, &st->small, &st->stateImages}) {
          if (*list != nullptr) ImageList_Destroy(*list);
          *list = nullptr;
        }
      }
      return 0;
    case WM_PAINT:
      return PaintControl(h, [h](HDC hdc) { Paint(h, hdc); });
    case WM_ERASEBKGND:
      // Paint fills the background itself, so nothing is erased beforehand.
      return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE:
      UpdateBars(h);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_SETFONT: {
      const LRESULT r = DefWindowProc(h, message, wParam, lParam);
      // The header is a window of its own and needs the font passed on to keep its titles like the
      // rows.
      if (st != nullptr) SendMessage(st->header, WM_SETFONT, wParam, lParam);
      UpdateRowHeight(h);
      return r;
    }
    case WM_STYLECHANGED:
      // Changes to the extended style arrive by the same message and are passed over.
      if (static_cast<int>(static_cast<std::intptr_t>(wParam)) == GWL_STYLE)
        StyleChanged(h, reinterpret_cast<const STYLESTRUCT*>(lParam));
      return 0;
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (st == nullptr) return 0;
      st->focus = message == WM_SETFOCUS;
      InvalidateRect(h, nullptr, TRUE);
      SendNotify(h, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      ButtonDown(h, message, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      ButtonUp(h, message == WM_LBUTTONUP ? VK_LBUTTON : VK_RBUTTON, wParam);
      return 0;
    case WM_CAPTURECHANGED:
      // lParam names the window that now has the capture. If that is this list, a press is still
      // under way and its click stays pending.
      if (st != nullptr && reinterpret_cast<HWND>(lParam) != h) st->pendingButton = 0;
      return 0;
    case WM_MOUSEWHEEL:
      // A delta of -240 at top 4 gives 4 + 2 * 3 = 10.
      if (st != nullptr) SetTop(h, st->top - static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA * kWheelRows);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      // A zero lParam marks the window's own bars; a scroll bar control would send its handle.
      if (lParam == 0) ScrollBy(h, message, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_KEYDOWN:
      KeyDown(h, static_cast<UINT>(wParam));
      return 0;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      // Notices count only when they come from the list's own header; others are answered with 0.
      if (st != nullptr && hdr != nullptr && hdr->hwndFrom == st->header) return HeaderNotice(h, hdr, wParam, lParam);
      return 0;
    }
    case LVM_GETBKCOLOR:
      // CLR_DEFAULT is turned into the real colour, so the caller gets one it can draw with;
      // CLR_NONE is reported as it is.
      return st != nullptr ? static_cast<LRESULT>(st->bk == CLR_NONE ? CLR_NONE : Resolve(st->bk, COLOR_WINDOW)) : 0;
    case LVM_GETTEXTCOLOR:
      return st != nullptr ? static_cast<LRESULT>(Resolve(st->text, COLOR_WINDOWTEXT)) : 0;
    case LVM_GETTEXTBKCOLOR:
      return st != nullptr ? static_cast<LRESULT>(st->textBk == CLR_NONE ? CLR_NONE : Resolve(st->textBk, COLOR_WINDOW)) : 0;
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR:
      if (st == nullptr) return FALSE;
      (message == LVM_SETBKCOLOR ? st->bk : message == LVM_SETTEXTCOLOR ? st->text : st->textBk) = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case LVM_GETIMAGELIST:
    case LVM_SETIMAGELIST: {
      if (st == nullptr) return 0;
      HIMAGELIST* slot = wParam == LVSIL_NORMAL ? &st->normal
                         : wParam == LVSIL_SMALL ? &st->small
                         : wParam == LVSIL_STATE ? &st->stateImages
                                                 : nullptr;
      if (slot == nullptr) return 0;
      // The old list is handed back and not destroyed here, so after a change it is up to the
      // caller.
      const HIMAGELIST old = *slot;
      if (message == LVM_SETIMAGELIST) {
        *slot = reinterpret_cast<HIMAGELIST>(lParam);
        UpdateRowHeight(h);
        InvalidateRect(h, nullptr, TRUE);
      }
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETITEMCOUNT:
      return st != nullptr ? Count(*st) : 0;
    case LVM_SETITEMCOUNT:
      // This reserves memory and adds no rows; the bound keeps a wild number from asking for a
      // huge block.
      if (st != nullptr && wParam < 100000) st->items.reserve(wParam);
      return TRUE;
    case LVM_GETITEM:
      return GetItem(h, reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEM:
      return SetItem(h, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_INSERTITEM:
      return InsertItem(h, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_DELETEITEM:
      return DeleteItem(h, static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case LVM_DELETEALLITEMS:
      if (st == nullptr) return FALSE;
      // The rows go without a notice for each; the anchor and top are indices into them and are
      // reset too.
      st->items.clear();
      st->anchor = -1;
      st->top = 0;
      UpdateBars(h);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case LVM_GETNEXTITEM:
      return st != nullptr ? GetNextItem(*st, static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<int>(lParam)) : -1;
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || r == nullptr || !Valid(*st, i)) return FALSE;
      // The rectangle carries the question in: left names the part and top the sub-item. Both are
      // read before the answer overwrites them.
      const int code = r->left;
      if (code < LVIR_BOUNDS || code > LVIR_SELECTBOUNDS) return FALSE;
      const std::vector<Column> cols = ColumnsOf(*st);
      const int sub = message == LVM_GETSUBITEMRECT ? r->top : 0;
      if (sub < 0 || (sub > 0 && sub >= static_cast<int>(cols.size()))) return FALSE;
      // Sub-item 0 honours the part asked for; other sub-items give their whole cell whichever
      // valid part was named.
      if (sub == 0) {
        *r = RowPart(h, *st, cols, i, code);
      } else {
        const RECT row = RowPart(h, *st, cols, i, LVIR_BOUNDS);
        const Column& col = cols[static_cast<std::size_t>(sub)];
        *r = RECT{row.left + col.left, row.top, row.left + col.left + col.width, row.bottom};
      }
      return TRUE;
    }
    case LVM_GETSTRINGWIDTH: {
      const auto* text = reinterpret_cast<LPCSTR>(lParam);
      return text != nullptr ? FontTextWidth(text, static_cast<int>(std::strlen(text))) : 0;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
      return HitTest(h, reinterpret_cast<LVHITTESTINFO*>(lParam));
    case LVM_ENSUREVISIBLE:
      return EnsureVisible(h, static_cast<int>(static_cast<std::intptr_t>(wParam)), lParam != 0);
    case LVM_SCROLL: {
      if (st == nullptr) return FALSE;
      const int dx = static_cast<int>(static_cast<std::intptr_t>(wParam)), dy = static_cast<int>(lParam);
      // The vertical distance comes in pixels but rows move whole: with rows of 16, a dy of 40
      // gives 2 rows. A smaller one such as 5 or -5 still moves one row its way.
      int rows = dy / std::max(1, st->rowHeight);
      if (rows == 0 && dy != 0) rows = dy > 0 ? 1 : -1;
      SetTop(h, st->top + rows);
      SetScrollX(h, st->scrollX + dx);
      return TRUE;
    }
    case LVM_REDRAWITEMS:
      if (st == nullptr) return FALSE;
      InvalidateRows(h, static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<int>(lParam));
      return TRUE;
    case LVM_UPDATE: {
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || !Valid(*st, i)) return FALSE;
      InvalidateRow(h, i);
      return TRUE;
    }
    case LVM_GETCOLUMN:
      return GetColumn(h, static_cast<int>(static_cast<std::intptr_t>(wParam)), reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_SETCOLUMN:
      return SetColumn(h, static_cast<int>(static_cast<std::intptr_t>(wParam)), reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_INSERTCOLUMN:
      return InsertColumn(h, static_cast<int>(static_cast<std::intptr_t>(wParam)), reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN:
      return DeleteColumn(h, static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case LVM_GETCOLUMNWIDTH: {
      LVCOLUMN col;
      col.mask = LVCF_WIDTH;
      return GetColumn(h, static_cast<int>(static_cast<std::intptr_t>(wParam)), &col) ? col.cx : 0;
    }
    case LVM_SETCOLUMNWIDTH: {
      LVCOLUMN col;
      col.mask = LVCF_WIDTH;
      col.cx = static_cast<int>(lParam);
      return SetColumn(h, static_cast<int>(static_cast<std::intptr_t>(wParam)), &col);
    }
    case LVM_GETHEADER:
      return st != nullptr ? reinterpret_cast<LRESULT>(st->header) : 0;
    case LVM_GETTOPINDEX:
      return st != nullptr ? st->top : 0;
    case LVM_GETCOUNTPERPAGE:
      return st != nullptr ? FullRows(h, *st) : 0;
    case LVM_SETITEMSTATE: {
      const auto* in = reinterpret_cast<const LVITEM*>(lParam);
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || in == nullptr) return FALSE;
      if (i == -1) {  // every row
        // Each change runs the parent's handler, which could alter the caller's structure, so the
        // values are copied first.
        const LVITEM change = *in;
        // In a single-selection list each newly selected row clears the one before, so selecting
        // every row leaves the last one selected.
        for (int j = 0; (st = StateOfList(h)) != nullptr && j < Count(*st); ++j) SetState(h, j, change.state, change.stateMask);
        return TRUE;
      }
      if (!Valid(*st, i)) return FALSE;
      SetState(h, i, in->state, in->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE: {
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || !Valid(*st, i)) return 0;
      return static_cast<LRESULT>(st->items[static_cast<std::size_t>(i)].state & static_cast<UINT>(lParam));
    }
    case LVM_GETITEMTEXT: {
      auto* out = reinterpret_cast<LVITEM*>(lParam);
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || out == nullptr || !Valid(*st, i) || !SubItemOk(*st, out->iSubItem)) return 0;
      if (!CopyText(TextOf(st->items[static_cast<std::size_t>(i)], out->iSubItem), out->pszText, out->cchTextMax)) return 0;
      // Counts what was put in the buffer, which is less than the stored text when that did not
      // fit. GetItemText relies on this to see that it needs more room.
      return static_cast<LRESULT>(std::strlen(out->pszText));
    }
    case LVM_SETITEMTEXT: {
      const auto* in = reinterpret_cast<const LVITEM*>(lParam);
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || in == nullptr || !Valid(*st, i) || !SubItemOk(*st, in->iSubItem)) return FALSE;
      PutText(st->items[static_cast<std::size_t>(i)], in->iSubItem, in->pszText);
      InvalidateRow(h, i);
      return TRUE;
    }
    case LVM_SORTITEMS:
      return SortItems(h, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_GETSELECTEDCOUNT: {
      if (st == nullptr) return 0;
      int n = 0;
      for (const LvItem& item : st->items)
        if (item.state & LVIS_SELECTED) ++n;
      return n;
    }
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

void RegisterListViewClass() {
  // CS_DBLCLKS makes the double-click messages arrive, which ButtonDown needs for NM_DBLCLK and
  // NM_RDBLCLK.
  RegisterWindowClass(WNDCLASSINFO{"SysListView32", CS_DBLCLKS, CLR_NONE, [] { return static_cast<CWnd*>(new CListCtrl); },
                                   ListViewProc});
}

// ---------------------------------------------------------------------------------------
// CListCtrl.

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("SysListView32", nullptr, dwStyle, rect, pParentWnd, nID);
}

COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETBKCOLOR, 0, 0)); }
BOOL CListCtrl::SetBkColor(COLORREF cr) { return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr))); }
COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETTEXTCOLOR, 0, 0)); }
BOOL CListCtrl::SetTextColor(COLORREF cr) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr)));
}
COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETTEXTBKCOLOR, 0, 0)); }
BOOL CListCtrl::SetTextBkColor(COLORREF cr) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr)));
}
CImageList* CListCtrl::GetImageList(int nImageList) const {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, LVM_GETIMAGELIST, static_cast<WPARAM>(nImageList), 0)));
}
// A null pImageList takes the list away. The result is the one that was set before.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      ::SendMessage(m_hWnd, LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                    reinterpret_cast<LPARAM>(pImageList != nullptr ? pImageList->m_hImageList : nullptr))));
}
// The cast gives null when the header window's object is not a CHeaderCtrl, so callers should
// check the result.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  return dynamic_cast<CHeaderCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessage(m_hWnd, LVM_GETHEADER, 0, 0))));
}
int CListCtrl::GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMCOUNT, 0, 0)); }
BOOL CListCtrl::GetItem(LVITEM* pItem) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}
BOOL CListCtrl::SetItem(const LVITEM* pItem) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}
namespace {
// Fills an LVITEM for setting or inserting. The const is cast away because the structure also
// serves for reading; the set and insert paths only read the text.
LVITEM MakeItem(UINT mask, int item, int subItem, LPCSTR text, int image, UINT state, UINT stateMask, LPARAM lParam) {
  LVITEM r;
  r.mask = mask;
  r.iItem = item;
  r.iSubItem = subItem;
  r.pszText = const_cast<LPSTR>(text);
  r.iImage = image;
  r.state = state;
  r.stateMask = stateMask;
  r.lParam = lParam;
  return r;
}
}  // namespace

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam) {
  const LVITEM item = MakeItem(nMask, nItem, nSubItem, lpszItem, nImage, nState, nStateMask, lParam);
  return SetItem(&item);
}
int CListCtrl::InsertItem(const LVITEM* pItem) {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}
int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam) {
  const LVITEM item = MakeItem(nMask, nItem, 0, lpszItem, nImage, nState, nStateMask, lParam);
  return InsertItem(&item);
}
BOOL CListCtrl::DeleteItem(int nItem) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETEITEM, IndexArg(nItem), 0));
}
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETEALLITEMS, 0, 0)); }
BOOL CListCtrl::SetItemCount(int nItems) {
  // A negative count becomes 0, as it would turn into a huge one when cast to the unsigned WPARAM.
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(std::max(0, nItems)), 0));
}
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETITEMSTATE, IndexArg(nItem), static_cast<LPARAM>(nMask)));
}
BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEMSTATE, IndexArg(nItem), reinterpret_cast<LPARAM>(pItem)));
}
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEM item;
  item.state = nState;
  item.stateMask = nMask;
  return SetItemState(nItem, &item);
}
// The message gives no full length, so the text is fetched with ever larger buffers: 256, 1024,
// 4096 and on to 1 << 20, where the result is taken as it is.
std::string CListCtrl::GetItemText(int nItem, int nSubItem) const {
  for (int size = 256;; size *= 4) {  // the text grows until it fits
    std::string text(static_cast<std::size_t>(size), '\0');
    const int n = GetItemText(nItem, nSubItem, text.data(), size);
    // A length of size - 2 or more may mean a text that was cut, so it is fetched again. In the
    // first buffer of 256, up to 253 bytes are taken as complete.
    if (n < size - 2 || size >= (1 << 20)) {
      text.resize(static_cast<std::size_t>(std::max(0, n)));
      return text;
    }
  }
}
int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const {
  if (lpszText == nullptr || nLen <= 0) return 0;
  // Written first, so the caller has an empty text if the window refuses the row or sub-item.
  lpszText[0] = '\0';
  LVITEM item;
  item.iSubItem = nSubItem;
  item.pszText = lpszText;
  item.cchTextMax = nLen;
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMTEXT, IndexArg(nItem), reinterpret_cast<LPARAM>(&item)));
}
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
  LVITEM item;
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPSTR>(lpszText);
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETITEMTEXT, IndexArg(nItem), reinterpret_cast<LPARAM>(&item)));
}
// Answers 0 for a row that does not exist, which cannot be told from a stored 0.
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETNEXTITEM, IndexArg(nItem), nFlags));
}
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0)); }
BOOL CListCtrl::GetItemRect(int nItem, RECT* lpRect, UINT nCode) const {
  if (lpRect == nullptr) return FALSE;
  // The message takes the part asked for in left, so whatever the caller had there is overwritten.
  lpRect->left = static_cast<LONG>(nCode);
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETITEMRECT, IndexArg(nItem), reinterpret_cast<LPARAM>(lpRect)));
}
BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, RECT& ref) const {
  // The sub-item and the part go in through the rectangle that brings back the answer.
  ref.top = iSubItem;
  ref.left = nArea;
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETSUBITEMRECT, IndexArg(iItem), reinterpret_cast<LPARAM>(&ref)));
}
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}
int CListCtrl::HitTest(POINT pt, UINT* pFlags) const {
  LVHITTESTINFO info;
  info.pt = pt;
  const int i = HitTest(&info);
  // The flags tell an icon from a label, or LVHT_NOWHERE when the answer is -1.
  if (pFlags != nullptr) *pFlags = info.flags;
  return i;
}
int CListCtrl::GetTopIndex() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETTOPINDEX, 0, 0)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0)); }
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_ENSUREVISIBLE, IndexArg(nItem), bPartialOK));
}
BOOL CListCtrl::Scroll(SIZE size) {
  // The horizontal distance may be negative and goes through IndexArg to keep its sign; both
  // distances are in pixels.
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SCROLL, IndexArg(size.cx), size.cy));
}
BOOL CListCtrl::RedrawItems(int nFirst, int nLast) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_REDRAWITEMS, IndexArg(nFirst), nLast));
}
BOOL CListCtrl::Update(int nItem) { return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_UPDATE, IndexArg(nItem), 0)); }
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SORTITEMS, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}
int CListCtrl::GetStringWidth(LPCSTR lpsz) const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(lpsz)));
}
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETCOLUMN, IndexArg(nCol), reinterpret_cast<LPARAM>(pColumn)));
}
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETCOLUMN, IndexArg(nCol), reinterpret_cast<LPARAM>(pColumn)));
}
int CListCtrl::GetColumnWidth(int nCol) const {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOLUMNWIDTH, IndexArg(nCol), 0));
}
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_SETCOLUMNWIDTH, IndexArg(nCol), cx));
}
int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
  return static_cast<int>(::SendMessage(m_hWnd, LVM_INSERTCOLUMN, IndexArg(nCol), reinterpret_cast<LPARAM>(pColumn)));
}
int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN col;
  col.mask = LVCF_TEXT | LVCF_FMT;
  col.pszText = const_cast<LPSTR>(lpszColumnHeading);
  col.fmt = nFormat;
  // A width of -1 leaves LVCF_WIDTH out, and the list then fits the column to its title.
  if (nWidth != -1) {
    col.mask |= LVCF_WIDTH;
    col.cx = nWidth;
  }
  // A sub-item of -1 is left out likewise, and the column's position is used in its place.
  if (nSubItem != -1) {
    col.mask |= LVCF_SUBITEM;
    col.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &col);
}
BOOL CListCtrl::DeleteColumn(int nCol) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_DELETECOLUMN, IndexArg(nCol), 0));
}

// Draws nothing by itself; a derived class overrides it to draw the rows of an LVS_OWNERDRAWFIXED
// list.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

// WM_DRAWITEM goes to the parent window, and this hook hands it back to the control it is about.
// Answering TRUE marks it as handled here, so owner drawing stays inside the derived class; other
// messages take the base class's way.
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult != nullptr) *pResult = TRUE;
  return TRUE;
}
