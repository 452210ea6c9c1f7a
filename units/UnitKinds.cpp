/*
 * Gives transports, work units, caravans and migrations their own share of resetting and world
 * hashing, on top of what CUnit does for both. Work units also override the order methods, so that
 * a new or ended order discards the work left from the one before.
 */
#include "units/CaravanUnit.h"
#include "units/MigrationUnit.h"
#include "units/TransportUnit.h"
#include "units/WorkUnit.h"
#include "world/World.h"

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
  // The continue flag outlives a new order only when its action is a working one; the work left is
  // dropped either way.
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

// Tries the neighbours in direction order and takes the first city site. The unit's own cell is
// not tested, and (-1, -1) means there is none.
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

// ---- caravan ----

void CCaravanUnit::Reset() {
  m_originCity = kNoCity;
  m_gold = 0;
  m_amount = 0;
  m_product = kNoProduct;
  for (u8& level : m_techLevels) level = 0;
  CUnit::Reset();
}

// An index of kTechCount or more gets a scratch field, zeroed on each such call, so a stray write
// cannot reach a real tech level. Hash leaves that field out.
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
