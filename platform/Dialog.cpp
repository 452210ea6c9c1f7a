// Dialogs: creation, the modal loop around them, Enter and Escape.
#include "platform/Dialog.h"

#include "platform/App.h"

namespace {
// Runs dialogs in both forms. One shared helper makes the window, through the installed builder or
// a plain fallback, and sends WM_INITDIALOG before the dialog is shown. The modal form wraps this
// in disabling the owner, a nested message loop and the clean-up, while the modeless form returns
// at once. Enter, Escape and WM_CLOSE become WM_COMMAND messages, so they take the same path as
// button clicks.
DialogBuilder g_builder = nullptr;
}  // namespace

void SetDialogBuilder(DialogBuilder pfnBuilder) { g_builder = pfnBuilder; }

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

BOOL CDialog::PreCreateWindow(CREATESTRUCT& cs) {
  // Shown after WM_INITDIALOG, not while it is being built.
  m_bShowAfterInit = (cs.style & WS_VISIBLE) != 0;
  cs.style &= ~static_cast<LONG>(WS_VISIBLE);
  if (cs.lpszClass == nullptr) cs.lpszClass = kDialogWndClass;
  return TRUE;
}

BOOL CDialog::CreateDialogWindow(CWnd* pParentWnd) {
  BOOL made;
  if (g_builder != nullptr) {
    made = g_builder(*this, m_nIDTemplate, pParentWnd);
  } else {
    made = CreateEx(0, kDialogWndClass, "", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 320, 200,
                    pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, nullptr);
    if (made) CenterWindow();
  }
  if (!made || m_hWnd == nullptr) return FALSE;
  // The handle is copied first because OnInitDialog may destroy the window; testing the copy then
  // reports failure to the caller.
  const HWND h = m_hWnd;
  SendMessage(WM_INITDIALOG, 0, 0);
  return IsWindow(h);
}

INT_PTR CDialog::DoModal() {
  CWnd* pParent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
  CWnd* pOwner = pParent != nullptr && pParent->m_hWnd != nullptr ? pParent->GetTopLevelParent() : nullptr;
  const HWND hOwner = pOwner != nullptr ? pOwner->m_hWnd : nullptr;
  bool enableOwner = false;
  // Only an owner that was enabled is disabled here and enabled again later. An owner already
  // disabled by an outer dialog stays disabled for it.
  if (hOwner != nullptr && ::IsWindowEnabled(hOwner)) {
    ::EnableWindow(hOwner, FALSE);
    enableOwner = true;
  }
  m_nModalResult = -1;
  // Set before the window exists, so that EndDialog called from OnInitDialog takes the modal
  // branch; the ContinueModal test then decides whether the loop is entered.
  m_nFlags |= WF_CONTINUEMODAL;
  if (CreateDialogWindow(pParent != nullptr && pParent->m_hWnd != nullptr ? pParent : nullptr) && ContinueModal()) {
    ShowWindow(SW_SHOW);
    RunModalLoop(0);
  }
  m_nFlags &= ~WF_CONTINUEMODAL;
  const HWND h = m_hWnd;
  if (h != nullptr)
    ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  // The owner is enabled before the dialog is destroyed: a disabled window can't take the
  // activation, which could otherwise go to some unrelated window.
  if (enableOwner && IsWindow(hOwner)) ::EnableWindow(hOwner, TRUE);
  if (h != nullptr && IsWindow(hOwner) && (::GetActiveWindow() == h || ::GetActiveWindow() == nullptr))
    ::SetActiveWindow(hOwner);
  if (h != nullptr) DestroyWindow();
  return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_nIDTemplate = nIDTemplate;
  m_pParentWnd = pParentWnd;
  if (!CreateDialogWindow(pParentWnd != nullptr ? pParentWnd : AfxGetMainWnd())) return FALSE;
  if (m_bShowAfterInit) ShowWindow(SW_SHOW);
  return TRUE;
}

// Without a modal flag only the result is stored and the window stays, so a modeless dialog has to
// be destroyed separately.
void CDialog::EndDialog(int nResult) {
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
    EndModalLoop(nResult);
  else
    m_nModalResult = nResult;
}

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) return IsDialogMessage(m_hWnd, pMsg);
  return FALSE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL IsDialogMessage(HWND hDlg, MSG* pMsg) {
  if (pMsg == nullptr || hDlg == nullptr || (pMsg->hwnd != hDlg && !IsChild(hDlg, pMsg->hwnd))) return FALSE;
  if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_ESCAPE && pMsg->wParam != VK_RETURN)) return FALSE;
  CWnd* pDlg = CWnd::FromHandle(hDlg);
  if (pDlg == nullptr) return FALSE;
  UINT nID = IDCANCEL;
  if (pMsg->wParam == VK_RETURN) {
    // A reply of 0x534B0007 has DC_HASDEFID in its high word, so Enter sends command 7; a reply of
    // 0 has not, so IDOK is sent.
    const LRESULT def = ::SendMessage(hDlg, DM_GETDEFID, 0, 0);
    nID = HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID ? LOWORD(static_cast<std::uintptr_t>(def)) : IDOK;
  }
  // A missing control doesn't stop the command, which then carries a null handle: Escape works
  // without a Cancel button.
  CWnd* pCtrl = pDlg->GetDlgItem(static_cast<int>(nID));
  if (pCtrl != nullptr && !pCtrl->IsWindowEnabled()) return TRUE;  // a disabled button does nothing
  ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), BN_CLICKED),
                reinterpret_cast<LPARAM>(pCtrl != nullptr ? pCtrl->m_hWnd : nullptr));
  return TRUE;
}
