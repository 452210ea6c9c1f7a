// The unit list: its 27 columns in three tabs, the cell texts and the compare by column, the
// units hidden from the viewer, and the list dialog in its four uses.
#include "units/command/UnitList.h"

#include <cstdio>
#include <cstring>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Frame.h"
#include "platform/controls/TabCtrl.h"
#include "platform/controls/CommCtrl.h"
#include "res/Resource.h"
#include "turn/save/SaveSlots.h"
#include "units/army/ArmyUnit.h"
#include "units/command/UnitController.h"
#include "units/transport/CaravanUnit.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/city/Product.h"
#include "world/city/TroopBranch.h"
#include "world/map/Area.h"
#include "world/map/CellRules.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr UINT kListId = 1117;
constexpr UINT kTabId = 1851;
constexpr UINT kStateImages = 697;
constexpr WPARAM kCommandCloseUnitList = 125;
constexpr const char* kDash3 = "―――";
constexpr const char* kDash2 = "――";
constexpr const char* kDash1 = "―";

constexpr DWORD kLeft = LVCFMT_LEFT;
constexpr DWORD kCentre = LVCFMT_CENTER;
// The index in this table is the column id used by the tab orders, CellText and CompareUnits, so
// moving an entry means changing all of them. Ids 12 to 16 are the branch, 17 to 21 the soldiers
// and 22 to 26 the morale of troop slots 0 to 4.
const CListColumn kColumns[CUnitListCtrl::kColumnCount] = {
    {kLeft, 52, "종류"},           {kLeft, 112, "지휘 장군"},     {kCentre, 36, "행동"},
    {kLeft, 126, "소속국"},        {kLeft, 140, "소속도시"},      {kLeft, 98, "위임 행동"},
    {kLeft, 168, "위임 목표"},     {kLeft, 140, "현재지"},        {kCentre, 45, "금"},
    {kCentre, 45, "식량"},         {kLeft, 90, "특산품 종류"},    {kCentre, 72, "특산품 수"},
    {kLeft, 108, "제 1부대 병과"}, {kLeft, 108, "제 2부대 병과"}, {kLeft, 108, "제 3부대 병과"},
    {kLeft, 108, "제 4부대 병과"}, {kLeft, 108, "제 5부대 병과"}, {kCentre, 36, "병력"},
    {kCentre, 36, "병력"},         {kCentre, 36, "병력"},         {kCentre, 36, "병력"},
    {kCentre, 36, "병력"},         {kCentre, 36, "사기"},         {kCentre, 36, "사기"},
    {kCentre, 36, "사기"},         {kCentre, 36, "사기"},         {kCentre, 36, "사기"},
};

// Each order has to begin with id 0, because Fill writes the unit kind at position 0 for every
// tab.
constexpr BYTE kTab0[] = {0, 1, 2, 3, 4, 5, 6, 7};
// Branch, soldiers and morale of one slot stand side by side: 12, 17, 22 for slot 0, then 13, 18,
// 23 for slot 1.
constexpr BYTE kTab1[] = {0, 8, 9, 10, 11, 12, 17, 22, 13, 18, 23, 14, 19, 24, 15, 20, 25, 16, 21, 26};
constexpr BYTE kTab2[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 17,
                          22, 13, 18, 23, 14, 19, 24, 15, 20, 25, 16, 21, 26};
struct TabColumns {
  const BYTE* order;
  int count;
  const char* caption;
};
// The counts come from sizeof, which equals the number of entries only while the order arrays hold
// single bytes.
constexpr TabColumns kTabs[CUnitListCtrl::kTabCount] = {
    {kTab0, static_cast<int>(sizeof kTab0), "일반데이터"},
    {kTab1, static_cast<int>(sizeof kTab1), "종류별데이터"},
    {kTab2, static_cast<int>(sizeof kTab2), "총일람"},
};

// Set only for the duration of a sort, because the static Compare callback has no other way to
// reach the control's sort direction.
CUnitListCtrl* g_pSorted = nullptr;

u8 KindOf(const CUnit* unit) { return UnitKindOf(unit); }

// The gold and food by the cells' rule: 0 for the kinds without them.
int GoldOf(const CUnit* unit) {
  const u16* gold = const_cast<CUnit*>(unit)->GoldCargoField();
  return gold != nullptr ? *gold : 0;
}
// Tells a unit that carries no gold at the moment from a kind that cannot carry it; GoldOf returns
// 0 for both.
bool HasGold(const CUnit* unit) { return const_cast<CUnit*>(unit)->GoldCargoField() != nullptr; }
int FoodOf(const CUnit* unit) {
  const u16* food = const_cast<CUnit*>(unit)->FoodCargoField();
  return food != nullptr ? *food : 0;
}
bool HasFood(const CUnit* unit) { return const_cast<CUnit*>(unit)->FoodCargoField() != nullptr; }

// The kind test is what makes the static_cast valid. A caravan with amount 0 gives null, just like
// any other kind of unit.
const CCaravanUnit* LoadedCaravan(const CUnit* unit) {
  if (KindOf(unit) != kUnitKindCaravan) return nullptr;
  const auto* caravan = static_cast<const CCaravanUnit*>(unit);
  return caravan->Amount() > 0 ? caravan : nullptr;
}
// Accepts the null that LoadedCaravan may return, and also gives null for a product index outside
// the table.
const char* ProductName(const CCaravanUnit* caravan) {
  return caravan != nullptr && caravan->Product() < kProductCount ? g_World.Product(caravan->Product())->Name() : nullptr;
}

const CArmyUnit* ArmyOf(const CUnit* unit) {
  return KindOf(unit) == kUnitKindArmy ? static_cast<const CArmyUnit*>(unit) : nullptr;
}

const char* LeaderName(const CUnit* unit) {
  const CGeneral* leader = unit->Leader();
  return leader != nullptr ? leader->Name() : nullptr;
}
const char* NationName(const CUnit* unit) {
  const CNation* nation = unit->Nation();
  return nation != nullptr ? nation->Name() : "";
}
const char* HomeName(const CUnit* unit) {
  const CCity* home = unit->HomeCity();
  return home != nullptr ? home->Name() : "";
}
const CCity* SiteOf(const CUnit* unit) {
  const CMapPoint& p = unit->Position();
  return p.IsValid() ? g_World.Map().CitySiteAt(p) : nullptr;
}
// A city on the unit's cell takes precedence over the area around it. An invalid position gives an
// empty string without a map lookup.
const char* PlaceName(const CUnit* unit) {
  if (const CCity* city = SiteOf(unit)) return city->Name();
  const CMapPoint& p = unit->Position();
  const CArea* area = p.IsValid() ? g_World.Map().AreaAt(p) : nullptr;
  return area != nullptr ? area->Name() : "";
}

int Names(const char* a, const char* b) { return CompareNamesIgnoringCase(a != nullptr ? a : "", b != nullptr ? b : ""); }
// A missing name ranks below any present one, even an empty one, and two missing names tie. Names,
// by contrast, treats null and empty as the same.
int NullAware(const char* a, const char* b) {
  if (a != nullptr && b != nullptr) return CompareNamesIgnoringCase(a, b);
  if (a != nullptr) return 1;
  if (b != nullptr) return -1;
  return 0;
}

// Both the cell text and the compare go through this test, so a hidden order or target is not
// given away by where its row lands in the sort.
bool OrderShown(const CUnit* unit) { return unit->IsShownToPlayer(true); }

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

// ---------------------------------------------------------------- the list control

IMPLEMENT_DYNAMIC(CUnitListCtrl, CListCtrlProfile)

void CUnitListCtrl::CellText(const CUnit* unit, int id, char* buffer, std::size_t capacity) {
  if (capacity == 0) return;
  buffer[0] = '\0';
  // Null becomes an empty cell, and text too long for the buffer is cut and still terminated.
  auto put = [&](const char* text) { std::snprintf(buffer, capacity, "%s", text != nullptr ? text : ""); };
  const CArmyUnit* army = ArmyOf(unit);
  switch (id) {
    case 0: return put(unit->KindName());
    case 1: return put(LeaderName(unit) != nullptr ? LeaderName(unit) : kDash3);
    case 2: return put(unit->HasActed() ? "제" : "미");
    case 3: return put(NationName(unit));
    case 4: return put(HomeName(unit));
    case 5: return put(OrderShown(unit) && unit->Action() != kUnitActionNone ? UnitActionName(unit->Action()) : kDash3);
    case 6:
      if (OrderShown(unit) && unit->TargetKind() != kTargetKindNone) {
        UnitTargetText(unit->TargetKind(), unit->TargetId(), buffer, capacity);
        return;
      }
      return put(kDash3);
    case 7: return put(PlaceName(unit));
    case 8:
      // An empty hold prints 0, while a kind without gold prints a dash.
      if (HasGold(unit)) {
        std::snprintf(buffer, capacity, "%5d", GoldOf(unit));
        return;
      }
      return put(kDash1);
    case 9:
      if (HasFood(unit)) {
        std::snprintf(buffer, capacity, "%5d", FoodOf(unit));
        return;
      }
      return put(kDash1);
    case 10: {
      const CCaravanUnit* caravan = LoadedCaravan(unit);
      // A loaded caravan whose product index is out of range yields null here, so its cell is
      // blank rather than dashed.
      return put(caravan != nullptr ? ProductName(caravan) : kDash2);
    }
    case 11:
      if (const CCaravanUnit* caravan = LoadedCaravan(unit)) {
        std::snprintf(buffer, capacity, "%3d", caravan->Amount());
        return;
      }
      return put(kDash1);
    default: break;
  }
  // The offset from 12 modulo 5 gives the troop slot, and the range of the id gives the value to
  // show. Id 18 is (18 - 12) % 5 = 1, the soldiers of slot 1; id 24 is 12 % 5 = 2, the morale of
  // slot 2.
  if (id >= 12 && id <= 26) {
    const u32 slot = static_cast<u32>((id - 12) % 5);
    if (army == nullptr) return put(id <= 16 ? kDash2 : kDash1);
    const CTroopSlot& s = army->TroopSlot(slot);
    if (id <= 16) {
      // The branch is looked up only for a slot with soldiers, so an empty slot shows a dash.
      const CTroopBranch* branch = s.HasSoldiers() ? s.Branch() : nullptr;
      return put(branch != nullptr ? branch->Name() : kDash2);
    }
    if (id <= 21) {
      // Soldiers are printed even when 0, unlike branch and morale, which turn into dashes for an
      // empty slot.
      std::snprintf(buffer, capacity, "%4d", s.Soldiers());
      return;
    }
    if (s.HasSoldiers()) {
      std::snprintf(buffer, capacity, "%3d", s.Morale());
      return;
    }
    return put(kDash1);
  }
}

// Takes the same column ids as CellText but compares the underlying values where it can, not the
// formatted text. Only the sign of the result matters, and an unknown id makes all units equal.
int CUnitListCtrl::CompareUnits(const CUnit* a, const CUnit* b, int id) {
  switch (id) {
    case 0: return KindOf(a) - KindOf(b);
    case 1: return NullAware(LeaderName(a), LeaderName(b));
    case 2: return (a->HasActed() ? 1 : 0) - (b->HasActed() ? 1 : 0);
    case 3: return Names(NationName(a), NationName(b));
    case 4: return Names(HomeName(a), HomeName(b));
    case 5: {
      // A hidden order and no order both become -1, so the two cannot be told apart by sorting.
      auto value = [](const CUnit* u) { return OrderShown(u) && u->Action() != kUnitActionNone ? int{u->Action()} : -1; };
      return value(a) - value(b);
    }
    case 6: {
      auto kind = [](const CUnit* u) { return OrderShown(u) ? int{u->TargetKind()} : int{kTargetKindNone}; };
      auto target = [](const CUnit* u) { return OrderShown(u) ? int{u->TargetId()} : -1; };
      // Targets are grouped by kind first; ids are compared only within one kind, since the same
      // number means different things in different kinds.
      const int ka = kind(a), kb = kind(b);
      if (ka != kb) return ka - kb;
      const int ia = target(a), ib = target(b);
      if (ia == ib) return 0;
      // Both ids are checked against the table size before either name is fetched. If one is out
      // of range, the compare falls through to the plain id difference.
      if (ka == kTargetKindGeneral && ia >= 0 && ib >= 0 && ia < static_cast<int>(kPersonCount) &&
          ib < static_cast<int>(kPersonCount))
        return Names(g_World.General(static_cast<u32>(ia))->Name(), g_World.General(static_cast<u32>(ib))->Name());
      if (ka == kTargetKindCity && ia >= 0 && ib >= 0 && ia < static_cast<int>(kCityCount) &&
          ib < static_cast<int>(kCityCount))
        return Names(g_World.City(static_cast<u32>(ia))->Name(), g_World.City(static_cast<u32>(ib))->Name());
      return ia - ib;
    }
    case 7: {
      const CCity* ca = SiteOf(a);
      const CCity* cb = SiteOf(b);
      // Units on a city site rank above units elsewhere; within each group the names decide.
      if (ca != nullptr && cb != nullptr) return Names(ca->Name(), cb->Name());
      if (ca != nullptr) return 1;
      if (cb != nullptr) return -1;
      return Names(PlaceName(a), PlaceName(b));
    }
    // Units without a gold field count as 0 and tie with those that have the field but carry
    // nothing, although their cells differ.
    case 8: return GoldOf(a) - GoldOf(b);
    case 9: return FoodOf(a) - FoodOf(b);
    case 10: return NullAware(ProductName(LoadedCaravan(a)), ProductName(LoadedCaravan(b)));
    case 11: {
      auto amount = [](const CUnit* u) {
        if (KindOf(u) != kUnitKindCaravan) return 0;
        const auto* c = static_cast<const CCaravanUnit*>(u);
        // Product index 31 ranks as amount 0, level with units that are not caravans.
        return c->Product() != 31 ? int{c->Amount()} : 0;
      };
      return amount(a) - amount(b);
    }
    default: break;
  }
  if (id >= 12 && id <= 26) {
    const u32 slot = static_cast<u32>((id - 12) % 5);
    // Units that are not armies count as 0. Branches are ordered by their index, not by the name
    // shown in the cell.
    auto value = [id, slot](const CUnit* u) {
      const CArmyUnit* army = ArmyOf(u);
      if (army == nullptr) return 0;
      const CTroopSlot& s = army->TroopSlot(slot);
      if (id <= 16) return int{s.BranchIndex()};
      if (id <= 21) return int{s.Soldiers()};
      return int{s.Morale()};
    };
    return value(a) - value(b);
  }
  return 0;
}

// The first two values are the unit pointers that Fill stored as item data. The third is what
// SortByColumn passed on, a column id and not a position on the tab.
int CUnitListCtrl::Compare(LPARAM a, LPARAM b, LPARAM column) {
  const int d = Sign(CompareUnits(reinterpret_cast<const CUnit*>(a), reinterpret_cast<const CUnit*>(b), static_cast<int>(column)));
  return g_pSorted != nullptr && g_pSorted->IsColumnDescending(static_cast<int>(column)) ? d : -d;
}

void CUnitListCtrl::SortByColumn(int nColumn) {
  // SortItems runs Compare synchronously, so the pointer is needed only until it returns. Clearing
  // it keeps a later call from using a control that may be gone.
  g_pSorted = this;
  SortItems(Compare, nColumn);
  g_pSorted = nullptr;
}

// Translates a position on the current tab to a column id: position 6 is id 6 on tab 0 but id 17
// on tab 1. Gives -1 while no tab is set or when the position is past the last column.
int CUnitListCtrl::ColumnIdAt(int position) const {
  if (m_nCurrentTab < 0 || m_nCurrentTab >= kTabCount) return -1;
  const TabColumns& t = kTabs[m_nCurrentTab];
  return position >= 0 && position < t.count ? t.order[position] : -1;
}

void CUnitListCtrl::SetTab(int tab, LPCSTR key) {
  // Asking for the current tab leaves the columns as they are; ShowTab relies on this when it only
  // refreshes the rows.
  if (tab < 0 || tab >= kTabCount || tab == m_nCurrentTab) return;
  RebuildColumns(key, tab, kColumns, kTabs[tab].order, kTabs[tab].count);
  m_nCurrentTab = tab;
}

void CUnitListCtrl::Fill(CUnitList& list, LPCSTR key) {
  if (!m_bStateImagesLoaded) {
    LoadStateImages(kStateImages);
    m_bStateImagesLoaded = true;
  }
  DeleteAllItems();
  // Before any tab has been set, the order of tab 0 is used.
  const TabColumns& t = kTabs[m_nCurrentTab >= 0 && m_nCurrentTab < kTabCount ? m_nCurrentTab : 0];
  char text[128];
  int row = 0;
  for (CUnit* unit : list) {
    const int item = InsertItem(row++, unit->KindName());
    if (item < 0) continue;
    // Rows hold the bare unit pointer, which Compare and the dialog's OnOK cast back. A unit must
    // therefore outlive its row, or the list must be refilled first.
    SetItemData(item, reinterpret_cast<DWORD_PTR>(unit));
    // State images are numbered from 1, and 0 means no image, so kind 14 gets the first image.
    SetItemState(item, INDEXTOSTATEIMAGEMASK(static_cast<UINT>(KindOf(unit) - 13)), LVIS_STATEIMAGEMASK);
    // Starts at 1 because InsertItem has already written the kind into position 0.
    for (int c = 1; c < t.count; ++c) {
      CellText(unit, t.order[c], text, sizeof text);
      SetItemText(item, c, text);
    }
  }
  // Comes after the loop so that all rows and their item data are in place.
  RestoreSort(0, key, m_nCurrentTab);
}

void CUnitListCtrl::ShowTab(CUnitList& list, int tab, LPCSTR key, bool keepScroll) {
  // The top row is read before anything else, as Fill deletes the rows and the scroll position
  // with them.
  const int top = keepScroll && GetItemCount() > 0 ? GetTopIndex() : 0;
  // The columns must be switched before Fill, which picks its cell texts by the current tab.
  SetTab(tab, key);
  Fill(list, key);
  // If the new list is too short to contain the old top row, it stays at the top.
  if (keepScroll && top > 0 && top < GetItemCount()) {
    CRect r;
    // Scroll takes pixels in report view, so the row index is multiplied by the row height: top
    // row 12 at 17 pixels gives 204.
    if (GetItemRect(0, &r, LVIR_BOUNDS)) Scroll(CSize(0, top * r.Height()));
  }
}

// ---------------------------------------------------------------- hiding

void HideUnitsFrom(CUnitList& list, const CNation* listed, bool all) {
  const u8 acting = g_World.ActingNationByte();
  CNation* viewer = nullptr;
  // There is a viewer only in phase 3 and while the acting nation is a player's; otherwise viewer
  // stays null.
  if (g_World.Phase() == 3 && acting < kNationCount && g_World.Nation(acting)->IsPlayer()) viewer = g_World.Nation(acting);
  // A nation looking at its own list sees everything. The test also holds when both are null, so
  // ShowAll hides nothing while there is no viewer.
  if (listed == viewer) return;
  CUnitList kept;
  for (CUnit* unit : list) {
    // With all set, the viewer's own envoys, spies and moving units stay in the list. Without it
    // they are dropped along with everyone else's, for example in the list of a foreign city.
    if (unit->IsEnvoySpyOrMove() && !(all && viewer != nullptr && unit->Nation() == viewer)) continue;
    kept.AddTail(unit);
  }
  list.RemoveAll();
  for (CUnit* unit : kept) list.AddTail(unit);
}

// ---------------------------------------------------------------- the dialog

IMPLEMENT_DYNAMIC(CUnitListDlg, CListDlg)

CUnitListDlg::CUnitListDlg(CWnd* pParent, LPCSTR key) : CListDlg(key, 149, pParent), m_pszKey(key) {}

// Choice mode: the unit pointers are copied into m_units, so the caller's list is not referred to
// afterwards, and OnOK and OnCancel end the modal dialog.
CUnitListDlg::CUnitListDlg(CUnitList& list, BOOL bWithCancel, CWnd* pParent)
    : CListDlg(bWithCancel, "US", 149, pParent), m_bChoice(true), m_pszKey("US") {
  for (CUnit* unit : list) m_units.AddTail(unit);
}

BOOL CUnitListDlg::CreateList(CWnd* pParent) { return Create(149, pParent); }

BOOL CUnitListDlg::OnInitDialog() {
  CListDlg::OnInitDialog();
  // The control must be attached before SetCurrentPage below, which fills it.
  m_list.SubclassDlgItem(kListId, this);
  SetWindowText(m_bChoice ? "유닛 선택" : "유닛 일람");
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabId)))
    for (int t = 0; t < CUnitListCtrl::kTabCount; ++t) tabs->InsertItem(t, kTabs[t].caption);
  RestorePlacement(m_bChoice ? TRUE : FALSE);
  LayoutList(&m_list);
  m_list.BringWindowToTop();
  if (m_bChoice) {
    SetCurrentPage(0);
  } else {
    RestorePage();
    // Falls back to the first page if RestorePage has not set one, so the list does not open
    // without columns.
    if (m_nCurrentTab < 0) SetCurrentPage(0);
  }
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) GotoDlgCtrl(cancel);
  // FALSE tells the dialog manager that the focus has already been set; TRUE would let it move the
  // focus to its default control.
  return FALSE;
}

BOOL CUnitListDlg::SetCurrentPage(int nPage) {
  if (nPage < 0 || nPage >= CUnitListCtrl::kTabCount || m_hWnd == nullptr) return FALSE;
  // SetCurSel does not send TCN_SELCHANGE, so this does not come back through OnNotify.
  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabId))) tabs->SetCurSel(nPage);
  // The profile of the page being left is saved under its own tab number before ShowTab replaces
  // the columns. On the first call there is no such page yet.
  if (m_nCurrentTab >= 0) m_list.SaveProfile(m_pszKey, m_nCurrentTab);
  m_list.ShowTab(m_units, nPage, m_pszKey, true);
  m_nCurrentTab = nPage;
  return TRUE;
}

// Returns false with a message for an empty list and leaves the units and rows already held
// untouched.
bool CUnitListDlg::FillList(CUnitList& list) {
  if (list.IsEmpty()) {
    GameMessage("유닛이 없습니다.");
    return false;
  }
  // Without this test, passing m_units itself would empty it before the copy.
  if (&list != &m_units) {
    m_units.RemoveAll();
    for (CUnit* unit : list) m_units.AddTail(unit);
  }
  // Before the window exists the units are only stored; OnInitDialog puts them on screen through
  // SetCurrentPage.
  if (m_hWnd != nullptr) m_list.ShowTab(m_units, m_nCurrentTab >= 0 ? m_nCurrentTab : 0, m_pszKey, true);
  return true;
}

bool CUnitListDlg::ShowAll() {
  CUnitList list;
  list.CollectAll(kUnitQueryInUse);
  HideUnitsFrom(list, nullptr, true);
  return FillList(list);
}

bool CUnitListDlg::ShowNation(CNation* nation) {
  CUnitList list;
  list.CollectAll(kUnitQueryInUse, nation);
  HideUnitsFrom(list, nation, false);
  return FillList(list);
}

bool CUnitListDlg::ShowCity(CCity* city) {
  CUnitList list;
  list.CollectAll(kUnitQueryInUse, nullptr, city);
  // The city's owner counts as the listed nation, so a viewer sees every unit of its own cities. A
  // null city is treated like a list of no particular nation.
  HideUnitsFrom(list, city != nullptr ? city->OwnerNation() : nullptr, false);
  return FillList(list);
}

void CUnitListDlg::OnOK() {
  DWORD_PTR data = 0;
  // With no row selected nothing happens and the dialog stays open.
  if (m_list.m_hWnd == nullptr || m_list.GetFirstSelectedData(&data) < 0 || data == 0) return;
  auto* unit = reinterpret_cast<CUnit*>(data);
  if (m_bChoice) {
    m_pChosen = unit;
    EndDialog(IDOK);
    return;
  }
  // Outside choice mode the unit is selected in the game and the list stays open for the next
  // pick.
  g_World.UnitController().Select(unit, true);
}

void CUnitListDlg::OnCancel() {
  if (m_bChoice) {
    // In a choice without cancel, closing is ignored, so the dialog ends only through a selected
    // unit.
    if (WithCancel()) {
      m_pChosen = nullptr;
      EndDialog(IDCANCEL);
    }
    return;
  }
  // The frame closes its list from the queue, not inside the list's own handler.
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, kCommandCloseUnitList);
}

BOOL CUnitListDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == kTabId && header->code == TCN_SELCHANGE) {
    if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabId))) SetCurrentPage(tabs->GetCurSel());
    return TRUE;
  }
  if (header != nullptr && header->idFrom == kListId && header->code == LVN_COLUMNCLICK) {
    const auto* click = reinterpret_cast<const NMLISTVIEW*>(lParam);
    // The click reports the column's position on the tab, while sorting works by id, so it has to
    // be translated first.
    const int id = m_list.ColumnIdAt(click->iSubItem);
    if (id >= 0) m_list.SortByColumn(id);
    return TRUE;
  }
  if (header != nullptr && header->idFrom == kListId && header->code == NM_DBLCLK) {
    OnOK();
    return TRUE;
  }
  return CListDlg::OnNotify(wParam, lParam, pResult);
}

LRESULT CUnitListDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    // The close box follows the same rules as Cancel; returning 0 here keeps the default handling
    // from closing the window anyway.
    OnCancel();
    return 0;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDC_HELP_BUTTON && HIWORD(wParam) == BN_CLICKED) {
    CTarvas3App::ShowHelpContext(5030);
    return 0;
  }
  const LRESULT result = CListDlg::WindowProc(message, wParam, lParam);
  // WM_SIZE can arrive before OnInitDialog has attached the list, hence the handle test. The
  // layout runs after the base class has processed the new size.
  if (message == WM_SIZE && m_list.m_hWnd != nullptr) LayoutList(&m_list);
  return result;
}

// Runs the choice modally and returns the chosen unit, or null if the dialog was cancelled or the
// main frame has no window. The result points to the game's unit, so it stays valid after the
// local dialog is destroyed.
CUnit* ShowUnitChoiceList(CUnitList& list, bool withCancel) {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  if (frame == nullptr || frame->m_hWnd == nullptr) return nullptr;
  CUnitListDlg dlg(list, withCancel ? TRUE : FALSE, GameDialogParent());
  return dlg.DoModal() == IDOK ? dlg.Chosen() : nullptr;
}
