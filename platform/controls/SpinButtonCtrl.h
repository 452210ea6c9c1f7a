// Spin buttons: the "msctls_updown32" class (two arrows, up and down, or with UDS_HORZ left
// and right) and CSpinButtonCtrl.
//
// A spin has a range (100 to 0 until set: minimum 100, maximum 0) and a position inside it.
// The up (right) arrow steps toward the maximum, the down (left) one toward the minimum, so in
// the default range the up arrow proposes -1. Each step asks the parent first (UDN_DELTAPOS
// with the position and the proposed delta, which the parent may change; a non-zero answer
// refuses the step), moves (UDS_WRAP goes round at the ends), and then always sends
// WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION and the position; letting go sends
// SB_ENDSCROLL. A held arrow repeats on a timer, by 1, after 2 seconds by 5 and after 5 by 20.
// With UDS_ARROWKEYS the arrow keys step it while it has the focus.
#pragma once
#include "platform/window/Wnd.h"
#include "platform/controls/CommCtrl.h"

constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

constexpr UINT UDM_SETRANGE = WM_USER + 101;    // (0, MAKELONG(maximum, minimum)) of signed 16-bit values
constexpr UINT UDM_GETRANGE = WM_USER + 102;    // → MAKELONG(maximum, minimum)
constexpr UINT UDM_SETPOS = WM_USER + 103;      // (0, MAKELONG(position, 0)) → the position before
constexpr UINT UDM_GETPOS = WM_USER + 104;      // → MAKELONG(position, 0)
constexpr UINT UDM_SETBASE = WM_USER + 109;
constexpr UINT UDM_GETBASE = WM_USER + 110;
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;  // (minimum, maximum)
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;  // (int* minimum, int* maximum)
constexpr UINT UDM_SETPOS32 = WM_USER + 113;    // (0, position) → the position before
constexpr UINT UDM_GETPOS32 = WM_USER + 114;

struct NMUPDOWN {
  NMHDR hdr;
  int iPos = 0;
  int iDelta = 0;
};
using LPNMUPDOWN = NMUPDOWN*;

constexpr UINT UDN_FIRST = 0U - 721U;
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;
  int SetPos(int nPos);  // the position before
  int GetPos() const;
  void SetRange(int nLower, int nUpper);  // as 16-bit values
  void SetRange32(int nLower, int nUpper);
  void GetRange(int& lower, int& upper) const;
  void GetRange32(int& lower, int& upper) const;
  int SetBase(int nBase);
  UINT GetBase() const;
};
