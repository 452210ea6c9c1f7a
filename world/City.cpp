/*
 * Keeps a city's figures within their limits and maintains its titles, lists and checksum. Defence
 * drives the rest: AddDefense raises it and rederives the scale, while MaxSoldiers works out the
 * troop ceiling on demand, so AddSoldiers, AddWounded and ReturnWounded measure against the
 * current defence. After defence is lowered through its raw field, ClampSoldiers brings the
 * soldiers back under the new ceiling. The first three name tables share the technology index,
 * which is also the title bit number.
 */
#include "world/City.h"

#include <cstring>

namespace {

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

}  // namespace

const char* TechnologyName(u32 i) { return i < CCity::kTechCount ? kTechnologyNames[i] : ""; }
const char* FacilityNameOfTech(u32 i) { return i < CCity::kTechCount ? kFacilityNames[i] : ""; }
const char* CityTitleName(u32 i) { return i < CCity::kTechCount ? kCityTitles[i] : ""; }

const char* SupplyPriceLabel(u32 supply) {
  if (supply < 10) return "최고";
  if (supply < 20) return "높음";
  if (supply < 30) return "보통";
  if (supply < 40) return "낮음";
  return "최저";
}

const char* CCity::PolicyNameOf(u32 policy) { return policy <= kPolicyDomestic ? kPolicyNames[policy] : ""; }

u16 CCity::CapacityOfDefence(u16 defence) {
  // Worked out in 32 bits, because 1500 times a large root would not fit a u16 before the cap.
  // Defence 100 has root 10 and gives 23000.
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
  // An x of -1 reads as 65535 unsigned, which makes IsPlaced false, so Lord gives null and
  // GeneralCount 0.
  m_position.SetBoth(-1);
  std::memset(m_tech, 0, sizeof m_tech);
  // Empty slots need 80 because 0 is a real culture-item index; memset can write it since each
  // slot is one byte.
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
  // Adding 99 rounds up: defence 100 gives 199 / 100 = 1, 101 gives 2 and 800 gives 8.
  const u32 scale = (u32(m_defence) + 99u) / 100u;
  return static_cast<u8>(scale < 1 ? 1 : scale < 8 ? scale : 8);
}

void CCity::AddDefense(u32 n) {
  m_defence = static_cast<u16>(AddCapU32Safe(m_defence, n, kMaxDefence));
  // Has to follow the line above, since the scale is read from the new defence.
  m_scale = ScaleFromDefense();
}

u16 CCity::AddSoldiers(u32 n) {
  m_soldiers = static_cast<u16>(AddCapU32Safe(m_soldiers, n, MaxSoldiers()));
  return m_soldiers;
}

u16 CCity::AddWounded(u32 n) {
  m_wounded = static_cast<u16>(AddCapU32Safe(m_wounded, n, MaxSoldiers()));
  return m_wounded;
}

void CCity::ClampSoldiers() {
  const u16 capacity = MaxSoldiers();
  if (m_soldiers > capacity) m_soldiers = capacity;
}

void CCity::ReturnWounded(u32 n) {
  // Room is 0 when the soldiers already exceed the capacity. With capacity 9500, 9400 soldiers,
  // 300 wounded and n = 250, 100 return and 200 stay wounded.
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
  // Empty slots hold 80, so without this test a search for 80 would succeed wherever a slot is
  // free.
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

void CCity::MakeLord(CGeneral* person) {
  // Inserting only after a successful removal keeps a person who is not in this city from being
  // added to its list.
  if (m_generals.Remove(person)) m_generals.InsertAt(0, person);
}

void CCity::Hash(CWorldHash& h) const {
  h.U8(m_code);
  // Leaves out the extra terminator byte behind the field. The order of the calls is part of the
  // result: swapping two changes the checksum.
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
