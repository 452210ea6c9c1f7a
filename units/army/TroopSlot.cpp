/*
 * Works out a troop slot's movement, gold price, strength and starting morale from its branch and
 * the city. Movement, troop kind and price go through Branch(), so a slot without soldiers or with
 * an invalid branch gives the empty answer. StrengthFor and MoraleFor return a value and leave the
 * slot unchanged.
 */
#include "units/army/TroopSlot.h"

#include "world/World.h"

namespace {

// Movement points on the map of the troop kinds 0..7.
constexpr u32 kKindMovePoints[CTroopSlot::kNoKind] = {18, 18, 30, 30, 25, 25, 15, 15};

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

void CTroopSlot::Clear() { *this = CTroopSlot(); }

CTroopBranch* CTroopSlot::Branch() const {
  return HasSoldiers() && m_branch < kNoBranch ? g_World.TroopBranch(m_branch) : nullptr;
}

u8& CTroopSlot::BranchKind(u8& out) const {
  const CTroopBranch* branch = Branch();
  out = branch ? branch->Kind() : kNoKind;
  return out;
}

u32 CTroopSlot::MovePoints() const {
  u8 kind = kNoKind;
  if (BranchKind(kind) >= kNoKind) return 0;
  const u32 points = kKindMovePoints[kind];
  // Integer halves: a disrupted slot of 25 points moves 12, one of 15 moves 7.
  return IsDisrupted() ? points / 2 : points;
}

u32 CTroopSlot::Cost(const CCity* city, bool surcharge) const {
  if (!city || !Branch()) return 0;
  return city->BranchCost(m_branch, m_soldiers, surcharge);
}

u8 CTroopSlot::StrengthFor(const CGeneral* person, const CCity* city) const {
  // Tests the index and not Branch(), so a slot without soldiers still gets a strength.
  if (!city || m_branch >= kNoBranch) return 0;
  u32 s = city->BranchStrength(g_World.TroopBranch(m_branch));
  bool matches = true;
  // No person counts as culture 7, which no bound branch matches. The cut precedes the cap: 77
  // becomes 62, 130 becomes 104 and ends at 100.
  if (IsBoundBranch(m_branch, person ? person->OriginCulture() : u8(7), matches) && !matches) s = (s * 8 + 5) / 10;
  return static_cast<u8>(s < 100 ? s : 100);
}

u8 CTroopSlot::MoraleFor(const CGeneral*, const CCity* city) {
  if (!city) return 0;
  if (city->HasTrainingGround()) return 100;
  const u32 morale = city->TechLevel(CCity::kTechTactics) / 4u + 50u;
  return static_cast<u8>(morale < 100 ? morale : 100);
}

void CTroopSlot::Hash(CWorldHash& h) const {
  h.U8(m_branch);
  h.U16(m_soldiers);
  h.U8(m_strength);
  h.U8(m_morale);
  h.U8(m_flags);
}
