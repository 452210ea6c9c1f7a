// The nation window: one nation on three pages (일반, 아이템, 파워업) with five buttons that
// open windows it owns: its relations with every nation, its cities, its persons, its units
// and the king's children. The frame keeps at most one ("NT") and gives it the nation to show.
#pragma once
#include <array>

#include "app/dialogs/ListBases.h"
#include "app/dialogs/PictureControls.h"
#include "app/dialogs/Tarvas3Dlg.h"
#include "platform/controls/TabCtrl.h"
#include "world/Lists.h"

class CCityListDlg;
class CItemListCtrl;
class CGeneralListDlg;
class CNation;
class CNationDlg;
class CNationRelationDlg;
class CUnitListDlg;

// The king's children window the nation window opens under "NHL", owned by owner and shown;
// null when it has nothing to show. Tests may set their own.
struct CNationDlgServices {
  CTarvas3Dlg* (*m_children)(CNation* nation, CWnd* owner);
};
extern CNationDlgServices g_NationDlgServices;
void ResetNationDlgServices();

class CNationPage : public CTarvas3Page {
  DECLARE_DYNAMIC(CNationPage)

 public:
  static constexpr int kPageCount = 3;
  static UINT TemplateOf(int index);

  CNationPage(int index, CWnd* owner);
  ~CNationPage() override;
  void ShowNation(CNation* nation);
  int Index() const { return m_nIndex; }
  CItemListCtrl* ItemList() const { return m_pItems; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowKing(CNation* nation);
  int m_nIndex;
  CDIBStatic m_face;
  CItemListCtrl* m_pItems = nullptr;
};

class CNationDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CNationDlg)

 public:
  static constexpr UINT kTabsId = 1851;
  static constexpr int kButtonCount = 5;
  // The buttons of the row under the pages, left to right.
  static constexpr int kButtons[kButtonCount] = {1125, 1124, 1106, 151, 1427};

  explicit CNationDlg(CWnd* owner = nullptr, LPCSTR key = "NT");
  ~CNationDlg() override;

  BOOL CreateWindowFor(CWnd* parent);
  virtual void SetNation(CNation* nation, BOOL redraw);
  // The frame's record window operations: flag 0 the first nation, 1 another.
  void SetRecord(CNation* nation, int flag) { SetNation(nation, flag != 0 ? TRUE : FALSE); }
  CNation* GetRecord() const { return m_pNation; }
  // A nation that no longer exists closes the window; else it is shown again.
  void Refresh();

  int GetCurrentPage() override { return m_nPage; }
  BOOL SetCurrentPage(int nPage) override;
  void SelectPage(int index);
  BOOL Hide() override;
  BOOL Show() override;

  void OpenRelations();
  void OpenCityList();
  void OpenGeneralList();
  void OpenUnitList();
  void OpenChildren();

  CNationPage* Page() const { return m_pPage; }
  CNationRelationDlg* Relations() const { return m_pRelations; }
  CCityListDlg* CityList() const { return m_pCityList; }
  CGeneralListDlg* GeneralList() const { return m_pGeneralList; }
  CUnitListDlg* UnitList() const { return m_pUnitList; }
  CTarvas3Dlg* Children() const { return m_pChildren; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void LayoutButtons();
  void EnableItem(int id, bool enable);
  void CloseOwned();
  std::array<CTarvas3Dlg*, kButtonCount> Owned() const;

  CNation* m_pNation = nullptr;
  CNationPage* m_pPage = nullptr;
  int m_nPage = -1;
  CWnd* m_pOwner;
  CTabCtrl m_tabs;
  CNationRelationDlg* m_pRelations = nullptr;
  CCityListDlg* m_pCityList = nullptr;
  CGeneralListDlg* m_pGeneralList = nullptr;
  CUnitListDlg* m_pUnitList = nullptr;
  CTarvas3Dlg* m_pChildren = nullptr;
};

// Whether the king has a son (a child whose father he is) or a daughter in use.
bool KingHasChildren(const CNation* nation);
