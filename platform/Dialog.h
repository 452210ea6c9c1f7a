// Dialogs: modal (DoModal) and modeless (Create).
//
// DoModal disables the owner (the parent's top-level window, or the main window), creates the
// dialog, sends WM_INITDIALOG, shows it and runs the modal loop until EndDialog; then it hides
// the dialog, enables the owner again, destroys the dialog and answers the result (-1 when the
// dialog could not be made or the program quits).
//
// The dialog's window and controls come from its template through the dialog builder; until a
// builder is set, a dialog is an empty pop-up window of 320 x 200 pixels, centred.
#pragma once
#include "platform/Wnd.h"

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr WORD DC_HASDEFID = 0x534B;
constexpr const char* kDialogWndClass = "#32770";

class CDialog;
// Creates the window of a dialog (with CWnd::CreateEx on it) and its controls; FALSE on failure.
using DialogBuilder = BOOL (*)(CDialog& dialog, UINT nIDTemplate, CWnd* pParentWnd);
void SetDialogBuilder(DialogBuilder pfnBuilder);

class CDialog : public CWnd {
 public:
  CDialog() = default;
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  virtual INT_PTR DoModal();
  // A modeless dialog; shown when its template says so.
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  using CWnd::Create;
  void EndDialog(int nResult);
  UINT GetTemplateID() const { return m_nIDTemplate; }

  virtual BOOL OnInitDialog();  // TRUE: the platform gives the focus
  virtual void OnOK();          // EndDialog(IDOK)
  virtual void OnCancel();      // EndDialog(IDCANCEL)
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;  // the dialog class; WS_VISIBLE waits for WM_INITDIALOG
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  BOOL CreateDialogWindow(CWnd* pParentWnd);

  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;
  BOOL m_bShowAfterInit = FALSE;

  DECLARE_MESSAGE_MAP()
};

// Enter and Escape: Escape sends IDCANCEL, Enter the default button's command (IDOK when there
// is none). TRUE when the message was a dialog key for hDlg or one of its controls.
BOOL IsDialogMessage(HWND hDlg, MSG* pMsg);
