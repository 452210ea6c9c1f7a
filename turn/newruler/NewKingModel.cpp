/*
 * Lets the player spend small bonus budgets on the king of the selected slot. Edits go straight
 * into the store's king, while a copy taken beforehand is the floor below which nothing can be
 * lowered. The constructor leaves the budgets at 0, so Reroll or SetBudgets has to run before a
 * point can be spent. From then on the spending methods keep each spent counter between 0 and its
 * budget.
 */
#include "turn/newruler/NewKingModel.h"

#include <algorithm>
#include <cstdio>

#include "turn/newruler/NewRulerStore.h"

namespace {

constexpr int kAbilityCeiling = 300;
constexpr int kAptitudeCeiling = 20;
constexpr u8 kAbilityMax = 100;

int SpecialtyCount(const CGeneral& person) {
  int n = 0;
  for (u32 i = 0; i < CGeneral::kSpecialtyCount; ++i) n += person.HasSpecialty(i) ? 1 : 0;
  return n;
}

}  // namespace

CNewKingModel::CNewKingModel(CNewRulerStore* store)
    : m_store(store), m_king(store != nullptr ? store->SelectedKing() : nullptr) {
  TakeSnapshot();
}

void CNewKingModel::Reroll() {
  if (m_store != nullptr) m_store->RandomizeKing();
  // Taken after the new draw, so Restore goes back to this king and not to the one before.
  TakeSnapshot();
  SetBudgets();
}

void CNewKingModel::TakeSnapshot() {
  if (m_king != nullptr) m_snapshot = *m_king;
}

void CNewKingModel::SetBudgets() {
  const CGeneral& k = m_king != nullptr ? *m_king : m_snapshot;
  const int abilities = k.Politics() + k.Battle() + k.Wits();
  int aptitudes = 0;
  for (u32 t = 0; t < CGeneral::kTroopTypeCount; ++t) aptitudes += k.TroopAptitude(t);
  // Each roll is capped by the room left, so that the points can be spent to the last: abilities
  // summing to 290 with a roll of 15 give a budget of 10. The inner max keeps the budget from
  // going negative.
  m_budget[kAbilities] = std::min(11 + Random(10), std::max(0, kAbilityCeiling - abilities));
  m_budget[kAptitudes] = std::min(2 + Random(3), std::max(0, kAptitudeCeiling - aptitudes));
  m_budget[kSpecialties] = std::min(1 + Random(3), CGeneral::kSpecialtyCount - SpecialtyCount(k));
  for (int& spent : m_spent) spent = 0;
}

void CNewKingModel::Restore() {
  // The whole record is copied back, so a name or face changed since the snapshot returns too. The
  // budgets stay, and the same points can be spent again.
  if (m_king != nullptr) *m_king = m_snapshot;
  for (int& spent : m_spent) spent = 0;
}

bool CNewKingModel::PointsRemain() const {
  for (int pair = 0; pair < 3; ++pair)
    if (m_spent[pair] != m_budget[pair]) return true;
  return false;
}

bool CNewKingModel::CanRestore() const {
  for (int spent : m_spent)
    if (spent != 0) return true;
  return false;
}

u8 CNewKingModel::AbilityOf(const CGeneral& person, int ability) {
  switch (ability) {
    case 0: return person.Politics();
    case 1: return person.Battle();
    default: return person.Wits();
  }
}

void CNewKingModel::SetAbility(int ability, u32 value) {
  switch (ability) {
    case 0: m_king->SetPolitics(value); break;
    case 1: m_king->SetBattle(value); break;
    default: m_king->SetWits(value); break;
  }
}

bool CNewKingModel::Spend(int pair) {
  if (m_spent[pair] == m_budget[pair]) return false;
  ++m_spent[pair];
  return true;
}

bool CNewKingModel::Return(int pair) {
  if (m_spent[pair] <= 0) return false;
  --m_spent[pair];
  return true;
}

bool CNewKingModel::CanRaiseAbility(int ability) const {
  return m_king != nullptr && ability >= 0 && ability < 3 && m_spent[kAbilities] != m_budget[kAbilities] &&
         AbilityOf(*m_king, ability) < kAbilityMax;
}

bool CNewKingModel::CanLowerAbility(int ability) const {
  return m_king != nullptr && ability >= 0 && ability < 3 && AbilityOf(m_snapshot, ability) < AbilityOf(*m_king, ability);
}

bool CNewKingModel::RaiseAbility(int ability) {
  if (!CanRaiseAbility(ability)) return false;
  // CanRaiseAbility has already found a point left, so Spend can't refuse after the value has
  // changed.
  SetAbility(ability, AbilityOf(*m_king, ability) + 1u);
  return Spend(kAbilities);
}

bool CNewKingModel::LowerAbility(int ability) {
  // The spent counter is checked before the value is touched, because Return would otherwise
  // refuse after the ability had already dropped.
  if (!CanLowerAbility(ability) || m_spent[kAbilities] <= 0) return false;
  const u8 v = AbilityOf(*m_king, ability);
  SetAbility(ability, v > 1 ? v - 1u : 1u);
  return Return(kAbilities);
}

bool CNewKingModel::CanRaiseAptitude(int type) const {
  return m_king != nullptr && type >= 0 && type < 4 && m_spent[kAptitudes] != m_budget[kAptitudes] &&
         m_king->TroopAptitude(static_cast<u32>(type)) < CGeneral::kAptitudeMax;
}

bool CNewKingModel::CanLowerAptitude(int type) const {
  return m_king != nullptr && type >= 0 && type < 4 &&
         m_snapshot.TroopAptitude(static_cast<u32>(type)) < m_king->TroopAptitude(static_cast<u32>(type));
}

bool CNewKingModel::RaiseAptitude(int type) {
  if (!CanRaiseAptitude(type)) return false;
  m_king->SetTroopAptitude(static_cast<u32>(type), m_king->TroopAptitude(static_cast<u32>(type)) + 1u);
  return Spend(kAptitudes);
}

bool CNewKingModel::LowerAptitude(int type) {
  if (!CanLowerAptitude(type) || m_spent[kAptitudes] <= 0) return false;
  const u8 a = m_king->TroopAptitude(static_cast<u32>(type));
  m_king->SetTroopAptitude(static_cast<u32>(type), a > 0 ? a - 1u : 0u);
  return Return(kAptitudes);
}

bool CNewKingModel::ToggleSpecialty(int specialty) {
  if (m_king == nullptr || specialty < 0 || specialty >= CGeneral::kSpecialtyCount) return false;
  const u32 s = static_cast<u32>(specialty);
  if (m_snapshot.HasSpecialty(s)) return false;
  if (m_king->HasSpecialty(s)) {
    // Here the counter moves first: if it refuses, the specialty stays as it is, and counter and
    // record keep in step.
    if (!Return(kSpecialties)) return false;
    m_king->LoseSpecialty(s);
    return true;
  }
  if (!Spend(kSpecialties)) return false;
  m_king->GainSpecialty(s);
  return true;
}

std::string CNewKingModel::PointsText(int pair) const {
  static const char* const kFormats[3] = {"남은 능력 %2d/%2d", "남은 숙련도 %d/%d", "남은 특기 %d/%d"};
  if (pair < 0 || pair >= 3) return std::string();
  char text[48];
  // What remains comes first: a budget of 15 with 4 spent shows 11/15.
  std::snprintf(text, sizeof text, kFormats[pair], m_budget[pair] - m_spent[pair], m_budget[pair]);
  return text;
}
