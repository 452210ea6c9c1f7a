// The "SysHeader32" class and CHeaderCtrl.
#include "platform/controls/lists/Header.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/window/Look.h"
#include "platform/controls/ControlsInternal.h"

namespace {

// Reaches into the titles on both sides of the divider, so WM_LBUTTONDOWN has to test for a
// divider before it tests for a title.
constexpr int kDividerReach = 4;  // pixels either side of a divider that take it
constexpr int kTextMargin = 6;

struct HeaderItem {
  std::string text;
  int width = 0;
  int fmt = HDF_LEFT;
  LPARAM lParam = 0;
};

// One per window, made at WM_NCCREATE. A button press sets either track (a divider) or pressed (a
// title) and takes the capture; WM_MOUSEMOVE follows whichever is set, and EndTrack puts both back
// to -1. A column has no stored position: ItemRect sums the widths before it, so inserting,
// deleting or sizing one column moves all those to its right.
struct HeaderState : WndState {
  std::vector<HeaderItem> items;
  int track = -1;  // the column whose divider is dragged
  int trackStartX = 0;
  int trackStartWidth = 0;
  int pressed = -1;  // the title held down
  bool pressedIn = false;
};

HeaderState* StateOfHeader(HWND h) { return StateOf<HeaderState>(h); }

int Count(const HeaderState& st) { return static_cast<int>(st.items.size()); }

RECT ItemRect(HWND h, const HeaderState& st, int i) {
  const RECT c = ClientRectOf(h);
  LONG x = 0;
  for (int k = 0; k < i; ++k) x += st.items[static_cast<std::size_t>(k)].width;
  return RECT{x, c.top, x + st.items[static_cast<std::size_t>(i)].width, c.bottom};
}

// Only x is compared, so a caller that cares about leaving the row must check y itself. The right
// edge belongs to the next column: with widths 50 and 30, x = 50 answers 1. A column of width 0 is
// not found here.
int ItemAt(HWND h, const HeaderState& st, POINT p) {
  for (int i = 0; i < Count(st); ++i) {
    const RECT r = ItemRect(h, st, i);
    if (p.x >= r.left && p.x < r.right) return i;
  }
  return -1;
}

// The column whose right divider is under x (the last such from the right), or -1.
int DividerAt(HWND h, const HeaderState& st, int x) {
  // Going from the right lets a column dragged down to width 0 be opened again, because its
  // divider lies on its left neighbour's. With widths 50, 0 and 30 the right edges are 50, 50 and
  // 80, and x = 52 answers column 1, not 0.
  for (int i = Count(st) - 1; i >= 0; --i) {
    const RECT r = ItemRect(h, st, i);
    if (x >= r.right - kDividerReach && x <= r.right + kDividerReach) return i;
  }
  return -1;
}

// Fills only the fields the caller's mask asks for. The text goes into the caller's own buffer,
// with one byte kept back for the terminator.
void CopyOut(const HeaderItem& item, HDITEM* out) {
  if (out->mask & HDI_WIDTH) out->cxy = item.width;
  if (out->mask & HDI_FORMAT) out->fmt = item.fmt;
  if (out->mask & HDI_LPARAM) out->lParam = item.lParam;
  if ((out->mask & HDI_TEXT) && out->pszText != nullptr && out->cchTextMax > 0) {
    const std::size_t n = FitTextBytes(item.text.data(), item.text.size(), static_cast<std::size_t>(out->cchTextMax - 1));
    std::memcpy(out->pszText, item.text.data(), n);
    out->pszText[n] = '\0';
  }
}

// Fields outside the mask keep their values, so a new item without HDI_WIDTH stays 0 wide. A
// negative width becomes 0, which keeps the sums in ItemRect from running backwards; the text is
// copied, so the caller's buffer need not outlive the call.
void CopyIn(HeaderItem& item, const HDITEM& in) {
  if (in.mask & HDI_WIDTH) item.width = std::max(0, in.cxy);
  if (in.mask & HDI_FORMAT) item.fmt = in.fmt;
  if (in.mask & HDI_LPARAM) item.lParam = in.lParam;
  if (in.mask & HDI_TEXT) item.text = in.pszText != nullptr ? in.pszText : "";
}

LRESULT Notify(HWND h, UINT code, int i, HDITEM* item) {
  NMHEADER nm;
  nm.iItem = i;
  nm.pitem = item;
  return SendNotify(h, code, &nm.hdr);
}

// A change of item i, unless the parent refuses it (HDN_ITEMCHANGING).
bool Change(HWND h, int i, const HDITEM& change) {
  HeaderState* st = StateOfHeader(h);
  if (st == nullptr || i < 0 || i >= Count(*st)) return false;
  // The parent is shown a copy, so whatever it writes there is dropped: it can refuse the change
  // but not alter it.
  HDITEM asked = change;
  if (Notify(h, HDN_ITEMCHANGING, i, &asked) != 0) return false;
  // The parent's handler may have destroyed the window or deleted columns, so the state is fetched
  // and the index checked again before anything is written.
  if ((st = StateOfHeader(h)) == nullptr || i >= Count(*st)) return false;
  CopyIn(st->items[static_cast<std::size_t>(i)], change);
  InvalidateRect(h, nullptr, TRUE);
  HDITEM now = change;
  Notify(h, HDN_ITEMCHANGED, i, &now);
  return true;
}

void Paint(HWND h, HDC hdc) {
  HeaderState* st = StateOfHeader(h);
  WndNode* n = NodeOf(h);
  if (st == nullptr || n == nullptr) return;
  const RECT c = ClientRectOf(h);
  const HGDIOBJ font = SelectControlFont(h, hdc);
  const int mode = SetBkMode(hdc, TRANSPARENT);
  const COLORREF color = SetTextColor(hdc, GetSysColor(NodeEnabled(n) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  LONG x = 0;
  for (int i = 0; i < Count(*st); ++i) {
    const HeaderItem& item = st->items[static_cast<std::size_t>(i)];
    RECT r{x, c.top, x + item.width, c.bottom};
    // Moved on before the width check, so an empty column is skipped without disturbing where the
    // next one starts.
    x = r.right;
    if (r.right <= r.left) continue;
    const bool down = i == st->pressed && st->pressedIn;
    RECT face = r;
    FillRect(hdc, &face, GetSysColorBrush(COLOR_3DFACE));
    DrawEdge(hdc, &face, down ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT | BF_ADJUST | (down ? BF_FLAT : 0));
    const int margin = CellTextMargin(hdc, item.text, item.width, kTextMargin);
    // A title held down moves its text one pixel right and down to go with the sunken edge.
    RECT text{r.left + margin + (down ? 1 : 0), r.top + (down ? 1 : 0), r.right - margin, r.bottom};
    const UINT align = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT
                       : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                    : DT_LEFT;
    DrawCellText(hdc, item.text, text, align);
  }
  if (x < c.right) {  // the rest of the row
    RECT rest{x, c.top, c.right, c.bottom};
    FillRect(hdc, &rest, GetSysColorBrush(COLOR_3DFACE));
    DrawEdge(hdc, &rest, EDGE_RAISED, BF_RECT);
  }
  SetTextColor(hdc, color);
  SetBkMode(hdc, mode);
  SelectObject(hdc, font);
}

// Ends a drag or a title press. With notify, a drag sends HDN_ENDTRACK with the final width, and a
// title sends HDN_ITEMCLICK only if the mouse is still on it.
void EndTrack(HWND h, bool notify) {
  HeaderState* st = StateOfHeader(h);
  if (st == nullptr) return;
  const int track = st->track, pressed = st->pressed;
  const bool in = st->pressedIn;
  // The state is cleared before any notification goes out, so a handler that causes another
  // EndTrack finds nothing left to end.
  st->track = -1;
  st->pressed = -1;
  st->pressedIn = false;
  if (pressed >= 0) InvalidateRect(h, nullptr, TRUE);
  if (!notify) return;
  if (track >= 0 && track < Count(*st)) {
    HDITEM item;
    item.mask = HDI_WIDTH;
    item.cxy = st->items[static_cast<std::size_t>(track)].width;
    Notify(h, HDN_ENDTRACK, track, &item);
  } else if (pressed >= 0 && in) {
    Notify(h, HDN_ITEMCLICK, pressed, nullptr);
  }
}

LRESULT HeaderProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  HeaderState* st = StateOfHeader(h);
  switch (message) {
    case WM_NCCREATE:
      MakeState<HeaderState>(h);
      return DefWindowProc(h, message, wParam, lParam);
    case WM_PAINT:
      return PaintControl(h, [h](HDC hdc) { Paint(h, hdc); });
    case WM_ERASEBKGND:
      // Paint covers the whole row itself, titles and remainder, so erasing first would only add
      // flicker.
      return 1;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second press of a quick pair arrives as this message;
    // handled as a plain press, it still counts as a click.
    case WM_LBUTTONDBLCLK: {
      if (st == nullptr) return 0;
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const int divider = DividerAt(h, *st, p.x);
      if (divider >= 0) {
        HDITEM item;
        item.mask = HDI_WIDTH;
        item.cxy = st->items[static_cast<std::size_t>(divider)].width;
        if (Notify(h, HDN_BEGINTRACK, divider, &item) != 0 || (st = StateOfHeader(h)) == nullptr) return 0;
        st->track = divider;
        st->trackStartX = p.x;
        // Read back after HDN_BEGINTRACK, so a width the parent wrote into the item becomes the
        // start of the drag.
        st->trackStartWidth = item.cxy;
        SetCapture(h);
        return 0;
      }
      const int i = ItemAt(h, *st, p);
      if (i >= 0 && (NodeOf(h)->style & HDS_BUTTONS)) {
        st->pressed = i;
        st->pressedIn = true;
        InvalidateRect(h, nullptr, TRUE);
        SetCapture(h);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (st == nullptr || GetCapture() != h) return 0;
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (st->track >= 0) {
        HDITEM item;
        item.mask = HDI_WIDTH;
        // Reckoned from the start of the drag, not from the last move, so a refused or clamped
        // step leaves no drift. Pressed at x = 78 on a column 80 wide, x = 98 gives 100, and x =
        // -20 gives -18, held at 0.
        item.cxy = std::max(0, st->trackStartWidth + p.x - st->trackStartX);
        if (item.cxy == st->items[static_cast<std::size_t>(st->track)].width) return 0;
        const int track = st->track;
        // The answer is not looked at, but the item is the parent's to edit: a cxy changed here is
        // the width Change then applies. Refusing a step is done through HDN_ITEMCHANGING.
        Notify(h, HDN_TRACK, track, &item);
        Change(h, track, item);
      } else if (st->pressed >= 0) {
        // Sliding off the title lifts it and sliding back presses it again; the y test is needed
        // because ItemAt ignores y.
        const bool in = ItemAt(h, *st, p) == st->pressed && p.y >= 0 && p.y < ClientRectOf(h).bottom;
        if (in != st->pressedIn) {
          st->pressedIn = in;
          InvalidateRect(h, nullptr, TRUE);
        }
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (st != nullptr && GetCapture() == h) {
        // Must come before the capture is released: WM_CAPTURECHANGED calls EndTrack without
        // notifying, which would swallow the click or HDN_ENDTRACK. The capture is tested again
        // afterwards because the parent's handler may have moved it.
        EndTrack(h, true);
        if (GetCapture() == h) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      // The capture went elsewhere in the middle of a press: a dragged column keeps the width it
      // has reached, and the parent gets neither HDN_ENDTRACK nor a click.
      EndTrack(h, false);
      return 0;
    case HDM_GETITEMCOUNT:
      return st != nullptr ? Count(*st) : 0;
    case HDM_INSERTITEM: {
      const auto* in = reinterpret_cast<const HDITEM*>(lParam);
      // Cast through a signed type so that a negative index stays negative and is refused. Here an
      // index equal to the count is valid and appends.
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || in == nullptr || i < 0 || i > Count(*st)) return -1;
      HeaderItem item;
      CopyIn(item, *in);
      st->items.insert(st->items.begin() + i, item);
      InvalidateRect(h, nullptr, TRUE);
      return i;
    }
    case HDM_DELETEITEM: {
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || i < 0 || i >= Count(*st)) return FALSE;
      st->items.erase(st->items.begin() + i);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case HDM_GETITEM: {
      auto* out = reinterpret_cast<HDITEM*>(lParam);
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || out == nullptr || i < 0 || i >= Count(*st)) return FALSE;
      CopyOut(st->items[static_cast<std::size_t>(i)], out);
      return TRUE;
    }
    case HDM_SETITEM: {
      const auto* in = reinterpret_cast<const HDITEM*>(lParam);
      if (in == nullptr) return FALSE;
      // Change checks the window's state and the index, and answers FALSE also when the parent
      // refuses.
      return Change(h, static_cast<int>(static_cast<std::intptr_t>(wParam)), *in);
    }
    case HDM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || r == nullptr || i < 0 || i >= Count(*st)) return FALSE;
      *r = ItemRect(h, *st, i);
      return TRUE;
    }
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

void RegisterHeaderClass() {
  RegisterWindowClass(WNDCLASSINFO{"SysHeader32", CS_DBLCLKS, CLR_NONE, [] { return static_cast<CWnd*>(new CHeaderCtrl); },
                                   HeaderProc});
}

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("SysHeader32", nullptr, dwStyle, rect, pParentWnd, nID);
}
// This and the methods below only send the matching message, so they hold no state of their own
// and answer just as a direct SendMessage would.
int CHeaderCtrl::GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, HDM_GETITEMCOUNT, 0, 0)); }
BOOL CHeaderCtrl::GetItem(int nPos, HDITEM* pHeaderItem) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_GETITEM, static_cast<WPARAM>(static_cast<std::intptr_t>(nPos)),
                                         reinterpret_cast<LPARAM>(pHeaderItem)));
}
BOOL CHeaderCtrl::SetItem(int nPos, HDITEM* pHeaderItem) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_SETITEM, static_cast<WPARAM>(static_cast<std::intptr_t>(nPos)),
                                         reinterpret_cast<LPARAM>(pHeaderItem)));
}
int CHeaderCtrl::InsertItem(int nPos, HDITEM* phdi) {
  return static_cast<int>(::SendMessage(m_hWnd, HDM_INSERTITEM, static_cast<WPARAM>(static_cast<std::intptr_t>(nPos)),
                                        reinterpret_cast<LPARAM>(phdi)));
}
BOOL CHeaderCtrl::DeleteItem(int nPos) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_DELETEITEM, static_cast<WPARAM>(static_cast<std::intptr_t>(nPos)), 0));
}
BOOL CHeaderCtrl::GetItemRect(int nIndex, RECT* lpRect) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, HDM_GETITEMRECT, static_cast<WPARAM>(static_cast<std::intptr_t>(nIndex)),
                                         reinterpret_cast<LPARAM>(lpRect)));
}
