// The rows the list box and the combo box share, the "ListBox" class and CListBox.
#include "platform/controls/lists/ListBox.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Dc.h"
#include "platform/dialog/Dialog.h"
#include "platform/window/Look.h"
#include "platform/controls/lists/ListData.h"
#include "platform/controls/ScrollBar.h"

// ---------------------------------------------------------------------------------------
// The rows.

namespace {

// Stores, paints and hit-tests a scrolling column of text rows, and runs a window that lets the
// player pick one of them. The window procedure looks up the window's state, changes its ListData,
// then sets the scroll bar and invalidates; drawing follows in WM_PAINT through PaintListRows.
// Clicks, drags, keys and typed characters meet in Choose, which scrolls, stores the selection and
// then tells the parent. The parent may destroy the window inside that notice, so state pointers
// are fetched again after calls that can reach it. CListBox holds no rows: its methods send the
// window messages.
bool IsLeadByte(BYTE b) { return b >= 0x81 && b <= 0xFE; }

// The first character of a text (one or two bytes), ASCII letters in lower case.
std::string FirstChar(const std::string& t) {
  if (t.empty()) return std::string();
  // A lead byte that ends the text has no trail byte and counts as one byte: B0 A1 41 gives n = 2,
  // a lone B0 gives n = 1.
  const std::size_t n = IsLeadByte(static_cast<BYTE>(t[0])) && t.size() >= 2 ? 2 : 1;
  std::string c = t.substr(0, n);
  if (n == 1 && c[0] >= 'A' && c[0] <= 'Z') c[0] = static_cast<char>(c[0] - 'A' + 'a');
  return c;
}

}  // namespace

// Index -1 appends, and an index equal to Count() is accepted too; anything else outside the rows
// answers -1 and changes nothing. A null text is stored as an empty one, and the item data starts
// at 0.
int ListData::Insert(int index, LPCSTR text) {
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return -1;
  items.insert(items.begin() + index, ListItem{text != nullptr ? text : "", 0});
  // The selection stays on its row: with sel 2, an insert at 2 makes it 3 and an insert at 3
  // leaves it. With no selection sel is -1, below any valid index, so it stays -1.
  if (sel >= index) ++sel;
  return index;
}

// Answers the rows left, so 0 means the last row went and -1 means the index was wrong.
int ListData::Delete(int index) {
  if (!Valid(index)) return -1;
  items.erase(items.begin() + index);
  // Deleting the selected row leaves no selection; no neighbour takes its place.
  if (sel == index)
    sel = -1;
  else if (sel > index)
    --sel;
  // This keeps top on an existing row, or at 0 for an empty list. The page size is not known here,
  // so a caller that knows it must still limit top with MaxTop.
  top = std::max(0, std::min(top, Count() - 1));
  return Count();
}

void ListData::Reset() {
  items.clear();
  sel = -1;
  top = 0;
}

// Looks from the row after start, wraps round and tries start itself last: with 4 rows and start 2
// it visits 3, 0, 1, 2. A start of -1 begins at row 0. Typing one letter again and again thus
// walks through the rows that begin with it.
int ListData::FindPrefix(int start, const std::string& ch) const {
  const int n = Count();
  if (n == 0 || ch.empty()) return -1;
  const std::string wanted = FirstChar(ch);
  for (int k = 1; k <= n; ++k) {
    const int i = ((start < 0 ? -1 : start) + k) % n;
    if (FirstChar(items[static_cast<std::size_t>(i)].text) == wanted) return i;
  }
  return -1;
}

// The largest top that still fills the page: 10 items on 4 rows give 6, 3 items give 0.
int ListData::MaxTop(int rows) const { return std::max(0, Count() - std::max(1, rows)); }

// The top that shows row i with the least scrolling; the caller applies it. With 10 items, 4 rows
// and top 5, row 7 leaves 5, row 3 gives 3 and row 9 gives 9 - 4 + 1 = 6.
int ListData::TopToShow(int i, int rows) const {
  rows = std::max(1, rows);
  int t = top;
  if (i < t) t = i;
  if (i >= t + rows) t = i - rows + 1;
  return std::max(0, std::min(t, MaxTop(rows)));
}

// Highlight and focus are row indices, -1 for none, and need not be the same row. The text colour
// already set in the DC serves as the normal one, and unselected rows get no background here, so
// the caller sets the colour and fills the area first.
void PaintListRows(HWND hCtl, HDC hdc, const RECT& area, const ListData& data, int highlight, int focus, bool enabled) {
  const HGDIOBJ font = SelectControlFont(hCtl, hdc);
  const int mode = SetBkMode(hdc, TRANSPARENT);
  const COLORREF normal = GetTextColor(hdc);
  RECT clip;
  GetClipBox(hdc, &clip);
  // The loop runs while a row starts above the bottom edge, so a last row that fits only in part
  // is drawn too.
  for (int i = data.top, y = area.top; i < data.Count() && y < area.bottom; ++i, y += kListItemHeight) {
    RECT row{area.left, y, area.right, y + kListItemHeight};
    RECT visible;
    if (!IntersectRect(&visible, &row, &clip)) continue;
    const bool selected = i == highlight;
    if (selected) FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, !enabled ? GetSysColor(COLOR_GRAYTEXT) : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : normal);
    RECT text{row.left + 2, row.top, row.right - 2, row.bottom};
    DrawCellText(hdc, data.items[static_cast<std::size_t>(i)].text, text, DT_LEFT);
    if (i == focus) DrawFocusRect(hdc, &row);
  }
  // The DC goes back with the colour, mode and font it came with, as the caller may go on drawing
  // with it.
  SetTextColor(hdc, normal);
  SetBkMode(hdc, mode);
  SelectObject(hdc, font);
}

// Turns a point into a row index, -1 for none. With top 5, a point two and a half rows below
// area.top gives 5 + 2 = 7. The right edge lies outside the area, the left and top edges inside.
int ListRowAt(const RECT& area, const ListData& data, POINT p) {
  if (p.x < area.left || p.x >= area.right || p.y < area.top) return -1;
  const int i = data.top + (p.y - area.top) / kListItemHeight;
  return i < data.Count() ? i : -1;
}

// ---------------------------------------------------------------------------------------
// The list box.

namespace {

// One per window, made at WM_NCCREATE. Keep no pointer to it across a call that can reach the
// parent.
struct ListBoxState : WndState {
  ListData data;
  bool focus = false;
  // Set by a press and cleared by WM_CAPTURECHANGED, so losing the capture for whatever reason
  // ends the drag.
  bool dragging = false;
  // Set while UpdateBar works, so that a WM_SIZE arriving because the bar appeared does not start
  // it a second time.
  bool updatingBar = false;
  int lead = -1;  // a lead byte typed, waiting for its trail byte
};

ListBoxState* StateOfBox(HWND h) { return StateOf<ListBoxState>(h); }

bool Notifies(HWND h) {
  WndNode* n = NodeOf(h);
  return n != nullptr && (n->style & LBS_NOTIFY) != 0;
}

// Whole rows in the client area, but at least 1, so that paging and MaxTop still work in a window
// lower than a row.
int RowsPerPage(HWND h) {
  const RECT c = ClientRectOf(h);
  return std::max(1, static_cast<int>(c.bottom - c.top) / kListItemHeight);
}

void UpdateBar(HWND h) {
  ListBoxState* st = StateOfBox(h);
  WndNode* n = NodeOf(h);
  if (st == nullptr || n == nullptr || st->updatingBar) return;
  st->updatingBar = true;
  for (int pass = 0; pass < 2; ++pass) {  // showing the bar narrows the rows; the page stays
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((n->style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    si.nMin = 0;
    // A scroll range includes its last value: 10 rows give 0 to 9, and with a page of 4 the
    // furthest position is 9 - 4 + 1 = 6, the same as MaxTop(4).
    si.nMax = std::max(0, st->data.Count() - 1);
    si.nPage = static_cast<UINT>(RowsPerPage(h));
    si.nPos = st->data.top;
    if (si.nMax == 0 && st->data.Count() <= 1) si.nPage = 1;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    // If the window ended during the call, the flag went with its state and there is nothing left
    // to reset.
    if ((st = StateOfBox(h)) == nullptr) return;
  }
  st->updatingBar = false;
}

void Redraw(HWND h) { InvalidateRect(h, nullptr, TRUE); }

// Limits top to 0 through MaxTop, so callers may pass a negative number or one past the end. An
// unchanged top returns early and costs no redraw.
void SetTop(HWND h, int top) {
  ListBoxState* st = StateOfBox(h);
  if (st == nullptr) return;
  top = std::max(0, std::min(top, st->data.MaxTop(RowsPerPage(h))));
  if (top == st->data.top) return;
  st->data.top = top;
  SetScrollPos(h, SB_VERT, top, TRUE);
  Redraw(h);
}

void Show(HWND h, int i) {
  if (ListBoxState* st = StateOfBox(h)) SetTop(h, st->data.TopToShow(i, RowsPerPage(h)));
}

// The player chose a row: LBN_SELCHANGE when it changed the selection.
void Choose(HWND h, int i) {
  ListBoxState* st = StateOfBox(h);
  if (st == nullptr || !st->data.Valid(i)) return;
  // Done even when the row is already selected, so a key or click brings a selection scrolled out
  // of sight back into view.
  Show(h, i);
  if (i == st->data.sel) return;
  st->data.sel = i;
  Redraw(h);
  // The notice comes last, when the new selection can already be read; after it the window may be
  // gone, and callers must look the state up again.
  if (Notifies(h)) NotifyParent(h, LBN_SELCHANGE);
}

void Paint(HWND h, HDC hdc) {
  WndNode* n = NodeOf(h);
  if (n == nullptr || StateOfBox(h) == nullptr) return;
  const HBRUSH brush = ControlColors(h, hdc, WM_CTLCOLORLISTBOX);
  // ControlColors can ask the parent for the colours, so the state is fetched only after it.
  ListBoxState* st = StateOfBox(h);
  if (st == nullptr) return;
  const RECT client = ClientRectOf(h);
  FillControlBackground(h, hdc, client, brush);
  // A focused list without a selection shows the focus on row 0; without focus or rows, -1 matches
  // no row.
  const int focusRow = st->focus && st->data.Count() > 0 ? std::max(st->data.sel, 0) : -1;
  PaintListRows(h, hdc, client, st->data, st->data.sel, focusRow, NodeEnabled(n));
}

void KeyDown(HWND h, UINT vk) {
  ListBoxState* st = StateOfBox(h);
  if (st == nullptr) return;
  // A page key moves one row less than the page, so one row of the old view stays in sight: with 8
  // whole rows the step is 7.
  const int to = RowForKey(vk, st->data.sel, st->data.Count(), std::max(1, RowsPerPage(h) - 1), true);
  if (to >= 0) Choose(h, to);
}

// Bytes arrive one at a time. TypedChar answers false while a lead byte waits in st->lead, and the
// search runs once the character is whole.
void Char(HWND h, BYTE b) {
  ListBoxState* st = StateOfBox(h);
  std::string ch;
  if (st == nullptr || !TypedChar(st->lead, b, ch)) return;
  const int i = st->data.FindPrefix(st->data.sel, ch);
  if (i >= 0) Choose(h, i);
}

void MouseAt(HWND h, POINT p, bool drag) {
  ListBoxState* st = StateOfBox(h);
  if (st == nullptr || st->data.Count() == 0) return;
  const RECT client = ClientRectOf(h);
  int i;
  // A drag past an edge picks the row just outside the page, and Choose scrolls to it. With top 5
  // and a page of 4, above gives row 4 and below gives row 9, each held to the rows there are.
  if (drag && p.y < client.top)
    i = std::max(0, st->data.top - 1);  // dragged above: the rows come down
  else if (drag && p.y >= client.bottom)
    i = std::min(st->data.Count() - 1, st->data.top + RowsPerPage(h));
  else
    i = ListRowAt(client, st->data, POINT{drag ? client.left : p.x, p.y});  // a drag follows the rows only
  // A drag into the blank space under a short list takes the last row, while a plain click there
  // changes nothing.
  if (i < 0 && drag) i = st->data.Count() - 1;
  if (i >= 0) Choose(h, i);
}

void Scroll(HWND h, UINT code, int pos) {
  ListBoxState* st = StateOfBox(h);
  if (st == nullptr) return;
  const int top = st->data.top, page = RowsPerPage(h);
  switch (code) {
    case SB_LINEUP:
      SetTop(h, top - 1);
      break;
    case SB_LINEDOWN:
      SetTop(h, top + 1);
      break;
    case SB_PAGEUP:
      SetTop(h, top - page);
      break;
    case SB_PAGEDOWN:
      SetTop(h, top + page);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      SetTop(h, pos);
      break;
    case SB_TOP:
      SetTop(h, 0);
      break;
    case SB_BOTTOM:
      // Count() lies past the largest top; SetTop brings it back, to 6 for 10 rows on a page of 4.
      SetTop(h, st->data.Count());
      break;
    default:
      break;
  }
}

LRESULT ListBoxProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  ListBoxState* st = StateOfBox(h);
  switch (message) {
    case WM_NCCREATE:
      // The state has to exist before the messages that follow creation, so it is made first.
      MakeState<ListBoxState>(h);
      return DefWindowProc(h, message, wParam, lParam);
    case WM_CREATE:
      UpdateBar(h);
      return 0;
    case WM_PAINT:
      return PaintControl(h, [h](HDC hdc) { Paint(h, hdc); });
    case WM_ERASEBKGND:
      // Reports the background as erased, because Paint fills it itself; erasing here as well
      // would make the list flicker.
      return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE:
      UpdateBar(h);
      Redraw(h);
      return 0;
    case WM_ENABLE:
      Redraw(h);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (st == nullptr) return 0;
      st->focus = message == WM_SETFOCUS;
      // Drops a waiting lead byte, which would otherwise pair with the first byte typed after the
      // focus returns.
      st->lead = -1;
      Redraw(h);
      if (Notifies(h)) NotifyParent(h, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != h) SetFocus(h);
      // SetFocus runs other handlers, which may end this window or send the focus elsewhere; the
      // press is then dropped.
      if ((st = StateOfBox(h)) == nullptr || GetFocus() != h) return 0;
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      MouseAt(h, p, false);
      if ((st = StateOfBox(h)) == nullptr) return 0;
      st->dragging = true;
      SetCapture(h);
      // A double click selects like a single one first, so LBN_SELCHANGE can come before
      // LBN_DBLCLK. Over blank space it sends no LBN_DBLCLK.
      if (message == WM_LBUTTONDBLCLK && ListRowAt(ClientRectOf(h), st->data, p) >= 0 && Notifies(h))
        NotifyParent(h, LBN_DBLCLK);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (st != nullptr && st->dragging && GetCapture() == h)
        MouseAt(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, true);
      return 0;
    case WM_LBUTTONUP:
      if (st != nullptr && st->dragging && GetCapture() == h) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      if (st != nullptr) st->dragging = false;
      return 0;
    case WM_MOUSEWHEEL:
      // A wheel turn away from the player is positive and moves the rows down: a delta of 120 at
      // top 10 gives 10 - 3 = 7.
      if (st != nullptr) SetTop(h, st->data.top - static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA * 3);
      return 0;
    case WM_VSCROLL:
      Scroll(h, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_KEYDOWN:
      KeyDown(h, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      Char(h, static_cast<BYTE>(wParam));
      return 0;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      if (st == nullptr) return LB_ERR;
      const int at = st->data.Insert(message == LB_ADDSTRING ? -1 : static_cast<int>(static_cast<std::intptr_t>(wParam)),
                                     reinterpret_cast<LPCSTR>(lParam));
      if (at < 0) return LB_ERR;
      UpdateBar(h);
      Redraw(h);
      return at;
    }
    case LB_DELETESTRING: {
      if (st == nullptr) return LB_ERR;
      const int left = st->data.Delete(static_cast<int>(static_cast<std::intptr_t>(wParam)));
      if (left < 0) return LB_ERR;
      // Delete kept top on a row; here the page is known too. With 10 rows, a page of 4 and top 6,
      // one row less brings top to 5 and leaves no gap at the end.
      st->data.top = std::min(st->data.top, st->data.MaxTop(RowsPerPage(h)));
      UpdateBar(h);
      Redraw(h);
      return left;
    }
    case LB_RESETCONTENT:
      if (st == nullptr) return 0;
      st->data.Reset();
      UpdateBar(h);
      Redraw(h);
      return 0;
    case LB_SETCURSEL: {
      if (st == nullptr) return LB_ERR;
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (i == -1) {
        if (st->data.sel != -1) Redraw(h);
        st->data.sel = -1;
        return LB_ERR;
      }
      if (!st->data.Valid(i)) return LB_ERR;
      // A selection set by message sends no LBN_SELCHANGE, so a parent may set it from its own
      // handler without being called again.
      st->data.sel = i;
      Show(h, i);
      Redraw(h);
      return i;
    }
    case LB_GETCURSEL:
      return st != nullptr && st->data.sel >= 0 ? st->data.sel : LB_ERR;
    case LB_GETTEXT:
    case LB_GETTEXTLEN: {
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || !st->data.Valid(i)) return LB_ERR;
      const std::string& t = st->data.items[static_cast<std::size_t>(i)].text;
      if (message == LB_GETTEXT && lParam != 0) std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case LB_GETCOUNT:
      return st != nullptr ? st->data.Count() : 0;
    case LB_GETTOPINDEX:
      return st != nullptr ? st->data.top : 0;
    case LB_SETTOPINDEX: {
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || !st->data.Valid(i)) return LB_ERR;
      SetTop(h, i);
      return LB_OKAY;
    }
    case LB_GETITEMRECT: {
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || !st->data.Valid(i) || lParam == 0) return LB_ERR;
      const RECT c = ClientRectOf(h);
      // Rows out of sight get a rectangle too: row 3 with top 5 lies two row heights above the
      // client area.
      const LONG y = (i - st->data.top) * kListItemHeight;
      *reinterpret_cast<RECT*>(lParam) = RECT{c.left, y, c.right, y + kListItemHeight};
      return LB_OKAY;
    }
    case LB_GETITEMDATA:
    case LB_SETITEMDATA: {
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || !st->data.Valid(i)) return LB_ERR;
      ListItem& item = st->data.items[static_cast<std::size_t>(i)];
      if (message == LB_GETITEMDATA) return static_cast<LRESULT>(item.data);
      item.data = static_cast<UINT_PTR>(lParam);
      return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
      return kListItemHeight;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("ListBox", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CListBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0)); }
int CListBox::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0)); }
int CListBox::SetCurSel(int nSelect) {
  // The index is widened as a signed number, so -1 reaches the window procedure as -1.
  return static_cast<int>(::SendMessage(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(nSelect)), 0));
}
int CListBox::GetTopIndex() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0)); }
int CListBox::SetTopIndex(int nIndex) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(static_cast<std::intptr_t>(nIndex)), 0));
}
DWORD_PTR CListBox::GetItemData(int nIndex) const {
  return static_cast<DWORD_PTR>(
      ::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(static_cast<std::intptr_t>(nIndex)), 0));
}
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(static_cast<std::intptr_t>(nIndex)),
                                        static_cast<LPARAM>(dwItemData)));
}
int CListBox::GetItemRect(int nIndex, RECT* lpRect) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(static_cast<std::intptr_t>(nIndex)),
                                        reinterpret_cast<LPARAM>(lpRect)));
}
int CListBox::GetItemHeight(int) const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETITEMHEIGHT, 0, 0)); }
int CListBox::GetText(int nIndex, std::string& rString) const {
  rString.clear();
  const int len = GetTextLen(nIndex);
  if (len < 0) return LB_ERR;
  // One byte more than the length, for the terminator that LB_GETTEXT copies along; it is cut off
  // again below.
  std::string text(static_cast<std::size_t>(len) + 1, '\0');
  ::SendMessage(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(len));
  rString = text;
  return len;
}
int CListBox::GetTextLen(int nIndex) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(static_cast<std::intptr_t>(nIndex)), 0));
}
int CListBox::AddString(LPCSTR lpszItem) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
}
int CListBox::InsertString(int nIndex, LPCSTR lpszItem) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(static_cast<std::intptr_t>(nIndex)),
                                        reinterpret_cast<LPARAM>(lpszItem)));
}
int CListBox::DeleteString(UINT nIndex) { return static_cast<int>(::SendMessage(m_hWnd, LB_DELETESTRING, nIndex, 0)); }
void CListBox::ResetContent() { ::SendMessage(m_hWnd, LB_RESETCONTENT, 0, 0); }

void RegisterListBoxClass() {
  // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive; without it a second press would be just
  // another WM_LBUTTONDOWN.
  RegisterWindowClass(WNDCLASSINFO{"ListBox", CS_DBLCLKS, CLR_NONE, [] { return static_cast<CWnd*>(new CListBox); },
                                   ListBoxProc});
}
