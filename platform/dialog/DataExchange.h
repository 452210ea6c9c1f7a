// Dialog data exchange: a dialog's DoDataExchange lists its controls and the members they show.
// UpdateData(FALSE) puts the members into the controls; UpdateData(TRUE) takes them back and
// checks them. A refused value shows a message box, puts the focus on its control (an edit's
// text selected) and makes UpdateData answer FALSE; the exchanges after it do nothing, so a
// dialog's OK leaves the dialog open.
//
//   void CMyDlg::DoDataExchange(CDataExchange* pDX) {
//     CTarvas3Dlg::DoDataExchange(pDX);
//     DDX_Text(pDX, IDC_NAME, m_szName, sizeof m_szName);
//     DDV_MaxChars(pDX, m_szName, 16);
//     DDX_Text(pDX, IDC_GOLD, m_nGold);
//     DDV_MinMaxInt(pDX, m_nGold, 0, 50000);
//   }
#pragma once
#include <string>

#include "platform/window/Wnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;  // TRUE: from the controls into the members
  CWnd* m_pDlgWnd;
  HWND m_hWndLastControl = nullptr;  // the control exchanged last, where a refusal puts the focus
  BOOL m_bEditLastControl = FALSE;

  // The control with that id (null when there is none); it becomes the last control.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Refuses: the focus goes to the last control and the exchange stops.
  void Fail();
  BOOL Failed() const { return m_bFailed; }

 private:
  BOOL m_bFailed = FALSE;
};

// The member object takes over the control (SubclassDlgItem) on the first exchange.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// A check box's state (0, 1, 2).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC is the first radio button of a group: value is the place of the checked one in it, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Text into a byte buffer of nMaxLen bytes: cut before a double-byte character that would not
// fit, always terminated.
void DDX_Text(CDataExchange* pDX, int nIDC, char* value, int nMaxLen);
template <int N>
void DDX_Text(CDataExchange* pDX, int nIDC, char (&value)[N]) {
  DDX_Text(pDX, nIDC, value, N);
}
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
// Numbers: text that is not one is refused.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);  // also DWORD
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
// Checks of the last exchanged value. DDV_MaxChars counts bytes and, when putting data into an
// edit, limits it to as many.
void DDV_MaxChars(CDataExchange* pDX, const char* value, int nChars);
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
