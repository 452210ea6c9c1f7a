// The general list: its 35 columns in twenty sets, the cell texts and the compare by column,
// the state images, and the list dialog in its four uses.
#include "dialogs/person/GeneralList.h"

#include <cstdio>
#include <iterator>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Frame.h"
#include "platform/controls/CommCtrl.h"
#include "res/Resource.h"
#include "turn/save/SaveSlots.h"
#include "units/Unit.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// Shows generals as table rows and lets one be browsed or chosen. The column id ties everything
// together: a set lists ids in header order, and cell text, row compare and headings are all
// looked up by id. The dialog collects persons into its own list and turns the selected tab into a
// set number, then has the control rebuild columns, rows, state images and sort. Each row carries
// its person's pointer, which sorting reads back. Sorting goes through a plain callback, so the
// control being sorted is held in a thread-local pointer for the length of the sort.
constexpr int kCommandPhase = 3;
constexpr UINT kCommandGeneralWindow = 156;
constexpr UINT kCommandCloseList = 123;
constexpr DWORD kHelpContext = 5010;
constexpr CRecordListDlg::Commands kCommands{kCommandGeneralWindow, kCommandCloseList, kHelpContext};
constexpr const char* kDash1 = "―";
constexpr const char* kDash3 = "―――";
constexpr u32 kAllPersons = kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryKindKing;  // 41

constexpr DWORD kLeft = LVCFMT_LEFT;
constexpr DWORD kCentre = LVCFMT_CENTER;
// The index in this table is the column id that CellText and Compare switch on, so an entry
// inserted in the middle would shift the later ones away from their data. Ids 19 to 22 and 31 to
// 34 share their headings: the first four are read as specialties, the second as proficiencies.
constexpr CListColumn kColumns[CGeneralListCtrl::kColumnCount] = {
    {kLeft, 128, "이름"},     {kLeft, 36, "신분"},     {kCentre, 36, "연령"},   {kCentre, 36, "충성"},
    {kCentre, 36, "훈공"},    {kCentre, 36, "정치"},   {kCentre, 36, "전투"},   {kCentre, 36, "지모"},
    {kCentre, 48, "유닛"},    {kCentre, 36, "행동"},   {kLeft, 126, "소속국"}, {kLeft, 98, "출신지역"},
    {kLeft, 140, "소속도시"}, {kLeft, 140, "현재지"},  {kLeft, 128, "교육대상"}, {kCentre, 36, "보병"},
    {kCentre, 36, "궁병"},    {kCentre, 36, "기병"},   {kCentre, 36, "수군"},   {kCentre, 36, "농업"},
    {kCentre, 36, "상업"},    {kCentre, 36, "건설"},   {kCentre, 36, "문화"},   {kCentre, 36, "외교"},
    {kCentre, 36, "등용"},    {kCentre, 36, "기동"},   {kCentre, 36, "돌격"},   {kCentre, 36, "연사"},
    {kCentre, 36, "화공"},    {kCentre, 36, "공성"},   {kCentre, 36, "복병"},   {kCentre, 36, "농업"},
    {kCentre, 36, "상업"},    {kCentre, 36, "건설"},   {kCentre, 36, "문화"},
};

// Each set starts with id 0, because Fill writes the name when it inserts the row and sets only
// the cells from position 1 on. A position in a set is not an id: in kSet7 position 1 is id 8 and
// position 4 is id 6.
constexpr BYTE kSet0[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
constexpr BYTE kSet1[] = {0, 15, 16, 17, 18};
constexpr BYTE kSet2[] = {0, 19, 20, 21, 22, 23, 24};
constexpr BYTE kSet3[] = {0, 25, 26, 27, 28, 29, 30};
constexpr BYTE kSet4[] = {0, 31, 32, 33, 34};
constexpr BYTE kSet5[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                          18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
constexpr BYTE kSet6[] = {0, 8, 1, 3, 6, 7, 15, 16, 17, 18, 25, 26, 27, 28, 29, 30};
constexpr BYTE kSet7[] = {0, 8, 1, 3, 6};
constexpr BYTE kSet8[] = {0, 8, 1, 3, 5, 19, 20, 21, 22};
constexpr BYTE kSet9[] = {0, 8, 1, 3, 7, 23};
constexpr BYTE kSet10[] = {0, 8, 1, 3, 6, 7};
constexpr BYTE kSet11[] = {0, 8, 1, 3};
constexpr BYTE kSet12[] = {0, 8, 1, 3, 6, 20, 22};
constexpr BYTE kSet13[] = {0, 8, 1, 3, 6};
constexpr BYTE kSet14[] = {0, 11, 1, 3, 5, 24, 8};
constexpr BYTE kSet15[] = {0, 11, 1, 3, 5, 6, 7, 8};
constexpr BYTE kSet16[] = {0, 11, 1, 3, 20, 8};
constexpr BYTE kSet17[] = {0, 11, 1, 3, 20, 8};
constexpr BYTE kSet18[] = {0, 3};
constexpr BYTE kSet19[] = {0, 1, 3, 5, 6, 7, 14};

struct ColumnSet {
  const BYTE* ids;
  int count;
  const char* name;
};
#define TARVAS3_SET(ids, name) {ids, static_cast<int>(std::size(ids)), name}
// The array index is the set number. Entries 0 to 5 become the standard tabs in InsertTabs, so
// their order is the tab order.
constexpr ColumnSet kSets[CGeneralListCtrl::kSetCount] = {
    TARVAS3_SET(kSet0, "일반데이터"), TARVAS3_SET(kSet1, "병과적성"), TARVAS3_SET(kSet2, "내정특기"),
    TARVAS3_SET(kSet3, "전투특기"),   TARVAS3_SET(kSet4, "숙련도"),   TARVAS3_SET(kSet5, "총일람"),
    TARVAS3_SET(kSet6, "군대"),       TARVAS3_SET(kSet7, "수송"),     TARVAS3_SET(kSet8, "노동"),
    TARVAS3_SET(kSet9, "사신"),       TARVAS3_SET(kSet10, "간첩"),    TARVAS3_SET(kSet11, "이동"),
    TARVAS3_SET(kSet12, "대상"),      TARVAS3_SET(kSet13, "이주"),    TARVAS3_SET(kSet14, "등용"),
    TARVAS3_SET(kSet15, "영주"),      TARVAS3_SET(kSet16, "구입"),    TARVAS3_SET(kSet17, "매각"),
    TARVAS3_SET(kSet18, "교육"),      TARVAS3_SET(kSet19, "교육"),
};
#undef TARVAS3_SET

std::string Format(const char* format, int value) {
  char text[24];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Null, not an empty text, stands for no nation: CellText turns it into dashes and Present ranks
// it apart from real names.
const char* NationNameOf(const CGeneral* p) {
  const CNation* nation = p->Nation();
  return nation != nullptr ? nation->Name() : nullptr;
}
const char* CityNameOf(const CGeneral* p) {
  const CCity* city = p->City();
  return city != nullptr ? city->Name() : nullptr;
}
const char* OriginNameOf(const CGeneral* p) {
  const CArea* area = p->OriginArea();
  return area != nullptr ? area->Name() : "";
}
const char* PupilNameOf(const CGeneral* p) {
  const CGeneral* pupil = p->Pupil();
  return pupil != nullptr ? pupil->Name() : "";
}
// The position is checked before the map is asked, so an invalid one yields no city.
const CCity* SiteOf(const CGeneral* p) {
  const CMapPoint& at = p->Position();
  return at.IsValid() ? g_World.Map().CitySiteAt(at) : nullptr;
}
// A city on the spot gives the place its name; otherwise the area around it does, and a person
// without a valid position gets an empty text.
const char* PlaceNameOf(const CGeneral* p) {
  if (const CCity* city = SiteOf(p)) return city->Name();
  const CMapPoint& at = p->Position();
  const CArea* area = at.IsValid() ? g_World.Map().AreaAt(at) : nullptr;
  return area != nullptr ? area->Name() : "";
}

// A null name is compared as an empty one.
int Names(const char* a, const char* b) { return CompareNamesIgnoringCase(a != nullptr ? a : "", b != nullptr ? b : ""); }
// A person without the name sorts first.
int Present(const char* a, const char* b) {
  if (a != nullptr && b != nullptr) return CompareNamesIgnoringCase(a, b);
  // With one name missing the difference is 1 or -1: a null against a name gives 0 - 1 = -1, and
  // two nulls give 0.
  return (a != nullptr) - (b != nullptr);
}

int LoyaltyKey(const CGeneral* p) { return p->IsKing() ? 101 : p->Loyalty(); }
int MeritKey(const CGeneral* p) { return p->IsKing() ? 256 : p->Merit(); }
int Bit(bool on) { return on ? 1 : 0; }

// Aptitude 0 gives Ｅ and 5 gives Ｓ; from 6 on the text is empty, so the table is not read past its
// end.
const char* Grade(u32 aptitude) {
  static const char* const kGrades[] = {"Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ", "Ｓ"};
  return aptitude < std::size(kGrades) ? kGrades[aptitude] : "";
}

// The control being sorted: its set and its direction bits.
thread_local const CGeneralListCtrl* t_sorting = nullptr;

// The list control hands over the item data of two rows, which Fill set to the person pointers,
// and the header position given to SortItems. The position must be turned into an id through the
// set on show. Without a control all rows count as equal.
int CompareRows(LPARAM a, LPARAM b, LPARAM column) {
  if (t_sorting == nullptr) return 0;
  const int id = t_sorting->ColumnIdAt(static_cast<int>(column));
  // A position outside the set is sorted by name.
  const int result = CGeneralListCtrl::Compare(reinterpret_cast<const CGeneral*>(a), reinterpret_cast<const CGeneral*>(b),
                                               id < 0 ? 0 : id);
  // Compare's sign is kept when the descending flag is set and turned round otherwise. Loyalty 80
  // against 60 gives 20, so with the flag set 80 lands below 60, and without it -20 puts 80 above.
  return t_sorting->IsColumnDescending(static_cast<int>(column)) ? result : -result;
}

// The acting byte can hold a value that is no nation index; that gives null, which matches no
// person in StateImageOf, as persons without a nation are sorted out there first.
CNation* ActingNation() {
  const u8 acting = g_World.ActingNationByte();
  return acting < kNationCount ? g_World.Nation(acting) : nullptr;
}

}  // namespace

// ---- CGeneralListCtrl ----

IMPLEMENT_DYNCREATE(CGeneralListCtrl, CListCtrlProfile)

const BYTE* CGeneralListCtrl::SetColumns(int set, int* count) {
  if (set < 0 || set >= kSetCount) {
    if (count != nullptr) *count = 0;
    return nullptr;
  }
  if (count != nullptr) *count = kSets[set].count;
  return kSets[set].ids;
}

const char* CGeneralListCtrl::SetName(int set) { return set >= 0 && set < kSetCount ? kSets[set].name : ""; }

const CListColumn& CGeneralListCtrl::Column(int id) { return kColumns[id >= 0 && id < kColumnCount ? id : 0]; }

std::string CGeneralListCtrl::CellText(const CGeneral* p, int id) {
  if (p == nullptr) return "";
  // The name is returned before the in-use check, so a person not in use still shows a name while
  // the other cells stay empty.
  if (id == 0) return p->Name();
  if (!p->IsInUse()) return "";
  switch (id) {
    case 1: {
      const u8 status = p->StatusClass();
      // A status beyond the last named class gets a dash and is not passed to the name lookup.
      return status <= CGeneral::kStatusOtherCulture ? CGeneral::StatusClassName(status) : kDash1;
    }
    case 2: return Format("%3d", p->Age());
    case 3: return p->IsKing() ? kDash1 : Format("%3d", p->Loyalty());
    case 4: return p->IsKing() ? kDash1 : Format("%3d", p->Merit());
    case 5: return Format("%3d", p->Politics());
    case 6: return Format("%3d", p->Battle());
    case 7: return Format("%3d", p->Wits());
    case 8: {
      const CUnit* unit = p->Unit();
      return unit != nullptr ? unit->KindName() : kDash1;
    }
    case 9: return p->HasActed() ? "제" : "미";
    case 10: return NationNameOf(p) != nullptr ? NationNameOf(p) : kDash3;
    case 11: return OriginNameOf(p);
    case 12: return CityNameOf(p) != nullptr ? CityNameOf(p) : kDash3;
    case 13: return PlaceNameOf(p);
    case 14: return PupilNameOf(p);
    default: break;
  }
  // The ranges turn the column id into an index from 0: id 17 is troop aptitude 2, id 30 specialty
  // 11, id 34 proficiency 3. Compare uses the same ranges, and the two must change together.
  if (id >= 15 && id <= 18) return Grade(p->TroopAptitude(static_cast<u32>(id - 15)));
  if (id >= 19 && id <= 30) return p->HasSpecialty(static_cast<u32>(id - 19)) ? "○" : "×";
  if (id >= 31 && id <= 34) return Format("%2d", p->Proficiency(static_cast<u32>(id - 31)));
  return "";
}

// The sign says which person ranks lower, before CompareRows applies the direction. Null ranks
// below a person, and a person not in use below one in use, whatever the column.
int CGeneralListCtrl::Compare(const CGeneral* a, const CGeneral* b, int id) {
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  if (!a->IsInUse() || !b->IsInUse()) return Bit(a->IsInUse()) - Bit(b->IsInUse());
  switch (id) {
    case 0: return Names(a->Name(), b->Name());
    // Status, age and the acted mark are subtracted the other way round, so the larger value ranks
    // lower: age 40 against 25 gives 25 - 40 = -15.
    case 1: return int{b->StatusClass()} - int{a->StatusClass()};
    case 2: return int{b->Age()} - int{a->Age()};
    case 3: return LoyaltyKey(a) - LoyaltyKey(b);
    case 4: return MeritKey(a) - MeritKey(b);
    case 5: return int{a->Politics()} - int{b->Politics()};
    case 6: return int{a->Battle()} - int{b->Battle()};
    case 7: return int{a->Wits()} - int{b->Wits()};
    // The cell shows the unit's kind name, but the order follows the unit id, so rows of the same
    // kind need not stand together.
    case 8: return int{a->UnitId()} - int{b->UnitId()};
    case 9: return Bit(b->HasActed()) - Bit(a->HasActed());
    case 10: return Present(NationNameOf(a), NationNameOf(b));
    case 11: return Names(OriginNameOf(a), OriginNameOf(b));
    case 12: return Present(CityNameOf(a), CityNameOf(b));
    case 13: {
      const CCity* ca = SiteOf(a);
      const CCity* cb = SiteOf(b);
      // Persons at a city site rank above those elsewhere; only within the same group do the place
      // names decide.
      if ((ca != nullptr) != (cb != nullptr)) return ca != nullptr ? 1 : -1;
      return Names(PlaceNameOf(a), PlaceNameOf(b));
    }
    case 14: return Names(PupilNameOf(a), PupilNameOf(b));
    default: break;
  }
  if (id >= 15 && id <= 18)
    return int{a->TroopAptitude(static_cast<u32>(id - 15))} - int{b->TroopAptitude(static_cast<u32>(id - 15))};
  if (id >= 19 && id <= 30) return Bit(a->HasSpecialty(static_cast<u32>(id - 19))) - Bit(b->HasSpecialty(static_cast<u32>(id - 19)));
  if (id >= 31 && id <= 34)
    return int{a->Proficiency(static_cast<u32>(id - 31))} - int{b->Proficiency(static_cast<u32>(id - 31))};
  return 0;
}

// The nation check comes first, so the comparison with the acting nation below never matches null
// with null.
int CGeneralListCtrl::StateImageOf(const CGeneral* p) {
  if (p == nullptr || !p->IsInUse() || p->Nation() == nullptr) return 5;
  const bool acted = p->HasActed();
  if (g_World.Phase() == kCommandPhase && p->Nation() == ActingNation()) return acted ? 2 : 1;
  return acted ? 4 : 3;
}

int CGeneralListCtrl::ColumnIdAt(int position) const {
  // A new control holds kNoSet, which equals kSetCount, so it has no column ids until a set is
  // shown.
  if (m_nSet < 0 || m_nSet >= kSetCount) return -1;
  return position >= 0 && position < kSets[m_nSet].count ? kSets[m_nSet].ids[position] : -1;
}

// Rebuilds the whole list. The order matters: the top row is read before the rows go, the columns
// must exist before cell texts are set, and the sort is restored only once all rows are in.
void CGeneralListCtrl::Fill(const CGeneralList& list, int set, LPCSTR key, bool keepScroll) {
  if (set < 0 || set >= kSetCount) return;
  const int top = TopRowToKeep(keepScroll);
  // m_nSet goes along as the set shown so far; ColumnIdAt, and with it the sort callback, depends
  // on that field.
  ShowColumnSet(key, set, m_nSet, kColumns, kSets[set].ids, kSets[set].count);
  // The state images are loaded once for each control, at its first fill.
  if (!m_bStateImages) {
    LoadStateImages(IDB_GENERAL_STATES);
    m_bStateImages = true;
  }
  DeleteAllItems();
  const ColumnSet& columns = kSets[set];
  for (CGeneral* person : list) {
    // The state image number goes into the item's state bits, image 3 as 0x3000. The row keeps
    // only the pointer, so the person must outlive it.
    const int row = InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, GetItemCount(), person->Name(),
                               INDEXTOSTATEIMAGEMASK(static_cast<UINT>(StateImageOf(person))), LVIS_STATEIMAGEMASK, 0,
                               reinterpret_cast<LPARAM>(person));
    // A row that could not be inserted has no index to write cells to and is skipped.
    if (row < 0) continue;
    for (int c = 1; c < columns.count; ++c) SetItemText(row, c, CellText(person, columns.ids[c]).c_str());
  }
  RestoreSort(0, key, set);
  // Scrolling comes last, since sorting moves the rows.
  ScrollBackTo(top);
}

void CGeneralListCtrl::SortByColumn(int nColumn) {
  // SortItems calls the callback before it returns, so the pointer is needed just for this call
  // and is cleared straight after.
  t_sorting = this;
  SortItems(CompareRows, nColumn);
  t_sorting = nullptr;
}

// ---- CGeneralListDlg ----

IMPLEMENT_DYNAMIC(CGeneralListDlg, CTabbedListDlg)

CGeneralListDlg::CGeneralListDlg(CWnd* parent, LPCSTR key)
    : CTabbedListDlg(key, IDD_GENERAL_LIST, parent, kListId, kCommands, "장군일람", "장군선택") {}

CGeneralListDlg::CGeneralListDlg(const CGeneralList& list, bool withCancel, int special, LPCSTR key, CWnd* parent)
    : CTabbedListDlg(withCancel, key, IDD_GENERAL_LIST, parent, kListId, kCommands, "장군일람", "장군선택"),
      m_persons(list),
      m_nSpecial(special > 0 && special < CGeneralListCtrl::kSetCount ? special : 0) {}

BOOL CGeneralListDlg::CreateWindowFor(CWnd* parent) { return Create(IDD_GENERAL_LIST, parent); }

// Must mirror the order in InsertTabs. With special set 7, tab 0 gives set 7, tab 1 set 0 and tab
// 6 set 5.
int CGeneralListDlg::SetOfTab(int tab) const {
  if (m_nSpecial == 0) return tab;
  return tab == 0 ? m_nSpecial : tab - 1;
}

// Makes six tabs, or seven with the special set in front.
void CGeneralListDlg::InsertTabs() {
  int tab = 0;
  if (m_nSpecial != 0) m_tabs.InsertItem(tab++, CGeneralListCtrl::SetName(m_nSpecial));
  for (int s = 0; s < CGeneralListCtrl::kStandardSets; ++s) m_tabs.InsertItem(tab++, CGeneralListCtrl::SetName(s));
}

void CGeneralListDlg::ShowTab(int tab) {
  // Set before the fill, because ProfileSub reports this field as the profile in use.
  m_nSet = SetOfTab(tab);
  m_list.Fill(m_persons, m_nSet, m_pszPlacementKey, true);
}

// Common end of the Show methods. An empty list is refused before anything is stored, so the
// former persons stay on show.
bool CGeneralListDlg::Fill(const CGeneralList& list) {
  if (list.IsEmpty()) {
    GameMessage("장군이 없습니다");
    return false;
  }
  // The list is copied, as callers pass local ones; the check skips copying the dialog's own list
  // onto itself.
  if (&list != &m_persons) m_persons = list;
  // Without a window the persons are only stored; ShowTab draws from the stored list.
  if (m_hWnd != nullptr) {
    if (m_nTab < 0) m_nTab = 0;
    m_nSet = SetOfTab(m_nTab);
    m_list.Fill(m_persons, m_nSet, m_pszPlacementKey, true);
  }
  return true;
}

bool CGeneralListDlg::ShowAll() {
  CGeneralList list;
  list.Collect(kAllPersons);
  return Fill(list);
}

bool CGeneralListDlg::ShowNation(CNation* nation) {
  CGeneralList list;
  // No nation leaves the list empty, so Fill shows its message and returns false; ShowCity does
  // the same without a city.
  if (nation != nullptr) list.CollectOfNation(nation, kPersonQueryInUse);
  return Fill(list);
}

bool CGeneralListDlg::ShowCity(CCity* city) {
  CGeneralList list;
  if (city != nullptr) list.CollectInCity(city, kPersonQueryInUse);
  return Fill(list);
}

bool CGeneralListDlg::ShowCityOwn(CCity* city) {
  if (city == nullptr) return Fill(CGeneralList());
  return Fill(city->Persons());
}

CGeneral* RunGeneralChoice(CGeneralList& list, bool withCancel, int special) {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  // With no window to show the dialog over, the result is settled without asking.
  if (frame == nullptr || frame->m_hWnd == nullptr) return withCancel || list.IsEmpty() ? nullptr : list.GetAt(0);
  CGeneralListDlg dlg(list, withCancel, special, "GS", GameDialogParent());
  // Null is returned when the dialog ends with anything but OK, so callers must expect it.
  return dlg.DoModal() == IDOK ? dlg.Chosen() : nullptr;
}
