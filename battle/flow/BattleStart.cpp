// The battle object's start, its state machine, its end and its clean-up.
#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "battle/Battle.h"
#include "battle/ai/WarAI.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/WarScreens.h"
#include "units/army/ArmyUnit.h"
#include "units/Unit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

// Starts a battle, drives it by state and frees what it owned. Start sorts the units into armies
// of two sides, settles whether the battle is shown and whether the castle is held, and leaves the
// state at set-up. Tick then does one step per call and returns true while there is more to do.
// End only records the outcome, sends the losers away and sets the finish state; the next Tick
// writes the results back and cleans up.
constexpr u32 kMessageWatchBattle = 3051;
constexpr u32 kMessageHoldCastle = 3050;
constexpr s32 kWarEffectSound = 18;

// The panes' hints of the overlays.
constexpr u32 kHintBattleView = 23;
constexpr u32 kHintSoldierCounts = 19;
constexpr u32 kHintMoveRange = 5;
constexpr u32 kHintFiringRange = 4;

// Own-wars option values.
constexpr u32 kWatchWars = 0;
constexpr u32 kAskWars = 1;

// The default hooks do nothing, so callers such as ConsumeFood can call a hook without testing it
// first.
void NoCorpsHook(CWarCorps*) {}
void NoArmyHook(CWarArmy*) {}

}  // namespace

CBattleHooks g_BattleHooks = {NoCorpsHook, NoArmyHook};

bool CBattle::Start(CUnitList* participants, CUnit* attackingUnit, const CMapPoint& cell) {
  // Whatever a battle before may have left goes first.
  CleanUp();
  Reset();
  m_cell = cell;
  m_subState = kSubStateStarted;
  m_attackingUnit = attackingUnit;
  m_defendingUnit = nullptr;
  m_sideNation = nullptr;
  m_flags &= ~(kShownMask | kCastleHeldMask);
  SetFieldU32(m_flags, kSiegeMask, g_World.Map().IsCitySite(cell) ? 1 : 0);
  // Whether a human player's army takes part, for the victory's score.
  m_playerTookPart = attackingUnit && attackingUnit->IsPlayerUnit();
  if (participants)
    for (CUnit* unit : *participants)
      if (unit && unit->IsPlayerUnit()) m_playerTookPart = true;

  // Without participants there is no fight: the attackers win at once, no armies are built and the
  // set-up state is not entered. The persons of a city on the cell become captives, and must be
  // copied to that list before the city's own is emptied.
  if (participants == nullptr || participants->IsEmpty()) {
    m_attackerCity = attackingUnit ? attackingUnit->HomeCity() : nullptr;
    CCity* city = g_World.Map().CitySiteAt(cell);
    m_defenderCity = city;
    if (city) {
      for (CGeneral* person : city->Persons()) m_attackersCaptives.AddTail(person);
      city->Persons().RemoveAll();
      m_sideNation = city->OwnerNation();
    }
    SetOutcome(kOutcomeAttackersWon);
    return true;
  }

  // A unit named twice takes part once, by its first entry.
  CUnitList units;
  for (CUnit* unit : *participants)
    if (unit && units.Find(unit) < 0) units.AddTail(unit);

  m_currentCorps = nullptr;
  m_dayPosition = kNoPosition;
  m_corps = new CWarCorpsList;
  m_armies = new CWarArmyList;
  m_attackerCity = attackingUnit ? attackingUnit->HomeCity() : nullptr;

  const CNation* attackers = attackingUnit ? attackingUnit->Nation() : nullptr;
  for (CUnit* unit : units) {
    const CNation* nation = unit->Nation();
    // A pact counts whichever of the two nations leads it. A unit with neither the attackers'
    // nation nor such a pact is put with the defenders.
    const bool attackerSide = nation == attackers || (nation && attackers && (nation->LeadsPactWith(attackers) ||
                                                                              attackers->LeadsPactWith(nation)));
    const bool onCell = unit->Position() == cell;
    // Main armies are the attacking unit and those standing on the battle cell; units that join
    // from other cells are support.
    const bool support = !(unit == attackingUnit || onCell);
    const u32 entry = onCell ? CWarArmy::kEntryOnBattleCell : DirectionToward(cell, unit->Position());
    if (!m_armies->AddArmy(unit, entry, attackerSide, support)) {
      // Nothing of a battle that cannot be set up stays behind.
      CleanUp();
      m_attackerCity = nullptr;
      return false;
    }
  }

  const CWarArmy* defenders = m_armies->MainArmyOfSide(kSideDefenders);
  m_defendingUnit = defenders && defenders->General() ? defenders->General()->Unit() : nullptr;
  m_defenderCity = m_defendingUnit ? m_defendingUnit->HomeCity() : nullptr;

  // The order matters, because DecideCastleDefence asks the player only if the battle is already
  // known to be shown.
  DecideShown();
  DecideCastleDefence();

  m_state = kBattleSetUp;
  SetFieldU32(m_flags, kDayCounterMask, 0);
  if (!IsShown()) g_World.MapEffect().Play(CMapEffect::kWar, m_cell, CMapEffect::kLoop, 1, kWarEffectSound);
  return true;
}

void CBattle::DecideShown() {
  bool shown = false;
  if (m_armies && m_armies->AnyPlayerArmy()) {
    const u32 option = g_World.Option(kOptionOwnWars);
    // Any option value other than watch or ask leaves the battle hidden, without a question.
    shown = option == kWatchWars || (option == kAskWars && GameAskYesNo("%s", MessageText(kMessageWatchBattle)));
  }
  SetFieldU32(m_flags, kShownMask, shown ? 1 : 0);
  if (shown || m_armies == nullptr) return;
  for (CWarArmy* army : *m_armies) army->CorpsList().SetDelegated(true);
}

// The result only tells whether a castle was there to decide about; the decision itself is kept in
// the castle flag, which is cleared outside a siege.
bool CBattle::DecideCastleDefence() {
  if (!IsSiege() || m_armies == nullptr) {
    SetFieldU32(m_flags, kCastleHeldMask, 0);
    return false;
  }
  const CWarArmy* a = m_armies->MainArmyOfSide(kSideAttackers);
  const CWarArmy* d = m_armies->MainArmyOfSide(kSideDefenders);
  CGeneral* ga = a ? a->General() : nullptr;
  CGeneral* gd = d ? d->General() : nullptr;
  bool hold = false;
  if (gd && gd->IsUnderPlayer() && IsShown()) {
    u32 soldiers = 0;
    for (const CWarArmy* army : *m_armies)
      if (army->IsAttackerSide())
        if (const CArmyUnit* unit = army->ArmyUnit()) soldiers += unit->SoldierCount();
    // The message takes a 16-bit number, so 70000 attackers are given as 65535 instead of wrapping
    // round to 4464.
    const u16 shown = static_cast<u16>(soldiers < 0xFFFF ? soldiers : 0xFFFF);
    hold = GameAskYesNo("%s", MessageTextPPVV(kMessageHoldCastle, ga, gd, shown, 0));
  } else {
    u32 power[2] = {0, 0};
    for (const CWarArmy* army : *m_armies)
      for (const CWarCorps* corps : army->CorpsList()) power[army->Side()] += corps->MapCellPower(m_cell);
    // The defenders hold the castle while they have less than twice the attackers' power. Against
    // 800, a power of 1500 holds, since 1500 is below 1600, but 1700 does not.
    hold = power[kSideDefenders] < 2 * power[kSideAttackers];
  }
  SetFieldU32(m_flags, kCastleHeldMask, hold ? 1 : 0);
  m_sideNation = gd ? gd->Nation() : nullptr;
  return true;
}

bool CBattle::Tick() {
  switch (m_state) {
    case kBattleIdle: CleanUp(); return false;
    case kBattleSetUp:
      if (SetUpStep()) return true;
      m_state = kBattleIdle;
      SetOutcome(kOutcomeNoWinner);
      m_sideNation = nullptr;
      CleanUp();
      return false;
    case kBattleDayStart: StartDay(); return true;
    case kBattleNextCorps: NextCorps(); return true;
    case kBattleCorpsTurn:
    case kBattleCorpsTurnAgain: CorpsActs(); return true;
    case kBattleOrdersRun: RunOrders(); return true;
    case kBattleFinish:
      // The results must be written first, since CleanUp deletes the armies.
      WriteBack();
      CleanUp();
      return false;
    default:
      m_state = kBattleIdle;
      CleanUp();
      return false;
  }
}

void CBattle::End(u32 outSide) {
  if (outSide >= 2) {
    SetOutcome(kOutcomeNoWinner);
  } else {
    // The argument names the side that is out: 0 means the defenders are, so the attackers win,
    // and 1 the reverse. From 2 up nobody wins and no army is sent away here.
    const u32 winners = outSide == 0 ? kSideAttackers : kSideDefenders;
    SetOutcome(winners);
    CWarArmy* w = m_armies ? m_armies->MainArmyOfSide(winners) : nullptr;
    const u32 winningSide = w ? w->Side() : winners;
    if (m_armies) {
      // The loop runs over a copy, so it stays valid should LeaveBattle change the army list.
      const std::vector<CWarArmy*> armies = m_armies->Items();
      for (CWarArmy* army : armies)
        if (army->Side() != winningSide) army->LeaveBattle(w, army->HasRetreated());
    }
  }
  m_state = kBattleFinish;
}

// Each pointer is tested or safely deleted as null and then set to null, so this can run
// repeatedly, as it does before each start and after each end. The outcome and the captives are
// not touched, so they outlast the battle's objects.
void CBattle::CleanUp() {
  if (m_armies) {
    m_armies->DeleteAll();
    delete m_armies;
    m_armies = nullptr;
  }
  delete m_corps;
  m_corps = nullptr;
  if (m_graphics) {
    m_graphics->Release();
    m_graphics = nullptr;
  }
  delete m_field;
  m_field = nullptr;
  if (m_infoDlg) {
    if (m_infoDlg->HasWindow()) m_infoDlg->DestroyWindows();
    m_infoDlg->Queue().Clear();
    delete m_infoDlg;
    m_infoDlg = nullptr;
  }
  delete m_aiState;
  m_aiState = nullptr;
  delete m_animator;
  m_animator = nullptr;
  m_currentCorps = nullptr;
  m_dayPosition = kNoPosition;
  // These lists hold pointers to installations and corps of the battle just freed, so they must
  // not keep their entries.
  m_firesOut.RemoveAll();
  m_burning.RemoveAll();
  m_revealed.RemoveAll();
}

void CBattle::ShowSoldierCounts(u32 on) {
  SetFieldU32(m_flags, kShowSoldiersMask, on ? 1 : 0);
  CTarvas3App::UpdatePanes(kHintBattleView, kHintSoldierCounts, nullptr, on ? 1 : 0);
}

void CBattle::ShowMoveRange(u32 on) {
  SetFieldU32(m_flags, kShowMoveRangeMask, on ? 1 : 0);
  // The hint carries 1 for on and off alike; the new setting is in the flag.
  CTarvas3App::UpdatePanes(kHintBattleView, kHintMoveRange, nullptr, 1);
}

void CBattle::ShowFiringRange(u32 on) {
  SetFieldU32(m_flags, kShowFireRangeMask, on ? 1 : 0);
  CTarvas3App::UpdatePanes(kHintBattleView, kHintFiringRange, nullptr, 1);
}
