// The "ComboBox" class (drop lists), its dropped list "ComboLBox" and CComboBox.
#include "platform/controls/lists/ComboBox.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Dc.h"
#include "platform/dialog/Dialog.h"
#include "platform/window/Look.h"
#include "platform/controls/lists/ListData.h"
#include "platform/controls/ScrollBar.h"

namespace {

constexpr int kBoxHeight = kFontHeight + 6;  // the closed box: the text and the sunken edge

// The one state behind both windows: ComboProc finds it from the box, DropProc through ComboOf. A
// pointer to it must be fetched again after NotifyParent or anything else that can run the
// parent's code, because the parent may destroy the combo box there.
struct ComboState : WndState {
  ListData data;        // data.top belongs to the dropped list
  // Set once in WM_NCCREATE, before the box shrinks to kBoxHeight; DropRows turns it into whole
  // rows.
  int listHeight = 0;   // the dropped list's room, from the template
  HWND drop = nullptr;  // the dropped list while it shows
  // Kept apart from data.sel, so that moving through the open list commits nothing: CloseUp makes
  // a row the selection, or drops it when given -1. -1 here means no row is lit.
  int highlight = -1;   // its lit row
  bool focus = false;
  bool fromBox = false;       // the button that dropped the list is still held
  bool movedIntoList = false; // ... and has been over the rows
  int lead = -1;              // a lead byte typed, waiting for its trail byte
};

struct DropState : WndState {
  HWND combo = nullptr;
  int part = kPartNone;  // the part of its scroll bar held
  // The distance from the thumb's top to the point where it was pressed; it has a meaning only
  // while part is kPartThumb.
  int thumbOffset = 0;
};

ComboState* StateOfCombo(HWND h) { return StateOf<ComboState>(h); }

void Redraw(HWND h) { InvalidateRect(h, nullptr, TRUE); }

// The dropped list's geometry: its rows, the rows' area and its scroll bar (empty without one).
struct DropLayout {
  int rows = 1;
  RECT area;
  RECT bar;
  ScrollData data;
};

// The smaller of the item count and the whole rows that fit, but at least one. With room for 5
// rows, 3 items give 3, 20 items give 5, and an empty list still gives 1, so the window never has
// zero height.
int DropRows(const ComboState& st) {
  const int room = std::max(1, st.listHeight / kListItemHeight);
  return std::max(1, std::min(st.data.Count(), room));
}

// Computed afresh for each paint and mouse message, so it follows items added or removed while the
// list shows. With 20 items and 5 rows the scroll range is 0 to 19 with a page of 5.
DropLayout LayoutOf(HWND drop, const ComboState& st) {
  DropLayout l;
  l.rows = DropRows(st);
  l.area = ClientRectOf(drop);
  l.data.min = 0;
  l.data.max = std::max(0, st.data.Count() - 1);
  l.data.page = l.rows;
  l.data.pos = st.data.top;
  // The bar takes its width from the right of the rows' area, so painting and hit tests on the
  // rows stop where the bar begins.
  if (st.data.Count() > l.rows) {
    const int w = GetSystemMetrics(SM_CXVSCROLL);
    l.bar = RECT{l.area.right - w, l.area.top, l.area.right, l.area.bottom};
    l.area.right = l.bar.left;
  }
  return l;
}

void RedrawDrop(const ComboState& st) {
  if (st.drop != nullptr) InvalidateRect(st.drop, nullptr, TRUE);
}

// Scrolls without touching the highlight, so the lit row can go out of view. Callers may pass any
// value: it is held between 0 and the last useful top row, and an unchanged top costs no repaint.
void SetDropTop(HWND combo, int top) {
  ComboState* st = StateOfCombo(combo);
  if (st == nullptr || st->drop == nullptr) return;
  top = std::max(0, std::min(top, st->data.MaxTop(DropRows(*st))));
  if (top == st->data.top) return;
  st->data.top = top;
  RedrawDrop(*st);
}

// Lights a row of the open list and scrolls it into view. An index out of range goes to the
// nearest end, so -1 lights row 0. The selection stays as it was and the parent hears nothing.
void MoveHighlight(HWND combo, int to) {
  ComboState* st = StateOfCombo(combo);
  if (st == nullptr || st->drop == nullptr || st->data.Count() == 0) return;
  to = std::max(0, std::min(to, st->data.Count() - 1));
  st->highlight = to;
  st->data.top = st->data.TopToShow(to, DropRows(*st));
  RedrawDrop(*st);
}

// The list closes; a row chosen (not -1) becomes the selection.
void CloseUp(HWND combo, int choice) {
  // Does nothing when no list shows, so callers need not check first.
  ComboState* st = StateOfCombo(combo);
  if (st == nullptr || st->drop == nullptr) return;
  const HWND drop = st->drop;
  // Cleared before the capture is released and the window destroyed: both can bring
  // WM_CAPTURECHANGED to DropProc, which would call CloseUp again. With drop already null, ComboOf
  // finds no combo and the second call never starts.
  st->drop = nullptr;
  st->fromBox = st->movedIntoList = false;
  if (GetCapture() == drop) ReleaseCapture();
  DestroyWindow(drop);
  Redraw(combo);
  NotifyParent(combo, CBN_CLOSEUP);
  // The parent may have destroyed the combo or changed its items during CBN_CLOSEUP, so the state
  // is fetched and the choice checked only now. Choosing the row already selected sends no
  // CBN_SELCHANGE.
  if ((st = StateOfCombo(combo)) == nullptr || !st->data.Valid(choice) || choice == st->data.sel) return;
  // Stored before the notification, so a parent that asks for CB_GETCURSEL in its CBN_SELCHANGE
  // handler gets the new row.
  st->data.sel = choice;
  Redraw(combo);
  NotifyParent(combo, CBN_SELCHANGE);
}

void Drop(HWND combo) {
  ComboState* st = StateOfCombo(combo);
  WndNode* n = NodeOf(combo);
  if (st == nullptr || n == nullptr || st->drop != nullptr || !NodeEnabled(n)) return;
  NotifyParent(combo, CBN_DROPDOWN);  // the parent may fill the list now
  // Everything below, the height above all, is worked out after the notification, so that items
  // the parent has just added count.
  if ((st = StateOfCombo(combo)) == nullptr || (n = NodeOf(combo)) == nullptr) return;
  const RECT box = NodeScreenRect(n);
  const int width = box.right - box.left;
  const int height = DropRows(*st) * kListItemHeight + 2;  // the border
  int y = box.bottom;
  // The list opens upwards only if it would cross the screen's bottom and fits above the box. On a
  // screen 600 high, a box from 560 to 580 with a list of 100 would reach 680, so the list starts
  // at 460. If neither side has room it stays below.
  if (y + height > GetSystemMetrics(SM_CYSCREEN) && box.top - height >= 0) y = box.top - height;
  WndNode* top = TopLevelOf(n);
  // The combo goes along as the creation parameter, which DropProc stores in WM_NCCREATE. The
  // window is created hidden, and until st->drop is set below ComboOf returns null for it, so it
  // neither paints rows nor reacts to the mouse.
  const HWND drop = CreateWindowEx(0, kComboListClass, "", WS_POPUP | WS_BORDER, box.left, y, width, height,
                                   top != nullptr ? top->hwnd : nullptr, nullptr, combo);
  if (drop == nullptr || (st = StateOfCombo(combo)) == nullptr) return;
  st->drop = drop;
  st->highlight = st->data.sel;
  // Without a selection (-1) the list opens at its first row.
  st->data.top = st->data.TopToShow(std::max(0, st->data.sel), DropRows(*st));
  // Shown without activation: if the focus left the combo box, its WM_KILLFOCUS would close the
  // list at once.
  SetWindowPos(drop, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // With the capture the list also gets clicks outside itself, which is how it knows to close, and
  // the release of the button that dropped it.
  SetCapture(drop);
  Redraw(combo);
}

// The selection changed from the closed box.
void Select(HWND combo, int i) {
  // Used by the keyboard while the list is closed: each real change is committed and reported at
  // once. An index out of range goes to the nearest end, and an unchanged one is not reported.
  ComboState* st = StateOfCombo(combo);
  if (st == nullptr || st->data.Count() == 0) return;
  i = std::max(0, std::min(i, st->data.Count() - 1));
  if (i == st->data.sel) return;
  st->data.sel = i;
  Redraw(combo);
  NotifyParent(combo, CBN_SELCHANGE);
}

void PaintBox(HWND h, HDC hdc) {
  WndNode* n = NodeOf(h);
  if (n == nullptr || StateOfCombo(h) == nullptr) return;
  const HBRUSH brush = ControlColors(h, hdc, WM_CTLCOLORLISTBOX);
  ComboState* st = StateOfCombo(h);
  if (st == nullptr) return;
  const bool enabled = NodeEnabled(n);
  RECT inner = ClientRectOf(h);
  DrawEdge(hdc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillControlBackground(h, hdc, inner, brush);
  // The max keeps the button inside the edge when the box is narrower than a scroll bar.
  RECT button{std::max(inner.left, inner.right - GetSystemMetrics(SM_CXVSCROLL)), inner.top, inner.right, inner.bottom};
  DrawFrameControl(hdc, &button, DFC_SCROLL,
                   DFCS_SCROLLDOWN | (st->drop != nullptr ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
  RECT field{inner.left + 1, inner.top + 1, button.left - 1, inner.bottom - 1};
  // While the list shows, the highlight is drawn on its rows instead, so the box itself is not
  // lit.
  const bool lit = st->focus && st->drop == nullptr && enabled;
  if (lit) FillRect(hdc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
  if (st->data.Valid(st->data.sel)) {
    const HGDIOBJ font = SelectControlFont(h, hdc);
    const int mode = SetBkMode(hdc, TRANSPARENT);
    // An enabled, unlit box keeps the text colour that the device context has after ControlColors.
    const COLORREF old = SetTextColor(hdc, !enabled ? GetSysColor(COLOR_GRAYTEXT)
                                           : lit    ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                    : GetTextColor(hdc));
    RECT text{field.left + 2, field.top, field.right - 1, field.bottom};
    DrawCellText(hdc, st->data.items[static_cast<std::size_t>(st->data.sel)].text, text, DT_LEFT);
    SetTextColor(hdc, old);
    SetBkMode(hdc, mode);
    SelectObject(hdc, font);
  }
  if (lit) DrawFocusRect(hdc, &field);
}

void KeyDown(HWND h, UINT vk) {
  ComboState* st = StateOfCombo(h);
  if (st == nullptr) return;
  const bool dropped = st->drop != nullptr;
  // With the list open, Enter and F4 take the lit row and Escape keeps the old selection. With it
  // closed, F4 opens it and the other two do nothing.
  if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_F1 + 3) {  // F4 drops or chooses
    if (dropped)
      CloseUp(h, vk == VK_ESCAPE ? -1 : st->highlight);
    else if (vk != VK_RETURN && vk != VK_ESCAPE)
      Drop(h);
    return;
  }
  // A page in the open list is one row less than it shows, so one row stays in view: 5 rows move
  // by 4. In the closed box a page is a single row.
  const int page = dropped ? std::max(1, DropRows(*st) - 1) : 1;
  // The move starts from the lit row when the list is open and from the selection when it is
  // closed. A negative result means that the key moves nothing.
  const int to = RowForKey(vk, dropped ? st->highlight : st->data.sel, st->data.Count(), page, true);
  if (to < 0) return;
  if (dropped)
    MoveHighlight(h, to);
  else
    Select(h, to);
}

void Char(HWND h, BYTE b) {
  ComboState* st = StateOfCombo(h);
  std::string ch;
  // A lead byte is kept in st->lead and ends the call here; the search runs once the trail byte
  // has completed the character.
  if (st == nullptr || !TypedChar(st->lead, b, ch)) return;
  const bool dropped = st->drop != nullptr;
  // The search is for the one character just typed, not for a word built up over several keys.
  const int i = st->data.FindPrefix(dropped ? st->highlight : st->data.sel, ch);
  if (i < 0) return;
  if (dropped)
    MoveHighlight(h, i);
  else
    Select(h, i);
}

LRESULT ComboProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_NCCREATE has made the state, hence the checks below. The cases that go on after
  // a notification fetch it again.
  ComboState* st = StateOfCombo(h);
  switch (message) {
    case WM_NCCREATE: {
      ComboState* made = MakeState<ComboState>(h);
      // The height given at creation covers the box and its dropped list together. What exceeds
      // the box becomes the list's room, never less than one row.
      if (const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam))
        made->listHeight = std::max(kListItemHeight, cs->cy - kBoxHeight);
      if (WndNode* n = NodeOf(h)) n->style &= ~(WS_VSCROLL | WS_HSCROLL);  // the dropped list's, not the box's
      return DefWindowProc(h, message, wParam, lParam);
    }
    case WM_CREATE: {  // the box keeps the font's height; the rest of the template's was the list's
      WndNode* n = NodeOf(h);
      if (n != nullptr)
        SetWindowPos(h, nullptr, 0, 0, n->rect.right - n->rect.left, kBoxHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      return 0;
    }
    case WM_DESTROY:
      // Unlike CloseUp this sends the parent no CBN_CLOSEUP. The handle is cleared first, so
      // messages from the dying list no longer reach this state.
      if (st != nullptr && st->drop != nullptr) {
        const HWND drop = st->drop;
        st->drop = nullptr;
        DestroyWindow(drop);
      }
      return 0;
    case WM_PAINT:
      return PaintControl(h, [h](HDC hdc) { PaintBox(h, hdc); });
    case WM_ERASEBKGND:
      // PaintBox covers the whole client area itself, so erasing first would only flicker.
      return 1;
    case WM_GETDLGCODE: {
      UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      if (st != nullptr && st->drop != nullptr && msg != nullptr && msg->message == WM_KEYDOWN &&
          (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        code |= DLGC_WANTALLKEYS;  // Enter and Escape close the list, not the dialog
      return code;
    }
    case WM_ENABLE:
      // A disabled box must not keep an open list; -1 leaves the selection alone.
      if (wParam == 0) CloseUp(h, -1);
      Redraw(h);
      return 0;
    case WM_SETFOCUS:
      if (st == nullptr) return 0;
      st->focus = true;
      Redraw(h);
      NotifyParent(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (st == nullptr) return 0;
      // The list goes first, so the parent gets CBN_CLOSEUP before CBN_KILLFOCUS. The state is
      // fetched again because the parent may act on the first of them.
      CloseUp(h, -1);
      if ((st = StateOfCombo(h)) == nullptr) return 0;
      st->focus = false;
      // Half of a double-byte character must not join with a byte typed after the focus returns.
      st->lead = -1;
      Redraw(h);
      NotifyParent(h, CBN_KILLFOCUS);
      return 0;
    case WM_CANCELMODE:
      CloseUp(h, -1);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != h) SetFocus(h);
      // Focus handlers may destroy the combo or send the focus elsewhere; a list dropped without
      // the focus would get no keys and no WM_KILLFOCUS to close it.
      if ((st = StateOfCombo(h)) == nullptr || GetFocus() != h) return 0;
      Drop(h);
      if ((st = StateOfCombo(h)) != nullptr && st->drop != nullptr) {
        // The list now holds the capture, so the release of this press arrives in DropProc, which
        // needs the flag to tell a plain click on the box from a choice.
        st->fromBox = true;
        st->movedIntoList = false;
      }
      return 0;
    case WM_MOUSEWHEEL:
      // One notch of 120 scrolls three rows: +120 moves the top up by 3, -240 down by 6. The
      // division comes first, so a delta smaller than a notch gives 0. A closed box ignores the
      // wheel and keeps its selection.
      if (st != nullptr && st->drop != nullptr) SetDropTop(h, st->data.top - static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA * 3);
      return 0;
    case WM_KEYDOWN:
      KeyDown(h, static_cast<UINT>(wParam));
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_DOWN || wParam == VK_UP) {  // Alt with an arrow drops or closes
        // Closing this way takes the lit row, as F4 does.
        if (st != nullptr && st->drop != nullptr)
          CloseUp(h, st->highlight);
        else
          Drop(h);
        return 0;
      }
      return DefWindowProc(h, message, wParam, lParam);
    case WM_CHAR:
      Char(h, static_cast<BYTE>(wParam));
      return 0;
    case WM_SETTEXT:
      return CB_ERR;  // a drop list shows only its items
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      const std::string text = st != nullptr && st->data.Valid(st->data.sel)
                                   ? st->data.items[static_cast<std::size_t>(st->data.sel)].text
                                   : std::string();
      if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
      if (wParam == 0 || lParam == 0) return 0;
      // wParam counts the terminating zero, so one byte is set aside for it: a buffer of 5 gets at
      // most 4 bytes of text.
      const std::size_t n = FitTextBytes(text.data(), text.size(), wParam - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      if (st == nullptr) return CB_ERR;
      // -1 appends. The cast through intptr_t keeps a negative index negative.
      const int at = st->data.Insert(message == CB_ADDSTRING ? -1 : static_cast<int>(static_cast<std::intptr_t>(wParam)),
                                     reinterpret_cast<LPCSTR>(lParam));
      if (at < 0) return CB_ERR;
      // The lit item keeps its light when a row goes in at or above it: with row 3 lit, an
      // insertion at 2 moves the light to 4. A closed list needs no such care, since Drop sets the
      // highlight anew.
      if (st->drop != nullptr && st->highlight >= at) ++st->highlight;
      RedrawDrop(*st);
      return at;
    }
    case CB_DELETESTRING: {
      if (st == nullptr) return CB_ERR;
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      // Noted before Delete, which may change the selection.
      const bool wasSel = i == st->data.sel;
      const int left = st->data.Delete(i);
      if (left < 0) return CB_ERR;
      // Deleting the lit row leaves none lit; deleting one above it moves the light up with its
      // item, from 4 to 3 when row 2 goes.
      if (st->highlight == i)
        st->highlight = -1;
      else if (st->highlight > i)
        --st->highlight;
      RedrawDrop(*st);
      if (wasSel) Redraw(h);
      return left;
    }
    case CB_RESETCONTENT:
      if (st == nullptr) return 0;
      st->data.Reset();
      st->highlight = -1;
      RedrawDrop(*st);
      Redraw(h);
      return CB_OKAY;
    case CB_SETCURSEL: {
      if (st == nullptr) return CB_ERR;
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      // -1 is allowed and clears the selection. Setting it by message sends no CBN_SELCHANGE,
      // which is kept for the user's own choices.
      if (i != -1 && !st->data.Valid(i)) return CB_ERR;
      st->data.sel = i;
      if (st->drop != nullptr) MoveHighlight(h, i);
      Redraw(h);
      // Clearing answers CB_ERR although it succeeded, so that value alone does not mean failure.
      return i == -1 ? CB_ERR : i;
    }
    case CB_GETCURSEL:
      return st != nullptr && st->data.sel >= 0 ? st->data.sel : CB_ERR;
    case CB_GETCOUNT:
      return st != nullptr ? st->data.Count() : 0;
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || !st->data.Valid(i)) return CB_ERR;
      const std::string& t = st->data.items[static_cast<std::size_t>(i)].text;
      // The message carries no buffer size: the caller must have room for the CB_GETLBTEXTLEN
      // length plus one byte for the zero.
      if (message == CB_GETLBTEXT && lParam != 0) std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case CB_GETITEMDATA:
    case CB_SETITEMDATA: {
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || !st->data.Valid(i)) return CB_ERR;
      ListItem& item = st->data.items[static_cast<std::size_t>(i)];
      if (message == CB_GETITEMDATA) return static_cast<LRESULT>(item.data);
      item.data = static_cast<UINT_PTR>(lParam);
      return CB_OKAY;
    }
    case CB_SHOWDROPDOWN:
      if (wParam != 0)
        Drop(h);
      else
        CloseUp(h, -1);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return st != nullptr && st->drop != nullptr;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r == nullptr || st == nullptr) return CB_ERR;
      WndNode* drop = NodeOf(st->drop);
      *r = drop != nullptr ? NodeScreenRect(drop) : RECT{};
      return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      // -1 asks for the closed box; other values get the common row height, without a check that
      // the item exists.
      return static_cast<std::intptr_t>(wParam) == -1 ? kBoxHeight : kListItemHeight;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

// ---------------------------------------------------------------------------------------
// The dropped list: it holds the mouse while it shows; the keys go to the combo box.

ComboState* ComboOf(HWND drop, HWND* pCombo = nullptr) {
  // Gives the state only while the combo still counts this window as its list, so null means that
  // the list is being created or closed, or that the combo is gone. pCombo may be filled in even
  // then, so callers test the result first.
  DropState* ds = StateOf<DropState>(drop);
  if (ds == nullptr) return nullptr;
  if (pCombo != nullptr) *pCombo = ds->combo;
  ComboState* st = StateOfCombo(ds->combo);
  return st != nullptr && st->drop == drop ? st : nullptr;
}

void PaintDrop(HWND drop, HDC hdc) {
  ComboState* st = ComboOf(drop);
  if (st == nullptr) return;
  const DropLayout l = LayoutOf(drop, *st);
  RECT all = ClientRectOf(drop);
  FillRect(hdc, &all, GetSysColorBrush(COLOR_WINDOW));
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  PaintListRows(drop, hdc, l.area, st->data, st->highlight, -1, true);
  if (!IsRectEmpty(&l.bar)) PaintScrollBar(hdc, l.bar, true, l.data, true);
}

// Page steps move by all the visible rows, one more than the keyboard's page. SetDropTop holds the
// result in range, so no step needs its own limit.
void DropScroll(HWND drop, HWND combo, int part) {
  ComboState* st = ComboOf(drop);
  if (st == nullptr) return;
  const int rows = DropRows(*st), top = st->data.top;
  switch (part) {
    case kPartLineUp:
      SetDropTop(combo, top - 1);
      break;
    case kPartLineDown:
      SetDropTop(combo, top + 1);
      break;
    case kPartPageUp:
      SetDropTop(combo, top - rows);
      break;
    case kPartPageDown:
      SetDropTop(combo, top + rows);
      break;
    default:
      break;
  }
}

LRESULT DropProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      DropState* ds = MakeState<DropState>(h);
      if (const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam)) ds->combo = static_cast<HWND>(cs->lpCreateParams);
      return DefWindowProc(h, message, wParam, lParam);
    }
    case WM_PAINT:
      return PaintControl(h, [h](HDC hdc) { PaintDrop(h, hdc); });
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      // A click on the list must not activate it, or the box would lose the focus and close the
      // list before the release could choose a row.
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: {
      HWND combo = nullptr;
      ComboState* st = ComboOf(h, &combo);
      DropState* ds = StateOf<DropState>(h);
      if (st == nullptr || ds == nullptr) return 0;
      // The capture also brings points outside the window, so the coordinates can be negative and
      // are read as signed.
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const DropLayout l = LayoutOf(h, *st);
      const ScrollLayout bar = ScrollLayoutOf(l.bar, true, l.data, true);
      // A drag takes every mouse message until the release, so the rows under the pointer are
      // neither lit nor chosen. If the thumb's top was 20 and it was pressed at 26, the offset is
      // 6, and the mouse at 40 puts the top at 34.
      if (ds->part == kPartThumb) {  // the thumb dragged
        if (message == WM_MOUSEMOVE) SetDropTop(combo, ScrollPosFromThumb(bar, l.data, p.y - ds->thumbOffset));
        if (message == WM_LBUTTONUP) ds->part = kPartNone;
        return 0;
      }
      if (message == WM_LBUTTONUP) ds->part = kPartNone;
      const int row = ListRowAt(l.area, st->data, p);
      if (message == WM_MOUSEMOVE) {
        // The light follows the mouse with or without a button held; off the rows the last lit row
        // stays lit.
        if (row >= 0 && row != st->highlight) {
          st->highlight = row;
          RedrawDrop(*st);
        }
        // This allows press, drag and release as one gesture: once the held button has been over a
        // row, its release may choose.
        if (row >= 0 && (wParam & MK_LBUTTON)) st->movedIntoList = true;
        return 0;
      }
      if (message == WM_LBUTTONUP) {
        // A release chooses if the press began in the list, or began on the box and was dragged
        // over the rows. After a plain click on the box the list stays open, and clearing fromBox
        // lets the next click on a row choose it.
        if (row >= 0 && (!st->fromBox || st->movedIntoList))
          CloseUp(combo, row);
        else
          st->fromBox = false;  // the click that dropped the list: it stays
        return 0;
      }
      // A button down: on the scroll bar, on a row, or elsewhere (which closes the list).
      st->fromBox = false;
      // The bar is tested before the rows. A press on the thumb starts a drag; one on another part
      // scrolls a single step.
      if (!IsRectEmpty(&l.bar) && PtInRect(&l.bar, p)) {
        const int part = ScrollPartAt(bar, p);
        if (part == kPartThumb) {
          ds->part = kPartThumb;
          ds->thumbOffset = p.y - bar.thumb.top;
        } else {
          DropScroll(h, combo, part);
        }
        return 0;
      }
      // A press only lights the row, and the release chooses it, so the user can still slide to
      // another one.
      if (PtInRect(&l.area, p)) {
        if (row >= 0 && row != st->highlight) {
          st->highlight = row;
          RedrawDrop(*st);
        }
        return 0;
      }
      CloseUp(combo, -1);  // the click elsewhere closes the list and goes no further
      return 0;
    }
    case WM_CAPTURECHANGED: {
      HWND combo = nullptr;
      // lParam is the window that takes the capture. Without the capture the list would miss
      // clicks outside it and could stay open, so it closes with the selection unchanged.
      if (ComboOf(h, &combo) != nullptr && reinterpret_cast<HWND>(lParam) != h) CloseUp(combo, -1);
      return 0;
    }
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

void RegisterComboBoxClass() {
  // Both classes must be registered before a combo box is used, since Drop creates its list by
  // class name.
  RegisterWindowClass(WNDCLASSINFO{"ComboBox", CS_DBLCLKS, CLR_NONE, [] { return static_cast<CWnd*>(new CComboBox); },
                                   ComboProc});
  RegisterWindowClass(WNDCLASSINFO{kComboListClass, 0, CLR_NONE, [] { return new CWnd; }, DropProc});
}

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {
// Widens through the signed type, so that -1 arrives in ComboProc as -1.
WPARAM Index(int i) { return static_cast<WPARAM>(static_cast<std::intptr_t>(i)); }
}  // namespace

// The height of rect is that of the box and the dropped list together; the box shrinks to its own
// height during creation.
BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CComboBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0)); }
int CComboBox::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0)); }
int CComboBox::SetCurSel(int nSelect) { return static_cast<int>(::SendMessage(m_hWnd, CB_SETCURSEL, Index(nSelect), 0)); }
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
  // A bad index comes back as CB_ERR cast to DWORD_PTR, which looks the same as item data of that
  // value.
  return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, CB_GETITEMDATA, Index(nIndex), 0));
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(::SendMessage(m_hWnd, CB_SETITEMDATA, Index(nIndex), static_cast<LPARAM>(dwItemData)));
}
int CComboBox::GetItemHeight(int nIndex) const {
  return static_cast<int>(::SendMessage(m_hWnd, CB_GETITEMHEIGHT, Index(nIndex), 0));
}
int CComboBox::GetLBText(int nIndex, std::string& rString) const {
  // Cleared first, so a bad index leaves the string empty.
  rString.clear();
  const int len = GetLBTextLen(nIndex);
  if (len < 0) return CB_ERR;
  // One byte more than the text, for the zero that CB_GETLBTEXT also copies; the resize below cuts
  // it off again.
  std::string text(static_cast<std::size_t>(len) + 1, '\0');
  ::SendMessage(m_hWnd, CB_GETLBTEXT, Index(nIndex), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(len));
  rString = text;
  return len;
}
int CComboBox::GetLBTextLen(int nIndex) const {
  return static_cast<int>(::SendMessage(m_hWnd, CB_GETLBTEXTLEN, Index(nIndex), 0));
}
void CComboBox::ShowDropDown(BOOL bShowIt) { ::SendMessage(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(::SendMessage(m_hWnd, CB_GETDROPPEDSTATE, 0, 0)); }
void CComboBox::GetDroppedControlRect(RECT* lprect) const {
  ::SendMessage(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
}
int CComboBox::AddString(LPCSTR lpszString) {
  return static_cast<int>(::SendMessage(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
}
int CComboBox::DeleteString(UINT nIndex) { return static_cast<int>(::SendMessage(m_hWnd, CB_DELETESTRING, nIndex, 0)); }
int CComboBox::InsertString(int nIndex, LPCSTR lpszString) {
  return static_cast<int>(::SendMessage(m_hWnd, CB_INSERTSTRING, Index(nIndex), reinterpret_cast<LPARAM>(lpszString)));
}
void CComboBox::ResetContent() { ::SendMessage(m_hWnd, CB_RESETCONTENT, 0, 0); }
