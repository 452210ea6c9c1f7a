// A pane of the main frame's map splitter: a game view whose picture depends on the document's
// display mode. In mode 0 it shows "LargeMap.bmp" through the document's tile grid; in the
// full-window displays the picture the document gives it. Its scroll bars are the splitter's.
// In mode 0 the view also holds the map's objects (app/map/MapView*.cpp): it builds them for
// what it shows, turns the mouse into map actions and scrolls by bars, edges and requests.
#pragma once
#include "framework/views/GameView.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CTarvas3Doc;
class CCity;
class CMapCell;
class CMapEffect;
class CUnit;
class CUnitList;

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
  // How often the world's tick asked for an edge-scroll step.
  int EdgeScrollCount() const { return m_nEdgeScrolls; }

  // An update hint (hint, object kind or tag, object, flags) for this pane alone.
  using CVOWindow::OnUpdateHint;
  LRESULT OnUpdateHint(u32 hint, u32 a, const void* b, u32 c) {
    return OnUpdateHint(static_cast<int>(hint), static_cast<LPARAM>(a), reinterpret_cast<LPARAM>(b),
                        static_cast<LPARAM>(c));
  }
  // Brings the cell's tile to the middle of the pane, within the picture; without force
  // nothing happens while the tile is in sight.
  void CentreOn(const CMapPoint& cell, bool force = true);
  // One step of the map's animation, from the frame's timer.
  void AnimateStep();

  // ---- geometry of the strategic map (client or image pixels as named) ----
  // The cell whose diamond holds the client point; it may lie off the map.
  CMapPoint CellAtPixel(int x, int y) const;
  // The cells covering the visible rectangle with a margin, inclusive.
  void VisibleCellRange(int& x0, int& y0, int& x1, int& y1) const;
  CMapPoint CentreCell() const;
  bool IsCellVisible(const CMapPoint& point) const;

  // ---- scrolling ----
  void ScrollTo(int x, int y, bool setBars);
  using CVOWindow::ScrollTo;
  bool ScrollMapBy(int dx, int dy);
  // Bits 0-7 the horizontal request, 8-15 the vertical (0 line back, 1 line on, 2 page back,
  // 3 page on, 4 thumb, 5 thumb dragged, 6 start, 7 end; others none).
  bool ScrollByCode(UINT code, int position);
  // The cursor 0..8 for a client point: 0 the arrow, 1..8 the edge cursors.
  int EdgeCursorAt(int x, int y) const;
  HCURSOR UpdateEdgeCursor(UINT flags, int x, int y);

  // ---- map actions ----
  // The record under the client point of kind 5 (product marker), 12 (facility), 13 (city),
  // 24 (map effect); null when none or something else lies above.
  void* FindObjectAt(int kind, int x, int y) const;
  int CollectUnitsAt(CUnitList& list, int x, int y) const;
  void FindClickTarget(CMapPoint& point, CMapEffect*& effect, CCity*& city, CUnitList& units, int x, int y) const;
  void OnMapLButtonDown(UINT flags, int x, int y);
  void OnMapRButtonDown(UINT flags, int x, int y);
  void OnMapMouseMove(UINT flags, int x, int y);
  void OnMapKillFocus();
  // The reward of a click on a sea creature; true when a message showed it.
  bool OnSeaCreatureClick(CMapEffect* effect);

  // ---- the map's objects ----
  static u32 CellObjectFlags(const CMapCell& cell);
  static u32 CityObjectFlags(const CCity& city);
  static u32 UnitObjectFlags(const CUnit& unit);
  BOOL CreateVOs(CVisualObjectList* pList, LPARAM a, LPARAM b, LPARAM c) override;
  bool CreateMapVOs(CVisualObjectList* list, u32 tag, const void* record, u32 flags);
  bool BuildMapVOs();
  bool AddCellVOs(u32 mask, const CCity* city);
  bool RemoveCellVOs(u32 mask, const CCity* city, bool withUnowned);
  void RefreshCellVOs(u32 mask, const CCity* city);
  LRESULT OnUpdateHint(int nHint, LPARAM a, LPARAM b, LPARAM c) override;
  void AnimateMapVOs();
  void OnViewMoved() override;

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
  // Hints 21 to 24 of the battle; other hints do nothing.
  LRESULT OnWarUpdateHint(int hint, LPARAM subCode, LPARAM object, LPARAM value);
  // The requests of one animation frame (hint 22), in order.
  BOOL PlayWarRequests(void* requests);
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
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT nType, int cx, int cy);
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT nFlags, CPoint point);
  void OnRButtonDblClk(UINT nFlags, CPoint point);
  void OnKillFocus(CWnd* pNewWnd);
  // Removes (tag, record; record null = any) and answers whether anything went.
  bool RemoveTagged(u32 tag, const void* record);
  bool RemoveTaggedFlags(u32 tag, const void* record, u32 mask);
  bool IsStrategic() const;

  CVisualObjectList* m_pList = nullptr;
  CVOUpdateSink m_sink;
  RECT m_rcRequested{};
  int m_nEdgeScrolls = 0;

  DECLARE_MESSAGE_MAP()
};
