/*
 * Plays the game without a human, on a headless platform, and reports what happened as text.
 * RunAutoplay prepares a temporary folder, the environment and the data, then Play builds a new
 * game, swaps in counting hooks and starts one of three modes: writing a battle save, playing
 * battles, or running seasons. In the season mode CAutoplayApp advances the world by one tick per
 * idle call, answers for seated players, checks the world and may send it through a save and load.
 * Hooks and report functions share file-level tallies, which Play clears before the game starts.
 */
#include "tools/autoplay/Autoplay.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ai/CityPlan.h"
#include "ai/Planner.h"
#include "battle/Battle.h"
#include "events/disasters/Disasters.h"
#include "events/historical/HistoricalEvents.h"
#include "tools/autoplay/CreatedRulers.h"
#include "tools/autoplay/LaterEventChecks.h"
#include "tools/autoplay/EarlyEventChecks.h"
#include "events/scenes/BanquetScene.h"
#include "events/scenes/NegotiationScene.h"
#include "events/Events.h"
#include "events/scenes/TalkScene.h"
#include "events/stories/Visitors.h"
#include "events/stories/Stories.h"
#include "platform/backend/Headless.h"
#include "platform/dialog/Dialog.h"
#include "platform/loop/App.h"
#include "platform/loop/Message.h"
#include "platform/Platform.h"
#include "tools/autoplay/WarTally.h"
#include "tools/autoplay/WorldChecks.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/MessageWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "res/Resource.h"
#include "tools/datagen/SceneWriter.h"
#include "tools/datagen/battle/WarMapWriter.h"
#include "tools/datagen/pictures/PictureWriter.h"
#include "tools/datagen/battle/WarPackWriter.h"
#include "turn/Turn.h"
#include "turn/season/SeasonSteps.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "turn/save/SaveGame.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/text/Message.h"

namespace {

const char kSaveName[] = "User1.zd";

// Removes the folder and everything below it.
void RemoveTree(const std::string& path) {
  // A folder that can't be opened skips the loop, and the rmdir below then fails quietly if
  // anything is left in it.
  if (DIR* dir = opendir(path.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      // Following these two entries would recurse into the same folder again or climb to its
      // parent.
      if (name == "." || name == "..") continue;
      const std::string child = path + "/" + name;
      struct stat st {};
      // lstat looks at a link itself, so a symbolic link to a folder is unlinked and its target's
      // contents stay untouched.
      if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) RemoveTree(child);
      else unlink(child.c_str());
    }
    closedir(dir);
  }
  rmdir(path.c_str());
}

// Sets an environment variable for the run and puts the old value back afterwards.
class CScopedEnv {
 public:
  // The name is kept as a pointer and must outlive the object; string literals do. The old value
  // is copied, because the text returned by getenv may not survive the setenv that follows.
  CScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) {
      m_had = true;
      m_old = old;
    }
    setenv(name, value.c_str(), 1);
  }
  ~CScopedEnv() {
    if (m_had) setenv(m_name, m_old.c_str(), 1);
    else unsetenv(m_name);
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  CScopedEnv(const CScopedEnv&) = delete;
  CScopedEnv& operator=(const CScopedEnv&) = delete;

 private:
  const char* m_name;
  // Tells a variable that was unset from one set to an empty string, so that the first is removed
  // again and the second is put back.
  bool m_had = false;
  std::string m_old;
};

// The save-slot dialog of phases 9 and 10 chooses slot 1; the save and the load report here.
bool g_saved = false;
bool g_loaded = false;
int ChooseSaveSlot(bool, char* fileName) {
  std::snprintf(fileName, 260, "%s", kSaveName);
  return 1;
}
// The result is both stored and returned: the phase gets its answer, and ContinueSaveAndLoad later
// reads the flag to learn whether the call happened and succeeded.
bool RecordSave(const char* baseName) { return g_saved = SaveGame(baseName); }
bool RecordLoad(const char* baseName) { return g_loaded = LoadGame(baseName); }

// The battles' hooks: the armies out of food, and the battle checks after every corps' turn.
CBattleSummary* g_summary = nullptr;
std::string g_battleCheckFailure;
// g_summary is null when the caller wants no battle summary, and then nothing is counted.
void CountOutOfFood(CWarArmy*) {
  if (g_summary) ++g_summary->outOfFood;
}
void CheckAfterCorpsTurn(CWarCorps*) {
  // The first failure is kept, since later ones may just follow from it. OnIdle picks it up after
  // the tick and ends the run.
  if (!g_battleCheckFailure.empty()) return;
  std::string check, problem;
  if (!CheckBattle(check, problem)) g_battleCheckFailure = "battle check \"" + check + "\" failed: " + problem;
}


// The wars: every attack that reaches the battle's preparation is counted on its way.
CWarCounts g_wars;
// The services as they stood before the counting functions replaced them. The two functions below
// count and then pass the call on through this copy; going through the live table instead would
// call themselves without end.
CArmyBattleServices g_battle;
int CountUnitBattle(CArmyUnit* attacker, CUnit* target, CUnitList& participants) {
  ++g_wars.warsStarted;
  return g_battle.m_prepareUnitBattle(attacker, target, participants);
}
int CountCityBattle(CArmyUnit* attacker, CCity* city, CUnitList& participants) {
  ++g_wars.warsStarted;
  return g_battle.m_prepareCityBattle(attacker, city, participants);
}

bool IsBattlePhase(s32 phase) { return phase == 5 || phase == 7; }
// Phases 6 and 8 belong to a war without being battles. A step from 5 to 6 therefore ends a battle
// while the war goes on.
bool IsWarPhase(s32 phase) { return phase >= 5 && phase <= 8; }

// What the computer cities' domestic orders did over the game, on one line.
std::string OrderCountsLine(int citiesFounded) {
  const CDomesticOrderCounts& c = g_DomesticOrderCounts;
  char text[512];
  std::snprintf(text, sizeof text,
                "orders works %u %u %u %u %u %u settlers %u founded %d roads %u caravans %u transports %u %u "
                "recruiters %u envoys %u %u %u %u %u %u gifts %u moved %u banquets %u spies %u %u %u %u %u %u %u\n",
                c.works[0], c.works[1], c.works[2], c.works[3], c.works[4], c.works[5], c.settlers, citiesFounded,
                c.roads, c.caravans, c.transportsToCities, c.transportsToArmies, c.recruiters, c.envoys[0],
                c.envoys[1], c.envoys[2], c.envoys[3], c.envoys[4], c.envoys[5], c.gifts, c.generalsMoved, c.banquets,
                c.spies[0], c.spies[1], c.spies[2], c.spies[3], c.spies[4], c.spies[5], c.spies[6]);
  return text;
}

// City count right after the new game is set up. The "founded" figure is the count at the end
// minus this one, so it is a net change: two cities gained and one lost read as 1.
int g_citiesAtStart = 0;

// The negotiations by kind 34..39 (refused/concluded), the computer's banquets and their
// conceptions, on one line.
std::string CourtCountsLine() {
  std::string line = "negotiations";
  char part[48];
  for (u32 k = 0; k < 6; ++k) {
    // Each part reads kind:refused/concluded, so " 35:2/5" means kind 35 was refused twice and
    // concluded five times.
    std::snprintf(part, sizeof part, " %u:%u/%u", 34 + k, g_NegotiationTally.outcomes[k][0],
                  g_NegotiationTally.outcomes[k][1]);
    line += part;
  }
  std::snprintf(part, sizeof part, " banquets %u conceptions %u\n", g_BanquetTally.computerBanquets,
                g_BanquetTally.conceptions);
  return line + part;
}


// The windows the autoplayer answers, by template: the control it presses. The event picture
// window ends by its script; a scene window whose scene lets the player leave is left by its
// exit button (a disabled one takes no click).
struct CWindowAnswer {
  UINT dialog;
  int control;
};
constexpr CWindowAnswer kWindowAnswers[] = {
    {IDD_CHOICE, IDC_MESSAGE_BUTTON1},
    {IDD_DINNER, IDC_SCENE_EXIT},
    {IDD_LAST_YEAR_EVALUATION, IDCANCEL},
};
constexpr DWORD kAnswerIntervalMs = 660;

void AnswerOpenWindows() {
  // A template with no open window yields null and is passed over, so the table may name windows
  // that seldom appear.
  for (const CWindowAnswer& a : kWindowAnswers)
    if (CDialog* d = HeadlessFindDialog(a.dialog)) HeadlessClickControl(d, static_cast<UINT>(a.control));
  // Schedules itself again, so the answers go on for the whole run; Play makes the first call.
  HeadlessSchedule(kAnswerIntervalMs, AnswerOpenWindows);
}

// ---- the seated players ----

// The historical events played, in order, and the chains ever seen open.
std::vector<u32> g_eventsPlayed;
// Gathered after each tick in the season mode, because an open bit seen now may be gone from the
// story bits by the time the report is written.
u32 g_chainsSeenOpen = 0;

void NoteEventPlayed(u32 n) { g_eventsPlayed.push_back(n); }

// The first two scenarios' actions counted, then played.
void NoteAndPlayEvent(u32 n) {
  NoteEventPlayed(n);
  PlayHistoricalActionItself(n);
}

// The talk scenes by number: the autoplayer counts them instead of showing them.
u32 g_talkScenes[256] = {};
// The mask keeps the index inside the table; scene 300, for instance, would be counted as 44.
void NoteTalkScene(u32 scene, const TalkSceneCast&) { ++g_talkScenes[scene & 255]; }
// Event 12 plays inside its condition: it counts when it finished with its nation there.
void TryEventNoting12(u32 n) {
  // Read before the call, since the event may mark itself done during it. Only a change from not
  // done to done counts, so a repeated attempt adds nothing.
  const bool before = g_World.IsEventDone(n);
  FireHistoricalEvent(n);
  const u8 target = g_World.Option(kOptionScenario) == 0 ? 28 : 41;
  if (n == 12 && !before && g_World.IsEventDone(12) && FindNationByCode(target)) NoteEventPlayed(12);
}

// Every city of the player's nation is entrusted to the computer.
void EntrustCities(CNation* nation) {
  for (CCity* city : nation->Cities())
    if (city->Policy() == CCity::kPolicyDirect) city->PolicyAssign(CCity::kPolicyActiveAttack);
}

// The fixed rule of a seated player's turn: his cities stay entrusted and he ends his command
// phase at once. The scenes' questions keep the answers of their stand-ins.
void AnswerPlayerTurn() {
  // Runs after each tick, so it must leave at once unless the command phase is on and a valid
  // acting nation belongs to a player. Cities gained since the last turn are entrusted here before
  // the phase ends.
  if (g_World.Phase() != 3) return;
  const u8 acting = g_World.ActingNationByte();
  if (acting >= kNationCount) return;
  CNation* nation = g_World.Nation(acting);
  if (!nation->IsPlayer()) return;
  EntrustCities(nation);
  g_World.EndCommandPhase();
}

std::string StoryLine() {
  // By number, with the times each played.
  u32 times[kHistoricalEventCount] = {};
  // The remainder keeps an unexpected event number inside the table.
  for (u32 n : g_eventsPlayed) ++times[n % kHistoricalEventCount];
  std::string line = LaterEventsLine() + "events played:";
  for (u32 n = 0; n < kHistoricalEventCount; ++n)
    if (times[n]) line += " " + std::to_string(n) + "x" + std::to_string(times[n]);
  line += "\nchains opened:";
  const u32 bits = g_World.StoryBits();
  for (u32 k = 0; k < kStoryChainCount; ++k)
    if (g_chainsSeenOpen & StoryOpenBit(k) || bits & StoryDoneBit(k)) line += " " + std::to_string(k);
  line += "\nchains closed:";
  for (u32 k = 0; k < kStoryChainCount; ++k)
    if (bits & StoryDoneBit(k)) line += " " + std::to_string(k);
  line += "\n" + EncountersLine() + "talk scenes:";
  for (u32 n = 0; n < 256; ++n)
    if (g_talkScenes[n]) line += " " + std::to_string(n) + "x" + std::to_string(g_talkScenes[n]);
  return line + "\n";
}

// The disasters by kind and the visits by offer, refused / accepted, with the cures.
std::string DisasterLine() {
  const CDisasterTally& d = g_DisasterTally;
  const CVisitorTally& v = g_VisitorTally;
  char text[400];
  std::snprintf(text, sizeof text,
                "disasters: plague %u, earthquake %u, spring swarm %u, storm %u, western swarm %u, eastern swarm %u, "
                "cold wave %u, piper %u\nvisitors: general %u/%u, consort %u/%u, sale %u/%u, product %u/%u, cures %u\n",
                d.plagues, d.earthquakes, d.springSwarms, d.storms, d.westernSwarms, d.easternSwarms, d.coldWaves,
                d.piperScenes, v.offers[0][0], v.offers[0][1], v.offers[1][0], v.offers[1][1], v.offers[2][0],
                v.offers[2][1], v.offers[3][0], v.offers[3][1], v.cures);
  return text;
}

// Drives the season mode from the message loop. The idle handler does the work, and the object
// holds the run's result, which Play reads once the loop has ended.
class CAutoplayApp : public CWinApp {
 public:
  CAutoplayApp(const CAutoplayOptions& options, std::string& output, std::string& error)
      : m_options(options), m_output(output), m_error(error) {}

  // Returning TRUE asks for another idle call and so for another tick; FALSE follows a posted
  // quit. The order of the tests matters: failures and the game's end come first, then the save
  // cycle, and the end of a season last.
  BOOL OnIdle(LONG) override {
    // Phase and step are taken before the tick, because the tick moves both and the code below
    // compares the old values with the new ones.
    const s32 before = g_World.Phase();
    const int step = g_World.StepCounterField();
    g_World.Tick();
    ++m_ticks;
    AnswerPlayerTurn();
    // Keeps the even-numbered bits, where the open flags of the chains are looked up.
    g_chainsSeenOpen |= g_World.StoryBits() & 0x55555555u;
    CountBattles(before);
    if (!g_battleCheckFailure.empty())
      return Fail(Line("%s in season %d (%u %u)\n", g_battleCheckFailure.c_str(), m_seasons + 1, g_World.Year(),
                       g_World.Season()));
    CountNationsAfterTick();
    if (!WarCheckProblem().empty())
      return Fail(Line("world check after a war's aftermath failed in season %d (%u %u): %s\n", m_seasons + 1,
                       g_World.Year(), g_World.Season(), WarCheckProblem().c_str()));
    CountWar(before, g_World.Phase());
    // Phase 13 is the game's end. It counts as success even if fewer seasons were played than
    // asked for.
    if (g_World.Phase() == 13)
      return Stop(0, Line("end kind %u at %u %u\n", g_World.EndKindField(), g_World.Year(), g_World.Season()) +
                         OrderCountsLine(g_World.CityCount() - g_citiesAtStart) + CourtCountsLine() +
                         (m_options.players.empty() ? "" : StoryLine() + DisasterLine()));
    // Only a tick that began in phase 1 ran a season step; ticks of the save cycle are left out.
    if (before == 1 && !m_saving && !StepChecked(step)) return FALSE;
    // Must come before the season test below: a save goes from phase 9 back to phase 1, which
    // would otherwise look like another finished season.
    if (m_saving) return ContinueSaveAndLoad();
    if (g_World.Phase() == 1 && before != 1) return SeasonEnded();
    // m_ticks starts again at 0 with each season, so the bound catches a single season that hangs
    // rather than a long game.
    if (m_ticks > m_options.tickBound)
      return Fail(Line("season %d did not end within %u ticks (phase %d)\n", m_seasons + 1, m_options.tickBound, g_World.Phase()));
    return TRUE;
  }

  int Result() const { return m_result; }

 private:
  // A war begins: the owners of the cities are kept; it ends: the cities with another owner
  // were taken by it.
  void CountWar(s32 before, s32 after) {
    // Owners are noted on entering the war phases and compared on leaving them. A city counts at
    // most once per war, and not at all if it ends with its first owner.
    if (!IsWarPhase(before) && IsWarPhase(after))
      for (u32 i = 0; i < kCityCount; ++i) m_owners[i] = g_World.City(i)->OwnerIndex();
    if (!IsBattlePhase(before) && IsBattlePhase(after)) ++g_wars.battlesFought;
    if (IsBattlePhase(before) && !IsBattlePhase(after)) ++g_wars.battlesEnded;
    if (IsWarPhase(before) && !IsWarPhase(after))
      for (u32 i = 0; i < kCityCount; ++i)
        if (g_World.City(i)->OwnerIndex() != m_owners[i]) ++g_wars.citiesTaken;
  }

  template <class... A>
  static std::string Line(const char* format, A... args) {
    // Longer text is cut to 255 characters, which is why the long count lines are built elsewhere
    // with larger buffers.
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
  }

  // Success text goes to the output and failure text to the error string. It returns FALSE so that
  // OnIdle can stop the loop and return in one statement.
  BOOL Stop(int result, const std::string& text) {
    (result == 0 ? m_output : m_error) += text;
    m_result = result;
    PostQuitMessage(result);
    return FALSE;
  }
  BOOL Fail(const std::string& text) { return Stop(1, text); }

  void CountBattles(s32 before) {
    CBattleSummary* summary = m_options.battles;
    const s32 now = g_World.Phase();
    // Acts just on the tick that enters or leaves a battle phase; a missing summary turns the
    // counting off.
    if (summary == nullptr || IsBattlePhase(before) == IsBattlePhase(now)) return;
    CBattle& battle = g_World.Battle();
    if (IsBattlePhase(now)) {
      ++(battle.IsSiege() ? summary->sieges : summary->field);
      // Set on entry and cleared on leaving, so a run that stops in mid-battle is reported as
      // having one unended.
      summary->unended = true;
      return;
    }
    summary->unended = false;
    summary->days += battle.DayCounter();
    // The third bucket gathers outcomes of 2 and above: 5 is counted with 2.
    ++summary->outcomes[battle.Outcome() < 3 ? battle.Outcome() : 2];
  }

  // The checks of the season step just run; false after reporting a failure.
  bool StepChecked(int step) {
    std::string check, problem;
    if (CheckWorldAfterStep(step, check, problem)) return true;
    Fail(Line("world check \"%s\" failed after step %d of season %d (%u %u): %s\n", check.c_str(), step, m_seasons + 1,
              g_World.Year(), g_World.Season(), problem.c_str()));
    return false;
  }

  // Writes the season's line before checking the world, so a failing season still shows its
  // checksum. On the last season it stops before the save test, so no save cycle starts there.
  BOOL SeasonEnded() {
    ++m_seasons;
    m_ticks = 0;
    // The checksum of what a save holds: a game saved and loaded goes on with the same lines.
    m_output += Line("%u %u %016" PRIx64 "\n", g_World.Year(), g_World.Season(), SavedStateChecksum());
    if (m_options.afterSeason) m_options.afterSeason(m_seasons);
    std::string check, problem;
    if (!CheckWorld(check, problem))
      return Fail(Line("world check \"%s\" failed after season %d (%u %u): %s\n", check.c_str(), m_seasons, g_World.Year(),
                       g_World.Season(), problem.c_str()));
    if (m_seasons >= m_options.seasons)
      return Stop(0, OrderCountsLine(g_World.CityCount() - g_citiesAtStart) + CourtCountsLine() +
                         (m_options.players.empty() ? "" : StoryLine() + DisasterLine()));
    // The test for a positive interval also keeps the remainder from dividing by zero.
    if (m_seasons == m_options.saveAt || (m_options.saveEvery > 0 && m_seasons % m_options.saveEvery == 0)) {
      m_saving = true;
      // The next idle call's tick runs the save; m_saving then routes it to ContinueSaveAndLoad.
      g_World.SetPhase(9);
    }
    return TRUE;
  }

  // Phase 9 has saved and gone back to phase 1. The world is built anew, so that nothing but
  // the save carries the game on, and phase 10 loads it: it resumes in phase 1 where it was
  // saved.
  BOOL ContinueSaveAndLoad() {
    m_saving = false;
    if (!g_saved || g_World.Phase() != 1) return Fail(Line("saving after season %d failed\n", m_seasons));
    // Both flags are cleared after use, so a later cycle can't pass on the success of an earlier
    // one.
    g_saved = false;
    ReconstructWorld();
    g_World.SetPhase(10);
    // The load phase is run here directly, so the rebuilt, empty world never reaches the checks in
    // OnIdle.
    g_World.Tick();
    if (!g_loaded) return Fail(Line("loading after season %d failed\n", m_seasons));
    g_loaded = false;
    if (g_World.Phase() != 1) return Fail(Line("the loaded game resumes in phase %d, not 1\n", g_World.Phase()));
    m_ticks = 0;
    return TRUE;
  }

  // Kept as references: the options and both strings must outlive the app, as they do in Play.
  const CAutoplayOptions& m_options;
  std::string& m_output;
  std::string& m_error;
  // Starts as a failure, so a loop that ends without going through Stop isn't taken for a success.
  int m_result = 1;
  int m_seasons = 0;
  u32 m_ticks = 0;
  bool m_saving = false;
  u8 m_owners[kCityCount] = {};
};

// The planners' tally and the wars after the season lines; false with the reason when the
// game did not show what was expected.
bool ReportWars(const CAutoplayOptions& options, std::string& output, std::string& error) {
  const CPlannerTally& t = g_PlannerTally;
  char line[512];
  std::string dealt = "generals dealt by kind:";
  for (u32 k = 0; k < 15; ++k) {
    std::snprintf(line, sizeof line, " %u", t.dealt[k]);
    dealt += line;
  }
  output += dealt + "\n";
  std::snprintf(line, sizeof line,
                "armies formed %u; orders: attack city %u, attack unit %u, plunder %u, move %u, guard %u; assaults %u, "
                "expeditions %u\n",
                t.armiesFormed, t.attackCityOrders, t.attackUnitOrders, t.plunderOrders, t.moveOrders, t.guardOrders,
                t.assaults, t.expeditions);
  output += line;
  std::snprintf(line, sizeof line, "wars started %u, battles fought %u, ended %u, cities taken by war %u\n",
                g_wars.warsStarted, g_wars.battlesFought, g_wars.battlesEnded, g_wars.citiesTaken);
  output += line;
  if (options.expect == CAutoplayOptions::kExpectNothing) return true;
  // Reasons are collected rather than returned one at a time, so one run shows everything that
  // fell short.
  std::string missing;
  if (t.armiesFormed == 0) missing += " no army was formed;";
  if (t.attackCityOrders + t.attackUnitOrders == 0) missing += " no attack was ordered;";
  if (g_wars.warsStarted == 0) missing += " no war was started;";
  if (options.expect == CAutoplayOptions::kExpectBattles) {
    if (g_wars.battlesFought == 0) missing += " no battle was fought;";
    if (g_wars.battlesEnded < g_wars.battlesFought) missing += " a battle did not end;";
    if (g_wars.citiesTaken == 0) missing += " no city was taken by war;";
  }
  if (missing.empty()) return true;
  error += "the wars fell short:" + missing + "\n";
  return false;
}

// One generated map feeds both the map files and the scenario files, so their contents agree. The
// first failure ends the work; the message writer fills in the error itself, the others get a text
// here.
bool WriteGeneratedData(const std::string& folder, std::string& error) {
  if (!WriteDefaultMessageFile(folder.c_str(), &error)) return false;
  const CGeneratedMap map = GenerateMap(kDefaultMapSeed);
  if (!WriteMapFiles(folder, map)) {
    error = "the map files could not be written";
    return false;
  }
  if (!WriteScenarioFiles(folder, map)) {
    error = "the scenario files could not be written";
    return false;
  }
  if (!WriteWarMap(folder)) {
    error = "the battle field pack could not be written";
    return false;
  }
  if (!WriteSceneFiles(folder)) {
    error = "the scene pictures could not be written";
    return false;
  }
  return true;
}

// The frame's and the battle field's pictures, for shown battles.
bool WriteShownData(const std::string& folder, std::string& error) {
  // Uses the same seed as the generated data, so the pictures show the same map.
  if (!WritePictures(folder, GenerateMap(kDefaultMapSeed)) || !WriteWarPicturePacks(folder)) {
    error = "the pictures or the battle's packs could not be written";
    return false;
  }
  return true;
}

// The historical events marked done.
u32 EventBitsSet() {
  u32 n = 0;
  for (u32 i = 0; i < 3; ++i) n += static_cast<u32>(std::popcount(g_World.EventDoneBits()[i]));
  return n;
}

// Sets up, plays and reports one game; returns 0 on success. The order counts: world and services
// are reset first, replacements go in next, then the scenario is loaded, players are seated, and
// the tallies and hooks are made ready before the first tick.
int Play(const CAutoplayOptions& options, std::string& output, std::string& error) {
  ReconstructWorld();
  ResetPhaseServices();
  g_PhaseServices.m_saveSlotDialog = ChooseSaveSlot;
  g_PhaseServices.m_saveGame = RecordSave;
  g_PhaseServices.m_loadGame = RecordLoad;
  g_saved = g_loaded = false;
  // The wars are counted on their way: the attacks started, then the aftermath's tally.
  ResetArmyBattleServices();
  InstallWarTally();
  // Copied after the war tally is installed and before the counting functions go in, so calls pass
  // through the counters and still reach the tally's version.
  g_battle = g_ArmyBattleServices;
  g_ArmyBattleServices.m_prepareUnitBattle = CountUnitBattle;
  g_ArmyBattleServices.m_prepareCityBattle = CountCityBattle;
  g_wars = CWarCounts();
  g_PlannerTally = CPlannerTally();
  g_MessageEngine.Init();
  // Seeded before the new game is set up, so random draws made during setup repeat with the seed
  // as well.
  SeedRandom(options.seed);
  // The technology works reseed from the generator itself, so that a seed gives one game.
  g_DomesticOrderCounts = {};
  g_NegotiationTally = {};
  g_BanquetTally = {};
  g_PlannerServices.m_techSeed = PlannerDrawSeed;
  // Must follow ReconstructWorld, which puts the scenario option back to 0, and come before the
  // new game is read.
  g_World.SetOption(kOptionScenario, options.scenario);
  if (options.createdRulers > 0) {
    std::string problem;
    // The rulers are filled in before the scenario is loaded and checked once it has been, when
    // they should have become part of the game.
    if (!FillCreatedRulers(options.createdRulers, problem)) {
      error += "the created rulers could not be made: " + problem + "\n";
      return 1;
    }
  }
  if (!NewGameFromScenario(1)) {
    error += "the scenario file or its map files could not be read\n";
    return 1;
  }
  if (options.createdRulers > 0) {
    std::string problem;
    if (!CheckCreatedRulers(options.createdRulers, output, problem)) {
      error += "created rulers: " + problem + "\n";
      return 1;
    }
  }
  // Players are named by nation code, not by table index. Seating fails for an unknown code and
  // also once all the seats are taken.
  for (u8 code : options.players) {
    CNation* nation = FindNationByCode(code);
    if (!nation || !g_World.AddPlayerNation(nation)) {
      error += "nation " + std::to_string(code) + " cannot be seated\n";
      return 1;
    }
    EntrustCities(nation);
  }
  g_eventsPlayed.clear();
  g_chainsSeenOpen = 0;
  for (u32& n : g_talkScenes) n = 0;
  g_EncounterTally = CEncounterTally();
  g_TalkSceneServices.m_run = NoteTalkScene;
  ResetLaterEventCounts();
  g_DisasterTally = CDisasterTally();
  g_VisitorTally = CVisitorTally();
  ResetSeasonEventRunner();
  ResetHistoricalActionServices();
  // Without seated players the events keep their standard services, and the story and disaster
  // lines are left out of the report.
  if (!options.players.empty()) {
    g_HistoricalActionServices.m_play = NoteAndPlayEvent;
    g_SeasonEventRunner.m_fireHistoricalEvent = TryEventNoting12;
  }
  std::string check, problem;
  // Checked before the first tick, so a fault in the starting state isn't blamed on a season step.
  if (!CheckWorld(check, problem)) {
    error += "world check \"" + check + "\" failed in the new game: " + problem + "\n";
    return 1;
  }
  g_citiesAtStart = g_World.CityCount();
  const u32 eventsAtStart = EventBitsSet();
  g_summary = options.battles;
  g_battleCheckFailure.clear();
  g_BattleHooks.m_afterCorpsTurn = CheckAfterCorpsTurn;
  g_BattleHooks.m_outOfFood = CountOutOfFood;
  HeadlessSchedule(kAnswerIntervalMs, AnswerOpenWindows);
  int result = 1;
  if (!options.battleSave.empty()) {
    result = WriteBattleSave(options, output, error);
  } else if (options.battleCount > 0) {
    result = PlayBattles(options, output, error);
  } else {
    // The season has to be begun before the loop, as each idle call merely ticks a game already
    // under way.
    g_World.BeginSeason();
    // AfxWinMain takes no argument and works on the application object, so the app must exist
    // before that call.
    CAutoplayApp app(options, output, error);
    AfxWinMain();
    result = app.Result();
  }
  // Empty functions rather than nulls, so the hooks can still be called after the run.
  g_BattleHooks = CBattleHooks{[](CWarCorps*) {}, [](CWarArmy*) {}};
  // The summary belongs to the caller, so the pointer isn't kept beyond this run.
  g_summary = nullptr;
  ResetPlannerServices();
  ResetSeasonEventRunner();
  ResetHistoricalActionServices();
  if (options.eventsFired) *options.eventsFired = EventBitsSet() - eventsAtStart;
  ResetArmyBattleServices();
  // Failed runs and battle runs end here, without the war report and its expectations.
  if (result != 0 || options.battleCount > 0) return result;
  const bool shown = ReportWars(options, output, error);
  if (options.tally) output += WarTallyLine();
  return shown ? 0 : 1;
}

bool ParseNumber(const char* text, long lo, long hi, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  // The text must be a number from start to end: "12x" stops early and an empty string reads
  // nothing, so both are refused, as is a value outside lo to hi. The value is written even then,
  // so callers use it only on true.
  return end && *end == '\0' && end != text && value >= lo && value <= hi;
}

}  // namespace

std::string CBattleSummary::Line() const {
  char text[160];
  std::snprintf(text, sizeof text, "battles: field %u, siege %u, days %u, outcomes %u/%u/%u, out of food %u%s\n", field,
                sieges, days, outcomes[0], outcomes[1], outcomes[2], outOfFood, unended ? ", one unended" : "");
  return text;
}

// Expects the arguments without the program's name, since reading starts at index 0. Options
// already read stay set when a later one fails.
bool ParseAutoplayArguments(int argc, const char* const* argv, CAutoplayOptions& options, std::string& error) {
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    // The one option without a value, so it is handled before the test that a value follows.
    if (arg == "--shown") {
      options.shown = true;
      continue;
    }
    if (i + 1 >= argc) {
      error = "missing value of " + arg;
      return false;
    }
    const char* value = argv[++i];
    long n = 0;
    if (arg == "--data") {
      options.data = value;
    } else if (arg == "--scenario" && ParseNumber(value, 0, 3, n)) {
      options.scenario = static_cast<u32>(n);
    } else if (arg == "--seed" && ParseNumber(value, 0, 0xFFFFFFFFL, n)) {
      options.seed = static_cast<u32>(n);
    } else if (arg == "--seasons" && ParseNumber(value, 1, 1000000, n)) {
      options.seasons = static_cast<int>(n);
    } else if (arg == "--save-at" && ParseNumber(value, 1, 1000000, n)) {
      options.saveAt = static_cast<int>(n);
    } else if (arg == "--save-every" && ParseNumber(value, 1, 1000000, n)) {
      options.saveEvery = static_cast<int>(n);
    } else if (arg == "--tally" && ParseNumber(value, 0, 1, n)) {
      options.tally = n != 0;
    } else if (arg == "--expect" && (std::strcmp(value, "wars") == 0 || std::strcmp(value, "battles") == 0)) {
      // The first letter is enough here, because the condition has already limited the value to
      // the two words.
      options.expect = value[0] == 'w' ? CAutoplayOptions::kExpectWars : CAutoplayOptions::kExpectBattles;
    } else if (arg == "--player" && ParseNumber(value, 0, 79, n)) {
      // May be given several times; each use seats one more nation, in the order given.
      options.players.push_back(static_cast<u8>(n));
    } else if (arg == "--tick-bound" && ParseNumber(value, 1, 0x7FFFFFFFL, n)) {
      options.tickBound = static_cast<u32>(n);
    } else if (arg == "--created-rulers" && ParseNumber(value, 0, 3, n)) {
      options.createdRulers = static_cast<int>(n);
    } else if (arg == "--battles" && ParseNumber(value, 1, 10000, n)) {
      options.battleCount = static_cast<int>(n);
    } else if (arg == "--battle-save" && value[0] != '\0') {
      options.battleSave = value;
    } else {
      error = "bad argument " + arg + " " + value;
      return false;
    }
  }
  return true;
}

// The shown battles' frame wants the program's screen.
bool WantsFrame(const CAutoplayOptions& options) {
  return options.shown || (options.battleCount > 0 && !options.players.empty());
}

// Without a frame the platform's default screen options are kept.
PlatformOptions ShownScreen(const CAutoplayOptions& options) {
  PlatformOptions screen;
  if (WantsFrame(options)) {
    screen.nScreenWidth = 1024;
    screen.nScreenHeight = 768;
  }
  return screen;
}

// Returns 0 on success and 1 on failure. Apart from a data folder named by the caller, its files
// are kept under one temporary folder that is removed at the end.
int RunAutoplay(const CAutoplayOptions& options, std::string& output, std::string& error) {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR is treated like a missing one.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvas3-autoplay-XXXXXX";
  // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer with its
  // own terminating zero.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    error += "no temporary folder could be made\n";
    return 1;
  }
  const std::string root = name.data();
  int result = 1;
  {
    const std::string data = options.data.empty() ? root + "/data" : options.data;
    CScopedEnv dataEnv("TARVAS3_DATA", data);
    // User data and settings are pointed below the temporary root, so files placed by these
    // variables vanish with it.
    CScopedEnv userEnv("XDG_DATA_HOME", root + "/share");
    CScopedEnv configEnv("XDG_CONFIG_HOME", root + "/config");
    std::string problem;
    // Each condition does its work and enters its branch on failure; success moves on to the next
    // step. Pictures and data are written only when no data folder was given, and before the
    // platform starts.
    if (options.data.empty() && WantsFrame(options) && !WriteShownData(data, problem)) {
      error += "the pictures could not be written: " + problem + "\n";
    } else if (options.data.empty() && !WriteGeneratedData(data, problem)) {
      error += "the data set could not be written: " + problem + "\n";
    } else if (!PlatformInit(BackendKind::Headless, ShownScreen(options))) {
      error += "the headless platform could not start\n";
    } else {
      result = Play(options, output, error);
      PlatformShutdown();
    }
  }
  // Reached after a failed setup as well as after a played game, so the folder is removed in both
  // cases.
  RemoveTree(root);
  return result;
}
