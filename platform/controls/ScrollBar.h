// Scroll bars: the "ScrollBar" control and a window's own bars (WS_HSCROLL, WS_VSCROLL).
//
// A bar has a range (min..max), a page and a position kept between min and
// max - max(page - 1, 0). It does not move itself: a click or a drag sends WM_HSCROLL or
// WM_VSCROLL with an SB_ code (the position for SB_THUMBTRACK and SB_THUMBPOSITION) to the
// owner, which sets the new position. Arrows and page areas repeat on a timer while held;
// the thumb shows where it is dragged until the button comes up; SB_ENDSCROLL ends every
// action. A control's bar sends to its parent with its own handle in lParam; a window's own
// bar sends to the window with lParam 0.
#pragma once
#include "platform/window/Wnd.h"

// Bars.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;
// Codes.
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;
// Control styles.
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;
constexpr DWORD SBS_SIZEBOX = 0x0008;  // a grip that sizes the top-level window
constexpr DWORD SBS_SIZEGRIP = 0x0010;
// Control messages.
constexpr UINT SBM_SETPOS = 0x00E0;         // (pos, redraw) → the old position
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;       // (min, max) → the old position
constexpr UINT SBM_GETRANGE = 0x00E3;       // (int* min, int* max)
constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;  // (ESB_ flags)
constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;  // (redraw, SCROLLINFO*) → the position
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;  // (0, SCROLLINFO*)
// EnableScrollBar.
constexpr UINT ESB_ENABLE_BOTH = 0x0000;
constexpr UINT ESB_DISABLE_LTUP = 0x0001;
constexpr UINT ESB_DISABLE_RTDN = 0x0002;
constexpr UINT ESB_DISABLE_BOTH = 0x0003;
// SCROLLINFO masks.
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;  // a window's bar that has nothing to scroll is disabled, not hidden
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;

// nBar: SB_HORZ or SB_VERT for the window's own bars, SB_CTL for a scroll-bar control. A
// window bar whose range leaves nothing to scroll is hidden (SIF_DISABLENOSCROLL: disabled).
int SetScrollInfo(HWND hWnd, int nBar, const SCROLLINFO* lpsi, BOOL redraw);
BOOL GetScrollInfo(HWND hWnd, int nBar, SCROLLINFO* lpsi);
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);  // the old position
int GetScrollPos(HWND hWnd, int nBar);
BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos);
// Shows or hides a window's own bars (SB_BOTH for both), or a control (SB_CTL).
BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);

class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;
  int GetScrollPos() const;
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
  void GetScrollRange(int* lpMinPos, int* lpMaxPos) const;
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
  void ShowScrollBar(BOOL bShow = TRUE);
  BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH);
  BOOL SetScrollInfo(SCROLLINFO* lpScrollInfo, BOOL bRedraw = TRUE);
  BOOL GetScrollInfo(SCROLLINFO* lpScrollInfo, UINT nMask = SIF_ALL);
  int GetScrollLimit();
};

// void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar): pScrollBar is null for the
// window's own bar.
#define AFX_SCROLL_ENTRY(msg, fn)                                                                          \
  AFX_ENTRY(msg, 0, 0, 0,                                                                                  \
            p_->fn(LOWORD(c_.wParam), static_cast<UINT>(static_cast<short>(HIWORD(c_.wParam))),           \
                   static_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(c_.lParam))));         \
            return 0;)
#define ON_WM_HSCROLL() AFX_SCROLL_ENTRY(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_SCROLL_ENTRY(WM_VSCROLL, OnVScroll)
