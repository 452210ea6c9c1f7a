// The seven pages of the city window: 일반, 문화, 수지, 특산품, 아이템, 교역, 징병. Each is a
// child dialog that the window creates on its template inside the tab control and gives the
// city; a page that placed pictures depending on the city asks to be made anew for the next.
#pragma once
#include <vector>

#include "app/dialogs/PictureControls.h"
#include "app/dialogs/Tarvas3Dlg.h"
#include "dialogs/city/CityLists.h"
#include "framework/pictures/FadePalette.h"

class CCity;

class CCityPage : public CTarvas3Page {
  DECLARE_DYNAMIC(CCityPage)

 public:
  CCityPage(UINT nIDTemplate, CWnd* pParent) : CTarvas3Page(nIDTemplate, pParent) {}
  virtual void SetCity(CCity* city) { m_pCity = city; }
  virtual bool NeedsRebuild() const { return false; }
  // The mouse at a point of the screen.
  virtual void Hover(CPoint) {}
  // Another window repainted (pChanger: who).
  virtual void OnRepaintNotice(CWnd*) {}
  CCity* City() const { return m_pCity; }

 protected:
  CCity* m_pCity = nullptr;
};

// The page class of tab index 0..6 on its template; null for another index.
CCityPage* NewCityPage(int index, CWnd* parent);
UINT CityPageTemplate(int index);

// 일반: the lord's face, names, counts, and the blight and plague icons.
class CCityOverviewPage : public CCityPage {
  DECLARE_DYNAMIC(CCityOverviewPage)

 public:
  explicit CCityOverviewPage(CWnd* pParent = nullptr);
  void SetCity(CCity* city) override;
  bool NeedsRebuild() const override { return m_bBlight || m_bPlague; }
  void Hover(CPoint point) override;
  int TooltipIndex() const { return m_nTooltip; }

 protected:
  BOOL OnInitDialog() override;

 private:
  CDIBStatic m_face, m_blight, m_plague;
  int m_nTooltip = -1;
  bool m_bBlight = false;
  bool m_bPlague = false;
};

// 문화: the ten levels, the facility icons and the ten-axis chart.
class CCityTechPage : public CCityPage {
  DECLARE_DYNAMIC(CCityTechPage)

 public:
  static constexpr int kChartId = 1314;
  explicit CCityTechPage(CWnd* pParent = nullptr);
  // The chart's scale step for the highest level: 3 below 20, 2 below 50, 1 below 100, else 0;
  // the full scale of a step: 200, 100, 50, 20.
  static int ChartScale(int highest);
  static int FullScale(int step);
  void SetCity(CCity* city) override;
  bool NeedsRebuild() const override { return m_bFacilities; }
  void Hover(CPoint point) override;
  void OnRepaintNotice(CWnd* pChanger) override;
  int TooltipId() const { return m_nTooltipId; }

 protected:
  BOOL OnInitDialog() override;
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  CDIBStatic m_icons[10];
  int m_nTooltipId = -1;
  bool m_bFacilities = false;
  CFadePalette m_palette;
  bool m_bPalette = false;
};

// 수지: holdings, income and expense.
class CCityFinancePage : public CCityPage {
  DECLARE_DYNAMIC(CCityFinancePage)

 public:
  explicit CCityFinancePage(CWnd* pParent = nullptr);
  void SetCity(CCity* city) override;
};

// 특산품: the 31 products with the city's stock and demand.
class CCityProductPage : public CCityPage {
  DECLARE_DYNAMIC(CCityProductPage)

 public:
  explicit CCityProductPage(CWnd* pParent = nullptr);
  void SetCity(CCity* city) override;
  CCityProductListCtrl& List() { return m_list; }

 protected:
  BOOL OnInitDialog() override;
  void OnDestroy();
  void OnHeaderClick(NMHDR* pNMHDR, LRESULT* pResult);
  void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CCityProductListCtrl m_list;
};

// 아이템: the culture items in the city's eight slots.
class CCityItemPage : public CCityPage {
  DECLARE_DYNAMIC(CCityItemPage)

 public:
  explicit CCityItemPage(CWnd* pParent = nullptr);
  void SetCity(CCity* city) override;
  CListCtrlEx& List() { return m_list; }

 protected:
  BOOL OnInitDialog() override;
  void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrlEx m_list;
};

// 교역: the cities linked by road, a stock and a demand column per product the city holds.
class CCityTradePage : public CCityPage {
  DECLARE_DYNAMIC(CCityTradePage)

 public:
  explicit CCityTradePage(CWnd* pParent = nullptr);
  void SetCity(CCity* city) override;
  CCityListCtrl& List() { return m_list; }
  // The key of each column present, column 0 the city's name.
  const std::vector<BYTE>& KeyMap() const { return m_list.ColumnKeys(); }

 protected:
  BOOL OnInitDialog() override;
  void OnDestroy();
  void OnHeaderClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CCityListCtrl m_list;
};

// 징병: the troop branches the city can raise.
class CCityConscriptPage : public CCityPage {
  DECLARE_DYNAMIC(CCityConscriptPage)

 public:
  explicit CCityConscriptPage(CWnd* pParent = nullptr);
  void SetCity(CCity* city) override;
  CCityArmListCtrl& List() { return m_list; }

 protected:
  BOOL OnInitDialog() override;
  void OnDestroy();
  void OnHeaderClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CCityArmListCtrl m_list;
};
