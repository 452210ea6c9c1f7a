// The bases of every list of records: CListCtrlEx, the report-view list that draws its rows
// itself with full-row selection, an optional column of check boxes with a maximum of checked
// rows, and a sort direction kept per column; CListCtrlProfile, which keeps its column widths
// and its sort in the settings under a short list name; CListDlg, the resizable dialog of one
// list (and optionally a tab control 1851) above a row of buttons; CRecordListDlg, the list
// dialog of records, and CTabbedListDlg, one whose tabs switch the list's column sets.
#pragma once
#include <climits>

#include "app/dialogs/Tarvas3Dlg.h"
#include "platform/controls/TabCtrl.h"
#include "platform/controls/lists/ListCtrl.h"

class CListCtrlEx : public CListCtrl {
  DECLARE_DYNCREATE(CListCtrlEx)

 public:
  static constexpr int kUnchecked = 1;  // state images
  static constexpr int kChecked = 2;

  CListCtrlEx();
  ~CListCtrlEx() override;

  // The state images from the bitmap, 16 pixels each, grey (192, 192, 192) transparent.
  BOOL LoadStateImages(UINT nBitmapId);
  // An item outside the visible rows is scrolled into the middle of the page (TRUE).
  BOOL EnsureVisibleCentered(int nItem);
  // The first selected row (-1 none) and its item data.
  int GetFirstSelectedData(DWORD_PTR* pData) const;
  // The item data of the row under the mouse position of the message being handled; 0 none.
  DWORD_PTR GetDataAtCursor() const;
  // Selected rows on a single-selection list, else rows whose state image is checked.
  int CountChecked() const;
  BOOL ToggleCheck(int nRow);
  BOOL ClickCheck(int x, int y, BOOL bAnywhere);
  // Sorts with the column as the compare's parameter, then flips the column's direction and
  // remembers it as the sort column.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, int nColumn);
  BOOL IsColumnDescending(int nColumn) const;
  void SetColumnDescending(int nColumn, BOOL bValue);
  void FlipColumnDirection(int nColumn);
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  int MaxChecked() const { return m_nMaxChecked; }
  int SortColumn() const { return m_nSortColumn; }
  DWORD SortWord(int i) const { return m_sortDirections[i]; }
  void SetSortWord(int i, DWORD value) { m_sortDirections[i] = value; }
  void SetSortColumn(int nColumn) { m_nSortColumn = nColumn; }
  BOOL m_bCheckMode = TRUE;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool SingleSelection() const { return (GetStyle() & LVS_SINGLESEL) != 0; }
  int StateImage(int nRow) const;
  void SetStateImage(int nRow, int nImage);
  void TakeStyle(DWORD style);

  CImageList m_stateImages;
  int m_nMaxChecked = -1;
  DWORD m_sortDirections[4] = {0, 0, 0, 0};
  int m_nSortColumn = -1;
  int m_nClientWidth = 0;
  int m_nStateImageWidth = 0;
  COLORREF m_crText;
  COLORREF m_crTextBk;
  COLORREF m_crBk;
};

// A row of a profile list's column table.
struct CListColumn {
  DWORD format;  // the column's alignment
  int width;     // the default width in pixels
  LPCSTR title;
};

class CListCtrlProfile : public CListCtrlEx {
  DECLARE_DYNAMIC(CListCtrlProfile)

 public:
  static constexpr int kNoSub = -1;

  // Sorts by the column; derived lists call SortItems with their compare.
  virtual void SortByColumn(int nColumn) = 0;

  void InsertProfileColumn(LPCSTR name, int sub, int column, const CListColumn& row);
  // Columns 0..count - 1 from the table, unless the list has columns already.
  void InsertColumns(LPCSTR name, int sub, const CListColumn* table, int count);
  // Every column anew, column i from table row order[i].
  void RebuildColumns(LPCSTR name, int sub, const CListColumn* table, const BYTE* order, int count);
  // The sort of the last time (this window's, else the settings'), else the default column.
  void RestoreSort(int defaultColumn, LPCSTR name, int sub);
  // The widths of the columns, the directions and the sort column into the settings.
  void SaveProfile(LPCSTR name, int sub);
  // The set's columns anew when it is not the shown one (which it becomes; the sort column is
  // forgotten).
  void ShowColumnSet(LPCSTR name, int set, int& shown, const CListColumn* table, const BYTE* order, int count);
  // The row on top before a refill (0 without keepScroll or rows), and the scroll back to it.
  int TopRowToKeep(bool keepScroll);
  void ScrollBackTo(int top);
};

class CListDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CListDlg)

 public:
  static constexpr int kMargin = 10;
  static constexpr int kButtonHeight = 26;

  CListDlg(LPCSTR lpszPlacementKey, UINT nIDTemplate, CWnd* pParent = nullptr);
  CListDlg(BOOL bWithCancel, LPCSTR lpszPlacementKey, UINT nIDTemplate, CWnd* pParent = nullptr);

  // Lays the list (or the tab control round it) over the button row; call on creation and on
  // every resize.
  void LayoutList(CWnd* pList);
  BOOL WithCancel() const { return m_bWithCancel; }

 protected:
  BOOL OnInitDialog() override;
  // Whether the list runs as a choice ("결정"), else it offers details ("상세"): by default
  // while the main frame is disabled, that is while the list runs modally.
  virtual BOOL IsChoiceMode();

  BOOL m_bWithCancel = TRUE;
};

// A list dialog of records, either the frame's modeless list (OK and a double click send the
// open command with the selected record to the owner, cancel and the close box post the close
// command) or a modal choice (OK ends with the chosen record, cancel only when cancelling is
// allowed). Column clicks sort; the help button shows the topic; the list's profile is saved
// on destroy under the sub the dialog names.
class CRecordListDlg : public CListDlg {
  DECLARE_DYNAMIC(CRecordListDlg)

 public:
  struct Commands {
    UINT open;   // 0: the modeless list opens nothing (OK and double click do nothing)
    UINT close;  // posted by the modeless list's cancel
    DWORD help;  // 0: the help button is not handled here
  };
  static constexpr int kNoProfile = INT_MIN;

  // The modeless list under its key, owned by the window that receives its commands.
  CRecordListDlg(LPCSTR key, UINT nIDTemplate, CWnd* parent, int listId, const Commands& commands);
  // The modal choice; without withCancel the player must choose.
  CRecordListDlg(bool withCancel, LPCSTR key, UINT nIDTemplate, CWnd* parent, int listId, const Commands& commands);

  bool IsChoice() const { return m_bChoice; }
  DWORD_PTR ChosenData() const { return m_chosen; }

 protected:
  virtual CListCtrlProfile& RecordList() = 0;
  // The sub the profile is saved under on destroy; kNoProfile saves none.
  virtual int ProfileSub() { return kNoProfile; }

  void OnOK() override;
  void OnCancel() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  bool m_bChoice = false;
  DWORD_PTR m_chosen = 0;
  int m_nListId;
  Commands m_commands;
};

// A record list whose tabs (1851, under the list) switch its column sets: the modeless list
// opens on the tab of the last time, the choice on tab 0.
class CTabbedListDlg : public CRecordListDlg {
  DECLARE_DYNAMIC(CTabbedListDlg)

 public:
  CTabbedListDlg(LPCSTR key, UINT nIDTemplate, CWnd* parent, int listId, const Commands& commands,
                 LPCSTR listTitle, LPCSTR choiceTitle);
  CTabbedListDlg(bool withCancel, LPCSTR key, UINT nIDTemplate, CWnd* parent, int listId, const Commands& commands,
                 LPCSTR listTitle, LPCSTR choiceTitle);

  // Saves the profile of the shown set, then shows the tab (outside the tabs: nothing).
  void SelectTab(int tab);
  int CurrentTab() const { return m_nTab; }

 protected:
  // The tabs' names, inserted once on creation.
  virtual void InsertTabs() = 0;
  // The rows of the tab's column set.
  virtual void ShowTab(int tab) = 0;

  BOOL OnInitDialog() override;
  int GetCurrentPage() override { return m_bChoice ? -1 : m_nTab; }
  BOOL SetCurrentPage(int nPage) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  CTabCtrl m_tabs;
  int m_nTab = -1;

 private:
  LPCSTR m_pszListTitle;
  LPCSTR m_pszChoiceTitle;
};
