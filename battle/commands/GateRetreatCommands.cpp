// The gate opened or shut by a corps beside it, and the retreat of a commander's whole army.
#include "app/frame/Tarvas3App.h"
#include "battle/Battle.h"
#include "battle/commands/WarOrderQueue.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/screen/BattleMessages.h"
#include "battle/screen/WarScreens.h"
#include "units/Unit.h"
#include "world/World.h"
#include "world/person/General.h"

namespace {

// Carries out two orders of two phases each: working the gate, and withdrawing the army of the
// acting corps. Phase 0 checks the order, changes the state and starts the display; the next call
// deals with the consequences and sets the phase back to 0. For the gate that means uncovering an
// ambusher in front of it, for the retreat removing the leaving corps and settling whether the
// battle goes on.
constexpr u32 kMessageAmbusherAtGate = 3143;
constexpr u32 kMessageRetreat = 3146;
constexpr int kNoSound = -1;
constexpr u32 kHintCorps = 21;
constexpr u32 kHintCorpsRevealed = 2;
constexpr u32 kHintCorpsRevealedFlags = 0xFFFFFFFFu;

WarOrderArg Arg(const void* p) { return reinterpret_cast<WarOrderArg>(p); }

// The field's gate, still standing.
CWarInstallation* StandingGate(WarOrderArg argument) {
  const CWarField* field = g_World.Battle().FieldField();
  CWarInstallation* gate = field ? field->Gate() : nullptr;
  // The argument must be this field's gate itself; any other pointer is turned down without being
  // read.
  if (gate == nullptr || reinterpret_cast<CWarInstallation*>(argument) != gate) return nullptr;
  return gate->State() == CWarInstallation::kGateDestroyed ? nullptr : gate;
}

}  // namespace

void CWarOrderQueue::DoGate(WarOrderArg argument, CWarCorps* c) {
  CBattle& battle = g_World.Battle();
  if (Phase() == 0) {
    CWarInstallation* gate = StandingGate(argument);
    if (gate == nullptr || c == nullptr || !c->IsOnField()) return;
    c->UseAttack();
    if (battle.IsShown()) ScrollBattleViewTo(c, 0);
    // One order serves both ways: an open gate is shut and a shut one opened.
    if (gate->IsGateOpen())
      gate->CloseGate();
    else
      gate->OpenGate();
    PlayEvent(kEventGate, Arg(gate), c);
    NextPhase();
    return;
  }
  const CWarInstallation* gate = reinterpret_cast<const CWarInstallation*>(argument);
  // Works on a copy of the position, moved one cell south to the ground before the gate.
  CMapPoint front = gate->Position();
  StepWarCell(front, kWarSouth);
  CWarFieldObject* occupant = WarFieldOfBattle().Cell(front).Occupant();
  if (occupant && occupant->Kind() == kWarObjectCorps) {
    CWarCorps* x = static_cast<CWarCorps*>(occupant);
    if (x->IsAttackerSide() && x->IsHidden()) {
      // The ambusher loses its cover even when the battle is not shown; only the redraw and the
      // message depend on the display.
      x->SetFlag(CWarCorps::kHiddenMask, 0);
      if (battle.IsShown()) {
        CTarvas3App::UpdatePanes(kHintCorps, kHintCorpsRevealed, x, kHintCorpsRevealedFlags);
        ShowBattleTalk1Sound(c->General(), kMessageAmbusherAtGate, c->General(), kNoSound);
      }
    }
  }
  SetPhase(0);
}

void CWarOrderQueue::DoRetreat(WarOrderArg, CWarCorps* c) {
  CBattle& battle = g_World.Battle();
  if (Phase() == 0) {
    if (c == nullptr || !c->IsOnField() || c->Army() == nullptr) return;
    if (battle.IsShown()) ScrollBattleViewTo(c, 0);
    // Called before the leaving corps are collected and the phase is advanced, as clearing the
    // queue afterwards could undo both.
    Clear();
    CWarArmy* a = c->Army();
    const CUnit* opposing = a->IsAttackerSide() ? battle.DefendingUnit() : battle.AttackingUnit();
    ShowBattleTalkSound(a->General(), kMessageRetreat, a->General(), opposing ? opposing->Leader() : nullptr, kNoSound);
    // The army is marked as retreated before it withdraws, and only then are its leaving corps
    // gathered.
    a->SetRetreated(true);
    a->Withdraw();
    if (battle.AnyCorpsLeaving(m_corpsList)) PlayEvent(kEventLeaveField, Arg(&m_corpsList), c);
    NextPhase();
    return;
  }
  battle.AllLeaveFieldOf(m_corpsList);
  CWarArmy* a = c ? c->Army() : nullptr;
  // A supporting army leaves on its own and the battle goes on without an end check here. For any
  // other army, the check must follow the removal above so that it sees the field without the
  // corps that left.
  if (a && a->IsSupport())
    a->LeaveBattle(nullptr, true);
  else
    battle.CheckBattleEnd(nullptr, nullptr, nullptr);
  SetPhase(0);
}
