// The bases of the game's dialogs and tab pages, and the placement of modeless windows.
//
// Every dialog derives from CTarvas3Dlg: an optional background bitmap tiled behind it (its
// statics and controls show it through), the picture on its small button 1360, and its
// placement kept in the settings under a short key: position, size (resizable windows) and
// page are written when the window is destroyed and restored on request, kept reachable on
// the work area. Tab pages derive from CTarvas3Page, on which Enter and Escape do nothing.
#pragma once
#include "platform/dialog/DataExchange.h"
#include "platform/gdi/Dc.h"
#include "platform/dialog/Dialog.h"

class CTarvas3Dlg : public CDialog {
  DECLARE_DYNAMIC(CTarvas3Dlg)

 public:
  CTarvas3Dlg(UINT nIDTemplate, CWnd* pParent = nullptr);
  CTarvas3Dlg(LPCSTR lpszPlacementKey, UINT nIDTemplate, CWnd* pParent = nullptr);
  ~CTarvas3Dlg() override;

  // Paints the background bitmap tiled over the client area; without one (or when it cannot
  // be loaded) the dialog's default erase.
  virtual BOOL DrawBackground(CDC* pDC);
  virtual BOOL CanShow();           // unless the main window is minimised
  virtual int GetCurrentPage();     // -1: no pages
  virtual BOOL SetCurrentPage(int nPage);
  virtual BOOL Hide();              // FALSE without a window
  virtual BOOL Show();
  // Another window changed the palette: a dialog with a background repaints (TRUE).
  virtual BOOL OnPaletteChange(CWnd* pChanger);

  // Moves the window to its saved placement (the position kept when asked); TRUE when its size
  // changed.
  BOOL RestorePlacement(BOOL bKeepPosition);
  void RestorePage();
  // Centres this window, size kept, in the display area of a tab control.
  void CenterInTabCtrl(CWnd* pTabCtrl);

  UINT m_nBackground = 0;             // the background bitmap's resource id; 0: none
  LPCSTR m_pszPlacementKey = nullptr;  // not owned; null: no placement is kept
  HBITMAP m_hButtonBitmap = nullptr;   // the picture on button 1360 (owned)

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnDestroy();
  void OnSysColorChange();
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

  DECLARE_MESSAGE_MAP()
};

class CTarvas3Page : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CTarvas3Page)

 public:
  CTarvas3Page(UINT nIDTemplate, CWnd* pParent = nullptr);

  void OnOK() override;      // nothing: Enter neither closes the page nor reaches its owner
  void OnCancel() override;  // nothing
};

// Moves the window to its saved placement under key (the position kept when asked, the size
// only for a WS_THICKFRAME window), fitted to the work area; TRUE when the size changed.
BOOL RestoreWindowPlacement(CWnd* pWnd, LPCSTR key, BOOL bKeepPosition);
// Moves the rectangle (size kept) so that the window's caption strip reaches the work area
// again when it lies wholly beyond one of its edges; TRUE when it was left as it was.
BOOL FitWindowRectToWorkArea(CWnd* pWnd, RECT* pRect);
// The work area; when it cannot be had, (0, 0, SM_CXFULLSCREEN, SM_CYFULLSCREEN) and FALSE.
BOOL GetWorkAreaRect(RECT* pRect);
// Writes a window's position (and size, when it has WS_THICKFRAME) under key.
void SaveWindowPlacement(CWnd* pWnd, LPCSTR key);

// A modeless window in a pointer slot: its window destroyed, the object deleted, the slot
// cleared; FALSE for an empty slot. With a placement key the placement is written first.
template <class T>
BOOL DestroyModelessDlg(T*& slot) {
  if (slot == nullptr) return FALSE;
  if (slot->m_hWnd != nullptr) slot->DestroyWindow();
  delete slot;
  slot = nullptr;
  return TRUE;
}

template <class T>
BOOL DestroyModelessDlgWithPlacement(T*& slot, LPCSTR key) {
  if (slot == nullptr) return FALSE;
  if (slot->m_hWnd != nullptr) {
    SaveWindowPlacement(slot, key);
    slot->DestroyWindow();
  }
  return DestroyModelessDlg(slot);
}
