/*
 * Keeps the lists of corps and armies in a battle: orders them, picks out those that meet a
 * condition, answers questions about a side, and withdraws or deletes them. The collecting methods
 * empty the list they are given, fill it with pointers from this one and return the count, so the
 * two must be different lists. These results share the corps rather than copy them, and DeleteAll
 * belongs to the one list that owns its entries. The corps' own tests decide most conditions, and
 * the field's cells and edges decide who can reach whom. The choice of battle music at the end
 * rests on which sides have a player.
 */
#include "battle/forces/WarLists.h"

#include <utility>

#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "units/army/ArmyUnit.h"
#include "units/Unit.h"
#include "world/World.h"
#include "world/map/CellRules.h"
#include "world/person/General.h"

namespace {

constexpr u32 kActAtAll = CWarCorps::kActNotBurning | CWarCorps::kActNormal | CWarCorps::kActNotHidden;
constexpr u16 kSearchBesideTarget = 0x200;  // the search flag of a cell from which a melee target is reached

bool OfSupportArmy(const CWarCorps* k) { return k && k->IsSupport(); }

// b goes ahead of a in the day's acting order.
bool GoesAhead(const CWarCorps* a, const CWarCorps* b) {
  // The higher initiative acts first, so b passes a when a has less.
  if (a->Initiative() != b->Initiative()) return a->Initiative() < b->Initiative();
  if (b->IsAttackerSide() && !a->IsAttackerSide()) return true;
  if (a->ActOrderClass() != b->ActOrderClass()) return a->ActOrderClass() < b->ActOrderClass();
  // Full ties are tossed for, so asking twice about the same pair can give different answers.
  return Random(2) == 0;
}

}  // namespace

// ---- corps ----

void CWarCorpsList::SortByInitiative() {
  // Plain pairwise exchange copes with the coin toss in GoesAhead. std::sort needs a consistent
  // ordering, and its behaviour would be undefined with this one.
  std::vector<CWarCorps*>& items = Items();
  for (std::size_t i = 0; i + 1 < items.size(); ++i)
    for (std::size_t j = i + 1; j < items.size(); ++j)
      if (GoesAhead(items[i], items[j])) std::swap(items[i], items[j]);
}

int CWarCorpsList::CollectAdjacent(CWarCorpsList& out, const CWarCorps* k, bool allOutOnly) const {
  out.RemoveAll();
  if (k == nullptr) return 0;
  CWarField& field = WarFieldOfBattle();
  for (u32 d = kWarNorth; d <= kWarWest; ++d) {
    // A fresh copy for each direction, because StepWarCell moves the point itself.
    CMapPoint p = k->Position();
    if (!StepWarCell(p, d)) continue;
    CWarFieldObject* occupant = field.Cell(p).Occupant();
    if (occupant == nullptr || occupant->Kind() != kWarObjectCorps) continue;
    CWarCorps* other = static_cast<CWarCorps*>(occupant);
    const CWarEdge* edge = field.EdgeAt(k->Position(), d);
    // Standing side by side is not enough: the neighbour must be an enemy, be on this list, and
    // share an edge with k that is open to contact.
    if (Find(other) < 0 || k->IsSameSide(other) || !edge || !edge->Has(CWarEdge::kOpenToContact)) continue;
    if (allOutOnly && !other->CanAllOutAttack()) continue;
    out.AddTail(other);
  }
  return out.GetCount();
}

int CWarCorpsList::CollectMarked(CWarCorpsList& out, u32 which) const {
  out.RemoveAll();
  for (CWarCorps* c : *this) {
    bool take = false;
    switch (which) {
      case 0: take = c->HasMark(CWarFieldObject::kMarkContactTarget); break;
      case 1: take = c->HasMark(CWarFieldObject::kMarkRangedTarget); break;
      case 2: take = c->HasMark(CWarFieldObject::kMarkMeleeTarget); break;
      // Contact targets once more, without those aboard ships or already burning.
      case 3: take = c->HasMark(CWarFieldObject::kMarkContactTarget) && !c->IsAboard() && !c->IsBurning(); break;
      default: break;
    }
    if (take) out.AddTail(c);
  }
  return out.GetCount();
}

int CWarCorpsList::CollectMarkedBeside(CWarCorpsList& out, const CMapPoint& p) const {
  out.RemoveAll();
  CWarField& field = WarFieldOfBattle();
  // The search flag must already be on the cell; without it the result is empty even if a marked
  // target stands next to it.
  if (!IsInsideWarField(p) || (field.Cell(p).SearchFlags() & kSearchBesideTarget) == 0) return 0;
  for (CWarCorps* c : *this) {
    if (!c->HasMark(CWarFieldObject::kMarkMeleeTarget) || WarCellDistance(c->Position(), p) != 1) continue;
    // The edge is taken from the target's cell towards p, so the direction is the reverse of the
    // strike.
    if (IsEdgePassable(field.EdgeAt(c->Position(), WarDirectionTo(c->Position(), p)), false)) out.AddTail(c);
  }
  return out.GetCount();
}

int CWarCorpsList::CollectActiveEnemies(CWarCorpsList& out, const CWarCorps* k) const {
  out.RemoveAll();
  // Corps of support armies get no targets. A null k passes this test and, belonging to no side,
  // collects every corps able to act.
  if (OfSupportArmy(k)) return 0;
  for (CWarCorps* c : *this)
    if (!c->IsSameSide(k) && c->CanAct(kActAtAll)) out.AddTail(c);
  return out.GetCount();
}

int CWarCorpsList::CollectBetrayalTargets(CWarCorpsList& out, const CWarCorps* k) const {
  out.RemoveAll();
  if (k == nullptr || OfSupportArmy(k)) return 0;
  // A player giving his own orders sees every possible target. For the computer, or a delegated
  // corps, the target's general must already be incited.
  const bool playerChooses = k->IsPlayerCorps() && !k->IsDelegated();
  for (CWarCorps* c : *this) {
    if (!c->IsBetrayalTarget(k)) continue;
    if (!playerChooses && !(c->CanAct(kActAtAll) && c->General() && c->General()->IsIncited())) continue;
    out.AddTail(c);
  }
  return out.GetCount();
}

int CWarCorpsList::CollectLeaving(CWarCorpsList& out) const {
  out.RemoveAll();
  for (CWarCorps* c : *this)
    if (c->IsLeaving()) out.AddTail(c);
  return out.GetCount();
}

CWarCorps* CWarCorpsList::LowestLoyalty() const {
  CWarCorps* best = nullptr;
  u32 lowest = 0;
  for (CWarCorps* c : *this) {
    const u32 loyalty = c->General() ? c->General()->Loyalty() : 0;
    // A corps without a general counts as loyalty 0. Each later equal may replace the one held on
    // a coin toss, so of three equals the last has the best chance.
    if (best == nullptr || loyalty < lowest || (loyalty == lowest && Random(2) == 0)) {
      best = c;
      lowest = loyalty;
    }
  }
  return best;
}

CWarCorps* CWarCorpsList::FindByNumber(u32 n) const {
  // Numbers are given within an army, so on a list of several armies this finds the first match,
  // not the only one.
  for (CWarCorps* c : *this)
    if (c->Number() == n) return c;
  return nullptr;
}

bool CWarCorpsList::AnyNeedsEncouragement(u32 threshold, bool excludeUncontrolled) const {
  for (const CWarCorps* c : *this)
    if (c->NeedsEncouragement(threshold, excludeUncontrolled)) return true;
  return false;
}

bool CWarCorpsList::AnyActiveEnemyOf(const CWarCorps* k) const {
  if (OfSupportArmy(k)) return false;
  for (const CWarCorps* c : *this)
    if (c->IsActiveEnemy(k)) return true;
  return false;
}

bool CWarCorpsList::AnyFreeAlly(const CWarCorps* k) const {
  for (const CWarCorps* c : *this)
    if (c != k && c->IsSameSide(k) && c->State() == CWarCorps::kNormal && !c->IsDone()) return true;
  return false;
}

bool CWarCorpsList::AnyMainOfSide(const CWarCorps* k) const {
  if (k == nullptr) return false;
  for (const CWarCorps* c : *this)
    if (c != k && c->IsSameSide(k) && (c->IsSupport() || !c->IsCommander())) return true;
  return false;
}

u16 CWarCorpsList::SoldiersOnField() const {
  u32 sum = 0;
  for (const CWarCorps* c : *this)
    if (c->IsStanding()) sum += c->Soldiers();
  return static_cast<u16>(sum);
}

bool CWarCorpsList::IsStrongerSide(const CWarCorps* k) const {
  if (k == nullptr) return false;
  u32 others = 0;
  // Sums the other corps on k's own side, each with its standard attack and no target. With others
  // of 400 and 450, k needs more than 850; equal strength is not enough.
  for (const CWarCorps* c : *this)
    if (c != k && c->IsSameSide(k)) others += c->CommandPower(c->StandardAttackCommand());
  return k->CommandPower(k->StandardAttackCommand()) > others;
}

void CWarCorpsList::SetDelegated(bool on) {
  for (CWarCorps* c : *this) c->SetFlag(CWarCorps::kDelegatedMask, on ? 1 : 0);
}

void CWarCorpsList::MarkAllLeaving() {
  for (CWarCorps* c : *this)
    if (c->IsOnField()) c->SetFlag(CWarCorps::kLeavingMask, 1);
}

void CWarCorpsList::AllLeaveField() {
  // Leaving may take corps out of this very list (the day order).
  const std::vector<CWarCorps*> corps = Items();
  for (CWarCorps* c : corps) c->LeaveField();
}

void CWarCorpsList::ClearSlots() {
  for (CWarCorps* c : *this) {
    // This empties the strategic army's own slot, so the soldiers are gone after the battle too.
    if (CArmyUnit* unit = c->ArmyUnit()) unit->TroopSlot(c->Number()).SoldiersField().Assign(0);
    // The cast reaches the field object's SetState, which the corps hides with its own, and so
    // clears the annihilated state rather than confusion.
    static_cast<CWarFieldObject*>(c)->SetState(0);
  }
}

void CWarCorpsList::ClearConfusion() {
  for (CWarCorps* c : *this)
    if (c->IsStanding())
      if (CArmyUnit* unit = c->ArmyUnit()) unit->TroopSlot(c->Number()).FlagRef().Set(0);
}

void CWarCorpsList::MoveToHead(CWarCorps* corps) {
  // A corps that is not on the list is not added.
  if (!Remove(corps)) return;
  InsertAt(0, corps);
}

bool CWarCorpsList::RemoveCorps(CWarCorps* corps, bool destroy) {
  if (!Remove(corps)) return false;
  // Reached only for a corps found on this list. Without destroy it stays alive, and other lists
  // may go on pointing to it.
  if (destroy) delete corps;
  return true;
}

void CWarCorpsList::DeleteAll() {
  std::vector<CWarCorps*> corps;
  // The list is emptied before the first delete, so it holds no dead pointers while the corps are
  // destroyed.
  corps.swap(Items());
  for (CWarCorps* c : corps) delete c;
}

// ---- armies ----

bool CWarArmyList::AddArmy(CUnit* unit, u32 entry, bool attackerSide, bool support) {
  // Units that are no army or have no leader are refused, and nothing is created.
  if (UnitKindOf(unit) != kUnitKindArmy || unit->Leader() == nullptr) return false;
  CWarArmy* army = new CWarArmy(unit, entry, attackerSide, support);
  // Keeps the main attacker first, the main defender next and support armies behind, whatever the
  // order of joining. Support S, defender D, then attacker A gives S, then D S, then A D S.
  if (support)
    AddTail(army);
  else if (attackerSide)
    InsertAt(0, army);
  else if (!IsEmpty() && GetAt(0)->IsMain())
    InsertAt(1, army);
  else
    InsertAt(0, army);
  return true;
}

CWarArmy* CWarArmyList::MainArmyOfSide(u32 side) const {
  for (CWarArmy* a : *this)
    if (a->IsMain() && a->Side() == side) return a;
  return nullptr;
}

bool CWarArmyList::AnyPlayerArmy() const {
  for (const CWarArmy* a : *this)
    if (a->General() && a->General()->IsUnderPlayer()) return true;
  return false;
}

int CWarArmyList::CollectBeaten(CWarArmyList& out) const {
  out.RemoveAll();
  for (CWarArmy* a : *this)
    if (a->IsBeaten()) out.AddTail(a);
  return out.GetCount();
}

bool CWarArmyList::AnyBetrayalCandidate(const CWarCorps* k) const {
  if (OfSupportArmy(k)) return false;
  for (const CWarArmy* a : *this)
    if (a->IsInBattle() && a->IsBetrayalCandidate(k)) return true;
  return false;
}

u8 CWarArmyList::PlayerSides() const {
  bool attackers = false;
  bool defenders = false;
  for (const CWarArmy* a : *this) {
    const CUnit* unit = a->General() ? a->General()->Unit() : nullptr;
    if (!unit || !unit->IsPlayerUnit()) continue;
    (a->IsAttackerSide() ? attackers : defenders) = true;
  }
  // Codes: 2 players on both sides, 1 attackers only, 0 defenders only, 255 none.
  if (attackers && defenders) return 2;
  if (attackers) return 1;
  return defenders ? 0 : 255;
}

void CWarArmyList::WithdrawMainOfSide(u32 side) {
  for (CWarArmy* a : *this)
    if (a->IsInBattle() && a->IsMain() && a->Side() == side) {
      // The first match ends the search, so one call withdraws at most one army.
      a->Withdraw();
      return;
    }
}

void CWarArmyList::WithdrawSide(const CWarArmy& a) {
  // The given army is passed over by address and stays in battle unless the caller withdraws it.
  for (CWarArmy* other : *this)
    if (other != &a && other->IsInBattle() && other->Side() == a.Side()) other->Withdraw();
}

void CWarArmyList::DeleteAll() {
  std::vector<CWarArmy*> armies;
  armies.swap(Items());
  for (CWarArmy* a : armies) delete a;
}

int ChooseBattleMusic() {
  CBattle& battle = g_World.Battle();
  // The siege is tested first, so the field type plays no part in it.
  if (battle.IsSiege()) return 11;
  if (const CWarField* field = battle.FieldField()) {
    const u8 type = field->FieldType();
    if (type == 0 || type == 1 || type == 19 || type == 70) return 12;
  }
  const CWarArmyList* armies = battle.ArmiesField();
  const u8 sides = armies ? armies->PlayerSides() : 255;
  // Track 9 needs a player among the attackers; with players only defending, or none at all, it is
  // 10.
  return sides == 1 || sides == 2 ? 9 : 10;
}
