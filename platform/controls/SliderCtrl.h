// Sliders: the "msctls_trackbar32" class and CSliderCtrl.
//
// A slider has a range, a position kept inside it, a line size (1) and a page size (a fifth of
// the range until set), and ticks (the ends; with TBS_AUTOTICKS every tick frequency; and those
// set). It moves itself and then tells its parent by WM_HSCROLL (WM_VSCROLL with TBS_VERT, the
// minimum at the top) with a TB_ code and the slider in lParam: the arrows TB_LINEUP and
// TB_LINEDOWN, the page keys and a click beside the thumb TB_PAGEUP and TB_PAGEDOWN (repeated
// while held, until the thumb reaches the mouse), Home and End TB_TOP and TB_BOTTOM, dragging
// the thumb TB_THUMBTRACK with the position at each move and TB_THUMBPOSITION when let go;
// every action ends with TB_ENDTRACK. TBM_SETPOS moves it without a notice.
#pragma once
#include "platform/window/Wnd.h"
#include "platform/controls/CommCtrl.h"

constexpr DWORD TBS_AUTOTICKS = 0x0001;
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_TOP = 0x0004;
constexpr DWORD TBS_BOTTOM = 0x0000;
constexpr DWORD TBS_LEFT = 0x0004;
constexpr DWORD TBS_RIGHT = 0x0000;
constexpr DWORD TBS_BOTH = 0x0008;
constexpr DWORD TBS_NOTICKS = 0x0010;
constexpr DWORD TBS_NOTHUMB = 0x0080;

constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_GETTIC = WM_USER + 3;         // (index) → the position of a set tick, -1 for none
constexpr UINT TBM_SETTIC = WM_USER + 4;         // (0, position) → FALSE outside the range
constexpr UINT TBM_SETPOS = WM_USER + 5;         // (redraw, position)
constexpr UINT TBM_SETRANGE = WM_USER + 6;       // (redraw, MAKELONG(min, max)) of unsigned 16-bit values
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;    // (redraw, min)
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;    // (redraw, max)
constexpr UINT TBM_CLEARTICS = WM_USER + 9;
constexpr UINT TBM_GETNUMTICS = WM_USER + 16;
constexpr UINT TBM_SETTICFREQ = WM_USER + 20;
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;   // (0, size) → the size before
constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
constexpr UINT TBM_GETTHUMBRECT = WM_USER + 25;  // (0, RECT*)
constexpr UINT TBM_GETCHANNELRECT = WM_USER + 26;

constexpr UINT TB_LINEUP = 0;
constexpr UINT TB_LINEDOWN = 1;
constexpr UINT TB_PAGEUP = 2;
constexpr UINT TB_PAGEDOWN = 3;
constexpr UINT TB_THUMBPOSITION = 4;
constexpr UINT TB_THUMBTRACK = 5;
constexpr UINT TB_TOP = 6;
constexpr UINT TB_BOTTOM = 7;
constexpr UINT TB_ENDTRACK = 8;

class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;
  int GetLineSize() const;
  int SetLineSize(int nSize);
  int GetPageSize() const;
  int SetPageSize(int nSize);
  int GetRangeMax() const;
  int GetRangeMin() const;
  void GetRange(int& nMin, int& nMax) const;
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);  // the full 32-bit values
  void GetChannelRect(RECT* lprc) const;
  void GetThumbRect(RECT* lprc) const;
  int GetPos() const;
  void SetPos(int nPos);
  UINT GetNumTics() const;
  BOOL SetTic(int nTic);
  void SetTicFreq(int nFreq);
  void ClearTics(BOOL bRedraw = FALSE);
};
