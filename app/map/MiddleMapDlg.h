// The middle map ("중지도"): a modeless window of the main frame that shows the whole map at
// two pixels a cell in one of four pages chosen by tabs, with switches for the layers of
// cities, roads, walls and sea routes (kept in the settings). The cursor names the region and
// the city under it; a double click centres the first map pane on a city or a cell.
//
// The picture is 508 × 233: cell (x, y) at (4 + 2x + y mod 2, 4 + y), a city's 8 × 8 square at
// (2x + y mod 2, y).
#pragma once
#include "app/dialogs/Tarvas3Dlg.h"
#include "framework/visual/VOCtrl.h"
#include "framework/visual/VisualObject.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CArea;
class CCity;

// A page: its map control and the layers over the background picture.
class CMiddleMapPage : public CTarvas3Page {
  DECLARE_DYNAMIC(CMiddleMapPage)

 public:
  enum Layer { kAreaLayer = 0, kRuleLayer = 1, kCityLayer = 2, kMaskLayer = 3, kRoadLayer = 4, kWallLayer = 5, kSeaRouteLayer = 6 };

  CMiddleMapPage(BOOL cities, BOOL roads, BOOL walls, BOOL seaRoutes, UINT nIDTemplate, CWnd* pParent);
  ~CMiddleMapPage() override;

  void BuildLayers();
  CVisualObject* MakeLayer(int n);
  void AddLayer(int n);
  void RemoveLayer(int n);
  void SetSwitches(BOOL cities, BOOL roads, BOOL walls, BOOL seaRoutes);
  // The objects tagged with the layer.
  int CountLayer(int n) const;

  CVOCtrl m_ctrl;
  CVOUpdateSink m_sink;
  CVisualObjectList m_objects;

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual const char* BackgroundName() const { return "MidMap.bmp"; }
  // The layers of the page's own kind, below the switched ones.
  virtual void AddBaseLayers() {}

  BOOL m_bCities, m_bRoads, m_bSeaRoutes;
  u8* m_pRuleMap = nullptr;
  u8* m_pCityMap = nullptr;
  u8* m_pRoadMap = nullptr;
  u8* m_pSeaRouteMap = nullptr;
  BOOL m_bWalls;
  u8* m_pWallMap = nullptr;
  CDIB* m_pBackground = nullptr;
};

class CLandTypePage : public CMiddleMapPage {
 public:
  using CMiddleMapPage::CMiddleMapPage;
};

class CAreaPage : public CMiddleMapPage {
 public:
  using CMiddleMapPage::CMiddleMapPage;

 protected:
  void AddBaseLayers() override;
};

class CRulePage : public CMiddleMapPage {
 public:
  using CMiddleMapPage::CMiddleMapPage;

 protected:
  void AddBaseLayers() override;
};

class CBlankPage : public CMiddleMapPage {
 public:
  using CMiddleMapPage::CMiddleMapPage;

 protected:
  const char* BackgroundName() const override { return "BlankMap.bmp"; }
};

class CMiddleMapDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CMiddleMapDlg)

 public:
  static constexpr int kWidth = 508;
  static constexpr int kHeight = 233;
  static constexpr int kPageCount = 4;
  static constexpr UINT kCloseCommand = 206;
  static constexpr UINT kOpenCityCommand = 158;

  explicit CMiddleMapDlg(CWnd* parent = nullptr);
  ~CMiddleMapDlg() override;

  // The modeless window, hidden.
  BOOL Create(CWnd* parent);
  int GetCurrentPage() override { return m_nPage; }
  BOOL SetCurrentPage(int nPage) override;
  CMiddleMapPage* Page() const { return m_pPage; }
  // Rebuilds the page it shows.
  void Refresh();

  // Client points of the window.
  CMapPoint MapPointAt(int x, int y) const;
  CArea* AreaAt(int x, int y) const;
  CCity* CityAt(int x, int y) const;
  void SetRegionText(CArea* region);
  CArea* RegionShown() const { return m_pArea; }
  CCity* HoveredCity() const { return m_pCity; }

  // What the page's control tells of the mouse, in this window's client coordinates.
  void MapMouseMove(CPoint point);
  void MapDoubleClick(CPoint point);

  BOOL m_bCities = FALSE, m_bRoads = FALSE, m_bSeaRoutes = FALSE, m_bWalls = FALSE;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void LayoutControls();
  // The page's control in this window's client coordinates; empty without a page.
  CRect ControlRect() const;
  void DestroyPage();
  void Toggle(BOOL& on, int layer);

  void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
  void OnCities();
  void OnRoads();
  void OnWalls();
  void OnSeaRoutes();
  void OnHelpButton();
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnKillFocus(CWnd* pNewWnd);
  void OnDestroy();

  CArea* m_pArea = nullptr;
  CCity* m_pCity = nullptr;
  CMiddleMapPage* m_pPage = nullptr;
  int m_nPage = -1;
  CWnd* m_pOwner;

  DECLARE_MESSAGE_MAP()
};
