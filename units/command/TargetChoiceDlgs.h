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

// What both choices share: the prompt, the map picture above the list, the no-cancel mode, the
// map's mouse, the list's sort and double click, the help topic.
class CTargetChoiceDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CTargetChoiceDlg)

 public:
  ~CTargetChoiceDlg() override;

  // Ends with IDOK and the chosen row's record; nothing without a selected row.
  void OnOK() override;
  // Only when cancelling is allowed: ends with IDCANCEL.
  void OnCancel() override;
  CCity* HoveredCity() const { return m_pHovered; }
  // The map's mouse: 1 click, 5 double click, 6 move, at the pixel of the picture.
  void OnMapMouse(WORD code, int x, int y);

 protected:
  CTargetChoiceDlg(UINT nIDTemplate, int listId, DWORD helpTopic, const char* prompt, bool withCancel, CWnd* pParent);

  virtual CListCtrlProfile& ChoiceList() = 0;
  // The list's rows and the map's picture (its pixels' owner in pixels).
  virtual void FillList() = 0;
  virtual CDIB* RenderMap(u8*& pixels) = 0;
  // The offered record the map's city stands for; null when it stands for none.
  virtual const void* OfferedRecordAt(CCity* city) = 0;
  virtual void SaveListProfile() = 0;
  DWORD_PTR ChosenRecord() const { return m_chosen; }

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT OnGetImage(WPARAM wParam, LPARAM lParam);
  void OnHelp();
  void OnDestroy();

 private:
  bool SelectRecordAt(CCity* city);
  void Arrange();

  int m_nListId;
  DWORD m_nHelpTopic;
  std::string m_strPrompt;
  bool m_bWithCancel;
  CDIB* m_pPicture = nullptr;
  u8* m_pPixels = nullptr;
  CCity* m_pHovered = nullptr;
  DWORD_PTR m_chosen = 0;

  DECLARE_MESSAGE_MAP()
};

class CTargetCityDlg : public CTargetChoiceDlg {
  DECLARE_DYNAMIC(CTargetCityDlg)

 public:
  CTargetCityDlg(CCityList& cities, CCity* marked, const char* prompt, int columnSet, bool withCancel,
                 CWnd* pParent = nullptr);

  CCity* Chosen() const { return reinterpret_cast<CCity*>(ChosenRecord()); }
  CCityListCtrl& List() { return m_list; }

 protected:
  CListCtrlProfile& ChoiceList() override { return m_list; }
  void FillList() override;
  CDIB* RenderMap(u8*& pixels) override;
  const void* OfferedRecordAt(CCity* city) override;
  void SaveListProfile() override;

 private:
  CCityListCtrl m_list;
  CCityList& m_cities;
  CCity* m_pMarked;
  int m_nColumnSet;
};

// The choice behind ChooseCity while a main frame exists; without one the first city when the
// choice may not be cancelled, else none.
CCity* ShowTargetCityChoice(CCityList& list, CCityList* framed, const char* prompt, int columnSet, bool withCancel);

// "목표국 선택" (762): a nation chosen from the offered list seen from the reference nation; the
// map shows the cities the offered nations own, a click on one selects its owner's row.
class CTargetNationDlg : public CTargetChoiceDlg {
  DECLARE_DYNAMIC(CTargetNationDlg)

 public:
  CTargetNationDlg(CNation* reference, CNationList& nations, const char* prompt, bool withCancel,
                   CWnd* pParent = nullptr);

  CNation* Chosen() const { return reinterpret_cast<CNation*>(ChosenRecord()); }
  CNationListCtrl& List() { return m_list; }
  // The placed cities, in table order, that the offered nations own.
  const CCityList& MapCities() const { return m_mapCities; }

 protected:
  CListCtrlProfile& ChoiceList() override { return m_list; }
  void FillList() override;
  CDIB* RenderMap(u8*& pixels) override;
  const void* OfferedRecordAt(CCity* city) override;
  void SaveListProfile() override;

 private:
  CNationListCtrl m_list;
  CNationList& m_nations;
  CCityList m_mapCities;
};

// The choice behind ChooseNation while a main frame exists; without one the first nation when
// the choice may not be cancelled, else none.
CNation* ShowTargetNationChoice(CNationList& list, const char* prompt, CNation* reference, bool withCancel);
