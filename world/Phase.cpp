// The phase machine: one small step of the current phase per idle pass.
#include <cstdio>

#include "ai/Planner.h"
#include "app/boxes/GameMessages.h"
#include "app/frame/MainFrame.h"
#include "app/frame/PhaseDialogs.h"
#include "app/sound/SoundManager.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "battle/Battle.h"
#include "events/Events.h"
#include "platform/loop/App.h"
#include "platform/loop/Clock.h"
#include "platform/files/Profile.h"
#include "turn/newruler/NewRulerStore.h"
#include "turn/Turn.h"
#include "world/text/Message.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

// In the battle display a pane waits until more than this many milliseconds have passed since its
// last edge-scroll step. The strategic display has no such limit and steps on each pass.
constexpr DWORD kBattleEdgeScrollMs = 250;
constexpr WPARAM kCommandShowNation = 252;
constexpr int kTitleMusic = 0;
constexpr int kRulerSiteMusic = 16;

int DefaultAskOkCancel(u32 message) { return GameAskOkCancel("%s", MessageText(message)) ? 1 : 0; }
bool DefaultBattleTick() { return g_World.Battle().Tick(); }
int DefaultStandingOrders(CNation* nation) { return nation->RunStandingOrders(); }

// The initializers are positional and must follow the member order of CPhaseServices. The order of
// the season steps is also the order in which PhaseSeason runs them, one per pass, with
// m_stepCounter as the index.
const CPhaseServices kDefaultServices = {
    {
        SeasonStepAdvanceSeason, SeasonStepNewYear,        SeasonStepSpring,
        SeasonStepCityTitles,    SeasonStepNaturalDeaths,  SeasonStepBirths,
        SeasonStepComingOfAge,   SeasonStepDebuts,         SeasonStepPlayerNations,
        SeasonStepWorkAndSupply, SeasonStepAbilityGrowth,  SeasonStepRebellion,
        SeasonStepDefectAlone,   SeasonStepDefectWithArmy, SeasonStepOfferService,
        SeasonStepRecruitSearch, SeasonStepRecruiterSeeks, SeasonStepBreakaway,
        SeasonStepWandering,     SeasonStepWinter,         SeasonStepDisaster1,
        SeasonStepDisaster2,     SeasonStepDisaster3,      SeasonStepDisaster4,
        SeasonStepDisaster5,     SeasonStepAreaEvents,     EndPlagues,
        SeasonStepPlagueStart,   SeasonStepAutumnHarvest,  SeasonStepMarketRate,
        SeasonStepTreaties,      SeasonStepNationRefresh,  SeasonStepNationUpkeep,
        SeasonStepCityLinks,     SeasonStepClearActed,     SeasonStepSpecialEvents,
        SeasonStepNationalPower, SeasonStepTurnOrder,
    },
    RunPlanner,
    DefaultStandingOrders,
    DefaultBattleTick,
    WarAftermath,
    RunTitleLoop,
    RunSaveSlotDlg,
    SaveGame,
    LoadGame,
    DefaultAskOkCancel,
    RunNewRulerDlg,
};

// The music of the turn of the nation at the turn-order position, after a game starts or
// loads, by the background-music option.
void StartTurnMusic(CNation* nation) {
  // Options 1 to 7 are regions counted from one: option 4 becomes region 3, for which
  // PlayRegionMusic starts piece 5. Option 8 follows the nation, and another value leaves the
  // music as it is.
  const u32 option = g_World.MusicOption();
  if (option == 8) {
    nation->PlayTurnMusic(false);
  } else if (option >= 1 && option <= 7) {
    PlayRegionMusic(static_cast<u8>(option - 1));
  }
}

// The fade-out before a new or loaded game; true when the wait cursor went up.
bool FadeOutForChange(int steps, int ms) {
  // Callers hand the returned flag to FadeInAfterChange, which takes the wait cursor down only if
  // it was put up here.
  if (FadeMapOut(steps, ms) != 0) return false;
  ShowWaitCursor(true);
  return true;
}

void FadeInAfterChange(bool waitCursor) {
  FadeMapIn(54, 12);
  if (waitCursor) ShowWaitCursor(false);
}

}  // namespace

// The handlers reach dialogs, planner, battle and file routines through this copy, so an entry can
// be replaced at run time. It stands after kDefaultServices because objects in one source file are
// initialized in order of definition.
CPhaseServices g_PhaseServices = kDefaultServices;

void ResetPhaseServices() { g_PhaseServices = kDefaultServices; }

// Phase -1 means no phase runs; 0 to 13 are the cases of the switch in CWorld::Tick, and the upper
// bound must grow with them.
bool IsValidPhase(s32 value) { return value >= -1 && value <= 13; }

bool NoPlayerNationLeft() {
  for (u32 i = 0; i < kPlayerCount; ++i)
    if (g_World.PlayerSlot(i)) return false;
  return true;
}

// Null stands for two different results: no nation exists, or two or more do.
CNation* LastNation() {
  CNation* last = nullptr;
  int count = 0;
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* nation = g_World.Nation(i);
    if (!nation->Exists()) continue;
    last = nation;
    ++count;
  }
  return count == 1 ? last : nullptr;
}

bool NoGeneralOrCityLeft() {
  CGeneralList persons;
  if (persons.Collect(kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryKindKing) == 0) return true;
  CCityList cities;
  return cities.Collect(kCityQueryPlaced | kCityQueryOwned) == 0;
}

// False means that the document is gone, either from the start or after the wait. A missing pane
// or a movie that does not open still gives true as long as the document stays.
bool PlayMovie(const char* fileName, bool a, bool b, bool display) {
  CTarvas3Doc* doc = g_World.DocumentField();
  if (!doc) return false;
  char path[260];
  std::snprintf(path, sizeof path, "%c:\\%s", theSoundManager.GetDriveLetter(), fileName ? fileName : "");
  const UINT style = (a ? 2u : 0u) | (b ? 12u : 0u);
  doc->ShowMovieScreen(display);
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  CTarvas3View* pane = frame ? frame->GetSplitter().GetPaneSafe(0, 0) : nullptr;
  // A movie that cannot be opened is passed over.
  if (pane && pane->PlayMovie(path, style) && !pane->WaitForMovie()) {
    g_World.DocumentField() = nullptr;
    return false;
  }
  if (g_World.DocumentField() != doc) return false;
  doc->ShowTitleScreen(true);
  return true;
}

void StopMovie() {
  CTarvas3Doc* doc = g_World.DocumentField();
  if (!doc) return;
  doc->ShowClosingLogo();
  if (CTarvas3Frame* frame = CTarvas3Frame::Main()) {
    frame->SetMinimumDelay(3000);
    frame->WaitMinimumDelay(frame->GetPendingDelay());
  }
}

int PlayRegionMusic(u8 region) {
  // The regions do not map to consecutive pieces: region 2 gives 3, region 3 gives 5, and 4 is not
  // in the table.
  static constexpr int kRegionMusic[7] = {1, 2, 3, 5, 6, 7, 8};
  if (region >= 7) return -1;
  const int id = kRegionMusic[region];
  if (theSoundManager.IsMusicPlaying() && theSoundManager.CurrentMusic() == id) return id;
  theSoundManager.StartMusic(id, TRUE, FALSE);
  return id;
}

int RunSaveSlotDialog(bool load, char* fileName) {
  const int result = g_PhaseServices.m_saveSlotDialog(load, fileName);
  CTarvas3Frame::PumpPendingMessages();
  return result;
}

// ---- phases and transitions ----

s32 CWorld::SetPhase(s32 phase) {
  const s32 was = m_phase;
  // A value out of range stops the machine and leaves m_previousPhase untouched. A plain -1 counts
  // as valid and takes the normal way below, so it does update m_previousPhase.
  if (!IsValidPhase(phase)) {
    m_phase = -1;
    return was;
  }
  // Once the end of the game is pending, a request for another valid phase is dropped, so a
  // handler still running after EndGame cannot cancel it. Phase 0 gets through, and PhaseEnd
  // writes m_phase itself to resume a game.
  if (m_phase == 13 && phase != 0) return was;
  m_previousPhase = m_phase;
  m_phase = phase;
  return was;
}

// A battle begun in the command phase runs 5, 6 and back to 3; one begun elsewhere runs 7, 8 and
// on to 4. The current phase must therefore still be the one that gave the order.
void CWorld::StartWar() { SetPhase(m_phase == 3 ? 5 : 7); }

void CWorld::SkipWar() { SetPhase(m_phase == 3 ? 6 : 8); }

void CWorld::BeginSeason() {
  m_turnPosition = 0;
  m_stepCounter = 0;
  SetPhase(1);
}

void CWorld::EndCommandPhase() {
  if (m_phase == 3 && m_actingNation < kNationCount && Nation(m_actingNation)->IsPlayer()) {
    CloseInfoWindows(1);
    RefreshAllPanes();
  }
  // kNationCount means that nobody is acting, which makes the next PhaseCommand pass fetch the
  // nation from the turn order. It is set after the test above, which still needs the old index.
  m_actingNation = kNationCount;
  SetPhase(4);
}

void CWorld::EndGame(u8 kind) {
  m_endKind = kind;
  SetPhase(13);
  // PhaseEnd can resume a game at m_previousPhase. An end declared during an aftermath is sent
  // back to the phase after it, 3 or 4, as resuming in 6 or 8 would run the aftermath a second
  // time.
  if (m_previousPhase == 6) m_previousPhase = 3;
  if (m_previousPhase == 8) m_previousPhase = 4;
}

bool CWorld::OfferTutorial() {
  if (Option(kOptionTutorialPending) == 0) return false;
  if (GetProfileInt("Settings", "Tutorial", 1) == 0) return false;
  bool check = true;
  if (RunTutorialDlg(check) != 0) OpenGuidanceHelp();
  WriteProfileInt("Settings", "Tutorial", check ? 1 : 0);
  SetOption(kOptionTutorialPending, 0);
  return true;
}

// ---- the tick ----

bool CWorld::Tick() {
  if (m_phase == -1) return false;
  CTickGuard guard;
  if (!guard) return false;

  // Edge scrolling goes first and uses up the pass: when a pane steps, or waits for its interval
  // in battle, the phase does not advance.
  if (MainFrameExists() && m_document) {
    const int mode = m_document->DisplayMode();
    for (int row = 0; row < MapSplitterRows(); ++row) {
      for (int column = 0; column < MapSplitterColumns(); ++column) {
        CTarvas3View* pane = MapSplitterPane(row, column);
        if (!pane) continue;
        if (mode == CTarvas3Doc::kDisplayStrategic) {
          pane->m_dwLastEdgeScroll = 0;
          if (pane->m_bEdgeScroll) {
            pane->EdgeScrollStep();
            return true;
          }
        } else if (mode == CTarvas3Doc::kDisplayBattle) {
          if (pane->m_bEdgeScroll) {
            const DWORD now = GetTickCount();
            const DWORD last = pane->m_dwLastEdgeScroll;
            // The signed difference stays right when GetTickCount wraps round to zero. With the
            // last step at 1000, a pass at 1250 still waits and one at 1251 scrolls.
            if (last != 0 && static_cast<s32>(now - (last + kBattleEdgeScrollMs)) <= 0) return false;
            pane->EdgeScrollStep();
            // Zero is kept for no step yet, so a tick count of exactly 0 is stored as 1.
            pane->m_dwLastEdgeScroll = now != 0 ? now : 1;
            return true;
          }
          pane->m_dwLastEdgeScroll = 0;
        } else {
          pane->m_dwLastEdgeScroll = 0;
        }
      }
    }
  }

  // A player's command phase only waits for the end-turn command.
  if (m_phase == 3 && m_actingNation < kNationCount && Nation(m_actingNation)->IsPlayer()) {
    PhaseCommand();
    return false;
  }
  switch (m_phase) {
    case 0: PhaseTitle(); break;
    case 1: PhaseSeason(); break;
    case 2: PhaseNationStart(); break;
    case 3: PhaseCommand(); break;
    case 4: PhaseOrders(); break;
    case 5: PhaseBattle(); break;
    case 6: PhaseWarAftermath(); break;
    case 7: PhaseBattleOutside(); break;
    case 8: PhaseWarAftermath(); break;
    case 9: PhaseSave(); break;
    case 10: PhaseLoad(); break;
    case 11: PhaseRulerPlace(); break;
    case 12: PhaseRulerDialog(); break;
    case 13: PhaseEnd(); break;
    default: return false;
  }
  return true;
}

// ---- the handlers ----

void CWorld::PhaseTitle() {
  const int music = theSoundManager.CurrentMusic();
  if (music != kTitleMusic) theSoundManager.StartMusic(kTitleMusic, TRUE, FALSE);
  if (m_setup->NeedsInit()) m_setup->Init();
  if (m_document) m_document->ShowTitleScreen(false);

  char fileName[260] = "";
  const int result = g_PhaseServices.m_titleLoop(fileName);
  CTarvas3Frame::PumpPendingMessages();

  if (result == 0) {
    if (m_previousPhase == -1) {
      PostCloseRequest();
      return;
    }
    SetPhase(m_previousPhase);
    if (music != -1) theSoundManager.StartMusic(music, TRUE, FALSE);
    return;
  }

  if (result == 1) {
    // Must be read before BeginSeason, whose SetPhase overwrites m_previousPhase. It chooses the
    // long fade and, at the end, whether a message is shown.
    const bool wasRunning = m_previousPhase != -1;
    CloseInfoWindows(1);
    const bool waitCursor = wasRunning ? FadeOutForChange(54, 12) : FadeOutForChange(1, 1);
    bool loaded = false;
    bool started = false;
    if (fileName[0] == '\0') {
      // A scenario that cannot be read leaves the title in place.
      started = NewGameFromScenario(1);
      if (started) {
        if (m_document) m_document->LeaveWarDisplay(false);
        BeginSeason();
        RefreshAllPanes();
      }
    } else if (g_PhaseServices.m_loadGame(fileName)) {
      loaded = true;
      if (m_document) m_document->LeaveWarDisplay(false);
      CNation* nation = m_turnOrder.NationAt(m_turnPosition);
      if (nation) {
        StartTurnMusic(nation);
        CTarvas3App::SendCommandToMainView(kCommandShowNation, reinterpret_cast<LPARAM>(nation));
      }
    }
    StatusShowDate();
    FadeInAfterChange(waitCursor);
    if (wasRunning && fileName[0] == '\0' && started) {
      GameMessage("시나리오\n%s 입니다", ScenarioName(Option(kOptionScenario)));
    } else if (wasRunning && loaded) {
      GameMessage("불러왔습니다.");
    }
    return;
  }

  // A new ruler in slot result - 2, on the scenario's map; a scenario or map files that cannot
  // be read leave the title in place.
  if (!NewGameFromScenario(0)) return;
  SetPhase(11);
  if (m_document) m_document->LeaveWarDisplay(true);
  // The display is left under phase 11 and the windows are closed under phase 0. The last change
  // leaves 11 with 0 before it, so PhaseRulerPlace tries the encounter first.
  SetPhase(0);
  CloseInfoWindows(1);
  RefreshAllPanes();
  SetPhase(11);
  m_setup->ResetMarker();
  m_setup->Select(static_cast<u32>(result - 2));
}

void CWorld::PhaseSeason() {
  const u8 step = m_stepCounter;
  if (step < kSeasonStepCount && g_PhaseServices.m_seasonSteps[step]) g_PhaseServices.m_seasonSteps[step]();
  if (m_phase != 1) return;  // the step ended the game
  ++m_stepCounter;
  if (m_stepCounter >= kSeasonStepCount) {
    // PhaseNationStart uses the same counter for its nine steps and must find it at zero.
    m_stepCounter = 0;
    RefreshAllPanes();
    SetPhase(2);
  }
}

void CWorld::PhaseNationStart() {
  CNation* nation = m_turnOrder.NationAt(m_turnPosition);
  if (!nation) {
    // A gap in the order is not handled here: PhaseCommand passes it on, and PhaseOrders skips to
    // the next nation or ends the round.
    SetPhase(3);
    return;
  }
  if (!nation->Exists()) {
    m_stepCounter = 0;
    SetPhase(3);
    return;
  }
  const u8 step = m_stepCounter;
  if (step > 8) return;
  static void (CNation::*const kTurnStartSteps[9])() = {
      &CNation::TurnMerit,        &CNation::TurnCityIncome,     &CNation::TurnCityUpkeep,
      &CNation::TurnCityProducts, &CNation::TurnCitySoldiers,   &CNation::TurnCityWounded,
      &CNation::TurnCapitalCulture, &CNation::TurnCityTerritory, &CNation::TurnCityEvents,
  };
  (nation->*kTurnStartSteps[step])();
  if (m_phase != 2) return;
  ++m_stepCounter;
  if (m_stepCounter > 8) {
    m_stepCounter = 0;
    SetPhase(3);
  }
}

void CWorld::PhaseCommand() {
  // The first pass of a turn fetches the nation and announces a player's turn; later passes find
  // m_actingNation set and go straight to ComputerTurn until EndCommandPhase clears it.
  if (m_actingNation >= kNationCount) {
    CNation* nation = m_turnOrder.NationAt(m_turnPosition);
    if (!nation) {
      SetPhase(4);
      return;
    }
    m_actingNation = IndexOf(nation);
    StatusShowNation(nation);
    if (nation->IsPlayer()) {
      CTarvas3App::SendCommandToMainView(kCommandShowNation, reinterpret_cast<LPARAM>(nation));
      RefreshAllPanes();
      nation->AnnounceTurn();
      OfferTutorial();
    }
    nation->ComputerTurn();
    return;
  }
  Nation(m_actingNation)->ComputerTurn();
}

void CWorld::PhaseOrders() {
  CNation* nation = m_turnOrder.NationAt(m_turnPosition);
  if (!nation) {
    const int gap = m_turnOrder.GapFrom(m_turnPosition);
    m_stepCounter = 0;
    // From position 2 with a gap of 2 the turn moves to position 4. Without a positive gap the
    // round is over and the next season begins.
    if (gap > 0) {
      m_turnPosition = static_cast<u8>(m_turnPosition + gap);
      SetPhase(2);
    } else {
      m_turnPosition = 0;
      SetPhase(1);
    }
    return;
  }
  // The computer plans a player's entrusted cities once a turn, before his standing orders.
  if (m_previousPhase == 3 && nation->IsPlayer() && nation->HasEntrustedCity())
    g_PhaseServices.m_runPlanner(nation);
  const int acted = nation->Exists() ? g_PhaseServices.m_runStandingOrders(nation) : 0;
  if (m_phase != 4) return;  // a unit started a battle
  if (acted != 0) {
    // Phase 4 goes on for another pass of standing orders. Overwriting the 3 keeps the planner
    // from running again in the same turn.
    m_previousPhase = 4;
    return;
  }
  m_stepCounter = 0;
  ++m_turnPosition;
  if (nation->IsPlayer()) RefreshAllPanes();
  SetPhase(2);
}

void CWorld::PhaseBattle() {
  if (g_PhaseServices.m_battleTick()) return;
  SetPhase(6);
  if ((m_battle.Flags() & CBattle::kShownMask) && m_document) m_document->LeaveWarDisplay(true);
}

void CWorld::PhaseBattleOutside() {
  if (g_PhaseServices.m_battleTick()) return;
  SetPhase(8);
  if ((m_battle.Flags() & CBattle::kShownMask) && m_document) m_document->LeaveWarDisplay(true);
}

void CWorld::PhaseWarAftermath() {
  // Worked out first, because the aftermath may change m_phase and 6 and 8 share this handler.
  const s32 next = m_phase == 6 ? 3 : 4;
  g_PhaseServices.m_warAftermath();
  if (m_phase == 13) return;  // the aftermath ended the game
  SetPhase(next);
}

void CWorld::PhaseSave() {
  char fileName[260] = "";
  if (RunSaveSlotDialog(false, fileName) != 0) {
    ShowWaitCursor(true);
    const bool saved = g_PhaseServices.m_saveGame(fileName);
    ShowWaitCursor(false);
    if (saved) GameMessage("저장했습니다.");
  }
  SetPhase(m_previousPhase);
}

void CWorld::PhaseLoad() {
  char fileName[260] = "";
  const s32 interrupted = m_previousPhase;
  if (RunSaveSlotDialog(true, fileName) == 0) {
    SetPhase(m_previousPhase);
    return;
  }
  CloseInfoWindows(1);
  const bool waitCursor = FadeOutForChange(54, 12);
  bool resumed = false;
  const bool loaded = g_PhaseServices.m_loadGame(fileName);
  // A nation that fell after the order was drawn leaves a gap at its place: the next one in the
  // order plays on, as the phase machine would move on to it.
  CNation* nation = loaded ? m_turnOrder.NationAt(m_turnPosition) : nullptr;
  if (loaded && !nation) nation = m_turnOrder.NationAt(static_cast<u8>(m_turnPosition + m_turnOrder.GapFrom(m_turnPosition)));
  if (!loaded) {
    // The world is as it was: the title follows, and going back from it resumes the game
    // that the load interrupted.
    ResetSetup();
    SetPhase(0);
    // SetPhase has just stored the load phase here; left so, going back from the title would open
    // the load dialog again.
    m_previousPhase = interrupted;
  } else if (!nation) {
    // A loaded game nobody can play on: no game runs.
    ResetSetup();
    SetPhase(0);
    m_previousPhase = -1;
  } else {
    StartTurnMusic(nation);
    CTarvas3App::SendCommandToMainView(kCommandShowNation, reinterpret_cast<LPARAM>(nation));
    resumed = true;
  }
  StatusShowDate();
  RefreshAllPanes();
  FadeInAfterChange(waitCursor);
  if (resumed) GameMessage("불러왔습니다.");
}

void CWorld::PhaseRulerPlace() {
  if (!MainFrameExists()) return;
  if (!MiddleMapShown() && !SmallMapShown()) SendSmallMapCommand();
  if (PromptWindowOpen()) return;
  // After a cancelled dialog, phase 12, the encounter is not offered again and the player is asked
  // for a site.
  if (m_previousPhase != 12) {
    const int music = theSoundManager.CurrentMusic();
    theSoundManager.StartMusic(kRulerSiteMusic, TRUE, FALSE);
    const CMapPoint site = ChooseCapitalByEncounter();
    theSoundManager.StartMusic(music, TRUE, FALSE);
    if (!site.IsNone() && m_setup->PlaceCapital(site)) return;
  }
  OpenPromptWindow("도시를 배치할 장소를 정해주십시오.");
}

void CWorld::PhaseRulerDialog() {
  if (PromptWindowOpen()) ClosePromptWindow();
  m_setup->PrepareSelected();
  if (g_PhaseServices.m_newRulerDialog() == 1) {
    m_setup->CommitSelected();
    m_setup->ClearSelection();
    // The detour through -1 makes m_previousPhase -1, so the title sees no running game and going
    // back from it closes the program.
    SetPhase(-1);
    SetPhase(0);
    return;
  }
  SetPhase(11);
  m_setup->ResetMarker();
  m_setup->ClearSelection();
}

void CWorld::PhaseEnd() {
  switch (m_endKind) {
    case 1:
      if (g_PhaseServices.m_askOkCancel(232) != 0) {
        m_endKind = 0;
        // Written directly, since SetPhase refuses to leave 13 for a valid phase other than 0.
        m_phase = m_previousPhase;
        return;
      }
      break;
    case 2:
      // LastNation also gives null when several nations are left, and then the same text is shown
      // as for kind 3.
      if (CNation* nation = LastNation()) {
        GameMessage("%s", MessageTextN(5330, nation));
        if (CelebrateVictory(nation) && !PlayMovie("Ed.avi", false, false, true)) {
          m_previousPhase = -1;
          return;
        }
      } else {
        GameMessage("%s", MessageText(233));
      }
      break;
    case 3: GameMessage("%s", MessageText(233)); break;
    case 4: GameMessage("%s", MessageText(234)); break;
    default: break;
  }
  ResetSetup();
  SetPhase(0);
  // SetPhase has stored 13 here; with -1 the title has no finished game to go back to.
  m_previousPhase = -1;
}
