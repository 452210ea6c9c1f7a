// Progress bars: the "msctls_progress32" class and CProgressCtrl.
//
// A bar has a range (0..100 at first), a position kept inside it and a step; it shows the
// part of its width the position covers, in blocks (PBS_SMOOTH: one solid bar).
#pragma once
#include "platform/window/Wnd.h"
#include "platform/controls/CommCtrl.h"

constexpr DWORD PBS_SMOOTH = 0x01;
constexpr DWORD PBS_VERTICAL = 0x04;

constexpr UINT PBM_SETRANGE = WM_USER + 1;    // (0, MAKELPARAM(min, max)) → MAKELONG(old min, old max)
constexpr UINT PBM_SETPOS = WM_USER + 2;      // (pos) → the old position
constexpr UINT PBM_DELTAPOS = WM_USER + 3;    // (delta) → the old position
constexpr UINT PBM_SETSTEP = WM_USER + 4;     // (step) → the old step
constexpr UINT PBM_STEPIT = WM_USER + 5;      // a step on, starting over past the maximum; the old position
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;  // (min, max)
constexpr UINT PBM_GETRANGE = WM_USER + 7;    // (TRUE: answer the minimum, PBRANGE* or null)
constexpr UINT PBM_GETPOS = WM_USER + 8;
constexpr UINT PBM_SETBARCOLOR = WM_USER + 9;  // (0, colour) → the old colour
constexpr UINT CCM_SETBKCOLOR = 0x2001;
constexpr UINT PBM_SETBKCOLOR = CCM_SETBKCOLOR;

struct PBRANGE {
  int iLow = 0;
  int iHigh = 0;
};

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;
  void SetRange(short nLower, short nUpper);
  void SetRange32(int nLower, int nUpper);
  void GetRange(int& nLower, int& nUpper) const;
  int SetPos(int nPos);
  int GetPos() const;
  int OffsetPos(int nPos);
  int SetStep(int nStep);
  int StepIt();
  COLORREF SetBarColor(COLORREF clrBar);
  COLORREF SetBkColor(COLORREF clrNew);
};
