// The second dialog of the title: the chosen scenario's rulers, read from its file into the
// dialog's own records before any game exists; the rows checked become the human players'
// nations when the game is built.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/Tarvas3Dlg.h"
#include "framework/visual/VOCtrl.h"
#include "app/dialogs/ListBases.h"
#include "turn/title/ScenarioTexts.h"

class CCity;
class CGameSelectDlg;
class CGeneral;
class CNation;
class CNewRulerStore;

// The ruler list: a check box a row (state image 1 unchecked, 2 checked), at most 8 checked;
// its column widths and sort kept under "STU".
class CEmperorListCtrl : public CListCtrlProfile {
  DECLARE_DYNAMIC(CEmperorListCtrl)

 public:
  static constexpr const char* kProfileName = "STU";
  static constexpr int kProfileSub = 0;
  static constexpr UINT kUnchecked = 1;
  static constexpr UINT kChecked = 2;
  static constexpr int kDefaultSortColumn = 3;

  void InsertColumns(CGameSelectDlg* dlg);
  void FillRows(CGameSelectDlg* dlg);
  void SortByColumn(int column) override;
  // Created rows come before the scenario's in either direction, by slot among themselves.
  static int CompareRows(const CGeneral* a, const CGeneral* b, int column, bool directionBit);
  bool DirectionBit(int column) const { return IsColumnDescending(column) != FALSE; }

  bool IsChecked(int row) const;
  void SetChecked(int row, bool checked);
  int CheckedCount() const { return CountChecked(); }
  // Toggles the row's check; a ninth is refused (false).
  bool ToggleCheck(int row);
  void SetLimit(int limit) { m_nMaxChecked = limit; }
  int Limit() const { return m_nMaxChecked; }

  CGameSelectDlg* m_dlg = nullptr;

 protected:
  // The base toggles the check box under the click (anywhere on a double click); the dialog
  // then hears of the row's new state.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CGameSelectDlg : public CTarvas3Dlg {
 public:
  static constexpr UINT kTemplate = 130;
  static constexpr int kTitleId = 1408;
  static constexpr int kDescriptionId = 1051;
  static constexpr int kMapId = 373;
  static constexpr int kListId = 1053;
  static constexpr int kFaceId = 1060;
  static constexpr int kRulerNameId = 1217;
  static constexpr int kRulerTextId = 1138;
  static constexpr int kLoadId = 1000;
  static constexpr DWORD kHelpTopic = 1050;
  static constexpr int kMaxPlayers = 8;
  static constexpr u16 kCreatedId = 10000;  // + slot: the created rulers' king ids
  // Results besides 0 (stop) and 1 (start): e + 2 to create the ruler of slot e.
  static constexpr int kCreateResult = 2;

  CGameSelectDlg(std::string* loadName, CNewRulerStore* store, int scenario, CWnd* parent = nullptr);
  ~CGameSelectDlg() override;

  // Reads the scenario's rulers into the dialog's records; the world is not touched. False
  // (the records empty) when the file cannot be read.
  bool LoadScenarioRulers();

  int Scenario() const { return m_scenario; }
  int NationCount() const { return m_nationCount; }
  int KingCount() const { return static_cast<int>(m_kings.size()); }
  CGeneral* King(int i) { return m_kings[static_cast<std::size_t>(i)].get(); }
  // The row's nation index: the owner of its king's city; a created row's N + slot.
  u8 NationOfKing(const CGeneral* king) const;
  const char* NationName(u8 nation) const;
  // The created slot of a row's king; -1 for a scenario king.
  static int SlotOf(const CGeneral* king);
  bool IsSlotUsed(int slot) const;
  // The store's nation name of a created slot; "" without one.
  const char* StoreNationName(int slot) const;
  int CityCountOf(u8 nation) const { return nation < 80 ? m_cityCounts[nation] : 0; }
  int PersonCountOf(u8 nation) const { return nation < 80 ? m_personCounts[nation] : 0; }
  static bool IsCreated(const CGeneral* king);
  // The first placed city (scenario's, then created) whose square holds the map point; -1 none.
  int CityAtMapPoint(int x, int y) const;
  int CityCount() const;
  const CCity* City(int i) const;
  // The row of the king whose nation owns the city; -1 none.
  int RowOfCity(int city);
  // The nations of the checked rows in row order, as "시작" left them.
  const std::vector<u8>& ChosenNations() const { return m_chosen; }

  // The city under the cursor's tooltip text: "nation city", the city's name alone without an
  // owner.
  std::string CityTooltip(int city) const;
  int CityUnderCursor() const { return m_cityUnderCursor; }
  CDIB* MapImage() const { return m_mapImage; }
  CDIB* FaceImage() const { return m_faceImage; }
  const CGeneral* ShownRuler() const { return m_shownRuler; }

  // The check of a row changed by a click: the created rows follow their slots, a used slot's
  // ruler is deleted on yes, an empty slot's is created on yes.
  void OnRulerToggled(int row, bool checked);
  // The ruler panel: face, name and text of the row's king; empty for none.
  void ShowRulerInfo(const CGeneral* king);
  void StartRulerCreation(int slot);
  void ReloadRulers();

  CEmperorListCtrl m_list;
  CVOCtrl m_map;
  CVOCtrl m_face;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnHelp();
  void OnListClick(NMHDR* header, LRESULT* result);
  void OnColumnClick(NMHDR* header, LRESULT* result);
  void ClickRow(int row, bool onCheck);
  void OnMapClick(int x, int y);
  void OnMapMove(int x, int y);
  void DrawMap();
  void OnDestroy();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()

 private:
  std::string* m_loadName;
  CNewRulerStore* m_store;
  int m_scenario;
  CScenarioTexts m_texts[4];
  char m_description[CScenarioTexts::kDescriptionSize + 1] = "";
  int m_nationCount = 0;
  int m_cityCount = 0;
  std::vector<std::unique_ptr<CNation>> m_nations;
  std::vector<CCity> m_cities;  // contiguous: the map's squares walk them
  std::vector<std::unique_ptr<CGeneral>> m_kings;
  int m_cityCounts[80] = {};
  int m_personCounts[80] = {};
  std::vector<u8> m_chosen;
  CDIB* m_mapImage = nullptr;
  CDIB* m_faceImage = nullptr;
  u8* m_squares = nullptr;
  CVOUpdateSink m_mapSink;
  CVisualObjectList m_mapObjects;
  int m_cityUnderCursor = -1;
  const CGeneral* m_shownRuler = nullptr;
};
