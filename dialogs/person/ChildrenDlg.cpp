// The children window with its sons and daughters in one list, and the princess choice.
#include "dialogs/person/ChildrenDlg.h"

#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Frame.h"
#include "platform/controls/CommCtrl.h"
#include "res/Resource.h"
#include "turn/save/SaveSlots.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/nation/Nation.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

constexpr UINT kCloseChildren = 378;
// Matches the sons of all fathers; CollectChildren picks out those of one person.
constexpr u32 kSons = kPersonQueryInUse | kPersonQueryKindChild;  // 129

// Each table has one fixed set of columns, so a header position is also the column number that
// CellText and Compare switch on.
constexpr CListColumn kChildColumns[CChildrenListCtrl::kColumnCount] = {
    {LVCFMT_LEFT, 128, "이름"}, {LVCFMT_CENTER, 36, "성별"}, {LVCFMT_CENTER, 36, "연령"}, {LVCFMT_LEFT, 128, "교육자"}};
constexpr CListColumn kDaughterColumns[CDaughterListCtrl::kColumnCount] = {
    {LVCFMT_LEFT, 112, "이름"}, {LVCFMT_LEFT, 144, "국"}, {LVCFMT_LEFT, 144, "모친"}, {LVCFMT_CENTER, 36, "연령"}};

std::string Age(int age) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", age);
  return text;
}

// Accepts null, so Compare can pass a daughter's missing son pointer. Daughters and sons without a
// tutor both give an empty text and sort together.
const char* TutorNameOf(const CGeneral* son) {
  const CGeneral* tutor = son != nullptr ? son->Tutor() : nullptr;
  return tutor != nullptr ? tutor->Name() : "";
}

// Shared by the two lists of this file. The callbacks need nothing from it but the direction of a
// column, so the common base type is enough.
thread_local const CListCtrlEx* t_sorting = nullptr;

// The rows' values are numbers made by SonData and DaughterData, not pointers, and Compare decodes
// them. CompareDaughters, in contrast, gets real pointers.
int CompareChildren(LPARAM a, LPARAM b, LPARAM column) {
  if (t_sorting == nullptr) return 0;
  const int result = CChildrenListCtrl::Compare(static_cast<DWORD_PTR>(a), static_cast<DWORD_PTR>(b), static_cast<int>(column));
  return t_sorting->IsColumnDescending(static_cast<int>(column)) ? result : -result;
}

int CompareDaughters(LPARAM a, LPARAM b, LPARAM column) {
  if (t_sorting == nullptr) return 0;
  const int result = CDaughterListCtrl::Compare(reinterpret_cast<const CDaughter*>(a), reinterpret_cast<const CDaughter*>(b),
                                                static_cast<int>(column));
  return t_sorting->IsColumnDescending(static_cast<int>(column)) ? result : -result;
}

}  // namespace

// ---- CChildrenListCtrl ----

IMPLEMENT_DYNCREATE(CChildrenListCtrl, CListCtrlProfile)

DWORD_PTR CChildrenListCtrl::SonData(const CGeneral* son) { return kSonBit | DWORD_PTR{son->Index()}; }
// A daughter is stored as her bare index and a son as his index with kSonBit set, so son 5 and
// daughter 5 stay apart in one list. The value 0 is a valid row, daughter 0.
DWORD_PTR CChildrenListCtrl::DaughterData(const CDaughter* daughter) { return DWORD_PTR{daughter->Index()}; }

CGeneral* CChildrenListCtrl::SonOf(DWORD_PTR data) {
  if ((data & kSonBit) == 0) return nullptr;
  // The index is checked once the bit is off, so a value beyond the person table gives null
  // instead of a lookup.
  const DWORD_PTR index = data & ~kSonBit;
  return index < kPersonCount ? g_World.General(static_cast<u32>(index)) : nullptr;
}

CDaughter* CChildrenListCtrl::DaughterOf(DWORD_PTR data) {
  if ((data & kSonBit) != 0 || data >= kDaughterCount) return nullptr;
  return g_World.Daughter(static_cast<u32>(data));
}

const CListColumn& CChildrenListCtrl::Column(int column) {
  return kChildColumns[column >= 0 && column < kColumnCount ? column : 0];
}

// The decoding decides the kind of row: a value is a son, a daughter or neither, and neither gives
// an empty text. Daughters have no text in the tutor column.
std::string CChildrenListCtrl::CellText(DWORD_PTR data, int column) {
  if (const CGeneral* son = SonOf(data)) {
    switch (column) {
      case 0: return son->Name();
      case 1: return "남";
      case 2: return Age(son->Age());
      case 3: return TutorNameOf(son);
      default: return "";
    }
  }
  if (const CDaughter* daughter = DaughterOf(data)) {
    switch (column) {
      case 0: return daughter->Name();
      case 1: return "여";
      case 2: return Age(daughter->Age());
      default: return "";
    }
  }
  return "";
}

int CChildrenListCtrl::Compare(DWORD_PTR a, DWORD_PTR b, int column) {
  const CGeneral* sa = SonOf(a);
  const CGeneral* sb = SonOf(b);
  const CDaughter* da = DaughterOf(a);
  const CDaughter* db = DaughterOf(b);
  switch (column) {
    case 0: return CompareNamesIgnoringCase(CellText(a, 0).c_str(), CellText(b, 0).c_str());
    // A son counts 1 and a daughter 0, so a son compared with a daughter gives 1 and two of a kind
    // give 0.
    case 1: return (sa != nullptr) - (sb != nullptr);
    case 2: {
      // Both kinds share one age scale: a son of 12 against a daughter of 9 gives 3. A value that
      // decodes to neither counts as age 0.
      const int ageA = sa != nullptr ? sa->Age() : da != nullptr ? da->Age() : 0;
      const int ageB = sb != nullptr ? sb->Age() : db != nullptr ? db->Age() : 0;
      return ageA - ageB;
    }
    case 3: return CompareNamesIgnoringCase(TutorNameOf(sa), TutorNameOf(sb));
    default: return 0;
  }
}

// Kept apart from Fill so that OnInitDialog can show the headers while there are no children to
// list yet.
void CChildrenListCtrl::BuildColumns(LPCSTR key) { InsertColumns(key, kNoSub, kChildColumns, kColumnCount); }

void CChildrenListCtrl::Fill(const CGeneralList& sons, const CDaughterList& daughters, LPCSTR key) {
  BuildColumns(key);
  // Fill runs again for each person shown, but the images need loading just once per control.
  if (!m_bStateImages) {
    LoadStateImages(IDB_CHILDREN_STATES);
    m_bStateImages = true;
  }
  DeleteAllItems();
  // Stores the coded value as lParam and the picture as a state image. The macro shifts the image
  // number into the state bits, where 0 means no image. A row that could not be inserted gets no
  // further texts.
  auto add = [this](DWORD_PTR data, int image) {
    const int row = InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, GetItemCount(), CellText(data, 0).c_str(),
                               INDEXTOSTATEIMAGEMASK(static_cast<UINT>(image)), LVIS_STATEIMAGEMASK, 0,
                               static_cast<LPARAM>(data));
    if (row < 0) return;
    for (int c = 1; c < kColumnCount; ++c) SetItemText(row, c, CellText(data, c).c_str());
  };
  // Sons go in before daughters; RestoreSort may then reorder them, so it runs last.
  for (CGeneral* son : sons) add(SonData(son), kSonImage);
  for (CDaughter* daughter : daughters) add(DaughterData(daughter), kDaughterImage);
  RestoreSort(0, key, kNoSub);
}

void CChildrenListCtrl::SortByColumn(int nColumn) {
  t_sorting = this;
  SortItems(CompareChildren, nColumn);
  t_sorting = nullptr;
}

// ---- CChildrenDlg ----

IMPLEMENT_DYNAMIC(CChildrenDlg, CRecordListDlg)

CChildrenDlg::CChildrenDlg(LPCSTR key, CWnd* owner)
    : CRecordListDlg(key, IDD_CHILDREN, owner, kListId, {0, kCloseChildren, 0}) {}

CChildrenDlg::CChildrenDlg(const CGeneralList& sons, const CDaughterList& daughters, LPCSTR key, CWnd* owner)
    : CRecordListDlg(key, IDD_CHILDREN, owner, kListId, {0, kCloseChildren, 0}),
      m_sons(sons),
      m_daughters(daughters),
      m_bModal(true) {}

BOOL CChildrenDlg::CreateWindowFor(CWnd* parent) { return Create(IDD_CHILDREN, parent); }

// Both lists are emptied first, so a null person or an index outside the person table yields two
// empty lists. Sons are matched by father index here, while daughters are narrowed by Collect
// through person.
void CChildrenDlg::CollectChildren(const CGeneral* person, CGeneralList& sons, CDaughterList& daughters) {
  sons.RemoveAll();
  daughters.RemoveAll();
  if (person == nullptr || person->Index() >= kPersonCount) return;
  CGeneralList children;
  children.Collect(kSons);
  for (CGeneral* child : children)
    if (child->FatherIndex() == person->Index()) sons.AddTail(child);
  daughters.Collect(kDaughterQueryInUse, nullptr, person);
}

BOOL CChildrenDlg::OnInitDialog() {
  CListDlg::OnInitDialog();
  m_list.SubclassDlgItem(kListId, this);
  SetWindowText("아이 일람");
  // The modal window already has its children from the constructor. The other one gets headers
  // only, and its rows come from a ShowChildrenOf call after creation.
  if (m_bModal) {
    m_list.Fill(m_sons, m_daughters, m_pszPlacementKey);
  } else {
    m_list.BuildColumns(m_pszPlacementKey);
  }
  RestorePlacement(m_bModal ? TRUE : FALSE);
  LayoutList(&m_list);
  if (CWnd* close = GetDlgItem(IDCANCEL)) GotoDlgCtrl(close);
  return FALSE;
}

bool CChildrenDlg::ShowChildrenOf(CGeneral* person) {
  // Collected in local lists, so a person without children leaves the members and the rows shown
  // as they were.
  CGeneralList sons;
  CDaughterList daughters;
  CollectChildren(person, sons, daughters);
  if (sons.IsEmpty() && daughters.IsEmpty()) {
    GameMessage("아이 없습니다.");
    return false;
  }
  m_sons = sons;
  m_daughters = daughters;
  if (m_hWnd != nullptr) m_list.Fill(m_sons, m_daughters, m_pszPlacementKey);
  return true;
}

void CChildrenDlg::OnCancel() {
  // DoModal returns once EndDialog is called, so the modal use must not take the base class's way
  // of closing.
  if (m_bModal) {
    EndDialog(IDCANCEL);
    return;
  }
  CRecordListDlg::OnCancel();
}

// ---- CDaughterListCtrl ----

IMPLEMENT_DYNCREATE(CDaughterListCtrl, CListCtrlProfile)

std::string CDaughterListCtrl::CellText(const CDaughter* d, int column) {
  if (d == nullptr) return "";
  switch (column) {
    case 0: return d->Name();
    case 1: {
      const CNation* nation = d->FatherNation();
      return nation != nullptr ? nation->Name() : "";
    }
    case 2: {
      const CWife* mother = d->Mother();
      return mother != nullptr ? mother->Name() : "";
    }
    case 3: return Age(d->Age());
    default: return "";
  }
}

// A null sorts below any daughter and two nulls are equal. Age is compared as a number, the other
// columns by their texts, so a missing nation or mother sorts as an empty name.
int CDaughterListCtrl::Compare(const CDaughter* a, const CDaughter* b, int column) {
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  if (column == 3) return int{a->Age()} - int{b->Age()};
  return CompareNamesIgnoringCase(CellText(a, column).c_str(), CellText(b, column).c_str());
}

void CDaughterListCtrl::Fill(const CDaughterList& list, LPCSTR key) {
  InsertColumns(key, kNoSub, kDaughterColumns, kColumnCount);
  DeleteAllItems();
  for (CDaughter* daughter : list) {
    // Here the lParam is the daughter's pointer itself, which CompareDaughters casts back, so the
    // daughters have to outlive the rows.
    const int row =
        InsertItem(LVIF_TEXT | LVIF_PARAM, GetItemCount(), daughter->Name(), 0, 0, 0, reinterpret_cast<LPARAM>(daughter));
    if (row < 0) continue;
    for (int c = 1; c < kColumnCount; ++c) SetItemText(row, c, CellText(daughter, c).c_str());
  }
  RestoreSort(0, key, kNoSub);
}

void CDaughterListCtrl::SortByColumn(int nColumn) {
  t_sorting = this;
  SortItems(CompareDaughters, nColumn);
  t_sorting = nullptr;
}

// ---- CDaughterListDlg ----

IMPLEMENT_DYNAMIC(CDaughterListDlg, CRecordListDlg)

CDaughterListDlg::CDaughterListDlg(const CDaughterList& list, bool withCancel, LPCSTR key, CWnd* parent)
    : CRecordListDlg(withCancel, key, IDD_DAUGHTER_LIST, parent, kListId, {0, 0, 0}), m_daughters(list) {}

BOOL CDaughterListDlg::OnInitDialog() {
  CListDlg::OnInitDialog();
  m_list.SubclassDlgItem(kListId, this);
  SetWindowText("비선택");
  // The constructor copied the list, so the rows can be filled as soon as the control is
  // subclassed.
  m_list.Fill(m_daughters, m_pszPlacementKey);
  RestorePlacement(TRUE);
  LayoutList(&m_list);
  if (CWnd* ok = GetDlgItem(IDOK)) GotoDlgCtrl(ok);
  return FALSE;
}

CDaughter* RunDaughterChoice(CDaughterList& list, bool withCancel) {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  // Without a frame window there is nothing to ask with: the first daughter stands for a forced
  // choice, and null for an optional one or an empty list.
  if (frame == nullptr || frame->m_hWnd == nullptr) return withCancel || list.IsEmpty() ? nullptr : list.GetAt(0);
  CDaughterListDlg dlg(list, withCancel, "DS", GameDialogParent());
  // Any ending other than IDOK gives null.
  return dlg.DoModal() == IDOK ? dlg.Chosen() : nullptr;
}
