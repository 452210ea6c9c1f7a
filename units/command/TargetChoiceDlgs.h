// "목표 도시 선택" (691) and "목표국 선택" (762): the city an order aims at, chosen from the list the caller offers,
// on the map of the world's cities above it; a click on an offered city's square selects its
// row, a double click decides. Without cancelling the player must choose.
#pragma once
#include <string>

#include "app/dialogs/Tarvas3Dlg.h"
#include "dialogs/city/CityLists.h"
#include "dialogs/nation/NationList.h"
#include "world/Lists.h"

class CDIB;

constexpr int kTargetChoiceList = 1113;
constexpr int kTargetNationList = 1116;
constexpr int kTargetChoiceMap = 1345;
constexpr int kTargetChoicePrompt = 1601;

class CTargetCityDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CTargetCityDlg)

 public:
  CTargetCityDlg(CCityList& cities, CCity* marked, const char* prompt, int columnSet, bool withCancel,
                 CWnd* pParent = nullptr);
  ~CTargetCityDlg() override;

  // Ends with IDOK and the chosen city; nothing without a selected row.
  void OnOK() override;
  // Only when cancelling is allowed: ends with IDCANCEL.
  void OnCancel() override;
  CCity* Chosen() const { return m_pChosen; }
  CCity* HoveredCity() const { return m_pHovered; }
  CCityListCtrl& List() { return m_list; }
  // The map's mouse: 1 click, 5 double click, 6 move, at the pixel of the picture.
  void OnMapMouse(WORD code, int x, int y);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnGetImage(WPARAM wParam, LPARAM lParam);
  void OnColumnClick(NMHDR* header, LRESULT* result);
  void OnListDoubleClick(NMHDR* header, LRESULT* result);
  void OnHelp();
  void OnDestroy();
  void Arrange();
  bool SelectCity(CCity* city);

  CCityListCtrl m_list;
  CDIB* m_pPicture = nullptr;
  CCity* m_pHovered = nullptr;
  CCityList& m_cities;
  CCity* m_pMarked;
  std::string m_strPrompt;
  int m_nColumnSet;
  bool m_bWithCancel;
  u8* m_pPixels = nullptr;
  CCity* m_pChosen = nullptr;

  DECLARE_MESSAGE_MAP()
};

// The choice behind ChooseCity while a main frame exists; without one the first city when the
// choice may not be cancelled, else none.
CCity* ShowTargetCityChoice(CCityList& list, CCityList* framed, const char* prompt, int columnSet, bool withCancel);

// "목표국 선택" (762): a nation chosen from the offered list seen from the reference nation; the
// map shows the cities the offered nations own, a click on one selects its owner's row.
class CTargetNationDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CTargetNationDlg)

 public:
  CTargetNationDlg(CNation* reference, CNationList& nations, const char* prompt, bool withCancel,
                   CWnd* pParent = nullptr);
  ~CTargetNationDlg() override;

  // Ends with IDOK and the chosen nation; nothing without a selected row.
  void OnOK() override;
  // Only when cancelling is allowed: ends with IDCANCEL.
  void OnCancel() override;
  CNation* Chosen() const { return m_pChosen; }
  CCity* HoveredCity() const { return m_pHovered; }
  CNationListCtrl& List() { return m_list; }
  // The map's mouse: 1 click, 5 double click, 6 move, at the pixel of the picture.
  void OnMapMouse(WORD code, int x, int y);
  // The placed cities, in table order, that the offered nations own.
  const CCityList& MapCities() const { return m_mapCities; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnGetImage(WPARAM wParam, LPARAM lParam);
  void OnColumnClick(NMHDR* header, LRESULT* result);
  void OnListDoubleClick(NMHDR* header, LRESULT* result);
  void OnHelp();
  void OnDestroy();
  bool SelectNation(CNation* nation);

  CNationListCtrl m_list;
  CDIB* m_pPicture = nullptr;
  CCity* m_pHovered = nullptr;
  CNationList& m_nations;
  CNation* m_pReference;
  std::string m_strPrompt;
  bool m_bWithCancel;
  u8* m_pPixels = nullptr;
  CNation* m_pChosen = nullptr;
  CCityList m_mapCities;

  DECLARE_MESSAGE_MAP()
};

// The choice behind ChooseNation while a main frame exists; without one the first nation when
// the choice may not be cancelled, else none.
CNation* ShowTargetNationChoice(CNationList& list, const char* prompt, CNation* reference, bool withCancel);
