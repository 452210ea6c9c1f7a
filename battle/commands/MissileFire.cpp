// Missile fire: arrows at a corps; fire arrows, stones and cannon at a corps or at the gate or
// palace. A volley costs the shooter an attack; fire arrows and cannon may set the target alight.
#include "app/frame/Tarvas3App.h"
#include "battle/Battle.h"
#include "battle/commands/WarOrderQueue.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/screen/BattleMessages.h"
#include "battle/screen/WarScreens.h"
#include "units/Unit.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/person/General.h"

namespace {

// Carries out missile orders as small state machines: a handler reads Phase(), does one part of
// the order and sets the phase for its next run, going back to 0 when the order is finished. The
// Do methods sort targets by kind and pass corps to MissileCorps and installations to a handler of
// their own. Damage starts from MissileDamage at a corps, and from ThrownAtInstallation for stones
// and cannon at the gate or palace. Phase 0 checks the pointers and later phases use them
// unchecked, so the phases must run in order.
constexpr u32 kSpecialtyVolley = 8;
constexpr u32 kMessageSecondVolley = 3098;
constexpr u32 kMessageInstallationAlight = 3110;
constexpr u32 kMessageInstallationHolds = 3111;
constexpr u32 kMessageCorpsAlight = 3107;
constexpr int kEffectFire = 33;
constexpr u32 kHintBattleView = 23;
constexpr u32 kHintBurning = 1;
constexpr u32 kHintBurningFlags = 1;
constexpr u32 kFacingTestMask = CWarCorps::kActNormal | CWarCorps::kActNotBurning;

WarOrderArg Arg(const void* p) { return reinterpret_cast<WarOrderArg>(p); }

// Per command (6 arrows, 7 fire arrows, 8 stones, 9 cannon): the reach of the target's
// strength, the divisor, the shooter's command and the messages at a corps and an installation.
struct CMissileCommand {
  // The target's power is taken away from this, so a power at or above it removes the bonus in
  // MissileDamage. A target of power 160 leaves stones 20 and cannon 40 points to work with, while
  // arrows and fire arrows get no bonus.
  u32 reach;
  u32 divisor;
  u32 shooterCommand;
  u32 messageCorps;
  u32 messageInstallation;
};

const CMissileCommand& MissileCommand(u32 command) {
  static const CMissileCommand kTable[4] = {
      {120, 120, kWarCommandArchery, 3112, 0},
      {150, 120, kWarCommandArchery, 3113, 3114},
      {180, 80, kWarCommandCatapult, 3115, 3116},
      {200, 80, kWarCommandCannon, 3117, 3118},
  };
  // Rows follow the order of the command numbers, counted from kOrderArchery. A command outside
  // the range gets the arrow row instead of an index past the table.
  return kTable[command >= kOrderArchery && command <= kOrderCannon ? command - kOrderArchery : 0];
}

bool IsArrows(u32 command) { return command == kOrderArchery || command == kOrderFireArrows; }

CWarFieldObject* ObjectOf(WarOrderArg target) { return reinterpret_cast<CWarFieldObject*>(target); }

// The null and kind tests come first, so Find is asked about installations only. An installation
// that is not in the present field's list is refused, and the callers then end the order.
bool IsFieldInstallation(const CWarFieldObject* o) {
  return o != nullptr && o->Kind() == kWarObjectInstallation && WarFieldOfBattle().Installations().Find(o) >= 0;
}

// Gives null when there is no defending unit, so the talk that follows may have no speaker.
CGeneral* DefendersLeader() {
  CUnit* unit = g_World.Battle().DefendingUnit();
  return unit ? unit->Leader() : nullptr;
}

// MissileCorps hands this to RemoveStep as a callback, which is why target and shooter are taken
// from the queue and not from parameters.
void TargetAfterHit(CWarOrderQueue& q) {
  CWarFieldObject* o = ObjectOf(q.CurrentArgument());
  if (o && o->Kind() == kWarObjectCorps) static_cast<CWarCorps*>(o)->AfterHit(q.ActingCorps());
}

// The shooter's morale rises by 0..5.
void Heartened(CWarCorps* corps) {
  CArmyUnit* unit = corps->ArmyUnit();
  const u32 n = 5u - Random(6);
  if (unit) unit->RaiseSlotMorale(corps->Number(), n);
}

void InstallationAlight(CWarInstallation* target, CWarCorps* corps) {
  target->SetBurning(true);
  // The burning mark is set by now, so a battle that is not shown has the same outcome and skips
  // just the effect, the pane update and the talk.
  if (!g_World.Battle().IsShown()) return;
  PlayBattleEffect(kEffectFire, true);
  CTarvas3App::UpdatePanes(kHintBattleView, kHintBurning, target, kHintBurningFlags);
  CGeneral* leader = DefendersLeader();
  ShowBattleTalkText(leader, kMessageInstallationAlight, corps->General(), target->Name());
  StopBattleEffect(kEffectFire);
}

}  // namespace

// Adds a bonus to a base taken from the shooter's power a; the bonus shrinks as the target's power
// d nears the reach. With a = 40 and d = 60, arrows gain 60 * 40 / 120 = 20 and cannon 140 * 40 /
// 80 = 70. The difference is held at 0 because it is unsigned and would wrap for a d above the
// reach.
u16 CWarOrderQueue::MissileDamage(u32 command, u32 a, u32 d) {
  const CMissileCommand& c = MissileCommand(command);
  const u32 over = c.reach > d ? c.reach - d : 0;
  return static_cast<u16>(SoftCap(SoftCap(a, 50) + over * a / c.divisor, 400));
}

// The loss drops by an eighth of v per cell: all of v at distance 1, an eighth at 8, nothing from
// 9 on. With v = 100 at distance 3 it is 6 * 100 / 8 = 75, or 37 when halved. The steps are tested
// while still signed, since the cast would turn a negative number into a huge one.
u16 CWarOrderQueue::ArrowLoss(u16 v, int distance, bool halved) {
  const int steps = 9 - distance;
  if (steps <= 0) return 0;
  u32 loss = static_cast<u32>(steps) * v / 8;
  if (halved) loss /= 2;
  return static_cast<u16>(loss);
}

// Distance lowers the worst result but not the best, which stays at v / 2. With v = 100 at
// distance 4 the four rolls give 12, 25, 37 or 50. Distances 0 and 1 both count as 1, which keeps
// the division valid and leaves no spread.
u16 CWarOrderQueue::ThrownLoss(u16 v, int distance) {
  const u32 k = distance > 1 ? static_cast<u32>(distance) : 1u;
  const u32 r = Random(static_cast<u16>(k < 0xFFFF ? k : 0xFFFF));
  return static_cast<u16>((r + 1) * v / k / 2);
}

// ---- at a corps ----

void CWarOrderQueue::MissileVolley(CWarCorps* target, CWarCorps* corps, u32 command) {
  const CMissileCommand& c = MissileCommand(command);
  const u16 a = corps->CommandPower(c.shooterCommand);
  // The target answers with its archery power whichever missile is used; the shooter's power
  // depends on the command's table row.
  const u16 d = target->CommandPower(kWarCommandArchery, corps);
  const u16 v = MissileDamage(command, a, d);
  const int distance = WarCellDistance(corps->Position(), target->Position());
  u32 loss = IsArrows(command) ? ArrowLoss(v, distance, corps->Has(CWarCorps::kVolleyMask)) : ThrownLoss(v, distance);
  // Capped before MoraleExchange and ShockRoll, so both work with the same figure and it never
  // exceeds the soldiers present.
  if (loss > target->Soldiers()) loss = target->Soldiers();
  MoraleExchange(corps, 0, target, static_cast<u16>(loss));
  target->ShockRoll(command, loss, corps);
  if (target->CanAct(kFacingTestMask)) target->SetFacing(OppositeWarDirection(corps->Facing()));
  PlayEvent(kEventHit, 0, target);
  CollectStep();
  NextPhase();
}

// Plain arrows and stones use phases 0 to 3: opening, volley, after-hit check, end. Fire arrows
// and cannon put two fire phases behind the volley, which moves the check to 4 and the end to 5.
// The end may go back to phase 1 for a second volley, so phases 1 and up must bear running twice
// within one order.
void CWarOrderQueue::MissileCorps(CWarCorps* target, CWarCorps* corps, u32 command) {
  CBattle& battle = g_World.Battle();
  const CMissileCommand& c = MissileCommand(command);
  const bool fire = command == kOrderFireArrows || command == kOrderCannon;
  // The phases after the volley: fire (when it brings fire), the after-hit check, the end.
  const u32 phase = Phase();
  const u32 afterHit = fire ? 4 : 2;
  if (phase == 0) {
    // Returns before UseAttack, so an order whose shooter or target is no longer on the field
    // costs no attack.
    if (target == nullptr || corps == nullptr || !target->IsOnField() || !corps->IsOnField()) return;
    corps->UseAttack();
    const CGeneral* general = corps->General();
    // The flag means that a second volley is still owed. MissileVolley halves the arrow loss while
    // it is set; the last phase clears it before the second volley, which is therefore not halved
    // and does not lead to a third.
    if (IsArrows(command) && general && general->HasSpecialty(kSpecialtyVolley)) corps->SetFlag(CWarCorps::kVolleyMask, 1);
    if (battle.IsShown()) {
      ScrollBattleViewTo(corps, 0);
      ShowBattleTalkSound(corps->General(), c.messageCorps, corps->General(), target->General(), -1);
      PlayEvent(command, Arg(target), corps);
    }
    NextPhase();
  } else if (phase == 1) {
    MissileVolley(target, corps, command);
  } else if (fire && phase == 2) {
    RemoveStep(nullptr, true);
  } else if (fire && phase == 3) {
    // The corps gathered after the volley leave the field before the fire is rolled for, so the
    // IsStanding tests below see the state after those losses.
    battle.AllLeaveFieldOf(m_corpsList);
    if (corps->IsStanding() && target->IsStanding() && !target->IsBurning() &&
        IgniteChance(corps, target, command)) {
      target->SetMark(CWarFieldObject::kMarkBurning, true);
      target->SetFlag(CWarCorps::kDoneMask, 1);
      // The first figure is 3 to 5; the second, the number of soldiers lost, is 0, so catching
      // fire kills nobody by itself.
      target->TakeLosses(static_cast<s16>(Random(3) + 3), 0);
      PlayBattleEffect(kEffectFire, true);
      if (battle.IsShown()) CTarvas3App::UpdatePanes(kHintBattleView, kHintBurning, target, kHintBurningFlags);
      ShowBattleTalkSound(target->General(), kMessageCorpsAlight, target->General(), corps->General(), -1);
      StopBattleEffect(kEffectFire);
    }
    CollectStep();
    NextPhase();
  } else if (phase == afterHit) {
    RemoveStep(TargetAfterHit, false);
  } else {
    battle.AllLeaveFieldOf(m_corpsList);
    if (IsArrows(command) && corps->IsStanding() && corps->Has(CWarCorps::kVolleyMask) && target->IsStanding()) {
      corps->SetFlag(CWarCorps::kVolleyMask, 0);
      if (battle.IsShown()) {
        ShowBattleTalkSound(corps->General(), kMessageSecondVolley, corps->General(), target->General(), -1);
        PlayEvent(command, Arg(target), corps);
      }
      // Going back to phase 1 and not to 0 skips UseAttack, so both volleys together cost one
      // attack.
      SetPhase(1);
      return;
    }
    battle.CheckBattleEnd(target->Army(), corps->Army(), nullptr);
    // Needed when shooter or target fell to the first volley and the second never came: the flag
    // would otherwise stay on the corps after this order.
    if (IsArrows(command)) corps->SetFlag(CWarCorps::kVolleyMask, 0);
    SetPhase(0);
  }
}

void CWarOrderQueue::DoArchery(WarOrderArg target, CWarCorps* corps) {
  CWarFieldObject* o = ObjectOf(target);
  // Plain arrows have no handler for installations, so an order against the gate or palace ends
  // here without costing an attack.
  if (o == nullptr || o->Kind() != kWarObjectCorps) {
    SetPhase(0);
    return;
  }
  MissileCorps(static_cast<CWarCorps*>(o), corps, kOrderArchery);
}

// A target that is neither a corps nor an installation of the present field, null included, just
// resets the phase and no attack is spent.
void CWarOrderQueue::DoFireArrows(WarOrderArg target, CWarCorps* corps) {
  CWarFieldObject* o = ObjectOf(target);
  if (o && o->Kind() == kWarObjectCorps)
    DoFireArrowsCorps(static_cast<CWarCorps*>(o), corps);
  else if (IsFieldInstallation(o))
    DoFireArrowsInstallation(static_cast<CWarInstallation*>(o), corps);
  else
    SetPhase(0);
}

void CWarOrderQueue::DoStones(WarOrderArg target, CWarCorps* corps) {
  CWarFieldObject* o = ObjectOf(target);
  if (o && o->Kind() == kWarObjectCorps)
    DoStonesCorps(static_cast<CWarCorps*>(o), corps);
  else if (IsFieldInstallation(o))
    DoStonesInstallation(static_cast<CWarInstallation*>(o), corps);
  else
    SetPhase(0);
}

void CWarOrderQueue::DoCannon(WarOrderArg target, CWarCorps* corps) {
  CWarFieldObject* o = ObjectOf(target);
  if (o && o->Kind() == kWarObjectCorps)
    DoCannonCorps(static_cast<CWarCorps*>(o), corps);
  else if (IsFieldInstallation(o))
    DoCannonInstallation(static_cast<CWarInstallation*>(o), corps);
  else
    SetPhase(0);
}

void CWarOrderQueue::DoFireArrowsCorps(CWarCorps* target, CWarCorps* corps) { MissileCorps(target, corps, kOrderFireArrows); }
void CWarOrderQueue::DoStonesCorps(CWarCorps* target, CWarCorps* corps) { MissileCorps(target, corps, kOrderStones); }
void CWarOrderQueue::DoCannonCorps(CWarCorps* target, CWarCorps* corps) { MissileCorps(target, corps, kOrderCannon); }

// ---- at the gate or the palace ----

void CWarOrderQueue::DoFireArrowsInstallation(CWarInstallation* target, CWarCorps* corps) {
  CBattle& battle = g_World.Battle();
  // Phase 1 settles the matter: a hit sets the target alight and ends the order, a miss costs the
  // shooter. Phases 2 and 3 are reached only when a corps has to leave after such a miss. The
  // installation's Defence is not lowered here.
  switch (Phase()) {
    case 0:
      if (target == nullptr || corps == nullptr || !corps->IsOnField()) return;
      corps->UseAttack();
      if (battle.IsShown()) {
        ScrollBattleViewTo(corps, 0);
        ShowBattleTalkText(corps->General(), MissileCommand(kOrderFireArrows).messageInstallation, corps->General(),
                           target->Name());
        PlayEvent(kEventFireArrows, Arg(target), corps);
      }
      NextPhase();
      return;
    case 1:
      if (!CBattle::InstallationHitChance(corps, target, kOrderFireArrows)) {
        CGeneral* leader = DefendersLeader();
        ShowBattleTalk(leader, kMessageInstallationHolds, leader, corps->General(), target->Name());
        corps->TakeLosses(static_cast<s16>(Random(3) + 3), 0);
        if (battle.AnyCorpsLeaving(m_corpsList)) {
          PlayEvent(kEventLeaveField, Arg(&m_corpsList), nullptr);
          NextPhase();
        } else {
          SetPhase(0);
        }
        return;
      }
      Heartened(corps);
      InstallationAlight(target, corps);
      SetPhase(0);
      return;
    case 2: RemoveStep(nullptr, true); return;
    default: EndStep(nullptr, nullptr, nullptr); return;
  }
}

// Defence divides the blow in whole hundreds: 0 to 99 divides by 1, 100 to 199 by 2, 250 by 3.
// Power 60 without a siege specialty against 250 gives v = 60 * 4 / 3 = 80, and at distance 2 the
// damage is 20 or 40. With the specialty v is 120. The roll over the distance works as in
// ThrownLoss.
void CWarOrderQueue::ThrownAtInstallation(CWarInstallation* target, CWarCorps* corps, u32 command) {
  const CGeneral* general = corps->General();
  const u32 p = corps->CommandPower(MissileCommand(command).shooterCommand);
  const u32 s = general && general->HasSiegeSpecialty() ? 6 : 4;
  const u32 v = p * s / ((target->Defence() + 100u) / 100u);
  const int distance = WarCellDistance(corps->Position(), target->Position());
  const u32 k = distance > 1 ? static_cast<u32>(distance) : 1u;
  u32 damage = (Random(static_cast<u16>(k)) + 1u) * v / k / 2;
  // Capping lets Defence end at exactly 0, the value the callers test to see that the installation
  // has fallen.
  if (damage > target->Defence()) damage = target->Defence();
  target->ReduceDefence(damage);
  // The hit display reads a list when it has no corps: the installation alone.
  CTypedPtrList<CWarFieldObject> hit;
  hit.AddTail(target);
  PlayEvent(kEventHit, Arg(&hit), nullptr);
}

void CWarOrderQueue::DoStonesInstallation(CWarInstallation* target, CWarCorps* corps) {
  CBattle& battle = g_World.Battle();
  switch (Phase()) {
    case 0:
      if (target == nullptr || corps == nullptr || !corps->IsOnField()) return;
      corps->UseAttack();
      if (battle.IsShown()) {
        ScrollBattleViewTo(corps, 0);
        ShowBattleTalkText(corps->General(), MissileCommand(kOrderStones).messageInstallation, corps->General(),
                           target->Name());
        PlayEvent(kEventStones, Arg(target), corps);
      }
      NextPhase();
      return;
    case 1:
      ThrownAtInstallation(target, corps, kOrderStones);
      if (target->Defence() > 0) {
        SetPhase(0);
        return;
      }
      PlayEvent(kEventInstallationFalls, Arg(target), corps);
      // A fallen gate ends the order at once; a fallen palace needs one more phase, in which
      // PalaceFalls runs.
      if (target->IsPalace())
        NextPhase();
      else
        SetPhase(0);
      return;
    default: PalaceFalls(); return;
  }
}

void CWarOrderQueue::DoCannonInstallation(CWarInstallation* target, CWarCorps* corps) {
  CBattle& battle = g_World.Battle();
  switch (Phase()) {
    case 0:
      if (target == nullptr || corps == nullptr || !corps->IsOnField()) return;
      corps->UseAttack();
      if (battle.IsShown()) {
        ScrollBattleViewTo(corps, 0);
        ShowBattleTalkText(corps->General(), MissileCommand(kOrderCannon).messageInstallation, corps->General(),
                           target->Name());
        PlayEvent(kEventCannon, Arg(target), corps);
      }
      NextPhase();
      return;
    case 1:
      ThrownAtInstallation(target, corps, kOrderCannon);
      if (target->Defence() == 0) {
        PlayEvent(kEventInstallationFalls, Arg(target), corps);
        if (target->IsPalace()) {
          // Jumps over ignition and leaving straight to the default branch with PalaceFalls. A
          // fallen gate goes on to phase 2 instead and is ended there by the Defence test.
          SetPhase(5);
          return;
        }
      }
      NextPhase();
      return;
    case 2:
      // Nothing is rolled for a target that has fallen or already burns, so the shooter neither
      // gains morale nor pays for a miss.
      if (target->Defence() == 0 || target->IsBurning()) {
        SetPhase(0);
        return;
      }
      if (!CBattle::InstallationHitChance(corps, target, kOrderCannon)) {
        corps->TakeLosses(static_cast<s16>(Random(3) + 3), 0);
        if (battle.AnyCorpsLeaving(m_corpsList)) {
          PlayEvent(kEventLeaveField, Arg(&m_corpsList), nullptr);
          NextPhase();
        } else {
          SetPhase(0);
        }
        return;
      }
      Heartened(corps);
      InstallationAlight(target, corps);
      SetPhase(0);
      return;
    case 3: RemoveStep(nullptr, true); return;
    case 4: EndStep(nullptr, nullptr, nullptr); return;
    default: PalaceFalls(); return;
  }
}
