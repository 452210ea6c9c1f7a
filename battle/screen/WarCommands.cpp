// The player's commands in a battle: what the command menu offers, the tests of the commands
// that need no target, the dispatch of window commands 1000 + n into orders, the completion of
// the target commands, the toolbar's states and the view's scrolling.
#include <algorithm>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "battle/Battle.h"
#include "battle/field/FieldObject.h"
#include "battle/field/WarField.h"
#include "battle/field/WarGeometry.h"
#include "battle/field/WarPointList.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/BattleMessages.h"
#include "battle/screen/WarScreens.h"
#include "battle/screen/WarWindows.h"
#include "platform/frame/ToolBar.h"
#include "res/Resource.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

// Includes the test for not being hidden, which kActUnhidden leaves out. A hidden corps can
// therefore pass the tests for waiting and ambush but not those that use kActAll.
constexpr u32 kActAll = CWarCorps::kActNotBurning | CWarCorps::kActNormal | CWarCorps::kActNotHidden;
constexpr u32 kActUnhidden = CWarCorps::kActNotBurning | CWarCorps::kActNormal;
constexpr u8 kZoneMiddle = 15;
constexpr int kCommandToolbar = 10;
constexpr int kReinforceSound = 36;

// The index is the command number, so the order has to match the kWar constants: window command
// 1016 is encouragement and takes entry 16.
const char* const kCommandTexts[22] = {"",     "",     "통상 공격", "일제 공격", "돌격", "화공", "궁시", "화시",
                                       "투석", "화포", "화염",      "암살",      "정보", "혼란", "복병", "배반",
                                       "격려", "성문 개폐", "방향 전환", "대기", "퇴각", "재편성"};

CBattle& Battle() { return g_World.Battle(); }
CWarCorps* Current() { return Battle().CurrentCorps(); }
// Fire commands need weather 0 or 1. Weather 2 is the one in which the animator loops its rain
// sound.
bool Dry() { return Battle().Weather() < 2; }
bool Fire(const CWarCorps* a) {
  const CGeneral* g = a->General();
  return g != nullptr && g->HasFireAttackSpecialty();
}
// A slot without soldiers gives 8, which matches no case of MissileCommands, so such a corps is
// offered no missiles.
u8 SlotKind(const CWarCorps* a) { return a->TroopSlot().HasSoldiers() ? a->BranchKind() : 8; }

// The missile commands of A on a target in range.
u32 MissileCommands(const CWarCorps* a, bool targetBurning, bool needNotBurningForFireArrows) {
  u32 mask = 0;
  switch (SlotKind(a)) {
    case 1:
    case 3:
    case 7:
      mask |= WarCommandBit(kWarArrows);
      // AvailableCommands asks for the burning test with installations only. A burning gate gets
      // no fire arrows, while a burning corps can still be shot at with them.
      if (Dry() && Fire(a) && !(needNotBurningForFireArrows && targetBurning)) mask |= WarCommandBit(kWarFireArrows);
      break;
    case 6:
      switch (a->BranchIndex()) {
        case 20:
          if (!a->IsAboard()) mask |= WarCommandBit(kWarStones);
          break;
        case 21:
          if (!a->IsAboard() && Dry()) mask |= WarCommandBit(kWarCannon);
          break;
        case 22:
          // Of the three branches here only this one looks at whether the target burns, and it
          // asks neither for dry weather nor whether the corps is aboard.
          if (!targetBurning) mask |= WarCommandBit(kWarFlame);
          break;
        default: break;
      }
      break;
    default: break;
  }
  return mask;
}

// The range is tested before the cell is read, so a point outside the field gives null, as do an
// empty cell and one held by something other than a corps.
CWarCorps* CorpsOnCell(const CMapPoint& p) {
  CWarField* field = Battle().FieldField();
  if (field == nullptr || !IsInsideWarField(p)) return nullptr;
  CWarFieldObject* o = field->Cell(p).Occupant();
  return o != nullptr && o->Kind() == kWarObjectCorps ? static_cast<CWarCorps*>(o) : nullptr;
}

// A delegated corps does not count as the player's own, and no corps does while the battle is not
// shown. Dispatch refuses orders on this ground.
bool PlayersOwn(const CWarCorps* corps) {
  return corps != nullptr && corps->IsPlayerCorps() && !corps->IsDelegated() && Battle().IsShown();
}

// The object still stands where the menu found it: a corps of the day order on the field, or
// the field's palace or gate.
bool StillOnField(const CWarFieldObject* object) {
  if (object == nullptr) return false;
  CBattle& battle = Battle();
  if (CWarField* field = battle.FieldField())
    if (object == field->Palace() || object == field->Gate()) return true;
  // The given pointer is only compared, and IsOnField is called on the list's own entry. An
  // address that is in no list is therefore never followed, which matters for a selection kept
  // from earlier.
  if (CWarCorpsList* all = battle.CorpsField())
    for (CWarCorps* c : *all)
      if (c == object) return c->IsOnField();
  // Corps that are missing from the day order can still be found through their army.
  if (CWarArmyList* armies = battle.ArmiesField())
    for (CWarArmy* army : *armies)
      for (CWarCorps* c : army->CorpsList())
        if (c == object) return c->IsOnField();
  return false;
}

CTarvas3Frame* Frame() { return CTarvas3Frame::Main(); }

}  // namespace

// ShowCommandMenu runs up to 32, beyond the table's 22 entries, so larger numbers give an empty
// text.
const char* WarCommandText(u32 n) { return n < 22 ? kCommandTexts[n] : ""; }

// ---- the tests of the commands without a target ----

BOOL CanCommandWait(CWarCorps* corps) {
  // Besides the corps itself, the battle must be running orders and waiting for a command. The
  // other tests here leave the sub-state to their callers.
  CBattle& b = Battle();
  return corps != nullptr && b.State() == kBattleOrdersRun && b.SubState() == kSubStateAwaitCommand &&
         corps->CanAct(kActUnhidden);
}

BOOL CanCommandEncourage(CWarCorps* corps) {
  if (corps == nullptr || !corps->IsCommander() || corps->AttacksLeft() == 0 || !corps->CanAct(kActAll)) return FALSE;
  const CWarArmy* army = corps->Army();
  return army != nullptr && army->CorpsList().AnyNeedsEncouragement(99, true);
}

// Searches the day order for an active enemy, whereas CanCommandBetrayal asks the list of armies
// for a candidate.
BOOL CanCommandConfusion(CWarCorps* corps) {
  if (corps == nullptr || corps->IsSupport() || !corps->IsCommander() || corps->AttacksLeft() == 0 ||
      !corps->CanAct(kActAll))
    return FALSE;
  const CWarCorpsList* day = Battle().CorpsField();
  return day != nullptr && day->AnyActiveEnemyOf(corps);
}

BOOL CanCommandBetrayal(CWarCorps* corps) {
  if (corps == nullptr || corps->IsSupport() || !corps->IsCommander() || corps->AttacksLeft() == 0 ||
      !corps->CanAct(kActAll))
    return FALSE;
  const CWarArmyList* armies = Battle().ArmiesField();
  return armies != nullptr && armies->AnyBetrayalCandidate(corps);
}

// Open only to the commander of the defenders' own army in a siege. The unit needs an unfilled
// slot, its home city needs soldiers and the means for one troop, and the zone needs a cell,
// because IssueCommand places the raised corps on a chosen cell.
BOOL CanCommandReinforce(CWarCorps* corps) {
  CBattle& b = Battle();
  if (corps == nullptr || !b.IsSiege() || corps->IsAttackerSide() || corps->IsSupport() || !corps->IsCommander() ||
      corps->AttacksLeft() == 0 || !corps->CanAct(kActAll))
    return FALSE;
  CArmyUnit* unit = corps->ArmyUnit();
  if (unit == nullptr || unit->FilledSlotCount() >= 5) return FALSE;
  CCity* home = unit->HomeCity();
  if (home == nullptr || home->Soldiers() == 0 || !home->CanPayOneTroop(false)) return FALSE;
  CWarField* field = b.FieldField();
  if (field == nullptr) return FALSE;
  CWarPointList cells;
  return cells.CollectZoneCells(*field, kZoneMiddle, true) > 0;
}

// Possible only from the outermost rows and columns of the field. Attacks left and the ability to
// act are not asked, so AvailableCommands tests it outside its able group.
BOOL CanCommandRetreat(CWarCorps* corps) {
  if (corps == nullptr || !corps->IsCommander()) return FALSE;
  const CMapPoint p = corps->Position();
  const int last = kWarFieldSize - 1;
  if (!(p.x == 0 || p.y == 0 || p.x == last || p.y == last)) return FALSE;
  // In a siege the defenders' main army holds its ground.
  return !(Battle().IsSiege() && !corps->IsSupport() && !corps->IsAttackerSide());
}

BOOL CanCommandAmbush(CWarCorps* corps) {
  if (corps == nullptr || !corps->CanAct(kActUnhidden)) return FALSE;
  // A corps already hidden passes before the tests for attacks left and nearby enemies, which
  // apply only to going into hiding.
  if (corps->IsHidden()) return TRUE;
  CWarField* field = Battle().FieldField();
  return corps->CanAmbush() && corps->AttacksLeft() > 0 && field != nullptr &&
         field->IsClearOfEnemies(*corps, corps->Position());
}

// Besides the corps' own conditions, the gate must have defence left, must not burn and must be
// next to the corps. Dispatch checks the adjacency again before it queues the order.
BOOL CanCommandGate(CWarCorps* corps) {
  CBattle& b = Battle();
  if (corps == nullptr || !b.IsSiege() || corps->IsAttackerSide() || corps->AttacksLeft() == 0 ||
      !corps->CanAct(kActAll))
    return FALSE;
  CWarField* field = b.FieldField();
  CWarInstallation* gate = field ? field->Gate() : nullptr;
  return gate != nullptr && gate->Defence() > 0 && !gate->IsBurning() && gate->IsAdjacentTo(corps->Position());
}

// ---- the command menu ----

u32 AvailableCommands(CWarFieldObject* t) {
  // Builds a bit mask from the kind of t and the contact and ranged marks it carries. The marks
  // are only read here, so they have to be set for the current corps beforehand. Zero is returned
  // when there is no target, no current corps or no command awaited.
  CBattle& b = Battle();
  CWarCorps* a = Current();
  if (t == nullptr || a == nullptr || b.SubState() != kSubStateAwaitCommand) return 0;
  u32 mask = WarCommandBit(kWarInfo);
  if (t->Kind() == kWarObjectInstallation) {
    auto* installation = static_cast<CWarInstallation*>(t);
    // An installation without defence can only be looked at, whatever marks it carries.
    if (installation->Defence() == 0) return mask;
    if (t->HasMark(CWarFieldObject::kMarkContactTarget)) {
      mask |= WarCommandBit(kWarAttack);
      if ((a->BranchKind() == 0 || Fire(a)) && Dry() && !installation->IsBurning() && !a->IsAboard())
        mask |= WarCommandBit(kWarFireAttack);
    }
    if (t->HasMark(CWarFieldObject::kMarkRangedTarget)) mask |= MissileCommands(a, installation->IsBurning(), true);
    return mask;
  }
  if (t->Kind() != kWarObjectCorps) return mask;
  auto* target = static_cast<CWarCorps*>(t);
  if (target != a) {
    if (t->HasMark(CWarFieldObject::kMarkContactTarget)) {
      mask |= WarCommandBit(kWarAttack);
      // An all-out attack needs a second corps of the same side beside the target, across an edge
      // open to contact and able to join. The current corps is skipped, as it may itself stand
      // beside the target, and one partner is enough.
      if (a->BranchKind() == 0 && b.FieldField() != nullptr) {
        for (u32 d = 0; d < 4; ++d) {
          // Taken afresh for every direction, because StepWarCell moves the point it is given.
          CMapPoint p = target->Position();
          if (!StepWarCell(p, d)) continue;
          CWarCorps* x = CorpsOnCell(p);
          if (x == nullptr || x == a || !x->IsSameSide(a)) continue;
          const CWarEdge* edge = b.FieldField()->EdgeAt(target->Position(), d);
          if (edge == nullptr || !edge->Has(CWarEdge::kOpenToContact) || !x->CanAllOutAttack()) continue;
          mask |= WarCommandBit(kWarAllOut);
          break;
        }
      }
      if (!target->IsBurning() && a->CanCharge()) mask |= WarCommandBit(kWarCharge);
      if ((a->BranchKind() == 0 || Fire(a)) && Dry() && !target->IsBurning() && !a->IsAboard() && !target->IsAboard())
        mask |= WarCommandBit(kWarFireAttack);
      if (a->BranchIndex() == 5 && target->IsCommander()) mask |= WarCommandBit(kWarAssassinate);
    }
    if (t->HasMark(CWarFieldObject::kMarkRangedTarget)) mask |= MissileCommands(a, target->IsBurning(), false);
    return mask;
  }
  // For the corps itself the mask is replaced, not extended: kOwnCorpsCommands is the base, and
  // the tests below add to it.
  mask = kOwnCorpsCommands;
  const bool able = a->AttacksLeft() > 0 && a->CanAct(kActAll);
  if (a->IsCommander()) {
    if (CanCommandRetreat(a)) mask |= WarCommandBit(kWarRetreat);
    if (able) {
      if (CanCommandEncourage(a)) mask |= WarCommandBit(kWarEncourage);
      if (CanCommandBetrayal(a)) mask |= WarCommandBit(kWarBetrayal);
      if (CanCommandConfusion(a)) mask |= WarCommandBit(kWarConfusion);
      if (CanCommandReinforce(a)) mask |= WarCommandBit(kWarReinforce);
    }
  }
  // These two do not require a commander, unlike the commands in the block above.
  if (able) {
    if (CanCommandAmbush(a)) mask |= WarCommandBit(kWarAmbush);
    if (CanCommandGate(a)) mask |= WarCommandBit(kWarGate);
  }
  return mask;
}

void CWarInfoDlg::ShowCommandMenu(u32 mask, POINT screen) {
  // A menu from an earlier call is destroyed first, because CreatePopupMenu needs an object with
  // no handle attached.
  if (m_menu.m_hMenu != nullptr) m_menu.DestroyMenu();
  if (!m_menu.CreatePopupMenu()) return;
  // Bit n - 1 stands for command n, so bit 11 adds the entry with id 1012. The menu belongs to
  // this window, so the choice comes back through OnCommand.
  for (u32 n = 1; n <= 32; ++n)
    if (mask & (1u << (n - 1))) m_menu.AppendMenu(MF_STRING, kWarCommandBase + n, WarCommandText(n));
  m_menu.TrackPopupMenu(TPM_CENTERALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

// ---- the dispatch ----

void CWarInfoDlg::QueueCommand(u32 n, WarOrderArg argument) {
  // The stop entry closes the order, and the sub-state changes last, when the queue is complete.
  // The argument is a plain value: an object's address, a direction or 0.
  m_queue.Enqueue(n, argument, Current());
  m_queue.EnqueueStop();
  Battle().SetSubState(kSubStateOrdersSet);
}

BOOL CWarInfoDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Accepts the numbered commands from attack to reinforcement and the selection of a corps, which
  // Dispatch knows as 64. Other ids go to the base dialog.
  const bool war = (id >= kWarCommandBase + kWarAttack && id <= kWarCommandBase + kWarReinforce) || id == kWarSelectCorps;
  if (Current() == nullptr) return TRUE;
  if (!war) return CTarvas3Dlg::OnCommand(wParam, lParam);
  Dispatch(id == kWarSelectCorps ? 64u : id - kWarCommandBase, lParam);
  return TRUE;
}

// The order of the tests matters. The situation window opens at any time, ending a target choice
// needs kSubStateChoosingTarget, and all the rest needs a corps awaiting its command. The meaning
// of p depends on n: a corps' address for 64, the window wanted for kWarInfo, and for
// kWarConfusion a non-zero value ends the choice.
void CWarInfoDlg::Dispatch(u32 n, LPARAM p) {
  CBattle& b = Battle();
  CWarCorps* a = Current();
  // A command posted earlier acts only while the player's own corps still waits for it.
  const bool owner = PlayersOwn(a);
  const u8 sub = b.SubState();
  if (n == kWarInfo && p == 2) {
    if (IsSituationVisible()) {
      SituationDlg().ShowWindow(SW_HIDE);
    } else if (SituationDlg().m_hWnd != nullptr) {
      SituationDlg().Refresh();
      SituationDlg().ShowWindow(SW_SHOW);
    }
    return;
  }
  if (n == kWarConfusion && p != 0) {
    if (sub == kSubStateChoosingTarget && owner) IssueCommand(nullptr, 0);
    return;
  }
  if (!owner || sub != kSubStateAwaitCommand) return;
  switch (n) {
    case kWarAttack:
    case kWarCharge:
    case kWarFireAttack:
    case kWarArrows:
    case kWarFireArrows:
    case kWarStones:
    case kWarCannon:
    case kWarFlame:
    case kWarAssassinate: {
      // The selection may have left the field since the menu was opened, and its position is read
      // below, so this test has to come first.
      if (!StillOnField(m_selected)) return;
      if (a->IsHidden()) {
        // Attacking gives up the cover. The flag is cleared before the order is queued, and the
        // panes are told so that the corps appears.
        a->SetFlag(CWarCorps::kHiddenMask, 0);
        if (b.IsShown()) CTarvas3App::UpdatePanes(21, 2, a, static_cast<u32>(-1));
      }
      const u8 d = WarDirection8To(a->Position(), m_selected->Position());
      // The turn is queued ahead of the attack, so the corps faces its target first. A target on
      // the same cell has no direction, and south is used instead.
      m_queue.QueueTurn(a->Facing(), d == kWarSameCell8 ? kWarSouth : d, a);
      QueueCommand(n, reinterpret_cast<WarOrderArg>(m_selected));
      return;
    }
    case kWarAllOut: {
      if (!StillOnField(m_selected)) return;
      const u8 d = WarDirectionTo(a->Position(), m_selected->Position());
      m_queue.QueueTurn(a->Facing(), d == kWarSameCell ? kWarSouth : d, a);
      QueueCommand(n, reinterpret_cast<WarOrderArg>(m_selected));
      return;
    }
    case kWarInfo:
      if (p == 0 || p == 4) {
        ShowSelected(p);
      } else if (p == 1) {
        if (IsCorpsListVisible()) {
          m_corpsList.ShowWindow(SW_HIDE);
        } else if (m_corpsList.m_hWnd != nullptr) {
          m_corpsList.Refill();
          m_corpsList.ShowWindow(SW_SHOW);
        }
      }
      return;
    case kWarConfusion:
    case kWarReinforce:
      b.BeginTargetChoice(n);
      // BeginTargetChoice may leave the sub-state as it was, so the prompt appears only if a
      // choice has begun.
      if (b.SubState() == kSubStateChoosingTarget) ShowTargetPrompt(n);
      return;
    case kWarAmbush: QueueCommand(n, 0); return;
    case kWarBetrayal: {
      // This case queues nothing itself; the order for a betrayal is built in IssueCommand.
      CWarCorpsSelectDlg dlg;
      dlg.Run(CWarCorpsSelectDlg::kBetrayal);
      return;
    }
    case kWarEncourage: QueueCommand(n, 0); return;
    case kWarGate: {
      CWarField* field = b.FieldField();
      CWarInstallation* gate = field ? field->Gate() : nullptr;
      // If the gate is no longer beside the corps, the queue receives the stop entry alone.
      if (gate != nullptr && gate->IsAdjacentTo(a->Position()))
        m_queue.Enqueue(kWarGate, reinterpret_cast<WarOrderArg>(gate), a);
      m_queue.EnqueueStop();
      b.SetSubState(kSubStateOrdersSet);
      return;
    }
    case kWarTurn: {
      const u8 d = DirectionDlg().Run(a, a->Position());
      // The turn may have passed on while the dialog was open, so corps and sub-state are tested
      // again; the question before a retreat does the same. A result of 4 or more is not a
      // direction and queues nothing.
      if (d < 4 && Current() == a && b.SubState() == kSubStateAwaitCommand) QueueCommand(n, d);
      return;
    }
    case kWarWait: b.CorpsWaits(); return;
    case kWarRetreat:
      if (ShowGameMessage(MessageText(3145), 1, -1) == 1 && Current() == a && b.SubState() == kSubStateAwaitCommand)
        QueueCommand(n, 0);
      return;
    case 64: SelectCorps(reinterpret_cast<CWarCorps*>(p)); return;
    default: return;
  }
}

// The old marks are cleared before new ranges are computed. Another corps gets its view range
// computed, while the current corps, an installation or no selection leads to the current corps'
// moves and targets.
void CWarInfoDlg::ShowSelected(LPARAM p) {
  CBattle& b = Battle();
  CWarCorps* a = Current();
  // An object that has left the field since it was chosen is shown no more.
  if (!StillOnField(m_selected)) m_selected = nullptr;
  ShowObject(m_selected, p == 0);
  b.ClearMarks();
  CWarField* field = b.FieldField();
  if (field == nullptr || a == nullptr) return;
  if (m_selected != nullptr && m_selected->Kind() == kWarObjectCorps && m_selected != a) {
    auto* s = static_cast<CWarCorps*>(m_selected);
    field->ComputeViewRange(*s, a);
    CTarvas3App::UpdatePanes(23, 11, s, 1);
    return;
  }
  field->ComputeMoveRange(*a);
  // With no attack left, the neighbours are not marked as targets.
  if (a->AttacksLeft() > 0) field->MarkAdjacentTargets(a->Position(), *a);
  b.MarkShootTargets();
  CTarvas3App::UpdatePanes(23, 11, a, 1);
}

// The pointer arrives as a message parameter, so StillOnField compares it with the known objects
// before it is used. Null stands for the current corps, which is scrolled to but does not blink.
void CWarInfoDlg::SelectCorps(CWarCorps* given) {
  CWarCorps* a = Current();
  if (given != nullptr && !StillOnField(given)) return;
  CWarCorps* s = given != nullptr ? given : a;
  if (s == nullptr) return;
  CWnd* list = m_corpsList.m_hWnd != nullptr ? m_corpsList.GetDlgItem(1317) : nullptr;
  // The list is locked until the end of the function so that no second choice can be made from it
  // during the blinking.
  if (given != nullptr && list != nullptr) list->EnableWindow(FALSE);
  // Scrolling to a hidden corps of the other side would give its place away, so it is left out.
  if (!(s->IsHidden() && !s->IsSameSide(a))) {
    ScrollBattleViewTo(s);
    if (given != nullptr) {
      // The corps blinks by having its picture moved far off the map and back. The position is
      // kept here because it has to be restored each time. Two blinks with two pauses of 200
      // milliseconds take about 800.
      const CMapPoint at = s->PicturePosition();
      for (int blink = 0; blink < 2; ++blink) {
        s->PicturePositionField() = CMapPoint(32767, 32767);
        CTarvas3App::UpdatePanes(21, 2, s, 0x80);
        CTarvas3App::UpdatePanes(24, 200, nullptr, 0);
        s->PicturePositionField() = at;
        CTarvas3App::UpdatePanes(21, 2, s, 0x80);
        CTarvas3App::UpdatePanes(24, 200, nullptr, 0);
      }
    }
  }
  m_selected = s;
  ShowSelected(0);
  if (given != nullptr && list != nullptr) list->EnableWindow(TRUE);
}

// ---- the completion of the target commands ----

void IssueCommand(CWarCorps* a, u32 n) {
  // Completes what BeginTargetChoice started, and closes the prompt whichever command follows.
  // Confusion and betrayal become queued orders, while reinforcement is carried out here at once.
  CBattle& b = Battle();
  CWarInfoDlg* info = b.InfoDlg();
  if (info == nullptr) return;
  info->DestroyTargetPrompt();
  // Command 0 gives the choice up: the corps gets its turn again and no attack is used.
  if (n == 0) {
    b.SetSubState(kSubStateAwaitCommand);
    b.SetState(kBattleCorpsTurnAgain);
    return;
  }
  if (a == nullptr) return;
  if (n == kWarConfusion || n == kWarBetrayal) {
    CWarFieldObject* s = info->Selected();
    // The target must still be on the field and carry the contact mark; otherwise no order is
    // queued.
    if (s == nullptr || !StillOnField(s) || !s->HasMark(CWarFieldObject::kMarkContactTarget)) return;
    info->Queue().Enqueue(n, reinterpret_cast<WarOrderArg>(s), a);
    info->Queue().EnqueueStop();
    b.SetSubState(kSubStateOrdersSet);
    if (CWarField* field = b.FieldField()) field->ResetSearch();
    return;
  }
  if (n != kWarReinforce) return;
  CWarArmy* army = a->Army();
  CGeneral* g = a->General();
  CArmyUnit* unit = a->ArmyUnit();
  CCity* city = g ? g->City() : nullptr;
  if (army == nullptr || unit == nullptr) return;
  // The states of the standing corps are saved because the last loop writes them back after the
  // unit has entered the city or been launched. Corps 0 is not part of this, so its entry stays
  // unused.
  u8 states[5] = {};
  bool standing[5] = {};
  // The value 5 means that no free place has been found. The first of corps 1 to 4 that does not
  // stand is taken: if 1 and 2 stand and 3 and 4 do not, k is 3.
  u32 k = 5;
  for (u32 i = 1; i <= 4; ++i) {
    CWarCorps* c = army->Corps(i);
    standing[i] = c != nullptr && c->IsStanding();
    if (standing[i]) states[i] = static_cast<u8>(c->State());
    else if (k == 5) k = i;
  }
  // Every corps stands: there is none to raise.
  if (k == 5) {
    info->ChosenCells().RemoveAll();
    b.SetSubState(kSubStateAwaitCommand);
    b.SetState(kBattleCorpsTurnAgain);
    return;
  }
  CCity* home = unit->HomeCity();
  (void)city;
  // The unit is put into its home city before the city is asked to reinforce it; the declined
  // branch below launches it again.
  if (home != nullptr) unit->EnterCity(home);
  const bool confirmed = home != nullptr && home->ReinforceArmySlot(unit, -1);
  if (!confirmed) {
    // Declined: the army stands outside its city again.
    if (home != nullptr && g != nullptr) unit->CUnit::Launch(home->Position(), g);
    info->ChosenCells().RemoveAll();
    // Declining leads back to the choice of a cell, not to the corps' turn. The prompt was
    // destroyed at the start and has to be shown anew.
    b.BeginTargetChoice(kWarReinforce);
    if (b.SubState() == kSubStateChoosingTarget) info->ShowTargetPrompt(kWarReinforce);
  } else {
    PlayBattleEffect(kReinforceSound, false);
    // The corps is raised first, since PlaceCorps works on place k of the army. Only when it
    // exists and a cell was chosen is it placed and added to the day order.
    CWarCorps* raised = army->RaiseCorps(k);
    if (raised != nullptr && !info->ChosenCells().IsEmpty()) {
      b.PlaceCorps(info->ChosenCells().GetAt(0), army, k);
      if (CWarCorpsList* day = b.CorpsField()) day->AddTail(raised);
    }
    // The cells are emptied after every outcome of the reinforcement, because the next one reads
    // entry 0 and would otherwise find an old cell.
    info->ChosenCells().RemoveAll();
    info->Queue().Clear();
    b.SetState(kBattleCorpsTurnAgain);
    b.SetSubState(kSubStateAwaitCommand);
    // Only a confirmed reinforcement costs the commander an attack; the declined branch leaves it.
    a->UseAttack();
    if (b.IsShown()) {
      if (info->IsSituationVisible()) info->SituationDlg().Refresh();
      if (raised != nullptr) CTarvas3App::UpdatePanes(21, 2, raised, static_cast<u32>(-1));
    }
  }
  for (u32 i = 1; i <= 4; ++i) {
    CWarCorps* c = army->Corps(i);
    // A corps gets its state back only if it stood before and still stands, so the newly raised
    // one keeps the state it was given.
    if (standing[i] && c != nullptr && c->IsStanding()) c->SetState(states[i]);
  }
}

// ---- the toolbar and the frame's battle commands ----

void ShowBattleCommandBar(bool show) {
  CTarvas3Frame* frame = Frame();
  if (frame == nullptr || frame->m_hWnd == nullptr) return;
  CToolBar& bar = frame->GetToolbar(kCommandToolbar);
  if (bar.m_hWnd == nullptr) return;
  // The last argument delays the change when the bar is shown, while hiding takes effect at once.
  frame->ShowControlBar(&bar, show ? TRUE : FALSE, show ? TRUE : FALSE);
}

void SetBattleCommandBarCaption(const char* text) {
  CTarvas3Frame* frame = Frame();
  if (frame == nullptr || frame->m_hWnd == nullptr || text == nullptr) return;
  CToolBar& bar = frame->GetToolbar(kCommandToolbar);
  if (bar.m_hWnd == nullptr) return;
  bar.SetWindowText(text);
  // A docked bar needs no more than its own text. A floating one sits in a small frame of its own,
  // whose title has to be set as well.
  if (!bar.IsFloating()) return;
  CFrameWnd* floating = bar.GetParentFrame();
  if (floating == nullptr || floating == frame) return;
  floating->SetTitle(text);  // the frame's idle title update keeps its title
  floating->SetWindowText(text);
  CWnd* parent = floating->GetParent();
  if (parent != nullptr && parent != frame) parent->SetWindowText(text);
}

// Centres on the picture position, which can differ from the cell while a corps moves. Without a
// frame or a usable view nothing happens.
void ScrollBattleViewTo(const CWarFieldObject* object, const CWarFieldObject* second) {
  CTarvas3Frame* frame = Frame();
  if (object == nullptr || frame == nullptr || frame->m_hWnd == nullptr) return;
  auto* view = dynamic_cast<CTarvas3View*>(frame->GetActiveView());
  // The active view may be of another type, and then the splitter's first pane is used.
  if (view == nullptr) view = frame->GetSplitter().GetPaneSafe(0, 0);
  if (view == nullptr || view->m_hWnd == nullptr) return;
  // Option bit 0x40 selects scrolling in steps of 16 instead of 2047.
  const int step = (g_World.Options() & 0x40) != 0 ? 16 : 2047;
  CMapPoint target = object->PicturePosition();
  if (second != nullptr) {
    const CMapPoint other = second->PicturePosition();
    // With two objects the view goes to the point halfway between them: x = 100 and x = 160 give
    // 100 + 60 / 2 = 130.
    target.x = static_cast<s16>(target.x + static_cast<s16>(other.x - target.x) / 2);
    target.y = static_cast<s16>(target.y + static_cast<s16>(other.y - target.y) / 2);
  }
  view->ScrollTo(POINT{target.x, target.y}, SIZE{step, step}, TRUE);
}

namespace {

// Ties a frame command to the window command posted for it. A null test means that the display and
// the sub-state alone decide whether it is enabled.
struct CWarFrameCommand {
  UINT id;
  UINT posted;
  LPARAM parameter;
  BOOL (*test)(CWarCorps*);
  int check;  // 0 none, 1 the corps list, 2 the situation
  // Set for the situation window, which Dispatch also opens while no command is awaited.
  bool anySubState;
};

// The posted ids are 1000 + n in the numbering of Dispatch. 1064 carries the parameter 0, so
// SelectCorps takes the current corps.
const CWarFrameCommand kWarFrameCommands[] = {
    {32946, 1019, 0, CanCommandWait, 0, false},      {32938, 1016, 0, CanCommandEncourage, 0, false},
    {32939, 1013, 0, CanCommandConfusion, 0, false}, {32940, 1015, 0, CanCommandBetrayal, 0, false},
    {32941, 1021, 0, CanCommandReinforce, 0, false}, {32942, 1020, 0, CanCommandRetreat, 0, false},
    {32943, 1014, 0, CanCommandAmbush, 0, false},    {32944, 1017, 0, CanCommandGate, 0, false},
    {32948, 1064, 0, nullptr, 0, false},             {32823, 1012, 1, nullptr, 1, false},
    {32972, 1012, 2, nullptr, 2, true},
};

constexpr UINT kDelegate = 32824;

bool WarDisplayOn() {
  CTarvas3Frame* frame = Frame();
  CTarvas3Doc* doc = frame ? frame->GetDocument() : nullptr;
  return doc != nullptr && doc->DisplayMode() == CTarvas3Doc::kDisplayBattle;
}

}  // namespace

// Serves both the command itself and the update of its button, in which case pExtra is a CCmdUI.
// Both use the same enabled value, so a disabled command posts nothing. FALSE means that the id is
// not one of these and can be handled elsewhere.
BOOL HandleWarFrameCommand(UINT nID, int nCode, void* pExtra) {
  // Delegation stands outside the table because its dialog runs directly from here, without the
  // info dialog, and it stays enabled.
  if (nID == kDelegate) {
    if (nCode == CN_COMMAND) {
      CWarCorpsSelectDlg dlg;
      dlg.Run(CWarCorpsSelectDlg::kDelegation);
    } else {
      static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
    }
    return TRUE;
  }
  const CWarFrameCommand* command = nullptr;
  for (const CWarFrameCommand& c : kWarFrameCommands)
    if (c.id == nID) command = &c;
  if (command == nullptr) return FALSE;
  CBattle& b = Battle();
  CWarInfoDlg* info = b.InfoDlg();
  const bool on = WarDisplayOn();
  bool enabled = on && (command->anySubState || b.SubState() == kSubStateAwaitCommand);
  // There may be no current corps; the tests in the table each answer FALSE for null.
  if (enabled && command->test != nullptr) enabled = command->test(Current()) != FALSE;
  if (nCode == CN_COMMAND) {
    // The command is posted, not sent, so it runs later from the message queue, and Dispatch
    // checks the turn once more when it arrives.
    if (enabled && info != nullptr && info->m_hWnd != nullptr)
      info->PostMessage(WM_COMMAND, command->posted, command->parameter);
    return TRUE;
  }
  auto* ui = static_cast<CCmdUI*>(pExtra);
  ui->Enable(enabled);
  // The check mark follows the window's real visibility, so it is right even when the window was
  // closed by other means.
  if (command->check == 1) ui->SetCheck(on && info != nullptr && info->IsCorpsListVisible() ? 1 : 0);
  if (command->check == 2) ui->SetCheck(on && info != nullptr && info->IsSituationVisible() ? 1 : 0);
  return TRUE;
}
