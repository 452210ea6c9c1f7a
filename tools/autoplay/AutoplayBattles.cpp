// The autoplayer's battles: armies formed in cities and sent against the nearest hostile
// neighbour's army or city through the army's own attack, each battle played unseen to its end
// with the battle checks after every corps' turn and the world checks after the aftermath.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <vector>

#include <filesystem>
#include <memory>
#include <system_error>

#include "ai/CityPlan.h"
#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "battle/field/WarField.h"
#include "battle/field/WarGeometry.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/screen/WarMapView.h"
#include "battle/screen/WarScreens.h"
#include "framework/visual/VOCtrl.h"
#include "framework/visual/VisualObject.h"
#include "platform/backend/Headless.h"
#include "turn/Turn.h"
#include "turn/save/SaveSlots.h"
#include "platform/files/Files.h"
#include "battle/Battle.h"
#include "battle/ai/WarAI.h"
#include "battle/commands/WarOrderQueue.h"
#include "platform/loop/App.h"
#include "platform/loop/Message.h"
#include "tools/autoplay/Autoplay.h"
#include "tools/autoplay/WarTally.h"
#include "tools/autoplay/WorldChecks.h"
#include "turn/save/SaveGame.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/MapCell.h"
#include "world/map/MapPoint.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr u32 kDirectionCount = 4;
constexpr u32 kSlotsUsed = CArmyUnit::kSlotCount;
// The phase the armies are launched in: the orders phase, where the computer's armies attack.
constexpr s32 kOrdersPhase = 4;

bool IsBattlePhase(s32 phase) { return phase == 5 || phase == 7; }
bool IsWarPhase(s32 phase) { return phase >= 5 && phase <= 8; }

struct CBattleRunCounts {
  u32 fought = 0;
  u32 ends[3] = {0, 0, 0};  // defenders won, attackers won, no winner
  u32 sieges = 0;
  u32 siegesTaken = 0;
  u32 days = 0;
  u32 withoutBattle = 0;        // attacks that needed no fight or were turned back before one
  std::map<u32, u32> commands;  // command: the decisions that queued it
};

CBattleRunCounts g_run;
CBattleSummary* g_runSummary = nullptr;
std::string g_runCheckFailure;
void (*g_tactician)(CWarAIState*, CWarCorps*) = nullptr;

// The tactician decides; the commands of its decision are counted once each.
void DecideCounting(CWarAIState* state, CWarCorps* corps) {
  g_tactician(state, corps);
  const CWarOrderQueue* queue = g_World.Battle().Queue();
  if (queue == nullptr) return;
  bool seen[kOrderTypeCount] = {};
  for (int i = 0; i < queue->GetCount(); ++i) {
    const u32 type = queue->GetAt(i)->m_type & 0xFFFFu;
    if (type == kOrderStop || type >= kOrderTypeCount || seen[type]) continue;
    seen[type] = true;
    ++g_run.commands[type];
  }
}

bool CheckShownPictures(std::string& problem);
extern bool g_shownRun;

void CheckEveryCorpsTurn(CWarCorps*) {
  if (!g_runCheckFailure.empty()) return;
  std::string check, problem;
  if (!CheckBattle(check, problem)) g_runCheckFailure = "battle check \"" + check + "\" failed: " + problem;
  else if (g_shownRun && !CheckShownPictures(problem)) g_runCheckFailure = "shown battle check failed: " + problem;
}

// ---- shown battles ----

struct CShownCounts {
  u32 battles = 0;
  u32 frames = 0;       // animation frames played (their requests sent to the panes)
  u32 effectsLeft = 0;  // effects still listed after an order's animation ended
  u32 pictureChecks = 0;
};
CShownCounts g_shown;
bool g_shownRun = false;  // declared above
// The seated nation whose battles the script commands (--player with --battles).
CNation* g_scriptNation = nullptr;

void CountFrames(u32 hint, u32, const void*, u32) {
  if (hint == 22) ++g_shown.frames;
}

// The pane's visual objects name only corps on the field, the field's installations and
// obstacles, and effects the animator lists; once the order's animation has ended only the
// fading dust is left.
bool CheckShownPictures(std::string& problem) {
  CBattle& battle = g_World.Battle();
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  CTarvas3View* pane = frame ? frame->GetSplitter().GetPaneSafe(0, 0) : nullptr;
  CVisualObjectList* list = pane ? pane->GetVOList() : nullptr;
  if (!battle.IsShown() || list == nullptr) return true;
  ++g_shown.pictureChecks;
  const CWarAnimator* animator = battle.AnimatorField();
  const CWarField* field = battle.FieldField();
  auto listed = [&](INT_PTR data) -> int {  // 1 a corps on the field, 2 another known object, 0 unknown
    if (const CWarCorpsList* all = battle.CorpsField())
      for (const CWarCorps* c : *all)
        if (reinterpret_cast<INT_PTR>(c) == data) return c->IsOnField() ? 1 : 0;
    if (animator != nullptr)
      for (const CWarEffect* e : const_cast<CWarAnimator*>(animator)->Effects())
        if (reinterpret_cast<INT_PTR>(e) == data) return 2;
    if (field != nullptr) {
      for (const CWarInstallation* i : field->Installations())
        if (reinterpret_cast<INT_PTR>(i) == data) return 2;
      for (const CWarObstacle* o : field->Obstacles())
        if (reinterpret_cast<INT_PTR>(o) == data) return 2;
    }
    return 0;
  };
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    auto* vo = static_cast<CVisualObject*>(list->GetNext(pos));
    INT_PTR data = 0;
    const int tag = vo->GetTag(&data);
    // Cells, the weather and the pointer carry no object.
    if (tag == kWarVORangedCell || tag == kWarVOMoveCell || tag == kWarVOWeather || tag == kWarVOPoint || tag < 1 ||
        tag > kWarVOPoint)
      continue;
    if (listed(data) == 0) {
      char text[120];
      std::snprintf(text, sizeof text, "a picture of tag %d names an object gone from the field", tag);
      problem = text;
      return false;
    }
  }
  const CWarOrderQueue* queue = battle.Queue();
  if (animator != nullptr && animator->Steps().empty() && (queue == nullptr || queue->AnimationPending() == 0)) {
    for (const CWarEffect* e : const_cast<CWarAnimator*>(animator)->Effects()) {
      if (e->EffectKind() >= 1 && e->EffectKind() <= 3) continue;
      ++g_shown.effectsLeft;
      problem = "an effect outlived its animation";
      return false;
    }
  }
  return true;
}

// Every corps of a watched battle is the computer's.
void DelegateEveryCorps() {
  if (CWarArmyList* armies = g_World.Battle().ArmiesField())
    for (CWarArmy* army : *armies) army->CorpsList().SetDelegated(true);
}

void CountStarving(CWarArmy*) {
  if (g_runSummary) ++g_runSummary->outOfFood;
}

// A cell an army may be put on: land of the map without mountains, city site or unit.
bool IsFreeLand(const CMapPoint& p, const CMapPoint& taken) {
  if (!IsMapPointInMap(p) || p == taken) return false;
  const CWorldMap& map = g_World.Map();
  return !map.Cell(p).IsWater() && map.LandTypeAt(p) != kLandMountains && !map.IsCitySite(p) &&
         map.UnitAt(p) == nullptr;
}

// The first free neighbour of the cell; false when none.
bool FreeNeighbour(const CMapPoint& of, CMapPoint& out, const CMapPoint& taken = CMapPoint(-1, -1)) {
  for (u32 d = 0; d < kDirectionCount; ++d) {
    const CMapPoint p = StepToNeighbour(of, d);
    if (IsFreeLand(p, taken)) {
      out = p;
      return true;
    }
  }
  return false;
}

CGeneral* FreeGeneral(CCity* city) {
  for (CGeneral* g : city->Persons())
    if (g->IsGeneral() && g->Unit() == nullptr) return g;
  return nullptr;
}

bool IsOwnedCity(const CCity* city) {
  const CNation* owner = city->IsPlaced() ? city->OwnerNation() : nullptr;
  return owner != nullptr && owner->Exists();
}

// A city with a general to send and its hostile neighbour: the nearest city of a hostile nation.
struct CPair {
  CCity* home;
  CCity* target;
};

std::vector<CPair> HostileNeighbours() {
  std::vector<CPair> pairs;
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* home = g_World.City(i);
    if (!IsOwnedCity(home) || home->Soldiers() < 200 || FreeGeneral(home) == nullptr) continue;
    CCity* nearest = nullptr;
    int best = 0;
    for (u32 j = 0; j < kCityCount; ++j) {
      CCity* other = g_World.City(j);
      if (other == home || !IsOwnedCity(other) || !home->OwnerNation()->IsHostileTo(other->OwnerNation())) continue;
      const int distance = MapDistance(home->Position(), other->Position());
      if (nearest == nullptr || distance < best) {
        best = distance;
        nearest = other;
      }
    }
    if (nearest) pairs.push_back({home, nearest});
  }
  return pairs;
}

// Forms an army of branches the city can raise, as many soldiers a slot as the general leads
// and the city can pay, and food for twelve days of march, and launches it from the city;
// null when the city cannot.
CArmyUnit* FormArmy(CCity* city) {
  CGeneral* general = FreeGeneral(city);
  CUnit* record = g_World.FreeUnitSlot(kUnitKindArmy);
  if (general == nullptr || record == nullptr) return nullptr;
  std::vector<u8> branches;
  for (u32 b = 0; b < static_cast<u32>(kTroopBranchCount); ++b)
    if (city->CanRaiseBranch(b, false)) branches.push_back(static_cast<u8>(b));
  if (branches.empty()) return nullptr;
  // As the computer forms its armies: three slots of a main branch and two of a second.
  const u32 slots = kSlotsUsed;
  const u8 main = branches[Random(static_cast<u16>(branches.size()))];
  const u8 second = branches[Random(static_cast<u16>(branches.size()))];
  u8 chosen[kSlotsUsed] = {};
  for (u32 i = 0; i < slots; ++i) chosen[i] = i < 3 ? main : second;
  const u32 most = std::min<u32>(general->MaxSoldiers(), city->Soldiers() / slots) / 50 * 50;
  for (u32 soldiers = most; soldiers >= 100; soldiers -= 50) {
    u32 cost = 0;
    for (u32 i = 0; i < slots; ++i) cost += city->BranchCost(chosen[i], soldiers, false);
    if (cost > city->Gold()) continue;
    const u32 food =
        std::min<u32>({5 * 12 * (54 * soldiers * slots / 1000), CArmyUnit::kMaxFood, city->Food()}) / 100 * 100;
    if (food == 0) return nullptr;
    CTroopSlot troops[kSlotsUsed];
    for (u32 i = 0; i < slots; ++i) {
      troops[i].BranchField().Assign(chosen[i]);
      troops[i].SoldiersField().Assign(soldiers);
    }
    CArmyUnit* army = static_cast<CArmyUnit*>(record);
    army->Launch(city->Position(), general, food, troops, false);
    return army;
  }
  return nullptr;
}

// After its battle an army the run launched goes home while its city is still its nation's: it
// enters the city and is disbanded there, its troops, food and leader back in the city.
void SendHome(CArmyUnit* army, const CGeneral* leader) {
  if (army == nullptr || !army->IsUsed() || army->Leader() != leader) return;
  CCity* home = army->HomeCity();
  if (home == nullptr || !home->IsPlaced() || home->OwnerNation() != army->Nation()) return;
  army->GoIntoCity(home);
  army->Disband(true, true);
}

const char* EndName(u32 outcome) {
  return outcome == kOutcomeAttackersWon   ? "attackers won"
         : outcome == kOutcomeDefendersWon ? "defenders won"
                                           : "no winner";
}

// The attacks that the nation makes or suffers; its own attacks first.
std::vector<CPair> PairsOf(const std::vector<CPair>& all, const CNation* nation) {
  std::vector<CPair> own, suffered;
  for (const CPair& p : all) {
    if (p.home->OwnerNation() == nation) own.push_back(p);
    if (p.target->OwnerNation() == nation) suffered.push_back(p);
  }
  return own.empty() ? suffered : own;
}

// The run of attacks, one pass at a time.
class CBattleRun {
 public:
  CBattleRun(const CAutoplayOptions& options, std::string& output, std::string& error)
      : m_options(options), m_output(output), m_error(error) {}

  // One pass; FALSE when the run has ended (Result tells how).
  BOOL Step() {
    if (!m_inWar) return LaunchNext();
    const s32 before = g_World.Phase();
    if (g_shownRun && g_scriptNation == nullptr) DelegateEveryCorps();
    g_World.Tick();
    ++m_ticks;
    CountNationsAfterTick();
    if (!g_runCheckFailure.empty()) return Fail(Line("%s in attack %u", g_runCheckFailure.c_str(), m_run));
    if (!WarCheckProblem().empty())
      return Fail(Line("world check after the aftermath of attack %u failed: %s", m_run, WarCheckProblem().c_str()));
    const s32 now = g_World.Phase();
    if (IsBattlePhase(before) && !IsBattlePhase(now)) BattleEnded();
    if (now == 13) return Stop(0, Summary() + Line("the game ended after attack %u\n", m_run));
    if (!IsWarPhase(now)) return AftermathEnded();
    if (m_ticks > m_options.tickBound)
      return Fail(Line("attack %u did not end within %u ticks (phase %d)", m_run, m_options.tickBound, now));
    return TRUE;
  }

  int Result() const { return m_result; }

 private:
  template <class... A>
  static std::string Line(const char* format, A... args) {
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
  }
  BOOL Stop(int result, const std::string& text) {
    (result == 0 ? m_output : m_error) += text;
    m_result = result;
    if (!g_shownRun) PostQuitMessage(result);
    return FALSE;
  }
  BOOL Fail(const std::string& text) { return Stop(1, text + "\n"); }

  // The next attack: a city with a hostile neighbour drawn, its army sent against an army the
  // neighbour sends out or against the city itself.
  BOOL LaunchNext() {
    if (g_run.fought >= static_cast<u32>(m_options.battleCount)) return Stop(0, Summary());
    if (m_attempts++ > 4 * static_cast<u32>(m_options.battleCount) + 20)
      return Fail(Summary() + Line("only %u of %d battles could be started", g_run.fought, m_options.battleCount));
    std::vector<CPair> pairs = HostileNeighbours();
    if (g_scriptNation != nullptr) pairs = PairsOf(pairs, g_scriptNation);
    if (pairs.empty()) return Fail(Summary() + "no city has a hostile neighbour with an army to send");
    const CPair pair = pairs[Random(static_cast<u16>(pairs.size()))];
    const bool atArmy = Random(2) == 0;
    CMapPoint beside;
    if (!FreeNeighbour(pair.target->Position(), beside)) return TRUE;
    m_target = pair.target;
    m_targetOwner = pair.target->OwnerIndex();
    m_attacking = pair.home->OwnerNation()->Code();
    m_defending = pair.target->OwnerNation()->Code();
    CMapPoint attackFrom;
    CArmyUnit* defender = nullptr;
    if (atArmy && FreeGeneral(pair.target) && FreeNeighbour(beside, attackFrom, pair.target->Position())) {
      defender = FormArmy(pair.target);
      if (defender) defender->MoveTo(beside);
    }
    m_armies[1] = defender;
    m_leaders[1] = defender ? defender->Leader() : nullptr;
    CArmyUnit* attacker = FormArmy(pair.home);
    if (attacker == nullptr) {
      SendArmiesHome();
      return TRUE;
    }
    m_armies[0] = attacker;
    m_leaders[0] = attacker->Leader();
    // A shown battle: the attacker's nation is a player's for the attack, its battle watched.
    if (g_shownRun && g_scriptNation == nullptr) {
      m_seated = pair.home->OwnerNation();
      if (!m_seated->IsPlayer() && g_World.AddPlayerNation(m_seated)) {
        m_seatedHere = true;
      }
    }
    int started = 0;
    if (defender) {
      attacker->MoveTo(attackFrom);
      started = attacker->AttackUnit(defender);
    } else {
      attacker->MoveTo(beside);
      started = attacker->AttackCity(pair.target);
    }
    if (started == 0 || !IsBattlePhase(g_World.Phase())) ++g_run.withoutBattle;
    if (started == 0) {
      Unseat();
      SendArmiesHome();
      return TRUE;
    }
    ++m_run;
    m_inWar = true;
    m_battleSeen = IsBattlePhase(g_World.Phase());
    m_ticks = 0;
    if (m_battleSeen) {
      const bool siege = g_World.Battle().IsSiege();
      if (g_shownRun && g_World.Battle().IsShown()) ++g_shown.battles;
      ++g_run.fought;
      if (siege) ++g_run.sieges;
      if (g_runSummary) ++(siege ? g_runSummary->sieges : g_runSummary->field);
    }
    return TRUE;
  }

  void BattleEnded() {
    const CBattle& battle = g_World.Battle();
    const u32 outcome = battle.Outcome() < 3 ? battle.Outcome() : static_cast<u32>(kOutcomeNoWinner);
    ++g_run.ends[outcome];
    g_run.days += battle.DayCounter();
    m_siege = battle.IsSiege();
    m_outcome = outcome;
    m_days = battle.DayCounter();
    if (g_runSummary) {
      g_runSummary->days += battle.DayCounter();
      ++g_runSummary->outcomes[outcome];
    }
  }

  void Unseat() {
    if (m_seatedHere && m_seated != nullptr) g_World.RemovePlayerNation(m_seated);
    m_seatedHere = false;
    m_seated = nullptr;
  }

  BOOL AftermathEnded() {
    m_inWar = false;
    Unseat();
    std::string check, problem;
    if (!CheckWorld(check, problem))
      return Fail(Line("world check \"%s\" failed after attack %u: %s", check.c_str(), m_run, problem.c_str()));
    const bool taken = m_target->OwnerIndex() != m_targetOwner;
    SendArmiesHome();
    if (!m_battleSeen) {
      m_output += Line("attack %u on nation %u by nation %u: no battle%s, %016" PRIx64 "\n", m_run, m_defending,
                       m_attacking, taken ? ", taken" : "", SavedStateChecksum());
      return TRUE;
    }
    if (m_siege && taken) ++g_run.siegesTaken;
    m_output += Line("attack %u, battle %u: %s, nation %u against nation %u, %s on day %u%s, %016" PRIx64 "\n", m_run,
                     g_run.fought, m_siege ? "siege" : "field", m_attacking, m_defending, EndName(m_outcome), m_days,
                     m_siege && taken ? ", taken" : "", SavedStateChecksum());
    return TRUE;
  }

  void SendArmiesHome() {
    for (int i = 0; i < 2; ++i) {
      SendHome(m_armies[i], m_leaders[i]);
      m_armies[i] = nullptr;
      m_leaders[i] = nullptr;
    }
  }

  std::string Summary() const {
    const u32 n = g_run.fought;
    const u32 mean = n ? g_run.days * 100 / n : 0;
    std::string text = Line(
        "battles %u: attackers won %u, defenders won %u, no winner after day 10 %u; sieges %u, taken %u; mean days "
        "%u.%02u; attacks without a battle %u\n",
        n, g_run.ends[kOutcomeAttackersWon], g_run.ends[kOutcomeDefendersWon], g_run.ends[kOutcomeNoWinner],
        g_run.sieges, g_run.siegesTaken, mean / 100, mean % 100, g_run.withoutBattle);
    text += "commands used:";
    for (const auto& [command, times] : g_run.commands) text += Line(" %u x%u", command, times);
    text += "\n";
    if (g_shownRun)
      text += Line("shown battles %u, frames %u, picture checks %u, effects left %u\n", g_shown.battles, g_shown.frames,
                   g_shown.pictureChecks, g_shown.effectsLeft);
    return text;
  }

  const CAutoplayOptions& m_options;
  std::string& m_output;
  std::string& m_error;
  int m_result = 1;
  u32 m_run = 0;
  u32 m_attempts = 0;
  u32 m_ticks = 0;
  bool m_inWar = false;
  bool m_battleSeen = false;
  CCity* m_target = nullptr;
  u8 m_targetOwner = 0;
  u32 m_attacking = 0;
  u32 m_defending = 0;
  bool m_siege = false;
  u32 m_outcome = 0;
  u32 m_days = 0;
  CArmyUnit* m_armies[2] = {nullptr, nullptr};
  const CGeneral* m_leaders[2] = {nullptr, nullptr};
  CNation* m_seated = nullptr;
  bool m_seatedHere = false;
};

// ---- the seated player's script ----

struct CScriptCounts {
  std::map<std::string, u32> kinds;     // the commands given, by kind
  std::map<std::string, u32> outcomes;  // what became of them
};
CScriptCounts g_script;

CTarvas3View* WarPane() {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  return frame ? frame->GetSplitter().GetPaneSafe(0, 0) : nullptr;
}

// The screen point of the middle of a visual object.
POINT ScreenPointOf(CTarvas3View* pane, const CVisualObject* vo) {
  RECT r{};
  vo->GetRect(&r);
  const POINT origin = pane->GetViewOrigin();
  POINT p{(r.left + r.right) / 2 - origin.x, (r.top + r.bottom) / 2 - origin.y};
  pane->ClientToScreen(&p);
  return p;
}

// The object is in the pane's view (its middle inside the client area).
bool InView(CTarvas3View* pane, const CVisualObject* vo) {
  RECT r{}, client{};
  vo->GetRect(&r);
  pane->GetClientRect(&client);
  const POINT origin = pane->GetViewOrigin();
  const int x = (r.left + r.right) / 2 - origin.x, y = (r.top + r.bottom) / 2 - origin.y;
  return x > 0 && y > 0 && x < client.right && y < client.bottom;
}

bool AwaitsPlayer() {
  CBattle& battle = g_World.Battle();
  const CWarCorps* corps = battle.CurrentCorpsField();
  return battle.State() == kBattleOrdersRun && battle.SubState() == kSubStateAwaitCommand && corps != nullptr &&
         corps->IsPlayerCorps() && !corps->IsDelegated();
}

// Answers the battle's modal dialogs that a command opens, by their templates: the facing
// dialog keeps the corps' facing (OK), the corps choice and the target prompt are cancelled.
void CloseBattleDialogs() {
  for (UINT id : {314u, 413u, 391u})
    if (CDialog* dialog = HeadlessFindDialog(id)) {
      const bool ok = id == 314u;
      dialog->EndDialog(ok ? IDOK : IDCANCEL);
      ++g_script.outcomes["dialog " + std::to_string(id) + (ok ? " confirmed" : " cancelled")];
    }
}

void Settle() {
  HeadlessRunUntilIdle();
  HeadlessAdvanceClock(50);
  HeadlessRunUntilIdle();
}

// The toolbar's wait button ends the corps' turn.
void PressWait() {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  if (frame == nullptr) return;
  ++g_script.kinds["wait (toolbar)"];
  if (!HeadlessPressToolBarButton(&frame->GetToolbar(7), 32946)) ++g_script.outcomes["wait button missing"];
  HeadlessRunUntilIdle();
}

// The cells the corps may move to that lie in the view, nearest an enemy first.
std::vector<CMapPoint> MoveCells(CTarvas3View* pane, const CWarCorps* corps) {
  CBattle& battle = g_World.Battle();
  const CWarField* field = battle.FieldField();
  std::vector<std::pair<int, CMapPoint>> found;
  if (field == nullptr || battle.CorpsField() == nullptr) return {};
  RECT client{};
  pane->GetClientRect(&client);
  const POINT origin = pane->GetViewOrigin();
  for (int y = 0; y < kWarFieldSize; ++y)
    for (int x = 0; x < kWarFieldSize; ++x) {
      const CMapPoint p(static_cast<s16>(x), static_cast<s16>(y));
      if (p == corps->Position() || !field->Cell(p).HasSearch(CWarCell::kSearchInRange)) continue;
      const CMapPoint box = CellToScreenPoint(p);
      const int cx = box.x + 48 - origin.x, cy = box.y + 24 - origin.y;
      if (cx <= 0 || cy <= 0 || cx >= client.right || cy >= client.bottom) continue;
      int best = 1000;
      for (const CWarCorps* other : *battle.CorpsField())
        if (other->IsOnField() && !other->IsSameSide(corps)) best = std::min(best, WarCellDistance(p, other->Position()));
      found.push_back({best, p});
    }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CMapPoint> cells;
  for (const auto& f : found) cells.push_back(f.second);
  return cells;
}

// One command of the player's current corps, drawn: a command from an enemy's menu, a move by
// a click on a marked cell, or the wait button; whatever leaves the corps still waiting for its
// command ends in the wait button.
void ScriptTurn() {
  if (!AwaitsPlayer()) return;
  CBattle& battle = g_World.Battle();
  CWarCorps* corps = battle.CurrentCorps();
  CTarvas3View* pane = WarPane();
  CVisualObjectList* list = pane ? pane->GetVOList() : nullptr;
  if (list == nullptr) return;
  struct CChoice {
    CVisualObject* vo;
    u32 mask;
  };
  std::vector<CChoice> enemies;
  std::vector<CVisualObject*> cells;
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    auto* vo = static_cast<CVisualObject*>(list->GetNext(pos));
    INT_PTR data = 0;
    const int tag = vo->GetTag(&data);
    if (!InView(pane, vo)) continue;
    if (tag == kWarVOMoveCell) cells.push_back(vo);
    if (tag != kWarVOBody) continue;
    auto* other = reinterpret_cast<CWarCorps*>(data);
    if (other == corps || other->IsSameSide(corps)) continue;
    const u32 mask = AvailableCommands(other) & kOtherCorpsCommands & ~WarCommandBit(kWarInfo);
    if (mask != 0) enemies.push_back({vo, mask});
  }
  const u16 roll = Random(100);
  std::vector<CMapPoint> targets;
  (void)cells;
  if (!enemies.empty() && roll < 70) {
    const CChoice& c = enemies[Random(static_cast<u16>(enemies.size()))];
    std::vector<u32> offered;
    for (u32 n = 1; n <= 21; ++n)
      if (c.mask & WarCommandBit(n)) offered.push_back(n);
    const u32 n = offered[Random(static_cast<u16>(offered.size()))];
    const std::string label = WarCommandText(n);
    ++g_script.kinds["menu " + std::to_string(kWarCommandBase + n)];
    bool picked = false;
    HeadlessSchedule(10, [&] {
      RECT item{};
      if (HeadlessMenuItemRect(0, label.c_str(), &item)) {
        picked = true;
        HeadlessClick((item.left + item.right) / 2, (item.top + item.bottom) / 2);
      } else {
        HeadlessKeyPress(VK_ESCAPE);
      }
    });
    HeadlessSchedule(30, CloseBattleDialogs);
    const POINT at = ScreenPointOf(pane, c.vo);
    HeadlessClick(at.x, at.y);
    Settle();
    if (battle.SubState() == kSubStateChoosingTarget) {
      // A target to choose: a click on nothing cancels.
      HeadlessClick(2, 2);
      Settle();
      ++g_script.outcomes["target choice cancelled"];
    }
    ++g_script.outcomes[!picked ? "menu item missing" : AwaitsPlayer() ? "declined" : "ordered"];
  } else if (roll < 95 && !(targets = MoveCells(pane, corps)).empty()) {
    // Mostly the reachable cell nearest an enemy, at times any.
    const CMapPoint cell = Random(4) == 0 ? targets[Random(static_cast<u16>(targets.size()))] : targets.front();
    ++g_script.kinds["move (view click)"];
    const CMapPoint box = CellToScreenPoint(cell);
    const POINT origin = pane->GetViewOrigin();
    POINT at{box.x + 48 - origin.x, box.y + 24 - origin.y};
    pane->ClientToScreen(&at);
    HeadlessSchedule(30, CloseBattleDialogs);
    // A click that lands on a corps' picture opens its menu instead: it is closed.
    HeadlessSchedule(20, [] {
      RECT item{};
      for (u32 n : {kWarInfo, kWarTurn, kWarWait, kWarAttack})
        if (HeadlessMenuItemRect(0, WarCommandText(n), &item)) {
          HeadlessKeyPress(VK_ESCAPE);
          ++g_script.outcomes["menu instead of a move, closed"];
          return;
        }
    });
    HeadlessClick(at.x, at.y);
    Settle();
    ++g_script.outcomes[AwaitsPlayer() ? "declined" : "ordered"];
  }
  if (AwaitsPlayer() && battle.CurrentCorps() == corps) PressWait();
  if (AwaitsPlayer() && battle.CurrentCorps() == corps) {
    // The button did not take: the frame's wait command, as the menu sends it.
    if (CTarvas3Frame* frame = CTarvas3Frame::Main()) frame->SendMessage(WM_COMMAND, 32946, 0);
    HeadlessRunUntilIdle();
    ++g_script.outcomes["wait by the frame's command"];
  }
  if (AwaitsPlayer() && battle.CurrentCorps() == corps) {
    corps->SetFlag(CWarCorps::kDelegatedMask, 1);
    ++g_script.outcomes["stuck, handed to the computer"];
  }
}

class CBattlesApp : public CWinApp {
 public:
  CBattlesApp(const CAutoplayOptions& options, std::string& output, std::string& error) : m_run(options, output, error) {}
  BOOL OnIdle(LONG) override { return m_run.Step(); }
  int Result() const { return m_run.Result(); }

 private:
  CBattleRun m_run;
};

int AnswerYes(const char*, int, int) { return 1; }
int AnswerPortrait(CGeneral*, CWife*, CDaughter*, const char*, int, int) { return 1; }
bool AskYes(const char*) { return true; }

// The battles in the program's own frame: the view shows the field, the animations play on the
// virtual clock, the boxes are answered at once.
int RunShown(const CAutoplayOptions& options, std::string& output, std::string& error) {
  if (!CVOCtrl::RegisterClass()) {
    error += "the view's window class could not be registered\n";
    return 1;
  }
  g_shownRun = true;
  g_shown = CShownCounts();
  g_World.SetOption(kOptionOwnWars, 0);
  g_GameMessageServices.m_showGameMessage = AnswerYes;
  g_GameMessageServices.m_portraitMessage = AnswerPortrait;
  g_GameMessageServices.m_askYesNo = AskYes;
  CTarvas3Frame::s_paneRecorder = CountFrames;
  int result = 1;
  {
    auto app = std::make_unique<CTarvas3App>();
    app->AddDocTemplates();
    POSITION pos = app->GetFirstDocTemplatePosition();
    CDocument* doc = pos != nullptr ? app->GetNextDocTemplate(pos)->OpenDocumentFile(nullptr) : nullptr;
    if (doc == nullptr || CTarvas3Frame::Main() == nullptr) {
      error += "the program's frame could not be opened\n";
    } else {
      HeadlessRunUntilIdle();
      CBattleRun run(options, output, error);
      while (run.Step()) {
        HeadlessRunUntilIdle();
        if (g_scriptNation != nullptr) ScriptTurn();
      }
      if (g_scriptNation != nullptr) {
        std::string line = "player commands:";
        for (const auto& [kind, n] : g_script.kinds) line += " " + kind + " x" + std::to_string(n) + ";";
        line += "\nplayer outcomes:";
        for (const auto& [kind, n] : g_script.outcomes) line += " " + kind + " x" + std::to_string(n) + ";";
        output += line + "\n";
      }
      result = run.Result();
      if (CTarvas3Frame* frame = CTarvas3Frame::Main()) frame->DestroyWindow();
      HeadlessRunUntilIdle();
    }
  }
  CTarvas3Frame::s_paneRecorder = nullptr;
  ResetGameMessageServices();
  g_shownRun = false;
  return result;
}

}  // namespace

int PlayBattles(const CAutoplayOptions& options, std::string& output, std::string& error) {
  g_run = CBattleRunCounts();
  g_runSummary = options.battles;
  g_runCheckFailure.clear();
  g_BattleHooks.m_afterCorpsTurn = CheckEveryCorpsTurn;
  g_BattleHooks.m_outOfFood = CountStarving;
  ResetWarAIServices();
  g_tactician = g_WarAIServices.m_decideCorpsAction;
  g_WarAIServices.m_decideCorpsAction = DecideCounting;
  g_World.SetPhase(kOrdersPhase);
  int result = 1;
  g_scriptNation = nullptr;
  g_script = CScriptCounts();
  if (!options.players.empty()) g_scriptNation = FindNationByCode(options.players.front());
  if (options.shown || g_scriptNation != nullptr) {
    result = RunShown(options, output, error);
  } else {
    CBattlesApp app(options, output, error);
    AfxWinMain();
    result = app.Result();
  }
  ResetWarAIServices();
  g_runSummary = nullptr;
  g_scriptNation = nullptr;
  return result;
}

int WriteBattleSave(const CAutoplayOptions& options, std::string& output, std::string& error) {
  std::vector<CPair> pairs = HostileNeighbours();
  for (int attempt = 0; attempt < 20 && !pairs.empty(); ++attempt) {
    const CPair pair = pairs[Random(static_cast<u16>(pairs.size()))];
    CMapPoint beside, from;
    if (!FreeNeighbour(pair.target->Position(), beside) || !FreeNeighbour(beside, from, pair.target->Position())) continue;
    CArmyUnit* defender = FormArmy(pair.target);
    if (defender == nullptr) continue;
    defender->MoveTo(beside);
    CArmyUnit* attacker = FormArmy(pair.home);
    if (attacker == nullptr) {
      SendHome(defender, defender->Leader());
      continue;
    }
    attacker->MoveTo(from);
    CNation* nation = pair.home->OwnerNation();
    if (!nation->IsPlayer() && !g_World.AddPlayerNation(nation)) {
      error += "the attacker's nation cannot be seated\n";
      return 1;
    }
    attacker->SetOrder(kUnitActionAttack, kUnitKindArmy, defender->Index());
    // Loaded, the game begins its season: the player's turn comes, then the orders.
    g_World.PreviousPhaseField() = 1;
    // Saved in the first slot of the run's own folder, then copied out: FILEp and FILEc, to be
    // put in a player's folder as "User1.zdp" and "User1.zdc".
    char slot[16];
    SaveSlotBaseName(1, slot);
    std::error_code failed;
    if (!SaveGame(slot)) {
      error += "the game could not be saved\n";
      return 1;
    }
    for (const char* part : {"p", "c"}) {
      std::filesystem::copy_file(GetUserFolder() + "/" + slot + part, options.battleSave + part,
                                 std::filesystem::copy_options::overwrite_existing, failed);
      if (failed) {
        error += "the save could not be copied to " + options.battleSave + part + "\n";
        return 1;
      }
    }
    char line[200];
    std::snprintf(line, sizeof line, "saved: nation %u's army at %d,%d ordered to attack nation %u's army at %d,%d\n",
                  nation->Code(), from.x, from.y, pair.target->OwnerNation()->Code(), beside.x, beside.y);
    output += line;
    return 0;
  }
  error += "no army could be set beside a hostile one\n";
  return 1;
}
