// The "SysTabControl32" class and CTabCtrl.
#include "platform/controls/TabCtrl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/dialog/Dialog.h"
#include "platform/gdi/Font.h"
#include "platform/window/Look.h"
#include "platform/controls/ControlsInternal.h"

namespace {

// Runs and paints a one-row tab control and wraps its messages in class methods. TabProc receives
// the window's messages and works on a TabState that is attached at WM_NCCREATE. No tab rectangles
// are stored: painting, hit testing and scrolling each work them out again from TabRect and
// RowLimit, so a change of text, image or width needs only a repaint. Clicks and keys choose a tab
// through Choose, which sends the notices, while TCM_SETCURSEL writes the selection directly. The
// CTabCtrl methods keep no state and reach the control by sending it messages.
constexpr int kRowHeight = kFontHeight + 4;  // the row of tabs; the chosen one stands 2 pixels higher
constexpr int kTabPad = 6;                   // across, either side of a tab's text
// The first tab starts 2 pixels in, which leaves room for the chosen tab to grow 2 pixels to the
// left without leaving the window.
constexpr int kRowStart = 2;
constexpr int kInset = 4;                    // the display area inside the frame
constexpr int kArrow = 16;                   // the scroll arrows' size

// The control's own copy of one tab. A negative image means that the tab has none and reserves no
// width for one.
struct TabItem {
  std::string text;
  LPARAM lParam = 0;
  int image = -1;
  DWORD state = 0;
};

// Both cur and first are indexes into items, so inserting, deleting and clearing must correct them
// along with the vector. A cur of -1 means that no tab is chosen. The image list is only borrowed:
// nothing here frees it.
struct TabState : WndState {
  std::vector<TabItem> items;
  int cur = -1;
  int first = 0;  // the first tab shown when they do not all fit
  bool focus = false;
  HIMAGELIST images = nullptr;
};

TabState* StateOfTab(HWND h) { return StateOf<TabState>(h); }
int Count(const TabState& st) { return static_cast<int>(st.items.size()); }
bool Valid(const TabState& st, int i) { return i >= 0 && i < Count(st); }

// The width is the text plus 6 pixels on either side. A tab with an image adds the image's width
// and a 3-pixel gap, the same amount by which Paint moves the text, so the two must change
// together. A 40-pixel text with a 16-pixel image gives 40 + 12 + 19 = 71.
int TabWidth(const TabState& st, int i) {
  const std::string& t = st.items[static_cast<std::size_t>(i)].text;
  int w = FontTextWidth(t.data(), static_cast<int>(t.size())) + 2 * kTabPad;
  int cx = 0, cy = 0;
  if (st.items[static_cast<std::size_t>(i)].image >= 0 && ImageList_GetIconSize(st.images, &cx, &cy)) w += cx + 3;
  return w;
}

// Adds up all the tabs from index 0, not from the first one shown. The answer therefore does not
// depend on the scroll position, and the arrows do not vanish once the user has scrolled to the
// end.
bool Overflows(HWND h, const TabState& st) {
  int total = kRowStart;
  for (int i = 0; i < Count(st); ++i) total += TabWidth(st, i);
  return total > ClientRectOf(h).right - 2;
}

// The arrows' rectangles at the row's right end (left arrow, right arrow).
void ArrowRects(HWND h, RECT* left, RECT* right) {
  const RECT c = ClientRectOf(h);
  // Puts the arrows' lower edge one pixel above the display frame.
  const LONG y = kRowHeight - kArrow - 1;
  *right = RECT{c.right - kArrow, y, c.right, y + kArrow};
  *left = RECT{right->left - kArrow, y, right->left, y + kArrow};
}

// A tab's rectangle (unchosen size); empty when it is scrolled out of the row.
RECT TabRect(const TabState& st, int i) {
  // Tabs before first have no place in the row. Tabs beyond the right end still get their full
  // rectangle, so callers compare it with RowLimit to learn whether the tab fits.
  if (!Valid(st, i) || i < st.first) return RECT{};
  LONG x = kRowStart;
  for (int k = st.first; k < i; ++k) x += TabWidth(st, k);
  return RECT{x, 2, x + TabWidth(st, i), kRowHeight};
}

// The x at which the tabs must stop: the client width, or the left arrow's edge when the arrows
// show. In a 200-pixel client with overflow that is 200 - 32 = 168.
LONG RowLimit(HWND h, const TabState& st) {
  LONG limit = ClientRectOf(h).right;
  if (Overflows(h, st)) {
    RECT l, r;
    ArrowRects(h, &l, &r);
    limit = l.left;
  }
  return limit;
}

// Scrolls just far enough to bring tab i into the row. A tab to the left becomes the first one;
// for a tab to the right, first rises until the tab's right edge fits. The loop ends at first == i
// at the latest, so a tab wider than the row shows from its left edge.
void ShowTab(HWND h, int i) {
  TabState* st = StateOfTab(h);
  if (st == nullptr || !Valid(*st, i)) return;
  if (i < st->first) st->first = i;
  while (st->first < i && TabRect(*st, i).right > RowLimit(h, *st)) ++st->first;
}

// The player chose a tab: TCN_SELCHANGING (a non-zero answer keeps the tab), TCN_SELCHANGE.
bool Choose(HWND h, int i) {
  // Choosing the current tab again returns here, before any notice is sent.
  TabState* st = StateOfTab(h);
  if (st == nullptr || !Valid(*st, i) || i == st->cur) return false;
  if (SendNotify(h, TCN_SELCHANGING) != 0) return false;
  // The TCN_SELCHANGING handler may have destroyed the control or removed tabs, so the state is
  // fetched and the index checked again before it is used.
  if ((st = StateOfTab(h)) == nullptr || !Valid(*st, i)) return false;
  st->cur = i;
  ShowTab(h, i);
  InvalidateRect(h, nullptr, TRUE);
  // Sent last, so that a handler asking for the selection already gets the new tab. Nothing
  // touches the state afterwards, since this handler too may destroy the control.
  SendNotify(h, TCN_SELCHANGE);
  return true;
}

void Paint(HWND h, HDC hdc) {
  TabState* st = StateOfTab(h);
  WndNode* n = NodeOf(h);
  if (st == nullptr || n == nullptr) return;
  const RECT c = ClientRectOf(h);
  // The strip beside and above the tabs belongs to no tab, and WM_ERASEBKGND erases nothing, so it
  // has to be filled here before the tabs are drawn.
  DrawParentBackground(h, hdc);  // around the tabs the dialog shows
  RECT body{c.left, kRowHeight, c.right, c.bottom};
  FillRect(hdc, &body, GetSysColorBrush(COLOR_3DFACE));
  DrawEdge(hdc, &body, EDGE_RAISED, BF_RECT);
  const HGDIOBJ font = SelectControlFont(h, hdc);
  const int mode = SetBkMode(hdc, TRANSPARENT);
  const COLORREF old = SetTextColor(hdc, GetSysColor(NodeEnabled(n) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  const LONG limit = RowLimit(h, *st);
  // The clip keeps a half-visible last tab from painting into the arrows. It has to be undone
  // before the arrows are drawn, because they lie outside it.
  const int saved = SaveDC(hdc);
  IntersectClipRect(hdc, c.left, c.top, limit, c.bottom);
  // The unchosen tabs first, then the chosen one over its neighbours and the frame's top line.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = st->first; i < Count(*st); ++i) {
      const bool chosen = i == st->cur;
      if (chosen != (pass == 1)) continue;
      RECT r = TabRect(*st, i);
      // Tabs run from left to right, so once one starts beyond the limit the later ones do too.
      if (r.left >= limit) break;
      // The chosen tab grows 2 pixels to each side and starts at the top of the window. Its extra
      // pixel at the bottom paints over the frame's top row, which joins the tab to its page.
      if (chosen) r = RECT{r.left - 2, 0, r.right + 2, kRowHeight + 1};
      FillRect(hdc, &r, GetSysColorBrush(COLOR_3DFACE));
      RECT edge = r;
      edge.bottom += 2;  // no bottom line: the tab opens into the frame
      DrawEdge(hdc, &edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
      const TabItem& item = st->items[static_cast<std::size_t>(i)];
      RECT text{r.left + kTabPad, r.top, r.right - kTabPad, kRowHeight};
      int cx = 0, cy = 0;
      if (item.image >= 0 && ImageList_GetIconSize(st->images, &cx, &cy)) {
        // Centres the image between the tab's top and the row's bottom. As r.top is 0 for the
        // chosen tab and 2 for the others, the image rises along with the tab.
        ImageList_Draw(st->images, item.image, hdc, text.left, r.top + (kRowHeight - r.top - cy) / 2, ILD_TRANSPARENT);
        text.left += cx + 3;
      }
      DrawCellText(hdc, item.text, text, DT_CENTER);
      if (chosen && st->focus) {
        RECT f{r.left + 3, r.top + 3, r.right - 3, kRowHeight - 1};
        DrawFocusRect(hdc, &f);
      }
    }
  RestoreDC(hdc, saved);
  if (Overflows(h, *st)) {
    RECT l, r;
    ArrowRects(h, &l, &r);
    DrawFrameControl(hdc, &l, DFC_SCROLL, DFCS_SCROLLLEFT | (st->first > 0 ? 0 : DFCS_INACTIVE));
    // This is the test a click on the right arrow uses as well, so the arrow looks active while
    // there is something left to scroll to.
    const bool more = TabRect(*st, Count(*st) - 1).right > limit;
    DrawFrameControl(hdc, &r, DFC_SCROLL, DFCS_SCROLLRIGHT | (more ? 0 : DFCS_INACTIVE));
  }
  SetTextColor(hdc, old);
  SetBkMode(hdc, mode);
  SelectObject(hdc, font);
}

// Returns the tab under a client point, or -1. Points from RowLimit onwards are refused first,
// because tabs hidden under the arrows still have rectangles there. An image counts as part of the
// label in the flags.
int HitTest(HWND h, const TabState& st, POINT p, UINT* flags) {
  if (flags != nullptr) *flags = TCHT_NOWHERE;
  if (p.x >= RowLimit(h, st)) return -1;
  for (int i = st.first; i < Count(st); ++i) {
    RECT r = TabRect(st, i);
    if (i == st.cur) r = RECT{r.left - 2, 0, r.right + 2, kRowHeight};
    if (PtInRect(&r, p)) {
      if (flags != nullptr) *flags = TCHT_ONITEMLABEL;
      return i;
    }
  }
  return -1;
}

void KeyDown(HWND h, UINT vk) {
  NMTCKEYDOWN nm;
  nm.wVKey = static_cast<WORD>(vk);
  SendNotify(h, TCN_KEYDOWN, &nm.hdr);
  // Fetched only after the TCN_KEYDOWN notice, whose handler may have changed the tabs or
  // destroyed the control.
  TabState* st = StateOfTab(h);
  if (st == nullptr || Count(*st) == 0) return;
  const int n = Count(*st), cur = st->cur;
  switch (vk) {
    case VK_LEFT:
    case VK_UP:
      // The arrow keys stop at the ends: on the first tab this asks for tab 0 again, which Choose
      // ignores. With no tab chosen (-1), both directions lead to tab 0.
      Choose(h, std::max(0, cur - 1));
      break;
    case VK_RIGHT:
    case VK_DOWN:
      Choose(h, std::min(n - 1, cur + 1));
      break;
    case VK_HOME:
      Choose(h, 0);
      break;
    case VK_END:
      Choose(h, n - 1);
      break;
    case VK_TAB:  // Ctrl+Tab goes round the tabs, with Shift backwards
      if (GetKeyState(VK_CONTROL) & 0x8000) {
        const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        // Going back adds n - 1 instead of subtracting 1, which keeps the remainder from turning
        // negative. With 4 tabs, back from tab 0 gives (0 + 3) % 4 = 3, and forward from tab 3
        // gives 4 % 4 = 0.
        Choose(h, cur < 0 ? 0 : (cur + (back ? n - 1 : 1)) % n);
      }
      break;
    default:
      break;
  }
}

// Fills just the fields that the caller's mask asks for and leaves the others untouched. Text
// needs a buffer and a positive cchTextMax; a size of 10 leaves room for 9 bytes and the
// terminator.
void CopyOut(const TabItem& item, TCITEM* out) {
  if (out->mask & TCIF_PARAM) out->lParam = item.lParam;
  if (out->mask & TCIF_IMAGE) out->iImage = item.image;
  if (out->mask & TCIF_STATE) out->dwState = item.state & out->dwStateMask;
  if ((out->mask & TCIF_TEXT) && out->pszText != nullptr && out->cchTextMax > 0) {
    const std::size_t n = FitTextBytes(item.text.data(), item.text.size(), static_cast<std::size_t>(out->cchTextMax - 1));
    std::memcpy(out->pszText, item.text.data(), n);
    out->pszText[n] = '\0';
  }
}

void CopyIn(TabItem& item, const TCITEM& in) {
  // A null pointer has to be caught here, because a std::string cannot be assigned from one.
  if (in.mask & TCIF_TEXT) item.text = in.pszText != nullptr ? in.pszText : "";
  if (in.mask & TCIF_PARAM) item.lParam = in.lParam;
  if (in.mask & TCIF_IMAGE) item.image = in.iImage;
  // Replaces only the bits named in dwStateMask. With state 0101, mask 0011 and new bits 0010, the
  // result is 0100 | 0010 = 0110.
  if (in.mask & TCIF_STATE) item.state = (item.state & ~in.dwStateMask) | (in.dwState & in.dwStateMask);
}

LRESULT TabProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  TabState* st = StateOfTab(h);
  // The detour through intptr_t keeps the sign, so a wParam that carries -1 arrives as -1 and not
  // as a large index.
  const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (message) {
    case WM_NCCREATE:
      MakeState<TabState>(h);
      if (WndNode* n = NodeOf(h)) n->exStyle |= WS_EX_CONTROLPARENT;  // the keys reach its pages
      return DefWindowProc(h, message, wParam, lParam);
    case WM_PAINT:
      return PaintControl(h, [h](HDC hdc) { Paint(h, hdc); });
    case WM_ERASEBKGND:
      // Reports the background as done, because Paint covers the whole client area itself; erasing
      // first would only flicker.
      return 1;
    case WM_SIZE:
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE: {
      UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      // Tab is claimed only while Ctrl is down. Plain Tab stays with the dialog, so the user can
      // still move the focus off the control.
      if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000))
        code |= DLGC_WANTTAB;
      return code;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (st != nullptr) st->focus = message == WM_SETFOCUS;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick clicks arrives as a double click. It is
    // treated as a press too; otherwise quick clicking on a scroll arrow would lose every other
    // step.
    case WM_LBUTTONDBLCLK: {
      if (st == nullptr) return 0;
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (Overflows(h, *st)) {
        RECT l, r;
        ArrowRects(h, &l, &r);
        // The arrows are tested before the tabs, and a click on one ends here even when there is
        // nothing left to scroll, so it neither moves the focus nor chooses a tab.
        if (PtInRect(&l, p) || PtInRect(&r, p)) {
          if (PtInRect(&l, p) && st->first > 0) --st->first;
          if (PtInRect(&r, p) && TabRect(*st, Count(*st) - 1).right > RowLimit(h, *st)) ++st->first;
          InvalidateRect(h, nullptr, TRUE);
          return 0;
        }
      }
      const int i = HitTest(h, *st, p, nullptr);
      if (i < 0) return 0;
      if (!(NodeOf(h)->style & TCS_FOCUSNEVER) && GetFocus() != h) SetFocus(h);
      Choose(h, i);
      return 0;
    }
    case WM_KEYDOWN:
      KeyDown(h, static_cast<UINT>(wParam));
      return 0;
    case TCM_GETIMAGELIST:
      return st != nullptr ? reinterpret_cast<LRESULT>(st->images) : 0;
    case TCM_SETIMAGELIST: {
      if (st == nullptr) return 0;
      const HIMAGELIST old = st->images;
      st->images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETITEMCOUNT:
      return st != nullptr ? Count(*st) : 0;
    case TCM_GETITEM: {
      auto* out = reinterpret_cast<TCITEM*>(lParam);
      if (st == nullptr || out == nullptr || !Valid(*st, index)) return FALSE;
      CopyOut(st->items[static_cast<std::size_t>(index)], out);
      return TRUE;
    }
    case TCM_SETITEM: {
      const auto* in = reinterpret_cast<const TCITEM*>(lParam);
      if (st == nullptr || in == nullptr || !Valid(*st, index)) return FALSE;
      CopyIn(st->items[static_cast<std::size_t>(index)], *in);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TCM_INSERTITEM: {
      const auto* in = reinterpret_cast<const TCITEM*>(lParam);
      // An index equal to the count is allowed and appends.
      if (st == nullptr || in == nullptr || index < 0 || index > Count(*st)) return -1;
      TabItem item;
      CopyIn(item, *in);
      st->items.insert(st->items.begin() + index, item);
      // The selection stays with the same tab, not the same index: with tab 2 chosen, inserting at
      // 1 makes it 3. No notice is sent, even when the first tab becomes chosen.
      if (st->cur >= index)
        ++st->cur;
      else if (st->cur < 0)
        st->cur = 0;  // a tab control with tabs has one chosen
      InvalidateRect(h, nullptr, TRUE);
      return index;
    }
    case TCM_DELETEITEM: {
      if (st == nullptr || !Valid(*st, index)) return FALSE;
      st->items.erase(st->items.begin() + index);
      // Deleting the chosen tab leaves none chosen, and no notice is sent; a caller that wants
      // another one must set it. Deleting an earlier tab shifts the selection down, so deleting 1
      // turns a chosen 3 into 2.
      if (st->cur == index)
        st->cur = -1;
      else if (st->cur > index)
        --st->cur;
      // Keeps first on an existing tab. With 3 tabs and first at 2, a deletion gives min(2, 1) =
      // 1; with no tabs left, min gives -1 and max turns it into 0.
      st->first = std::max(0, std::min(st->first, Count(*st) - 1));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      if (st == nullptr) return FALSE;
      st->items.clear();
      st->cur = -1;
      st->first = 0;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (st == nullptr || r == nullptr || !Valid(*st, index)) return FALSE;
      *r = TabRect(*st, index);
      return TRUE;
    }
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
      return st != nullptr ? st->cur : -1;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
      if (st == nullptr || (index != -1 && !Valid(*st, index))) return -1;
      const int old = st->cur;
      // This path can be refused by the TCN_SELCHANGING handler, so a caller has to read the
      // selection back to learn the result.
      if (message == TCM_SETCURFOCUS && index != old) {  // as the player's choice
        Choose(h, index);
        return 0;
      }
      st->cur = index;
      if (index >= 0) ShowTab(h, index);
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (st == nullptr || info == nullptr) return -1;
      return HitTest(h, *st, info->pt, &info->flags);
    }
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r == nullptr) return 0;
      // The sign turns one calculation into its own inverse. With FALSE, a window of 0, 0, 200,
      // 150 becomes a display area of 4, kRowHeight + 4, 196, 146; with TRUE, that area gives the
      // window back.
      const int d = wParam != 0 ? -1 : 1;  // TRUE: from the display area out to the window
      r->left += d * kInset;
      r->right -= d * kInset;
      r->top += d * (kRowHeight + kInset);
      r->bottom -= d * kInset;
      return 0;
    }
    case TCM_GETROWCOUNT:
      return 1;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

void RegisterTabClass() {
  RegisterWindowClass(WNDCLASSINFO{"SysTabControl32", CS_DBLCLKS, CLR_NONE, [] { return static_cast<CWnd*>(new CTabCtrl); },
                                   TabProc});
}

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {
// Widens through a signed type, so -1 survives the trip through WPARAM and TabProc reads it back
// as -1.
WPARAM Index(int i) { return static_cast<WPARAM>(static_cast<std::intptr_t>(i)); }
}  // namespace

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("SysTabControl32", nullptr, dwStyle, rect, pParentWnd, nID);
}
CImageList* CTabCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, TCM_GETIMAGELIST, 0, 0)));
}
CImageList* CTabCtrl::SetImageList(CImageList* pImageList) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessage(
      m_hWnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList != nullptr ? pImageList->m_hImageList : nullptr))));
}
int CTabCtrl::GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }
BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_GETITEM, Index(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}
BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_SETITEM, Index(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}
LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem) {
  return static_cast<LONG>(::SendMessage(m_hWnd, TCM_INSERTITEM, Index(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}
LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
  // The cast only satisfies the struct's non-const pointer: inserting reads the text and copies it
  // into the tab, so the caller's string may go away afterwards.
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPSTR>(lpszItem);
  return InsertItem(nItem, &item);
}
LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = const_cast<LPSTR>(lpszItem);
  item.iImage = nImage;
  return InsertItem(nItem, &item);
}
BOOL CTabCtrl::DeleteItem(int nItem) { return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_DELETEITEM, Index(nItem), 0)); }
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_DELETEALLITEMS, 0, 0)); }
BOOL CTabCtrl::GetItemRect(int nItem, RECT* lpRect) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_GETITEMRECT, Index(nItem), reinterpret_cast<LPARAM>(lpRect)));
}
int CTabCtrl::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETCURSEL, 0, 0)); }
// Sends no TCN notices, so a caller that swaps pages on TCN_SELCHANGE must do so itself after
// this. An answer of -1 means either that no tab was chosen before or that the index was refused.
int CTabCtrl::SetCurSel(int nItem) { return static_cast<int>(::SendMessage(m_hWnd, TCM_SETCURSEL, Index(nItem), 0)); }
int CTabCtrl::GetCurFocus() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETCURFOCUS, 0, 0)); }
void CTabCtrl::AdjustRect(BOOL bLarger, RECT* lpRect) {
  ::SendMessage(m_hWnd, TCM_ADJUSTRECT, static_cast<WPARAM>(bLarger), reinterpret_cast<LPARAM>(lpRect));
}
int CTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) const {
  return static_cast<int>(::SendMessage(m_hWnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}
int CTabCtrl::GetRowCount() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETROWCOUNT, 0, 0)); }
