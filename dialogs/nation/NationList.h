// The nation list: CNationListCtrl, the nations in four column sets as seen from a viewpoint
// nation, and the dialogs on it: CNationListDlg (150), the frame's list of every nation ("NL")
// or the modal choice of a nation ("NS"), and CNationRelationDlg (748, "ND"), the relations of
// the nation dialog's nation with every other.
#pragma once
#include <string>

#include "app/dialogs/ListBases.h"
#include "platform/controls/TabCtrl.h"
#include "world/Lists.h"

class CNation;

class CNationListCtrl : public CListCtrlProfile {
  DECLARE_DYNCREATE(CNationListCtrl)

 public:
  static constexpr int kColumnCount = 15;
  static constexpr int kSetCount = 4;
  static constexpr int kNoSet = 4;

  // The text of a cell of nation n seen from the viewpoint (none, or n itself: no viewpoint).
  static std::string CellText(const CNation* n, const CNation* viewpoint, int column);
  // The order of two nations by a column id seen from the viewpoint (a before b: negative).
  static int Compare(const CNation* a, const CNation* b, const CNation* viewpoint, int column);
  // The column ids of a set in column order; null (count 0) for another index.
  static const BYTE* SetColumns(int set, int* count);
  static const char* SetName(int set);
  static const CListColumn& Column(int id);

  void SetViewpoint(CNation* viewpoint) { m_pViewpoint = viewpoint; }
  CNation* Viewpoint() const { return m_pViewpoint; }
  // Columns of the set (when it changed), the rows in list order, the sort restored; keepScroll
  // scrolls back to the row that was on top.
  void Fill(const CNationList& list, int set, LPCSTR key, bool keepScroll = false);
  void SortByColumn(int nColumn) override;
  int CurrentSet() const { return m_nSet; }
  // The column id at a header position of the current set; -1 outside.
  int ColumnIdAt(int position) const;

 private:
  int m_nSet = kNoSet;
  CNation* m_pViewpoint = nullptr;
};

class CNationListDlg : public CTabbedListDlg {
  DECLARE_DYNAMIC(CNationListDlg)

 public:
  static constexpr int kListId = 1116;

  // The frame's modeless list under its key, owned by the window that receives its commands.
  explicit CNationListDlg(CWnd* parent = nullptr, LPCSTR key = "NL");
  // The modal choice among the nations of the list (copied) seen from the viewpoint; without
  // withCancel the player must choose.
  CNationListDlg(const CNationList& list, CNation* viewpoint, bool withCancel, LPCSTR key = "NS",
                 CWnd* parent = nullptr);

  BOOL CreateWindowFor(CWnd* parent);
  // Every existing nation seen from the viewpoint (null: none acts); false when none exists.
  bool ShowNations(CNation* viewpoint);
  // "국가가 없습니다" and false for an empty list, the window left as it was.
  bool Fill(const CNationList& list, CNation* viewpoint);

  CNation* Chosen() const { return reinterpret_cast<CNation*>(ChosenData()); }
  CNation* Viewpoint() const { return m_list.Viewpoint(); }
  CNationListCtrl& List() { return m_list; }
  const CNationList& Nations() const { return m_nations; }

 protected:
  BOOL IsChoiceMode() override { return m_bChoice; }
  CListCtrlProfile& RecordList() override { return m_list; }
  int ProfileSub() override;
  void InsertTabs() override;
  void ShowTab(int tab) override;

 private:
  CNationListCtrl m_list;
  CNationList m_nations;
  CNation* m_pInitialViewpoint = nullptr;
};

// "국교": every nation seen from the nation dialog's nation, in the first column set.
class CNationRelationDlg : public CRecordListDlg {
  DECLARE_DYNAMIC(CNationRelationDlg)

 public:
  static constexpr int kListId = 1116;

  explicit CNationRelationDlg(CWnd* owner);
  BOOL CreateWindowFor(CWnd* parent);
  // Every existing nation seen from the nation; false when none exists.
  bool ShowRelations(CNation* nation);
  CNationListCtrl& List() { return m_list; }

 protected:
  BOOL OnInitDialog() override;
  CListCtrlProfile& RecordList() override { return m_list; }
  int ProfileSub() override { return m_list.CurrentSet() != CNationListCtrl::kNoSet ? 0 : kNoProfile; }

 private:
  CNationListCtrl m_list;
  CNationList m_nations;
};

// The modal nation list behind ShowNationList: the dialog over the game's frame; without a
// frame, the first nation when cancelling is not allowed, else none.
CNation* RunNationListChoice(CNationList& list, CNation* viewpoint, bool withCancel);
