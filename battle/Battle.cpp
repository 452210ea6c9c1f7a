/*
 * Puts a battle into its empty state on construction and on Reset, gives access to its person
 * lists by number, and feeds its value fields to the world hash.
 */
#include "battle/Battle.h"

CBattle::CBattle() { Reset(); }

CBattle::~CBattle() { CleanUp(); }

void CBattle::Reset() {
  m_attackersCaptives.RemoveAll();
  m_defendersCaptives.RemoveAll();
  m_released.RemoveAll();
  // Changes only the outcome bits; the rest of m_flags stays.
  SetOutcome(kOutcomeNoWinner);
  m_cell = kNoCell;
}

CGeneralList& CBattle::PersonList(u32 k) {
  if (k == 0) return m_defendersCaptives;
  if (k == 1) return m_attackersCaptives;
  return m_released;
}

void CBattle::Hash(CWorldHash& h) const {
  h.Point(m_cell);
  h.S32(m_dayPosition);
  h.U32(m_flags);
  h.U8(m_subState);
  h.U8(m_state);
}
