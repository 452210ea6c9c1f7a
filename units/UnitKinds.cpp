#include "units/AmbassadorUnit.h"
#include "units/ArmyUnit.h"
#include "units/CaravanUnit.h"
#include "units/MigrationUnit.h"
#include "units/SpyUnit.h"
#include "units/TransportUnit.h"
#include "units/WorkUnit.h"
#include "world/World.h"

// ---- troop slot ----

void CTroopSlot::Clear() { *this = CTroopSlot(); }

namespace {

// The origin cultures a branch is bound to; false for a branch bound to none.
bool IsBoundBranch(u8 branch, u8 culture, bool& matches) {
  switch (branch) {
    case 5: matches = culture == 4; return true;
    case 6: matches = culture == 5 || culture == 6; return true;
    case 13: matches = culture == 6; return true;
    case 16: matches = culture == 0; return true;
    case 17: matches = culture == 2; return true;
    default: return false;
  }
}

}  // namespace

u8 CTroopSlot::StrengthFor(const CGeneral* person, const CCity* city) const {
  if (!city) return 0;
  u32 s = city->BranchStrength(g_World.TroopBranch(m_branch));
  bool matches = true;
  if (IsBoundBranch(m_branch, person ? person->OriginCulture() : u8(7), matches) && !matches) s = (s * 8 + 5) / 10;
  return static_cast<u8>(s < 100 ? s : 100);
}

u8 CTroopSlot::MoraleFor(const CGeneral*, const CCity* city) {
  if (!city) return 0;
  if (city->HasTrainingGround()) return 100;
  const u32 morale = city->TechLevel(CCity::kTechTactics) / 4u + 50u;
  return static_cast<u8>(morale < 100 ? morale : 100);
}

u32 CTroopSlot::Cost(const CCity* city, bool surcharge) const {
  if (!city || !HasSoldiers()) return 0;
  return city->BranchCost(m_branch, m_soldiers, surcharge);
}

void CTroopSlot::Hash(CWorldHash& h) const {
  h.U8(m_branch);
  h.U16(m_soldiers);
  h.U8(m_strength);
  h.U8(m_morale);
  h.U8(m_flags);
}

// ---- army ----

void CArmyUnit::Reset() {
  m_food = 0;
  for (CTroopSlot& slot : m_slots) slot.Clear();
  CUnit::Reset();
}

// stand-in until the unit orders exist
u32 CArmyUnit::MovePoints() const { return 0xFFFFFFFFu; }

CTroopSlot& CArmyUnit::TroopSlot(CTroopSlotIndex i) {
  if (i < kSlotCount) return m_slots[i];
  m_spareSlot.Clear();
  return m_spareSlot;
}

const CTroopSlot& CArmyUnit::TroopSlot(CTroopSlotIndex i) const {
  static const CTroopSlot kEmpty;
  return i < kSlotCount ? m_slots[i] : kEmpty;
}

u16 CArmyUnit::SoldierCount() const {
  u32 n = 0;
  for (const CTroopSlot& slot : m_slots) n += slot.Soldiers();
  return static_cast<u16>(n);
}

u32 CArmyUnit::CountSlotsOfBranch(u8 branch) const {
  u32 n = 0;
  for (const CTroopSlot& slot : m_slots) n += slot.HasSoldiers() && slot.BranchIndex() == branch;
  return n;
}

bool CArmyUnit::IsAllOfBranch(u8 branch) const {
  for (const CTroopSlot& slot : m_slots)
    if (slot.HasSoldiers() && slot.BranchIndex() != branch) return false;
  return true;
}

bool CArmyUnit::HasDisruptedTroops() const {
  if (!IsUsed()) return false;
  for (const CTroopSlot& slot : m_slots)
    if (slot.HasSoldiers() && slot.IsDisrupted()) return true;
  return false;
}

void CArmyUnit::CompactSlots() {
  u32 to = 0;
  for (u32 from = 0; from < kSlotCount; ++from) {
    if (!m_slots[from].HasSoldiers()) continue;
    if (to != from) m_slots[to].CopyFrom(m_slots[from]);
    ++to;
  }
  for (; to < kSlotCount; ++to) m_slots[to].Clear();
}

void CArmyUnit::CutToCommandLimit() {
  const CGeneral* leader = Leader();
  if (!leader) return;
  const u16 limit = leader->MaxSoldiers();
  CCity* home = HomeCity();
  for (CTroopSlot& slot : m_slots) {
    if (slot.Soldiers() <= limit) continue;
    const u32 excess = slot.Soldiers() - limit;
    slot.SoldiersField().Assign(limit);
    if (home) home->AddSoldiers(excess);
  }
}

void CArmyUnit::Hash(CWorldHash& h) const {
  CUnit::Hash(h);
  h.U16(m_food);
  for (const CTroopSlot& slot : m_slots) slot.Hash(h);
}

// ---- transport ----

void CTransportUnit::Reset() {
  m_gold = 0;
  m_food = 0;
  CUnit::Reset();
}

void CTransportUnit::Hash(CWorldHash& h) const {
  CUnit::Hash(h);
  h.U16(m_gold);
  h.U16(m_food);
}

// ---- work ----

void CWorkUnit::SetOrderTo(u32 action, u32 targetKind, const CMapPoint& point) {
  if (!IsWorkingActionCode(action)) SetContinueFlag(false);
  SetWorkLeft(0);
  CUnit::SetOrderTo(action, targetKind, point);
}

void CWorkUnit::SetOrder(u32 action, u32 targetKind, u16 id) {
  if (!IsWorkingActionCode(action)) SetContinueFlag(false);
  SetWorkLeft(0);
  CUnit::SetOrder(action, targetKind, id);
}

void CWorkUnit::Reset() {
  SetWorkLeft(0);
  CUnit::Reset();
}

void CWorkUnit::ClearOrder(bool withAction) {
  SetWorkLeft(0);
  if (withAction) SetContinueFlag(false);
  CUnit::ClearOrder(withAction);
}

CMapPoint CWorkUnit::AdjacentCitySite() const {
  for (u8 d = 0; d < kDirectionCount; ++d) {
    CMapPoint p = Position();
    StepMapPoint(p, d);
    if (g_World.Map().CitySiteAt(p)) return p;
  }
  return CMapPoint(-1, -1);
}

void CWorkUnit::Hash(CWorldHash& h) const {
  CUnit::Hash(h);
  h.U16(m_jobWord);
}

// ---- envoy and spy ----

void CAmbassadorUnit::Reset() {
  m_gold = 0;
  CUnit::Reset();
}

void CAmbassadorUnit::Hash(CWorldHash& h) const {
  CUnit::Hash(h);
  h.U16(m_gold);
}

void CSpyUnit::Reset() {
  m_gold = 0;
  CUnit::Reset();
}

void CSpyUnit::Hash(CWorldHash& h) const {
  CUnit::Hash(h);
  h.U16(m_gold);
}

// ---- caravan ----

void CCaravanUnit::Reset() {
  m_originCity = kNoCity;
  m_gold = 0;
  m_amount = 0;
  m_product = kNoProduct;
  for (u8& level : m_techLevels) level = 0;
  CUnit::Reset();
}

u8& CCaravanUnit::GoodsField(CTechIndex i) {
  if (i < kTechCount) return m_techLevels[i];
  m_spareGoods = 0;
  return m_spareGoods;
}

void CCaravanUnit::Hash(CWorldHash& h) const {
  CUnit::Hash(h);
  h.U8(m_originCity);
  h.U16(m_gold);
  h.U8(m_product);
  h.U8(m_amount);
  h.Array(m_techLevels);
}

// ---- migration ----

void CMigrationUnit::Reset() {
  m_gold = 0;
  m_food = 0;
  CUnit::Reset();
}

void CMigrationUnit::Hash(CWorldHash& h) const {
  CUnit::Hash(h);
  h.U16(m_gold);
  h.U16(m_food);
}
