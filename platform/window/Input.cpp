// Device input: its target window, double clicks, mouse activation and the key state.
#include "platform/window/Input.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/loop/Clock.h"
#include "platform/window/Ime.h"
#include "platform/Internal.h"

namespace {

// Queues device events and turns them into window messages when the message loop asks for one.
// PushInput stamps an event and updates the cursor and the immediate key state; TakeInput later
// picks its window through Convert, and Taken moves the message-time key state forward. Thus two
// key states exist, and they differ while events wait in the queue. Target windows are found at
// taking time, so a change of focus, capture or layout affects events already queued. Removing a
// button press may also activate its window and make it a double click.
constexpr UINT kDoubleClickTime = 500;

UINT ButtonMessage(UINT button, bool down) {
  switch (button) {
    case VK_RBUTTON:
      return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case VK_MBUTTON:
      return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
      return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  }
}

// An event leaves the queue: the key state follows it, and Alt pressed alone is noted.
void ApplyEvent(BYTE* state, const InputEvent& ev);
void Taken(const InputEvent& ev) {
  PlatformState& s = State();
  ApplyEvent(s.keyState, ev);
  // An autorepeat leaves the flag as it is, so holding Alt still counts as a tap; another key or a
  // mouse button clears it.
  if (ev.kind == InputEvent::kKeyDown && !ev.repeat) s.altTapped = ev.vk == VK_MENU;
  if (ev.kind == InputEvent::kButtonDown) s.altTapped = false;
}

void ApplyEvent(BYTE* state, const InputEvent& ev) {
  switch (ev.kind) {
    case InputEvent::kButtonDown:
      // Bit 7 is "down" and bit 0 flips per press: two presses and releases take a key through
      // 0x81, 0x01, 0x80, 0x00.
      state[ev.button & 0xFF] = static_cast<BYTE>((state[ev.button & 0xFF] ^ 0x01) | 0x80);
      break;
    case InputEvent::kButtonUp:
      state[ev.button & 0xFF] &= 0x7F;
      break;
    case InputEvent::kKeyDown:
      // A repeat must not flip bit 0, or a held key would toggle again and again.
      if (!ev.repeat) state[ev.vk & 0xFF] = static_cast<BYTE>((state[ev.vk & 0xFF] ^ 0x01) | 0x80);
      break;
    case InputEvent::kKeyUp:
      state[ev.vk & 0xFF] &= 0x7F;
      break;
    default:
      break;
  }
}

WPARAM MouseKeys(const BYTE* state) {
  WPARAM keys = 0;
  if (state[VK_LBUTTON] & 0x80) keys |= MK_LBUTTON;
  if (state[VK_RBUTTON] & 0x80) keys |= MK_RBUTTON;
  if (state[VK_MBUTTON] & 0x80) keys |= MK_MBUTTON;
  if (state[VK_SHIFT] & 0x80) keys |= MK_SHIFT;
  if (state[VK_CONTROL] & 0x80) keys |= MK_CONTROL;
  return keys;
}

enum class Target { kNone, kMessage };

// Client mouse messages and their frame counterparts are 0x160 apart.
constexpr UINT kNcOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

// Needs the input-method kinds to stand last in the enum, with kImeStart the first of them.
bool IsIme(const InputEvent& ev) { return ev.kind >= InputEvent::kImeStart; }

// Wheel and input-method events go to their window even while a frame track runs.
bool TrackTakes(const InputEvent& ev) {
  return ev.kind != InputEvent::kWheel && !IsIme(ev) && State().track.kind != FrameTrack::kNone;
}

// The last character of code page 949 text as WM_IME_COMPOSITION's wParam (lead byte high).
WPARAM LastCharOf(const std::string& t) {
  // Walks from the start, because a trail byte can look like a lead byte when read from the end.
  // For B0 A1 41 the steps are last = 0, then last = 2, giving 0x41; B0 A1 alone gives 0xB0A1. A
  // lead byte with nothing after it counts as a single byte.
  std::size_t at = 0, last = 0;
  while (at < t.size()) {
    last = at;
    const BYTE b = static_cast<BYTE>(t[at]);
    at += b >= 0x81 && b <= 0xFE && at + 1 < t.size() ? 2 : 1;
  }
  if (t.empty()) return 0;
  return at - last == 2 ? (static_cast<WPARAM>(static_cast<BYTE>(t[last])) << 8) | static_cast<BYTE>(t[last + 1])
                        : static_cast<BYTE>(t[last]);
}

// What an input event becomes if it is taken now; *pNode is its window.
Target Convert(const InputEvent& ev, MSG* pMsg, WndNode** pNode) {
  PlatformState& s = State();
  // Works on a copy so that a peek changes nothing. The event is applied to it first, so a left
  // press already carries MK_LBUTTON in its own message.
  BYTE state[256];
  std::copy(std::begin(s.keyState), std::end(s.keyState), state);
  ApplyEvent(state, ev);
  *pMsg = MSG();
  pMsg->time = ev.time;
  const bool mouse = ev.kind == InputEvent::kMouseMove || ev.kind == InputEvent::kButtonDown || ev.kind == InputEvent::kButtonUp;
  pMsg->pt = mouse ? ev.pt : s.cursor;
  WndNode* n = nullptr;
  switch (ev.kind) {
    case InputEvent::kMouseMove:
    case InputEvent::kButtonDown:
    case InputEvent::kButtonUp: {
      // A captured window gets the event without a hit test or an enabled check, and as a client
      // message wherever the cursor is.
      n = NodeOf(s.capture);
      LRESULT hit = HTCLIENT;
      if (n == nullptr) {
        n = HitTestPoint(ev.pt, &hit);
        if (n == nullptr || n == s.desktop || !NodeEnabled(n) || hit == HTNOWHERE || hit == HTERROR)
          return Target::kNone;
      }
      const UINT message = ev.kind == InputEvent::kMouseMove ? WM_MOUSEMOVE : ButtonMessage(ev.button, ev.kind == InputEvent::kButtonDown);
      if (hit != HTCLIENT) {  // on the frame: screen coordinates and the part
        // For example WM_LBUTTONDOWN 0x201 - 0x160 = 0xA1, WM_NCLBUTTONDOWN.
        pMsg->message = message - kNcOffset;
        pMsg->wParam = static_cast<WPARAM>(hit);
        pMsg->lParam = MAKELPARAM(static_cast<WORD>(ev.pt.x), static_cast<WORD>(ev.pt.y));
        break;
      }
      const RECT client = NodeClientScreenRect(n);
      pMsg->message = message;
      pMsg->wParam = MouseKeys(state);
      // Under capture the point can lie left of or above the client area; -5 is stored as 0xFFFB,
      // so receivers must read the words as signed.
      pMsg->lParam = MAKELPARAM(static_cast<WORD>(ev.pt.x - client.left), static_cast<WORD>(ev.pt.y - client.top));
      break;
    }
    case InputEvent::kWheel:
    case InputEvent::kKeyDown:
    case InputEvent::kKeyUp:
    case InputEvent::kChar:
    case InputEvent::kImeStart:
    case InputEvent::kImeCompose:
    case InputEvent::kImeResult:
    case InputEvent::kImeEnd: {
      n = NodeOf(s.focus);
      if (n == nullptr) n = NodeOf(s.active);
      if (n == nullptr || !NodeEnabled(n)) return Target::kNone;
      if (IsIme(ev)) {
        switch (ev.kind) {
          case InputEvent::kImeStart:
            pMsg->message = WM_IME_STARTCOMPOSITION;
            break;
          case InputEvent::kImeEnd:
            pMsg->message = WM_IME_ENDCOMPOSITION;
            break;
          default:
            pMsg->message = WM_IME_COMPOSITION;
            pMsg->wParam = LastCharOf(ev.text);
            pMsg->lParam = static_cast<LPARAM>(ev.kind == InputEvent::kImeResult ? GCS_RESULTSTR : GCS_COMPSTR);
            break;
        }
      } else if (ev.kind == InputEvent::kWheel) {
        pMsg->message = WM_MOUSEWHEEL;
        // The delta is signed in the high word; the position below stays in screen coordinates,
        // unlike the other client mouse messages.
        pMsg->wParam = MAKEWPARAM(static_cast<WORD>(MouseKeys(state)), static_cast<WORD>(static_cast<short>(ev.delta)));
        pMsg->lParam = MAKELPARAM(static_cast<WORD>(ev.pt.x), static_cast<WORD>(ev.pt.y));
      } else if (ev.kind == InputEvent::kChar) {
        pMsg->message = WM_CHAR;
        pMsg->wParam = ev.vk & 0xFF;
        pMsg->lParam = 1;
      } else {
        const bool down = ev.kind == InputEvent::kKeyDown;
        // Alt held, F10, and Alt's own release are the system's keys.
        const bool sys = (state[VK_MENU] & 0x80) != 0 || ev.vk == VK_F10 || (ev.vk == VK_MENU && !down);
        pMsg->message = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        pMsg->wParam = ev.vk;
        // Repeat count 1, bit 30 for "was down before", bit 31 for a release, bit 29 for Alt.
        // Releasing a plain letter gives 0xC0000001.
        DWORD bits = 1;
        if (ev.repeat || !down) bits |= 0x40000000;
        if (!down) bits |= 0x80000000;
        if (sys && ev.vk != VK_F10) bits |= 0x20000000;
        pMsg->lParam = static_cast<LPARAM>(bits);
      }
      break;
    }
  }
  pMsg->hwnd = n->hwnd;
  *pNode = n;
  return Target::kMessage;
}

// The window's class must ask for double clicks, and the second press must hit the same window
// with the same button, within the time and half the metric's distance to either side.
bool IsDoubleClick(const WndNode* n, const InputEvent& ev) {
  const auto& last = State().lastClick;
  return (n->classStyle & CS_DBLCLKS) != 0 && last.hwnd == n->hwnd && last.button == ev.button &&
         ev.time - last.time <= kDoubleClickTime && std::abs(ev.pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
         std::abs(ev.pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

}  // namespace

void PushInput(const InputEvent& ev) {
  PlatformState& s = State();
  InputEvent e = ev;
  e.time = GetTickCount();
  if (e.kind == InputEvent::kMouseMove || e.kind == InputEvent::kButtonDown || e.kind == InputEvent::kButtonUp) {
    // Keeps the cursor on the screen: at a width of 800, x = 900 becomes 799 and x = -3 becomes 0.
    e.pt.x = std::max<LONG>(0, std::min<LONG>(e.pt.x, s.screenWidth - 1));
    e.pt.y = std::max<LONG>(0, std::min<LONG>(e.pt.y, s.screenHeight - 1));
    s.cursor = e.pt;
  } else if (e.kind == InputEvent::kWheel) {
    e.pt = s.cursor;
  }
  // Applied at once, so GetAsyncKeyState sees a press that is still waiting in the queue.
  ApplyEvent(s.asyncKeyState, e);
  s.input.push_back(e);
}

// Walks the queue from the oldest event to the first whose message passes the filters. Events that
// fail them stay queued in order. With remove unset nothing is taken out or sent; with it set,
// events for a frame track or without a window are consumed on the way.
bool TakeInput(MSG* pMsg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  PlatformState& s = State();
  for (auto it = s.input.begin(); it != s.input.end();) {
    // A track whose window was destroyed must end here, or it would go on swallowing mouse and key
    // events.
    if (s.track.kind != FrameTrack::kNone && NodeOf(s.track.hwnd) == nullptr) s.track = FrameTrack();
    if (TrackTakes(*it)) {  // a move, a size, a pressed caption button or a window's own bar
      if (!remove) {
        ++it;
        continue;
      }
      // Copied before the erase, which ends the life of the queued element.
      const InputEvent ev = *it;
      s.input.erase(it);
      Taken(ev);
      FrameTrackInput(ev);
      it = s.input.begin();  // the track's work may have changed the queue
      continue;
    }
    MSG msg;
    WndNode* n = nullptr;
    const Target target = Convert(*it, &msg, &n);
    if (target != Target::kMessage) {
      if (!remove) {
        ++it;
        continue;
      }
      const InputEvent ev = *it;
      it = s.input.erase(it);
      // Even an event without a target updates the key state, so a button released over no window
      // does not stay down.
      Taken(ev);
      it = s.input.begin();
      continue;
    }
    // Both limits zero means no range.
    const bool inRange = (filterMin == 0 && filterMax == 0) || (msg.message >= filterMin && msg.message <= filterMax);
    if (!inRange || (filter != nullptr && msg.hwnd != filter && !IsChild(filter, msg.hwnd))) {
      ++it;
      continue;
    }
    if (!remove) {
      *pMsg = msg;
      return true;
    }
    const InputEvent ev = *it;
    s.input.erase(it);
    Taken(ev);
    if (ev.kind == InputEvent::kImeCompose || ev.kind == InputEvent::kImeResult) {  // what ImmGetCompositionString reads
      // Storing one text clears the other, so a result message reads an empty composition string
      // and the reverse.
      s.textInput.compStr = ev.kind == InputEvent::kImeCompose ? ev.text : std::string();
      s.textInput.resultStr = ev.kind == InputEvent::kImeResult ? ev.text : std::string();
    }
    if (ev.kind == InputEvent::kButtonDown) {
      const bool frame = msg.message < WM_MOUSEFIRST;
      // A press under capture does not ask for activation.
      if (s.capture == nullptr) {
        // The handle is kept because the handlers run by WM_MOUSEACTIVATE and by the activation
        // may destroy the window; the node is looked up again after both.
        const HWND h = n->hwnd;
        const WORD hit = frame ? static_cast<WORD>(msg.wParam) : HTCLIENT;
        const UINT client = frame ? msg.message + kNcOffset : msg.message;
        const LRESULT ma = SendToNode(n, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(TopLevelOf(n)->hwnd),
                                      MAKELPARAM(hit, static_cast<WORD>(client)));
        if ((n = NodeOf(h)) != nullptr && (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT))
          ActivateTopLevel(n, WA_CLICKACTIVE);
        // The press is swallowed when its window is gone or the answer eats it. The search starts
        // over, since the handlers may have changed the queue.
        if ((n = NodeOf(h)) == nullptr || ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) {
          it = s.input.begin();
          continue;
        }
      }
      if (frame) {
        // A press on the frame breaks the pair, so a client press after it starts afresh.
        s.lastClick = PlatformState::LastClick();
      } else if (IsDoubleClick(n, ev)) {
        // The double-click message is 2 above the press for the three buttons: 0x201 to 0x203,
        // 0x204 to 0x206, 0x207 to 0x209.
        msg.message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
        // Forgetting the click makes a third quick press a plain one, not a second double click.
        s.lastClick = PlatformState::LastClick();
      } else {
        s.lastClick = PlatformState::LastClick{n->hwnd, ev.button, ev.time, ev.pt};
      }
    }
    s.lastMessageTime = msg.time;
    s.lastMessagePos = msg.pt;
    *pMsg = msg;
    return true;
  }
  return false;
}

short GetKeyState(int nVirtKey) {
  const BYTE b = State().keyState[nVirtKey & 0xFF];
  // Down with the toggle set, 0x81, becomes 0x8001, which is negative as a short.
  return static_cast<short>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

short GetAsyncKeyState(int vKey) {
  return static_cast<short>((State().asyncKeyState[vKey & 0xFF] & 0x80) ? 0x8000 : 0);
}

BOOL GetCursorPos(POINT* pPoint) {
  if (pPoint == nullptr) return FALSE;
  *pPoint = State().cursor;
  return TRUE;
}

UINT GetDoubleClickTime() { return kDoubleClickTime; }
