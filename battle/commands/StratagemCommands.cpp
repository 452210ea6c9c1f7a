// The stratagems: assassins sent after an enemy commander, confusion thrown into an enemy
// corps and its neighbours, the ambush, the betrayal of an enemy support army's general and
// the encouragement of the own army.
#include <cstdint>

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "battle/Battle.h"
#include "battle/commands/WarOrderQueue.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/screen/BattleMessages.h"
#include "battle/screen/WarScreens.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

// Resolves stratagem orders given to an acting corps, some aimed at another corps and some at its
// own side. The chance functions work out a figure without changing anything; the Do methods roll
// against it, apply the outcome and use Phase() where an event has to play before the result is
// finished. Phase 0 validates the target, and later phases take the same pointer from the order
// again without a check. Betrayal and encouragement fill m_corpsList for their event, and
// encouragement reads it again in its second phase.
constexpr u32 kMessageAssassins = 3121;
constexpr u32 kMessageAssassinated = 3122;
constexpr u32 kMessageAssassinsFailed = 3123;
constexpr u32 kMessageConfusion = 3127;
constexpr u32 kMessageConfused = 3128;
constexpr u32 kMessageCorpsConfused = 3129;
constexpr u32 kMessageConfusionSpreads = 3130;
constexpr u32 kMessageConfusionFailed = 3131;
constexpr u32 kMessageAmbush = 3132;
constexpr u32 kMessageBetrayal = 3133;
constexpr u32 kMessageBetrays = 3134;
constexpr u32 kMessageChangedSides = 3135;
constexpr u32 kMessageBetrayalFailed = 3136;
constexpr u32 kMessageEncouragement = 3139;
constexpr u32 kMessageEncouraged = 3140;
constexpr u32 kMessageBackInOrder = 3141;
constexpr u32 kMessageNobodyEncouraged = 3142;
constexpr u32 kMessagePupilFollows = 9387;
constexpr int kEffectAssassinsFailed = 1;
constexpr int kEffectAssassinated = 3;
constexpr int kSoundConfused = 37;
constexpr int kEffectEncouragement = 38;
constexpr int kSoundPupil = 1;
constexpr int kNoSound = -1;
constexpr int kBoxKind = 8;
constexpr u32 kLowLoyalty = 29;
// A neighbour has to pass all three tests before confusion can spread to it.
constexpr u32 kOrderlyAndVisible = CWarCorps::kActNotBurning | CWarCorps::kActNormal | CWarCorps::kActNotHidden;

WarOrderArg Arg(const void* p) { return reinterpret_cast<WarOrderArg>(p); }

// The target of a stratagem: a corps on the field.
CWarCorps* TargetCorps(WarOrderArg target) {
  CWarFieldObject* object = reinterpret_cast<CWarFieldObject*>(target);
  if (object == nullptr || object->Kind() != kWarObjectCorps) return nullptr;
  CWarCorps* corps = static_cast<CWarCorps*>(object);
  return corps->IsOnField() ? corps : nullptr;
}

bool OnField(const CWarCorps* corps) { return corps && corps->IsOnField(); }

void RaiseMorale(CWarCorps* corps, u32 n) {
  if (CArmyUnit* unit = corps->ArmyUnit(); unit && n > 0) unit->RaiseSlotMorale(corps->Number(), n);
}

u32 PoliticsAndWits(const CGeneral* g) { return g ? static_cast<u32>(g->Politics()) + g->Wits() : 0u; }

// Guards the narrowing to u16, where 65536 would turn into 0. It does not hold the figure to 100.
u16 Percent(u32 p) { return static_cast<u16>(p < 0xFFFF ? p : 0xFFFF); }

}  // namespace

// ---- the chances ----

u16 CWarOrderQueue::AssassinationChance(const CWarCorps* c, const CWarCorps* t) {
  if (c == nullptr || t == nullptr) return 0;
  const u32 own = c->CommandPower(kWarCommandAssassination, nullptr);
  const u32 theirs = t->CommandPower(kWarCommandAssassination, c);
  // Powers of 100 against 50 give 150 * 20 / 150 = 20. The constants keep some chance for a corps
  // without power and the divisor above 0.
  return Percent((own + 50u) * 20u / (theirs + 100u));
}

u16 CWarOrderQueue::ConfusionChance(const CWarCorps* c, const CWarCorps* t) {
  if (c == nullptr || t == nullptr) return 0;
  const u32 own = PoliticsAndWits(c->General());
  const u32 theirs = PoliticsAndWits(t->General());
  const u32 morale = t->Morale() < 100 ? 100u - t->Morale() : 0u;
  // With 200 soldiers, morale 60 and a lead of 40 in politics and wits, this is (20 + 40 + 40) / 4
  // + 1 = 26, or 13 for a commander's corps. A general who is behind counts as level, since the
  // unsigned difference would wrap.
  u32 p = (t->Soldiers() / 10u + morale + (own > theirs ? own - theirs : 0u)) / 4u + 1u;
  if (t->IsCommander()) p /= 2;
  return Percent(p);
}

u16 CWarOrderQueue::ConfusionSpreadChance(const CWarCorps* x) {
  if (x == nullptr) return 0;
  const u32 morale = x->Morale() < 100 ? 100u - x->Morale() : 0u;
  // The generals play no part here: 200 soldiers at morale 60 give (20 + 40) / 2 + 1 = 31. The
  // result is at least 1.
  return Percent((x->Soldiers() / 10u + morale) / 2u + 1u);
}

u16 CWarOrderQueue::BetrayalChance(const CWarCorps* c, const CWarCorps* t) {
  const CGeneral* cg = c ? c->General() : nullptr;
  const CGeneral* tg = t ? t->General() : nullptr;
  // The acting general's city is required because DoBetrayal passes it to Defect.
  if (cg == nullptr || tg == nullptr || cg->City() == nullptr) return 0;
  if (tg->FormerNation() != nullptr && tg->FormerNation() == cg->Nation()) return 0;
  // A main army's general never changes sides: his side would be left with two main armies.
  if (t->Army() == nullptr || t->Army()->IsMain()) return 0;
  const u32 k = static_cast<u8>(6u - tg->StatusClass());
  const u32 l = tg->Loyalty() < 99 ? 100u - tg->Loyalty() : 1u;
  // Wide: a damaged year count must not wrap.
  const std::uint64_t y = tg->YearsOfService();
  // Service counts by its square: 4 years leave 84 points, and from 10 years on nothing is left.
  const u32 s = y * y < 100 ? static_cast<u32>(100 - y * y) : 0u;
  const u32 v = cg->Wits() + s + l;
  u32 divisor = 15 * k;
  // The first case that fits sets the divisor, so a general bound to the acting general's king
  // gets 10 * k even at very low loyalty. Take wits 80, 4 years and loyalty 70: v = 80 + 84 + 30 =
  // 194. With k = 3 that gives 194 / 45 = 4 in the ordinary case and 194 / 5 = 38 when incited.
  if (tg->IsIncited())
    divisor = k + 2;
  else if (tg->IsBoundTo(cg))
    divisor = 5 * k;
  else if (cg->King() && tg->IsBoundTo(cg->King()))
    divisor = 10 * k;
  else if (tg->Loyalty() <= kLowLoyalty)
    divisor = 5 * k;
  // k is 0 for status class 6, which makes most of the divisors above 0 as well; 1 takes its
  // place.
  return Percent(v / (divisor > 0 ? divisor : 1u));
}

// ---- assassination ----

void CWarOrderQueue::DoAssassination(WarOrderArg target, CWarCorps* c) {
  CBattle& battle = g_World.Battle();
  CWarCorps* t = reinterpret_cast<CWarCorps*>(target);
  if (Phase() == 0) {
    t = TargetCorps(target);
    if (t == nullptr || !OnField(c)) return;
  }
  CGeneral* cg = c->General();
  CGeneral* tg = t->General();
  switch (Phase()) {
    case 0:
      c->UseAttack();
      if (battle.IsShown()) {
        ScrollBattleViewTo(c, 0);
        ShowBattleTalkSound(cg, kMessageAssassins, cg, tg, kNoSound);
      }
      // A successful roll changes nothing yet: the losses on both sides are worked out in phase 1,
      // after this event.
      if (Chance(AssassinationChance(c, t))) {
        PlayEvent(kEventNormalAttack, Arg(t), c);
        NextPhase();
        break;
      }
      PlayBattleEffect(kEffectAssassinsFailed, false);
      ShowBattleTalkSound(tg, kMessageAssassinsFailed, tg, cg, kNoSound);
      c->TakeLosses(static_cast<s16>(5 - Random(6)), 0);
      if (!c->IsLeaving()) {
        // The assassins are found out: the corps fights it out as a normal attack.
        SetPhase(1);
        // The order changes type in mid-course. Together with phase 1 this makes it continue as a
        // normal attack beyond that order's opening phase.
        m_currentType = kOrderNormalAttack;
        PlayEvent(kEventNormalAttack, Arg(t), c);
      } else {
        PlayEvent(kEventHit, 0, c);
        CollectStep();
        // Skips phase 1, where the target would be struck, and goes straight to the removal.
        SetPhase(2);
      }
      break;
    case 1: {
      const u32 p = t->CommandPower(kWarCommandAssassination, c);
      const u32 q = c->CommandPower(kWarCommandAssassination, nullptr);
      const u32 b = SoftCap(p, 50);
      u32 v = 0;
      // This is the price the acting corps pays. Target power 90 against 44 gives ratio 90 / 45 =
      // 2 and adds 25 * 9 = 225; with the powers swapped it adds 165 - 30 = 135. The ratio stops
      // at 10, so the second form cannot fall below 15 and wrap.
      if (p > q) {
        const u32 ratio = p / (q + 1);
        v = b + 25 * ((ratio < 10 ? ratio : 10) + 7);
      } else {
        const u32 ratio = q / (p + 1);
        v = b + 165 - 15 * (ratio < 10 ? ratio : 10);
      }
      const u32 capped = SoftCap(v, 300);
      const u16 loss = static_cast<u16>(capped < c->Soldiers() ? capped : c->Soldiers());
      // The target corps loses all its soldiers, whatever the powers were.
      t->TakeLosses(static_cast<s16>(Random(6) + 5), t->Soldiers());
      // The first figure runs from -20 to -12, against 5 to 10 for the target. The loss was held
      // to the soldiers present just above.
      c->TakeLosses(static_cast<s16>(static_cast<s32>(Random(9)) - 20), loss);
      PlayBattleEffect(kEffectAssassinated, false);
      ShowBattleTalkSound(tg, kMessageAssassinated, tg, cg, kNoSound);
      if (tg) tg->SetBattleMark(true);
      PlayEvent(kEventHit, Arg(t), c);
      CollectStep();
      NextPhase();
      break;
    }
    case 2:
      RemoveStep(nullptr, true);
      break;
    default:
      EndStep(t->Army(), c->Army(), nullptr);
      break;
  }
}

// ---- confusion ----

void CWarOrderQueue::DoConfusion(WarOrderArg target, CWarCorps* c) {
  CBattle& battle = g_World.Battle();
  CWarCorps* t = reinterpret_cast<CWarCorps*>(target);
  if (Phase() == 0) {
    t = TargetCorps(target);
    if (t == nullptr || !OnField(c)) return;
  }
  CGeneral* cg = c->General();
  CGeneral* tg = t->General();
  switch (Phase()) {
    case 0: {
      c->UseAttack();
      if (battle.IsShown()) {
        ScrollBattleViewTo(c, 0);
        ShowBattleTalkSound(cg, kMessageConfusion, cg, tg, kNoSound);
        ScrollBattleViewTo(t, 0);
      }
      if (!Chance(ConfusionChance(c, t))) {
        ShowBattleTalkSound(tg, kMessageConfusionFailed, tg, cg, kNoSound);
        // A failed attempt leaves the target better off, by 5 to 10 points of morale.
        RaiseMorale(t, Random(6) + 5u);
      } else {
        t->Confuse();
        ShowBattleTalkSound(tg, kMessageConfused, tg, cg, kSoundConfused);
        char text[16];
        FormatCorpsNumber(text, sizeof text, *t);
        ShowBattleNoticeSound(kMessageCorpsConfused, tg, text, kNoSound);
        const CWarField& field = WarFieldOfBattle();
        for (u32 d = kWarNorth; d <= kWarWest; ++d) {
          // p is taken afresh for each direction because StepWarCell moves it in place. Just the
          // direct neighbours of t are tried, with a roll of their own; a corps confused here does
          // not pass it on.
          CMapPoint p = t->Position();
          if (!StepWarCell(p, d) || !IsEdgePassable(field.EdgeAt(t->Position(), d), true)) continue;
          CWarFieldObject* occupant = field.Cell(p).Occupant();
          if (occupant == nullptr || occupant->Kind() != kWarObjectCorps) continue;
          CWarCorps* x = static_cast<CWarCorps*>(occupant);
          if (x->IsSameSide(c) || !x->CanAct(kOrderlyAndVisible)) continue;
          if (!Chance(ConfusionSpreadChance(x))) continue;
          x->Confuse();
          ShowBattleNoticeSound(kMessageConfusionSpreads, x->General(), text, kSoundConfused);
        }
      }
      CollectStep();
      NextPhase();
      break;
    }
    case 1:
      RemoveStep(nullptr, true);
      break;
    default:
      EndStep(t->Army(), c->Army(), nullptr);
      break;
  }
}

// ---- ambush ----

void CWarOrderQueue::DoAmbush(WarOrderArg, CWarCorps* c) {
  if (!OnField(c)) return;
  // The order is a toggle. Going into hiding uses up attacks and movement and marks the corps as
  // done; coming out changes none of these.
  if (!c->IsHidden()) {
    ShowBattleTalk1Sound(c->General(), kMessageAmbush, c->General(), kNoSound);
    c->SetFlag(CWarCorps::kHiddenMask, 1);
    c->SetFlag(CWarCorps::kAttacksLeftMask, 0);
    c->SetFlag(CWarCorps::kMovementLeftMask, 0);
    c->SetFlag(CWarCorps::kDoneMask, 1);
  } else {
    c->SetFlag(CWarCorps::kHiddenMask, 0);
  }
  PlayEvent(kEventHide, 0, c);
}

// ---- betrayal ----

void CWarOrderQueue::DoBetrayal(WarOrderArg target, CWarCorps* c) {
  CBattle& battle = g_World.Battle();
  CWarCorps* t = reinterpret_cast<CWarCorps*>(target);
  if (Phase() == 0) {
    t = TargetCorps(target);
    if (t == nullptr || !OnField(c)) return;
  }
  CGeneral* cg = c->General();
  CGeneral* tg = t->General();
  if (Phase() != 0) {
    ShowBattleNoticePersons(kMessageChangedSides, tg, cg);
    SetPhase(0);
    return;
  }
  c->UseAttack();
  if (battle.IsShown()) {
    ScrollBattleViewTo(c, 0);
    ShowBattleTalkSound(cg, kMessageBetrayal, cg, tg, kNoSound);
    ScrollBattleViewTo(t, 0);
  }
  // BetrayalChance gives 0 when a general, the city or the army is missing. The code below uses
  // them unchecked and so relies on that roll failing.
  if (!Chance(BetrayalChance(c, t))) {
    ShowBattleTalkSound(tg, kMessageBetrayalFailed, tg, cg, kNoSound);
    RaiseMorale(t, Random(6) + 5u);
    SetPhase(0);
    return;
  }
  ShowBattleTalkSound(tg, kMessageBetrays, tg, cg, kNoSound);
  // Asked before Defect, while the general still belongs to his old side.
  if (battle.IsShown() && tg->IsUnderPlayer()) {
    if (CGeneral* pupil = tg->Pupil()) {
      theSoundManager.PlayEffect(kSoundPupil, FALSE, 1, 0);
      ShowGameMessage(MessageTextPPSS(kMessagePupilFollows, tg, pupil, "", ""), kBoxKind, kNoSound);
    }
  }
  tg->Defect(cg->City(), true);
  CWarArmy* army = t->Army();
  army->SwitchSide();
  m_corpsList.RemoveAll();
  const CWarCorpsList* day = battle.CorpsField();
  CWarCorpsList beside;
  auto reveal = [this](CWarCorps* corps) {
    // A corps can turn up twice, in the army and as a neighbour. The cleared flag makes the second
    // visit return at once, so the list holds each revealed corps once and none that stood open
    // already.
    if (!corps->IsHidden()) return;
    corps->SetFlag(CWarCorps::kHiddenMask, 0);
    if (m_corpsList.Find(corps) < 0) m_corpsList.AddTail(corps);
  };
  for (CWarCorps* x : army->CorpsList()) {
    if (!x->IsOnField()) continue;
    reveal(x);
    if (day == nullptr) continue;
    day->CollectAdjacent(beside, x, false);
    for (CWarCorps* y : beside) reveal(y);
  }
  PlayEvent(kEventBetrayal, Arg(&m_corpsList), t);
  NextPhase();
}

// ---- encouragement ----

void CWarOrderQueue::DoEncouragement(WarOrderArg, CWarCorps* c) {
  if (Phase() == 0 && !OnField(c)) return;
  CGeneral* cg = c->General();
  if (Phase() != 0) {
    ShowBattleNoticePerson(kMessageEncouraged, cg);
    for (CWarCorps* x : m_corpsList) {
      // The list also holds corps that just gained morale; they were in order before and get no
      // notice.
      if (x->State() == CWarCorps::kNormal) continue;
      x->SetState(CWarCorps::kNormal);
      char text[16];
      ShowBattleNotice(kMessageBackInOrder, FormatCorpsNumber(text, sizeof text, *x));
    }
    SetPhase(0);
    return;
  }
  c->UseAttack();
  PlayBattleEffect(kEffectEncouragement, false);
  ShowBattleTalk1Sound(cg, kMessageEncouragement, cg, kNoSound);
  const u32 w = cg ? static_cast<u32>(cg->Battle()) + cg->Wits() : 0u;
  m_corpsList.RemoveAll();
  CWarArmy* army = c->Army();
  if (army) {
    for (CWarCorps* x : army->CorpsList()) {
      if (!x->IsOnField()) continue;
      const u32 a = x->Aptitude(4) + 1u;
      bool chosen = false;
      if (x->State() != CWarCorps::kNormal) {
        // With w = 150 and aptitude 2 the chance is 15 * 3 = 45. The state stays as it is until
        // phase 1, so the event plays before order returns.
        chosen = Chance(Percent(w / 10 * a));
      } else if (!x->IsBurning() && x->Morale() < 100) {
        // With w = 150 and aptitude 2 the gain is 0 to 6 plus 6, at once and without a roll for
        // success. Burning corps and those at full morale are passed over.
        RaiseMorale(x, Random(static_cast<u16>(w / 20)) + 2 * a);
        chosen = true;
      }
      if (chosen) m_corpsList.AddTail(x);
    }
  }
  // The attack is spent by now even if nobody was reached; with nothing to show, the second phase
  // is skipped.
  if (m_corpsList.IsEmpty()) {
    ShowBattleTalk1Sound(cg, kMessageNobodyEncouraged, cg, kNoSound);
    SetPhase(0);
    return;
  }
  PlayEvent(kEventEncouragement, Arg(&m_corpsList), c);
  NextPhase();
}
