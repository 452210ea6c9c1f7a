// A pane of the main frame's map splitter: a game view whose picture depends on the document's
// display mode. In mode 0 it shows "LargeMap.bmp" through the document's tile grid; in the
// full-window displays the picture the document gives it. Its scroll bars are the splitter's.
// The map's objects, mouse, centring and edge scrolling come with the map view.
#pragma once
#include "framework/views/GameView.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CTarvas3Doc;

class CTarvas3View : public CGameView {
  DECLARE_DYNCREATE(CTarvas3View)

 public:
  static constexpr UINT kFirstWindowId = 59648;
  static constexpr UINT kLastWindowId = 59651;

  CTarvas3View();
  ~CTarvas3View() override;

  // Set while the player holds the mouse button at the pane's edge with an edge cursor.
  BOOL m_bEdgeScroll = FALSE;
  // The tick count of the last edge scroll; 0 when none is recorded.
  DWORD m_dwLastEdgeScroll = 0;
  // The cell last reported to the status bar; (-1, -1) none.
  int m_nHoverX = -1;
  int m_nHoverY = -1;

  // Scrolls the map one step toward the held edge.
  void EdgeScrollStep();
  int EdgeScrollCount() const { return m_nEdgeScrolls; }

  // An update hint (hint, object kind or tag, object, flags) for this pane alone.
  using CVOWindow::OnUpdateHint;
  LRESULT OnUpdateHint(u32 hint, u32 a, const void* b, u32 c) {
    return OnUpdateHint(static_cast<int>(hint), static_cast<LPARAM>(a), reinterpret_cast<LPARAM>(b),
                        static_cast<LPARAM>(c));
  }
  // Brings the cell's tile to the middle of the pane, within the picture.
  void CentreOn(const CMapPoint& cell);
  // One step of the map's animation, from the frame's timer.
  void AnimateStep();

  // The rectangle (image coordinates) the view takes the next time its picture is set.
  void SetRequestedViewRect(const RECT& rect) { m_rcRequested = rect; }
  void SetRequestedOrigin(POINT point) { OffsetRect(&m_rcRequested, point.x - m_rcRequested.left, point.y - m_rcRequested.top); }
  const RECT& GetRequestedViewRect() const { return m_rcRequested; }
  // The scroll sizes of the display mode, from the picture and the visible rectangle.
  void UpdateScrollSizes();
  // Plays a movie file in the pane (options 1, speed 1000).
  BOOL PlayMovie(LPCSTR lpszPath, UINT nFlags);
  using CGameView::PlayMovie;

  CTarvas3Doc* GetDocument() const;

  // CGameView
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  CScrollBar* GetScrollBarCtrl(int nBar) const override;
  void OnInitialUpdate() override;
  BOOL ResetBuffer(CDIB* pImage) override;
  CDIB* GetImage() override;
  CVisualObjectList* GetVOList() override;
  BOOL RebuildVOs() override;
  void GetDefaultSize(SIZE* pSize) override;
  void GetStartOrigin(POINT* pPoint) override;

  // The picture of the strategic map.
  static const char* MapPictureName();

  // ---- the battle field while the display is in war mode (battle/screen/WarMapView.cpp) ----
  LRESULT OnUpdateHint(int nHint, LPARAM a, LPARAM b, LPARAM c) override;
  // Hints 21 to 24 of the battle; other hints do nothing.
  LRESULT OnWarUpdateHint(int hint, LPARAM subCode, LPARAM object, LPARAM value);
  // Every visual object of the battle made afresh; TRUE.
  BOOL RebuildWarVOs();
  // The animation tick of the battle's pictures.
  void AnimateWarVOs();
  void OnWarLButtonDown(UINT flags, int x, int y);
  void OnWarMouseMove(UINT flags, int x, int y);
  void OnWarRButtonDblClk(UINT flags, int x, int y);

 protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnDestroy();

  CVisualObjectList* m_pList = nullptr;
  CVOUpdateSink m_sink;
  RECT m_rcRequested{};
  int m_nEdgeScrolls = 0;

  DECLARE_MESSAGE_MAP()
};
