// The computer corps decision: the runaway corps, the besieged commander calling a corps out
// of the castle, the tactic from the balance of forces and the food, and the danger map.
#include "battle/ai/WarAI.h"

#include "app/frame/Tarvas3App.h"
#include "battle/Battle.h"
#include "battle/ai/Tactics.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/WarScreens.h"
#include "units/army/ArmyUnit.h"
#include "world/city/City.h"
#include "world/World.h"

namespace {

constexpr u32 kHintNewCorps = 21;
constexpr u32 kHintNewCorpsTag = 2;
constexpr int kSoundCorpsRaised = 36;
constexpr u8 kCastleZone = 15;
// Serves both as the number of days from which the remaining ones are counted and as the food
// supply assumed when there is no army or it eats nothing.
constexpr u32 kDays = 10;

// The days the army's food lasts on the field: 10 for an army of fewer than 60 soldiers.
u32 DaysOfFood(const CWarArmy* army) {
  if (army == nullptr) return kDays;
  // One unit of food feeds 60 soldiers for a day, rounded down: 600 soldiers with 45 food need 10
  // a day and last 4 days. A missing army unit counts as no food, so it gives 0 days.
  const u32 n = army->CorpsList().SoldiersOnField() / 60u;
  const CArmyUnit* unit = army->ArmyUnit();
  if (n == 0) return kDays;
  return (unit ? unit->Food() : 0u) / n;
}

void RunTactic(CWarAIState& state, CWarCorps& corps, u32 tactic) {
  switch (tactic) {
    case 1: TacticAllOutAttack(state, corps); break;
    case 2: TacticStormCastle(state, corps); break;
    case 3: TacticSally(state, corps); break;
    case 4: TacticEngage(state, corps); break;
    case 5: TacticSkirmish(state, corps); break;
    case 6: TacticCautiousSiege(state, corps); break;
    case 7: TacticHoldCastle(state, corps); break;
    case 8: TacticWithdraw(state, corps); break;
    default: break;
  }
}

// The checks run in a fixed order, and each that applies ends the decision. The queue is emptied
// first, so nothing from an earlier decision is carried out with the new orders.
void Decide(CWarAIState* state, CWarCorps* corps) {
  CBattle& battle = g_World.Battle();
  CWarOrderQueue* queue = battle.Queue();
  if (state == nullptr || corps == nullptr || queue == nullptr) return;
  queue->Clear();
  // A corps that acts again unchanged would be given the same orders for ever: its day ends.
  if (state->RepeatsWithoutProgress(*corps)) {
    queue->Enqueue(kOrderStop, 0, corps);
    corps->SetFlag(CWarCorps::kDoneMask, 1);
    return;
  }
  // A corps out of control is moved before any tactic is considered, so neither the balance of
  // forces nor the food affects it.
  if (corps->TroopSlot().IsDisrupted() && corps->Has(CWarCorps::kRampageMask)) {
    state->MoveUncontrolledCorps(*corps);
    return;
  }
  const CWarArmy* army = corps->Army();
  // RaiseGarrisonCorps stands last because it changes the battle: it may run only for the
  // commander of the defenders' own army, not a supporting one, in a siege and with an attack
  // left.
  if (battle.IsSiege() && corps->AttacksLeft() != 0 && corps->IsCommander() && army != nullptr &&
      !army->IsAttackerSide() && !army->IsSupport() && state->RaiseGarrisonCorps(*corps))
    return;
  // This also rebuilds the danger map, which the tactic then reads through the same state, so it
  // must run before RunTactic.
  const u8 tactic = state->ChooseTactic(*corps);
  state->SetTactic(tactic);
  RunTactic(*state, *corps, tactic);
}

u8 Assess(CWarAIState* state, CWarCorps* corps, bool forAdvice) {
  if (corps == nullptr) return 4;
  // Without a state the marks go into a temporary danger map that is thrown away, and only the
  // tactic number is kept.
  if (state == nullptr) {
    CWarAIState scratch;
    return scratch.AssessForces(*corps, forAdvice);
  }
  return state->AssessForces(*corps, forAdvice);
}

constexpr CWarAIServices kDefaultAIServices = {Decide, Assess};

}  // namespace

CWarAIServices g_WarAIServices = kDefaultAIServices;
void ResetWarAIServices() { g_WarAIServices = kDefaultAIServices; }

void DecideCorpsAction(CWarAIState* state, CWarCorps* corps) { g_WarAIServices.m_decideCorpsAction(state, corps); }
// Goes through the table, so a replaced entry takes effect here. ChooseTactic calls the member
// function directly and is not affected by it.
u8 AssessForces(CWarAIState* state, CWarCorps* corps, bool forAdvice) {
  return g_WarAIServices.m_assessForces(state, corps, forAdvice);
}

bool CWarAIState::RepeatsWithoutProgress(const CWarCorps& k) {
  constexpr u32 kProgress = CWarCorps::kMovementLeftMask | CWarCorps::kAttacksLeftMask;
  // The day goes into the top four bits, so day 3 adds 0x30000000. A corps that stands still with
  // the same moves and attacks on the next day is then not taken for a repeat.
  const u32 flags = (k.Flags() & kProgress) | (static_cast<u32>(g_World.Battle().DayCounter()) << 28);
  const bool same = m_lastCorps == &k && m_lastFlags == flags && m_lastPosition == k.Position();
  // The record is overwritten on every call, so a second call within one decision would report a
  // repeat. The pointer is only compared, never followed.
  m_lastCorps = &k;
  m_lastFlags = flags;
  m_lastPosition = k.Position();
  return same;
}

u8 CWarAIState::ChooseTactic(CWarCorps& k) {
  CBattle& battle = g_World.Battle();
  // Needed even when the food rules replace its result, because it fills the danger map for the
  // tactics.
  u8 t = AssessForces(k, false);
  const bool siege = battle.IsSiege();
  if (!siege && k.BranchIndex() == 5) return 5;
  const u32 day = battle.DayCounter();
  // The test keeps the unsigned subtraction from wrapping to a huge number once day 10 is reached.
  const u32 daysLeft = day < kDays ? kDays - day : 0;
  const CWarArmyList* armies = battle.ArmiesField();
  const CWarArmy* enemy = armies && k.Army() ? armies->MainArmyOfSide(k.Army()->IsAttackerSide() ? 0u : 1u) : nullptr;
  const u32 own = DaysOfFood(k.Army());
  const u32 theirs = DaysOfFood(enemy);
  const u32 limit = daysLeft < 5 ? daysLeft : 5;
  const bool attacker = k.IsAttackerSide();
  // The side with more food waits if the enemy runs short within the limit: on day 3 the limit is
  // 5, so 8 days against 4 gives tactic 5, 6 or 7. Equal supplies go to the second branch, where 4
  // against 4 makes the corps attack with 1, 2 or 3. If nobody runs short, the balance of forces
  // stands.
  if (own > theirs) {
    if (theirs < limit) t = !siege ? 5 : attacker ? 6 : 7;
  } else if (own < limit) {
    t = !siege ? 1 : attacker ? 2 : 3;
  }
  // The food rules never give 8, so this only replaces a withdrawal that the balance called for:
  // supporting corps stay in the fight.
  if (k.IsSupport() && t == 8) t = siege ? 6 : 5;
  return t;
}

u8 CWarAIState::AssessForces(const CWarCorps& k, bool adviceOnly) {
  CBattle& battle = g_World.Battle();
  // The reset comes before the corps are counted and also happens for advice, so marks from the
  // previous assessment do not add up.
  FillDanger(kBaseDanger);
  u32 a = 0;
  u32 d = 0;
  if (const CWarCorpsList* list = battle.CorpsField())
    for (const CWarCorps* c : *list) {
      if (!c->IsOnField()) continue;
      const u32 command = c->IsSameSide(&k) ? c->StandardAttackCommand() : u32(kWarCommandNormalAttack);
      const u16 power = c->CommandPower(command);
      (c->IsAttackerSide() ? a : d) += power;
      // Hidden enemies still count in the sums above, but only visible ones mark the danger map.
      if (!adviceOnly && c->IsVisibleEnemy(&k)) MarkCorpsThreat(*c, power, true);
    }
  const bool siege = battle.IsSiege();
  const bool attacker = k.IsAttackerSide();
  if (siege && attacker)
    if (CWarInstallation* gate = WarFieldOfBattle().Gate(); gate != nullptr && !gate->IsGateOpen()) MarkGateThreat(*gate);
  return ClassifyForces(a, d, siege, attacker);
}

u8 ClassifyForces(u32 a, u32 d, bool siege, bool attackerSide) {
  static constexpr u8 kTable[5][4] = {{1, 8, 2, 7}, {4, 5, 2, 7}, {5, 1, 8, 3}, {5, 4, 6, 3}, {4, 4, 6, 7}};
  int row = 4;
  // Multiplying avoids a division by zero, and the extreme ratios are tested first. 300 attackers'
  // power against 100 gives row 1, and a defender in a siege reads column 3, tactic 7; 100 against
  // 300 gives row 3 and tactic 3. Two empty sums land in row 0.
  if (a >= 5 * d)
    row = 0;
  else if (a >= 2 * d)
    row = 1;
  else if (5 * a <= d)
    row = 2;
  else if (2 * a <= d)
    row = 3;
  const int column = (siege ? 2 : 0) + (attackerSide ? 0 : 1);
  return kTable[row][column];
}

void CWarAIState::MarkCorpsThreat(const CWarCorps& corps, u32 power, bool sign) {
  struct Offset {
    s8 x, y;
  };
  static constexpr Offset kOffsets[27] = {
      {0, 0},   {0, -1},  {0, -2},  {1, 0},   {-1, 0},  {0, -3}, {1, -1}, {2, 0},  {1, 1},
      {0, 1},   {-1, 1},  {-2, 0},  {-1, -1}, {0, -4},  {1, -3}, {1, -2}, {2, -1}, {3, 0},
      {2, 1},   {1, 2},   {0, 2},   {-1, 2},  {-2, 1},  {-3, 0}, {-2, -1}, {-1, -2}, {-1, -3}};
  // Each entry is the index after its ring's last offset, so the offsets must stay sorted by ring:
  // index 0 is ring 0, index 1 ring 1, 2 to 4 ring 2, 5 to 12 ring 3 and 13 to 26 ring 4.
  static constexpr int kRingEnds[5] = {1, 2, 5, 13, 27};
  const u32 direction = sign ? corps.Facing() : OppositeWarDirection(corps.Facing());
  const u32 base = power > 500 ? 12 : power > 300 ? 8 : power > 100 ? 6 : 4;
  int ring = 0;
  for (int i = 0; i < 27; ++i) {
    while (i >= kRingEnds[ring]) ++ring;
    // Integer division sets the fall-off: power 350 gives base 8, so the rings weigh 16, 8, 4, 2
    // and 2.
    const u32 weight = ring == 0 ? 2 * base : base / static_cast<u32>(ring);
    int dx = kOffsets[i].x;
    int dy = kOffsets[i].y;
    // The offsets are written with the front at negative y and are turned to the facing: the cell
    // ahead, (0, -1), becomes (1, 0) for east, (0, 1) for south and (-1, 0) for west.
    switch (direction) {
      case kWarEast: {
        const int t = dx;
        dx = -dy;
        dy = t;
        break;
      }
      case kWarSouth:
        dx = -dx;
        dy = -dy;
        break;
      case kWarWest: {
        const int t = dx;
        dx = dy;
        dy = -t;
        break;
      }
      default: break;
    }
    const CMapPoint p(static_cast<s16>(corps.Position().x + dx), static_cast<s16>(corps.Position().y + dy));
    if (!IsInsideWarField(p)) continue;
    const u16 v = Danger(p);
    // With sign false half the weight is taken off, behind the corps instead of ahead. A weight of
    // 1 then halves to 0 and changes nothing.
    SetDanger(p, sign ? static_cast<u16>(v + weight) : static_cast<u16>(v - weight / 2));
  }
}

bool CWarAIState::RaiseGarrisonCorps(CWarCorps& k) {
  CBattle& battle = g_World.Battle();
  CWarArmy* army = k.Army();
  CArmyUnit* unit = k.ArmyUnit();
  // Every refusal comes before the first change to the battle, so a false result lets Decide go on
  // to a normal tactic for the same corps.
  if (army == nullptr || unit == nullptr || unit->FilledSlotCount() >= CArmyUnit::kSlotCount) return false;
  CCity* city = unit->HomeCity();
  if (city == nullptr || city->Soldiers() < 100) return false;
  // The added 200 keeps the divisor from being zero and makes technology lower the price: levels
  // of 0 ask for 150 gold, two levels of 100 for 70.
  const u32 technology = city->TechLevel(CCity::kTechWeapons) + city->TechLevel(CCity::kTechTactics) + 200u;
  if (city->Gold() < 10u * (3000u / technology)) return false;
  CWarField& field = WarFieldOfBattle();
  CWarPointList cells;
  for (int i = 0; i < kWarCellCount; ++i) {
    const CWarCell& cell = field.Cell(i);
    if (cell.Zone() == kCastleZone && cell.IsCastleInterior() && cell.Occupant() == nullptr)
      cells.AddTailCopy(WarCellPoint(i));
  }
  if (cells.IsEmpty()) return false;
  u32 n = 0;
  // Takes the lowest number whose corps is absent, off the field, without morale or without
  // soldiers. Numbers start at 1, so 0 can mean that none is free.
  for (u32 i = 1; i <= CWarCorps::kMaxNumber && n == 0; ++i) {
    const CWarCorps* c = army->Corps(i);
    const CTroopSlot& slot = unit->TroopSlot(i);
    if (c == nullptr || !c->IsOnField() || slot.Morale() == 0 || !slot.HasSoldiers()) n = i;
  }
  if (n == 0) return false;
  CWarCorpsList inside;
  const bool enemiesInside = CollectEnemiesInside(k, nullptr, inside) > 0;
  if (!city->FillTroopSlotB(unit->TroopSlot(n), unit->Leader(), false, enemiesInside, true)) return false;
  CWarCorps* raised = army->RaiseCorps(n);
  CMapPoint cell;
  // The new corps goes to the free castle cell with the highest danger. The map is the one already
  // in the state, since Decide comes here before ChooseTactic rebuilds it.
  MostDangerousOtherCell(cells, k, cell);
  battle.PlaceCorps(cell, army, n);
  // The raised corps may already be in the list if its number was used before, and a second entry
  // would make AssessForces count its power twice.
  if (CWarCorpsList* day = battle.CorpsField(); day != nullptr && day->Find(raised) < 0) day->AddTail(raised);
  if (CWarOrderQueue* queue = battle.Queue()) queue->Clear();
  battle.SetSubState(kSubStateOrdersSet);
  k.UseAttack();
  if (battle.IsShown()) {
    if (CWarInfoDlg* info = battle.InfoDlg(); info != nullptr && info->IsSituationVisible()) info->SituationDlg().Refresh();
    CTarvas3App::UpdatePanes(kHintNewCorps, kHintNewCorpsTag, raised, static_cast<u32>(-1));
    if (CWarAnimator* animator = battle.AnimatorField()) animator->PlayBattleSoundAndWait(kSoundCorpsRaised);
  }
  return true;
}
