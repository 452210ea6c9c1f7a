// Dialogs: modal (DoModal) and modeless (Create), made from templates, and the dialog keys.
//
// DoModal disables the owner (the parent's top-level window, or the main window), creates the
// dialog, sends WM_INITDIALOG, shows it and runs the modal loop until EndDialog; then it hides
// the dialog, enables the owner again, destroys the dialog and answers the result (-1 when the
// dialog could not be made or the program quits).
//
// The dialog's window and its controls come from its template (Resource.h): the template of its
// id that res/ holds, or one given directly (InitModalIndirect, CreateIndirect). A control of a
// class nobody registered makes the whole dialog fail. The controls get the dialog's font, and
// then the dialog WM_INITDIALOG: when OnInitDialog answers TRUE the focus goes to the first tab
// stop (an edit's text all selected), when FALSE it stays where OnInitDialog put it.
//
// Dialog keys (IsDialogMessage, through CDialog::PreTranslateMessage): Tab and Shift+Tab go
// round the WS_TABSTOP controls (into the pages of a tab control), Ctrl+Tab turns the tab
// control around the focus (or the dialog's first), arrows round a WS_GROUP (an automatic radio button reached so
// is clicked), Enter clicks the focused push button or else the default one (DM_GETDEFID,
// IDOK without one), Escape and the close box send IDCANCEL (nothing when that button is
// disabled), a mnemonic ("&x" in a text; with Alt, or alone when the focus takes no characters)
// clicks its button or moves to the control after its label. The default button's look
// follows the focus: a focused push button looks default, else the dialog's default does.
#pragma once
#include "platform/window/Resource.h"
#include "platform/window/Wnd.h"

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr UINT DM_GETDEFID = WM_USER + 0;  // → MAKELONG(id, DC_HASDEFID), or 0 without a default
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;
constexpr int IDC_STATIC = -1;

// WM_GETDLGCODE: what a control wants of the dialog keys and what kind it is.
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
constexpr UINT DLGC_WANTMESSAGE = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

constexpr const char* kDialogWndClass = "#32770";

class CDialog;
// Creates the window of a dialog (with CWnd::CreateEx on it) and its controls; FALSE on failure.
// Tests may set their own; null goes back to the templates.
using DialogBuilder = BOOL (*)(CDialog& dialog, UINT nIDTemplate, CWnd* pParentWnd);
void SetDialogBuilder(DialogBuilder pfnBuilder);
// Makes the dialog's window and controls from a template; FALSE (nothing left) on failure.
BOOL BuildDialogFromTemplate(CDialog& dialog, const DialogTemplate& dialogTemplate, CWnd* pParentWnd);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog() = default;
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  virtual INT_PTR DoModal();
  // A modeless dialog; shown when its template says so.
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  using CWnd::Create;
  BOOL CreateIndirect(const DialogTemplate* lpDialogTemplate, CWnd* pParentWnd = nullptr);
  // The next DoModal uses this template (its id is the dialog's template id).
  BOOL InitModalIndirect(const DialogTemplate* lpDialogTemplate, CWnd* pParentWnd = nullptr);
  void EndDialog(int nResult);
  UINT GetTemplateID() const { return m_nIDTemplate; }

  virtual BOOL OnInitDialog();  // exchanges the data into the controls; TRUE: the platform gives the focus
  virtual void OnOK();          // takes the data from the controls (stays open when refused), then EndDialog(IDOK)
  virtual void OnCancel();      // EndDialog(IDCANCEL)
  BOOL PreTranslateMessage(MSG* pMsg) override;

  void GotoDlgCtrl(CWnd* pWndCtrl);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  void MapDialogRect(RECT* lpRect) const;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;  // the dialog class; WS_VISIBLE waits for WM_INITDIALOG
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  BOOL CreateDialogWindow(CWnd* pParentWnd);

  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;
  const DialogTemplate* m_lpDialogTemplate = nullptr;
  BOOL m_bShowAfterInit = FALSE;

  DECLARE_MESSAGE_MAP()
};

// The dialog keys. TRUE when the message was for hDlg or one of its controls (it was then
// handled or dispatched; the caller does neither).
BOOL IsDialogMessage(HWND hDlg, MSG* pMsg);
// The next (or previous) WS_TABSTOP control after hCtl (null: from the start), going round;
// controls inside a child with WS_EX_CONTROLPARENT count as the dialog's. Hidden and disabled
// controls are passed over.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// The next (or previous) control of hCtl's group, going round.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// Dialog units to pixels.
BOOL MapDialogRect(HWND hDlg, RECT* lpRect);
LONG GetDialogBaseUnits();  // MAKELONG(8, 16): the font's width and height

HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax);
BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);

// The standard message box: text (code page 949, lines broken at "\n" and where too long),
// an icon, and the buttons of its type; answers the button pressed. Escape and the close box
// answer IDCANCEL where there is a cancel button (or only OK); otherwise they do nothing.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_TASKMODAL = 0x2000;
// The template id a message box's dialog answers (for HeadlessFindDialog).
constexpr UINT kMessageBoxTemplateId = 0xFFF0;
int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
// A message box over the main window, with the program's title.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK);
