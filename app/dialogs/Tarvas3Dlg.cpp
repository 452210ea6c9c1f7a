// The dialog and page bases, placement and the work area.
#include "app/dialogs/Tarvas3Dlg.h"

#include <algorithm>

#include "app/frame/Tarvas3App.h"
#include "framework/pictures/DIB.h"
#include "platform/loop/App.h"
#include "platform/controls/Button.h"
#include "platform/controls/TabCtrl.h"
#include "res/Resource.h"

namespace {

// The window's rectangle where MoveWindow puts it: the screen for a top-level window, the
// parent's client area for a child.
CRect PlacementRect(CWnd* pWnd) {
  CRect r;
  pWnd->GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates, but MoveWindow takes a child's place in its
  // parent's client area. Without the conversion a child would be shifted by the parent's screen
  // offset at each save and restore.
  if ((pWnd->GetStyle() & WS_CHILD) && pWnd->GetParent() != nullptr) pWnd->GetParent()->ScreenToClient(&r);
  return r;
}

HBITMAP LoadButtonBitmap() {
  // LR_LOADMAP3DCOLORS maps the picture's greys to the system's 3D colours at load time, which is
  // why OnSysColorChange has to load it again.
  return static_cast<HBITMAP>(
      LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_HELP_BUTTON), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
}

}  // namespace

IMPLEMENT_DYNAMIC(CTarvas3Dlg, CDialog)

BEGIN_MESSAGE_MAP(CTarvas3Dlg, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CTarvas3Dlg::CTarvas3Dlg(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

CTarvas3Dlg::CTarvas3Dlg(LPCSTR lpszPlacementKey, UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_pszPlacementKey(lpszPlacementKey) {}

CTarvas3Dlg::~CTarvas3Dlg() = default;

void CTarvas3Dlg::DoDataExchange(CDataExchange*) {}

BOOL CTarvas3Dlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (GetDlgItem(IDC_HELP_BUTTON) != nullptr) {
    m_hButtonBitmap = LoadButtonBitmap();
    // BM_SETIMAGE does not hand the bitmap over to the button, so the handle is kept and deleted
    // in OnDestroy.
    SendDlgItemMessage(IDC_HELP_BUTTON, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_hButtonBitmap));
  }
  return TRUE;
}

BOOL CTarvas3Dlg::DrawBackground(CDC* pDC) {
  if (m_nBackground == 0 || pDC == nullptr) return static_cast<BOOL>(Default());
  CRect client;
  GetClientRect(&client);
  CDIB picture;
  if (!picture.LoadFromResource(m_nBackground)) return static_cast<BOOL>(Default());
  // Until a main view gives its palette, the picture's own colours serve.
  CDIB canvas;
  // The tiles are put together on this canvas of the client's size, and the window then gets the
  // finished picture in one Draw.
  if (!canvas.CreateLike(picture.GetHeader(), client.Width(), client.Height(), 0)) return static_cast<BOOL>(Default());
  const int w = picture.GetWidth(), h = picture.GetHeight();
  // A zero width or height would keep the loops below from advancing. With a client 500 wide and a
  // tile 200 wide, the columns start at 0, 200 and 400.
  if (w <= 0 || h <= 0) return static_cast<BOOL>(Default());
  for (int x = 0; x < client.Width(); x += w)
    for (int y = 0; y < client.Height(); y += h) picture.Blit(&canvas, x, y, w, h, 0, 0, CDIB::kNoKey);
  canvas.Draw(pDC, 0, 0);
  return TRUE;
}

BOOL CTarvas3Dlg::OnEraseBkgnd(CDC* pDC) { return DrawBackground(pDC); }

BOOL CTarvas3Dlg::CanShow() {
  CWnd* main = AfxGetMainWnd();
  return main == nullptr || main->m_hWnd == nullptr || !main->IsIconic();
}

int CTarvas3Dlg::GetCurrentPage() { return -1; }

BOOL CTarvas3Dlg::SetCurrentPage(int) { return FALSE; }

BOOL CTarvas3Dlg::Hide() {
  if (m_hWnd == nullptr) return FALSE;
  ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CTarvas3Dlg::Show() {
  if (m_hWnd == nullptr) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CTarvas3Dlg::OnPaletteChange(CWnd* pChanger) {
  // The dialog that made the change itself is left out, as is one without a background picture.
  if (m_nBackground == 0 || pChanger == this) return FALSE;
  InvalidateRect(nullptr, TRUE);
  return TRUE;
}

BOOL CTarvas3Dlg::RestorePlacement(BOOL bKeepPosition) {
  return RestoreWindowPlacement(this, m_pszPlacementKey, bKeepPosition);
}

// The base SetCurrentPage does nothing, so a dialog with pages must override both it and
// GetCurrentPage for the page to be saved and brought back.
void CTarvas3Dlg::RestorePage() { SetCurrentPage(CTarvas3App::GetPlacementPage(m_pszPlacementKey)); }

void CTarvas3Dlg::CenterInTabCtrl(CWnd* pTabCtrl) {
  if (pTabCtrl == nullptr || m_hWnd == nullptr) return;
  CRect tab;
  pTabCtrl->GetClientRect(&tab);
  // TCM_ADJUSTRECT with FALSE turns the control's client rectangle into the display area left
  // beside its tabs.
  pTabCtrl->SendMessage(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(static_cast<RECT*>(&tab)));
  // The rectangle is still in the tab control's coordinates, while MoveWindow needs the parent's.
  // When the tab control is itself the parent, they are the same.
  if (CWnd* parent = GetParent(); parent != nullptr && parent != pTabCtrl) pTabCtrl->MapWindowPoints(parent, &tab);
  const CRect self = PlacementRect(this);
  // A display area starting at 4 and 400 wide puts a window 300 wide at 4 + 50 = 54.
  const int left = tab.left + (tab.Width() - self.Width()) / 2;
  const int top = tab.top + (tab.Height() - self.Height()) / 2;
  MoveWindow(left, top, self.Width(), self.Height(), TRUE);
}

void CTarvas3Dlg::OnDestroy() {
  // WM_DESTROY arrives while the handle is still valid, the last moment at which the rectangle,
  // style and page can be read.
  SaveWindowPlacement(this, m_pszPlacementKey);
  const int page = GetCurrentPage();
  if (page != -1) CTarvas3App::WritePlacementPage(m_pszPlacementKey, page);
  if (m_hButtonBitmap != nullptr) {
    DeleteObject(m_hButtonBitmap);
    m_hButtonBitmap = nullptr;
  }
  CDialog::OnDestroy();
}

void CTarvas3Dlg::OnSysColorChange() {
  if (GetDlgItem(IDC_HELP_BUTTON) != nullptr) {
    const HBITMAP fresh = LoadButtonBitmap();
    // BM_SETIMAGE returns the picture shown before, so the old one is deleted only after the
    // button has been given the new one.
    const auto old = reinterpret_cast<HBITMAP>(
        SendDlgItemMessage(IDC_HELP_BUTTON, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(fresh)));
    if (old != nullptr) DeleteObject(old);
    m_hButtonBitmap = fresh;
  }
  CDialog::OnSysColorChange();
}

HBRUSH CTarvas3Dlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (m_nBackground == 0) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // Transparent text and the hollow brush leave the tiled picture visible behind the controls. The
  // brush is a stock object, so nobody has to delete it.
  if (nCtlColor == CTLCOLOR_STATIC && pDC != nullptr) pDC->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
}

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTarvas3Page, CTarvas3Dlg)

CTarvas3Page::CTarvas3Page(UINT nIDTemplate, CWnd* pParent) : CTarvas3Dlg(nIDTemplate, pParent) {}

void CTarvas3Page::OnOK() {}

void CTarvas3Page::OnCancel() {}

// ---------------------------------------------------------------------------------------

BOOL GetWorkAreaRect(RECT* pRect) {
  if (pRect == nullptr) return FALSE;
  if (SystemParametersInfo(SPI_GETWORKAREA, 0, pRect, 0)) return TRUE;
  *pRect = RECT{0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
  return FALSE;
}

BOOL FitWindowRectToWorkArea(CWnd* pWnd, RECT* pRect) {
  if (pRect == nullptr) return TRUE;
  RECT area;
  // The result can be ignored, because the rectangle is filled in on failure too.
  GetWorkAreaRect(&area);
  const bool thick = pWnd != nullptr && (pWnd->GetStyle() & WS_THICKFRAME) != 0;
  const int fx = GetSystemMetrics(thick ? SM_CXFRAME : SM_CXDLGFRAME);
  const int fy = GetSystemMetrics(thick ? SM_CYFRAME : SM_CYDLGFRAME);
  const int c = GetSystemMetrics(SM_CYCAPTION);
  const LONG L = pRect->left, T = pRect->top, R = pRect->right, B = pRect->bottom;
  // The strip is the title bar inside the frame. The tests use it and not the whole window, since
  // the user needs the caption to drag the window back.
  RECT caption{L + fx, T + fy, R - fx, T + fy + c};
  LONG left = L;
  if (caption.left >= area.right)
    left = area.right - (R - L);
  else if (caption.right <= area.left)
    left = area.left;
  LONG top = T;
  if (caption.top >= area.bottom) {
    // The strip moves along so that the next test sees its new place. With a work area of 0 to 600
    // and a window from 700 to 1500, top becomes -200; the caption is then above the area, and top
    // ends at 0.
    top = area.bottom - (B - T);
    OffsetRect(&caption, 0, top - T);
  }
  if (caption.bottom <= area.top) top = area.top;
  if (left == L && top == T) return TRUE;
  OffsetRect(pRect, left - L, top - T);
  return FALSE;
}

BOOL RestoreWindowPlacement(CWnd* pWnd, LPCSTR key, BOOL bKeepPosition) {
  if (pWnd == nullptr || pWnd->m_hWnd == nullptr) return FALSE;
  const CRect r = PlacementRect(pWnd);
  CPoint position = r.TopLeft();
  if (!bKeepPosition) {
    const CPoint saved = CTarvas3App::GetPlacementPos(key);
    // Only -1 in both coordinates means that nothing is saved; (-1, 40) is a real position.
    if (saved.x != -1 || saved.y != -1) position = saved;
  }
  CSize size = r.Size();
  if (pWnd->GetStyle() & WS_THICKFRAME) {
    const CSize saved = CTarvas3App::GetPlacementSize(key);
    if (saved.cx != -1 || saved.cy != -1) {
      // A damaged setting must not leave the window too small to use or larger than the work area.
      RECT area;
      GetWorkAreaRect(&area);
      // The minimum is applied last, so it wins over a smaller work area. On an area 1920 wide, a
      // saved width of 5000 becomes 1920 and one of 10 becomes SM_CXMINTRACK.
      size.cx = std::max<LONG>(GetSystemMetrics(SM_CXMINTRACK), std::min<LONG>(saved.cx, area.right - area.left));
      size.cy = std::max<LONG>(GetSystemMetrics(SM_CYMINTRACK), std::min<LONG>(saved.cy, area.bottom - area.top));
    }
  }
  CRect n(position, size);
  FitWindowRectToWorkArea(pWnd, &n);
  if (!EqualRect(&n, &r)) pWnd->MoveWindow(n, TRUE);
  // A window that was only moved gives FALSE, so a caller can tell whether its contents need a new
  // layout.
  return n.Width() != r.Width() || n.Height() != r.Height();
}

void SaveWindowPlacement(CWnd* pWnd, LPCSTR key) {
  if (pWnd == nullptr || pWnd->m_hWnd == nullptr || key == nullptr) return;
  const CRect r = PlacementRect(pWnd);
  CTarvas3App::WritePlacementPos(key, r.TopLeft());
  if (pWnd->GetStyle() & WS_THICKFRAME) CTarvas3App::WritePlacementSize(key, r.Size());
}
