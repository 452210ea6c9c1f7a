// The small overview map: a popup of the main frame that shows the whole map as "SmallMap.bmp"
// with a frame for each map pane round the part the pane sees, in the pane's colour. The
// player drags a frame to move its pane, or double-clicks to centre the first pane there.
//
// One pixel of the small map stands for 64 × 32 pixels of the map picture.
#pragma once
#include <vector>

#include "framework/views/DIBPortView.h"
#include "platform/Object.h"

class CTarvas3View;

// An attached pane: its visible rectangle as last reported, and where the mouse grabbed its
// frame ((-1, -1) while not dragged).
class CViewInfo : public CObject {
 public:
  explicit CViewInfo(CTarvas3View* view) : m_pView(view) {}

  CTarvas3View* m_pView;
  RECT m_rcView{};
  POINT m_ptDrag{-1, -1};

  // The frame on the small map, corners inclusive.
  CRect FrameRect() const;
  // The image origin for a client point of the window: the frame's corner under a drag, else
  // the frame centred on the point, kept within the map. FALSE outside the client area.
  BOOL OriginFromPoint(CWnd* wnd, POINT& point) const;
};

class CSmallMapWnd : public CDIBPortView {
 public:
  static constexpr UINT kCloseCommand = 226;
  static constexpr int kScaleX = 64;
  static constexpr int kScaleY = 32;

  explicit CSmallMapWnd(CWnd* parent = nullptr);
  ~CSmallMapWnd() override;

  using CDIBPortView::Create;
  // The picture and its palette, and the popup at the reference window's client corner; FALSE
  // when the picture or its palette cannot be made.
  BOOL Create(CWnd* reference);

  CViewInfo* AttachView(CTarvas3View* view);
  void DetachView(CTarvas3View* view);
  // FALSE for an empty rectangle or a view that is not attached.
  BOOL UpdateViewRect(CTarvas3View* view, const RECT& rect);
  void UpdateAll();
  // Moves the view's frame to the image origin (and with scroll the view); FALSE when it
  // already starts there or the view is not attached.
  BOOL MoveFrameTo(CTarvas3View* view, POINT origin, BOOL scroll);
  using CDIBPortView::MoveFrameTo;
  BOOL ShowWindow(int nCmdShow);
  void EndDrag();

  std::vector<CTarvas3View*> AttachedViews() const;
  const CViewInfo* InfoOf(const CTarvas3View* view) const;
  // The colour of a pane's frame by its place in the splitter.
  static COLORREF FrameColour(int row, int col);

 protected:
  CViewInfo* Find(const CTarvas3View* view) const;
  CViewInfo* Dragged() const;
  void InvalidateFrameOf(const CRect& frame, int by);

  void OnPaint();
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnEnable(BOOL bEnable);
  void OnShowWindow(BOOL bShow, UINT nStatus);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnClose();
  void OnDestroy();

  CWnd* m_pOwner;
  std::vector<CViewInfo*> m_views;

  DECLARE_MESSAGE_MAP()
};
