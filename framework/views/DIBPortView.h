// The navigator: a small pop-up that shows a game view's whole picture scaled down (its own
// small image) with a white frame round the part the view shows. Dragging the frame (it follows
// the mouse at most every 20 ms) or double-clicking moves the view there; the frame stays inside
// the window. The view keeps it in step (CGameView::SetNavigator).
#pragma once
#include <memory>

#include "framework/pictures/FadePalette.h"
#include "platform/window/Wnd.h"

class CDIB;
class CGameView;

class CDIBPortView : public CWnd {
  DECLARE_DYNCREATE(CDIBPortView)

 public:
  static constexpr UINT_PTR kFollowTimer = 1;
  static constexpr UINT kFollowMs = 20;

  CDIBPortView() = default;
  ~CDIBPortView() override;

  // A pop-up owned by the view's window; the images stay the caller's. FALSE when no palette can
  // be made from the small image or the window cannot be made.
  virtual BOOL Create(DWORD dwStyle, LPCSTR lpszTitle, const RECT& rect, CGameView* pView, CDIB* pSmallImage,
                      CDIB* pLargeImage);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The window's size for the small image plus one pixel, with its frame and bars.
  BOOL FitWindowToImage();
  // The frame of a rectangle of the view (bConvert: in the large image's coordinates).
  void SetFrame(const RECT& rect, BOOL bConvert);
  const RECT& GetFrame() const { return m_rcFrame; }
  DWORD GetControlStyle() const { return m_dwControlStyle; }
  BOOL IsDragging() const { return m_bDragging; }
  CFadePalette* GetPalette() const { return m_pPalette.get(); }

 protected:
  void OnPaint();
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnTimer(UINT_PTR nIDEvent);
  void OnPaletteChanged(CWnd* pFocusWnd);
  BOOL OnQueryNewPalette();
  BOOL OnEraseBkgnd(CDC* pDC);
  // Centres the frame on a client point, keeps it inside and scrolls the view there.
  void MoveFrameTo(CPoint point);
  void InvalidateFrame(const RECT& frame);
  BOOL RealizePalette();

  CGameView* m_pView = nullptr;
  std::unique_ptr<CFadePalette> m_pPalette;
  DWORD m_dwControlStyle = 0;
  CDIB* m_pSmallImage = nullptr;
  CDIB* m_pLargeImage = nullptr;
  BOOL m_bDragging = FALSE;
  BOOL m_bMovePending = FALSE;
  RECT m_rcFrame{};

  DECLARE_MESSAGE_MAP()
};
