// Single-line edits: the "Edit" class and CEdit.
//
// The text is code page 949 bytes; every key, click and limit acts on whole characters, so a
// double-byte character is never cut. A lead byte typed (WM_CHAR) waits for its trail byte and
// the two go in as one character; a lone lead is dropped. EM_LIMITTEXT counts bytes: a
// character that would pass the limit is refused as a whole (EN_MAXTEXT), and text replaced in
// is cut before the character that would pass it. Each change of the text sends EN_UPDATE and
// EN_CHANGE to the parent; SetWindowText does too. The caret shows at the active end of the
// selection (it blinks on a screen, and is steady headless); the mouse places it and drags a
// selection, Shift with the arrow keys, Home and End extends one.
//
// While an edit has the focus the desktop's text input runs (Ime.h): the syllable the input
// method composes stands at the caret as a block, goes in whole or not at all at the limit, and
// is replaced by the committed text, which is cut at a character boundary. A click, the focus
// leaving or the text set from outside ends a composition where it stands.
#pragma once
#include "platform/window/Wnd.h"

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;  // not built: an edit is always one line
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;  // the text scrolls; without it typing stops at the edge
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_OEMCONVERT = 0x0400;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;  // only digits can be typed

constexpr UINT EM_GETSEL = 0x00B0;         // (DWORD* start, DWORD* end) → MAKELONG(start, end)
constexpr UINT EM_SETSEL = 0x00B1;         // (start, end): -1 start deselects, -1 end is the end
constexpr UINT EM_GETRECT = 0x00B2;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_REPLACESEL = 0x00C2;  // (can undo, text)
constexpr UINT EM_GETLINE = 0x00C4;     // (line, buffer whose first WORD is its size) → bytes copied
constexpr UINT EM_LIMITTEXT = 0x00C5;   // (bytes; 0 for no limit)
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EM_POSFROMCHAR = 0x00D6;  // (index) → MAKELONG(x, y) of its top-left in the client area
constexpr UINT EM_CHARFROMPOS = 0x00D7;  // (0, MAKELPARAM(x, y)) → the nearest character boundary

constexpr int EN_SETFOCUS = 0x0100;
constexpr int EN_KILLFOCUS = 0x0200;
constexpr int EN_CHANGE = 0x0300;
constexpr int EN_UPDATE = 0x0400;
constexpr int EN_ERRSPACE = 0x0500;
constexpr int EN_MAXTEXT = 0x0501;
constexpr int EN_HSCROLL = 0x0601;

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;
  DWORD GetSel() const;
  void GetSel(int& nStartChar, int& nEndChar) const;
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
  void SetLimitText(UINT nMax);
  void LimitText(int nChars = 0);
  UINT GetLimitText() const;
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  BOOL GetModify() const;
  void SetModify(BOOL bModified = TRUE);
  void SetPasswordChar(char ch);
  char GetPasswordChar() const;
  int LineLength(int nLine = -1) const;
  CPoint PosFromChar(UINT nChar) const;
  int CharFromPos(CPoint pt) const;
  void Clear();
};
