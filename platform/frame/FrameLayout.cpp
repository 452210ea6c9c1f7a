// A frame's bars: docking, floating, showing, and the layout of its client area.
#include <algorithm>
#include <string>

#include "platform/frame/FrameInternal.h"
#include "platform/frame/StatusBar.h"
#include "platform/menus/Menu.h"

namespace {

constexpr DWORD kSides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};

int SideIndex(UINT nDockBarID) {
  switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP:
      return 0;
    case AFX_IDW_DOCKBAR_BOTTOM:
      return 1;
    case AFX_IDW_DOCKBAR_LEFT:
      return 2;
    case AFX_IDW_DOCKBAR_RIGHT:
      return 3;
    default:
      return -1;
  }
}

// The floating frame holding the bar, null when it is docked or alone.
CMiniDockFrameWnd* FloatingFrameOf(CControlBar* pBar) {
  if (!pBar->IsFloating()) return nullptr;
  return dynamic_cast<CMiniDockFrameWnd*>(pBar->GetDockBar()->GetParent());
}

}  // namespace

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
  for (int i = 0; i < 4; ++i) {
    if (!(dwDockStyle & kSides[i]) || m_pDockBars[i] != nullptr) continue;
    auto* bar = new CDockBar;
    bar->m_bAutoDelete = TRUE;
    if (!bar->Create(this, WS_CHILD | WS_VISIBLE | kSides[i], DockBarIdOf(kSides[i]))) {
      delete bar;
      continue;
    }
    m_pDockBars[i] = bar;
  }
}

CDockBar* CFrameWnd::GetDockBar(UINT nDockBarID) const {
  const int i = SideIndex(nDockBarID);
  return i >= 0 ? m_pDockBars[i] : nullptr;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, const RECT* lpRect) {
  if (pBar == nullptr) return;
  CDockBar* target = nullptr;
  if (nDockBarID != 0) {
    target = GetDockBar(nDockBarID);
  } else {
    for (int i = 0; i < 4 && target == nullptr; ++i)
      if ((pBar->GetDockStyle() & kSides[i]) && m_pDockBars[i] != nullptr) target = m_pDockBars[i];
  }
  DockControlBar(pBar, target, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, const RECT* lpRect) {
  if (pBar == nullptr || pDockBar == nullptr || pBar->m_hWnd == nullptr) return;
  CMiniDockFrameWnd* oldFrame = FloatingFrameOf(pBar);
  pBar->m_pDockSite = this;
  pDockBar->DockControlBar(pBar, lpRect);
  RecalcLayout();
  // A floating frame left empty goes.
  if (oldFrame != nullptr && oldFrame->GetDockBar()->GetDockedCount() == 0) oldFrame->DestroyWindow();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
  if (pBar == nullptr || pBar->m_hWnd == nullptr) return;
  dwStyle &= CBRS_ALIGN_ANY;
  if (dwStyle == 0) dwStyle = CBRS_ALIGN_TOP;
  pBar->m_dwMRUFloatStyle = dwStyle;
  pBar->m_ptMRUFloatPos = point;
  pBar->m_pDockSite = this;
  CMiniDockFrameWnd* frame = FloatingFrameOf(pBar);
  if (frame == nullptr) {
    frame = new CMiniDockFrameWnd;
    if (!frame->Create(this, dwStyle)) {
      frame->DestroyWindow();
      return;
    }
    const bool wasDocked = pBar->GetDockBar() != nullptr;
    frame->GetDockBar()->DockControlBar(pBar, nullptr);
    if (wasDocked) RecalcLayout();
  } else if ((pBar->m_dwStyle & CBRS_ALIGN_ANY) != dwStyle) {
    frame->GetDockBar()->DockControlBar(pBar, nullptr);  // the new orientation
  }
  const std::string title = pBar->GetWindowText();
  frame->SetTitle(title.c_str());  // the frame's idle title update keeps it
  frame->SetWindowText(title.c_str());
  frame->RecalcLayout();
  frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (pBar->IsVisible())
    frame->ShowWindow(SW_SHOWNA);
  else
    frame->ShowWindow(SW_HIDE);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (pBar == nullptr || pBar->m_hWnd == nullptr) return;
  CMiniDockFrameWnd* floating = FloatingFrameOf(pBar);
  if (bDelay) {
    pBar->DelayShow(bShow);
    if (floating == nullptr) DelayRecalcLayout();
  } else {
    pBar->DelayShow(bShow);  // nothing left for later
    pBar->m_nStateFlags &= ~(CControlBar::kDelayShow | CControlBar::kDelayHide);
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    if (floating == nullptr) RecalcLayout();
  }
  if (floating != nullptr) {
    // The floating frame shows while its bar does.
    if (bShow) {
      floating->RecalcLayout();
      floating->ShowWindow(SW_SHOWNA);
    } else {
      floating->ShowWindow(SW_HIDE);
    }
  }
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const {
  for (CControlBar* bar : m_listControlBars)
    if (bar->m_hWnd != nullptr && static_cast<UINT>(bar->GetDlgCtrlID()) == nID) return bar;
  return nullptr;
}

void CFrameWnd::RecalcLayout(BOOL) {
  if (m_bInRecalcLayout || m_hWnd == nullptr) return;
  m_bInRecalcLayout = TRUE;
  m_nIdleFlags &= ~(idleLayout | idleNotify);
  RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
  m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify) { m_nIdleFlags |= idleLayout | (bNotify ? UINT{idleNotify} : 0u); }

void CFrameWnd::OnDestroy() {
  for (CControlBar* bar : m_listControlBars)
    if (bar->m_pDockSite == this) bar->m_pDockSite = nullptr;
  m_listControlBars.clear();
  for (CDockBar*& bar : m_pDockBars) bar = nullptr;
  // The menu LoadFrame gave goes with the window, even when another took its place.
  if (m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) != m_hMenuDefault) ::DestroyMenu(m_hMenuDefault);
  m_hMenuDefault = nullptr;
  CWnd::OnDestroy();
}

void RegisterFrameClasses() {
  RegisterDragOutlineClass();
  RegisterStatusBarClass();
}
