/*
 * Carries goods from an origin city to a road-linked target, sells them there and brings gold and
 * technology back. TradeStep drives the round: LoadAtHome fills the caravan, it walks out, Trade
 * turns the goods into gold, and EnterCity pays that gold in at home. Two fields steer it: with
 * goods aboard and no gold it heads for the target, otherwise for home. The technology levels
 * aboard are the home city's on the way out and, after a sale with enough profit, the target's on
 * the way back.
 */
#include "units/transport/CaravanUnit.h"

#include <cstdint>

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "turn/PlayerSlot.h"
#include "world/city/Product.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u16 kMaxGold = 50000;
constexpr u32 kDivisor = 50;
constexpr u32 kCommerceDivisor = 41;

}  // namespace

void CCaravanUnit::Reset() {
  m_originCity = kNoCity;
  m_gold = 0;
  m_amount = 0;
  m_product = kNoProduct;
  for (u8& level : m_techLevels) level = 0;
  CUnit::Reset();
}

void CCaravanUnit::Launch(const CMapPoint& point, CGeneral* general, u32 cityIndex, u32 gold, u32 product,
                          u32 amount) {
  if (cityIndex >= kCityCount) return;
  SetOriginCity(cityIndex);
  CCity* city = g_World.City(cityIndex);
  const u16 load = static_cast<u16>(gold < kMaxGold ? gold : kMaxGold);
  // Only the difference to the gold already aboard moves. With 300 aboard, a load of 500 takes 200
  // from the city, and a load of 100 gives 200 back.
  if (load > m_gold)
    city->GoldField() = SubMinU16(city->Gold(), static_cast<u16>(load - m_gold), 0);
  else
    city->GoldField() = AddCapU16(city->Gold(), static_cast<u16>(m_gold - load), kMaxGold);
  m_gold = load;
  // The old goods go back first, so a relaunch with the same product can draw on them again.
  ReturnGoods(city);
  ProductField().Assign(product);
  if (m_product != kNoProduct) {
    // What is carried is what the stock loses: a larger amount asked for would be lost.
    m_amount = static_cast<u8>(amount < kMaxAmount ? amount : kMaxAmount);
    city->TakeProductStock(m_product, m_amount);
  }
  CopyLevels(city);
  if (general) {
    CUnit::Launch(point, general);
    return;
  }
  // A style of none would mark the record free.
  CultureField().Assign(city->Style() < kUnitCultureFree ? city->Style() : 0);
  GeneralField() = kUnitLeaderNone;
  SetPosition(point);
  city->AddUnit(this);
}

void CCaravanUnit::Disband(bool returnLoads, bool leaveList) {
  if (CCity* home = HomeCity(); home && returnLoads) {
    CWordMax50000(home->GoldField()).Add(m_gold);
    ReturnGoods(home);
  }
  CUnit::Disband(returnLoads, leaveList);
}

// Ownership is read from the origin city at each call, so the caravan changes sides with that city
// and has no nation while the city is unowned.
CNation* CCaravanUnit::Nation() const {
  const CCity* home = IsUsed() ? HomeCity() : nullptr;
  return home && !home->IsUnowned() ? g_World.Nation(home->OwnerIndex()) : nullptr;
}

CCity* CCaravanUnit::HomeCity() const { return m_originCity < kCityCount ? g_World.City(m_originCity) : nullptr; }

void CCaravanUnit::TransferToCity(CCity* city, bool join) {
  CUnit::TransferToCity(city, join);
  if (!city) return;
  SetOriginCity(g_World.IndexOf(city));
  if (HasStandingOrder() && Action() == kUnitActionTrade && TargetCity() == city) OrderReturnHome();
}

void CCaravanUnit::LeaveHomeCity() {
  if (const CCity* home = HomeCity()) CopyLevels(home);
  CUnit::LeaveHomeCity();
}

void CCaravanUnit::EnterCity(CCity* city) {
  if (!city) return;
  CCity* home = HomeCity();
  // The levels aboard are taught only when gold comes home with them, and clearing m_gold keeps a
  // later entry from paying or teaching a second time.
  if (city == home && m_gold > 0) {
    LearnTechnology(home, m_techLevels, Leader());
    CWordMax50000(home->GoldField()).Add(m_gold);
    m_gold = 0;
  }
  if (city != home) ClearOrder(true);
  CUnit::EnterCity(city);
}

void CCaravanUnit::ReturnGoods(CCity* city) {
  if (m_product != kNoProduct) city->AddProductStock(m_product, m_amount);
  m_product = kNoProduct;
  m_amount = 0;
}

void CCaravanUnit::CopyLevels(const CCity* city) {
  for (u8 t = 0; t < kTechCount; ++t) SetByteMax200(m_techLevels[t], city->TechLevel(t));
}

u8& CCaravanUnit::GoodsField(CTechIndex i) {
  if (i < kTechCount) return m_techLevels[i];
  // An index out of range gets a scratch byte that is zeroed on each call, so it reads as 0 and a
  // write to it does not reach the levels.
  m_spareGoods = 0;
  return m_spareGoods;
}

// ---- trade tests ----

bool CCaravanUnit::IsHostileOwner(const CCity* city) const {
  const CNation* owner = city ? city->OwnerNation() : nullptr;
  return owner && owner->IsHostileTo(Nation());
}

bool CCaravanUnit::CheckTradeCity(const CCity* city, bool show) const {
  const CCity* home = HomeCity();
  if (city && city->OwnerNation() && !IsHostileOwner(city) && home && home->IsRoadLinked(city)) return true;
  if (show) GameMessage("%s", MessageText(1055));
  return false;
}

bool CCaravanUnit::CanTradeWith(const CCity* city) const {
  const CCity* home = HomeCity();
  return city && !IsHostileOwner(city) && home && home->IsRoadLinked(city) && m_amount != 0;
}

CCity* CCaravanUnit::FindNeighbourTradeCity() const {
  for (u8 d = 0; d < kDirectionCount; ++d)
    if (CCity* city = NeighbourCity(d); city && CanTradeWith(city)) return city;
  return nullptr;
}

bool CCaravanUnit::CheckTradeRoute(bool announce) {
  CCity* target = TargetCity();
  CCity* home = HomeCity();
  CGeneral* leader = Leader();
  if (!target || !target->OwnerNation() || IsHostileOwner(target)) {
    if (announce)
      ReportWithEffect1(leader ? MessageTextPC(2233, leader, target) : MessageTextC(2234, target), true, true);
    return false;
  }
  if (!home || !home->IsRoadLinked(target)) {
    if (announce)
      ReportWithEffect1(leader ? MessageTextPC(2235, leader, target) : MessageTextCC(2236, target, home), true, true);
    return false;
  }
  return true;
}

// ---- trade ----

void CCaravanUnit::LearnTechnology(CCity* learner, const u8 (&levels)[kTechCount], const CGeneral* leader) {
  if (!learner) return;
  const u32 bonus = leader && leader->HasCultureSpecialty() ? 1 : 0;
  u32 best = kTechCount;
  // Starting at 2 means that only a lead of 3 or more can become the best, and on a tie the first
  // one stays. Leads of 5, 3 and 1 raise the first by 2 and the others by 1, or by 2 as well when
  // the leader has the culture specialty.
  u32 gap = 2;
  for (u8 t = 0; t < kTechCount; ++t) {
    const u32 g = levels[t] > learner->TechLevel(t) ? u32(levels[t] - learner->TechLevel(t)) : 0;
    if (g > gap) {
      best = t;
      gap = g;
    }
  }
  for (u8 t = 0; t < kTechCount; ++t) {
    if (t == best)
      learner->RaiseTech(t, 2, true);
    else if (levels[t] > learner->TechLevel(t))
      learner->RaiseTech(t, 1 + bonus, true);
  }
}

int CCaravanUnit::Trade(CCity* city, bool announce) {
  if (!city) return 1;
  CGeneral* leader = Leader();
  CCity* home = HomeCity();
  const bool carries = m_product != kNoProduct && m_amount != 0;
  const CProduct* product = carries ? g_World.Product(m_product) : nullptr;
  const char* productName = product ? product->Name() : "";
  u32 profit = 0;
  if (carries) {
    const u32 value = product->BaseValue();
    const u32 supply = city->ProductSupply(m_product);
    const u32 n = m_amount;
    const u32 divisor = leader && leader->HasCommerceSpecialty() ? kCommerceDivisor : kDivisor;
    // With supply 10, 20 units and base value 5 this gives (41 - 5) * 20 * 25 / 50 = 360, or 439
    // with the divisor 41. The product is built in 64 bits and then capped at 0x7FFFFFFF, so that
    // the doubling for a workshop still fits 32 bits.
    const std::uint64_t full = std::uint64_t(SubSatU32(41, supply / 2)) * n * value * value / divisor;
    profit = static_cast<u32>(full < 0x7FFFFFFFu ? full : 0x7FFFFFFFu);
    if (home && home->HasCraftsWorkshop()) profit *= 2;
    m_gold = static_cast<u16>(AddCapU32Safe(m_gold, profit, kMaxGold));
    if (supply < CCity::kSourceSupply) {
      const u32 step = SubSatU32(11, value);
      // A sale raises the supply and so lowers later profits: 20 units of value 5 add 20 / 6 = 3,
      // taking supply from 10 to 13. The cap one below kSourceSupply keeps a sale from making the
      // city a source.
      const u32 rise = supply + n / (step > 0 ? step : 1);
      city->SetProductSupply(m_product, rise < CCity::kSourceSupply - 1 ? rise : CCity::kSourceSupply - 1);
    }
  }
  m_amount = 0;
  AddTradeScore(Nation(), profit, city);
  if (profit >= kTechProfit) {
    // The city learns from the levels aboard before they are overwritten with its own for the way
    // back; in the other order it would be taught by itself.
    LearnTechnology(city, m_techLevels, leader);
    CopyLevels(city);
  }
  if (profit > 0) AddLeaderMerit(profit / 2000 + 1);
  if (announce) {
    const u8 lead = city->TechLeadOver(home);
    const bool tells = lead < kTechCount && profit >= kTechProfit;
    const u16 shown = static_cast<u16>(profit < 0xFFFF ? profit : 0xFFFF);
    if (leader) {
      leader->Say(MessageTextPCSV(1150, leader, city, productName, shown));
      if (tells) {
        theSoundManager.PlayEffect(0, FALSE, 1, 0);
        leader->Say(MessageTextPCSS(1147, leader, city, productName, TechnologyName(lead)));
      }
    } else {
      GameMessage("%s", MessageTextCSV(1152, city, productName, shown));
      if (tells) {
        theSoundManager.PlayEffect(0, FALSE, 1, 0);
        GameMessage("%s", MessageTextCSS(1149, city, productName, TechnologyName(lead)));
      }
    }
  }
  MarkActed();
  return 1;
}

// Expects a home city, which TradeStep has checked. Old goods go back first, so that the product
// and the amount are chosen from the full stock.
bool CCaravanUnit::LoadAtHome() {
  CCity* home = HomeCity();
  ReturnGoods(home);
  if (!CheckTradeRoute(true)) return false;
  CopyLevels(home);
  const CCity* target = TargetCity();
  const u8 k = target->MostNeededProductFrom(home);
  if (k >= kNoProduct || target->ProductSupply(k) == CCity::kSourceSupply) return false;
  const u8 stock = home->ProductStock(k);
  const u8 amount = stock < kMaxAmount ? stock : kMaxAmount;
  if (amount == 0) return false;
  m_product = k;
  m_amount = amount;
  home->TakeProductStock(k, amount);
  return true;
}

// ---- the standing order ----

int CCaravanUnit::ExecuteOrder() {
  if (!HasTarget()) {
    MarkActed();
    return 0;
  }
  switch (Action()) {
    case kUnitActionTrade:
      TradeStep();
      return 0;
    case kUnitActionMove:
      return WalkToTarget();
    default:
      return 0;
  }
}

void CCaravanUnit::TradeStep() {
  CCity* home = HomeCity();
  // A caravan whose origin is out of range (a damaged record) has nowhere to trade from.
  if (!home) {
    ClearOrderAndMarkActed(true);
    return;
  }
  if (IsInHomeCity() && !LoadAtHome()) {
    // LoadAtHome also fails when there is merely nothing to load. This second, silent check tells
    // the cases apart: a broken route ends the order, while an empty stock keeps it for another
    // try.
    if (!CheckTradeRoute(false)) ClearOrder(true);
    MarkActed();
    return;
  }
  if (!CheckTradeRoute(true)) {
    ClearOrderAndMarkActed(true);
    return;
  }
  CCity* target = TargetCity();
  if (m_gold == 0 && m_amount != 0) {
    WalkToward(FindFreeCellNear(target->Position()), nullptr);
    if (MapDistance(Position(), target->Position()) == 1) {
      Trade(target, false);
      return;
    }
  } else {
    WalkToward(home->Position(), home);
    if (Position() == home->Position()) EnterCity(home);
  }
  MarkActed();
}

// The scratch byte of GoodsField is left out, since it holds no lasting state of the caravan.
void CCaravanUnit::Hash(CWorldHash& h) const {
  CUnit::Hash(h);
  h.U8(m_originCity);
  h.U16(m_gold);
  h.U8(m_product);
  h.U8(m_amount);
  h.Array(m_techLevels);
}
