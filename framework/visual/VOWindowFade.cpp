// The visual-object window's fades from and to black, on its timer 0xFADE.
#include <algorithm>

#include "framework/app/GameDoc.h"
#include "framework/visual/VOWindow.h"
#include "platform/loop/App.h"
#include "platform/loop/Clock.h"

namespace {

// Runs a fade as a level counted between 0 (black) and the step count (the full picture), moved by
// one at each timer tick or each turn of the waiting loop. StartFade sets kind, step count and
// starting level and then arms the timer; FadeStep moves the level and shows it, by palette
// animation or by a blit. A finished fade-in goes through EndFade, which restores the palette,
// while a finished fade-out leaves the window marked as dark.
bool IsFadeIn(DWORD kind) { return kind != 2; }

}  // namespace

void CVOWindow::FadeTimerProc(HWND hWnd, UINT, UINT_PTR idEvent, DWORD) {
  auto* window = dynamic_cast<CVOWindow*>(CWnd::FromHandle(hWnd));
  if (window == nullptr) {
    ::KillTimer(hWnd, idEvent);  // the window went: nothing to fade
    return;
  }
  window->FadeStep();
}

// The flag is up only while the document passes the request on, which marks the request as the
// window's own.
void CVOWindow::BroadcastOwnPalette() {
  CGameDoc* doc = GetGameDoc();
  if (AfxGetMainWnd() == nullptr || doc == nullptr) return;
  m_bInPaletteBroadcast = TRUE;
  doc->SendToWindows(WM_QUERYNEWPALETTE, 0, 0, m_nWindowId);
  m_bInPaletteBroadcast = FALSE;
}

BOOL CVOWindow::StartFade(int nKind, UINT nInterval, int nSteps, BOOL bAnimate) {
  const DWORD kind = static_cast<DWORD>(nKind);
  if (m_pPalette == nullptr || m_hWnd == nullptr) {
    if (IsFadeIn(kind)) UnlockAndFlush();  // shown as it is
    return FALSE;
  }
  if (nKind < 1 || nKind > 3) return FALSE;
  // Below one step there is no fade: 16 steps become 8 on a deeper screen, while 1 is halved to 0
  // and raised to 1 again.
  if (ScreenBitsPerPixel() > 8) nSteps /= 2;
  nSteps = std::max(nSteps, 1);
  BOOL result = TRUE;
  if (m_dwFadeFlags != 0 && (m_dwFadeFlags & 0xF) == kind) {
    KillTimer(kFadeTimer);
    result = FALSE;
  }
  bool prepare = bAnimate != FALSE;
  if (m_bFadedOut) {
    if (!IsFadeIn(kind)) return FALSE;  // already dark
    prepare = false;
  }
  if (prepare) {
    const HDC hdc = ::GetDC(m_hWnd);
    const HPALETTE before = ::SelectPalette(hdc, static_cast<HPALETTE>(*m_pPalette), FALSE);
    ::RealizePalette(hdc);
    if (before != nullptr) ::SelectPalette(hdc, before, TRUE);
    ::ReleaseDC(m_hWnd, hdc);
    m_pPalette->PrepareAnimation();
    BroadcastOwnPalette();
  }
  // The state is set before the flush, because a window still marked as faded out would hold back
  // the very drawing that has to appear at level 0.
  m_dwFadeFlags = kind | (bAnimate ? kFadeAnimate : 0);
  m_nFadeSteps = nSteps;
  m_bFadedOut = FALSE;
  m_nFadeLevel = IsFadeIn(kind) ? 0 : nSteps;
  if (IsFadeIn(kind)) UnlockAndFlush();  // what was queued is drawn now, at level 0
  SetTimer(kFadeTimer, nInterval, &CVOWindow::FadeTimerProc);
  return result;
}

void CVOWindow::FadeStep() {
  if (m_pPalette == nullptr || m_dwFadeFlags == 0) {
    m_dwFadeFlags = 0;
    KillTimer(kFadeTimer);
    return;
  }
  const DWORD kind = m_dwFadeFlags & 0xF;
  const bool fadeIn = IsFadeIn(kind);
  m_nFadeLevel += fadeIn ? 1 : -1;
  // Changed content cannot be shown by palette animation alone, so a fade-in blits it at levels 1
  // and 2; the flag is cleared at 2, and animation can take over from 3.
  if (ScreenBitsPerPixel() <= 8 && (m_dwFadeFlags & kFadeAnimate) && !(fadeIn && m_bContentChanged)) {
    if (m_hWnd != nullptr) {
      const HDC hdc = ::GetDC(m_hWnd);
      const HPALETTE before = ::SelectPalette(hdc, static_cast<HPALETTE>(*m_pPalette), TRUE);
      ::RealizePalette(hdc);
      m_pPalette->ApplyLevel(m_pMemDC.get(), m_nFadeLevel, m_nFadeSteps);
      m_pPalette->ApplyLevel(nullptr, m_nFadeLevel, m_nFadeSteps);
      if (before != nullptr) ::SelectPalette(hdc, before, TRUE);
      ::ReleaseDC(m_hWnd, hdc);
    }
  } else {
    Blit(nullptr, nullptr);
    if (m_nFadeLevel >= 2) m_bContentChanged = FALSE;
  }
  const bool goOn = fadeIn ? m_nFadeLevel < m_nFadeSteps && (kind != 3 || m_nFadeLevel > 0) : m_nFadeLevel > 0;
  if (goOn) return;
  m_bContentChanged = FALSE;
  m_nFadeLevel = 0;
  KillTimer(kFadeTimer);
  if (fadeIn) {
    EndFade();
  } else {
    m_dwFadeFlags = 0;
    m_bFadedOut = TRUE;  // dark, and every drawing held back until the next fade in
  }
}

void CVOWindow::EndFade() {
  if (m_pPalette == nullptr) {
    m_bFadedOut = FALSE;
    m_dwFadeFlags = 0;
    return;
  }
  m_pPalette->Restore(m_pMemDC.get());
  if (m_bFadedOut && m_hWnd != nullptr) FillSolidRect(nullptr, RGB(0, 0, 0));
  // The kind and animate flags are still needed here, so they are cleared last. A timer left
  // running stops itself, as FadeStep kills it on finding no flags.
  if (m_dwFadeFlags & kFadeAnimate) BroadcastOwnPalette();
  m_bFadedOut = FALSE;
  m_dwFadeFlags = 0;
}

BOOL CVOWindow::WaitForFade(UINT nInterval, int nMode) {
  const HWND self = m_hWnd;
  // The window is asked first: with it the object may be gone.
  auto running = [this, self] { return self != nullptr && ::IsWindow(self) && (m_dwFadeFlags & 3) != 0; };
  if (nMode != 0) return PumpWhile(running);
  MSG msg;
  while (::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessage(&msg);
  if (!::IsWindow(self)) return TRUE;
  // Each step waits out its interval on the clock (a spin would never end on the virtual one)
  // and shows itself.
  DWORD last = timeGetTime();
  while (running()) {
    const DWORD elapsed = timeGetTime() - last;
    // With an interval of 10 and nothing elapsed this sleeps 11 ms, so the next turn finds 11 > 10
    // and steps.
    if (elapsed <= nInterval) {
      Sleep(nInterval + 1 - elapsed);
      continue;
    }
    FadeStep();
    // GDI may batch its calls; without this a step could stay unseen during the next sleep.
    GdiFlush();
    last = timeGetTime();
  }
  return TRUE;
}
