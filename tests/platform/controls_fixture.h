// Helpers of the control tests: a parent window that records what its controls tell it, and
// controls made by class name on it.
#pragma once
#include <functional>
#include <vector>

#include "core_fixture.h"
#include "platform/gdi/Dc.h"
#include "platform/window/Look.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/Static.h"

// One WM_COMMAND taken apart: id and code are the low and high words of wParam, from is lParam.
struct Notice {
  UINT id;
  UINT code;
  HWND from;
};

struct ScrollNotice {
  UINT message;
  UINT code;
  int pos;
  HWND bar;
};

struct NotifyNotice {
  UINT id;
  UINT code;
};

// A top-level window at (0, 0) that keeps its controls' notices (WM_NOTIFY answered by onNotify).
class CControlHost : public CWnd {
 public:
  // These lists grow for the life of the window; a test that wants to count from a later point has
  // to clear them itself.
  std::vector<Notice> notices;
  std::vector<ScrollNotice> scrolls;
  std::vector<NotifyNotice> notifies;
  std::vector<UINT> messages;  // every message
  // While this is empty, WM_NOTIFY goes on to CWnd. Once set, its result is the answer the control
  // gets and CWnd is not called.
  std::function<LRESULT(NMHDR*)> onNotify;

  // Needed before Add, which uses this window as the parent. CreateEx takes a size, so the right
  // and bottom edges become width and height.
  BOOL Make(const RECT& r = RECT{0, 0, 400, 300}) {
    if (!CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                  nullptr))
      return FALSE;
    SetBackgroundColor(RGB(192, 192, 192));
    return TRUE;
  }
  // A control of a registered class on this window.
  HWND Add(LPCSTR cls, LPCSTR text, DWORD style, const RECT& r, UINT id) {
    // For a child window the menu parameter carries the control id; widening to UINT_PTR first
    // gives the cast to a handle the right size.
    return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                          m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr);
  }
  int Count(UINT id, UINT code) const {
    int n = 0;
    for (const Notice& x : notices)
      if (x.id == id && x.code == code) ++n;
    return n;
  }
  // The codes of one control in order of arrival, so a test can compare a whole sequence.
  std::vector<UINT> Codes(UINT id) const {
    std::vector<UINT> out;
    for (const Notice& x : notices)
      if (x.id == id) out.push_back(x.code);
    return out;
  }
  int Received(UINT message) const { return static_cast<int>(std::count(messages.begin(), messages.end(), message)); }
  int Notified(UINT id, UINT code) const {
    int n = 0;
    for (const NotifyNotice& x : notifies)
      if (x.id == id && x.code == code) ++n;
    return n;
  }
  std::vector<UINT> ScrollCodes() const {
    std::vector<UINT> out;
    for (const ScrollNotice& s : scrolls) out.push_back(s.code);
    return out;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Recorded before it is handled, so messages sent during the handling come after the one that
    // caused them.
    messages.push_back(message);
    if (message == WM_COMMAND)
      notices.push_back(Notice{LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
    // The position is a signed 16-bit word: 0xFFFF is kept as -1, not 65535.
    if (message == WM_HSCROLL || message == WM_VSCROLL)
      scrolls.push_back(ScrollNotice{message, LOWORD(wParam), static_cast<short>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam)});
    if (message == WM_NOTIFY) {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      // Copied out of the header, as the sender's structure need not outlive the call.
      notifies.push_back(NotifyNotice{static_cast<UINT>(hdr->idFrom), hdr->code});
      if (onNotify) return onNotify(hdr);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The centre of a window on the screen.
inline POINT CentreOf(HWND h) {
  RECT r;
  CWnd::FromHandle(h)->GetWindowRect(&r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline void ClickAt(POINT p) { HeadlessClick(p.x, p.y); }

inline RECT ScreenRectOf(HWND h) {
  RECT r;
  CWnd::FromHandle(h)->GetWindowRect(&r);
  return r;
}
