// The calendar's season steps: the season and the new year, the seasonal clearing of the map's
// marks, national power at the new year and the turn order.
#include <cstdio>

#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3App.h"
#include "events/Events.h"
#include "turn/evaluation/EvaluationDlg.h"
#include "turn/newruler/NewRulerScene.h"
#include "turn/Turn.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/text/Message.h"

namespace {

constexpr u32 kPaneHintMarks = 8;

// The nation codes of the player-created rulers.
constexpr u8 kCreatedRulerCodes[3] = {53, 54, 55};

// The yearly chronicle lines of a player's evaluation: a format and its two values.
struct CEvaluationLine {
  const char* format;
  u32 first;
  u32 second;
};
const CEvaluationLine kEvaluationLines[6] = {
    {"%d년도 전투: 공방 %7u   /   통산 %7u", 1, 2},
    {"%d년도 장군: 기존 %7u   /   등용 %7u            ", 4, 3},
    {"%d년도 시설: 기존 %7u   /   건설 %7u            ", 6, 5},
    {"%d년도 문화: 문화 %7u   / 아이템 %7u             ", 8, 7},
    {"%d년도 외교: 교류 %7u   /   외교 %7u            ", 9, 10},
    {"%d년도 번영: 일족 %7u   /   왕비 %7u            ", 12, 11},
};

void OpenPlayerYears(bool firstYear) {
  for (u32 i = 0; i < kPlayerCount; ++i) {
    CPlayerSlot* slot = g_World.PlayerSlotRecord(i);
    if (slot->IsFree()) continue;
    slot->OpenYear();
    if (firstYear) slot->InitFirstYear();
    else slot->CarryOver();
  }
  UpdateEvaluationSnapshots();
}

// Each player sees the year that has ended; every fifth year it goes into the chronicle.
void ShowLastYearEvaluations() {
  for (u32 i = 0; i < kPlayerCount; ++i) {
    CNation* nation = g_World.PlayerSlot(i);
    if (!nation || !nation->Exists()) continue;
    CLastYearEvaluationDlg(nullptr, nation).DoModal();
    if (g_World.YearsElapsedField() % 5 != 0) continue;
    CPlayerSlot* slot = g_World.PlayerSlotOf(nation);
    const CEvaluationYear* year = slot ? slot->CurrentYear() : nullptr;
    if (!year) continue;
    for (const CEvaluationLine& line : kEvaluationLines) {
      char text[96];
      std::snprintf(text, sizeof text, line.format, g_World.Year() - 1, year->Value(line.first), year->Value(line.second));
      g_World.Chronicle().AddEvent(8, text, nation);
    }
  }
}

// Without a player, the music of the nation of the most artful city.
void PlayMusicOfArtfulCity() {
  const CCity* best = nullptr;
  for (const CCity* city : g_World.CityList()) {
    if (city->IsUnowned()) continue;
    if (best && city->TechLevel(CCity::kTechArt) <= best->TechLevel(CCity::kTechArt)) continue;
    best = city;
    if (city->HasFacility(CCity::kTechArt)) break;
  }
  if (best) best->OwnerNation()->PlayTurnMusic(false);
}

void RunFirstYearScenes() {
  StoryRunOpenings();
  CNationList rulers;
  for (u8 code : kCreatedRulerCodes) {
    CNation* nation = FindNationByCode(code);
    CGeneral* king = nation ? nation->King() : nullptr;
    if (king && king->CountWives() == 0) rulers.AddTail(nation);
  }
  for (CNation* nation : rulers) {
    // Without a free consort record there is no queen to give: no scene, no line.
    if (g_World.FreeWifeSlot() == nullptr) continue;
    g_World.Chronicle().AddEvent(3, MessageTextP(9237, nation->King()), nation);
    CNewRulerScene(nation).Run();
  }
}

// Every fifth year two historical events may play again.
void RearmEvents() {
  const u32 scenario = g_World.Option(kOptionScenario);
  if (scenario == 1 && FindGeneralById(195)) g_World.ClearEventDone(14);
  if (scenario == 0 && FindNationByCode(28)) g_World.ClearEventDone(12);
  if (scenario == 1 && FindNationByCode(41)) g_World.ClearEventDone(12);
}

}  // namespace

void SeasonStepAdvanceSeason() {
  u8& season = g_World.SeasonField();
  if (season >= 5) {  // a season past the last, from a damaged save, opens a year too
    season = 0;
    g_World.DisasterField() = static_cast<u8>(g_World.DisasterField() & ~3u);
  } else {
    ++season;
  }
  StatusClearMessage();
  StatusShowDate();
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* nation = g_World.Nation(i);
    if (nation->Exists()) nation->SetReignSeasons(nation->ReignSeasons() + 1u);
  }
}

void SeasonStepNewYear() {
  if (g_World.Season() != 0) return;
  if (g_World.YearsElapsedField() == 0) {
    OpenPlayerYears(true);
  } else {
    ShowLastYearEvaluations();
  }
  u16& year = g_World.YearField();
  if (year < 0xFFFF) ++year;
  u16& elapsed = g_World.YearsElapsedField();
  if (elapsed < 0xFFFF) ++elapsed;
  OpenPlayerYears(false);
  if (elapsed < 2) g_World.DisasterField() = static_cast<u8>(g_World.DisasterField() | 3u);
  StatusShowDate();
  if (year == 0xFFFF) {
    g_World.EndGame(4);
    return;
  }
  if (g_World.PlayerNationCount() == 0) PlayMusicOfArtfulCity();
  if (elapsed == 1) RunFirstYearScenes();
  if (year % 5 == 0) RearmEvents();
}

void SeasonStepSpring() {
  if (g_World.Season() != 1) return;
  g_World.Map().ClearCellMarks(kCellMarkColdWave, nullptr);
  CTarvas3App::UpdatePanes(kPaneHintMarks, 0, nullptr, 0);
}

void SeasonStepWinter() {
  if (g_World.Season() != 5) return;
  g_World.Map().ClearCellMarks(kCellMarkBumperHarvest | kCellMarkPoorHarvest | kCellMarkDisasterHit, nullptr);
}

void SeasonStepNationalPower() {
  if (g_World.Season() != 0) return;
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* nation = g_World.Nation(i);
    if (!nation->Exists()) continue;
    ComputeNationalPower(nation);
    if (g_World.YearsElapsedField() > 5 && g_World.Year() - nation->AccessionYearField() > 3) UpdateEpithet(nation, false);
  }
}

void SeasonStepTurnOrder() {
  g_World.TurnPositionField() = 0;
  g_World.ActingNationByte() = kNationCount;
  CTurnOrder& order = g_World.TurnOrder();
  order.Clear();
  CNationList nations;
  if (nations.Collect(kNationQueryExists) > 0) order.FillShuffled(nations);
}
