/*
 * Works out what a player may choose when forming units, and writes the choice into a unit or slot
 * once it is accepted. The corps and army models start from the city's stocks and clamp each new
 * value against soldiers, gold and storage room, so a setter may keep a different number from the
 * one asked for. Shares split a fixed total between unit and city, and the caravan model rebuilds
 * its share for each product. Callers set values, ask for a refusal or question text, and then
 * call WriteTo; until then the unit is untouched.
 */
#include "units/command/FormingModels.h"

#include <algorithm>

#include "units/army/ArmyUnit.h"
#include "units/army/TroopSlot.h"
#include "units/transport/CaravanUnit.h"
#include "world/city/City.h"
#include "world/person/General.h"

namespace {

constexpr u32 kNoBranch = CTroopSlot::kNoBranch;
constexpr u32 kBranches = 24;
// Used as the city's food ceiling, and as its room for soldiers when there is no city.
constexpr u32 kCityCap = 50000;

// The lower bound is applied last and so wins when the bounds cross: v 5 with lo 10 and hi 3 gives
// 10. Negative results become 0 before the cast to unsigned.
u32 ClampU(s64 v, s64 lo, s64 hi) {
  if (v > hi) v = hi;
  if (v < lo) v = lo;
  return static_cast<u32>(v < 0 ? 0 : v);
}

// Subtraction that stops at 0, for amounts that must not wrap when stored unsigned.
s64 Sub0(s64 a, s64 b) { return a > b ? a - b : 0; }

}  // namespace

u32 FormingSoldierLimit(const CGeneral* general) {
  return general ? general->MaxSoldiers() : CTroopSlot::kMaxSoldiers;
}

// ---- the corps ----

CCorpsFormingModel::CCorpsFormingModel(const CGeneral* general, const CCity* city)
    : m_city(city), m_limit(FormingSoldierLimit(general)) {}

void CCorpsFormingModel::SetBranch(u32 branch) {
  m_branch = std::min(branch, kNoBranch);
  // Another branch has another price, so the count is clamped again. A count cut down here is not
  // restored when the cheaper branch is chosen again.
  SetSoldiers(m_soldiers);
}

u32 CCorpsFormingModel::UpperBound() const {
  if (!m_city) return 0;
  u32 n = std::min<u32>(m_city->Soldiers(), m_limit);
  return std::min(n, m_city->BranchTroopsForGold(m_branch, m_city->Gold(), true));
}

u32 CCorpsFormingModel::SetSoldiers(s64 n) { return m_soldiers = ClampU(n, 0, UpperBound()); }

u32 CCorpsFormingModel::Cost() const {
  return m_city && m_soldiers ? m_city->BranchCost(m_branch, m_soldiers, true) : 0;
}

// Signed 64-bit, so that an overdraft shows as a negative number instead of wrapping.
s64 CCorpsFormingModel::GoldLeft() const { return (m_city ? s64(m_city->Gold()) : 0) - s64(Cost()); }
s64 CCorpsFormingModel::SoldiersLeft() const {
  return (m_city ? s64(m_city->Soldiers()) : 0) - s64(m_soldiers);
}

std::vector<u32> CCorpsFormingModel::Branches() const {
  std::vector<u32> list;
  for (u32 b = 0; b < kBranches; ++b)
    if (b == m_branch || (m_city && m_city->CanRaiseBranch(b, false))) list.push_back(b);
  return list;
}

std::string CCorpsFormingModel::Refusal() const { return m_soldiers ? "" : "병사가 없습니다"; }

void CCorpsFormingModel::WriteTo(CTroopSlot& slot) const {
  slot.BranchField().Assign(static_cast<u8>(std::min(m_branch, kNoBranch)));
  // Capped before the cast, since a larger count would lose its high bits in 16 bits.
  slot.SoldiersField().Assign(static_cast<u16>(std::min<u32>(m_soldiers, CTroopSlot::kMaxSoldiers)));
}

// ---- the army ----

CArmyFormingModel::CArmyFormingModel(const CArmyUnit& copy, const CGeneral* general, const CCity* city)
    : m_city(city), m_limit(FormingSoldierLimit(general)), m_oldFood(copy.Food()) {
  for (u32 i = 0; i < kSlots; ++i) {
    const CTroopSlot& slot = copy.TroopSlot(CTroopSlotIndex(i));
    m_oldBranch[i] = std::min<u32>(slot.BranchIndex(), kNoBranch);
    m_oldSoldiers[i] = slot.Soldiers();
    // An empty slot offers branch 0, but m_oldBranch keeps kNoBranch, so Available and SlotCost
    // still know that no branch was there.
    m_branch[i] = m_oldBranch[i] == kNoBranch ? 0 : m_oldBranch[i];
    m_soldiers[i] = m_oldSoldiers[i];
  }
  // Must follow m_city and m_oldFood, which both bounds read. The starting food can differ from
  // the copy's when that lies outside the bounds.
  m_food = ClampU(m_oldFood, FoodMin(), FoodMax());
}

s64 CArmyFormingModel::Cost(u32 branch, s64 n) const {
  if (!m_city || n <= 0) return 0;
  // Passes false where the corps model passes true, so the two models are priced differently.
  return m_city->BranchCost(branch, static_cast<u32>(n), false);
}

u32 CArmyFormingModel::Available() const {
  u32 n = m_city ? m_city->Soldiers() : 0;
  // The old troops are counted, not the chosen ones: they return to the pool from which all five
  // slots are filled anew.
  for (u32 i = 0; i < kSlots; ++i)
    if (m_oldBranch[i] != kNoBranch) n += m_oldSoldiers[i];
  return n;
}

u32 CArmyFormingModel::FoodMin() const {
  const s64 cityFood = m_city ? m_city->Food() : 0;
  // Food the city has no room for must stay with the army. With 2000 carried and 49500 in the
  // city, the room is 500 and the minimum 1500.
  return static_cast<u32>(Sub0(m_oldFood, Sub0(kCityCap, cityFood)));
}

u32 CArmyFormingModel::FoodMax() const {
  const u32 cityFood = m_city ? m_city->Food() : 0;
  return std::min(cityFood + m_oldFood, kMaxFood);
}

s64 CArmyFormingModel::SlotCost(u32 i) const {
  const u32 b = m_branch[i], n = m_soldiers[i], ob = m_oldBranch[i], on = m_oldSoldiers[i];
  // A changed branch pays the full price of the new troops and gets back the price of the old
  // ones.
  if (ob != kNoBranch && b != ob) return Cost(b, n) - (on ? Cost(ob, on) : 0);
  if (n == on) return 0;
  // Within one branch the cost is the difference of two totals: going from 400 to 600 costs
  // Cost(600) less Cost(400), and shrinking gives a negative cost.
  return Cost(b, n) - Cost(b, on);
}

s64 CArmyFormingModel::TotalCost() const {
  s64 sum = 0;
  for (u32 i = 0; i < kSlots; ++i) sum += SlotCost(i);
  return sum;
}

u32 CArmyFormingModel::TotalSoldiers() const {
  u32 sum = 0;
  for (u32 i = 0; i < kSlots; ++i) sum += m_soldiers[i];
  return sum;
}

s64 CArmyFormingModel::GoldLeft() const { return (m_city ? s64(m_city->Gold()) : 0) - TotalCost(); }
s64 CArmyFormingModel::SoldiersLeft() const { return s64(Available()) - s64(TotalSoldiers()); }
s64 CArmyFormingModel::FoodLeft() const {
  return s64(m_oldFood) + (m_city ? s64(m_city->Food()) : 0) - s64(m_food);
}
u32 CArmyFormingModel::FoodSeasons() const { return m_food / ArmyFoodNeed(TotalSoldiers()); }

u32 CArmyFormingModel::SlotMin(u32 i) const {
  // The soldiers left for this slot once the other four have theirs. With 12000 available, 1500 in
  // the other slots and room for 10000 in the city, 10500 remain and the slot must hold at least
  // 500.
  const s64 avail = s64(Available()) - (s64(TotalSoldiers()) - m_soldiers[i]);
  // What the city cannot take back stays in the army.
  const s64 room = m_city ? m_city->MaxSoldiers() : kCityCap;
  return static_cast<u32>(Sub0(avail, room));
}

// Finds the highest count that soldiers, the general's limit and gold allow, given the other
// slots' present choices. At 2 gold a soldier, with 100 gold, 400 old and 500 chosen, the budget
// is 100 + 800 - 1000 = -100; giving up 50 covers it, so the maximum is 450.
u32 CArmyFormingModel::SlotMax(u32 i) const {
  const s64 avail = s64(Available()) - (s64(TotalSoldiers()) - m_soldiers[i]);
  const s64 limit = std::max<s64>(0, std::min<s64>(m_limit, avail));
  const u32 b = m_branch[i], chosen = m_soldiers[i], ob = m_oldBranch[i], on = m_oldSoldiers[i];
  // A branch the city cannot raise may be kept or reduced, but never grows past the old count.
  if (!m_city || !m_city->CanRaiseBranch(b, false)) return static_cast<u32>(std::min<s64>(limit, on));
  s64 budget = m_city->Gold();
  for (u32 j = 0; j < kSlots; ++j)
    if (j != i) budget -= SlotCost(j);
  s64 start = 0;
  if (ob != kNoBranch && b != ob) {
    // The old troops are sold back and the new branch is counted from 0.
    budget += Cost(ob, on);
  } else {
    // From here the budget is the gold left after all current choices, this slot's included.
    budget += Cost(b, on) - Cost(b, chosen);
    if (budget < 0) {
      // Overdrawn: k is the number of chosen soldiers to give up. The city's estimate is the
      // starting point, and the loop raises it until their price covers the debt.
      s64 k = m_city->BranchTroopsForGold(b, static_cast<u32>(-budget), false);
      while (k < chosen && Cost(b, k) + budget < 0) ++k;
      budget += Cost(b, k);
      start = Sub0(chosen, k);
    } else {
      // Affordable: begin at the chosen count and first take any further soldiers that leave the
      // price unchanged.
      start = chosen;
      const s64 price = Cost(b, chosen);
      while (start < limit && Cost(b, start + 1) <= price) ++start;
    }
  }
  if (budget < 0) budget = 0;
  // The budget is capped to fit the 32-bit argument; the loop after it adds soldiers the estimate
  // missed.
  s64 extra = m_city->BranchTroopsForGold(b, static_cast<u32>(std::min<s64>(budget, 0xFFFFFFFF)), false);
  while (start + extra < limit && Cost(b, extra + 1) <= budget) ++extra;
  return static_cast<u32>(std::max<s64>(0, std::min(start + extra, limit)));
}

u32 CArmyFormingModel::SetSoldiers(u32 i, s64 n) {
  if (i >= kSlots) return 0;
  // The lower bound wins: soldiers the city has no room for stay in the army.
  s64 v = std::min<s64>(n, SlotMax(i));
  return m_soldiers[i] = static_cast<u32>(std::max<s64>(v, SlotMin(i)));
}

u32 CArmyFormingModel::SetFood(s64 n) { return m_food = ClampU(n, FoodMin(), FoodMax()); }

void CArmyFormingModel::SetBranch(u32 i, u32 branch) {
  if (i >= kSlots || branch >= kBranches) return;
  // Must be set before the clamp, because SlotMax prices the slot by its current branch.
  m_branch[i] = branch;
  SetSoldiers(i, m_soldiers[i]);
}

void CArmyFormingModel::SetAllBranches(u32 branch) {
  for (u32 i = 0; i < kSlots; ++i) SetBranch(i, branch);
}

void CArmyFormingModel::Maximum() {
  // Slots are filled in order, so the first ones are served first. From empty slots, with 2500
  // soldiers, a limit of 1000 and ample gold, they get 1000, 1000, 500, 0 and 0.
  for (u32 i = 0; i < kSlots; ++i) SetSoldiers(i, m_limit);
  SetFood(FoodMax());
}

std::vector<u32> CArmyFormingModel::Branches(int slot) const {
  std::vector<u32> list;
  for (u32 b = 0; b < kBranches; ++b) {
    const bool chosen = slot >= 0 && slot < int(kSlots) && m_branch[slot] == b;
    if (chosen || (m_city && m_city->CanRaiseBranch(b, false))) list.push_back(b);
  }
  return list;
}

std::string CArmyFormingModel::Refusal() const {
  if (TotalSoldiers() == 0) return "병사가 없습니다";
  // Every empty slot before a filled one.
  std::string gaps;
  bool filledAfter = false;
  std::vector<u32> empty;
  // Walks from the last slot back, so empty slots after the last filled one are accepted. Counts
  // 500, 0, 300, 0, 0 report just the second slot. The index is signed so that the loop can end
  // below 0.
  for (int i = kSlots - 1; i >= 0; --i) {
    if (m_soldiers[i]) filledAfter = true;
    else if (filledAfter) empty.insert(empty.begin(), u32(i));
  }
  for (u32 i : empty) {
    if (!gaps.empty()) gaps += "과 ";
    gaps += "제 " + std::to_string(i + 1) + "부대";
  }
  if (!gaps.empty()) return gaps + " 병사가 없습니다";
  if (m_food == 0) return "식량이 없습니다.";
  return "";
}

void CArmyFormingModel::WriteTo(CArmyUnit& copy) const {
  for (u32 i = 0; i < kSlots; ++i) {
    CTroopSlot& slot = copy.TroopSlot(CTroopSlotIndex(i));
    slot.BranchField().Assign(static_cast<u8>(std::min(m_branch[i], kNoBranch)));
    slot.SoldiersField().Assign(static_cast<u16>(std::min<u32>(m_soldiers[i], CTroopSlot::kMaxSoldiers)));
  }
  copy.FoodField() = static_cast<u16>(std::min(m_food, kMaxFood));
}

// ---- shares ----

CShareModel::CShareModel(u32 total, u32 unitCap, u32 cityCap)
    : m_total(total), m_unitCap(unitCap), m_cityCap(cityCap) {
  // The caps must be set first, as UnitMin reads them; the unit starts with the least it may
  // carry.
  m_unit = UnitMin();
}

// What the city cannot store falls to the unit: 60000 in total with a city cap of 50000 leaves at
// least 10000. Taking the smaller value first keeps the unsigned subtraction from wrapping.
u32 CShareModel::UnitMin() const { return m_total - std::min(m_total, m_cityCap); }
u32 CShareModel::UnitMax() const { return std::min(m_total, m_unitCap); }
u32 CShareModel::CityMin() const { return m_total - std::min(m_total, m_unitCap); }
u32 CShareModel::CityMax() const { return std::min(m_total, m_cityCap); }

bool CShareModel::SetUnit(s64 v, bool forced) {
  const u32 n = ClampU(v, UnitMin(), UnitMax());
  if (n == m_unit && !forced) return false;
  m_unit = n;
  return true;
}

bool CShareModel::SetCity(s64 v, bool forced) {
  const u32 n = ClampU(v, CityMin(), CityMax());
  if (n == City() && !forced) return false;
  // Only the unit's side is stored, so both sides always add up to the total: 300 for the city out
  // of 1000 sets the unit to 700.
  m_unit = m_total - n;
  return true;
}

CShareModel LoadShare(u32 unitLoad, u32 cityAmount) {
  // A load of 300 and 700 in the city make a total of 1000, with the unit starting at 300.
  CShareModel share(unitLoad + cityAmount, kLoadCap, kLoadCap);
  share.SetUnit(unitLoad, true);
  return share;
}

CShareModel MigrationShare(u32 unitLoad, u32 cityAmount) {
  // Here the load is just the starting position, not part of the total: 300 and 700 give a total
  // of 700, split 300 to 400.
  CShareModel share(cityAmount, kLoadCap, kLoadCap);
  share.SetUnit(unitLoad, true);
  return share;
}

CCaravanFormingModel::CCaravanFormingModel(const CCaravanUnit& copy, const CCity* city)
    : m_city(city), m_carried(copy.Product()), m_carriedAmount(copy.Amount()) {
  for (u32 p = 0; p < CCity::kProductKinds; ++p)
    if (p == m_carried || (city && city->ProductStock(CProductIndex(p)) > 0)) m_products.push_back(p);
  // The carried product comes first, then the first one in stock, and 31 when there is neither.
  const u32 first = m_carried < CCity::kProductKinds ? m_carried : (m_products.empty() ? 31 : m_products[0]);
  SelectProduct(first);
  // SelectProduct keeps the previous share's amount, which is still 0 here, so the carried amount
  // is put in afterwards.
  if (m_product == m_carried) m_share.SetUnit(m_carriedAmount, true);
}

void CCaravanFormingModel::SelectProduct(u32 product) {
  // Read before the share is replaced. The amount survives a change of product within the new
  // range: 80 becomes 50 when the new total is 50.
  const u32 keep = m_share.Unit();
  m_product = product < CCity::kProductKinds ? product : 31;
  u32 total = 0;
  if (m_product < CCity::kProductKinds) {
    total = m_city ? m_city->ProductStock(CProductIndex(m_product)) : 0;
    // The load goes back into the pool for its own product alone. With 200 in stock and 60 carried
    // the total is 260, so the unit must take 60 to 100.
    if (m_product == m_carried) total += m_carriedAmount;
  }
  m_share = CShareModel(total, kCaravanUnitCap, kCaravanCityCap);
  m_share.SetUnit(keep, true);
}

void CCaravanFormingModel::WriteTo(CCaravanUnit& copy) const {
  copy.ProductField().Assign(static_cast<u8>(std::min<u32>(m_product, 31)));
  copy.AmountField().Assign(static_cast<u8>(std::min(m_share.Unit(), kCaravanUnitCap)));
}

std::string TransportQuestion(u32 gold, u32 food) {
  return gold == 0 && food == 0 ? "금이나 식량이\n없어도 괜찮습니까?" : "";
}

std::string MigrationQuestion(u32 gold, u32 food) {
  std::string named;
  if (gold == 0) named = "금";
  // Joins the names when both are missing, giving "금과 식량"; food alone stands without the joining
  // particle.
  if (food == 0) named += named.empty() ? "식량" : "과 식량";
  return named.empty() ? "" : named + "을 가지지 않아도\n좋습니까?";
}

std::string EnvoyQuestion(u32 gold) { return gold == 0 ? "금이 없어도\n괜찮습니까?" : ""; }

std::string CaravanQuestion(u32 amount) { return amount == 0 ? "특산품이 없습니다.\n괜찮습니까?" : ""; }
