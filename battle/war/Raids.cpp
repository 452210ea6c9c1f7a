/*
 * Settles an army's attack on a unit that does not fight. RaidNonCombatUnit announces the raid,
 * then CaptureRoll decides whether the target is caught. If it is, CaptureNonCombatUnit moves the
 * cargo through SeizeCargo or SeizeGoods and afterwards deals with the target's leader. The boxes
 * and speeches made here appear only when the raider or the target belongs to the player; the
 * outcome does not depend on them. Both int functions return 0 on every path, which
 * PrepareUnitBattle passes on as its own result.
 */
#include "battle/war/Raids.h"

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "battle/Battle.h"
#include "units/army/ArmyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/TransportUnit.h"
#include "world/city/City.h"
#include "world/map/CellRules.h"
#include "world/person/General.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr int kBoxSay = 8;
constexpr u32 kCityStoreMax = 50000;

void ShowBox(const char* text) { ShowGameMessage(text, kBoxSay, -1); }

// Who speaks for a unit without a leader: the lord of its home city, else the city's king.
CGeneral* SpeakerFor(const CUnit* unit) {
  // Without a home city there is no speaker, and the callers then leave the speech out.
  const CCity* city = unit->HomeCity();
  if (!city) return nullptr;
  return city->Lord() ? city->Lord() : city->OwnerKing();
}

// The sum is formed in 32 bits before the cap, so 45000 + 30000 gives 50000 instead of wrapping.
// The cap itself must fit in 16 bits.
u16 AddCapped(u32 a, u32 b, u32 cap) {
  const u32 sum = a + b;
  return static_cast<u16>(sum < cap ? sum : cap);
}

}  // namespace

int RaidNonCombatUnit(CArmyUnit* raider, CUnit* target) {
  if (!raider || !target) return 0;
  CGeneral* leader = raider->Leader();
  CGeneral* targetLeader = target->Leader();
  const bool announce = raider->IsPlayerUnit() || target->IsPlayerUnit();
  if (announce) {
    raider->CentreView(false);
    if (raider->IsPlayerUnit()) {
      ShowBox(targetLeader ? MessageTextPPSS(3017, leader, targetLeader, target->KindName(), "")
                           : MessageTextPN(3018, leader, target->Nation()));
    }
    if (target->IsPlayerUnit()) {
      ShowBox(targetLeader ? MessageTextPPSS(3019, targetLeader, leader, target->KindName(), "")
                           : MessageTextP(3020, leader));
    }
  }
  if (CaptureRoll(raider, target)) return CaptureNonCombatUnit(raider, target);

  if (announce) {
    if (leader) leader->Say(MessageTextP(3021, leader));
    if (targetLeader) {
      targetLeader->Say(MessageTextPP(3022, targetLeader, leader));
    } else if (CGeneral* speaker = SpeakerFor(target)) {
      speaker->Say(MessageTextPP(3023, speaker, leader));
    }
  }
  return 0;
}

// A raider with battle 80 against a transport leader with 60 has 60 / 2 = 30 to beat and passes 2
// * 50 = 100 to Chance; for a migration it is 60 / 3 = 20 and 120. A leaderless target counts as 1
// / 2 = 0, so any raider with some ability gets a roll. A leaderless raider fails unless the
// target is a work unit.
bool CaptureRoll(CArmyUnit* raider, CUnit* target) {
  const u8 kind = UnitKindOf(target);
  if (kind == kUnitKindWork) return true;
  const CGeneral* leader = raider->Leader();
  const CGeneral* targetLeader = target->Leader();
  const u32 a = leader ? leader->Battle() : 0;
  const u32 t = (targetLeader ? targetLeader->Battle() : 1u) / (kind == kUnitKindMigration ? 3u : 2u);
  // This also keeps the unsigned difference below from wrapping.
  if (a <= t) return false;
  return Chance(static_cast<u16>(2 * (a - t)));
}

int CaptureNonCombatUnit(CArmyUnit* raider, CUnit* target) {
  CGeneral* leader = raider->Leader();
  CGeneral* targetLeader = target->Leader();
  const u8 kind = UnitKindOf(target);
  const bool announce = raider->IsPlayerUnit() || target->IsPlayerUnit();
  if (announce) {
    theSoundManager.PlayEffect(19, FALSE, 1, 0);
    if (leader) {
      leader->Say(kind == kUnitKindWork ? MessageTextPP(3034, leader, targetLeader) : MessageTextP(3028, leader));
    }
    if (targetLeader) {
      targetLeader->Say(MessageTextPP(kind == kUnitKindWork ? 3036 : 3032, targetLeader, leader));
    } else if (CGeneral* speaker = SpeakerFor(target)) {
      speaker->Say(MessageTextPP(3037, speaker, leader));
    }
  }

  // The cargo is read from the target's own fields, so it has to be moved before the unit is
  // disbanded or its leader dealt with.
  if (kind == kUnitKindTransport || kind == kUnitKindMigration) {
    SeizeCargo(raider, target);
  } else if (kind == kUnitKindCaravan) {
    SeizeGoods(raider, static_cast<CCaravanUnit*>(target));
  }

  // Only a leaderless target is disbanded directly here; with a leader, the outcome is left to
  // TryEscape and HandleCaptive.
  if (!targetLeader) {
    target->Disband(false, true);
    return 0;
  }
  // Merit comes before the escape attempt, so it is earned even if the target's leader gets away.
  if (leader) leader->GainMerit(targetLeader, 0);
  if (targetLeader->TryEscape(raider, false, false)) {
    if (announce) ShowBox(MessageTextPP(3062, targetLeader, leader));
    return 0;
  }
  if (announce) {
    if (targetLeader->IsUnderPlayer()) {
      theSoundManager.PlayEffect(1, FALSE, 1, 0);
    } else if (raider->IsPlayerUnit()) {
      theSoundManager.PlayEffect(0, FALSE, 1, 0);
    }
    ShowBox(MessageTextPP(3063, targetLeader, leader));
  }
  // Aptitudes and specialties, unlike merit, grow only when the leader is actually caught.
  if (leader) {
    leader->GrowAptitudesAfterBattle(targetLeader, true);
    leader->LearnBattleSpecialties(targetLeader);
  }
  HandleCaptive(raider->HomeCity(), targetLeader, false, false, nullptr);
  return 0;
}

void SeizeCargo(CArmyUnit* raider, CUnit* target) {
  u16* gold = target->GoldCargoField();
  u16* food = target->FoodCargoField();
  CCity* home = raider->HomeCity();
  if (gold && home) home->GoldField() = AddCapped(home->Gold(), *gold, kCityStoreMax);
  if (food) {
    const u32 f = *food;
    // The test avoids an unsigned wrap when the raider already carries the maximum. With room for
    // 200 and a cargo of 500, the army takes 200 and 300 go to its home city.
    const u32 room = raider->Food() < CArmyUnit::kMaxFood ? CArmyUnit::kMaxFood - raider->Food() : 0u;
    const u32 taken = room < f ? room : f;
    raider->FoodField() = AddCapped(raider->Food(), taken, CArmyUnit::kMaxFood);
    if (f > taken && home) home->FoodRef() = AddCapped(home->Food(), f - taken, kCityStoreMax);
  }
  // The cargo is emptied even when nobody could take it: without a home city the gold and the
  // surplus food are lost, as is whatever exceeds the city's limit.
  if (gold) *gold = 0;
  if (food) *food = 0;
}

void SeizeGoods(CArmyUnit* raider, CCaravanUnit* caravan) {
  CCity* home = raider->HomeCity();
  if (home) {
    home->GoldField() = AddCapped(home->Gold(), caravan->Gold(), kCityStoreMax);
    // The kNoProduct marker must not be turned into a product index.
    if (caravan->Product() != CCaravanUnit::kNoProduct && caravan->Amount() > 0)
      home->AddProductStock(CProductIndex(caravan->Product()), caravan->Amount());
  }
  // The caravan is emptied in any case, so without a home city its money and goods are lost.
  caravan->GoldField() = 0;
  caravan->ProductField().Assign(CCaravanUnit::kNoProduct);
  caravan->AmountField().Assign(0);
}
