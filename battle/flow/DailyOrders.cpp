// The three orders that open every battle day (fires, the corps' status, food), the reveal of
// ambushers, and the end check that follows every order that may have removed corps.
#include <algorithm>

#include "app/frame/Tarvas3App.h"
#include "battle/Battle.h"
#include "battle/commands/WarOrderQueue.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/BattleMessages.h"
#include "battle/screen/WarScreens.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// Runs the orders that open a day and decides when armies or the whole battle are finished. Each
// daily order is called again phase by phase: it works out losses, queues events for the corps
// that leave, and takes those corps off the field in the following phase. The queue's own corps
// list carries them from one phase to the next. The last phase calls CheckBattleEnd and sets the
// phase back to 0 for the next order.
constexpr u32 kMessageOutOfFood = 3061;
constexpr u32 kHintBattleView = 23;
constexpr u32 kHintCorpsLeaves = 2;
constexpr u32 kHintCorpsLeavesFlags = 10;
constexpr int kMaxRemovals = 9;
constexpr u8 kFlameCultureItem = 86;

// Events receive bare pointers, so the lists passed in this way belong to the battle or the queue
// and not to a local variable that ends with the call.
WarOrderArg Arg(const void* p) { return reinterpret_cast<WarOrderArg>(p); }

// An army that is missing counts as beaten: its side has no main army to fight on.
bool BeatenOrNone(const CWarArmy* army) { return army == nullptr || army->IsBeaten(); }
// Unlike BeatenOrNone, a missing army is not beaten here, so there is nobody to send away.
bool Beaten(const CWarArmy* army) { return army && army->IsBeaten(); }
void Leave(CWarArmy* army, CWarArmy* victor) {
  if (army) army->LeaveBattle(victor, false);
}

u32 SlotStrengthSum(const CWarArmy* army) {
  const CArmyUnit* unit = army->ArmyUnit();
  u32 sum = 0;
  if (unit)
    for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) sum += unit->TroopSlot(i).Strength();
  return sum;
}

// The armies of the corps of the list, each once, in the list's order.
std::vector<CWarArmy*> ArmiesOf(const CWarCorpsList& l) {
  std::vector<CWarArmy*> armies;
  for (const CWarCorps* c : l)
    if (CWarArmy* a = c->Army(); a && std::find(armies.begin(), armies.end(), a) == armies.end()) armies.push_back(a);
  return armies;
}

}  // namespace

// The queue lives in the info dialog, so there is none before the second set-up pass; the orders
// then return without doing anything.
CWarOrderQueue* CBattle::Queue() const { return m_infoDlg ? &m_infoDlg->Queue() : nullptr; }

bool CBattle::AnyCorpsLeaving(CWarCorpsList& list) const {
  if (m_corps == nullptr) {
    list.RemoveAll();
    return false;
  }
  return m_corps->CollectLeaving(list) > 0;
}

void CBattle::AllLeaveFieldOf(CWarCorpsList& list) { list.AllLeaveField(); }

void CBattle::StartBattleDay(CWarCorpsList* list) {
  CWarOrderQueue* queue = Queue();
  if (queue == nullptr) return;
  CWarCorpsList& q = queue->CorpsList();
  // Phase 0 deals with fires and queues the first departures. Phase 1 removes those corps and
  // looks for others that must now leave as well. The last phase removes these and checks for the
  // end.
  switch (queue->Phase()) {
    case 0: {
      m_firesOut.RemoveAll();
      m_burning.RemoveAll();
      q.RemoveAll();
      const bool wet = IsWet();
      CWarInstallation* palace = m_field ? m_field->Palace() : nullptr;
      if (IsSiege() && m_field) {
        CWarInstallation* gate = m_field->Gate();
        // Both states are read before the day's burning, because afterwards a fire that has just
        // gone out looks like one that never was. Only what burned before is listed, as still
        // burning or as put out.
        const bool palaceBurnt = palace && palace->IsBurning();
        const bool gateBurnt = gate && gate->IsBurning();
        m_field->BurnInstallations(wet);
        for (auto [inst, before] : {std::pair{palace, palaceBurnt}, std::pair{gate, gateBurnt}}) {
          if (inst == nullptr || !before) continue;
          (inst->IsBurning() ? m_burning : m_firesOut).AddTail(inst);
        }
      }
      if (list) {
        const std::vector<CWarCorps*> corps = list->Items();
        for (CWarCorps* c : corps) {
          if (!c->IsBurning()) continue;
          c->FireDayCheck(wet);
          (c->IsBurning() ? m_burning : m_firesOut).AddTail(c);
        }
      }
      if (!m_firesOut.IsEmpty()) queue->PlayEvent(OrderWithVariant(kEventFiresOut, 1), Arg(&m_firesOut), nullptr);
      if (!m_burning.IsEmpty()) queue->PlayEvent(kEventHit, Arg(&m_burning), nullptr);
      // A palace with no defence left costs the defenders their main army, whatever caused the
      // damage. This comes before the search for leaving corps so that it can take in the
      // withdrawn army.
      if (palace && palace->Defence() == 0) {
        queue->PlayEvent(kEventInstallationFalls, Arg(palace), nullptr);
        if (m_armies) m_armies->WithdrawMainOfSide(kSideDefenders);
      }
      if (AnyCorpsLeaving(q)) queue->PlayEvent(kEventLeaveField, Arg(&q), nullptr);
      queue->SetPhase(1);
      break;
    }
    case 1:
      AllLeaveFieldOf(q);
      if (AnyCorpsLeaving(q)) queue->PlayEvent(OrderWithVariant(kEventLeaveField, 1), Arg(&q), nullptr);
      queue->SetPhase(2);
      break;
    default:
      AllLeaveFieldOf(q);
      CheckBattleEnd(nullptr, nullptr, nullptr);
      queue->SetPhase(0);
      break;
  }
}

void CBattle::DailyCorpsStatus(CWarCorpsList* list) {
  CWarOrderQueue* queue = Queue();
  if (queue == nullptr) return;
  CWarCorpsList& q = queue->CorpsList();
  switch (queue->Phase()) {
    case 0:
      if (list) {
        const std::vector<CWarCorps*> corps = list->Items();
        // Recovery comes before the search, so corps lost through the roll are collected in the
        // same phase.
        for (CWarCorps* c : corps) c->RecoverRoll();
      }
      if (AnyCorpsLeaving(q)) queue->PlayEvent(kEventLeaveField, Arg(&q), nullptr);
      queue->SetPhase(1);
      break;
    case 1:
      AllLeaveFieldOf(q);
      if (AnyCorpsLeaving(q)) queue->PlayEvent(OrderWithVariant(kEventLeaveField, 1), Arg(&q), nullptr);
      queue->SetPhase(2);
      break;
    default:
      AllLeaveFieldOf(q);
      CheckBattleEnd(nullptr, nullptr, nullptr);
      queue->SetPhase(0);
      break;
  }
}

void CBattle::ConsumeFood(CWarArmyList* list) {
  CWarOrderQueue* queue = Queue();
  if (queue == nullptr) return;
  CWarCorpsList& q = queue->CorpsList();
  if (queue->Phase() == 0) {
    if (list) {
      const std::vector<CWarArmy*> armies = list->Items();
      for (CWarArmy* army : armies) {
        if (!army->IsInBattle()) continue;
        CArmyUnit* unit = army->ArmyUnit();
        if (unit == nullptr) continue;
        // One unit of food feeds 60 soldiers, rounded down: 5000 soldiers eat 83, so a store of
        // 100 falls to 17 and the next day to 0. The comparison below keeps the unsigned store
        // from wrapping. An army that uses its last food exactly is out of food too.
        const u32 ration = army->CorpsList().SoldiersOnField() / 60u;
        unit->FoodField() = static_cast<u16>(unit->Food() > ration ? unit->Food() - ration : 0u);
        if (unit->Food() != 0) continue;
        CGeneral* general = army->General();
        ShowBattleTalk1Sound(general, kMessageOutOfFood, general, -1);
        army->Withdraw();
        army->CorpsList().ClearSlots();
        g_BattleHooks.m_outOfFood(army);
      }
    }
    if (AnyCorpsLeaving(q)) queue->PlayEvent(kEventLeaveField, Arg(&q), nullptr);
    if (m_infoDlg && m_infoDlg->IsSituationVisible()) m_infoDlg->SituationDlg().Refresh();
    queue->SetPhase(1);
    return;
  }
  AllLeaveFieldOf(q);
  CheckBattleEnd(nullptr, nullptr, nullptr);
  queue->SetPhase(0);
}

void CBattle::RevealAmbushers(CWarCorps* corps) {
  CWarOrderQueue* queue = Queue();
  if (queue == nullptr || !queue->CollectAmbushers(corps, m_revealed)) return;
  // The corps are uncovered whether or not the battle is shown; only the event depends on that.
  for (CWarCorps* c : m_revealed) c->SetFlag(CWarCorps::kHiddenMask, 0);
  if (IsShown()) queue->PlayEvent(kEventHide, Arg(&m_revealed), nullptr);
}

// Without x and y this is the plain daily check of both main armies. With them it settles a clash
// between two armies, where a missing one is replaced by the main army of the other side, and l
// names the corps involved. Armies that leave are credited to the victor passed to Leave.
void CBattle::CheckBattleEnd(CWarArmy* x, CWarArmy* y, CWarCorpsList* l) {
  CWarCorpsList leaving;
  // Removing corps can make others leave, so the search is repeated, but at most nine times so
  // that it must end.
  for (int i = 0; i < kMaxRemovals && AnyCorpsLeaving(leaving); ++i) {
    for (CWarCorps* c : leaving) CTarvas3App::UpdatePanes(kHintBattleView, kHintCorpsLeaves, c, kHintCorpsLeavesFlags);
    AllLeaveFieldOf(leaving);
  }
  if (m_armies == nullptr) return;
  CWarArmy* a = m_armies->MainArmyOfSide(kSideAttackers);
  CWarArmy* d = m_armies->MainArmyOfSide(kSideDefenders);
  auto opp = [a, d](const CWarArmy* army) { return army && army->IsAttackerSide() ? d : a; };

  if (x == nullptr && y == nullptr) {
    // The attackers give 2 and the defenders 1, and End takes the sum less one: 1 becomes 0, an
    // attackers' win, 2 becomes 1, a defenders' win, and 3 becomes 2, no winner.
    const u32 code = 2u * BeatenOrNone(a) + BeatenOrNone(d);
    if (code != 0) End(code - 1);
  } else {
    if (l == nullptr) {
      if (x == nullptr) x = opp(y);
      if (y == nullptr) y = opp(x);
      if (Beaten(y)) Leave(y, x);
      if (Beaten(x)) Leave(x, y);
    } else if (x == nullptr) {
      if (Beaten(y)) {
        Leave(y, opp(y));
      } else {
        for (CWarArmy* army : ArmiesOf(*l))
          if (army->IsBeaten()) Leave(army, y);
      }
    } else {
      if (y == nullptr) y = opp(x);
      const u32 code = 2u * Beaten(y) + Beaten(x);
      // An army whose first corps is in the list and off the field leaves as a whole, even when it
      // is not beaten otherwise.
      auto fallenCommanders = [&] {
        for (CWarArmy* army : ArmiesOf(*l)) {
          const CWarCorps* commander = army->Corps(0);
          if (commander && l->Find(commander) >= 0 && !commander->IsOnField()) Leave(army, x);
        }
      };
      switch (code) {
        case 0: fallenCommanders(); break;
        case 1: Leave(x, y); break;
        case 2:
          Leave(y, x);
          fallenCommanders();
          break;
        default: {
          Leave(y, opp(y));
          CWarArmy* b = nullptr;
          u32 best = 0;
          const std::vector<CWarArmy*> armies = ArmiesOf(*l);
          for (CWarArmy* army : armies) {
            if (army->IsFighting()) continue;
            const u32 sum = SlotStrengthSum(army);
            // The comparison is strict, so the first of equal armies is kept: among sums of 300,
            // 500 and 500 the second army is chosen.
            if (b == nullptr || sum > best) {
              b = army;
              best = sum;
            }
          }
          for (CWarArmy* army : armies)
            if (army->IsBeaten()) Leave(army, opp(army));
          Leave(x, b ? b : opp(x));
          break;
        }
      }
    }
    // This is read after the departures above, so a main army that has just left counts as out,
    // with the same code as in the daily check.
    const u32 code = 2u * (a == nullptr || !a->IsInBattle()) + (d == nullptr || !d->IsInBattle());
    if (code != 0) End(code - 1);
  }

  CWarArmyList beaten;
  m_armies->CollectBeaten(beaten);
  // Beaten armies that were not named in the call, such as support, are sent away here.
  for (CWarArmy* army : beaten) Leave(army, opp(army));
  if (IsShown() && m_infoDlg && m_infoDlg->IsSituationVisible()) m_infoDlg->SituationDlg().Refresh();
}

bool CBattle::InstallationHitChance(const CWarCorps* corps, const CWarInstallation* installation, u32 command) {
  if (corps == nullptr || installation == nullptr) return false;
  const u32 s = corps->Soldiers();
  const CGeneral* general = corps->General();
  const u32 w = general ? general->Wits() : 0;
  const bool fire = command == kOrderFireAttack || command == kOrderFireArrows || command == kOrderCannon;
  // A larger k means a smaller chance, so fire does less than other orders and a gate is easier to
  // hit than other installations. As k is at least 2, the division below is never by zero.
  const u32 k = installation->IsGate() ? (fire ? 3 : 2) : (fire ? 4 : 3);
  // With 2000 soldiers, wits of 80 and a gate of defence 350 attacked without fire, this gives
  // (201 + 80) / (3 + 2) = 56. A general with the siege specialty doubles it to 112, except for a
  // fire attack.
  u32 p = ((s + 10) / 10 + w) / (installation->Defence() / 100u + k);
  if (command != kOrderFireAttack && general && general->HasSiegeSpecialty()) p *= 2;
  if (command == kOrderFlame) {
    const CNation* nation = general ? general->Nation() : nullptr;
    if (nation && nation->OwnsCultureItemByCode(kFlameCultureItem)) p *= 2;
  }
  return Chance(static_cast<u16>(p < 0xFFFF ? p : 0xFFFF));
}
