// Tab controls: the "SysTabControl32" class (one row of tabs over a display area) and CTabCtrl.
//
// Pages are child dialogs (DS_CONTROL) of the tab control placed in its display area
// (TCM_ADJUSTRECT); the keys of a dialog go through the tab control into its pages. A click on
// a tab, the arrows (and Home, End) on the focused tab control, and Ctrl+Tab (Ctrl+Shift+Tab
// back) anywhere in its dialog choose a tab: TCN_SELCHANGING first, whose non-zero answer keeps
// the tab, then TCN_SELCHANGE. TCM_SETCURSEL chooses without notices and answers the tab
// before. When the tabs do not fit, two arrows at the row's end scroll them. An index past the
// tabs answers -1 or FALSE and changes nothing; -1 is "no tab" for TCM_SETCURSEL.
#pragma once
#include "platform/window/Wnd.h"
#include "platform/controls/CommCtrl.h"
#include "platform/controls/lists/ImageList.h"

constexpr DWORD TCS_FOCUSONBUTTONDOWN = 0x1000;
constexpr DWORD TCS_FOCUSNEVER = 0x8000;

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;
constexpr UINT TCIF_STATE = 0x0010;

struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  LPSTR pszText = nullptr;  // getting copies at most cchTextMax - 1 bytes, terminated
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};
using LPTCITEM = TCITEM*;

constexpr UINT TCHT_NOWHERE = 0x0001;
constexpr UINT TCHT_ONITEMICON = 0x0002;
constexpr UINT TCHT_ONITEMLABEL = 0x0004;
constexpr UINT TCHT_ONITEM = TCHT_ONITEMICON | TCHT_ONITEMLABEL;

struct TCHITTESTINFO {
  POINT pt;
  UINT flags = 0;
};

constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2;
constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_GETITEM = TCM_FIRST + 5;        // (index, TCITEM*)
constexpr UINT TCM_SETITEM = TCM_FIRST + 6;
constexpr UINT TCM_INSERTITEM = TCM_FIRST + 7;     // (index, TCITEM*) → the index; index = count appends
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;   // (index, RECT*)
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;     // (index or -1) → the tab before
constexpr UINT TCM_HITTEST = TCM_FIRST + 13;       // (0, TCHITTESTINFO*) → the tab
constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;    // (TRUE: display area to window; FALSE: back, RECT*)
constexpr UINT TCM_GETROWCOUNT = TCM_FIRST + 44;
constexpr UINT TCM_GETCURFOCUS = TCM_FIRST + 47;
constexpr UINT TCM_SETCURFOCUS = TCM_FIRST + 48;

struct NMTCKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

constexpr UINT TCN_FIRST = 0U - 550U;
constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0;
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;
  CImageList* GetImageList() const;
  CImageList* SetImageList(CImageList* pImageList);
  int GetItemCount() const;
  BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
  BOOL SetItem(int nItem, TCITEM* pTabCtrlItem);
  LONG InsertItem(int nItem, TCITEM* pTabCtrlItem);  // the index, -1 on failure
  LONG InsertItem(int nItem, LPCSTR lpszItem);
  LONG InsertItem(int nItem, LPCSTR lpszItem, int nImage);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  BOOL GetItemRect(int nItem, RECT* lpRect) const;
  int GetCurSel() const;
  int SetCurSel(int nItem);
  int GetCurFocus() const;
  void AdjustRect(BOOL bLarger, RECT* lpRect);
  int HitTest(TCHITTESTINFO* pHitTestInfo) const;
  int GetRowCount() const;
};
