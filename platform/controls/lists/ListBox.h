// List boxes: the "ListBox" class (one selection, strings with item data) and CListBox.
//
// The rows scroll with the window's own vertical bar (WS_VSCROLL), the wheel and the keys.
// A click or the keys (arrows, pages, Home, End, a character: the next item it begins) select
// one row; with LBS_NOTIFY the parent gets LBN_SELCHANGE when the player changed the selection
// and LBN_DBLCLK on a double click. An index past the items answers LB_ERR and changes nothing;
// LB_SETCURSEL -1 takes the selection away (and answers LB_ERR, as there is none).
#pragma once
#include <string>

#include "platform/window/Wnd.h"

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;  // the bar stays, disabled, when nothing scrolls

constexpr UINT LB_ADDSTRING = 0x0180;     // (0, text) → the index
constexpr UINT LB_INSERTSTRING = 0x0181;  // (index, -1 at the end; text) → the index
constexpr UINT LB_DELETESTRING = 0x0182;  // (index) → the items left
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;     // (index or -1)
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;       // (index, buffer of LB_GETTEXTLEN + 1 bytes) → the length
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMRECT = 0x0198;   // (index, RECT*)
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;   // (index, data)
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;

constexpr int LBN_ERRSPACE = -2;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;
constexpr int LBN_SELCANCEL = 3;
constexpr int LBN_SETFOCUS = 4;
constexpr int LBN_KILLFOCUS = 5;

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  int GetTopIndex() const;
  int SetTopIndex(int nIndex);
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  int GetItemRect(int nIndex, RECT* lpRect) const;
  int GetItemHeight(int nIndex) const;
  // The item's text; LB_ERR (and an empty text) for an index past the items.
  int GetText(int nIndex, std::string& rString) const;
  int GetTextLen(int nIndex) const;
  int AddString(LPCSTR lpszItem);
  int InsertString(int nIndex, LPCSTR lpszItem);
  int DeleteString(UINT nIndex);
  void ResetContent();
};
