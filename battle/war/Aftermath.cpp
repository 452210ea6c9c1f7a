/*
 * Turns a finished battle into its consequences on the world map. WarAftermath reads the outcome
 * from the battle and runs one of two branches: with no winner the captives are simply released,
 * otherwise the victory is counted, the siege announced, the captives' fates settled and the city
 * conquered. The order matters, because the chronicle lines and the "last city" test need the
 * state before Conquer, while the nation's fall and the later events need the state after it.
 * Chronicle writers and event calls go through two replaceable global tables.
 */
#include "battle/war/Aftermath.h"

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/map/MapEffect.h"
#include "app/sound/SoundManager.h"
#include "battle/Battle.h"
#include "battle/war/Captives.h"
#include "dialogs/WarReport.h"
#include "events/Events.h"
#include "events/stories/Stories.h"
#include "events/historical/HistoricalEvents.h"
#include "turn/PlayerSlot.h"
#include "units/command/UnitController.h"
#include "units/command/UnitWindow.h"
#include "units/Unit.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr int kBoxSay = 8;
// Passed to the story as the previous owner when the taken city had none.
constexpr u8 kNoOwnerCode = 255;
constexpr u32 kOccupationEffect = 2;

// Event 6 of the second scenario: the city of code 27, the last of the nation of code 24, taken
// by the nation of code 37.
constexpr u8 kEvent6City = 27;
constexpr u8 kEvent6Winner = 37;
constexpr u8 kEvent6Loser = 24;
// Event 32 of the third scenario: a city of region 11 taken by the nation of code 45.
constexpr u8 kEvent32Region = 11;
constexpr u8 kEvent32Nation = 45;

// Tests before incrementing, so a counter stops at its cap and cannot wrap; a byte counter capped
// at 255 stays at 255.
template <class T>
void CountUp(T& counter, u32 cap) {
  if (counter < cap) ++counter;
}

void CountUndecided(const CCity* city) {
  if (CNation* owner = city ? city->OwnerNation() : nullptr) CountUp(owner->ReignStatistic6Field(), 60000);
}

// The done flags are packed 32 to a word: event 6 is bit 6 of word 0, and event 32 would be bit 0
// of word 1.
void MarkEventDone(u32 n) { g_World.EventDoneBits()[n / 32] |= 1u << (n % 32); }

void FireUnlessDone(u32 n) {
  if (!g_World.IsEventDone(n)) g_AftermathEvents.m_fireHistoricalEvent(n);
}

}  // namespace

// A winner whose home is another city means the city fell, which gives a message in every case. If
// the city held, message stays 0 and nothing is played or shown when neither side is the player's
// and brief information is on.
void ReportSiegeResult(CUnit* winner, CCity* winnerCity, CCity* city, CNation* loser) {
  if (!city) return;
  CGeneral* leader = winner ? winner->Leader() : nullptr;
  const bool winnerIsPlayer = winner && winner->IsPlayerUnit();
  const bool brief = g_World.Option(kOptionBriefInfo) != 0;
  int effect = 7;
  u32 message = 0;
  if (winnerCity != city) {
    if (winnerIsPlayer) {
      effect = 6;
      message = 3184;
    } else if (city->IsPlayerCity()) {
      effect = 8;
      message = 3187;
    } else {
      message = 3188;
    }
  } else if (winnerIsPlayer) {
    message = 3185;
  } else if (loser && loser->IsPlayer()) {
    effect = 8;
    message = 3186;
  } else if (!brief) {
    message = 3189;
  }
  if (message == 0) return;

  const char* text = MessageTextPC(message, leader, city);
  theSoundManager.StopMusic(0);
  theSoundManager.PlayEffect(effect, FALSE, 1, 0);
  if (winnerCity != city) {
    g_World.MapEffect().Play(kOccupationEffect, city->Position(), CMapEffect::kLoop, 0, -1);
    // With brief information on, a conquest between computer nations gets only a popup at the
    // city; one that concerns the player still gets the full box.
    if (message == 3188 && brief) {
      ShowCityMapPopup(city, text, "점령");
    } else {
      ShowGameMessage(text, kBoxSay, -1);
    }
  } else {
    ShowGameMessage(text, kBoxSay, -1);
  }
  theSoundManager.WaitEffect(effect, 0);
}

void CheckNationFallen(CNation* winner, CNation* loser, CCity* occupied) {
  // Exists is tested because ReleaseCaptive may already have called Fall on a nation whose king
  // was set free without a city.
  if (loser && loser->Exists() && loser->CityCount() == 0) loser->Fall(winner, occupied);
}

namespace {

void WriteAttackNoticeOf(CWarReport& report) { report.WriteAttackNotice(); }
void WriteForNationOf(CWarReport& report, CCity* winnerCity, bool last, CNation* nation) {
  report.WriteForNation(winnerCity, last, nation);
}
constexpr CWarReportWriters kReportWriters = {WriteAttackNoticeOf, WriteForNationOf};
constexpr CAftermathEvents kAftermathEvents = {FireHistoricalEvent, StoryOnCityTaken, StoryFollowUp, CondEvent32,
                                               ActEvent32};

}  // namespace

// Captives.cpp calls through the events table too, so a replacement made here also catches the
// story follow-up of an execution.
CWarReportWriters g_WarReportWriters = kReportWriters;
void ResetWarReportWriters() { g_WarReportWriters = kReportWriters; }
CAftermathEvents g_AftermathEvents = kAftermathEvents;
void ResetAftermathEvents() { g_AftermathEvents = kAftermathEvents; }

void WarAftermath() {
  CBattle& battle = g_World.Battle();
  CWarReport& report = g_World.WarReport();
  const u8 savedMusic = g_World.WarMusicField();
  // 0xFF is the stored form of "no music"; it becomes -1, which the PlayMusic calls below test
  // for.
  const int music = savedMusic == 0xFF ? -1 : savedMusic;
  u8 previousOwner = kNoOwnerCode;
  CCity* occupied = nullptr;
  const bool siege = battle.IsSiege();
  const u8 outcome = battle.Outcome();

  if (outcome == kOutcomeNoWinner) {
    if (music != -1) theSoundManager.PlayMusic(music, TRUE, FALSE);
    if (siege) g_WarReportWriters.m_writeAttackNotice(report);
    CountUndecided(battle.DefenderCity());
    CountUndecided(battle.AttackerCity());
    // With no releasing nation passed, ReleaseCaptive takes each captive's own city as his home,
    // so nobody is treated as a captor's prisoner.
    ReleaseCaptives(battle.AttackerCity(), nullptr, battle.AttackersCaptives(), false, nullptr);
    ReleaseCaptives(battle.DefenderCity(), nullptr, battle.DefendersCaptives(), false, nullptr);
    ReleaseCaptives(nullptr, nullptr, battle.Released(), false, nullptr);
  } else {
    CUnit* winner = outcome == kOutcomeAttackersWon ? battle.AttackingUnit() : battle.DefendingUnit();
    // The winning unit may no longer be in use; home city and nation then stay null, and
    // everything below that needs a victor is skipped.
    const bool winnerInUse = winner && winner->IsUsed();
    CCity* winnerCity = winnerInUse ? winner->HomeCity() : nullptr;
    CCity* city = g_World.Map().CitySiteAt(battle.Cell());
    CNation* winnerNation = winnerInUse ? winner->Nation() : nullptr;
    CNation* loser = battle.SideNation();

    if (winnerNation) {
      g_BattleScore.m_days = static_cast<u16>(battle.DayCounterRef().Get());
      AddVictoryScore(winnerNation, battle.PlayerTookPartField());
      CountUp(winnerNation->WarsWonField(), 60000);
      const CGeneral* leader = winner->Leader();
      if (leader && leader->IsKing()) CountUp(winnerNation->WarsWonUnderKingField(), 255);
    }
    if (siege && winnerInUse && winnerNation && city && city != winnerCity) {
      occupied = city;
      // Noted now because Conquer changes the owner, while the story call at the end still needs
      // the old one.
      if (const CNation* owner = city->OwnerNation()) previousOwner = owner->Code();
    }
    // A winner whose unit is gone took nothing: no fanfare of a fall.
    if (siege && winnerInUse) ReportSiegeResult(winner, winnerCity, city, loser);
    // ReportSiegeResult stops the music for its fanfare, so the saved track starts only after it.
    if (music != -1) theSoundManager.PlayMusic(music, TRUE, FALSE);

    if (occupied && !loser) {
      g_WarReportWriters.m_writeForNation(report, winnerCity, false, winnerNation);
      occupied->Conquer(winnerNation, winner->Leader());
    } else {
      // Must be worked out before Conquer, while the loser still counts the taken city: a count of
      // 1 means this was its last, a count of 2 leaves it one.
      const bool last = occupied && loser && loser->CityCount() == 1;
      // The outcome value doubles as the index of the winner's captives; the other side's list is
      // 0 when the attackers won and 1 otherwise.
      CGeneralList& won = battle.PersonList(outcome);
      CGeneralList& lost = battle.PersonList(outcome == kOutcomeAttackersWon ? 0 : 1);
      // A winner whose unit is gone has no city to hold them: they go free.
      if (winnerCity) {
        ProcessCaptives(winnerCity, won, true, last, occupied);
      } else {
        ReleaseCaptives(nullptr, nullptr, won, last, occupied);
      }
      // These are the captives the losing side held: the loser is the releasing nation, while the
      // winner's city stands as captor for those who carry the battle mark.
      ReleaseCaptives(winnerCity, loser, lost, false, nullptr);
      ReleaseCaptives(winnerCity, nullptr, battle.Released(), false, nullptr);
      if (siege && loser) {
        // Written after ProcessCaptives, which puts the recruited and executed into the report,
        // and before Conquer changes the owner.
        g_WarReportWriters.m_writeForNation(report, winnerCity, last, winnerNation);
        g_WarReportWriters.m_writeForNation(report, winnerCity, last, loser);
      }
      if (occupied) {
        occupied->Conquer(winnerNation, winner->Leader());
        // RecruitCaptive leaves new recruits in the winner's home city when a city was occupied;
        // this loop carries them on into the taken one. The dead, those set free and those sent to
        // another city fail the tests and are left alone.
        for (CGeneral* p : won) {
          if (!p->IsInUse() || !p->IsGeneral() || !winnerCity || p->City() != winnerCity) continue;
          p->PositionField() = occupied->Position();
          p->MoveToCity(occupied);
        }
        // Scenario options count from 0, so 1 is the second scenario. A failed nation lookup
        // cannot match by accident: occupied implies a winning nation and last implies a loser.
        if (g_World.Option(kOptionScenario) == 1) {
          const CCity* eventCity = FindCityByCode(kEvent6City);
          if (eventCity && eventCity == occupied && last && winnerNation == FindNationByCode(kEvent6Winner) &&
              loser == FindNationByCode(kEvent6Loser)) {
            g_AftermathEvents.m_fireHistoricalEvent(6);
            MarkEventDone(6);
          }
        }
      }
      // Has to follow Conquer, since only then can the loser's city count have dropped to 0.
      CheckNationFallen(winnerNation, loser, occupied);
    }
  }

  if (siege) {
    CUnit* defender = battle.DefendingUnit();
    // A defender still standing in his home city is put back inside it; the site under him must be
    // that same city.
    if (defender && defender->IsUsed() && defender->IsInHomeCity()) {
      CCity* site = g_World.Map().CitySiteAt(defender->Position());
      if (site && site == defender->HomeCity()) defender->EnterCity(site);
    }
  }
  // Comes after the last chronicle write, as the writers are handed this report.
  report.Reset();

  CUnitWindow* window = g_World.UnitController().SelectedUnit() ? g_UnitControllerServices.m_unitWindow() : nullptr;
  if (window) {
    window->Refresh(true);
  } else {
    CTarvas3Frame::RefreshInfoWindows(false);
  }

  if (occupied) {
    g_AftermathEvents.m_storyOnCityTaken(previousOwner, occupied);
    FireUnlessDone(29);
    FireUnlessDone(30);
    u8 region = 0;
    const CArea* area = occupied->Area();
    if (g_World.Option(kOptionScenario) == 2 && area && area->Index(region) == kEvent32Region) {
      const CNation* owner = occupied->OwnerNation();
      // The owner is read after the conquest, so this is the new one. The event's own condition is
      // asked only once scenario, region and owner all match.
      if (owner && owner->Code() == kEvent32Nation && g_AftermathEvents.m_condEvent32()) g_AftermathEvents.m_actEvent32();
    }
  }
}
