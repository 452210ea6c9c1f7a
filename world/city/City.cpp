/*
 * Keeps a city's record and answers questions about it: amounts of troops and goods, technologies,
 * persons, road links and land. Amounts are held within their caps by the adding methods, while
 * fields written directly bypass that. Other records are referred to by index, and g_World turns
 * indices into records and back. Territory is not stored in the city: the map's cells carry the
 * city's index, ClaimTerritory and ReleaseTerritory write it, and the harvest and facility methods
 * read it through CollectTerritory. Most of this land work does nothing for a city that is not
 * placed.
 */
#include "world/city/City.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/frame/Tarvas3App.h"
#include "units/Unit.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

// This table and the two below share one index, the technology number, so a change of order has to
// be made in all three.
const char* const kTechnologyNames[CCity::kTechCount] = {
    "농경", "목축", "무기", "전술", "항해", "건축", "학술", "예술", "의술", "공예",
};

const char* const kFacilityNames[CCity::kTechCount] = {
    "논밭", "목장", "무기공장", "훈련소", "항구", "제재소", "대학", "미술공방", "병원", "공예소",
};

const char* const kCityTitles[CCity::kTechCount] = {
    "곡창의 도시", "목동의 도시", "무기의 도시", "군인의 도시", "물의 도시",
    "건축의 도시", "학문의 도시", "예술의 도시", "의학의 도시", "공예의 도시",
};

const char* const kPolicyNames[] = {"직할", "적극공격", "소극공격", "수송중시", "내정중시"};

// The generals of the generals list: persons in use, of kind general, standing among them.
constexpr u32 kGeneralsAmongGenerals = kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryAmongGenerals;

// Among the persons of the city that pass the flags and are at least the age, the one with
// the largest 16-bit key ability × 100 + age; the first of equals, key 0 never.
template <class Ability>
CGeneral* BestByKey(const CCity* city, u32 flags, u32 minimumAge, Ability ability) {
  CGeneralList persons;
  persons.CollectInCity(city, flags);
  CGeneral* best = nullptr;
  u16 bestKey = 0;
  for (CGeneral* p : persons) {
    const u8 age = p->Age();
    if (age < minimumAge) continue;
    // Ability 85 at age 40 gives 8540, so below age 100 the age only decides between equal
    // abilities. The key must stay within 65535 or the cast would wrap it.
    const u16 key = static_cast<u16>(u32(ability(p)) * 100u + age);
    if (key > bestKey) {
      bestKey = key;
      best = p;
    }
  }
  return best;
}

}  // namespace

CCity* FindCityByCode(u8 code) {
  for (u32 i = 0; i < kCityCount; ++i) {
    // This goes through the whole record table rather than CityList(), so a placed city is found
    // whether or not it is on the list.
    CCity* city = g_World.City(i);
    if (city->IsPlaced() && city->Code() == code) return city;
  }
  return nullptr;
}

bool CityCodeExists(u8 code) { return FindCityByCode(code) != nullptr; }

CCity* FindCityWithFacility(u32 i) {
  // The first match in list order wins; cities without an owner are passed over.
  for (CCity* city : g_World.CityList())
    if (!city->IsUnowned() && city->HasFacility(i)) return city;
  return nullptr;
}

void ClearPoorHarvest(CCity* city) {
  if (!city) return;
  CMapPointList cells;
  city->CollectTerritory(cells, false);
  for (const CMapPoint& p : cells) g_World.Map().Cell(p).SetPoorHarvestMark(false);
}

const char* TechnologyName(u32 i) { return i < CCity::kTechCount ? kTechnologyNames[i] : ""; }
const char* FacilityNameOfTech(u32 i) { return i < CCity::kTechCount ? kFacilityNames[i] : ""; }
const char* CityTitleName(u32 i) { return i < CCity::kTechCount ? kCityTitles[i] : ""; }

// Scarce goods are dear: a supply of 0 to 9 gets the highest label, 25 the middle one, and 40 or
// more the lowest.
const char* SupplyPriceLabel(u32 supply) {
  if (supply < 10) return "최고";
  if (supply < 20) return "높음";
  if (supply < 30) return "보통";
  if (supply < 40) return "낮음";
  return "최저";
}

const char* CCity::PolicyNameOf(u32 policy) { return policy <= kPolicyDomestic ? kPolicyNames[policy] : ""; }

u16 CCity::CapacityOfDefence(u16 defence) {
  // Defence 100 gives 8000 + 15000 = 23000 before the cap. The integer root makes this a
  // staircase: 101 to 120 give the same, and 121 is the next step.
  const u32 capacity = 8000u + 1500u * ISqrtU16(defence);
  return static_cast<u16>(capacity < kMaxAmount ? capacity : kMaxAmount);
}

CCity::CCity()
    : m_code(0),
      m_name{},
      m_owner(kNoNation),
      m_scale(1),
      m_defence(1),
      m_gold(0),
      m_food(0),
      m_soldiers(0),
      m_wounded(0),
      m_stock{},
      m_supply{},
      m_position(0, 0),
      m_zone(0),
      m_tech{},
      m_cultureItems{},
      m_titles(0),
      m_branches(0),
      m_roadLinks{},
      m_policyTarget(kNoCity),
      m_flags(0) {}

void CCity::Reset() {
  m_code = kNoCode;
  SetName(nullptr);
  m_owner = kNoNation;
  m_scale = 1;
  m_defence = 1;
  m_gold = 0;
  m_food = 0;
  m_soldiers = 0;
  m_wounded = 0;
  std::memset(m_stock, 0, sizeof m_stock);
  std::memset(m_supply, 0, sizeof m_supply);
  m_position.SetBoth(-1);
  std::memset(m_tech, 0, sizeof m_tech);
  // Filling with the marker works because the slots are single bytes. Zero would not mean empty,
  // since 0 is an ordinary item index.
  std::memset(m_cultureItems, kNoCultureItem, sizeof m_cultureItems);
  m_titles = 0;
  m_branches = 0;
  ClearRoadLinks();
  m_policyTarget = kNoCity;
  m_flags = 0;
  m_generals.RemoveAll();
  m_units.RemoveAll();
}

u8 CCity::ScaleFromDefense() const {
  // Rounds up by hundreds: defence 1 to 100 is scale 1, 101 is scale 2, and 701 or more is scale
  // 8. Defence 0 still gives 1.
  const u32 scale = (u32(m_defence) + 99u) / 100u;
  return static_cast<u8>(scale < 1 ? 1 : scale < 8 ? scale : 8);
}

// Keeps the scale in step with the defence. Code that writes the defence field directly has to set
// the scale itself, as the founding of a city does.
void CCity::AddDefense(u32 n) {
  m_defence = static_cast<u16>(AddCapU32Safe(m_defence, n, kMaxDefence));
  m_scale = ScaleFromDefense();
}

// Returns the new total, not the number added, so a caller who needs to know how many fitted must
// compare with the count before.
u16 CCity::AddSoldiers(u32 n) {
  m_soldiers = static_cast<u16>(AddCapU32Safe(m_soldiers, n, MaxSoldiers()));
  return m_soldiers;
}

// The wounded have the same ceiling as the soldiers but are counted apart, so both together may
// exceed MaxSoldiers().
u16 CCity::AddWounded(u32 n) {
  m_wounded = static_cast<u16>(AddCapU32Safe(m_wounded, n, MaxSoldiers()));
  return m_wounded;
}

// Nothing else lowers the soldiers when the capacity falls, so this is for use after such a
// change.
void CCity::ClampSoldiers() {
  const u16 capacity = MaxSoldiers();
  if (m_soldiers > capacity) m_soldiers = capacity;
}

void CCity::ReturnWounded(u32 n) {
  // With room for 300, 500 wounded and n = 400, 300 return and 200 stay wounded. A garrison at or
  // over its capacity has room 0 and takes none back.
  const u32 room = SubSatU32(MaxSoldiers(), m_soldiers);
  if (n > room) n = room;
  if (n > m_wounded) n = m_wounded;  // never more soldiers back than there are wounded
  m_wounded = static_cast<u16>(m_wounded - n);
  m_soldiers = static_cast<u16>(AddCapU32Safe(m_soldiers, n, kMaxAmount));
}

void CCity::AddProductStock(CProductIndex i, u32 n) {
  u8& stock = ProductStockField(i);
  stock = static_cast<u8>(AddCapU32Safe(stock, n, kMaxStock));
}

// Taking more than there is leaves 0 and reports nothing: 3 less 5 is 0. Callers who must have the
// full amount check the stock first.
void CCity::TakeProductStock(CProductIndex i, u32 n) {
  u8& stock = ProductStockField(i);
  stock = static_cast<u8>(SubSatU32(stock, n));
}

int CCity::StockedProductCount() const {
  int n = 0;
  for (u8 s : m_stock) n += s > 0 ? 1 : 0;
  return n;
}

u32 CCity::TotalStock() const {
  u32 total = 0;
  for (u8 s : m_stock) total += s;
  return total;
}

u32 CCity::TechTotal() const {
  u32 total = 0;
  for (u8 level : m_tech) total += level;
  return total;
}

u8 CCity::TechAverage() const {
  const u32 average = TechTotal() / kTechCount;
  return static_cast<u8>(average < kMaxTechLevel ? average : kMaxTechLevel);
}

bool CCity::HasCultureItem(u32 index) const {
  // Without this test a search for the empty marker would match any empty slot.
  if (index >= kNoCultureItem) return false;
  for (u8 slot : m_cultureItems)
    if (slot == index) return true;
  return false;
}

int CCity::FacilityCount() const {
  int n = 0;
  for (u32 i = 0; i < kTechCount; ++i) n += HasFacility(i) ? 1 : 0;
  return n;
}

// Title i is bit i of m_titles, so title 3 is the value 8. Numbers out of range are ignored.
void CCity::SetTitle(u32 i, bool on) {
  if (i >= kTechCount) return;
  if (on)
    m_titles = static_cast<u16>(m_titles | (1u << i));
  else
    m_titles = static_cast<u16>(m_titles & ~(1u << i));
}

void CCity::ClearRoadLinks() { std::memset(m_roadLinks, 0, sizeof m_roadLinks); }

void CCity::ClearDelegation() {
  PolicyAssign(kPolicyDirect);
  m_policyTarget = kNoCity;
}

void CCity::AddGeneral(CGeneral* person, bool atHead) {
  if (atHead)
    m_generals.InsertAt(0, person);
  else
    m_generals.AddTail(person);
}

// The lord's place is index 0 of m_generals. Someone not on the list is not added, because the
// insertion depends on Remove having found him.
void CCity::MakeLord(CGeneral* person) {
  if (!person) return;
  // A unit he leads that stands sent out from his city comes into this one first.
  if (person->IsUnitInCity())
    if (CUnit* unit = person->Unit()) unit->GoIntoCity(this);
  if (m_generals.Remove(person)) m_generals.InsertAt(0, person);
}

// The order of the calls is part of the result, so both sides of a comparison must use the same
// one. The name enters as kNameSize bytes, including those after its end. The lists of generals
// and units are not hashed here.
void CCity::Hash(CWorldHash& h) const {
  h.U8(m_code);
  h.Bytes(m_name, kNameSize);
  h.U8(m_owner);
  h.U8(m_scale);
  h.U16(m_defence);
  h.U16(m_gold);
  h.U16(m_food);
  h.U16(m_soldiers);
  h.U16(m_wounded);
  h.Array(m_stock);
  h.Array(m_supply);
  h.Point(m_position);
  h.U8(m_zone);
  h.Array(m_tech);
  h.Array(m_cultureItems);
  h.U16(m_titles);
  h.U32(m_branches);
  h.Array(m_roadLinks);
  h.U8(m_policyTarget);
  h.U16(m_flags);
}

// ---- identity, place and owner ----

u8 CCity::Index(u8& out) const { return out = g_World.IndexOf(this); }

// Null for an unplaced or unowned city. OwnerKing, IsCapital, IsPlayerCity and HasOtherCities
// build on this and so answer null or false in those cases.
CNation* CCity::OwnerNation() const { return IsPlaced() && !IsUnowned() ? g_World.Nation(m_owner) : nullptr; }

CGeneral* CCity::OwnerKing() const {
  const CNation* owner = OwnerNation();
  return owner ? owner->King() : nullptr;
}

// The capital is wherever the king's own record places him, so it changes when his city does and
// needs no flag here.
bool CCity::IsCapital() const {
  const CGeneral* king = OwnerKing();
  return king && king->City() == this;
}

bool CCity::IsPlayerCity() const {
  const CNation* owner = OwnerNation();
  return owner && owner->IsPlayer();
}

bool CCity::HasOtherCities() const {
  const CNation* owner = OwnerNation();
  return owner && owner->CityCount() > 1;
}

// The position is tested before the map is asked, since Reset() leaves it at -1. The methods below
// rely on the null this gives.
CArea* CCity::Area() const {
  return IsPlaced() && IsMapPointInMap(m_position) ? g_World.Map().AreaAt(m_position) : nullptr;
}

bool CCity::IsPlagued() const {
  const CArea* area = Area();
  return area && area->Plague() == 1;
}

u8 CCity::AreaClass() const {
  const CArea* area = Area();
  return area ? area->Class() : u8(4);
}

bool CCity::AreaInGroup1() const {
  const CArea* area = Area();
  return area && area->IsInGroup1();
}

bool CCity::AreaInGroup2() const {
  const CArea* area = Area();
  return area && area->IsInGroup2();
}

bool CCity::AreaInGroup3() const {
  const CArea* area = Area();
  return area && area->IsInGroup3();
}

// The buffer must hold kFullNameSize bytes; a longer text is cut to fit. The same pointer comes
// back, so the call can stand inside another one, and null is handed back untouched.
char* CCity::FormatFullName(char* buffer) const {
  if (!buffer) return buffer;
  if (!IsUnowned())
    std::snprintf(buffer, kFullNameSize, "%s %s", g_World.Nation(m_owner)->Name(), m_name);
  else
    std::snprintf(buffer, kFullNameSize, "%s", m_name);
  return buffer;
}

// ---- amounts and troops ----

int CCity::CollectGeneralsArmies(CArmyUnitList& list) const {
  list.RemoveAll();
  for (const CGeneral* p : m_generals) {
    CUnit* unit = p->Unit();
    u8 kind = 0;
    // The kind has to be tested before the cast, because a general's unit need not be an army.
    if (unit && unit->IsUsed() && unit->Kind(kind) == kUnitKindArmy) list.AddTail(static_cast<CArmyUnit*>(unit));
  }
  return list.GetCount();
}

u32 CCity::GeneralsArmySoldiers() const {
  CArmyUnitList armies;
  CollectGeneralsArmies(armies);
  u32 n = 0;
  for (const CArmyUnit* army : armies) n += army->SoldierCount();
  return n;
}

u32 CCity::FieldArmySoldiers() const {
  u32 n = 0;
  for (const CUnit* unit : m_units) {
    u8 kind = 0;
    if (unit->IsUsed() && unit->Kind(kind) == kUnitKindArmy) n += static_cast<const CArmyUnit*>(unit)->SoldierCount();
  }
  return n;
}

// Garrison, the armies led by generals on m_generals, and the armies on m_units. An army reachable
// both ways would be counted twice, so the two lists must stay apart. The wounded are not
// included.
u32 CCity::TotalTroops() const { return m_soldiers + GeneralsArmySoldiers() + FieldArmySoldiers(); }

bool CCity::CanPayOneTroop(bool dear) const { return m_gold >= BranchCost(0, 1, dear); }

// ---- products ----

u8 CCity::ProductStock(const CProduct& product) const { return ProductStock(g_World.IndexOf(&product)); }
// The overloads taking a record only turn it into its index and pass it on, so the caps and limits
// are those of the index versions.
u8 CCity::ProductSupply(const CProduct& product) const { return ProductSupply(g_World.IndexOf(&product)); }
void CCity::AddProductStock(const CProduct& product, u32 n) { AddProductStock(g_World.IndexOf(&product), n); }
void CCity::TakeProductStock(const CProduct& product, u32 n) { TakeProductStock(g_World.IndexOf(&product), n); }
void CCity::SetProductSupply(const CProduct& product, u32 v) { SetProductSupply(g_World.IndexOf(&product), v); }

u8 CCity::MostNeededProductFrom(const CCity* other) const {
  u8 result = kNoProduct;
  if (!other) return result;
  u8 best = kSourceSupply;
  for (u8 p = 0; p < kProductKinds; ++p) {
    // Looks for the lowest supply here among products the other city has in stock. Only a greater
    // supply is skipped, so ties go to the later product: supplies 5, 3, 3 pick the third.
    // Supplies above kSourceSupply never qualify.
    if (other->m_stock[p] == 0 || m_supply[p] > best) continue;
    best = m_supply[p];
    result = p;
  }
  return result;
}

// ---- technologies and culture items ----

u8 CCity::LeadingTech() const {
  u8 result = 0;
  for (u8 i = 1; i < kTechCount; ++i)
    if (m_tech[i] > m_tech[result]) result = i;
  return result;
}

u8 CCity::TechLeadOver(const CCity* other) const {
  u8 result = kNoTech;
  if (!other) return result;
  int best = 0;
  for (u8 i = 0; i < kTechCount; ++i) {
    // Signed arithmetic keeps 60 against 75 at -15 instead of a huge number. Only a positive lead
    // counts, so a city that leads in nothing gives kNoTech.
    const int lead = int(m_tech[i]) - int(other->m_tech[i]);
    if (lead > best) {
      best = lead;
      result = i;
    }
  }
  return result;
}

// Cell kinds are not technology numbers: the port has a kind of its own, so navigation is missing
// from the run 1 to 9.
u8 CCity::TechOfCellKind(u32 kind) {
  switch (kind) {
    case 1: return kTechAgriculture;
    case 2: return kTechHerding;
    case 3: return kTechWeapons;
    case 4: return kTechTactics;
    case 5: return kTechArchitecture;
    case 6: return kTechScholarship;
    case 7: return kTechArt;
    case 8: return kTechMedicine;
    case 9: return kTechCrafts;
    case kFacilityPort: return kTechNavigation;
    default: return kNoTech;
  }
}

// Points straight into m_tech, so a write through it skips any cap. Null means that the kind
// teaches nothing.
u8* CCity::TechForCellKind(u32 kind) {
  const u8 tech = TechOfCellKind(kind);
  return tech < kTechCount ? &m_tech[tech] : nullptr;
}

bool CCity::IsTopTechCity() const {
  CCityList cities;
  cities.Collect(kCityQueryPlaced);
  cities.SortByKey(15, false);
  // Compares records, not levels, so just one city can pass even when several are equal under the
  // sort key.
  return cities.GetAt(0) == this;
}

bool CCity::HasCultureItemRecord(const CCultureItem* item) const {
  return item && HasCultureItem(g_World.IndexOf(item));
}

// ---- road links and policy ----

bool CCity::IsRoadLinked(const CCity* city) const { return city && IsRoadLinkBitSet(g_World.IndexOf(city)); }

void CCity::SetRoadLink(const CCity* city) {
  // Sets the bit in this city only; a link that should hold both ways needs a second call on the
  // other city.
  if (city) SetRoadLinkBit(g_World.IndexOf(city));
}

bool CCity::HasRoadToFriend() const {
  const CNation* owner = OwnerNation();
  for (const CCity* other : g_World.CityList()) {
    if (other == this || other->IsUnowned() || !IsRoadLinked(other)) continue;
    // Only hostility rules a linked city out; no alliance is asked for.
    if (!g_World.Nation(other->OwnerIndex())->IsHostileTo(owner)) return true;
  }
  return false;
}

CCity* CCity::DelegationTarget() const { return m_policyTarget < kNoCity ? g_World.City(m_policyTarget) : nullptr; }

void CCity::SetDelegationTarget(const CCity* city) { m_policyTarget = city ? g_World.IndexOf(city) : kNoCity; }

// ---- persons and units ----

bool CCity::HasUnitOf(const CGeneral* person) const {
  const CUnit* unit = person ? person->Unit() : nullptr;
  return unit && m_units.Find(unit) >= 0;
}

u32 CCity::GeneralRankKey(const CGeneral* person) {
  if (person->IsKing()) return 30000;
  u32 key = 0;
  if (person->IsRoyal())
    key = 5500;
  else if (person->IsKinOfKing())
    key = 3000;
  else if (person->IsKingsSonInLaw())
    key = 1500;
  // Only the first tie that applies adds its base. A royal with 10 years of service, ability sum
  // 180, loyalty 90 and the king's culture gets 5500 + 190 + 6 × 110 = 6350; the shared culture
  // alone is worth 120.
  key += person->YearsOfService() + person->AbilitySum();
  return key + 6u * (person->Loyalty() + (person->IsSameCultureAsKing() ? 20u : 0u));
}

void CCity::SortGenerals() {
  // Sorting can change who stands at index 0, the place that MakeLord gives to the lord.
  if (!m_generals.IsEmpty()) SortPtrListByItemKey(m_generals, &GeneralRankKey, true);
}

CGeneral* CCity::BestGeneralByPolitics(u32 flags, u32 minimumAge) const {
  return BestByKey(this, flags, minimumAge, [](const CGeneral* p) { return p->Politics(); });
}

CGeneral* CCity::BestGeneralByBattle(u32 flags, u32 minimumAge) const {
  return BestByKey(this, flags, minimumAge, [](const CGeneral* p) { return p->Battle(); });
}

CGeneral* CCity::BestGeneralByWits(u32 flags, u32 minimumAge) const {
  return BestByKey(this, flags, minimumAge, [](const CGeneral* p) { return p->Wits(); });
}

CGeneral* CCity::BestGeneralByAbilities(u32 flags, u32 minimumAge) const {
  return BestByKey(this, flags, minimumAge, [](const CGeneral* p) { return p->AbilitySum(); });
}

CGeneral* CCity::WisestOtherGeneral(const CGeneral* excluded, u32 minimumWits) const {
  CGeneralList generals;
  generals.CollectInCity(this, kGeneralsAmongGenerals);
  CGeneral* best = nullptr;
  u8 bestWits = 0;
  for (CGeneral* p : generals) {
    if (p == excluded || p->Wits() < minimumWits) continue;
    // The first of equal wits is kept and age plays no part, unlike in BestByKey. Wits 0 never
    // wins, even with a minimum of 0.
    if (p->Wits() > bestWits) {
      bestWits = p->Wits();
      best = p;
    }
  }
  return best;
}

CGeneral* CCity::OtherGeneral(const CGeneral* a, const CGeneral* b) const {
  CGeneralList generals;
  generals.CollectInCity(this, kGeneralsAmongGenerals);
  generals.SortByKey(5, true);
  for (CGeneral* p : generals)
    if (p != a && p != b) return p;
  return nullptr;
}

bool CCity::HasActiveGeneral() const { return m_generals.CountNotActed() != 0; }

bool CCity::HasServingGeneral() const {
  CGeneralList generals;
  return generals.CollectInCity(this, kPersonQueryInUse | kPersonQueryKindGeneral) > 0;
}

bool CCity::CanMoveGenerals() const {
  if (m_generals.GetCount() < 2) return false;
  const CGeneral* king = OwnerKing();
  // A king whose city is elsewhere does not hold the generals back. One who belongs here does, but
  // only while he is on this city's list.
  if (king && king->City() != this) return true;
  return !king || !HasGeneral(king);
}

bool CCity::CanTradeFoodForGold() const { return m_gold < kMaxAmount && m_food > 0 && HasActiveGeneral(); }

bool CCity::CanTradeGoldForFood() const { return m_food < kMaxAmount && m_gold > 0 && HasActiveGeneral(); }

CCity* CCity::NearestCity(const CNation* nation, const CCity* excluded) const {
  if (nation) return nation->Cities().NearestTo(m_position, excluded);
  // Without a nation the choice is among the placed cities, this one included at distance 0, so
  // callers pass it as excluded when they want another.
  CCityList cities;
  cities.Collect(kCityQueryPlaced);
  return cities.NearestTo(m_position, excluded);
}

void CCity::NotifyMainWindow(bool flag) const {
  CTarvas3App::SendCommandToMainView(flag ? 243 : 144, reinterpret_cast<LPARAM>(this));
}

int CCity::PersonsInReach(CGeneralList& list, u32 flags) const {
  CGeneralList persons;
  persons.CollectInCity(this, flags);
  list.RemoveAll();
  const CGeneral* lord = Lord();
  const int radius = TerritoryRadius();
  for (CGeneral* p : persons) {
    const CMapPoint& at = p->Position();
    if (p == lord || !IsMapPointInMap(at)) continue;
    const bool nobodys = g_World.Map().Cell(at).TerritoryCityValue() >= kNoCity;
    // A person on another city's land is left out however near he is. Unclaimed land counts up to
    // the radius, which for an owned city of scale 3 is 5.
    if (IsInTerritory(at) || (nobodys && MapDistance(at, m_position) <= radius)) list.AddTail(p);
  }
  return list.GetCount();
}

int CCity::GuestsInReach(CGeneralList& list) const {
  return PersonsInReach(list, kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryNotActed);
}

int CCity::FreePersonsInTerritory(CGeneralList& list) const {
  CGeneralList persons;
  persons.Collect(kPersonQueryInUse | kPersonQueryKindFree);
  list.RemoveAll();
  for (CGeneral* p : persons)
    if (p->FormerNationIndex() != m_owner && IsInTerritory(p->Position())) list.AddTail(p);
  return list.GetCount();
}

// ---- territory ----

u8 CCity::TerritoryRadius(u32 scale) const {
  // Scale 0 means the city as it is now; another value asks what the radius would be at that
  // scale. Scale 1 gives 3, and 8 or more gives 10.
  if (scale != 0) return static_cast<u8>((scale < 8 ? scale : 8) + 2);
  return static_cast<u8>(IsUnowned() ? 2 : m_scale + 2);
}

bool CCity::IsInTerritory(const CMapPoint& p) const {
  const u8 me = g_World.IndexOf(this);
  // Both tests are needed: a cell may still carry this city's index beyond its present radius, and
  // a cell within the radius may belong to another.
  return me < kNoCity && IsPlaced() && IsMapPointInMap(p) && MapDistance(p, m_position) <= TerritoryRadius() &&
         g_World.Map().Cell(p).TerritoryCityValue() == me;
}

int CCity::CollectTerritory(CMapPointList& list, bool facilityCellsOnly) const {
  // Emptied before the checks, so an unplaced city yields an empty list rather than old contents.
  list.RemoveAll();
  const u8 me = g_World.IndexOf(this);
  if (me >= kNoCity || !IsPlaced()) return 0;
  CMapPointList cells;
  cells.CollectWithin(m_position, TerritoryRadius());
  for (const CMapPoint& p : cells) {
    if (!IsMapPointInMap(p)) continue;
    const CMapCell& cell = g_World.Map().Cell(p);
    if (cell.TerritoryCityValue() != me) continue;
    const u8 kind = cell.FacilityKindValue();
    if (facilityCellsOnly && (kind == kFacilityCitySite || kind == kFacilityNone)) continue;
    list.AddCopy(p);
  }
  return list.GetCount();
}

// The caller gives the radius because after a loss of scale the present one no longer reaches the
// outer cells. It must run while m_position is still valid, as the cells are found around it.
void CCity::ReleaseTerritory(u32 radius) {
  const u8 me = g_World.IndexOf(this);
  if (me >= kNoCity || !IsPlaced()) return;
  CMapPointList cells;
  cells.CollectWithin(m_position, static_cast<int>(radius < 255 ? radius : 255));
  for (const CMapPoint& p : cells) {
    if (!IsMapPointInMap(p)) continue;
    CMapCell& cell = g_World.Map().Cell(p);
    if (cell.TerritoryCityValue() == me) cell.TerritoryCityAssign(kTerritoryCityNone);
  }
}

void CCity::ClaimTerritory() {
  const u8 me = g_World.IndexOf(this);
  if (me >= kNoCity || !IsPlaced()) return;
  CMapPointList cells;
  cells.CollectWithin(m_position, TerritoryRadius());
  for (const CMapPoint& p : cells) {
    if (!IsMapPointInMap(p)) continue;
    CMapCell& cell = g_World.Map().Cell(p);
    // Within distance 3 the city takes cells even from another; farther out it leaves claimed ones
    // alone. Between neighbours the last claim therefore wins near a city and the first wins
    // beyond.
    if (MapDistance(p, m_position) > 3 && cell.TerritoryCityValue() < kTerritoryCityNone) continue;
    const u8 land = cell.LandTypeValue();
    // Land outside the listed types can still be claimed when it bears a product. Cells that fail
    // are left as they were, not released.
    const bool claimable = land == kLandPlain || land == kLandDesert || land == kLandForest || land == kLandMarsh ||
                           land >= kLandTypeFirstBay || cell.ProductValue() < kProductNone;
    if (claimable) cell.TerritoryCityAssign(me);
  }
}

bool CCity::HasBlightedCell() const {
  CMapPointList cells;
  CollectTerritory(cells, false);
  for (const CMapPoint& p : cells)
    if (g_World.Map().HasPoorHarvestMark(p)) return true;
  return false;
}

bool CCity::HasBumperCell() const {
  CMapPointList cells;
  CollectTerritory(cells, false);
  for (const CMapPoint& p : cells)
    if (g_World.Map().HasBumperHarvestMark(p)) return true;
  return false;
}

void CCity::MarkPoorHarvest() {
  CMapPointList cells;
  CollectTerritory(cells, false);
  // ClearPoorHarvest goes through the territory as it is when called, so cells lost in the
  // meantime keep their mark.
  for (const CMapPoint& p : cells) g_World.Map().SetPoorHarvestMark(p);
}

void CCity::MarkBumperHarvest() {
  CMapPointList cells;
  CollectTerritory(cells, false);
  for (const CMapPoint& p : cells) g_World.Map().SetBumperHarvestMark(p);
}

int CCity::CountFacilityCells(u32 kind, bool plagueCheck) const {
  // Plague without a hospital makes the count 0 when the caller asks for the check, as if the city
  // had no such cells.
  if (plagueCheck && IsPlagued() && !HasHospital()) return 0;
  CMapPointList cells;
  // The city site and cells without a facility are left out here, so asking for either of those
  // kinds gives 0.
  CollectTerritory(cells, true);
  int n = 0;
  for (const CMapPoint& p : cells) n += g_World.Map().FacilityKindAt(p) == kind ? 1 : 0;
  return n;
}

bool CCity::HasRoadExit() const { return IsPlaced() && g_World.Map().HasRoadExit(m_position); }

u8 CCity::LordCultureDistance() const {
  const CGeneral* lord = Lord();
  // The distance is the gap between region numbers, taken as signed: 1 and 5 give 4. A city
  // without a lord gives 0, the same as a lord of its own culture.
  return lord ? static_cast<u8>(std::abs(int(lord->OriginCulture()) - int(m_zone))) : u8(0);
}
