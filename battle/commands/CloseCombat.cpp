// Close combat: the normal attack on a corps, the gate or the palace, the all-out attack of
// every corps around the target, and the charge, which turns into a normal attack when it does
// not break through.
#include "battle/Battle.h"
#include "battle/commands/WarOrderQueue.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/screen/BattleMessages.h"
#include "battle/screen/WarScreens.h"
#include "world/World.h"
#include "world/person/General.h"

namespace {

// Plays out the close-combat orders phase by phase, one switch case per call, with the phase and
// the work lists kept in the queue between calls. Phase 0 announces the blow and spends the
// attack, phase 1 settles the damage, and later phases clear beaten corps off the field and look
// for the end of the battle. Blows between corps draw their losses from CombatExchange, while an
// installation works out its own damage. An all-out attack without joiners, or a repelled charge
// whose corps still stands, changes the order's type and enters the normal attack at phase 1.
constexpr u32 kMessageTripledBlow = 3097;
constexpr u32 kMessageNormalAttack = 3101;
constexpr u32 kMessageAttackInstallation = 3102;
constexpr u32 kMessageAllOutAttack = 3103;
constexpr u32 kMessageChargeRepelled = 3104;
constexpr u32 kMessageCharge = 3105;
constexpr int kEffectBattleCry = 19;
constexpr u32 kFacingTestMask = CWarCorps::kActNormal | CWarCorps::kActNotBurning;

WarOrderArg Arg(const void* p) { return reinterpret_cast<WarOrderArg>(p); }

u32 Min10(u32 v) { return v < 10 ? v : 10; }

// A corps cannot lose more soldiers than it has. The callers pass losses that are already u16, so
// the smaller of the two values fits the cast.
u16 AtMost(u32 loss, u32 soldiers) { return static_cast<u16>(loss < soldiers ? loss : soldiers); }

// The acting corps and the field object it strikes, as the order carries them.
CWarCorps* TargetCorps(WarOrderArg target) {
  CWarFieldObject* o = reinterpret_cast<CWarFieldObject*>(target);
  return o && o->Kind() == kWarObjectCorps ? static_cast<CWarCorps*>(o) : nullptr;
}

// Both on the field: the first pass of a blow may go on.
bool CanStrike(const CWarCorps* target, const CWarCorps* corps) {
  return target != nullptr && corps != nullptr && target->IsOnField() && corps->IsOnField();
}

bool IsFieldInstallation(const CWarFieldObject* o) {
  return o != nullptr && WarFieldOfBattle().Installations().Find(o) >= 0;
}

// The target turns to face its attacker unless it burns or is out of order.
void TurnToAttacker(CWarCorps* target, const CWarCorps* corps) {
  if (target->CanAct(kFacingTestMask)) target->SetFacing(OppositeWarDirection(corps->Facing()));
}

void AfterBothHit(CWarOrderQueue& q) {
  CWarCorps* target = TargetCorps(q.CurrentArgument());
  CWarCorps* corps = q.ActingCorps();
  if (target) target->AfterHit(corps);
  if (corps) corps->AfterHit(target);
}

}  // namespace

// Here p is the power of the struck corps and q that of the attackers; first is the loss of the
// struck side, second that of the attackers. Each side's loss grows with the other's power, and
// the ratio k widens the gap between them. For a normal blow with p = 200 and q = 100, k is 200 /
// 101 = 1, so the attackers lose baseP + 15 * 8 = baseP + 120 and the target baseQ + 110 - 10 =
// baseQ + 100, before the caps.
CWarOrderQueue::CExchange CWarOrderQueue::CombatExchange(u32 p, u32 q, u32 command, u32 n) {
  u32 w = 15;
  u32 s0 = 110;
  u32 s1 = 10;
  u32 cap = 300;
  if (command == kOrderCharge) {
    w = 22;
    s0 = 165;
    s1 = 15;
    cap = 400;
  }
  if (n == 0) n = 1;
  // In an all-out attack only the base terms are divided by the number of attackers; k below still
  // compares the full powers.
  const u32 baseP = SoftCap(command == kOrderAllOutAttack ? p / n : p, 50);
  const u32 baseQ = SoftCap(command == kOrderAllOutAttack ? q / n : q, 50);
  u32 first = 0;
  u32 second = 0;
  if (p > q) {
    // The + 1 avoids a division by zero when the weaker side has no power. The limit of 10 keeps
    // s0 - s1 * k positive in unsigned arithmetic: at worst 110 - 100 = 10, or 165 - 150 = 15 for
    // a charge.
    const u32 k = Min10(p / (q + 1));
    second = baseP + w * (k + 7);
    first = baseQ + s0 - s1 * k;
  } else {
    const u32 k = Min10(q / (p + 1));
    first = baseQ + w * (k + 7);
    second = baseP + s0 - s1 * k;
  }
  CExchange e;
  e.first = static_cast<u16>(SoftCap(first, cap));
  // The attackers' loss in an all-out attack stays uncapped because it is a total for the whole
  // group, split up later by DistributeLosses.
  e.second = static_cast<u16>(command == kOrderAllOutAttack ? second : SoftCap(second, cap));
  return e;
}

void CWarOrderQueue::DoAttack(WarOrderArg target, CWarCorps* corps) {
  CWarFieldObject* o = reinterpret_cast<CWarFieldObject*>(target);
  // The field test applies to phase 0 only: once the blow has started, the remaining phases have
  // to run even if the corps no longer stands on the field.
  if (o == nullptr || corps == nullptr || (Phase() == 0 && !corps->IsOnField())) {
    SetPhase(0);
    return;
  }
  if (o->Kind() == kWarObjectCorps) {
    DoAttackCorps(static_cast<CWarCorps*>(o), corps);
  } else if (o->Kind() == kWarObjectInstallation && IsFieldInstallation(o)) {
    DoAttackInstallation(static_cast<CWarInstallation*>(o), corps);
  } else {
    SetPhase(0);
  }
}

void CWarOrderQueue::DoAttackCorps(CWarCorps* target, CWarCorps* corps) {
  CBattle& battle = g_World.Battle();
  switch (Phase()) {
    case 0: {
      m_untripled = false;
      // Returning without NextPhase leaves the order at phase 0, so nothing has been spent or
      // shown.
      if (!CanStrike(target, corps)) return;
      if (battle.IsShown()) ScrollBattleViewTo(corps, 0);
      corps->UseAttack();
      u32 message = kMessageNormalAttack;
      // The roll only picks the event and the words here. The power itself is tripled in phase 1,
      // and only if kPendingMask is set on the corps by then.
      if (corps->CounterReadyRoll()) {
        PlayEvent(kEventTripledBlow, 0, corps);
        message = kMessageTripledBlow;
      }
      ShowBattleTalkSound(corps->General(), message, corps->General(), target->General(), -1);
      PlayEvent(kEventNormalAttack, Arg(target), corps);
      NextPhase();
      return;
    }
    case 1: {
      const u32 p = target->CommandPower(kWarCommandNormalAttack, corps);
      u32 q = corps->CommandPower(kWarCommandNormalAttack);
      // Tripling uses up the pending flag. With p = 200 and q = 100 the target is the stronger
      // side; tripled to 300, q wins the comparison and the heavier loss moves to the target. When
      // m_untripled is set, the flag is left alone and stays on the corps.
      if (!m_untripled && corps->Has(CWarCorps::kPendingMask)) {
        q *= 3;
        corps->SetFlag(CWarCorps::kPendingMask, 0);
      }
      // Cleared after one use so that the next normal attack can be tripled again.
      m_untripled = false;
      const CExchange e = CombatExchange(p, q, kOrderNormalAttack);
      // The exchange was called with the target's power first, so e.first belongs to the target
      // and e.second to the attacker; swapping them would charge each side with the other's loss.
      const u16 lT = AtMost(e.first, target->Soldiers());
      const u16 lC = AtMost(e.second, corps->Soldiers());
      MoraleExchange(corps, lC, target, lT);
      target->ShockRoll(kWarCommandNormalAttack, lT, corps);
      corps->ShockRoll(kWarCommandNormalAttack, lC, target);
      TurnToAttacker(target, corps);
      PlayEvent(kEventHit, Arg(target), target);
      CollectStep();
      NextPhase();
      return;
    }
    case 2: RemoveStep(AfterBothHit, false); return;
    default: EndStep(target->Army(), corps->Army(), nullptr); return;
  }
}

// Ends the defence once the palace is down. The defenders' main army must withdraw first, since
// the next call gathers the leaving corps into m_corpsList; they are then taken off the field, and
// only after that is the end of the battle checked.
void CWarOrderQueue::PalaceFalls() {
  CBattle& battle = g_World.Battle();
  if (battle.ArmiesField()) battle.ArmiesField()->WithdrawMainOfSide(kSideDefenders);
  battle.AnyCorpsLeaving(m_corpsList);
  battle.AllLeaveFieldOf(m_corpsList);
  battle.CheckBattleEnd(nullptr, nullptr, nullptr);
  SetPhase(0);
}

void CWarOrderQueue::DoAttackInstallation(CWarInstallation* target, CWarCorps* corps) {
  CBattle& battle = g_World.Battle();
  switch (Phase()) {
    case 0:
      if (target == nullptr || corps == nullptr || !corps->IsOnField()) return;
      corps->UseAttack();
      if (battle.IsShown()) {
        ScrollBattleViewTo(corps, 0);
        ShowBattleTalkText(corps->General(), kMessageAttackInstallation, corps->General(), target->Name());
        PlayEvent(kEventNormalAttack, Arg(target), corps);
      }
      NextPhase();
      return;
    case 1:
      target->TakeAttack(*corps, kWarCommandNormalAttack);
      // The installation's hit: a list of it alone, as the hit display reads one without a corps.
      {
        // The list lives only until the end of this block, so the event must be finished with the
        // pointer when PlayEvent returns.
        CTypedPtrList<CWarFieldObject> hit;
        hit.AddTail(target);
        PlayEvent(kEventHit, Arg(&hit), nullptr);
      }
      // An installation with defence left ends the order here; further damage takes a new attack.
      if (target->Defence() > 0) {
        SetPhase(0);
        return;
      }
      PlayEvent(kEventInstallationFalls, Arg(target), corps);
      // Only the palace needs another phase, which leads to PalaceFalls. The fall of any other
      // installation ends the order at once.
      if (target->IsPalace())
        NextPhase();
      else
        SetPhase(0);
      return;
    default: PalaceFalls(); return;
  }
}

// Splits the attackers' total loss among them, giving the battle's current corps a double share.
// With three attackers and a total of 400 the divisor is 4: the current corps loses 200 and the
// other two 100 each. Integer division drops the remainder.
void CWarOrderQueue::DistributeLosses(CWarCorpsList& attackers, u16 total, CWarCorps* target, u16 targetLoss) {
  const u32 n = static_cast<u32>(attackers.GetCount());
  const CWarCorps* current = g_World.Battle().CurrentCorps();
  auto share = [&](const CWarCorps* x) {
    return static_cast<u16>((x == current ? 2u * total : total) / (n + 1));
  };
  // The first argument of TakeLosses depends on who came off worse: the side with the greater loss
  // gets at least 5, while the other's roll has 5 taken off and may be negative, hence the signed
  // cast. Equal losses count against the attackers.
  if (targetLoss > total) {
    for (CWarCorps* x : attackers) x->TakeLosses(static_cast<s16>(Random(6) - 5), share(x));
    if (target) target->TakeLosses(static_cast<s16>(Random(6) + 5), targetLoss);
  } else {
    if (target) target->TakeLosses(static_cast<s16>(Random(9) - 5), targetLoss);
    for (CWarCorps* x : attackers) x->TakeLosses(static_cast<s16>(Random(6) + 5), share(x));
  }
}

// Gathers the corps of the acting side around the target into m_corpsList and lets them strike as
// one. That list must hold just the attackers between phases, because phase 1 counts it for the
// shares and later phases walk it again.
void CWarOrderQueue::DoAllOutAttack(WarOrderArg target, CWarCorps* corps) {
  CBattle& battle = g_World.Battle();
  CWarCorps* t = TargetCorps(target);
  switch (Phase()) {
    case 0: {
      if (!CanStrike(t, corps)) return;
      CWarField& field = WarFieldOfBattle();
      m_corpsList.RemoveAll();
      // Looks at the four cells beside the target, skipping those off the field. The acting corps
      // is not added separately; it goes through the same tests as its neighbours.
      for (u32 d = 0; d < 4; ++d) {
        CMapPoint n = t->Position();
        if (!StepWarCell(n, d)) continue;
        CWarFieldObject* o = field.Cell(n).Occupant();
        if (o == nullptr || o->Kind() != kWarObjectCorps) continue;
        CWarCorps* x = static_cast<CWarCorps*>(o);
        // Standing next to the target is not enough: the edge between the two cells must also be
        // open to contact.
        const CWarEdge* edge = field.EdgeAt(t->Position(), d);
        if (edge == nullptr || !edge->Has(CWarEdge::kOpenToContact)) continue;
        if (!x->IsSameSide(corps) || !x->CanAllOutAttack()) continue;
        m_corpsList.AddTail(x);
        x->SetFacing(WarDirectionTo(x->Position(), t->Position()));
      }
      if (m_corpsList.IsEmpty()) {
        // No one to join: the blow goes on as one normal attack, its attack not used twice.
        if (battle.IsShown()) ScrollBattleViewTo(corps, 0);
        corps->UseAttack();
        // Phase 0 of the normal attack would clear this flag and spend a second attack, so the
        // order enters at phase 1. There the flag stops the tripling.
        m_untripled = true;
        SetCurrentType(kOrderNormalAttack);
        PlayEvent(kEventNormalAttack, target, corps);
        SetPhase(1);
        return;
      }
      corps->UseAttack();
      if (battle.IsShown()) ScrollBattleViewTo(corps, 0);
      PlayBattleEffect(kEffectBattleCry, true);
      ShowBattleTalkSound(corps->General(), kMessageAllOutAttack, corps->General(), t->General(), -1);
      StopBattleEffect(kEffectBattleCry);
      // The event wants the target at the head of the list. It is taken out again right after, or
      // phase 1 would count it as an attacker.
      m_corpsList.InsertAt(0, t);
      PlayEvent(kEventAllOutAttack, Arg(&m_corpsList), corps);
      m_corpsList.Items().erase(m_corpsList.Items().begin());
      NextPhase();
      return;
    }
    case 1: {
      const u32 n = static_cast<u32>(m_corpsList.GetCount());
      const u32 p = t->CommandPower(kWarCommandNormalAttack, corps);
      u32 s = 0;
      for (const CWarCorps* x : m_corpsList) s += x->CommandPower(kWarCommandNormalAttack);
      // With p = 300, a summed s of 600 and n = 3, the bases come from 100 and 200, while k is 600
      // / 301 = 1 from the full powers.
      const CExchange e = CombatExchange(p, s, kOrderAllOutAttack, n);
      const u16 lT = AtMost(e.first, t->Soldiers());
      const u16 total = e.second;
      DistributeLosses(m_corpsList, total, t, lT);
      for (CWarCorps* x : m_corpsList) {
        // Must follow the same formula as DistributeLosses, so that the shock is rolled on the
        // loss each corps was given. The two agree as long as corps is the battle's current corps.
        const u16 share = static_cast<u16>((x == corps ? 2u * total : total) / (n + 1));
        x->ShockRoll(kWarCommandAllOutAttack, share, t);
      }
      t->ShockRoll(kWarCommandAllOutAttack, lT, corps);
      TurnToAttacker(t, corps);
      // The target joins the list only for the hit display and is removed before the next phase
      // reads the attackers.
      m_corpsList.AddTail(t);
      PlayEvent(kEventHit, Arg(&m_corpsList), nullptr);
      m_corpsList.Items().pop_back();
      // Leaving corps go into a list of their own, as m_corpsList is still needed for AfterHit and
      // for the check at the end.
      if (battle.AnyCorpsLeaving(m_leavingList)) PlayEvent(kEventLeaveField, Arg(&m_leavingList), nullptr);
      NextPhase();
      return;
    }
    case 2: {
      u32 f = 0;
      if (battle.AnyCorpsLeaving(m_leavingList)) {
        battle.AllLeaveFieldOf(m_leavingList);
        f = 1;
      }
      t->AfterHit(corps);
      corps->AfterHit(t);
      for (CWarCorps* x : m_corpsList) x->AfterHit(t);
      // If the aftermath drives out further corps, the phase is not advanced: the next pass takes
      // them off the field at its top, and the order moves on only when a pass finds no one
      // leaving.
      if (battle.AnyCorpsLeaving(m_leavingList)) {
        PlayEvent(OrderWithVariant(kEventLeaveField, f), Arg(&m_leavingList), nullptr);
        return;
      }
      NextPhase();
      return;
    }
    default:
      battle.AnyCorpsLeaving(m_leavingList);
      battle.AllLeaveFieldOf(m_leavingList);
      battle.CheckBattleEnd(t->Army(), corps->Army(), &m_corpsList);
      m_leavingList.RemoveAll();
      SetPhase(0);
      return;
  }
}

// Rolls whether the charge breaks through. Success goes to phase 1 with the harsher charge figures
// of CombatExchange; failure costs the corps and, if it still stands, carries on as a normal
// attack.
void CWarOrderQueue::DoCharge(WarOrderArg target, CWarCorps* corps) {
  CBattle& battle = g_World.Battle();
  CWarCorps* t = TargetCorps(target);
  switch (Phase()) {
    case 0: {
      if (!CanStrike(t, corps)) return;
      if (battle.IsShown()) ScrollBattleViewTo(corps, 0);
      if (corps->State() == CWarCorps::kRampaging) battle.RevealAmbushers(corps);
      corps->UseAttack();
      const bool normal = corps->CanAct(CWarCorps::kActNormal);
      if (normal) {
        PlayBattleEffect(kEffectBattleCry, true);
        ShowBattleTalkSound(corps->General(), kMessageCharge, corps->General(), t->General(), -1);
        StopBattleEffect(kEffectBattleCry);
      } else if (t->IsHidden()) {
        // A corps that is not in its normal state charges without a word, and a hidden target is
        // uncovered so that the blow can be shown.
        t->SetFlag(CWarCorps::kHiddenMask, 0);
        PlayEvent(kEventHide, 0, t);
      }
      const CGeneral* general = corps->General();
      const u32 b = general ? general->Battle() : 0;
      const u32 m = corps->Morale();
      const u32 s = corps->Aptitude(4);
      const u32 angle = AttackAngleFactor(corps->Position(), t->Position(), t->Facing());
      // Burning weighs most, any other abnormal state of the target adds 1, and a normal target
      // adds nothing.
      const u32 k = t->IsBurning() ? 2 : (t->State() != CWarCorps::kNormal ? 1 : 0);
      const u32 terrain = t->Cell().EffectClass(0);
      // Multiplying before dividing keeps precision. With b = 60, m = 40 and s = 2 the first
      // factor is 100 * 7 * 10 / 100 = 70; if angle + k is 1 and terrain is 3, the chance is 70 *
      // 2 / 4 = 35.
      const u32 chance = ((b + m) * (s + 5) * 10 / 100) * (angle + k + 1) / (terrain + 1);
      // Limited before the cast, since a larger value would wrap in u16: 65536 would become 0.
      if (Chance(static_cast<u16>(chance < 0xFFFF ? chance : 0xFFFF))) {
        PlayEvent(kEventCharge, target, corps);
        NextPhase();
        return;
      }
      if (normal) ShowBattleTalkSound(t->General(), kMessageChargeRepelled, t->General(), corps->General(), -1);
      // Being repelled costs no soldiers, as the second argument is 0, but it may still bring the
      // corps down, which is why IsStanding is asked next.
      corps->TakeLosses(static_cast<s16>(Random(6) + 5), 0);
      if (corps->IsStanding()) {
        // Keeps the fallback blow from being tripled. The attack was already spent above, so the
        // normal attack's phase 0 is skipped.
        m_untripled = true;
        SetCurrentType(kOrderNormalAttack);
        PlayEvent(kEventNormalAttack, target, corps);
        SetPhase(1);
        return;
      }
      PlayEvent(kEventHit, 0, corps);
      if (battle.AnyCorpsLeaving(m_corpsList))
        PlayEvent(kEventLeaveField, Arg(&m_corpsList), nullptr);
      else
        m_corpsList.AddTail(corps);
      // The corps fell before any blow was exchanged, so phase 1 is passed over and only the
      // removal and the closing check remain.
      SetPhase(2);
      return;
    }
    case 1: {
      const u32 p = t->CommandPower(kWarCommandNormalAttack, corps);
      const u32 q = corps->CommandPower(kWarCommandNormalAttack);
      const CExchange e = CombatExchange(p, q, kOrderCharge);
      const u16 lT = AtMost(e.first, t->Soldiers());
      const u16 lC = AtMost(e.second, corps->Soldiers());
      MoraleExchange(corps, lC, t, lT);
      t->ShockRoll(kWarCommandCharge, lT, corps);
      corps->ShockRoll(kWarCommandCharge, lC, t);
      TurnToAttacker(t, corps);
      PlayEvent(kEventHit, target, t);
      CollectStep();
      NextPhase();
      return;
    }
    case 2: RemoveStep(AfterBothHit, false); return;
    default: EndStep(t->Army(), corps->Army(), nullptr); return;
  }
}
