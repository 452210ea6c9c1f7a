// The "Button" class and CButton.
#include "platform/controls/Button.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Dc.h"
#include "platform/dialog/Dialog.h"
#include "platform/gdi/Font.h"
#include "platform/window/Look.h"
#include "platform/controls/ControlsInternal.h"

namespace {

// Implements push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons as one
// window class, with CButton as a thin wrapper that sends messages to it. ButtonProc turns mouse,
// keyboard and focus messages into changes of the window's ButtonState. SetPushed and SetCheck
// store a change and redraw at once; Release ends a press and, if it counts, Click changes the
// check and notifies the parent. Notifications and colour requests can run the parent's code in
// the middle of this, so state pointers are fetched again or left alone afterwards.
constexpr int kBoxSize = 13;
constexpr int kBoxGap = 4;

// Created in WM_NCCREATE and looked up through StateOf, whose result is tested for null at each
// use.
struct ButtonState : WndState {
  UINT check = BST_UNCHECKED;
  // Separate from mouseDown: dragging off the button clears pushed while mouseDown stays set, so
  // dragging back presses it again.
  bool pushed = false;     // drawn held down
  bool focus = false;
  bool mouseDown = false;  // held by the mouse (with the capture)
  bool spaceDown = false;  // held by Space
  // Not owned: BM_SETIMAGE returns the previous handle and nothing here deletes either one.
  HBITMAP image = nullptr;
};

DWORD StyleOf(HWND h) {
  WndNode* n = NodeOf(h);
  // Style 0 also reads as BS_PUSHBUTTON in TypeOf, so a type alone does not prove that the window
  // exists.
  return n != nullptr ? n->style : 0;
}

DWORD TypeOf(HWND h) { return StyleOf(h) & BS_TYPEMASK; }

bool IsPushType(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON; }
bool IsRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsBoxType(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE || IsRadioType(type);
}

bool Enabled(HWND h) {
  WndNode* n = NodeOf(h);
  return n != nullptr && NodeEnabled(n);
}

RECT ClientOf(HWND h) {
  WndNode* n = NodeOf(h);
  // Shifts the client area to the origin: {12, 30, 92, 53} becomes {0, 0, 80, 23}.
  return n != nullptr ? RECT{0, 0, n->client.right - n->client.left, n->client.bottom - n->client.top} : RECT{};
}

std::string TextOf(HWND h) {
  WndNode* n = NodeOf(h);
  return n != nullptr ? n->text : std::string();
}

bool IsMultiLine(HWND h, const std::string& text) {
  return (StyleOf(h) & BS_MULTILINE) != 0 || text.find('\n') != std::string::npos;
}

// Text laid out in a rectangle as the style says; with DT_CALCRECT only measured.
void LayText(HDC hdc, HWND h, const std::string& text, RECT* r, UINT halign, bool disabled, bool measure) {
  const DWORD style = StyleOf(h);
  UINT format = halign;
  const bool multi = IsMultiLine(h, text);
  if (!multi) {
    format |= DT_SINGLELINE;
    // BS_VCENTER is BS_TOP and BS_BOTTOM together, so it serves as the mask for both bits. With
    // neither set the text is centred.
    const DWORD v = style & BS_VCENTER;
    format |= v == BS_TOP ? DT_TOP : v == BS_BOTTOM ? DT_BOTTOM : DT_VCENTER;
  } else {
    // Text that is multi-line only through its line feeds breaks just there; wrapping at words
    // needs BS_MULTILINE.
    if (style & BS_MULTILINE) format |= DT_WORDBREAK;
    // DrawText aligns vertically only for single lines, so several lines are measured and placed
    // by hand. A height of 26 in a room of 40 starts 7 down; a height of 50 starts 5 above and
    // spills equally at both ends.
    RECT m = *r;
    DrawText(hdc, text.data(), static_cast<int>(text.size()), &m, format | DT_CALCRECT);
    const int height = m.bottom - m.top, room = r->bottom - r->top;
    const DWORD v = style & BS_VCENTER;
    const int top = v == BS_TOP ? r->top : v == BS_BOTTOM ? r->bottom - height : r->top + (room - height) / 2;
    r->top = top;
    r->bottom = top + height;
  }
  if (measure) {
    RECT m = *r;
    DrawText(hdc, text.data(), static_cast<int>(text.size()), &m, format | DT_CALCRECT);
    // DT_CALCRECT keeps the left edge: place the measured width by the alignment.
    const int w = m.right - m.left;
    // With r from 0 to 100 and a measured width of 40, centring gives 30 to 70 and right alignment
    // 60 to 100.
    if (halign & DT_CENTER)
      r->left += (r->right - r->left - w) / 2;
    else if (halign & DT_RIGHT)
      r->left = r->right - w;
    r->right = r->left + w;
    // Several lines already got their top and bottom above. For a single line DT_TOP needs no
    // case, as r->top is right already.
    if (!multi) {
      const int hgt = m.bottom - m.top;
      if (format & DT_VCENTER) r->top += (r->bottom - r->top - hgt) / 2;
      else if (format & DT_BOTTOM) r->top = r->bottom - hgt;
      r->bottom = r->top + hgt;
    }
    return;
  }
  DrawTextState(hdc, text.data(), static_cast<int>(text.size()), r, format, disabled);
}

UINT HorizontalAlign(DWORD style, UINT fallback) {
  // BS_CENTER is both horizontal bits together. With neither set the caller's default applies:
  // centred on push buttons, left beside boxes.
  switch (style & BS_CENTER) {
    case BS_LEFT:
      return DT_LEFT;
    case BS_RIGHT:
      return DT_RIGHT;
    case BS_CENTER:
      return DT_CENTER;
    default:
      return fallback;
  }
}

void PaintPush(HWND h, HDC hdc, const ButtonState& st) {
  const DWORD style = StyleOf(h);
  const DWORD type = style & BS_TYPEMASK;
  const bool disabled = !Enabled(h);
  const bool isDefault = type == BS_DEFPUSHBUTTON;
  // A checked push-like box stays down after the press ends. It shifts its content like a pressed
  // button, but its face is drawn with DFCS_CHECKED instead of DFCS_PUSHED.
  const bool down = st.pushed || ((style & BS_PUSHLIKE) && st.check != BST_UNCHECKED);
  RECT r = ClientOf(h);
  // The default button's dark frame takes the outermost pixel, so the face and everything in it
  // move in by one.
  if (isDefault) {
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  RECT face = r;
  if (st.pushed)
    DrawFrameControl(hdc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED | DFCS_FLAT);
  else
    DrawFrameControl(hdc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_CHECKED : 0));
  RECT content = r;
  InflateRect(&content, -3, -3);
  if (down) OffsetRect(&content, 1, 1);
  // With BS_BITMAP set but no image given yet, the text is drawn instead.
  if ((style & BS_BITMAP) && st.image != nullptr) {
    BITMAP bm;
    if (GetObject(st.image, sizeof bm, &bm) != 0) {
      const UINT ha = HorizontalAlign(style, DT_CENTER);
      // A bitmap wider than the content gets a negative offset: 32 in 20 starts 6 to the left, and
      // the clip below trims both sides alike.
      const int x = ha == DT_LEFT ? content.left : ha == DT_RIGHT ? content.right - bm.bmWidth
                                                                  : content.left + (content.right - content.left - bm.bmWidth) / 2;
      const DWORD v = style & BS_VCENTER;
      const int y = v == BS_TOP ? content.top : v == BS_BOTTOM ? content.bottom - bm.bmHeight
                                                               : content.top + (content.bottom - content.top - bm.bmHeight) / 2;
      RECT clip = r;
      InflateRect(&clip, -2, -2);
      // The saved state confines the clip to the bitmap; without the restore it would also apply
      // to what is drawn next.
      const int saved = SaveDC(hdc);
      IntersectClipRect(hdc, clip.left, clip.top, clip.right, clip.bottom);
      DrawBitmapState(hdc, st.image, x, y, disabled);
      RestoreDC(hdc, saved);
    }
  } else {
    const int mode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF color = SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    LayText(hdc, h, TextOf(h), &content, HorizontalAlign(style, DT_CENTER), disabled, false);
    SetTextColor(hdc, color);
    SetBkMode(hdc, mode);
  }
  if (st.focus) {
    RECT f = r;
    InflateRect(&f, -3, -3);
    DrawFocusRect(hdc, &f);
  }
}

void PaintBox(HWND h, HDC hdc, const ButtonState& st, HBRUSH brush) {
  const DWORD style = StyleOf(h);
  const DWORD type = style & BS_TYPEMASK;
  const bool disabled = !Enabled(h);
  const RECT client = ClientOf(h);
  FillControlBackground(h, hdc, client, brush);
  RECT box = client;
  const bool right = (style & BS_LEFTTEXT) != 0;
  // With a client 100 wide the box takes 0 to 13 and the label 17 to 100. BS_LEFTTEXT mirrors
  // this: label 0 to 83, box 87 to 100.
  if (right)
    box.left = box.right - kBoxSize;
  else
    box.right = box.left + kBoxSize;
  // When centred, the box keeps the full client height and DrawFrameControl places the mark within
  // it.
  const DWORD v = style & BS_VCENTER;
  if (v == BS_TOP)
    box.bottom = box.top + kBoxSize;
  else if (v == BS_BOTTOM)
    box.top = box.bottom - kBoxSize;
  UINT state = IsRadioType(type) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (st.check == BST_CHECKED) state |= DFCS_CHECKED;
  if (st.check == BST_INDETERMINATE) state |= DFCS_CHECKED | DFCS_BUTTON3STATE;
  if (st.pushed) state |= DFCS_PUSHED;
  if (disabled) state |= DFCS_INACTIVE;
  DrawFrameControl(hdc, &box, DFC_BUTTON, state);
  RECT text = client;
  if (right)
    text.right = box.left - kBoxGap;
  else
    text.left = box.right + kBoxGap;
  const std::string label = TextOf(h);
  LayText(hdc, h, label, &text, HorizontalAlign(style, DT_LEFT), disabled, false);
  if (st.focus && !label.empty()) {
    RECT f = client;
    if (right)
      f.right = box.left - kBoxGap;
    else
      f.left = box.right + kBoxGap;
    // Measuring with the same area and alignment as the drawn label makes the focus frame fit the
    // text. It then grows by one pixel, and the intersection keeps it inside the client area.
    LayText(hdc, h, label, &f, HorizontalAlign(style, DT_LEFT), disabled, true);
    InflateRect(&f, 1, 1);
    IntersectRect(&f, &f, &client);
    DrawFocusRect(hdc, &f);
  }
}

void PaintGroup(HWND h, HDC hdc, HBRUSH brush) {
  const RECT client = ClientOf(h);
  const std::string label = TextOf(h);
  RECT frame = client;
  // The frame starts half a font height down, so that its top edge runs through the middle of the
  // caption.
  frame.top += kFontHeight / 2;
  DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
  if (label.empty()) return;
  RECT text{client.left + 8, client.top, client.right - 8, client.top + 16};
  // Measured first, so that only the strip behind the caption, two pixels wider on each side, is
  // wiped from the frame line.
  LayText(hdc, h, label, &text, DT_LEFT, false, true);
  RECT back = text;
  InflateRect(&back, 2, 0);
  FillControlBackground(h, hdc, back, brush);
  // Measuring shrank the rectangle to the text, so it is set up afresh for drawing.
  text = RECT{client.left + 8, client.top, client.right - 8, client.top + 16};
  LayText(hdc, h, label, &text, DT_LEFT, !Enabled(h), false);
}

void Paint(HWND h, HDC hdc, UINT action) {
  ButtonState* st = StateOf<ButtonState>(h);
  WndNode* n = NodeOf(h);
  if (st == nullptr || n == nullptr) return;
  const DWORD style = n->style;
  const DWORD type = style & BS_TYPEMASK;
  if (type == BS_OWNERDRAW) {
    ControlColors(h, hdc, WM_CTLCOLORBTN);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(n->id);
    dis.itemAction = action;
    dis.itemState = (st->pushed ? ODS_SELECTED : 0) | (st->focus ? ODS_FOCUS : 0) | (!Enabled(h) ? ODS_DISABLED : 0);
    dis.hwndItem = h;
    dis.hDC = hdc;
    dis.rcItem = ClientOf(h);
    const HWND parent = GetParent(h);
    // The structure lives on this stack frame, so the receiver may use it only during the call.
    if (parent != nullptr) SendMessage(parent, WM_DRAWITEM, n->id, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  const HGDIOBJ oldFont = SelectControlFont(h, hdc);
  // Tested before the plain box case, because a push-like check box or radio button satisfies
  // both.
  if (IsPushType(type) || ((style & BS_PUSHLIKE) && IsBoxType(type))) {
    ControlColors(h, hdc, WM_CTLCOLORBTN);
    // ControlColors may run the parent's handler, after which the state can be gone, so the
    // earlier pointer is not reused.
    if ((st = StateOf<ButtonState>(h)) != nullptr) PaintPush(h, hdc, *st);
  } else if (IsBoxType(type)) {
    const HBRUSH brush = ControlColors(h, hdc, WM_CTLCOLORSTATIC);
    if ((st = StateOf<ButtonState>(h)) != nullptr) PaintBox(h, hdc, *st, brush);
  } else if (type == BS_GROUPBOX) {
    PaintGroup(h, hdc, ControlColors(h, hdc, WM_CTLCOLORSTATIC));
  }
  if (NodeOf(h) != nullptr) SelectObject(hdc, oldFont);
}

// Draws at once (a state changed), as the button would in its next paint.
void Redraw(HWND h, UINT action) {
  // Nothing is lost for a hidden button: its next paint draws from the same state.
  if (!IsWindowVisible(h)) return;
  const HDC hdc = GetDC(h);
  if (hdc == nullptr) return;
  Paint(h, hdc, action);
  ReleaseDC(h, hdc);
}

void Notify(HWND h, int code) {
  // Clicks are always reported. The other codes go only to parents that asked with BS_NOTIFY, or
  // for owner-drawn buttons.
  if (code != BN_CLICKED && !(StyleOf(h) & BS_NOTIFY) && TypeOf(h) != BS_OWNERDRAW) return;
  NotifyParent(h, static_cast<UINT>(code));
}

void SetPushed(HWND h, bool pushed) {
  ButtonState* st = StateOf<ButtonState>(h);
  // Stopping when nothing changes keeps repeated mouse moves from repainting and notifying each
  // time.
  if (st == nullptr || st->pushed == pushed) return;
  // Stored before Redraw, which paints from it. An owner-drawn repaint runs the parent's code, so
  // st is not touched after that.
  st->pushed = pushed;
  Redraw(h, ODA_SELECT);
  Notify(h, pushed ? BN_HILITE : BN_UNHILITE);
}

void SetCheck(HWND h, UINT check) {
  ButtonState* st = StateOf<ButtonState>(h);
  WndNode* n = NodeOf(h);
  if (st == nullptr || n == nullptr) return;
  const DWORD type = n->style & BS_TYPEMASK;
  if (!IsBoxType(type)) return;
  // Types with two states cannot show the third, so they become checked, as does any value beyond
  // the known ones on the next line.
  if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
  if (check > BST_INDETERMINATE) check = BST_CHECKED;
  if (IsRadioType(type)) {  // the checked radio button is the group's tab stop
    if (check != BST_UNCHECKED)
      n->style |= WS_TABSTOP;
    else
      n->style &= ~WS_TABSTOP;
  }
  // The tab stop is updated before this test, so setting an unchanged check still corrects it. The
  // parent is not told here; only Click does that.
  if (st->check == check) return;
  st->check = check;
  Redraw(h, ODA_SELECT);
}

// The click: an automatic box's state changes, then the parent hears of it.
void Click(HWND h) {
  ButtonState* st = StateOf<ButtonState>(h);
  if (st == nullptr || !Enabled(h)) return;
  switch (TypeOf(h)) {
    case BS_AUTOCHECKBOX:
      SetCheck(h, st->check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED);
      break;
    case BS_AUTO3STATE:
      // Cycles unchecked, checked, indeterminate and back: 0, 1, 2, 0.
      SetCheck(h, (st->check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      // Clears only the other automatic radio buttons of the group, before this one is checked, so
      // two are not shown checked at once.
      for (HWND other : ControlGroupOf(h))
        if (other != h && TypeOf(other) == BS_AUTORADIOBUTTON) SetCheck(other, BST_UNCHECKED);
      SetCheck(h, BST_CHECKED);
      break;
    // Types that are not automatic keep their check; changing it is up to the parent when
    // BN_CLICKED arrives.
    default:
      break;
  }
  // The redraws above can run the parent's code, so the window may be gone by now.
  if (IsWindow(h)) Notify(h, BN_CLICKED);
}

void Release(HWND h, bool click) {
  ButtonState* st = StateOf<ButtonState>(h);
  if (st == nullptr) return;
  // Read before SetPushed clears it. It is false when the mouse was let go outside the button, and
  // then no click follows.
  const bool wasPushed = st->pushed;
  // Both flags are cleared before SetPushed notifies the parent; if its code moves the focus or
  // capture, the handlers find no press in progress.
  st->mouseDown = false;
  st->spaceDown = false;
  SetPushed(h, false);
  if (click && wasPushed) Click(h);
}

LRESULT ButtonProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      MakeState<ButtonState>(h);
      WndNode* n = NodeOf(h);
      if ((n->style & BS_TYPEMASK) == BS_GROUPBOX) n->exStyle |= WS_EX_TRANSPARENT;
      return DefWindowProc(h, message, wParam, lParam);
    }
    case WM_NCHITTEST:
      // Lets the mouse through to the controls that the group box surrounds.
      if (TypeOf(h) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProc(h, message, wParam, lParam);
    case WM_GETDLGCODE:
      switch (TypeOf(h)) {
        case BS_PUSHBUTTON:
        case BS_USERBUTTON:
          return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
          return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
          return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
          return DLGC_STATIC;
        default:
          return DLGC_BUTTON;
      }
    case WM_PAINT:
      return PaintControl(h, [h](HDC hdc) { Paint(h, hdc, ODA_DRAWENTIRE); });
    case WM_ERASEBKGND:
      // Reports the erasing as done, since PaintBox and PaintGroup fill the background they need
      // themselves.
      return 1;
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_ENABLE: {
      // The default handling comes first, so that the repaint and the notification find the new
      // text, font or enabled state.
      const LRESULT r = DefWindowProc(h, message, wParam, lParam);
      InvalidateRect(h, nullptr, TRUE);
      if (message == WM_ENABLE && wParam == 0) Notify(h, BN_DISABLE);
      return r;
    }
    case WM_LBUTTONDBLCLK:
      // CS_DBLCLKS makes the second press arrive as this message. These types report it and start
      // no press; others fall through, so two quick clicks toggle a check box twice.
      if (IsRadioType(TypeOf(h)) || TypeOf(h) == BS_OWNERDRAW || (StyleOf(h) & BS_NOTIFY)) {
        NotifyParent(h, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN: {
      if (TypeOf(h) == BS_GROUPBOX) return 0;
      if (GetFocus() != h) SetFocus(h);
      // Fetched only after SetFocus, whose handlers can destroy the window.
      ButtonState* st = StateOf<ButtonState>(h);
      if (st == nullptr || GetFocus() != h) return 0;  // the focus went elsewhere: no press
      st->mouseDown = true;
      SetCapture(h);
      SetPushed(h, true);
      return 0;
    }
    case WM_MOUSEMOVE: {
      ButtonState* st = StateOf<ButtonState>(h);
      if (st == nullptr || !st->mouseDown || GetCapture() != h) return 0;
      const RECT r = ClientOf(h);
      // The macros keep the sign, which matters under capture: a pointer 5 left of the button
      // gives x = -5, not a large positive number. In a width of 80, x = 79 is inside and 80 is
      // outside.
      SetPushed(h, PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0);
      return 0;
    }
    case WM_LBUTTONUP: {
      ButtonState* st = StateOf<ButtonState>(h);
      if (st == nullptr || !st->mouseDown) return 0;
      st->mouseDown = false;  // so that losing the capture now is not taken for a cancel
      if (GetCapture() == h) ReleaseCapture();
      Release(h, true);
      return 0;
    }
    case WM_CAPTURECHANGED: {
      ButtonState* st = StateOf<ButtonState>(h);
      // Capture lost in mid-press cancels it: the button comes up without a click.
      if (st != nullptr && st->mouseDown) Release(h, false);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        ButtonState* st = StateOf<ButtonState>(h);
        // Key repeat sends further key-downs, which spaceDown filters out. A press held by the
        // mouse also blocks one by Space.
        if (st == nullptr || st->spaceDown || st->mouseDown || TypeOf(h) == BS_GROUPBOX) return 0;
        st->spaceDown = true;
        SetPushed(h, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE) {
        ButtonState* st = StateOf<ButtonState>(h);
        // A Space pressed in another window and let go here does not click.
        if (st != nullptr && st->spaceDown) Release(h, true);
      }
      return 0;
    case WM_SETFOCUS: {
      ButtonState* st = StateOf<ButtonState>(h);
      if (st == nullptr) return 0;
      st->focus = true;
      Redraw(h, ODA_FOCUS);
      Notify(h, BN_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS: {
      ButtonState* st = StateOf<ButtonState>(h);
      if (st == nullptr) return 0;
      st->focus = false;
      if (st->spaceDown || st->mouseDown) {
        // Losing the capture may already have run Release through WM_CAPTURECHANGED. The call
        // below then finds pushed false and changes nothing more; for a Space press it does the
        // work.
        if (GetCapture() == h) ReleaseCapture();
        Release(h, false);
      }
      Redraw(h, ODA_FOCUS);
      Notify(h, BN_KILLFOCUS);
      return 0;
    }
    case BM_GETCHECK: {
      ButtonState* st = StateOf<ButtonState>(h);
      return st != nullptr && IsBoxType(TypeOf(h)) ? st->check : 0;
    }
    case BM_SETCHECK:
      SetCheck(h, static_cast<UINT>(wParam));
      return 0;
    case BM_GETSTATE: {
      ButtonState* st = StateOf<ButtonState>(h);
      if (st == nullptr) return 0;
      // The parts use separate bits: checked (1) with the focus (8) gives 9, and 13 while also
      // pushed (4).
      return (IsBoxType(TypeOf(h)) ? st->check : 0) | (st->pushed ? BST_PUSHED : 0) | (st->focus ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
      // Changes only the look; neither capture nor click is involved.
      SetPushed(h, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      WndNode* n = NodeOf(h);
      if (n == nullptr) return 0;
      // Only the type changes: the dialog's default look moving on must keep BS_BITMAP and the rest.
      const DWORD style = (n->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      if (style == n->style) return 0;
      n->style = style;
      if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0) Redraw(h, ODA_DRAWENTIRE);
      return 0;
    }
    case BM_CLICK:
      // Goes straight to the click, with no pressed look in between; a disabled button ignores it.
      Click(h);
      return 0;
    case BM_GETIMAGE: {
      ButtonState* st = StateOf<ButtonState>(h);
      return st != nullptr && wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(st->image) : 0;
    }
    case BM_SETIMAGE: {
      ButtonState* st = StateOf<ButtonState>(h);
      if (st == nullptr || wParam != IMAGE_BITMAP) return 0;
      const HBITMAP old = st->image;
      st->image = reinterpret_cast<HBITMAP>(lParam);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

void RegisterButtonClass() {
  RegisterWindowClass(
      WNDCLASSINFO{"Button", CS_DBLCLKS, CLR_NONE, [] { return static_cast<CWnd*>(new CButton); }, ButtonProc});
}

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

UINT CButton::GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
void CButton::SetState(BOOL bHighlight) { ::SendMessage(m_hWnd, BM_SETSTATE, bHighlight, 0); }
int CButton::GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int nCheck) { ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
// The low 16 bits hold the button's own styles, so flags such as BS_BITMAP come back along with
// the type.
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }
// Only the type bits of nStyle take effect; the BM_SETSTYLE handler keeps the others.
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { ::SendMessage(m_hWnd, BM_SETSTYLE, nStyle, bRedraw); }
HBITMAP CButton::SetBitmap(HBITMAP hBitmap) {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}
HBITMAP CButton::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
}
// Draws nothing by itself; an owner-drawn button gets its look from an override.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // WM_DRAWITEM goes to the parent, which can hand it back here so that the button draws itself.
  // TRUE marks it as handled.
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult != nullptr) *pResult = TRUE;
  return TRUE;
}
