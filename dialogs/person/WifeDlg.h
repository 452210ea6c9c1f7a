// The consort windows: CWifeListCtrl, the list of consorts in its two column sets;
// CWifeListDlg (179), the consort list as the frame's window of all consorts ("WL"), a person's
// consorts beside his general window ("CWL"), or the modal choice of one; and CWifeDlg (160),
// one consort, modeless as the frame's consort window ("WF") or modal.
#pragma once
#include <string>

#include "app/dialogs/ListBases.h"
#include "app/dialogs/PictureControls.h"
#include "app/dialogs/Tarvas3Dlg.h"
#include "world/Lists.h"

class CGeneral;
class CWife;

class CWifeListCtrl : public CListCtrlProfile {
  DECLARE_DYNCREATE(CWifeListCtrl)

 public:
  static constexpr int kColumnCount = 7;
  static constexpr int kSetCount = 2;  // 0 every column; 1 the name and the years married
  static constexpr int kNoSet = 2;

  // The text of a cell and the order of two consorts by a column id (a before b: negative).
  static std::string CellText(const CWife* consort, int id);
  static int Compare(const CWife* a, const CWife* b, int id);
  // The column ids of a set in column order; null (count 0) for another index.
  static const BYTE* SetColumns(int set, int* count);
  static const CListColumn& Column(int id);

  // Columns of the set (when it changed) without rows.
  void BuildColumns(int set, LPCSTR key);
  // Columns of the set, the rows of the list in list order, the sort restored.
  void Fill(const CWifeList& list, int set, LPCSTR key);
  void SortByColumn(int nColumn) override;
  int CurrentSet() const { return m_nSet; }
  // The column id at a header position of the current set; -1 outside.
  int ColumnIdAt(int position) const;

 private:
  int m_nSet = kNoSet;
};

class CWifeListDlg : public CRecordListDlg {
  DECLARE_DYNAMIC(CWifeListDlg)

 public:
  static constexpr int kListId = 1119;

  // The modeless window under its key, owned by the window that receives its commands.
  explicit CWifeListDlg(CWnd* parent = nullptr, LPCSTR key = "WL");
  // The modal choice among the consorts of the list (copied); key null keeps no settings.
  CWifeListDlg(const CWifeList& list, bool withCancel, LPCSTR key, CWnd* parent);

  // The modeless window from the template, hidden.
  BOOL CreateWindowFor(CWnd* parent);
  // Every married consort in use, or a husband's; "왕비가 없습니다" and false for an empty
  // result, the window left as it was.
  bool ShowAllWives();
  bool ShowWivesOf(CGeneral* husband);
  bool Fill(const CWifeList& list);

  CWife* Chosen() const { return reinterpret_cast<CWife*>(ChosenData()); }
  CWifeListCtrl& List() { return m_list; }

 protected:
  BOOL OnInitDialog() override;
  BOOL IsChoiceMode() override { return m_bChoice; }
  CListCtrlProfile& RecordList() override { return m_list; }
  int ProfileSub() override;

 private:
  CWifeListCtrl m_list;
  CWifeList m_consorts;
};

class CWifeDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CWifeDlg)

 public:
  // Modeless under the key, owned by the window that receives its commands.
  explicit CWifeDlg(CWnd* owner = nullptr, LPCSTR key = "WF");
  // Modal, without a key.
  CWifeDlg(CWife* consort, CWnd* owner);
  ~CWifeDlg() override;

  BOOL CreateWindowFor(CWnd* parent);
  // Shows the consort: caption, face and fields; redraws at once when asked.
  void SetWife(CWife* consort, bool redraw);
  // She is no longer married: the window closes; else she is shown again.
  void Refresh();
  CWife* GetRecord() const { return m_pWife; }
  // The face choice for her, then her question with the new face.
  void ChangeFace();
  CDIBStatic& Face() { return m_face; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CWife* m_pWife = nullptr;
  CWnd* m_pOwner;
  bool m_bModal;
  CDIBStatic m_face;
};

// The consort face choice the consort window runs (ChooseConsortFace); tests answer it here.
struct CWifeDlgServices {
  int (*m_chooseFace)(CWife* consort, CWnd* parent);
};
extern CWifeDlgServices g_WifeDlgServices;
void ResetWifeDlgServices();
