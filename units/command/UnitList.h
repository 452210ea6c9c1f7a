// The unit list: CUnitListCtrl, the list of units in three tabs of columns, and CUnitListDlg,
// its resizable dialog (149) as the frame's list of all units, a nation's or a city's units, or
// the modal choice among units (on one cell, say).
#pragma once
#include "app/dialogs/ListBases.h"
#include "world/Lists.h"

class CCity;
class CNation;
class CTabCtrl;
class CUnit;

class CUnitListCtrl : public CListCtrlProfile {
  DECLARE_DYNAMIC(CUnitListCtrl)

 public:
  static constexpr int kColumnCount = 27;
  static constexpr int kTabCount = 3;

  // The columns rebuilt in the tab's order (widths from the settings under the key).
  void SetTab(int tab, LPCSTR key);
  // The rows of the units, the sort of the last time restored.
  void Fill(CUnitList& list, LPCSTR key);
  void ShowTab(CUnitList& list, int tab, LPCSTR key, bool keepScroll);
  void SortByColumn(int nColumn) override;
  int CurrentTab() const { return m_nCurrentTab; }
  // The column id at a header position of the current tab; -1 outside.
  int ColumnIdAt(int position) const;

  // The cell text of a column id; the compare of two units by a column id, a minus b.
  static void CellText(const CUnit* unit, int id, char* buffer, std::size_t capacity);
  static int CompareUnits(const CUnit* a, const CUnit* b, int id);

 private:
  static int Compare(LPARAM a, LPARAM b, LPARAM column);

  bool m_bStateImagesLoaded = false;
  int m_nCurrentTab = 3;  // no columns yet
};

// Units of a list the viewer may not see are removed: viewer := the acting nation in its human
// player's command phase, else none. Listing for the viewer's own nation removes nothing;
// otherwise every envoy, spy and move unit goes, except, when listing all units (no nation),
// the viewer's own.
void HideUnitsFrom(CUnitList& list, const CNation* listed, bool all);

class CUnitListDlg : public CListDlg {
  DECLARE_DYNAMIC(CUnitListDlg)

 public:
  // The modeless lists under their keys: "UL" the frame's, "NUL" a nation's, "CUL" a city's.
  explicit CUnitListDlg(CWnd* pParent = nullptr, LPCSTR key = "UL");
  // The modal choice among the units of the list (copied), under "US".
  CUnitListDlg(CUnitList& list, BOOL bWithCancel, CWnd* pParent = nullptr);

  // The modeless window from the template, hidden.
  BOOL CreateList(CWnd* pParent);
  // All units in use, a nation's, a city's; false when the list turned out empty.
  bool ShowAll();
  bool ShowNation(CNation* nation);
  bool ShowCity(CCity* city);
  // "유닛이 없습니다." and false for an empty list; else the list shown.
  bool FillList(CUnitList& list);

  int GetCurrentPage() override { return m_nCurrentTab; }
  BOOL SetCurrentPage(int nPage) override;
  CUnit* Chosen() const { return m_pChosen; }
  CUnitListCtrl& List() { return m_list; }
  CUnitList& Units() { return m_units; }

 protected:
  BOOL OnInitDialog() override;
  BOOL IsChoiceMode() override { return m_bChoice; }
  void OnOK() override;
  void OnCancel() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CUnitListCtrl m_list;
  CUnitList m_units;
  int m_nCurrentTab = -1;
  bool m_bChoice = false;
  CUnit* m_pChosen = nullptr;
  LPCSTR m_pszKey;
};

// The unit choice behind ChooseUnitFromList: the modal list over the game's frame; without one
// nothing is chosen.
CUnit* ShowUnitChoiceList(CUnitList& list, bool withCancel);
