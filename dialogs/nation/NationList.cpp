// The nation list: its fifteen columns in four sets, the cell texts and the compare seen from a
// viewpoint, the list dialog in its two uses and the relations window.
#include "dialogs/nation/NationList.h"

#include <cstdio>
#include <iterator>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Frame.h"
#include "platform/controls/CommCtrl.h"
#include "res/Resource.h"
#include "turn/Turn.h"
#include "turn/save/SaveSlots.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr UINT kCommandNationWindow = 154;
constexpr UINT kCommandCloseList = 131;
constexpr UINT kCommandCloseRelations = 381;
constexpr DWORD kHelpContext = 5014;
constexpr CRecordListDlg::Commands kCommands{kCommandNationWindow, kCommandCloseList, kHelpContext};
constexpr const char* kDash1 = "―";
constexpr const char* kDash3 = "―――";

constexpr DWORD kLeft = LVCFMT_LEFT;
constexpr DWORD kCentre = LVCFMT_CENTER;
// The index in this table is the column id. CellText and Compare switch on the same ids and the
// sets below list them, so a column moved here has to move in all of them.
constexpr CListColumn kColumns[CNationListCtrl::kColumnCount] = {
    {kLeft, 126, "이름"},   {kLeft, 112, "국왕"},     {kCentre, 36, "우호"},   {kCentre, 36, "혼인"},
    {kCentre, 36, "동맹"},  {kCentre, 54, "공투상"},  {kCentre, 54, "공투국"}, {kLeft, 126, "공동목표"},
    {kCentre, 36, "도시"},  {kCentre, 36, "장군"},    {kCentre, 54, "상비병"}, {kCentre, 63, "금"},
    {kCentre, 63, "식량"},  {kCentre, 63, "국력"},    {kLeft, 280, "칭호"},
};

// Each set starts with id 0, the name. Fill relies on it: it inserts a row with the nation's name
// as position 0 and sets cell texts from position 1 on.
constexpr BYTE kSet0[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr BYTE kSet1[] = {0, 8, 9, 10, 11, 12};
constexpr BYTE kSet2[] = {0, 1, 13, 14};
constexpr BYTE kSet3[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

struct ColumnSet {
  const BYTE* ids;
  int count;
  const char* name;
};
#define TARVAS3_SET(ids, name) {ids, static_cast<int>(std::size(ids)), name}
// The index is the set number and the tab number at once, and Fill also hands it to RestoreSort.
// The macro takes the count from the array itself, so a set can grow without a second number to
// keep in step.
constexpr ColumnSet kSets[CNationListCtrl::kSetCount] = {
    TARVAS3_SET(kSet0, "일반데이터"),
    TARVAS3_SET(kSet1, "국력"),
    TARVAS3_SET(kSet2, "파워업"),
    TARVAS3_SET(kSet3, "총일람"),
};
#undef TARVAS3_SET

std::string Format(const char* format, long value) {
  char text[24];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

const char* KingName(const CNation* n) {
  const CGeneral* king = n->King();
  return king != nullptr ? king->Name() : "";
}

// The viewpoint that counts: none for the nation itself.
const CNation* Seen(const CNation* n, const CNation* viewpoint) { return viewpoint == n ? nullptr : viewpoint; }

int Bit(bool on) { return on ? 1 : 0; }
// A pact has a leader and a follower: n follows v when v leads the pact with n. Leads is the
// reverse and Partner accepts either. Columns 5 and 6 show the two directions; column 7 needs just
// one of them.
bool Follows(const CNation* n, const CNation* v) { return v->LeadsPactWith(n); }
bool Leads(const CNation* n, const CNation* v) { return n->LeadsPactWith(v); }
bool Partner(const CNation* n, const CNation* v) { return Follows(n, v) || Leads(n, v); }

// The control being sorted: its set, its viewpoint and its direction bits.
thread_local const CNationListCtrl* t_sorting = nullptr;

// Gets the lParams of two rows, which Fill set to nation pointers, and a header position rather
// than a column id. In set 1, position 2 is id 9. A position outside the set falls back to id 0,
// the name.
int CompareRows(LPARAM a, LPARAM b, LPARAM column) {
  if (t_sorting == nullptr) return 0;
  const int id = t_sorting->ColumnIdAt(static_cast<int>(column));
  const int result = CNationListCtrl::Compare(reinterpret_cast<const CNation*>(a), reinterpret_cast<const CNation*>(b),
                                              t_sorting->Viewpoint(), id < 0 ? 0 : id);
  return t_sorting->IsColumnDescending(static_cast<int>(column)) ? result : -result;
}

}  // namespace

// ---- CNationListCtrl ----

IMPLEMENT_DYNCREATE(CNationListCtrl, CListCtrlProfile)

const BYTE* CNationListCtrl::SetColumns(int set, int* count) {
  if (set < 0 || set >= kSetCount) {
    if (count != nullptr) *count = 0;
    return nullptr;
  }
  if (count != nullptr) *count = kSets[set].count;
  return kSets[set].ids;
}

const char* CNationListCtrl::SetName(int set) { return set >= 0 && set < kSetCount ? kSets[set].name : ""; }

const CListColumn& CNationListCtrl::Column(int id) { return kColumns[id >= 0 && id < kColumnCount ? id : 0]; }

std::string CNationListCtrl::CellText(const CNation* n, const CNation* viewpoint, int column) {
  if (n == nullptr) return "";
  // For the viewpoint nation's own row v becomes null, so columns 2 to 6 show a dash, as they do
  // in each row when there is no viewpoint.
  const CNation* v = Seen(n, viewpoint);
  switch (column) {
    case 0: return n->Name();
    case 1: return KingName(n);
    case 2: return v == nullptr ? kDash1 : Format("%2d", n->Friendship(v));
    case 3: return v == nullptr ? kDash1 : v->IsAlliedWith(n) ? "유" : "무";
    case 4: return v == nullptr ? kDash1 : Format("%3d", v->TreatyTurnsLeft(n));
    case 5: return v == nullptr ? kDash1 : Follows(n, v) ? "○" : "×";
    case 6: return v == nullptr ? kDash1 : Leads(n, v) ? "○" : "×";
    case 7: {
      // The target shown is the viewpoint's own, and only when a pact links the two nations,
      // whichever of them leads. Without a pact or a target the three dashes stand.
      const CNation* target = v != nullptr && Partner(n, v) ? v->Target() : nullptr;
      return target != nullptr ? target->Name() : kDash3;
    }
    case 8: return Format("%2d", n->CityCount());
    // One more than GeneralCount is shown: a count of 12 reads 13. Compare can leave the 1 out
    // because it cancels in the difference.
    case 9: return Format("%3d", n->GeneralCount() + 1);
    case 10: return Format("%7ld", static_cast<long>(n->SoldierCount()));
    case 11: return Format("%7ld", static_cast<long>(n->GoldTotal()));
    case 12: return Format("%7ld", static_cast<long>(n->FoodTotal()));
    case 13: return Format("%5d", n->Power());
    case 14: {
      char epithet[kRulerEpithetSize];
      return FormatRulerEpithet(n, epithet);
    }
    default: return "";
  }
}

int CNationListCtrl::Compare(const CNation* a, const CNation* b, const CNation* viewpoint, int column) {
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  const CNation* v = viewpoint;
  // Without a viewpoint, columns 2 to 7 make all rows equal and a sort by them gives no order.
  const bool seen = v != nullptr;
  switch (column) {
    case 0: return CompareNamesIgnoringCase(a->Name(), b->Name());
    case 1: return CompareNamesIgnoringCase(KingName(a), KingName(b));
    case 2: return seen ? int{a->Friendship(v)} - int{b->Friendship(v)} : 0;
    case 3: return seen ? Bit(v->IsAlliedWith(a)) - Bit(v->IsAlliedWith(b)) : 0;
    case 4: return seen ? int{v->TreatyTurnsLeft(a)} - int{v->TreatyTurnsLeft(b)} : 0;
    case 5: return seen ? Bit(Follows(a, v)) - Bit(Follows(b, v)) : 0;
    case 6: return seen ? Bit(Leads(a, v)) - Bit(Leads(b, v)) : 0;
    case 7:
      if (!seen) return 0;
      if (Partner(a, v)) return 1;
      return Partner(b, v) ? -1 : 0;
    case 8: return a->CityCount() - b->CityCount();
    case 9: return a->GeneralCount() - b->GeneralCount();
    case 10: return static_cast<int>(static_cast<long>(a->SoldierCount()) - static_cast<long>(b->SoldierCount()));
    case 11: return static_cast<int>(static_cast<long>(a->GoldTotal()) - static_cast<long>(b->GoldTotal()));
    case 12: return static_cast<int>(static_cast<long>(a->FoodTotal()) - static_cast<long>(b->FoodTotal()));
    case 13: return int{a->Power()} - int{b->Power()};
    // Ordered by the epithet's value, not by the text shown in the cell.
    case 14: return int{a->Epithet()} - int{b->Epithet()};
    default: return 0;
  }
}

int CNationListCtrl::ColumnIdAt(int position) const {
  // Until the first Fill m_nSet is kNoSet, which equals kSetCount and so is out of range.
  if (m_nSet < 0 || m_nSet >= kSetCount) return -1;
  return position >= 0 && position < kSets[m_nSet].count ? kSets[m_nSet].ids[position] : -1;
}

void CNationListCtrl::Fill(const CNationList& list, int set, LPCSTR key, bool keepScroll) {
  if (set < 0 || set >= kSetCount) return;
  // Read before DeleteAllItems, because the top row is lost with the rows.
  const int top = TopRowToKeep(keepScroll);
  // The columns have to be in place before the cell texts are set and before any sort, since
  // CompareRows finds its ids through the current set.
  ShowColumnSet(key, set, m_nSet, kColumns, kSets[set].ids, kSets[set].count);
  DeleteAllItems();
  const ColumnSet& columns = kSets[set];
  for (CNation* nation : list) {
    // The row keeps the nation's pointer as its lParam, for the sort and for Chosen, so the
    // nations have to outlive the rows.
    const int row = InsertItem(LVIF_TEXT | LVIF_PARAM, GetItemCount(), nation->Name(), 0, 0, 0,
                               reinterpret_cast<LPARAM>(nation));
    if (row < 0) continue;
    for (int c = 1; c < columns.count; ++c) SetItemText(row, c, CellText(nation, m_pViewpoint, columns.ids[c]).c_str());
  }
  // The sort moves rows, so it waits until they are all in, and the scroll position is put back
  // last.
  RestoreSort(0, key, set);
  ScrollBackTo(top);
}

// The compare callback gets a single extra value, used here for the column, so the control itself
// travels in t_sorting. SortItems returns when the sort is done; clearing the pointer then makes
// CompareRows return 0 outside a sort.
void CNationListCtrl::SortByColumn(int nColumn) {
  t_sorting = this;
  SortItems(CompareRows, nColumn);
  t_sorting = nullptr;
}

// ---- CNationListDlg ----

IMPLEMENT_DYNAMIC(CNationListDlg, CTabbedListDlg)

CNationListDlg::CNationListDlg(CWnd* parent, LPCSTR key)
    : CTabbedListDlg(key, IDD_NATION_LIST, parent, kListId, kCommands, "국일람", "국선택") {}

CNationListDlg::CNationListDlg(const CNationList& list, CNation* viewpoint, bool withCancel, LPCSTR key, CWnd* parent)
    : CTabbedListDlg(withCancel, key, IDD_NATION_LIST, parent, kListId, kCommands, "국일람", "국선택"),
      m_nations(list),
      m_pInitialViewpoint(viewpoint) {
  m_list.SetViewpoint(viewpoint);
}

BOOL CNationListDlg::CreateWindowFor(CWnd* parent) { return Create(IDD_NATION_LIST, parent); }

// Tabs go in by set number, which lets ShowTab use its tab as the set.
void CNationListDlg::InsertTabs() {
  for (int s = 0; s < CNationListCtrl::kSetCount; ++s) m_tabs.InsertItem(s, CNationListCtrl::SetName(s));
}

int CNationListDlg::ProfileSub() {
  return m_list.CurrentSet() != CNationListCtrl::kNoSet ? m_list.CurrentSet() : kNoProfile;
}

void CNationListDlg::ShowTab(int tab) { m_list.Fill(m_nations, tab, m_pszPlacementKey, true); }

bool CNationListDlg::Fill(const CNationList& list, CNation* viewpoint) {
  if (list.IsEmpty()) {
    GameMessage("국가가 없습니다");
    return false;
  }
  // A caller may pass this dialog's own list, which Nations() hands out; copying it onto itself is
  // skipped.
  if (&list != &m_nations) m_nations = list;
  m_list.SetViewpoint(viewpoint);
  if (m_hWnd != nullptr) {
    if (m_nTab < 0) m_nTab = 0;
    m_list.Fill(m_nations, m_nTab, m_pszPlacementKey, true);
  }
  return true;
}

bool CNationListDlg::ShowNations(CNation* viewpoint) {
  // Collected in a local list, so that Fill can refuse an empty result while m_nations still holds
  // the former nations.
  CNationList list;
  list.Collect(kNationQueryExists);
  return Fill(list, viewpoint);
}

CNation* RunNationListChoice(CNationList& list, CNation* viewpoint, bool withCancel) {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  // The condition groups as (withCancel or empty), so GetAt(0) is reached only with a nation in
  // the list.
  if (frame == nullptr || frame->m_hWnd == nullptr) return withCancel || list.IsEmpty() ? nullptr : list.GetAt(0);
  CNationListDlg dlg(list, viewpoint, withCancel, "NS", GameDialogParent());
  return dlg.DoModal() == IDOK ? dlg.Chosen() : nullptr;
}

// ---- CNationRelationDlg ----

IMPLEMENT_DYNAMIC(CNationRelationDlg, CRecordListDlg)

CNationRelationDlg::CNationRelationDlg(CWnd* owner)
    : CRecordListDlg("ND", IDD_NATION_RELATIONS, owner, kListId, {0, kCommandCloseRelations, 0}) {}

BOOL CNationRelationDlg::CreateWindowFor(CWnd* parent) { return Create(IDD_NATION_RELATIONS, parent); }

// Prepares the list but adds no rows. They come from ShowRelations, which fills only an existing
// list window, so it has to be called after creation. FALSE keeps the focus given to the close
// button.
BOOL CNationRelationDlg::OnInitDialog() {
  CListDlg::OnInitDialog();
  m_list.SubclassDlgItem(kListId, this);
  RestorePlacement(FALSE);
  LayoutList(&m_list);
  if (CWnd* close = GetDlgItem(IDCANCEL)) GotoDlgCtrl(close);
  return FALSE;
}

// The collected nations include the viewpoint nation itself, whose relation cells show dashes.
// Unlike ShowNations, this empties m_nations before collecting, so a false result leaves it empty.
bool CNationRelationDlg::ShowRelations(CNation* nation) {
  m_nations.RemoveAll();
  if (m_nations.Collect(kNationQueryExists) == 0) {
    GameMessage("국가가 없습니다");
    return false;
  }
  m_list.SetViewpoint(nation);
  if (m_list.m_hWnd != nullptr) m_list.Fill(m_nations, 0, m_pszPlacementKey, true);
  return true;
}
