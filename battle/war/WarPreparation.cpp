// The preparation of an attack: counters, the battle score and the support units round the
// target.
#include "battle/war/WarPreparation.h"

#include <algorithm>
#include <cstdint>

#include "app/boxes/GameMessages.h"
#include "battle/Battle.h"
#include "battle/war/Raids.h"
#include "dialogs/WarReport.h"
#include "turn/PlayerSlot.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/CellRules.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

// Both counters stop at their caps: this one below the 16-bit limit, the king's at the largest
// 8-bit value, so neither wraps to 0.
constexpr u16 kMaxBattlesFought = 60000;
constexpr u8 kMaxKingBattles = 255;
constexpr int kPlainBox = 0;
constexpr int kNoSound = -1;

void CountBattle(CNation* nation) {
  if (!nation) return;
  u16& fought = nation->WarsFoughtField();
  if (fought < kMaxBattlesFought) ++fought;
  // The score is added even when the counter has reached its cap.
  AddBattleScore(nation);
}

// The leader of the unit is a king: his nation's battles fought by the king + 1.
void CountKingsBattle(const CUnit* unit) {
  const CGeneral* leader = unit ? unit->Leader() : nullptr;
  CNation* nation = unit ? unit->Nation() : nullptr;
  if (!leader || !nation || !leader->IsKing()) return;
  u8& fought = nation->WarsFoughtUnderKingField();
  if (fought < kMaxKingBattles) ++fought;
}

u16 ArmySoldiers(const CUnit* unit) {
  if (UnitKindOf(unit) != kUnitKindArmy) return 0;
  return static_cast<const CArmyUnit*>(unit)->SoldierCount();
}

// n fights for its partner's war: it leads a joint pact with the partner, whose target is foe,
// or the partner leads one with it and its own target is foe.
bool JoinsPactWar(const CNation* n, const CNation* partner, const CNation* foe) {
  if (!n || !partner || !foe) return false;
  // If n leads a pact with the partner and the partner's target is foe, n joins. The second case
  // is the same with the roles exchanged.
  if (n->LeadsPactWith(partner) && partner->Target() == foe) return true;
  return partner->LeadsPactWith(n) && n->Target() == foe;
}

// An army beside the target that may take a side: no confused troops, food left.
CArmyUnit* CandidateAt(const CMapPoint& cell) {
  CUnit* unit = g_World.Map().UnitAt(cell);
  if (UnitKindOf(unit) != kUnitKindArmy) return nullptr;
  auto* army = static_cast<CArmyUnit*>(unit);
  // A disrupted or unfed army is left out entirely: it is not offered in the dialog and does not
  // count as having stayed out.
  if (army->HasDisruptedTroops() || army->Food() == 0) return nullptr;
  return army;
}

// One side's choice: the player's dialog or the computer's own; the leader unit comes last.
void ChooseSide(int side, bool human, bool ally, CArmyUnit* attacker, CUnit* target, CUnit* leader,
                CUnitList& attackerCandidates, CUnitList& defenderCandidates, CUnitList& joined) {
  // The side picks the list to choose from, but the dialog receives both lists.
  CUnitList& candidates = side == 0 ? attackerCandidates : defenderCandidates;
  if (!candidates.IsEmpty()) {
    if (human) {
      // The notice is for a player whose unit stands by as an ally of another nation's fight.
      if (ally) ShowGameMessage(MessageTextP(3041, attacker->Leader()), kPlainBox, kNoSound);
      // The player's choice is not final: the computer units he picked are still asked by
      // ConfirmSupportUnits. The computer's own choice rolls WillJoin once, in ChooseSupportUnits.
      if (g_RunJoinWarDialog(side, target, attacker, attackerCandidates, defenderCandidates, joined) > 0)
        ConfirmSupportUnits(leader, joined);
    } else {
      ChooseSupportUnits(leader, candidates, joined);
    }
  }
  // The leader unit takes part once, at the end of its side.
  while (joined.Remove(leader)) {
  }
  // This happens even without candidates, so a joined list always holds at least the leader. The
  // counts in CollectParticipants subtract him on that basis.
  joined.AddTail(leader);
}

}  // namespace

// Called through this pointer so that the dialog can be replaced.
JoinWarDialogFn g_RunJoinWarDialog = RunJoinWarDialog;
CPreparationTally g_PreparationTally;

// Returns 0 when no battle follows, which includes all raids; otherwise the result of
// CollectParticipants. The participants are cleared first, so a raid leaves the list empty.
int PrepareUnitBattle(CArmyUnit* attacker, CUnit* target, CUnitList& participants) {
  participants.RemoveAll();
  if (!attacker || !target) return 0;
  switch (UnitKindOf(target)) {
    case kUnitKindArmy:
      break;
    case kUnitKindTransport:
    case kUnitKindWork:
    case kUnitKindCaravan:
    case kUnitKindMigration:
      return RaidNonCombatUnit(attacker, target);
    default:
      return 0;
  }
  // Counting starts after the switch, so raids do not add to the nations' battles.
  CountBattle(attacker->Nation());
  CountBattle(target->Nation());
  CountKingsBattle(attacker);
  CountKingsBattle(target);
  const int result = CollectParticipants(attacker, target, participants);
  g_BattleScore.Init();
  if (result != 0) {
    const BattlePowers powers =
        SumBattlePowers(attacker->Nation(), participants, false, IsSeaAt(target->Position()));
    SetBattleScore(attacker, target, powers);
  }
  return result;
}

// Returns 2 when there is no army to fight, and 1 when a defender was raised and the sides are
// collected.
int PrepareCityBattle(CArmyUnit* attacker, CCity* city, CUnitList& participants) {
  participants.RemoveAll();
  if (!attacker || !city) return 2;
  // Both nations count the attack before a defender is sought, so an undefended city counts as a
  // battle too.
  CountBattle(attacker->Nation());
  CountBattle(city->OwnerNation());
  CountKingsBattle(attacker);
  CWarReport& report = g_World.WarReport();
  report.Begin(attacker->HomeCity(), city);
  report.SetAttackerGeneral(attacker->Leader());
  g_BattleScore.Init();
  // A city without generals skips RaiseCityDefender altogether, and with it the disbanding of the
  // armies inside.
  CArmyUnit* defender = city->GeneralCount() == 0 ? nullptr : RaiseCityDefender(city);
  if (!defender) {
    report.SetOdds(CWarReport::kAttackerFarStronger);
    ++g_PreparationTally.undefendedCities;
    return 2;
  }
  ++g_PreparationTally.defendersRaised;
  // Whether a king defends is known only once the army has been raised, so this count comes later
  // than the attacker's.
  CountKingsBattle(defender);
  report.SetDefenderGeneral(defender->Leader());
  const int result = CollectParticipants(attacker, defender, participants);
  const BattlePowers powers = SumBattlePowers(attacker->Nation(), participants, true, false);
  // The report needs strictly more than five times the power, while SetBattleScore already takes
  // exactly five times: 5000 against 1000 changes the rating but sets no odds here.
  if (std::uint64_t(powers.attackers) > 5 * std::uint64_t(powers.defenders))
    report.SetOdds(CWarReport::kAttackerFarStronger);
  else if (std::uint64_t(powers.defenders) > 5 * std::uint64_t(powers.attackers))
    report.SetOdds(CWarReport::kDefenderFarStronger);
  SetBattleScore(attacker, defender, powers);
  return result;
}

int CollectParticipants(CArmyUnit* attacker, CUnit* target, CUnitList& participants) {
  participants.RemoveAll();
  if (!attacker || !target) return 1;
  CNation* nA = attacker->Nation();
  CNation* nT = target->Nation();
  bool aHuman = attacker->IsPlayerUnit();
  bool tHuman = target->IsPlayerUnit();
  bool aAlly = false;
  bool tAlly = false;
  CUnitList attackerCandidates;  // LA
  CUnitList defenderCandidates;  // LT
  // Each direction starts again from the target's own cell, so the four neighbours are checked
  // rather than a path.
  for (u32 d = 0; d < 4; ++d) {
    CMapPoint cell = target->Position();
    StepMapPoint(cell, d);
    CArmyUnit* unit = CandidateAt(cell);
    if (!unit || unit == target) continue;
    CNation* n = unit->Nation();
    // The target's side is tested first, so a unit whose pacts would fit both sides becomes a
    // defender's candidate.
    if (n && (n == nT || JoinsPactWar(n, nT, nA))) {
      defenderCandidates.AddTail(unit);
      // One player's unit among the candidates hands that side's choice to the player, even if the
      // leader unit is a computer's.
      if (unit->IsPlayerUnit()) {
        tHuman = true;
        if (n != nT) tAlly = true;
      }
    } else if (unit != attacker && n && (n == nA || JoinsPactWar(n, nA, nT))) {
      attackerCandidates.AddTail(unit);
      if (unit->IsPlayerUnit()) {
        aHuman = true;
        if (n != nA) aAlly = true;
      }
    }
  }

  CUnitList attackersJoined;  // JA
  CUnitList defendersJoined;  // JT
  // Both sides are settled before any friendship changes, so the rolls in WillJoin use the values
  // from before this battle.
  ChooseSide(0, aHuman, aAlly, attacker, target, attacker, attackerCandidates, defenderCandidates, attackersJoined);
  ChooseSide(1, tHuman, tAlly, attacker, target, target, attackerCandidates, defenderCandidates, defendersJoined);

  // Only third nations are affected. Joining the attacker brings +1 with him and -1 with the
  // target; staying out costs 1 with the attacker.
  for (CUnit* unit : attackerCandidates) {
    CNation* n = unit->Nation();
    if (!n || n == nA || n == nT) continue;
    if (attackersJoined.Find(unit) >= 0) {
      if (nA) nA->AddFriendship(n, 1);
      if (nT) nT->ReduceFriendship(n, 1);
    } else if (nA) {
      nA->ReduceFriendship(n, 1);
    }
  }
  for (CUnit* unit : defenderCandidates) {
    CNation* n = unit->Nation();
    // On the target's side, staying out has no price; only those who joined change their
    // friendships.
    if (!n || n == nA || n == nT || defendersJoined.Find(unit) < 0) continue;
    if (nA) nA->ReduceFriendship(n, 1);
    if (nT) nT->AddFriendship(n, 1);
  }

  const int candidates = attackerCandidates.GetCount() + defenderCandidates.GetCount();
  // The 2 stands for the two leader units. With three candidates and two units in each joined
  // list, 4 - 2 = 2 have joined and 1 stayed out.
  const int joined = attackersJoined.GetCount() + defendersJoined.GetCount() - 2;
  g_PreparationTally.attackerSupports += static_cast<u32>(attackersJoined.GetCount() - 1);
  g_PreparationTally.defenderSupports += static_cast<u32>(defendersJoined.GetCount() - 1);
  g_PreparationTally.stayedOut += static_cast<u32>(candidates - joined);

  for (CUnit* unit : attackersJoined) participants.AddTail(unit);
  for (CUnit* unit : defendersJoined) participants.AddTail(unit);
  return 1;
}

bool WillJoin(CUnit* candidate, CUnit* leader) {
  if (!candidate || !leader) return false;
  if (candidate->IsPlayerUnit()) return true;
  const CNation* own = candidate->Nation();
  const CNation* theirs = leader->Nation();
  // Units of the same nation join without a roll, whatever their strength. Two units without a
  // nation also pass this test.
  if (own == theirs) return true;
  const int sc = ArmySoldiers(candidate);
  // A leader unit without soldiers counts as one.
  const int sl = std::max<int>(ArmySoldiers(leader), 1);
  const int f = own && theirs ? own->Friendship(theirs) : 0;
  if (sc < 1000) return false;
  int p = 0;
  // With friendship 50, a candidate of 3000 beside a leader of 5000 gets 500 - 20 = 480; one of
  // 9000 beside 3000 gets 400 - 30 = 370. The deduction for a small army disappears from 5000
  // soldiers on.
  if (sc < sl)
    p = std::max(10 * f - std::max(50 - sc / 100, 0), 0);
  else
    p = std::max(8 * f - 10 * (sc / sl), 0);
  // The value is limited before the cast, so a large one is not cut down to a small chance.
  return Chance(static_cast<u16>(std::min(p, 0xFFFF)));
}

void ChooseSupportUnits(CUnit* leader, const CUnitList& candidates, CUnitList& out) {
  // Units are appended; out is not cleared first.
  for (CUnit* unit : candidates)
    if (unit != leader && WillJoin(unit, leader)) out.AddTail(unit);
}

int ConfirmSupportUnits(CUnit* leader, CUnitList& chosen) {
  // The loop runs over a copy because refusing units are removed from chosen on the way.
  const CUnitList asked = chosen;
  for (CUnit* unit : asked) {
    if (unit == leader || unit->IsPlayerUnit()) continue;
    if (WillJoin(unit, leader)) {
      // Support from the leader's own nation needs no words of agreement.
      if (unit->Nation() != leader->Nation()) SupportUnitAgrees(leader, unit);
    } else {
      SupportUnitRefuses(leader, unit);
      chosen.Remove(unit);
    }
  }
  return chosen.GetCount();
}

void SupportUnitAgrees(CUnit* leader, CUnit* unit) {
  CGeneral* them = leader->Leader();
  CGeneral* speaker = unit->Leader();
  // A leaderless unit makes no speech, but the box below is still shown.
  if (speaker) speaker->Say(MessageTextPP(3042, speaker, them));
  ShowGameMessage(MessageTextPP(3045, them, speaker), 8, kNoSound);
}

void SupportUnitRefuses(CUnit* leader, CUnit* unit) {
  CGeneral* speaker = unit->Leader();
  if (speaker) speaker->Say(MessageTextPP(3043, speaker, leader->Leader()));
}
