// The game view: the document's visual-object view with scroll bars whose total size is its
// picture's, that fits its frame to the picture, plays movies in its client area and keeps a
// navigator (a CDIBPortView) in step with the part it shows. The map panes are game views.
//
// Scrolling: the view origin moves by lines, pages, the thumb or to the ends (OnScroll), always
// within 0 ... the scroll limits; what the move uncovers is painted from the back buffer, and
// dirty rectangles queued before it are repainted at their new places. The scroll-bar mode
// allows each bar (1 vertical, 2 horizontal; 0 hides both); a parent that answers
// WM_RECALCPARENT (a splitter) sizes the view itself.
//
// Movies (PlayMovie): a movie control (id 100) fills the client area; its notices stop the movie
// by the movie flags (2 plays again at the end, 4 stops on a left click, 8 on a right click).
#pragma once
#include "framework/visual/VOWindow.h"

class CDIBPortView;
class CMovieCtrl;

// Scroll-bar modes.
constexpr UINT GVSB_VERT = 0x0001;
constexpr UINT GVSB_HORZ = 0x0002;
// Movie flags.
constexpr UINT GVMF_PLAYING = 0x0001;
constexpr UINT GVMF_REPLAY = 0x0002;
constexpr UINT GVMF_STOP_ON_LEFT = 0x0004;
constexpr UINT GVMF_STOP_ON_RIGHT = 0x0008;
// The frame's idle flag of a maximised frame whose view shows less than its picture.
constexpr UINT GVIDLE_PLACEMENT = 0x0010;
constexpr int MM_TEXT_SCROLL = 1;  // the mapping mode of the scroll sizes: pixels

class CGameView : public CVOWindow {
  DECLARE_DYNCREATE(CGameView)

 public:
  static constexpr UINT kMovieId = 100;
  static constexpr UINT kMainViewId = 0xE900;

  CGameView();
  ~CGameView() override;

  virtual void GetDefaultSize(SIZE* pSize);  // the picture's, or 640 × 480 without one
  virtual void GetStartOrigin(POINT* pPoint);  // (0, 0)
  // Plays the movie in the client area; FALSE (nothing left) when it cannot be opened.
  virtual BOOL PlayMovie(LPCSTR lpszPath, UINT nFlags, DWORD dwOptions, const RECT* pDestination, DWORD dwSpeed);
  virtual void StopMovie();
  // Pumps messages while the movie plays: TRUE when it ended, FALSE (the quit posted again) when
  // the program quits.
  BOOL WaitForMovie();
  BOOL IsMoviePlaying() const { return (m_nMovieFlags & GVMF_PLAYING) != 0; }
  UINT GetMovieFlags() const { return m_nMovieFlags; }
  CMovieCtrl* GetMovie() const { return m_pMovie; }

  // Scroll sizes: a page of 0 is a tenth of the total, a line of 0 a tenth of the page.
  void SetScrollSizes(int nMapMode, SIZE sizeTotal, SIZE sizePage = SIZE{0, 0}, SIZE sizeLine = SIZE{0, 0});
  SIZE GetTotalSize() const { return m_sizeTotal; }
  SIZE GetPageSize() const { return m_sizePage; }
  SIZE GetLineSize() const { return m_sizeLine; }
  void UpdateBars();
  UINT GetScrollBarMode() const { return m_nScrollBarMode; }
  void SetScrollBarMode(UINT nMode);
  // nScrollCode: the horizontal code in the low byte, the vertical one in the high byte
  // (0xFF none).
  virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
  virtual BOOL OnScrollBy(SIZE sizeScroll, BOOL bDoScroll = TRUE);
  // The view rectangle WM_SIZE gives for a client size; FALSE without a back buffer or while
  // the view resizes.
  BOOL ComputeViewRect(SIZE size, RECT* pRect);
  // The frame's size that shows the client area at the total size (not growing it with
  // bShrinkOnly).
  void ResizeParentToFit(BOOL bShrinkOnly = TRUE);
  // The frame's size that shows the whole total within the work area; FALSE when the frame is
  // minimised or off the screen.
  BOOL GetFullFrameSize(SIZE* pSize);
  BOOL IsClientSmallerThanImage();
  // Scrolls to the origin when it lies within the limits.
  void ScrollToPoint(int x, int y);
  void GetScrollPosition(POINT* pPoint) const { *pPoint = GetViewOrigin(); }

  // The navigator the view keeps in step (owned; null lets it go).
  void SetNavigator(CDIBPortView* pNavigator);
  CDIBPortView* GetNavigator() const { return m_pNavigator; }

  BOOL ResetBuffer(CDIB* pImage) override;
  BOOL ActivatesOnClick() override { return TRUE; }
  void OnViewMoved() override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  void CalcWindowRect(RECT* lpClientRect, UINT nAdjustType = adjustBorder) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL IsInitialUpdateDone() const { return m_bInitialUpdateDone; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnSize(UINT nType, int cx, int cy);
  void OnDestroy();
  void OnPaletteChanged(CWnd* pFocusWnd);
  BOOL OnQueryNewPalette();

  // The room each allowed bar takes from the client area.
  void GetScrollBarSizes(SIZE* pSize) const;
  // The client size with the bars that show now given back; FALSE when no bar fits.
  BOOL GetTrueClientSize(SIZE* pSize, SIZE* pBars) const;
  void GetScrollBarState(SIZE sizeClient, BOOL* pNeedH, BOOL* pNeedV, SIZE* pRange, POINT* pMove,
                         BOOL bInsideClient) const;
  // Deletes the movie control, without the repaint StopMovie adds.
  void DropMovie();

  CDIBPortView* m_pNavigator = nullptr;
  BOOL m_bResizing = FALSE;
  BOOL m_bInitialUpdateDone = FALSE;
  UINT m_nScrollBarMode = GVSB_VERT | GVSB_HORZ;
  CMovieCtrl* m_pMovie = nullptr;
  UINT m_nMovieFlags = 0;
  SIZE m_sizeTotal{0, 0};
  SIZE m_sizePage{0, 0};
  SIZE m_sizeLine{0, 0};
  BOOL m_bUpdatingBars = FALSE;

  DECLARE_MESSAGE_MAP()
};
