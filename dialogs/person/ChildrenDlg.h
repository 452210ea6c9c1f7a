// A person's children and the princesses: CChildrenListCtrl lists sons and daughters together
// in the children window (694), modeless beside a general window ("GCL") or a nation window
// ("NHL"), or modal over the two lists; CDaughterListCtrl lists the princesses of the modal
// princess choice (178, "DS") behind ShowDaughterList.
#pragma once
#include <string>

#include "app/dialogs/ListBases.h"
#include "world/Lists.h"

class CDaughter;
class CGeneral;

class CChildrenListCtrl : public CListCtrlProfile {
  DECLARE_DYNCREATE(CChildrenListCtrl)

 public:
  static constexpr int kColumnCount = 4;
  static constexpr DWORD_PTR kSonBit = 0x80000000u;
  static constexpr int kSonImage = 1;  // state images
  static constexpr int kDaughterImage = 2;

  // A row's item data: a son's person index with the top bit set, or a daughter's index.
  static DWORD_PTR SonData(const CGeneral* son);
  static DWORD_PTR DaughterData(const CDaughter* daughter);
  // The record a row's data names; null for the other kind or an index outside the table.
  static CGeneral* SonOf(DWORD_PTR data);
  static CDaughter* DaughterOf(DWORD_PTR data);
  // The text of a cell and the order of two rows by column (a before b: negative).
  static std::string CellText(DWORD_PTR data, int column);
  static int Compare(DWORD_PTR a, DWORD_PTR b, int column);
  static const CListColumn& Column(int column);

  void BuildColumns(LPCSTR key);
  // The sons first, then the daughters, then the saved sort.
  void Fill(const CGeneralList& sons, const CDaughterList& daughters, LPCSTR key);
  void SortByColumn(int nColumn) override;

 private:
  bool m_bStateImages = false;
};

class CChildrenDlg : public CRecordListDlg {
  DECLARE_DYNAMIC(CChildrenDlg)

 public:
  static constexpr int kListId = 1347;

  // The modeless window under its key, owned by the window that receives its commands.
  CChildrenDlg(LPCSTR key, CWnd* owner);
  // Modal over the two lists (copied); key null keeps no settings.
  CChildrenDlg(const CGeneralList& sons, const CDaughterList& daughters, LPCSTR key, CWnd* owner);

  BOOL CreateWindowFor(CWnd* parent);
  // The person's sons (persons in use and children whose father he is) and his daughters in
  // use; "아이 없습니다." and false when he has neither, the window left as it was.
  bool ShowChildrenOf(CGeneral* person);
  CChildrenListCtrl& List() { return m_list; }
  // Collects what ShowChildrenOf shows.
  static void CollectChildren(const CGeneral* person, CGeneralList& sons, CDaughterList& daughters);

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  CListCtrlProfile& RecordList() override { return m_list; }
  int ProfileSub() override { return CListCtrlProfile::kNoSub; }

 private:
  CChildrenListCtrl m_list;
  CGeneralList m_sons;
  CDaughterList m_daughters;
  bool m_bModal = false;
};

class CDaughterListCtrl : public CListCtrlProfile {
  DECLARE_DYNCREATE(CDaughterListCtrl)

 public:
  static constexpr int kColumnCount = 4;
  static std::string CellText(const CDaughter* daughter, int column);
  static int Compare(const CDaughter* a, const CDaughter* b, int column);
  void Fill(const CDaughterList& list, LPCSTR key);
  void SortByColumn(int nColumn) override;
};

class CDaughterListDlg : public CRecordListDlg {
  DECLARE_DYNAMIC(CDaughterListDlg)

 public:
  static constexpr int kListId = 1119;

  CDaughterListDlg(const CDaughterList& list, bool withCancel, LPCSTR key = "DS", CWnd* parent = nullptr);
  CDaughter* Chosen() const { return reinterpret_cast<CDaughter*>(ChosenData()); }
  CDaughterListCtrl& List() { return m_list; }

 protected:
  BOOL OnInitDialog() override;
  BOOL IsChoiceMode() override { return TRUE; }
  CListCtrlProfile& RecordList() override { return m_list; }
  int ProfileSub() override { return CListCtrlProfile::kNoSub; }

 private:
  CDaughterListCtrl m_list;
  CDaughterList m_daughters;
};

// The modal princess choice behind ShowDaughterList: the dialog over the game's frame; without
// a frame, the first daughter when cancelling is not allowed, else none.
CDaughter* RunDaughterChoice(CDaughterList& list, bool withCancel);
