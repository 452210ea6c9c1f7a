// The battle's days: the day start with its weather, the day order, the corps' turns and the
// sub-states that tie the state machine to the battle's windows.
#include <cstdio>

#include "app/sound/SoundManager.h"
#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3App.h"
#include "battle/Battle.h"
#include "battle/ai/WarAI.h"
#include "battle/commands/WarOrderQueue.h"
#include "battle/field/WarField.h"
#include "battle/field/WarPointList.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/BattleMessages.h"
#include "battle/screen/WarScreens.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/city/TroopBranch.h"
#include "world/map/Area.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr int kMatrices = 13;
constexpr u32 kSceneryClasses = 11;
constexpr u32 kSeasons = 6;

// The weather matrices: rows by the current weather, p0 p1 p2 of the next weather 0, 1, 2.
constexpr u8 kWeatherMatrices[kMatrices][4][3] = {
    {{64, 27, 9}, {16, 67, 17}, {18, 17, 65}, {100, 0, 0}},  // 1
    {{64, 27, 9}, {27, 63, 10}, {30, 30, 40}, {100, 0, 0}},  // 2
    {{96, 3, 1}, {41, 57, 2}, {47, 46, 7}, {100, 0, 0}},     // 3
    {{86, 11, 3}, {32, 60, 8}, {43, 42, 15}, {100, 0, 0}},   // 4
    {{98, 2, 0}, {42, 57, 1}, {48, 48, 4}, {100, 0, 0}},     // 5
    {{99, 1, 0}, {42, 57, 1}, {49, 49, 2}, {100, 0, 0}},     // 6
    {{99, 1, 0}, {42, 58, 0}, {100, 0, 0}, {100, 0, 0}},     // 7
    {{92, 6, 2}, {38, 59, 3}, {47, 43, 10}, {100, 0, 0}},    // 8
    {{56, 33, 11}, {11, 68, 21}, {11, 11, 78}, {100, 0, 0}}, // 9
    {{92, 7, 1}, {38, 58, 2}, {46, 45, 8}, {45, 46, 1}},     // 10
    {{92, 7, 1}, {40, 58, 2}, {45, 44, 11}, {100, 0, 0}},    // 11
    {{92, 8, 0}, {34, 58, 0}, {0, 0, 0}, {45, 46, 0}},       // 12
    {{92, 8, 0}, {41, 55, 0}, {0, 0, 0}, {48, 48, 0}},       // 13
};

// The matrix (1..13) of each scenery class and season.
constexpr u8 kWeatherBySceneryClass[kSceneryClasses][kSeasons] = {
    {1, 2, 2, 2, 2, 1},    {3, 4, 4, 1, 4, 3},     {5, 3, 3, 2, 3, 5},   {6, 7, 7, 7, 7, 6},
    {8, 3, 3, 3, 8, 8},    {8, 1, 1, 9, 4, 8},     {8, 4, 4, 3, 8, 8},   {10, 11, 11, 11, 11, 10},
    {12, 11, 11, 8, 11, 12}, {13, 6, 6, 8, 6, 13}, {12, 5, 5, 3, 5, 12},
};

const char* const kWeatherNames[4] = {"맑음", "흐림", "비", "눈"};
// Indexed from 0, so corps number 0 is shown as 1 and number 9 as 10.
const char* const kFullWidthNumerals[10] = {"１", "２", "３", "４", "５", "６", "７", "８", "９", "１０"};

constexpr int kRainSound = 39;
constexpr int kTurnSound = 2;
constexpr int kTargetSound = 33;

// Hints to the panes.
constexpr u32 kHintCorps = 21;
constexpr u32 kHintCurrentCorps = 8;
constexpr u32 kHintWeather = 20;
constexpr u32 kHintBattleView = 23;
constexpr u32 kHintPlayerTurn = 11;
constexpr u32 kHintTargetCells = 5;

// The flags of a cell's range marks.
constexpr u16 kRangeMarks = 0x0100 | 0x2000 | 0x4000;
// Also one of the range marks, so ClearMarks takes it off again once orders are set.
constexpr u16 kReinforcementMark = 0x4000;
constexpr u8 kZoneMiddle = 15;

// The messages of a player's corps' turn.
constexpr u32 kMessageCorpsTurn = 3156;
constexpr u32 kAdviceFood = 3082;
constexpr u32 kAdviceEncourage = 3092;
constexpr u32 kAdviceLowMorale = 3083;

constexpr u32 kCommandConfusion = 13;
constexpr u32 kCommandReinforcement = 21;

// The player commands the corps himself.
bool IsPlayersOwn(const CWarCorps* corps) {
  // Accepts null. In a battle that is not shown the answer is false even for a player's corps,
  // which sends it to the computer.
  return corps && corps->IsPlayerCorps() && !corps->IsDelegated() && g_World.Battle().IsShown();
}

// What the commander's general advises at the start of his turn.
u32 Advice(CBattle& battle, CWarCorps* corps) {
  // Tries the most pressing advice first: food, then encouragement, then low morale, and last the
  // balance of forces.
  const CWarArmy* army = corps->Army();
  const CArmyUnit* unit = corps->ArmyUnit();
  const u32 soldiers = army ? army->CorpsList().SoldiersOnField() : 0;
  // Food for the days still to come: 6000 soldiers on day 4 need 6000 / 60 * 6 = 600. StartDay
  // stops the counter at 10, so the unsigned subtraction cannot wrap.
  const u32 need = soldiers / 60 * (10u - battle.DayCounter());
  if (unit && need > unit->Food()) return kAdviceFood;
  const CWarCorpsList* day = battle.CorpsField();
  if (day && day->AnyNeedsEncouragement(0, false)) return kAdviceEncourage;
  if (day && day->AnyNeedsEncouragement(30, true)) return kAdviceLowMorale;
  // The assessment is used as an offset from message 3083, so a result of 1 picks 3084.
  return kAdviceLowMorale + AssessForces(battle.AIStateField(), corps, true);
}

}  // namespace

const u8* CBattle::WeatherRow(u32 sceneryClass, u32 season, u32 weather) {
  // An unknown scenery class or season falls back to the first. Matrix numbers start at 1, hence
  // the -1: class 3 in season 1 names matrix 7, and its row for weather 1 is 42, 58, 0.
  const u32 c = sceneryClass < kSceneryClasses ? sceneryClass : 0;
  const u32 s = season < kSeasons ? season : 0;
  return kWeatherMatrices[kWeatherBySceneryClass[c][s] - 1][weather & 3u];
}

u8 CBattle::NextWeather(const u8* row, s32 r) {
  // Takes the shares off the roll until it is used up. With 64, 27, 9 a roll of 64 gives weather
  // 0, 65 gives 1 and 92 gives 2. What exceeds the row's sum gives 3: with 34, 58, 0 a roll of 95
  // leaves 3 and so ends in snow.
  for (u8 i = 0; i < 3; ++i) {
    r -= row[i];
    if (r <= 0) return i;
  }
  return 3;
}

void CBattle::StartDay() {
  // The tenth day has been played when the counter already stands at 10, and the battle ends
  // without a winner.
  if (DayCounter() >= 10) {
    SetOutcome(kOutcomeNoWinner);
    m_state = kBattleFinish;
    return;
  }
  SetDayCounter(DayCounter() + 1u);
  RollWeather();
  if (IsShown()) {
    char text[64];
    std::snprintf(text, sizeof text, "%4u년 %2s %2s %2u턴    ", g_World.Year(), kSeasonNames[g_World.Season() % 6],
                  kWeatherNames[Weather()], DayCounter());
    StatusShowBattlePane(0, text);
  }
  // Built before the orders below are queued, since they carry the corps list.
  BuildDayOrder();
  // This sub-state sends StepOrders on to the first corps when the queue is empty, rather than
  // back to a corps' turn.
  m_subState = kSubStateOpeningOrders;
  if (CWarOrderQueue* queue = Queue()) {
    queue->Enqueue(kOrderDayStart, reinterpret_cast<WarOrderArg>(m_corps), nullptr);
    queue->Enqueue(kOrderDayStatus, reinterpret_cast<WarOrderArg>(m_corps), nullptr);
    queue->Enqueue(kOrderFood, reinterpret_cast<WarOrderArg>(m_armies), nullptr);
  }
  m_state = kBattleOrdersRun;
}

void CBattle::RollWeather() {
  // Kept because the roll overwrites it; the rain sound starts only when rain begins, not again on
  // each rainy day.
  const u8 before = Weather();
  if (g_World.Map().HasDisasterMark27(m_cell)) {
    SetWeather(3);
  } else {
    const s32 r = Random(100);
    CArea* area = g_World.Map().AreaAt(m_cell);
    // The row is chosen by the weather still in force from the day before, so it must be read
    // before SetWeather.
    const u8* row = WeatherRow(area ? area->ClassField() : 0, g_World.Season(), Weather());
    SetWeather(NextWeather(row, r));
  }
  if (!IsShown()) return;
  if (Weather() == 2) {
    if (before != 2) PlayBattleEffect(kRainSound, true);
  } else {
    theSoundManager.StopEffect(kRainSound, 0, TRUE);
  }
  CTarvas3App::UpdatePanes(kHintCorps, kHintWeather, nullptr, 0);
}

void CBattle::BuildDayOrder() {
  // Refills the list from the armies still fighting. It runs anew each day, so corps that left the
  // field or lost all soldiers or morale drop out here.
  if (m_corps == nullptr) return;
  m_corps->RemoveAll();
  if (m_armies)
    for (CWarArmy* army : *m_armies)
      if (army->IsFighting())
        for (CWarCorps* corps : army->CorpsList()) m_corps->AddTail(corps);
  std::vector<CWarCorps*>& items = m_corps->Items();
  // The survivors are gathered apart and swapped in, so the list is not changed while it is
  // walked.
  std::vector<CWarCorps*> kept;
  for (CWarCorps* corps : items) {
    if (!corps->IsOnField() || corps->Morale() == 0 || corps->Soldiers() == 0) continue;
    corps->StartDay();
    corps->ComputeInitiative();
    kept.push_back(corps);
  }
  items.swap(kept);
  m_corps->SortByInitiative();
  // The position names the corps that acts next; an empty list goes straight to the no-position
  // value, and NextCorps then ends the day.
  m_dayPosition = m_corps->IsEmpty() ? kNoPosition : 0;
}

void CBattle::NextCorps() {
  // With nobody left, the current corps is cleared and the next day starts.
  if (m_corps == nullptr || m_dayPosition == kNoPosition || m_dayPosition >= m_corps->GetCount()) {
    SetCurrentCorps(nullptr);
    m_dayPosition = kNoPosition;
    m_state = kBattleDayStart;
    return;
  }
  CWarCorps* corps = m_corps->GetAt(m_dayPosition);
  // Moved on before the corps is examined, so one that is skipped below is not picked again.
  ++m_dayPosition;
  if (m_dayPosition >= m_corps->GetCount()) m_dayPosition = kNoPosition;
  if (!corps->IsOnField() || corps->IsDone()) return;  // the next pass takes the next corps
  SetCurrentCorps(corps);
  if (IsShown()) {
    char text[48];
    const CTroopBranch* branch = corps->Branch();
    std::snprintf(text, sizeof text, "제%2s%s부대", kFullWidthNumerals[corps->Number() % 10], branch ? branch->Name() : "");
    const CGeneral* general = corps->General();
    const CNation* nation = general ? general->Nation() : nullptr;
    char pane[96];
    std::snprintf(pane, sizeof pane, "%-18s %-16s %s", nation ? nation->Name() : "", general ? general->Name() : "", text);
    StatusShowBattlePane(1, pane);
    SetBattleCommandBarCaption(text);
  }
  m_state = kBattleCorpsTurn;
}

void CBattle::SetCurrentCorps(CWarCorps* corps) {
  // Null is allowed and is what NextCorps passes at the day's end. The view scrolls only to a
  // player's corps that can act.
  m_currentCorps = corps;
  if (IsShown()) CTarvas3App::UpdatePanes(kHintCorps, kHintCurrentCorps, corps, 0);
  if (corps && IsPlayersOwn(corps) && corps->CanAct(CWarCorps::kActNotBurning | CWarCorps::kActNormal))
    ScrollBattleViewTo(corps, 0);
}

void CBattle::CorpsActs() {
  CWarCorps* corps = m_currentCorps;
  // A corps that is done, burning, or confused without rampaging: its turn is over.
  if (corps == nullptr || corps->IsDone() || corps->IsBurning() ||
      (corps->IsDisrupted() && !corps->Has(CWarCorps::kRampageMask))) {
    if (corps) g_BattleHooks.m_afterCorpsTurn(corps);
    m_state = kBattleNextCorps;
    return;
  }
  // Ranges and target marks must be ready before either branch, as the player's choice and the
  // computer's decision both follow.
  PrepareCorpsTurn();
  if (m_infoDlg) m_infoDlg->ShowObject(corps);
  // A hidden battle has every corps delegated; a player's corps in one is the computer's.
  if (IsPlayersOwn(corps) && !corps->Has(CWarCorps::kRampageMask)) {
    ScrollBattleViewTo(corps, 0);
    m_subState = kSubStateAwaitCommand;
    CTarvas3App::UpdatePanes(kHintBattleView, kHintPlayerTurn, corps, 1);
    SetSubState(kSubStateAwaitCommand);
    // Only the first entry into the turn speaks. After an order the state is
    // kBattleCorpsTurnAgain, and the corps waits for its next command in silence.
    if (m_state == kBattleCorpsTurn) {
      PlayBattleEffect(kTurnSound, false);
      CGeneral* general = corps->General();
      if (!corps->IsCommander()) {
        char number[16];
        ShowBattleNoticeSound(kMessageCorpsTurn, general, FormatCorpsNumber(number, sizeof number, *corps), -1);
      } else {
        ShowBattleTalk1Sound(general, Advice(*this, corps), general, -1);
      }
    }
    m_state = kBattleOrdersRun;
    return;
  }
  // The computer decides first, then the sub-state lets RunOrders step through the queue;
  // afterwards the corps comes round again until its turn is over.
  DecideCorpsAction(m_aiState, corps);
  SetSubState(kSubStateOrdersSet);
  m_state = kBattleOrdersRun;
}

void CBattle::PrepareCorpsTurn() {
  // Old target marks go first, because the field's own reset leaves the corps untouched.
  if (m_corps)
    for (CWarCorps* c : *m_corps) c->ResetMarks();
  CWarCorps* corps = m_currentCorps;
  if (corps == nullptr || m_field == nullptr) return;
  if (corps->Has(CWarCorps::kRampageMask))
    m_field->ComputeRampageRange(*corps);
  else
    m_field->ComputeMoveRange(*corps);
  // RangeSearch marks no targets for a player's corps, so those in reach of its present cell are
  // added here.
  if (IsPlayersOwn(corps) && corps->AttacksLeft() > 0) {
    m_field->MarkAdjacentTargets(corps->Position(), *corps);
    MarkShootTargets();
  }
}

void CBattle::MarkShootTargets() {
  CWarCorps* corps = m_currentCorps;
  // Without a missile range nothing can be shot at, so neither corps nor installations are tried.
  if (m_field == nullptr || m_corps == nullptr || corps == nullptr || corps->MissileRange(nullptr) == 0) return;
  const CMapPoint from = corps->Position();
  for (CWarCorps* target : *m_corps) {
    if (target->IsHidden()) continue;
    if (corps->IsSameSide(target)) continue;
    m_field->CanShootAt(target, from, *corps);
  }
  if (!IsSiege()) return;
  if (CWarInstallation* palace = m_field->Palace()) m_field->CanShootPalace(*palace, from, *corps);
  if (CWarInstallation* gate = m_field->Gate()) m_field->CanShootGate(*gate, from, *corps);
}

void CBattle::RunOrders() {
  switch (m_subState) {
    case kSubStateAwaitCommand:
      // If the corps stops being the player's to command while he is choosing, for instance by
      // delegation, its turn is taken up again and goes to the computer.
      if (!IsPlayersOwn(m_currentCorps)) m_state = kBattleCorpsTurnAgain;
      break;
    case kSubStateOrdersSet:
    case kSubStateOpeningOrders: StepOrders(); break;
    default: break;
  }
}

void CBattle::StepOrders() {
  // One step per call; while Step reports true the state stays. A null queue counts as finished.
  CWarOrderQueue* queue = Queue();
  if (queue && queue->Step()) return;
  m_state = m_subState == kSubStateOpeningOrders ? kBattleNextCorps : kBattleCorpsTurnAgain;
}

void CBattle::SetSubState(u32 n) {
  m_subState = static_cast<u8>(n);
  if (IsShown()) ShowBattleCommandBar(n == kSubStateAwaitCommand);
  // Only the change to set orders goes on to clean up. The marks go even in a battle that is not
  // shown, because the computer's searches set them there too.
  if (n != kSubStateOrdersSet) return;
  ClearMarks();
  if (!IsShown()) return;
  StopBattleEffect(kTargetSound);
  if (m_infoDlg) m_infoDlg->HideWindows();
  CTarvas3App::UpdatePanes(kHintBattleView, kHintPlayerTurn, m_currentCorps, 0);
}

void CBattle::ClearMarks() {
  if (m_corps)
    for (CWarCorps* c : *m_corps) c->ResetMarks();
  if (m_field == nullptr) return;
  if (IsSiege()) {
    if (CWarInstallation* palace = m_field->Palace()) palace->ResetMarks();
    if (CWarInstallation* gate = m_field->Gate()) gate->ResetMarks();
  }
  // Takes off just the three range bits; the cells' other search flags stay.
  for (int i = 0; i < kWarCellCount; ++i) m_field->Cell(i).SearchFlagsField() &= static_cast<u16>(~kRangeMarks);
}

void CBattle::CorpsWaits() {
  // The done flag ends the corps' day: NextCorps skips it and CorpsActs passes it by. The state
  // goes straight to the next corps.
  if (m_currentCorps) m_currentCorps->SetFlag(CWarCorps::kDoneMask, 1);
  SetSubState(kSubStateOrdersSet);
  if (IsShown() && m_infoDlg) m_infoDlg->HideWindows();
  m_state = kBattleNextCorps;
}

void CBattle::BeginTargetChoice(u32 command) {
  if (m_field == nullptr) return;
  // Wipes the corps' move range so that only the cells or corps to choose from stand out.
  m_field->ResetSearch();
  if (command == kCommandConfusion) {
    if (m_corps)
      for (CWarCorps* c : *m_corps)
        if (c->IsActiveEnemy(m_currentCorps)) c->SetMark(CWarFieldObject::kMarkContactTarget, true);
    CTarvas3App::UpdatePanes(kHintBattleView, kHintPlayerTurn, nullptr, 1);
  } else if (command == kCommandReinforcement) {
    CWarPointList cells;
    // With no cell to offer, it leaves before the sub-state changes, so the player is not caught
    // in an empty choice.
    if (cells.CollectZoneCells(*m_field, kZoneMiddle, true) == 0) return;
    for (const CMapPoint& p : cells) m_field->Cell(p).SearchFlagsField() |= kReinforcementMark;
    CTarvas3App::UpdatePanes(kHintBattleView, kHintTargetCells, nullptr, 1);
    ScrollBattleViewTo(m_field->Palace(), 0);
  } else {
    return;
  }
  // RunOrders does nothing in this sub-state, so the battle waits until the choice changes it.
  SetSubState(kSubStateChoosingTarget);
  m_state = kBattleOrdersRun;
}

void CBattle::OrderMoveTo(const CMapPoint& cell) {
  CWarCorps* corps = m_currentCorps;
  CWarOrderQueue* queue = Queue();
  if (corps == nullptr || queue == nullptr || m_field == nullptr) return;
  const u8 direction = CWarDirectionDlg::ChooseDirection(corps);
  // Anything but the four directions drops the order. This comes before BuildPath, which would
  // already have replaced the shown range list.
  if (direction >= 4) return;
  m_field->BuildPath(*corps, cell);
  queue->QueuePath(m_field->RangeList(), direction, corps);
  queue->EnqueueStop();
  SetSubState(kSubStateOrdersSet);
}

void CBattle::RemoveFromDayOrder(CWarCorps* corps) {
  if (corps == nullptr) return;
  // Set even when the corps is not in the list, so it will not act again today.
  corps->SetFlag(CWarCorps::kDoneMask, 1);
  if (m_corps == nullptr) return;
  const int i = m_corps->Find(corps);
  if (i < 0) return;
  m_corps->Remove(corps);
  if (m_dayPosition == kNoPosition) return;
  // The position names the next corps, so it must follow when an earlier entry goes: position 3
  // with entry 1 removed becomes 2. If entry 3 itself goes, its successor slides into place and
  // the position stays.
  if (m_dayPosition > i) --m_dayPosition;
  if (m_dayPosition >= m_corps->GetCount()) m_dayPosition = kNoPosition;
}
