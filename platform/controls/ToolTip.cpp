// The tool tip control: its tools, the hover timing and the tip window.
#include "platform/controls/ToolTip.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"
#include "platform/window/Look.h"
#include "platform/window/Resource.h"
#include "platform/controls/ControlsInternal.h"

// Shows a small text window when the mouse rests on a registered tool. Mouse messages reach it as
// TTM_RELAYEVENT, from RelayEvent or from RelayToSubclassTips; Relay notes the tool under the
// mouse and starts a timer, and when that fires Show fetches the text, places the window and
// starts the timers that end it. The state sits in a TipState attached to the window, whose hover,
// shown and suppressed fields are indexes into its tool list, so changes to the list must keep
// them in step. The CToolTipCtrl methods mostly pack their arguments into a TOOLINFO and send a
// message.
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;
// In milliseconds. While a tip shows, the cursor is polled at this pace, because a mouse that
// moves to a window whose messages are not relayed would otherwise leave the tip standing.
constexpr UINT kLeavePoll = 100;
constexpr int kCursorDrop = 20;  // the tip's top below the cursor

// The text is the tool's own copy, and info.lpszText is cleared once a tool is added. With
// callback set, the text is asked for each time the tip is about to show.
struct Tool {
  TOOLINFO info;
  std::string text;
  bool callback = false;
};

// The three delays are in milliseconds: before the first tip, how long a tip stays, and before the
// next tip when one was already showing. For the three indexes, -1 means no tool.
struct TipState : WndState {
  std::vector<Tool> tools;
  bool active = true;
  UINT initial = 500;
  UINT autopop = 5000;
  UINT reshow = 100;
  int hover = -1;       // the tool the mouse is in
  int shown = -1;       // the tool whose tip shows
  int suppressed = -1;  // clicked or popped: no tip until the mouse leaves it
  std::string text;
};

// Tips that have been given a tool with TTF_SUBCLASS. Each is listed once and leaves the list at
// WM_DESTROY.
std::vector<HWND> g_subclassTips;

// The window and the id together identify a tool, so two windows may use the same id.
bool SameTool(const TOOLINFO& a, HWND hwnd, UINT_PTR id) { return a.hwnd == hwnd && a.uId == id; }

// The tool's area on the screen.
RECT ToolScreenRect(const TOOLINFO& t) {
  const HWND w = (t.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.uId) : t.hwnd;
  WndNode* n = NodeOf(w);
  // A tool whose window is gone gets an empty rectangle. No point lies in that, so the tool simply
  // stops matching.
  if (n == nullptr) return RECT{};
  const RECT client = NodeClientScreenRect(n);
  if (t.uFlags & TTF_IDISHWND) return client;
  // The tool's rectangle is relative to its window's client area, so it is moved by that area's
  // screen position. A tool that is a whole window ignores the rectangle.
  RECT r = t.rect;
  OffsetRect(&r, client.left, client.top);
  return r;
}

// The tool under a screen point: inside its area, and its window (or one inside it) is the one
// that shows there.
int ToolAt(const TipState& s, POINT pt) {
  const HWND under = WindowFromPoint(pt);
  for (std::size_t i = 0; i < s.tools.size(); ++i) {
    const TOOLINFO& t = s.tools[i].info;
    const RECT r = ToolScreenRect(t);
    if (!PtInRect(&r, pt)) continue;
    const HWND w = (t.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.uId) : t.hwnd;
    // The rectangle alone is not enough: another window may cover the tool at that point, and then
    // no tip should appear. When tools overlap, the one that comes first in the list wins.
    if (under == w || IsChild(w, under)) return static_cast<int>(i);
  }
  return -1;
}

int FindTool(const TipState& s, HWND hwnd, UINT_PTR id) {
  for (std::size_t i = 0; i < s.tools.size(); ++i)
    if (SameTool(s.tools[i].info, hwnd, id)) return static_cast<int>(i);
  return -1;
}

std::string TextOf(HWND hTip, const Tool& tool) {
  if (!tool.callback) return tool.text;
  TOOLTIPTEXT t;
  t.hdr.hwndFrom = hTip;
  t.hdr.idFrom = tool.info.uId;
  t.hdr.code = TTN_NEEDTEXT;
  // The text pointer starts at the notice's own buffer, so a handler can answer in three ways:
  // fill szText, point lpszText at its own string, or set it to a string resource's id.
  t.lpszText = t.szText;
  t.lParam = tool.info.lParam;
  SendMessage(tool.info.hwnd, WM_NOTIFY, static_cast<WPARAM>(tool.info.uId), reinterpret_cast<LPARAM>(&t));
  // Guarantees an end to the text, even if the handler filled the whole buffer.
  t.szText[sizeof t.szText - 1] = '\0';
  if (t.lpszText == nullptr || t.lpszText == LPSTR_TEXTCALLBACK) return std::string();
  if (IS_INTRESOURCE(t.lpszText)) {
    std::string text;
    LoadString(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(t.lpszText)), text);
    return text;
  }
  return t.lpszText;
}

// Leaves hover, suppressed and the show timer alone, so callers that end a hover must reset those
// themselves. It can be called when no tip shows.
void Hide(HWND h, TipState& s) {
  KillTimer(h, kPopTimer);
  KillTimer(h, kLeaveTimer);
  if (s.shown >= 0) {
    s.shown = -1;
    s.text.clear();
    ShowWindow(h, SW_HIDE);
  }
}

void Show(HWND h, TipState& s) {
  if (!s.active || s.hover < 0 || s.hover == s.suppressed) return;
  POINT cursor;
  GetCursorPos(&cursor);
  // The show timer has been running since the mouse entered the tool, and the mouse may have left
  // unnoticed, so its position is checked again.
  if (ToolAt(s, cursor) != s.hover) return;
  const int tool = s.hover;
  const std::string text = TextOf(h, s.tools[static_cast<std::size_t>(tool)]);
  // A text callback runs the parent's code, which may destroy the tip or change the tools. The
  // window test must come first, because s belongs to the window and may no longer be read once
  // that is gone.
  if (NodeOf(h) == nullptr || s.hover != tool) return;
  if (text.empty()) return;
  // The extra 8 and 4 pixels are the margins of 4 across and 2 down that Paint leaves on each
  // side.
  const int w = FontTextWidth(text.data(), static_cast<int>(text.size())) + 8, ht = kFontHeight + 4;
  int x = cursor.x, y = cursor.y + kCursorDrop;
  const int sw = State().screenWidth, sh = State().screenHeight;
  if (s.tools[static_cast<std::size_t>(tool)].info.uFlags & TTF_CENTERTIP) x -= w / 2;
  // Near the bottom of the screen the tip goes above the cursor instead. With a tip 18 high, a
  // screen 600 high and the cursor at 590, the top would be 610, so it becomes 590 - 18 - 2 = 570.
  if (y + ht > sh) y = cursor.y - ht - 2;
  // The lower bound is applied last, so a tip wider than the screen starts at 0 and shows the
  // beginning of its text.
  x = std::max(0, std::min(x, sw - w));
  y = std::max(0, std::min(y, sh - ht));
  s.text = text;
  s.shown = tool;
  SetWindowPos(h, nullptr, x, y, w, ht, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(h, nullptr, TRUE);
  // Shows the tip without activating it, so the keyboard focus stays where it was.
  ShowWindow(h, SW_SHOWNA);
  SetTimer(h, kPopTimer, s.autopop, nullptr);
  SetTimer(h, kLeaveTimer, kLeavePoll, nullptr);
}

void Relay(HWND h, TipState& s, const MSG& msg) {
  const UINT m = msg.message;
  const bool move = m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE;
  const bool down = m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
                    m == WM_RBUTTONDBLCLK || m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN;
  if (!move && !down) return;
  const int at = ToolAt(s, msg.pt);
  // The suppression ends as soon as the mouse is on another tool or on none; coming back then
  // counts as a new visit.
  if (at != s.suppressed) s.suppressed = -1;
  if (down) {
    Hide(h, s);
    KillTimer(h, kShowTimer);
    // Recording the pressed tool as hovered makes later moves inside it return early, so no timer
    // starts until the mouse has left.
    s.hover = at;
    s.suppressed = at;
    return;
  }
  // Moves within one tool do not restart the timer, so the delay counts from entering the tool,
  // not from the last movement.
  if (at == s.hover) return;
  s.hover = at;
  // Has to be read before Hide clears shown. It picks the delay: by default 500 ms for a first
  // tip, but 100 ms when the mouse comes straight from a tool whose tip was showing.
  const bool wasShown = s.shown >= 0;
  Hide(h, s);
  KillTimer(h, kShowTimer);
  if (at >= 0 && s.active) SetTimer(h, kShowTimer, wasShown ? s.reshow : s.initial, nullptr);
}

void Paint(HWND h, HDC hdc, const TipState& s) {
  WndNode* n = NodeOf(h);
  if (n == nullptr) return;
  RECT r{0, 0, n->client.right - n->client.left, n->client.bottom - n->client.top};
  FillRect(hdc, &r, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  const int mode = SetBkMode(hdc, TRANSPARENT);
  const COLORREF color = SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
  const HGDIOBJ font = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
  RECT text = r;
  InflateRect(&text, -4, -2);
  DrawText(hdc, s.text.data(), static_cast<int>(s.text.size()), &text,
           DT_SINGLELINE | DT_LEFT | DT_VCENTER | ((n->style & TTS_NOPREFIX) ? DT_NOPREFIX : 0));
  SelectObject(hdc, font);
  SetTextColor(hdc, color);
  SetBkMode(hdc, mode);
}

void Forget(HWND h) { g_subclassTips.erase(std::remove(g_subclassTips.begin(), g_subclassTips.end(), h), g_subclassTips.end()); }

LRESULT ToolTipProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  TipState* s = StateOf<TipState>(h);
  // The state does not exist before WM_NCCREATE. Turning away other messages without it lets the
  // cases below use s unchecked.
  if (s == nullptr && message != WM_NCCREATE) return DefWindowProc(h, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE:
      MakeState<TipState>(h);
      return DefWindowProc(h, message, wParam, lParam);
    case TTM_ADDTOOL: {
      const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      // The owning window must exist already, so tools are added after their window is created.
      if (info == nullptr || NodeOf(info->hwnd) == nullptr) return FALSE;
      Tool tool;
      tool.info = *info;
      tool.callback = info->lpszText == LPSTR_TEXTCALLBACK;
      if (!tool.callback && info->lpszText != nullptr) {
        if (IS_INTRESOURCE(info->lpszText))
          LoadString(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(info->lpszText)), tool.text);
        else
          tool.text = info->lpszText;
      }
      // The caller's pointer may not outlive this call, so it is dropped; tool.text holds what is
      // needed.
      tool.info.lpszText = nullptr;
      const int old = FindTool(*s, info->hwnd, info->uId);
      // Adding the same tool again replaces it in its slot, so hover and shown still point at the
      // right entries.
      if (old >= 0)
        s->tools[static_cast<std::size_t>(old)] = tool;
      else
        s->tools.push_back(tool);
      if ((info->uFlags & TTF_SUBCLASS) && std::find(g_subclassTips.begin(), g_subclassTips.end(), h) == g_subclassTips.end())
        g_subclassTips.push_back(h);
      return TRUE;
    }
    case TTM_DELTOOL: {
      const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      if (info == nullptr) return 0;
      const int i = FindTool(*s, info->hwnd, info->uId);
      if (i < 0) return 0;
      // The tip must be hidden and its timer stopped while the index still names this tool, before
      // the erase.
      if (s->shown == i || s->hover == i) {
        Hide(h, *s);
        KillTimer(h, kShowTimer);
        s->hover = -1;
      }
      s->tools.erase(s->tools.begin() + i);
      // Later tools move down one slot, and the indexes follow: with tool 3 showing, deleting tool
      // 1 makes it 2.
      if (s->shown > i) --s->shown;
      if (s->hover > i) --s->hover;
      s->suppressed = -1;
      return 0;
    }
    case TTM_NEWTOOLRECT: {
      const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      const int i = info != nullptr ? FindTool(*s, info->hwnd, info->uId) : -1;
      // A showing tip is not moved. If the new area no longer holds the cursor, the next leave
      // poll hides the tip.
      if (i >= 0) s->tools[static_cast<std::size_t>(i)].info.rect = info->rect;
      return 0;
    }
    case TTM_UPDATETIPTEXT: {
      const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      const int i = info != nullptr ? FindTool(*s, info->hwnd, info->uId) : -1;
      if (i < 0) return 0;
      Tool& tool = s->tools[static_cast<std::size_t>(i)];
      tool.callback = info->lpszText == LPSTR_TEXTCALLBACK;
      tool.text = !tool.callback && info->lpszText != nullptr && !IS_INTRESOURCE(info->lpszText) ? info->lpszText : "";
      if (s->shown == i) {
        s->text = TextOf(h, tool);
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(s->tools.size());
    case TTM_ACTIVATE:
      s->active = wParam != 0;
      if (!s->active) {
        Hide(h, *s);
        KillTimer(h, kShowTimer);
      }
      return 0;
    case TTM_SETDELAYTIME: {
      // The time is read as a signed 16-bit value, so 32767 ms is the longest delay, and a
      // negative one brings back the default.
      const int t = static_cast<int>(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
      switch (wParam) {
        case TTDT_AUTOMATIC: {
          // One base sets all three delays: 1000 gives 1000 ms before the tip, 10000 ms of showing
          // and 200 ms between tips.
          const UINT base = t < 0 ? 500u : static_cast<UINT>(t);
          s->initial = base;
          s->autopop = base * 10;
          s->reshow = base / 5;
          break;
        }
        case TTDT_INITIAL:
          s->initial = t < 0 ? 500u : static_cast<UINT>(t);
          break;
        case TTDT_AUTOPOP:
          s->autopop = t < 0 ? 5000u : static_cast<UINT>(t);
          break;
        case TTDT_RESHOW:
          s->reshow = t < 0 ? 100u : static_cast<UINT>(t);
          break;
        default:
          break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      return wParam == TTDT_INITIAL || wParam == TTDT_AUTOMATIC ? s->initial
             : wParam == TTDT_AUTOPOP                           ? s->autopop
                                                                : s->reshow;
    case TTM_RELAYEVENT:
      if (const auto* msg = reinterpret_cast<const MSG*>(lParam)) Relay(h, *s, *msg);
      return 0;
    case TTM_POP:
      // Must be taken before Hide resets shown. It keeps the tip from returning until the mouse
      // leaves the tool.
      s->suppressed = s->shown >= 0 ? s->shown : s->hover;
      Hide(h, *s);
      KillTimer(h, kShowTimer);
      return 0;
    case WM_TIMER:
      if (wParam == kShowTimer) {
        // Timers repeat, so this one is stopped first to make it fire once per hover.
        KillTimer(h, kShowTimer);
        Show(h, *s);
      } else if (wParam == kPopTimer) {
        s->suppressed = s->shown;
        Hide(h, *s);
      } else if (wParam == kLeaveTimer) {
        POINT cursor;
        GetCursorPos(&cursor);
        if (ToolAt(*s, cursor) != s->shown) {
          // Forgetting the hover lets a return to the same tool start a new delay; otherwise Relay
          // would see no change and do nothing.
          s->hover = -1;
          Hide(h, *s);
        }
      }
      return 0;
    case WM_GETTEXT: {
      // A zero size is refused before wParam - 1 is computed, which would wrap round to a huge
      // length.
      if (wParam == 0 || lParam == 0) return 0;
      const std::size_t len = FitTextBytes(s->text.data(), s->text.size(), wParam - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), s->text.data(), len);
      reinterpret_cast<char*>(lParam)[len] = '\0';
      return static_cast<LRESULT>(len);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s->text.size());
    case WM_PAINT:
      return PaintControl(h, [&](HDC hdc) { Paint(h, hdc, *s); });
    case WM_ERASEBKGND:
      return 1;
    case WM_NCHITTEST:
      // The mouse passes through the tip to the window below, so a tip lying over its own tool
      // does not take the mouse away from it.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_DESTROY:
      Forget(h);
      return 0;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

// Builds the key by which a tool is found again. An id of 0 stands for the window itself as the
// tool, the same form AddTool uses when it is given neither a rectangle nor an id.
TOOLINFO InfoOf(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO info;
  info.hwnd = pWnd != nullptr ? pWnd->m_hWnd : nullptr;
  info.uId = nIDTool != 0 ? nIDTool : reinterpret_cast<UINT_PTR>(info.hwnd);
  if (nIDTool == 0) info.uFlags |= TTF_IDISHWND;
  return info;
}

}  // namespace

void RegisterToolTipClass() {
  RegisterWindowClass(WNDCLASSINFO{TOOLTIPS_CLASS, 0, CLR_NONE, [] { return new CWnd; }, ToolTipProc});
}

void RelayToSubclassTips(const MSG& msg) {
  if (g_subclassTips.empty()) return;
  // Works on a copy, because a message can lead to code that creates or destroys a tip and so
  // changes the list during the loop.
  const std::vector<HWND> tips = g_subclassTips;
  for (HWND tip : tips) SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

CToolTipCtrl::~CToolTipCtrl() { DestroyWindow(); }

// Created hidden and with no size, since Show sets both for each text. Only the low 16 bits of the
// style are taken from the caller; those hold the control's own flags, such as TTS_NOPREFIX.
BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
  CWnd* top = pParentWnd != nullptr ? pParentWnd->GetTopLevelParent() : nullptr;
  return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASS, "", WS_POPUP | (dwStyle & 0xFFFF), 0, 0, 0, 0,
                  top != nullptr ? top->m_hWnd : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, const RECT* lpRectTool, UINT_PTR nIDTool) {
  if (pWnd == nullptr) return FALSE;
  TOOLINFO info;
  info.hwnd = pWnd->m_hWnd;
  if (lpRectTool == nullptr && nIDTool == 0) {
    info.uFlags = TTF_IDISHWND;
    info.uId = reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
  } else {
    info.uId = nIDTool;
    if (lpRectTool != nullptr)
      info.rect = *lpRectTool;
    else
      pWnd->GetClientRect(&info.rect);
  }
  info.lpszText = const_cast<LPSTR>(lpszText);
  return AddTool(info);
}

BOOL CToolTipCtrl::AddTool(const TOOLINFO& info) {
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO info = InfoOf(pWnd, nIDTool);
  SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO info = InfoOf(pWnd, nIDTool);
  info.lpszText = const_cast<LPSTR>(lpszText);
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, const RECT* lpRect) {
  TOOLINFO info = InfoOf(pWnd, nIDTool);
  if (lpRect != nullptr) info.rect = *lpRect;
  SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&info));
}

int CToolTipCtrl::GetToolCount() const {
  return static_cast<int>(::SendMessage(m_hWnd, TTM_GETTOOLCOUNT, 0, 0));
}

void CToolTipCtrl::Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate, 0); }

void CToolTipCtrl::SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay)); }

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime) {
  // The cast keeps the low 16 bits, which the control reads as signed: -1 travels as 0xFFFF,
  // arrives as -1 and restores the default.
  SendMessage(TTM_SETDELAYTIME, dwDuration, static_cast<LPARAM>(static_cast<WORD>(iTime)));
}

int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const {
  return static_cast<int>(::SendMessage(m_hWnd, TTM_GETDELAYTIME, dwDuration, 0));
}

void CToolTipCtrl::RelayEvent(MSG* pMsg) {
  // Does nothing until the tip has been created, so a window may relay its messages from the
  // start.
  if (pMsg != nullptr && m_hWnd != nullptr) SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
}

void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }

std::string CToolTipCtrl::GetShownText() const {
  // Reads the control's state directly instead of sending a message, and answers with no text
  // while no tip is showing.
  const TipState* s = StateOf<TipState>(m_hWnd);
  return s != nullptr && s->shown >= 0 ? s->text : std::string();
}
