// The general list: CGeneralListCtrl, the list of persons in twenty column sets (six standard
// tabs and the special sets of the choice dialogs), and CGeneralListDlg, its resizable dialog
// (147) as the frame's list of all persons ("GL"), a nation's ("NGL"), a city's ("CGL"), or the
// modal choice of a person ("GS").
#pragma once
#include <string>

#include "app/dialogs/ListBases.h"
#include "platform/controls/TabCtrl.h"
#include "world/Lists.h"

class CCity;
class CGeneral;
class CNation;

class CGeneralListCtrl : public CListCtrlProfile {
  DECLARE_DYNCREATE(CGeneralListCtrl)

 public:
  static constexpr int kColumnCount = 35;
  static constexpr int kSetCount = 20;
  static constexpr int kStandardSets = 6;
  static constexpr int kNoSet = 20;

  // The text of a cell and the order of two persons by a column id (a before b: negative).
  static std::string CellText(const CGeneral* person, int id);
  static int Compare(const CGeneral* a, const CGeneral* b, int id);
  // The row's state image: 5 not in use or without a nation; in the command phase 1 or 2 (not
  // acted, acted) for the acting nation's persons, else 3 or 4.
  static int StateImageOf(const CGeneral* person);
  // The column ids of a set in column order; null (count 0) for another index.
  static const BYTE* SetColumns(int set, int* count);
  static const char* SetName(int set);
  static const CListColumn& Column(int id);

  // Columns of the set (when it changed), the rows of the list in list order, the sort restored;
  // keepScroll scrolls back to the row that was on top.
  void Fill(const CGeneralList& list, int set, LPCSTR key, bool keepScroll = false);
  void SortByColumn(int nColumn) override;
  int CurrentSet() const { return m_nSet; }
  // The column id at a header position of the current set; -1 outside.
  int ColumnIdAt(int position) const;

 private:
  bool m_bStateImages = false;
  int m_nSet = kNoSet;
};

class CGeneralListDlg : public CTabbedListDlg {
  DECLARE_DYNAMIC(CGeneralListDlg)

 public:
  static constexpr int kListId = 1114;

  // The modeless window under its key, owned by the window that receives its commands.
  explicit CGeneralListDlg(CWnd* parent = nullptr, LPCSTR key = "GL");
  // The modal choice among the persons of the list (copied); special set 0 none.
  CGeneralListDlg(const CGeneralList& list, bool withCancel, int special, LPCSTR key = "GS", CWnd* parent = nullptr);

  // The modeless window from the template, hidden.
  BOOL CreateWindowFor(CWnd* parent);
  // All persons, a nation's (through its cities), a city's, or the city's own list; "장군이
  // 없습니다" and false for an empty result, the window left as it was.
  bool ShowAll();
  bool ShowNation(CNation* nation);
  bool ShowCity(CCity* city);
  bool ShowCityOwn(CCity* city);
  bool Fill(const CGeneralList& list);
  // Tab t: with a special set tab 0 is that set and tab t the standard set t - 1.
  int SetOfTab(int tab) const;

  CGeneral* Chosen() const { return reinterpret_cast<CGeneral*>(ChosenData()); }
  CGeneralListCtrl& List() { return m_list; }
  const CGeneralList& Persons() const { return m_persons; }
  int CurrentSet() const { return m_nSet; }

 protected:
  BOOL IsChoiceMode() override { return m_bChoice; }
  CListCtrlProfile& RecordList() override { return m_list; }
  int ProfileSub() override { return m_nSet >= 0 ? m_nSet : kNoProfile; }
  void InsertTabs() override;
  void ShowTab(int tab) override;

 private:
  CGeneralListCtrl m_list;
  CGeneralList m_persons;
  int m_nSet = -1;
  int m_nSpecial = 0;
};

// The modal general choice behind ShowGeneralList: the dialog over the game's frame; without a
// frame, the first person when cancelling is not allowed, else none.
CGeneral* RunGeneralChoice(CGeneralList& list, bool withCancel, int special);
