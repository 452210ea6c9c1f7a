// Drop-list combo boxes: the "ComboBox" class (CBS_DROPDOWNLIST: a box showing the chosen
// string, with a list that drops over the dialog) and CComboBox.
//
// The template's height is the box and its dropped list together; the box takes the font's
// height and the list the rest (as many rows as fit, at least one). A click on the box or F4
// (Alt+Down) drops the list (CBN_DROPDOWN first, so the parent may fill it): the rows under the
// mouse light up, and a click, Enter, Escape or a click elsewhere closes it (CBN_CLOSEUP); a row
// chosen by the click or Enter becomes the selection (CBN_SELCHANGE when it changed). On the
// closed box the arrows, Home, End, the page keys and a character (the next item it begins)
// change the selection at once. An index past the items answers CB_ERR and changes nothing;
// CB_SETCURSEL -1 takes the selection away (and answers CB_ERR). Editable combos are not built:
// every style behaves as CBS_DROPDOWNLIST.
#pragma once
#include <string>

#include "platform/window/Wnd.h"

constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;

constexpr UINT CB_ADDSTRING = 0x0143;     // (0, text) → the index
constexpr UINT CB_DELETESTRING = 0x0144;  // (index) → the items left
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;     // (index, buffer of CB_GETLBTEXTLEN + 1 bytes) → the length
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;  // (index, -1 at the end; text) → the index
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;     // (index or -1) → the index
constexpr UINT CB_SHOWDROPDOWN = 0x014F;  // (TRUE: drop, FALSE: close)
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;   // (index, data)
constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;  // (0, RECT*): the list's screen rectangle when dropped
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;

constexpr int CBN_ERRSPACE = -1;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_DBLCLK = 2;
constexpr int CBN_SETFOCUS = 3;
constexpr int CBN_KILLFOCUS = 4;
constexpr int CBN_DROPDOWN = 7;
constexpr int CBN_CLOSEUP = 8;

// The class of the dropped list: a pop-up window over everything, owned by the combo's window.
constexpr const char* kComboListClass = "ComboLBox";

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  int GetItemHeight(int nIndex) const;
  // The item's text; CB_ERR (and an empty text) for an index past the items.
  int GetLBText(int nIndex, std::string& rString) const;
  int GetLBTextLen(int nIndex) const;
  void ShowDropDown(BOOL bShowIt = TRUE);
  BOOL GetDroppedState() const;
  void GetDroppedControlRect(RECT* lprect) const;
  int AddString(LPCSTR lpszString);
  int DeleteString(UINT nIndex);
  int InsertString(int nIndex, LPCSTR lpszString);
  void ResetContent();
};
