// The end of a battle written back to the strategic map: the generals' merit, the captives into
// the battle's person lists, a siege's damage to the city, a field battle's to the facility on
// the battle cell, and the losing nation.
#include "app/boxes/GameMessages.h"
#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/WarScreens.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Road.h"
#include "world/map/WorldMap.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

constexpr u32 kMessageUndecided = 3075;
constexpr u32 kMeritVictoryOver = 1;
constexpr u32 kMeritDefeated = 2;
constexpr u32 kMeritUndecided = 3;
constexpr u32 kNavalRise = 2;

CGeneral* GeneralOf(const CWarArmy* army) { return army ? army->General() : nullptr; }

}  // namespace

// Reads both main armies and the outcome once, then settles merit and captives army by army, then
// the city or the facility, and last the losing nation. Without an army list both main armies
// count as null.
void CBattle::WriteBack() {
  m_state = kBattleIdle;
  m_subState = kSubStateOrdersSet;
  CWarArmy* a = m_armies ? m_armies->MainArmyOfSide(kSideAttackers) : nullptr;
  CWarArmy* d = m_armies ? m_armies->MainArmyOfSide(kSideDefenders) : nullptr;
  const u8 outcome = Outcome();
  const bool water = g_World.Map().Cell(m_cell).IsWater();

  if (m_armies) {
    for (CWarArmy* army : *m_armies) {
      // The list for captives without the battle mark. It stays on no winner unless this army is
      // still in battle and on the winning side.
      u32 k = kOutcomeNoWinner;
      CGeneral* general = army->General();
      if (army->IsInBattle()) {
        CGeneral* opp = GeneralOf(army->IsAttackerSide() ? d : a);
        const bool winner = outcome != kOutcomeNoWinner && army->Side() == outcome;
        if (outcome == kOutcomeNoWinner) {
          if (general) general->GainMerit(opp, kMeritUndecided);
        } else if (winner) {
          army->CorpsList().ClearConfusion();
          if (general) {
            if (!army->Captives().IsEmpty()) {
              for (CGeneral* defeated : army->Captives()) general->GainMerit(defeated, kMeritDefeated);
            } else {
              general->GainMerit(opp, kMeritVictoryOver);
            }
          }
          k = army->Side();
        }
        const bool loser = outcome != kOutcomeNoWinner && !winner;
        // Not losing is enough, so an undecided battle on water raises the level for both sides,
        // and two such generals of one city raise it twice. From one below kMaxTechLevel the rise
        // of 2 ends on the cap.
        if (water && !loser && general)
          if (CCity* city = general->City()) {
            u8& level = city->TechLevelField(CCity::kTechNavigation);
            level = static_cast<u8>(level + kNavalRise < CCity::kMaxTechLevel ? level + kNavalRise : CCity::kMaxTechLevel);
          }
        if (CArmyUnit* unit = army->ArmyUnit()) unit->CompactSlots();
      }
      // Captives are handed over even by an army out of battle. A captive with the battle mark
      // goes to his captor's side whatever the outcome.
      for (CGeneral* captive : army->Captives())
        PersonList(captive->HasBattleMark() ? army->Side() : k).AddTail(captive);
    }
  }

  if (IsSiege()) {
    // What the palace and the gates have left together. A city with defence 500 against a sum of
    // 320 loses 180; against a sum of 600 it keeps its 500.
    u32 sum = 0;
    if (m_field)
      for (const CWarInstallation* inst : m_field->Installations())
        if (inst->Type() == CWarInstallation::kPalace || inst->Type() == CWarInstallation::kGate) sum += inst->Defence();
    if (CCity* city = g_World.Map().CitySiteAt(m_cell)) {
      // The city keeps what its palace and gate have left; never more than it had.
      if (city->Defence() > sum) city->ReduceDefense(city->Defence() - sum, false);
      city->ClampSoldiers();
      if (outcome == kOutcomeAttackersWon)
        for (CGeneral* person : city->Persons()) m_attackersCaptives.AddTail(person);
    }
  } else {
    DamageFieldFacility(a, d);
  }

  if (outcome == kOutcomeDefendersWon) {
    m_sideNation = a && a->General() ? a->General()->Nation() : nullptr;
  } else if (outcome == kOutcomeAttackersWon) {
    m_sideNation = d && d->General() ? d->General()->Nation() : nullptr;
  } else {
    m_sideNation = nullptr;
    if (!IsShown()) g_World.MapEffect().Stop();
    const bool anyPlayer = m_armies && m_armies->AnyPlayerArmy();
    if (!(g_World.Option(kOptionBriefInfo) != 0 && !anyPlayer)) ShowGameMessage(MessageText(kMessageUndecided), 8, -1);
  }
  if (IsShown() && m_animator) m_animator->Reset();
}

// Rolls whether the fight damages the facility. The better the politics of the generals that
// count, the smaller the chance; a missing general counts as politics 0.
void CBattle::DamageFieldFacility(CWarArmy* attackers, CWarArmy* defenders) {
  // The battle cell: the defenders' unit may be disbanded by now.
  const CMapPoint p = m_cell;
  const u8 kind = g_World.Map().FacilityKindAt(p);
  if (kind == kFacilityWall || kind == kFacilityNone) return;
  const CGeneral* ga = GeneralOf(attackers);
  const CGeneral* gd = GeneralOf(defenders);
  const s32 pa = ga ? ga->Politics() : 0;
  const s32 pd = gd ? gd->Politics() : 0;
  s32 chance = 0;
  // With politics 81 a defending winner gives (121 - 81) / 4 = 10 and an attacking winner 40 / 2 =
  // 20. Undecided, 81 and 61 average 71 and give 50 / 3 = 16.
  switch (Outcome()) {
    case kOutcomeDefendersWon: chance = (121 - pd) / 4; break;
    case kOutcomeAttackersWon: chance = (121 - pa) / 2; break;
    default: chance = (121 - (pa + pd) / 2) / 3; break;
  }
  // High politics can turn the chance negative, which the cast to u16 would make a huge number.
  if (!Chance(static_cast<u16>(chance > 0 ? chance : 0))) return;
  g_World.Map().DamageFacility(p, 1);
  // The kind was read before the damage, so a port that has just vanished is still recognised
  // here.
  if (kind == kFacilityPort && !g_World.Map().HasFacilityAt(p)) RebuildRoadLinks();
}
