// The pieces the disasters share: area names, start cells, the poor harvest, the strike on a
// city, the frame's waits and the music kept across a disaster.
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/sound/SoundManager.h"
#include "events/EventScript.h"
#include "events/disasters/DisasterSupport.h"
#include "events/disasters/Disasters.h"
#include "platform/loop/App.h"
#include "platform/loop/Clock.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/map/CellRules.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// Supplies the lookups, marks, damage and presentation helpers that the separate disasters call.
// Area lookups reduce every unusable area to one index value, and the cell search reports failure
// as an off-map point, so callers need just one test for each. The frame helpers do nothing
// without a main frame, which lets a disaster run without a window.
constexpr u32 kCommandCentreOn = 248;
constexpr int kFindTries = 30;

// The default script entry: the player lives only for this call, so its result is read before it
// goes out of scope.
int PlayScript(CEventCommand* commands, int music) {
  CEventScript player;
  player.Play(commands, music);
  return player.Result();
}

}  // namespace

CDisasterServices g_DisasterServices = {PlayScript};

void ResetDisasterServices() { g_DisasterServices = {PlayScript}; }

CDisasterTally g_DisasterTally;

u8 DisasterAreaIndex(const CArea* area) {
  // Starting from the none value covers a null area as well as a lookup that writes nothing.
  u8 index = kAreaCount;
  if (area != nullptr) area->Index(index);
  return index < kAreaCount ? index : kAreaCount;
}

const char* AreaNameAt(const CMapPoint& position) {
  if (!IsMapPointInMap(position)) return "";
  const CArea* area = g_World.Map().AreaAt(position);
  return DisasterAreaIndex(area) < kAreaCount ? area->Name() : "";
}

void FindDisasterCell(CMapPoint& out, bool (*test)(const CMapPoint& cell)) {
  for (int i = 0; i < kFindTries; ++i) {
    RandomMapPoint(out);
    // The in-map check runs first, so the test function never receives a point off the map.
    if (IsMapPointInMap(out) && test(out)) return;
  }
  out = CMapPoint(-1, -1);
}

void MarkPoorHarvest(const CMapPoint& cell) {
  if (!IsMapPointInMap(cell)) return;
  const CCity* holder = g_World.Map().TerritoryCityAt(cell);
  // Land that no city holds has no protection and takes the mark.
  if (holder != nullptr && (holder->HasFields() || holder->HasRanch())) return;
  g_World.Map().SetPoorHarvestMark(cell);
}

void DisasterHitsCity(CCity* city) {
  if (city == nullptr) return;
  const u32 architecture = city->TechLevel(CCity::kTechArchitecture);
  // The comparison guards the unsigned subtraction against wrapping. Architecture 60 costs (200 -
  // 60) / 2 = 70 defence, and 200 or more costs none.
  city->ReduceDefense((architecture < 200 ? 200 - architecture : 0) / 2, true);
  city->ClampSoldiers();
}

namespace disasters {

void CentreMainView(const CMapPoint& position) {
  // The command carries the address of the caller's point, not a copy of it.
  CTarvas3App::SendCommandToMainView(kCommandCentreOn, reinterpret_cast<LPARAM>(&position));
}

// Set this at the start of a timed step, before the matching WaitDelay.
void MarkDelay() {
  if (CTarvas3Frame* frame = CTarvas3Frame::Main()) frame->m_dwDelayMark = GetTickCount();
}

void WaitDelay(u32 ms) {
  if (CTarvas3Frame* frame = CTarvas3Frame::Main()) frame->WaitMinimumDelay(ms);
}

void HideInfoWindows() {
  if (CTarvas3Frame::Main() != nullptr) CTarvas3Frame::HideInfoWindows();
}

void ShowInfoWindows() {
  if (CTarvas3Frame::Main() != nullptr) CTarvas3Frame::ShowInfoWindows();
}

int StopMusicNoted() {
  // The track must be read before the stop below. The result is meant for RestoreMusic, which
  // ignores -1, so silence stays silence.
  const int music = theSoundManager.IsMusicPlaying() ? theSoundManager.CurrentMusic() : -1;
  theSoundManager.StopMusic(2);
  return music;
}

void RestoreMusic(int music) {
  if (music >= 0) theSoundManager.PlayMusic(music, TRUE, FALSE);
}

void PlayEffect(int effect) { theSoundManager.PlayEffect(effect, FALSE, 1, 0); }

void KingSays(CNation* nation, const char* text) {
  if (CGeneral* king = nation != nullptr ? nation->King() : nullptr) king->Say(text);
}

CGeneral* Adviser(CNation* nation) { return nation != nullptr ? nation->BestGeneralInCapital(nullptr) : nullptr; }

}  // namespace disasters
