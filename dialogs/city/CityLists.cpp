/*
 * Fills the list controls that show cities, one city's products and one city's troop branches, and
 * runs the window that hosts the city list. Each row keeps a city pointer or a product or branch
 * number as its item data, so sorting can move rows without losing what they stand for. In the
 * city list, a column is described by a key from 0 to 106, and that one key gives its heading,
 * cell text and sort value. A layout is an ordered set of such keys. The dialog maps its five tabs
 * to layouts 0 to 4 and uses the tab number again as the profile number. Sort callbacks are plain
 * functions, so the control being sorted reaches them through thread-local pointers set just
 * before SortItems.
 */
#include "dialogs/city/CityLists.h"

#include <cstdio>
#include <strings.h>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "res/Resource.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/city/Product.h"
#include "world/city/TroopBranch.h"
#include "world/nation/Nation.h"

namespace {

constexpr int kCommandPhase = 3;
constexpr DWORD kLeft = LVCFMT_LEFT;
constexpr DWORD kCentre = LVCFMT_CENTER;
constexpr const char* kDash2 = "――";
constexpr const char* kDash3 = "―――";

// The acting nation when it is a human player's in the command phase; else none.
CNation* ActingHuman() {
  // The range test on the acting byte must come before the nation lookup, since the byte can hold
  // a value that is no nation index. Outside the command phase the result is null, so every city
  // then counts as not the player's own.
  const u8 acting = g_World.ActingNationByte();
  if (g_World.Phase() != kCommandPhase || acting >= kNationCount) return nullptr;
  CNation* nation = g_World.Nation(acting);
  return nation->IsPlayer() ? nation : nullptr;
}

// Decides what the player may see: policy, target and the own-city state images all depend on it.
// The unowned test comes before OwnerNation, so the owner is not asked for on a city that has
// none.
bool IsActingHumans(const CCity* city) {
  CNation* human = ActingHuman();
  return human != nullptr && city != nullptr && !city->IsUnowned() && city->OwnerNation() == human;
}

// Indexed directly by key 0 to 20, so the order of entries is the meaning of the keys. Moving an
// entry puts its heading over another key's values.
constexpr CListColumn kFixed[21] = {
    {kLeft, 156, "이름"},    {kCentre, 36, "규모"}, {kCentre, 36, "방어"}, {kCentre, 36, "장군"},
    {kCentre, 45, "금"},     {kCentre, 45, "식량"}, {kCentre, 54, "상비병"}, {kCentre, 54, "부상병"},
    {kLeft, 126, "소속국"}, {kLeft, 72, "위임"},   {kLeft, 140, "목표도시"}, {kCentre, 36, "농경"},
    {kCentre, 36, "목축"},   {kCentre, 36, "무기"}, {kCentre, 36, "전술"}, {kCentre, 36, "항해"},
    {kCentre, 36, "건축"},   {kCentre, 36, "학술"}, {kCentre, 36, "예술"}, {kCentre, 36, "의술"},
    {kCentre, 36, "공예"},
};
// Entry i belongs to key 21 + i and to troop branch i; key 34, for example, is entry 13.
constexpr CListColumn kBranches[24] = {
    {kCentre, 54, "경보병"},  {kCentre, 54, "중보병"},   {kCentre, 54, "장창병"},  {kCentre, 36, "승병"},
    {kCentre, 63, "바이킹"},  {kCentre, 54, "어새신"},   {kCentre, 54, "십자군"},  {kCentre, 54, "단궁병"},
    {kCentre, 54, "장궁병"},  {kCentre, 54, "노궁병"},   {kCentre, 54, "창기병"},  {kCentre, 72, "돌격기병"},
    {kCentre, 36, "기사"},    {kCentre, 108, "가터기사"}, {kCentre, 72, "경궁기병"}, {kCentre, 72, "수렵기병"},
    {kCentre, 36, "무사"},    {kCentre, 72, "몽골기병"}, {kCentre, 54, "낙타병"},  {kCentre, 36, "상병"},
    {kCentre, 54, "투석기"},  {kCentre, 54, "화포병"},   {kCentre, 90, "화염방사기"}, {kCentre, 54, "공성탑"},
};
// Entry i belongs to key 45 + i and to product i. The demand column of the same product has key 76
// + i.
constexpr CListColumn kProducts[31] = {
    {kCentre, 36, "와인"}, {kCentre, 63, "올리브유"}, {kCentre, 36, "설탕"}, {kCentre, 36, "차"},
    {kCentre, 54, "향신료"}, {kCentre, 36, "말"},     {kCentre, 36, "코끼리"}, {kCentre, 36, "낙타"},
    {kCentre, 36, "소금"}, {kCentre, 36, "모피"},     {kCentre, 54, "견직물"}, {kCentre, 54, "모직물"},
    {kCentre, 54, "편직물"}, {kCentre, 54, "청자기"}, {kCentre, 54, "도자기"}, {kCentre, 36, "은그릇"},
    {kCentre, 54, "유리그릇"}, {kCentre, 36, "구리"}, {kCentre, 36, "은"},     {kCentre, 36, "금"},
    {kCentre, 36, "향료"}, {kCentre, 36, "회화"},     {kCentre, 36, "별갑"},  {kCentre, 36, "호박"},
    {kCentre, 36, "산호"}, {kCentre, 36, "비취"},     {kCentre, 36, "진주"},  {kCentre, 36, "상아"},
    {kCentre, 36, "목재"}, {kCentre, 54, "한약"},     {kCentre, 36, "철"},
};
// Shared by all 31 demand keys. The heading names no product, so a demand column is understood
// from the stock column that the layouts place directly to its left.
constexpr CListColumn kDemand = {kCentre, 36, "수요"};

// The buffer holds any int in the widths used here, and snprintf cuts off rather than overruns.
// Widths such as %3d pad with leading blanks, so 7 becomes two blanks and 7.
std::string Format(const char* format, int value) {
  char text[24];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The names of key 8 and 10: a city with a name sorts after one without.
int CompareNames(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  return strcasecmp(a, b);
}

const char* OwnerName(const CCity* city) { return city->IsUnowned() ? nullptr : city->OwnerNation()->Name(); }

// Null stands for every case without a target to show: a city that is not the acting human's, a
// policy outside the range from active attack to transport, or no target set. CellText turns it
// into dashes and CompareNames into the lowest rank.
const char* TargetName(const CCity* city) {
  if (!IsActingHumans(city)) return nullptr;
  const u8 policy = city->Policy();
  if (policy < CCity::kPolicyActiveAttack || policy > CCity::kPolicyTransport) return nullptr;
  const CCity* target = city->DelegationTarget();
  return target != nullptr ? target->Name() : nullptr;
}

// Covers the numeric keys; Compare handles the text keys 0, 8 and 10 before coming here. It reads
// the city without a null test, which Compare has already made.
int SortValue(const CCity* city, int key) {
  switch (key) {
    case 1: return city->Scale();
    case 2: return city->Defence();
    case 3: return city->PersonCount();
    case 4: return city->Gold();
    case 5: return city->Food();
    case 6: return city->Soldiers();
    case 7: return city->Wounded();
    // Other cities all get -1, below any policy number, so they group together and the hidden
    // policy does not show through the sort order.
    case 9: return IsActingHumans(city) ? city->Policy() : -1;
    default: break;
  }
  if (key >= 11 && key <= 20) return city->TechLevel(static_cast<u8>(key - 11));
  if (key >= 21 && key <= 44) return CCityArmListCtrl::BranchRank(city, static_cast<u32>(key - 21));
  if (key >= 45 && key <= 75) return city->ProductStock(static_cast<CProductIndex>(key - 45));
  // Negated because low supply means high demand. Supplies 5 and 35 become -5 and -35, and -5 -
  // (-35) = 30 ranks the first city higher, in step with the words of DemandWord.
  if (key >= 76 && key <= 106) return -city->ProductSupply(static_cast<CProductIndex>(key - 76));
  return 0;
}

// The control being sorted: its key map and the direction bits.
thread_local const CListCtrlEx* t_sorting = nullptr;
thread_local const std::vector<BYTE>* t_keys = nullptr;

int Directed(int result, int column) {
  return t_sorting != nullptr && !t_sorting->IsColumnDescending(column) ? -result : result;
}

// A column number means different keys in different layouts, so it is translated first. In layout
// 1, column 3 is key 13, which compares technology 2. A column outside the key map falls back to
// key 0, the name.
int CompareCityRows(LPARAM a, LPARAM b, LPARAM column) {
  const int key = t_keys != nullptr && column >= 0 && column < static_cast<int>(t_keys->size())
                      ? (*t_keys)[static_cast<std::size_t>(column)]
                      : 0;
  return Directed(CCityListCtrl::Compare(reinterpret_cast<const CCity*>(a), reinterpret_cast<const CCity*>(b), key),
                  static_cast<int>(column));
}

// The city whose stock, supply, cost or strength the product and branch comparisons read; the rows
// themselves carry just an index.
thread_local const CCity* t_city = nullptr;
int CompareProductRows(LPARAM a, LPARAM b, LPARAM column) {
  return Directed(CCityProductListCtrl::Compare(t_city, static_cast<u32>(a), static_cast<u32>(b), static_cast<int>(column)),
                  static_cast<int>(column));
}
int CompareBranchRows(LPARAM a, LPARAM b, LPARAM column) {
  return Directed(CCityArmListCtrl::Compare(t_city, static_cast<u32>(a), static_cast<u32>(b), static_cast<int>(column)),
                  static_cast<int>(column));
}

}  // namespace

// ---- CCityListCtrl ----

IMPLEMENT_DYNCREATE(CCityListCtrl, CListCtrlProfile)

const char* CCityListCtrl::DemandWord(u32 supply) {
  if (supply < 10) return "최고";
  if (supply < 20) return "높음";
  if (supply < 30) return "보통";
  if (supply < 40) return "낮음";
  return "최저";
}

// The numbers are one-based because state image 0 means no image in a list view. Delegation is
// shown just for the acting human's cities; another nation's delegated city still gets 3.
int CCityListCtrl::StateImageOf(const CCity* city) {
  if (!IsActingHumans(city)) return 3;
  return city->IsDelegated() ? 2 : 1;
}

// The ranges here must match those in CellText and SortValue, or a heading would stand over
// another key's data. An unknown key gets the name column.
const CListColumn& CCityListCtrl::KeyColumn(int key) {
  if (key >= 0 && key <= 20) return kFixed[key];
  if (key >= 21 && key <= 44) return kBranches[key - 21];
  if (key >= 45 && key <= 75) return kProducts[key - 45];
  if (key >= 76 && key <= 106) return kDemand;
  return kFixed[0];
}

// Every valid layout starts with key 0, because AppendCityRow puts the city name in the first
// column whatever the key map says.
std::vector<BYTE> CCityListCtrl::LayoutKeys(int layout) {
  std::vector<BYTE> keys;
  auto range = [&keys](int a, int b) {
    for (int k = a; k <= b; ++k) keys.push_back(static_cast<BYTE>(k));
  };
  // Pairs stock and demand product by product: 45, 76, 46, 77 and so on up to 75, 106. That makes
  // 62 columns.
  auto products = [&keys] {
    for (int p = 0; p < 31; ++p) {
      keys.push_back(static_cast<BYTE>(45 + p));
      keys.push_back(static_cast<BYTE>(76 + p));
    }
  };
  switch (layout) {
    case 0: range(0, 10); break;
    case 1: keys.push_back(0); range(11, 20); break;
    case 2: keys.push_back(0); range(21, 44); break;
    case 3: keys.push_back(0); products(); break;
    // Keys 0 to 44 plus the 62 product columns give all 107 keys once each.
    case 4: range(0, 44); products(); break;
    default:
      // One layout per product: layout 5 gives keys 0, 45 and 76, and layout 35 gives 0, 75 and
      // 106. Other indexes leave the vector empty.
      if (layout >= 5 && layout < kLayoutCount) {
        keys = {0, static_cast<BYTE>(45 + layout - 5), static_cast<BYTE>(76 + layout - 5)};
      }
      break;
  }
  return keys;
}

// Must accept the same keys as SortValue and Compare, so that a column sorts by what it shows. A
// null city or unknown key gives an empty text.
std::string CCityListCtrl::CellText(const CCity* city, int key) {
  if (city == nullptr) return "";
  switch (key) {
    case 0: return city->Name();
    case 1: return Format("%d", city->Scale());
    case 2: return Format("%3d", city->Defence());
    case 3: return Format("%3d", city->PersonCount());
    case 4: return Format("%5d", city->Gold());
    case 5: return Format("%5d", city->Food());
    case 6: return Format("%5d", city->Soldiers());
    case 7: return Format("%5d", city->Wounded());
    case 8: {
      const char* owner = OwnerName(city);
      return owner != nullptr ? owner : kDash3;
    }
    case 9: {
      // A policy the names do not cover (a save may carry 5..7) shows dashes.
      if (!IsActingHumans(city) || city->Policy() > CCity::kPolicyDomestic) return kDash2;
      return CCity::PolicyNameOf(city->Policy());
    }
    case 10: {
      const char* target = TargetName(city);
      return target != nullptr ? target : kDash3;
    }
    default: break;
  }
  if (key >= 11 && key <= 20) return Format("%3d", city->TechLevel(static_cast<u8>(key - 11)));
  if (key >= 21 && key <= 44) return CCityArmListCtrl::BranchMark(city, static_cast<u32>(key - 21));
  if (key >= 45 && key <= 75) return Format("%3d", city->ProductStock(static_cast<CProductIndex>(key - 45)));
  if (key >= 76 && key <= 106) return DemandWord(city->ProductSupply(static_cast<CProductIndex>(key - 76)));
  return "";
}

// Returns a negative, zero or positive value in natural order; the caller applies the sort
// direction. A null city ranks below a real one, and two nulls are equal.
int CCityListCtrl::Compare(const CCity* a, const CCity* b, int key) {
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  if (key == 0) return strcasecmp(a->Name(), b->Name());
  if (key == 8) return CompareNames(OwnerName(a), OwnerName(b));
  if (key == 10) return CompareNames(TargetName(a), TargetName(b));
  return SortValue(a, key) - SortValue(b, key);
}

// The flag is set before loading, so the images are requested once per control and a failed load
// is not tried again with every fill.
void CCityListCtrl::EnsureStateImages() {
  if (m_bStateImages) return;
  m_bStateImages = true;
  LoadStateImages(IDB_CITY_STATES);
}

// The key map must be in place first, through SetLayout or SetColumnKeys, since it decides which
// texts are written. The row stores the bare city pointer, so the city has to outlive the row. A
// failed insert returns its negative index and writes no cells.
int CCityListCtrl::AppendCityRow(CCity* city) {
  const int row = InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, GetItemCount(), city->Name(),
                             INDEXTOSTATEIMAGEMASK(StateImageOf(city)), LVIS_STATEIMAGEMASK, 0,
                             reinterpret_cast<LPARAM>(city));
  if (row < 0) return row;
  for (std::size_t c = 1; c < m_keys.size(); ++c)
    SetItemText(row, static_cast<int>(c), CellText(city, m_keys[c]).c_str());
  return row;
}

// State images are needed before the rows that refer to them. RestoreSort comes last, when all
// rows are present to be ordered.
void CCityListCtrl::Fill(const CCityList& list, LPCSTR name, int number) {
  EnsureStateImages();
  DeleteAllItems();
  for (CCity* city : list) AppendCityRow(city);
  RestoreSort(0, name, number);
}

// Columns are rebuilt only for a valid layout that differs from the present one; otherwise they
// stay and just the rows are refilled. An invalid layout therefore keeps the old columns but still
// shows the new list.
void CCityListCtrl::SetLayout(int layout, const CCityList& list, LPCSTR name, int number, bool keepScroll) {
  int offset = 0;
  if (keepScroll && GetItemCount() > 0) {
    CRect row;
    // Measured before the rows are deleted, because refilling loses the scroll position. With top
    // row 12 and rows 16 pixels high the offset is 192, which is scrolled back after the fill.
    if (GetItemRect(0, &row, LVIR_BOUNDS)) offset = GetTopIndex() * row.Height();
  }
  if (layout != m_nLayout && layout >= 0 && layout < kLayoutCount) {
    m_keys = LayoutKeys(layout);
    // Deleting column 0 shifts the others down, so the loop repeats until the control reports that
    // none is left.
    while (DeleteColumn(0)) {
    }
    for (std::size_t c = 0; c < m_keys.size(); ++c)
      InsertProfileColumn(name, number, static_cast<int>(c), KeyColumn(m_keys[c]));
    m_nLayout = layout;
    // The old sort column was an index into the previous key map: column 3 is key 3 in layout 0
    // but key 13 in layout 1.
    m_nSortColumn = -1;
  }
  Fill(list, name, number);
  if (offset != 0) Scroll(CSize(0, offset));
}

// The key map is lent by pointer, not copied, so it must not change during the sort. Both pointers
// are cleared afterwards so that none is left to a control that may be destroyed.
void CCityListCtrl::SortByColumn(int nColumn) {
  t_sorting = this;
  t_keys = &m_keys;
  SortItems(CompareCityRows, nColumn);
  t_sorting = nullptr;
  t_keys = nullptr;
}

// ---- CCityProductListCtrl ----

IMPLEMENT_DYNCREATE(CCityProductListCtrl, CListCtrlProfile)

namespace {
constexpr CListColumn kProductColumns[CCityProductListCtrl::kColumns] = {
    {kLeft, 86, "이름"}, {kCentre, 36, "보유"}, {kCentre, 36, "수요"}, {kCentre, 36, "문화"}, {kCentre, 36, "가치"}};
constexpr UINT kProductStates = 699;
}  // namespace

// Call this before the first Fill: columns and rows are made once, and a city set by Fill marks
// them as done. The rows are the same for every city, so later fills replace just the texts.
void CCityProductListCtrl::Build(LPCSTR name, int number) {
  if (m_pCity != nullptr) return;
  LoadStateImages(kProductStates);
  InsertColumns(name, number, kProductColumns, kColumns);
  DeleteAllItems();
  for (u32 p = 0; p < CCity::kProductKinds; ++p) {
    CProduct* product = g_World.Product(p);
    InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, static_cast<int>(p), product->Name(),
               INDEXTOSTATEIMAGEMASK((product->Technology() % 10u) + 1u), LVIS_STATEIMAGEMASK, 0, static_cast<LPARAM>(p));
  }
}

void CCityProductListCtrl::Fill(CCity* city, LPCSTR name, int number) {
  m_pCity = city;
  for (int row = 0; row < GetItemCount(); ++row) {
    // Rows may have been sorted for the previous city, so the product comes from the item data and
    // not from the row number.
    const u32 p = static_cast<u32>(GetItemData(row));
    const CProduct* product = g_World.Product(p);
    SetItemText(row, 1, Format("%d", city->ProductStock(static_cast<CProductIndex>(p))).c_str());
    SetItemText(row, 2, CCityListCtrl::DemandWord(city->ProductSupply(static_cast<CProductIndex>(p))));
    SetItemText(row, 3, TechnologyName(product->Technology()));
    SetItemText(row, 4, Format("%d", product->BaseValue()).c_str());
  }
  RestoreSort(1, name, number);
}

int CCityProductListCtrl::Compare(const CCity* city, u32 a, u32 b, int column) {
  const CProduct* pa = g_World.Product(a);
  const CProduct* pb = g_World.Product(b);
  switch (column) {
    case 0: return strcasecmp(pa->Name(), pb->Name());
    case 1: return city != nullptr ? city->ProductStock(static_cast<CProductIndex>(a)) - city->ProductStock(static_cast<CProductIndex>(b)) : 0;
    // The operands are swapped because low supply is high demand: with supplies 5 for a and 35 for
    // b the result is 30, so a ranks higher.
    case 2: return city != nullptr ? city->ProductSupply(static_cast<CProductIndex>(b)) - city->ProductSupply(static_cast<CProductIndex>(a)) : 0;
    case 3: return pa->Technology() - pb->Technology();
    default: return pa->BaseValue() - pb->BaseValue();
  }
}

void CCityProductListCtrl::SortByColumn(int nColumn) {
  t_sorting = this;
  t_city = m_pCity;
  SortItems(CompareProductRows, nColumn);
  t_sorting = nullptr;
}

// ---- CCityArmListCtrl ----

IMPLEMENT_DYNCREATE(CCityArmListCtrl, CListCtrlProfile)

namespace {
constexpr CListColumn kArmColumns[CCityArmListCtrl::kColumns] = {{kLeft, 84, "병과"},   {kCentre, 36, "징병"},
                                                                 {kCentre, 54, "편성금"}, {kCentre, 54, "공격력"},
                                                                 {kCentre, 72, "공격횟수"}, {kCentre, 54, "이동력"}};
constexpr u32 kOptionalBranch = 13;
}  // namespace

// The stronger condition is tested first, so a branch that can be raised gets 2 whether or not it
// also counts as unlocked. The rank is the index into the marks below and also the sort value of
// the column.
int CCityArmListCtrl::BranchRank(const CCity* city, u32 branch) {
  if (city == nullptr) return 0;
  if (city->CanRaiseBranch(branch, false)) return 2;
  return city->HasBranchUnlocked(branch) ? 1 : 0;
}

const char* CCityArmListCtrl::BranchMark(const CCity* city, u32 branch) {
  static const char* const kMarks[] = {"×", "△", "○"};
  return kMarks[BranchRank(city, branch)];
}

void CCityArmListCtrl::BuildColumns(LPCSTR name, int number) {
  if (m_pCity != nullptr) return;
  InsertColumns(name, number, kArmColumns, kColumns);
}

// Rows are rebuilt for each city because their number can change. BuildColumns has to come first,
// since it does nothing once a city is set here.
void CCityArmListCtrl::Fill(CCity* city, LPCSTR name, int number) {
  m_pCity = city;
  DeleteAllItems();
  for (u32 b = 0; b < CTroopBranch::kNoBranch && b < 24; ++b) {
    // Branch 13 is listed just where it is at least unlocked. When it is skipped, row 13 carries
    // branch 14, which is why the branch number is kept as item data.
    if (b == kOptionalBranch && BranchRank(city, b) == 0) continue;
    const CTroopBranch* branch = g_World.TroopBranch(b);
    const int row = InsertItem(LVIF_TEXT | LVIF_PARAM, GetItemCount(), branch->Name(), 0, 0, 0, static_cast<LPARAM>(b));
    SetItemText(row, 1, BranchMark(city, b));
    // The price is for 100 soldiers, and Compare asks with the same arguments so that the order
    // agrees with the figures shown.
    SetItemText(row, 2, Format("%4d", static_cast<int>(city->BranchCost(b, 100, false))).c_str());
    SetItemText(row, 3, Format("%3d", city->BranchStrength(branch)).c_str());
    SetItemText(row, 4, Format("%d", branch->Attacks()).c_str());
    SetItemText(row, 5, Format("%2d", branch->Movement()).c_str());
  }
  RestoreSort(1, name, number);
}

int CCityArmListCtrl::Compare(const CCity* city, u32 a, u32 b, int column) {
  const CTroopBranch* ba = g_World.TroopBranch(a);
  const CTroopBranch* bb = g_World.TroopBranch(b);
  switch (column) {
    case 0: return strcasecmp(ba->Name(), bb->Name());
    case 1: return BranchRank(city, a) - BranchRank(city, b);
    case 2: return city != nullptr ? static_cast<int>(city->BranchCost(a, 100, false)) - static_cast<int>(city->BranchCost(b, 100, false)) : 0;
    case 3: return city != nullptr ? city->BranchStrength(ba) - city->BranchStrength(bb) : 0;
    case 4: return ba->Attacks() - bb->Attacks();
    default: return ba->Movement() - bb->Movement();
  }
}

void CCityArmListCtrl::SortByColumn(int nColumn) {
  t_sorting = this;
  t_city = m_pCity;
  SortItems(CompareBranchRows, nColumn);
  t_sorting = nullptr;
}

// ---- CCityListDlg ----

IMPLEMENT_DYNAMIC(CCityListDlg, CListDlg)

BEGIN_MESSAGE_MAP(CCityListDlg, CListDlg)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_NOTIFY(TCN_SELCHANGE, IDC_LIST_TABS, OnTabChange)
  ON_NOTIFY(LVN_COLUMNCLICK, CCityListDlg::kListId, OnHeaderClick)
  ON_NOTIFY(NM_DBLCLK, CCityListDlg::kListId, OnDoubleClick)
END_MESSAGE_MAP()

CCityListDlg::CCityListDlg(CWnd* parent, LPCSTR key, bool choice)
    : CListDlg(TRUE, key, IDD_CITY_LIST, parent), m_bChoice(choice) {}

BOOL CCityListDlg::CreateWindowFor(CWnd* parent) { return Create(IDD_CITY_LIST, parent); }

// The controls are subclassed first, as all later steps work through them. A choice starts on the
// first tab, while the ordinary window returns to its saved one; a saved page outside 0 to 4, such
// as 7, becomes 0. FALSE is returned because the focus was set here and the dialog manager must
// not move it.
BOOL CCityListDlg::OnInitDialog() {
  CListDlg::OnInitDialog();
  m_list.SubclassDlgItem(kListId, this);
  m_tabs.SubclassDlgItem(IDC_LIST_TABS, this);
  ::SetWindowPos(m_list.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // over the tabs
  SetWindowText(m_bChoice ? "도시선택" : "도시일람");
  static const char* const kTabs[] = {"일반데이터", "문화레벨", "징병여부", "특산품", "총일람"};
  for (int i = 0; i < 5; ++i) m_tabs.InsertItem(i, kTabs[i]);
  RestorePlacement(m_bChoice ? TRUE : FALSE);
  LayoutList(&m_list);
  const int saved = m_bChoice ? 0 : CTarvas3App::GetPlacementPage(m_pszPlacementKey);
  m_nTab = saved >= 0 && saved < 5 ? saved : 0;
  m_tabs.SetCurSel(m_nTab);
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->SetFocus();
  return FALSE;
}

// An empty list shows a message and leaves the former cities in place. The list is copied into the
// dialog because SelectTab fills from it again on every tab change.
bool CCityListDlg::Fill(const CCityList& list) {
  if (list.IsEmpty()) {
    GameMessage("도시가 없습니다.");
    return false;
  }
  m_cities = list;
  if (m_hWnd != nullptr) m_list.SetLayout(m_nTab < 0 ? 0 : m_nTab, m_cities, m_pszPlacementKey, m_nTab < 0 ? 0 : m_nTab, false);
  return true;
}

// Tests for an empty list itself, so this path returns false without the message that Fill would
// show. ShowNationCities does the same.
bool CCityListDlg::ShowAllCities() {
  CCityList list;
  list.Collect(kCityQueryPlaced);
  if (list.IsEmpty()) return false;
  return Fill(list);
}

bool CCityListDlg::ShowNationCities(CNation* nation) {
  if (nation == nullptr || nation->Cities().IsEmpty()) return false;
  return Fill(nation->Cities());
}

// The old tab's profile is saved while its columns still exist and before m_nTab changes;
// otherwise its settings would go under the new number. SetCurSel sends no selection notice, so
// this does not call itself through OnTabChange.
void CCityListDlg::SelectTab(int index) {
  if (index < 0 || index >= 5) return;
  m_tabs.SetCurSel(index);
  if (m_nTab >= 0) m_list.SaveProfile(m_pszPlacementKey, m_nTab);
  m_nTab = index;
  m_list.SetLayout(index, m_cities, m_pszPlacementKey, index, true);
}

void CCityListDlg::OnTabChange(NMHDR*, LRESULT* pResult) {
  SelectTab(m_tabs.GetCurSel());
  *pResult = 0;
}

void CCityListDlg::OnHeaderClick(NMHDR* pNMHDR, LRESULT* pResult) {
  m_list.SortByColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
  *pResult = 0;
}

void CCityListDlg::OnDoubleClick(NMHDR*, LRESULT* pResult) {
  OnOK();
  *pResult = 0;
}

// Without a selected row nothing happens, so a double click on empty space is harmless. A choice
// ends with the city stored; the ordinary window stays open and sends the city pointer to its
// parent as command 158.
void CCityListDlg::OnOK() {
  DWORD_PTR data = 0;
  if (m_list.GetFirstSelectedData(&data) < 0 || data == 0) return;
  CCity* city = reinterpret_cast<CCity*>(data);
  if (m_bChoice) {
    m_pChosen = city;
    EndDialog(IDOK);
    return;
  }
  if (CWnd* owner = GetParent()) owner->SendMessage(WM_COMMAND, 158, reinterpret_cast<LPARAM>(city));
}

// The ordinary window does not close itself but leaves that to its parent through command 133. A
// choice ends only if WithCancel allows it.
void CCityListDlg::OnCancel() {
  if (m_bChoice) {
    if (WithCancel()) EndDialog(IDCANCEL);
    return;
  }
  if (CWnd* owner = GetParent()) owner->SendMessage(WM_COMMAND, 133, 0);
}

// A size message can arrive during creation, before OnInitDialog has attached the list, hence the
// window test.
void CCityListDlg::OnSize(UINT, int, int) {
  if (m_list.m_hWnd != nullptr) LayoutList(&m_list);
}

// Saved before the base handler runs, while the list still has its window and columns; child
// windows are destroyed after the parent's WM_DESTROY.
void CCityListDlg::OnDestroy() {
  if (m_list.m_hWnd != nullptr && m_nTab >= 0) m_list.SaveProfile(m_pszPlacementKey, m_nTab);
  CListDlg::OnDestroy();
}
