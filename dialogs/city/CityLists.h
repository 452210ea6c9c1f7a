// The lists of cities and of a city's resources: CCityListCtrl (107 columns in 36 layouts),
// the products of one city, the troop branches one city can raise, and the city list window
// (all cities "CL", one nation's "NCL", or the choice of a city).
#pragma once
#include <string>
#include <vector>

#include "app/dialogs/ListBases.h"
#include "platform/controls/TabCtrl.h"
#include "world/Lists.h"

class CCity;

class CCityListCtrl : public CListCtrlProfile {
  DECLARE_DYNCREATE(CCityListCtrl)

 public:
  static constexpr int kKeyCount = 107;
  static constexpr int kLayoutCount = 36;
  static constexpr int kNoLayout = 36;
  static constexpr int kKeyName = 0, kKeyOwner = 8, kKeyPolicy = 9, kKeyTarget = 10;
  static constexpr int kKeyTechFirst = 11, kKeyBranchFirst = 21, kKeyStockFirst = 45, kKeyDemandFirst = 76;

  // The text of a cell and the order of two cities by a column key (value(a) - value(b); text
  // keys compare without case).
  static std::string CellText(const CCity* city, int key);
  static int Compare(const CCity* a, const CCity* b, int key);
  // The word for a city's supply of a product: below 10 "최고" .. 40 and above "최저".
  static const char* DemandWord(u32 supply);
  // The row's state image: 1 the acting human player's city, 2 the same delegated, 3 any other.
  static int StateImageOf(const CCity* city);
  // The keys of a layout in column order; empty for another index.
  static std::vector<BYTE> LayoutKeys(int layout);
  static const CListColumn& KeyColumn(int key);

  // Columns of the layout (when it changed), the rows of the list, the scroll kept in pixels.
  void SetLayout(int layout, const CCityList& list, LPCSTR name, int number, bool keepScroll);
  void Fill(const CCityList& list, LPCSTR name, int number);
  void SortByColumn(int nColumn) override;
  int Layout() const { return m_nLayout; }

  // For a list of its own columns: the keys shown, column i showing keys[i].
  void SetColumnKeys(const std::vector<BYTE>& keys) { m_keys = keys; }
  const std::vector<BYTE>& ColumnKeys() const { return m_keys; }
  // One row of the city: its name, its state image, the texts of the further columns.
  int AppendCityRow(CCity* city);
  void EnsureStateImages();

 private:
  bool m_bStateImages = false;
  int m_nLayout = kNoLayout;
  std::vector<BYTE> m_keys;
};

class CCityProductListCtrl : public CListCtrlProfile {
  DECLARE_DYNCREATE(CCityProductListCtrl)

 public:
  static constexpr int kColumns = 5;
  void Build(LPCSTR name, int number);
  void Fill(CCity* city, LPCSTR name, int number);
  void SortByColumn(int nColumn) override;
  static int Compare(const CCity* city, u32 a, u32 b, int column);
  CCity* City() const { return m_pCity; }

 private:
  CCity* m_pCity = nullptr;
};

class CCityArmListCtrl : public CListCtrlProfile {
  DECLARE_DYNCREATE(CCityArmListCtrl)

 public:
  static constexpr int kColumns = 6;
  void BuildColumns(LPCSTR name, int number);
  void Fill(CCity* city, LPCSTR name, int number);
  void SortByColumn(int nColumn) override;
  // "○" raisable, "△" unlocked, "×" neither; the rank 2, 1, 0.
  static int BranchRank(const CCity* city, u32 branch);
  static const char* BranchMark(const CCity* city, u32 branch);
  static int Compare(const CCity* city, u32 a, u32 b, int column);
  CCity* City() const { return m_pCity; }

 private:
  CCity* m_pCity = nullptr;
};

class CCityListDlg : public CListDlg {
  DECLARE_DYNAMIC(CCityListDlg)

 public:
  static constexpr int kListId = 1821;

  // The frame's list ("CL"), the nation dialog's ("NCL"), or a choice (modal).
  explicit CCityListDlg(CWnd* parent = nullptr, LPCSTR key = "CL", bool choice = false);
  BOOL CreateWindowFor(CWnd* parent);

  bool ShowAllCities();
  bool ShowNationCities(CNation* nation);
  bool Fill(const CCityList& list);
  void SelectTab(int index);
  // The city the choice ended with.
  CCity* Chosen() const { return m_pChosen; }
  CCityListCtrl& List() { return m_list; }
  int CurrentTab() const { return m_nTab; }

 protected:
  BOOL OnInitDialog() override;
  BOOL IsChoiceMode() override { return m_bChoice; }
  int GetCurrentPage() override { return m_bChoice ? -1 : m_nTab; }  // the tab kept with the placement
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy();
  void OnSize(UINT nType, int cx, int cy);
  void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
  void OnHeaderClick(NMHDR* pNMHDR, LRESULT* pResult);
  void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CCityListCtrl m_list;
  CTabCtrl m_tabs;
  CCityList m_cities;
  int m_nTab = -1;
  bool m_bChoice;
  CCity* m_pChosen = nullptr;
};
