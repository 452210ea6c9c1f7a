// The fire commands: the fire attack on a neighbouring corps or on the gate or palace, and the
// flame that sweeps along a line of cells toward its target.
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

// Sets corps and installations alight, either one neighbour at a time or along the path of a
// flame, and makes the acting corps pay when the fire does not take. Both orders advance one phase
// per call and check their target in phase 0 only. For the flame, FlameCells fills m_objectList
// with what lies in the path, the next phase cuts that list down to what really burns, and the one
// after announces and empties it. Display work depends on the battle being shown, but the burning
// marks and losses are applied either way.
constexpr u32 kMessageFireAttack = 3106;
constexpr u32 kMessageCaughtFire = 3107;
constexpr u32 kMessageFireFailed = 3108;
constexpr u32 kMessageFireAtInstallation = 3109;
constexpr u32 kMessageInstallationBurns = 3110;
constexpr u32 kMessageInstallationHeld = 3111;
constexpr u32 kMessageFlameAtCorps = 3119;
constexpr u32 kMessageFlameAtInstallation = 3120;
constexpr int kEffectFire = 33;
constexpr int kNoSound = -1;
constexpr u32 kHintBattleView = 23;
constexpr u32 kHintObjectChanged = 1;
constexpr u32 kHintObjectChangedFlags = 1;

WarOrderArg Arg(const void* p) { return reinterpret_cast<WarOrderArg>(p); }

bool Shown() { return g_World.Battle().IsShown(); }

void TellPanes(const CWarFieldObject* object) {
  if (Shown()) CTarvas3App::UpdatePanes(kHintBattleView, kHintObjectChanged, object, kHintObjectChangedFlags);
}

// Does nothing for a corps without an army unit or for a rise of 0. The amount is unsigned, so
// callers subtracting a roll, as in 5u - Random(6), rely on the roll not exceeding the number in
// front.
void RaiseMorale(CWarCorps* corps, u32 n) {
  if (CArmyUnit* unit = corps->ArmyUnit(); unit && n > 0) unit->RaiseSlotMorale(corps->Number(), n);
}

// The leader of the battle's defending unit.
CGeneral* DefendingLeader() {
  const CUnit* unit = g_World.Battle().DefendingUnit();
  return unit ? unit->Leader() : nullptr;
}

// The general of the defenders' main army.
CGeneral* DefendersGeneral() {
  const CWarArmyList* armies = g_World.Battle().ArmiesField();
  const CWarArmy* army = armies ? armies->MainArmyOfSide(kSideDefenders) : nullptr;
  return army ? army->General() : nullptr;
}

// A gate or palace of the battle's field, still standing.
bool IsFieldInstallation(const CWarInstallation* installation) {
  const CWarField* field = g_World.Battle().FieldField();
  return installation && field && field->Installations().Find(installation) >= 0 &&
         (installation->IsGate() || installation->IsPalace());
}

// A target for the fire: a corps on the field, or a gate or palace of the field.
bool IsFireTarget(const CWarFieldObject* target) {
  if (target == nullptr) return false;
  if (target->Kind() == kWarObjectCorps) return static_cast<const CWarCorps*>(target)->IsOnField();
  return target->Kind() == kWarObjectInstallation && IsFieldInstallation(static_cast<const CWarInstallation*>(target));
}

// A corps on the cell that the fire reaches: neither burning nor hidden.
CWarCorps* FlammableOccupant(const CWarField& field, const CMapPoint& p) {
  // The side of the corps is not tested, so a flame can also catch corps of the side that lit it.
  CWarFieldObject* occupant = field.Cell(p).Occupant();
  if (occupant == nullptr || occupant->Kind() != kWarObjectCorps) return nullptr;
  CWarCorps* corps = static_cast<CWarCorps*>(occupant);
  return corps->IsBurning() || corps->IsHidden() ? nullptr : corps;
}

bool GateCanBurn(const CWarInstallation* gate) { return gate && gate->Defence() > 0 && !gate->IsBurning(); }

}  // namespace

// ---- the fire attack ----

void CWarOrderQueue::DoFireAttack(WarOrderArg target, CWarCorps* corps) {
  CWarFieldObject* object = reinterpret_cast<CWarFieldObject*>(target);
  // Later phases use object and corps without a check, relying on this test having passed in phase
  // 0.
  if (Phase() == 0 && (corps == nullptr || !corps->IsOnField() || !IsFireTarget(object))) return;
  if (object->Kind() == kWarObjectCorps)
    DoFireAttackCorps(static_cast<CWarCorps*>(object), corps);
  else
    DoFireAttackInstallation(static_cast<CWarInstallation*>(object), corps);
}

// Phase 0 announces the attack, phase 1 rolls and applies the result, phase 2 clears the field and
// the last phase closes the order.
void CWarOrderQueue::DoFireAttackCorps(CWarCorps* t, CWarCorps* c) {
  CBattle& battle = g_World.Battle();
  switch (Phase()) {
    case 0:
      if (battle.IsShown()) ScrollBattleViewTo(c, 0);
      ShowBattleTalkSound(c->General(), kMessageFireAttack, c->General(), t->General(), kNoSound);
      c->UseAttack();
      // Only a target that is in order and not already burning turns to meet the attacker.
      if (t->CanAct(CWarCorps::kActNotBurning | CWarCorps::kActNormal)) {
        t->SetFacing(OppositeWarDirection(c->Facing()));
        PlayEvent(kEventTurn, t->Facing(), t);
      }
      NextPhase();
      break;
    case 1: {
      // Rolled once and kept, because the effect, the message and the consequences below must all
      // agree on the outcome.
      const bool ok = IgniteChance(c, t, kOrderFireAttack);
      if (battle.IsShown()) {
        if (ok) {
          PlayBattleEffect(kEffectFire, true);
          TellPanes(t);
        }
        ShowBattleTalkSound(t->General(), ok ? kMessageCaughtFire : kMessageFireFailed, t->General(), c->General(),
                            kNoSound);
        if (ok) StopBattleEffect(kEffectFire);
      }
      if (ok) {
        t->SetMark(CWarFieldObject::kMarkBurning, true);
        // Catching fire also marks the corps as done, here as in the flame; the two are set
        // together.
        t->SetFlag(CWarCorps::kDoneMask, 1);
        t->TakeLosses(static_cast<s16>(Random(3) + 2), 0);
        RaiseMorale(c, 5u - Random(6));
      } else {
        // A failed fire reverses the effects: the target may gain morale and the attacker takes
        // the losses, with no soldiers lost in either case.
        RaiseMorale(t, 2u - Random(3));
        c->TakeLosses(static_cast<s16>(Random(3) + 3), 0);
      }
      CollectStep();
      NextPhase();
      break;
    }
    case 2:
      // The corps gathered so far leave first; the list is then filled anew with any that are
      // leaving now, and those are shown going.
      battle.AllLeaveFieldOf(m_corpsList);
      if (battle.AnyCorpsLeaving(m_corpsList)) PlayEvent(kEventLeaveField, Arg(&m_corpsList), nullptr);
      NextPhase();
      break;
    default:
      EndStep(t->Army(), c->Army(), nullptr);
      break;
  }
}

// Nearly everything happens in phase 0, success included. Phases 1 and 2 run only when the failed
// attempt drives the acting corps itself off the field.
void CWarOrderQueue::DoFireAttackInstallation(CWarInstallation* target, CWarCorps* c) {
  CBattle& battle = g_World.Battle();
  switch (Phase()) {
    case 0: {
      c->UseAttack();
      if (battle.IsShown()) {
        ScrollBattleViewTo(c, 0);
        ShowBattleTalkText(c->General(), kMessageFireAtInstallation, c->General(), target->Name());
      }
      CGeneral* leader = DefendingLeader();
      if (!CBattle::InstallationHitChance(c, target, kOrderFireAttack)) {
        ShowBattleTalk(leader, kMessageInstallationHeld, leader, c->General(), target->Name());
        c->TakeLosses(static_cast<s16>(Random(3) + 3), 0);
        // The losses just taken may make the corps leave. Only then are the removal phases needed;
        // otherwise the order ends here.
        if (c->IsLeaving() && battle.AnyCorpsLeaving(m_corpsList)) {
          PlayEvent(kEventLeaveField, Arg(&m_corpsList), nullptr);
          NextPhase();
        } else {
          SetPhase(0);
        }
        break;
      }
      RaiseMorale(c, 5u - Random(6));
      target->SetBurning(true);
      if (battle.IsShown()) {
        PlayBattleEffect(kEffectFire, true);
        TellPanes(target);
        ShowBattleTalkText(leader, kMessageInstallationBurns, c->General(), target->Name());
        StopBattleEffect(kEffectFire);
      }
      SetPhase(0);
      break;
    }
    case 1:
      RemoveStep(nullptr, true);
      break;
    default:
      EndStep(nullptr, nullptr, nullptr);
      break;
  }
}

// ---- the flame ----

CMapPoint CWarOrderQueue::FlameCells(CWarFieldObject* x, CWarCorps* c) {
  // Works out the cell the flame is aimed at, turns the corps toward it and lists everything in
  // the path that could burn, with the corps itself last. The returned cell can differ from the
  // target's own when the target is the gate.
  CBattle& battle = g_World.Battle();
  const CWarField& field = WarFieldOfBattle();
  CWarInstallation* gate = battle.FieldField() ? battle.FieldField()->Gate() : nullptr;
  m_objectList.RemoveAll();
  CMapPoint p = x->Position();
  if (x->Kind() == kWarObjectInstallation) {
    // Here y grows toward the south. A corps south of the gate aims at the cell just in front of
    // it: with the gate at y = 5 and the corps at y = 8, p lies at y = 6.
    CWarInstallation* installation = static_cast<CWarInstallation*>(x);
    if (installation->IsGate() && installation->Position().y < c->Position().y)
      p = CMapPoint(installation->Position().x, static_cast<s16>(installation->Position().y + 1));
    // An installation already burning is not listed, so it cannot be set alight twice.
    if (!installation->IsBurning()) m_objectList.AddTail(installation);
  }
  const CMapPoint from = c->Position();
  u32 dir = WarDirectionTo(from, p);
  // A corps already on the aimed cell, such as one directly south of the gate, has no direction to
  // it. Inside the castle it then faces south, elsewhere north.
  if (dir == kWarSameCell) dir = field.Cell(from).IsCastleInterior() ? kWarSouth : kWarNorth;
  // Only the four facings 0 to 3 are valid for a corps, so anything higher becomes 3.
  c->SetFacing(dir < 3 ? dir : 3u);

  const int dx = p.x - from.x;
  const int dy = p.y - from.y;
  const int ax = dx < 0 ? -dx : dx;
  const int ay = dy < 0 ? -dy : dy;
  auto addOccupant = [&](const CMapPoint& cell) {
    if (CWarCorps* corps = FlammableOccupant(field, cell)) m_objectList.AddTail(corps);
  };
  if (dx == 0 && dy == 0) {
    // The own cell: nothing burns but what is already listed.
  } else if (dx == 0 || dy == 0) {
    CMapPoint walk = from;
    // Walks from the corps up to and including p. The bound on i ends the loop even if the walk
    // would never meet p.
    for (int i = 0; i < kWarFieldSize && walk != p; ++i) {
      const CWarEdge* edge = field.EdgeAt(walk, dir);
      // The edge is examined before it is crossed, so a standing gate in the flame's way is listed
      // even when the target lies behind it. The Find test prevents a second entry.
      if (edge && edge->Has(CWarEdge::kGateEdge) && !edge->Has(CWarEdge::kBurning) && gate && gate->Defence() > 0 &&
          m_objectList.Find(gate) < 0)
        m_objectList.AddTail(gate);
      if (!StepWarCell(walk, dir)) break;
      addOccupant(walk);
    }
  } else if (ax == ay) {
    // On an exact diagonal only the aimed cell is touched; cells in between are not searched.
    addOccupant(p);
  } else {
    const u32 major = ax > ay ? (dx > 0 ? kWarEast : kWarWest) : (dy > 0 ? kWarSouth : kWarNorth);
    const u32 minor = ax > ay ? (dy > 0 ? kWarSouth : kWarNorth) : (dx > 0 ? kWarEast : kWarWest);
    CMapPoint walk = from;
    // Bends the path around a corner, starting and ending along the longer axis. For dx = 2 and dy
    // = 1 the steps are east, south, east, touching (1,0), (1,1) and (2,1), the last of which is
    // p.
    for (u32 d : {major, minor, major}) {
      if (!StepWarCell(walk, d)) break;
      addOccupant(walk);
    }
  }
  // In a siege the fire also spreads to a gate beside the aimed cell, even if the path did not
  // cross it.
  if (battle.IsSiege() && GateCanBurn(gate) && m_objectList.Find(gate) < 0 && gate->IsAdjacentTo(p))
    m_objectList.AddTail(gate);
  // The animation needs the acting corps at the end of the list; phase 2 of DoFlame removes it
  // before anything is rolled.
  m_objectList.AddTail(c);
  return p;
}

// Runs through phases 0 to 6: announcement, path and animation, rolls, reports, then collecting,
// removing and the closing check. When nothing catches fire, the report phase is skipped.
void CWarOrderQueue::DoFlame(WarOrderArg target, CWarCorps* c) {
  CBattle& battle = g_World.Battle();
  CWarFieldObject* x = reinterpret_cast<CWarFieldObject*>(target);
  if (Phase() == 0 && (c == nullptr || !c->IsOnField() || !IsFireTarget(x))) return;
  const bool atInstallation = x->Kind() == kWarObjectInstallation;
  switch (Phase()) {
    case 0:
      c->UseAttack();
      if (battle.IsShown()) {
        ScrollBattleViewTo(c, 0);
        if (atInstallation)
          ShowBattleTalkText(c->General(), kMessageFlameAtInstallation, c->General(),
                             static_cast<CWarInstallation*>(x)->Name());
        else
          ShowBattleTalkSound(c->General(), kMessageFlameAtCorps, c->General(), static_cast<CWarCorps*>(x)->General(),
                              kNoSound);
      }
      NextPhase();
      break;
    case 1: {
      const CMapPoint p = FlameCells(x, c);
      // The animator takes the list of the objects on fire in the corps' place.
      PlayEvent(kEventFlame, PackCell(p.x, p.y), reinterpret_cast<CWarCorps*>(&m_objectList));
      NextPhase();
      break;
    }
    case 2: {
      // Without this the acting corps would be rolled for as a victim of its own flame.
      if (!m_objectList.IsEmpty() && m_objectList.Items().back() == c) m_objectList.Items().pop_back();
      // Survivors of the roll are gathered apart, because m_objectList must not change while it is
      // being walked.
      std::vector<CWarFieldObject*> burning;
      for (CWarFieldObject* y : m_objectList) {
        if (y->Kind() == kWarObjectInstallation) {
          CWarInstallation* installation = static_cast<CWarInstallation*>(y);
          if (CBattle::InstallationHitChance(c, installation, kOrderFlame)) {
            installation->SetBurning(true);
            burning.push_back(y);
          }
          continue;
        }
        CWarCorps* corps = static_cast<CWarCorps*>(y);
        // The turn comes before the roll, so a corps in order faces the flame even if it does not
        // catch fire.
        if (corps->State() == CWarCorps::kNormal) corps->SetFacing(OppositeWarDirection(c->Facing()));
        if (IgniteChance(c, corps, kOrderFlame)) {
          // Marks the army, not the corps, so that the report phase can speak once for each army.
          if (corps->Army()) corps->Army()->SetMessageMark(true);
          corps->SetMark(CWarFieldObject::kMarkBurning, true);
          corps->SetFlag(CWarCorps::kDoneMask, 1);
          corps->TakeLosses(static_cast<s16>(Random(3) + 2), 0);
          burning.push_back(y);
        } else {
          RaiseMorale(corps, 2u - Random(3));
        }
      }
      m_objectList.Items() = burning;
      // Nothing burns: the original target answers, the acting corps takes the losses, and phase 3
      // is passed over because it would have nothing to report.
      if (m_objectList.IsEmpty()) {
        if (atInstallation) {
          CGeneral* g = DefendersGeneral();
          ShowBattleTalk(g, kMessageInstallationHeld, g, c->General(), static_cast<CWarInstallation*>(x)->Name());
        } else {
          CGeneral* xg = static_cast<CWarCorps*>(x)->General();
          ShowBattleTalkSound(xg, kMessageFireFailed, xg, c->General(), kNoSound);
        }
        c->TakeLosses(static_cast<s16>(Random(3) + 3), 0);
        SetPhase(4);
      } else {
        RaiseMorale(c, 5u - Random(6));
        NextPhase();
      }
      break;
    }
    case 3: {
      PlayBattleEffect(kEffectFire, true);
      CGeneral* g = DefendersGeneral();
      // Takes the burning objects from the front, one by one, until the list is empty; each is
      // redrawn before its message.
      while (!m_objectList.IsEmpty()) {
        CWarFieldObject* y = m_objectList.GetAt(0);
        TellPanes(y);
        if (y->Kind() == kWarObjectInstallation) {
          // The defenders' general speaks of a burning installation only when the attackers lit
          // it.
          if (c->IsAttackerSide())
            ShowBattleTalk(g, kMessageInstallationBurns, g, c->General(), static_cast<CWarInstallation*>(y)->Name());
        } else {
          CWarCorps* corps = static_cast<CWarCorps*>(y);
          // The first burning corps of a marked army speaks and clears the mark. If two corps of
          // one army caught fire, the second is shown without a message.
          if (CWarArmy* army = corps->Army(); army && army->HasMessageMark()) {
            ShowBattleTalkSound(corps->General(), kMessageCaughtFire, corps->General(), c->General(), kNoSound);
            army->SetMessageMark(false);
          }
        }
        m_objectList.Items().erase(m_objectList.Items().begin());
      }
      StopBattleEffect(kEffectFire);
      NextPhase();
      break;
    }
    case 4:
      CollectStep();
      NextPhase();
      break;
    case 5:
      RemoveStep(nullptr, true);
      break;
    default:
      // The corps list goes along to the closing check, as the victims may come from several
      // armies and no single target army is named.
      EndStep(nullptr, c->Army(), &m_corpsList);
      break;
  }
}
