// The nation's side of a turn: the start-of-turn steps, the command phase, the standing
// orders, the music of a player's turn, the work-site checks and the education of princes.
#include "ai/Planner.h"
#include "app/frame/MainFrame.h"
#include "app/sound/SoundManager.h"
#include "app/frame/Tarvas3App.h"
#include "world/text/Message.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

constexpr u8 kUnitArmy = 14;
constexpr u8 kUnitTransport = 15;
constexpr u8 kUnitEnvoy = 17;
constexpr u8 kUnitSpy = 18;
constexpr u8 kUnitMigration = 21;

// The merit a general earns at the start of his nation's turn.
u32 MeritGain(CGeneral* person) {
  // Lordship is tested first, so a lord's merit depends on his city alone. With 4 persons it is 2
  // * (5 + 4) = 18, and from 10 persons on it stays at 30.
  if (person->IsCityLord()) {
    const CCity* city = g_World.City(person->CityIndex());
    const int count = city->PersonCount();
    return 2 * (5 + static_cast<u32>(count >= 10 ? 10 : count));
  }
  CUnit* unit = person->Unit();
  if (!unit) return 0;
  const CCity* home = unit->HomeCity();
  // True when the home city's unit list contains the unit. An army earns 10 even when this is
  // false, while the other kinds listed below earn nothing then.
  const bool out = home && home->Units().Find(unit) >= 0;
  u8 kind = 0;
  unit->Kind(kind);
  switch (kind) {
    case kUnitArmy: return out ? 20 : 10;
    case kUnitTransport:
    case kUnitEnvoy:
    case kUnitSpy: return out ? 10 : 0;
    case kUnitMigration: return out ? 20 : 0;
    default: return 0;
  }
}

constexpr u8 kActionExtendCity = 3;
constexpr u8 kLastSiteAction = 15;
constexpr u32 kHintUnit = 3;
constexpr u32 kTagWorkUnit = 16;

// Only the work-left bits are cleared and the rest of the job word stays. CheckWorkSites takes
// zero in these bits as having no job, so a dropped job is skipped on the next check.
void DropJob(CWorkUnit* work) {
  SetFieldU16(work->JobWordField(), CWorkUnit::kWorkLeftMask, 0);
  CTarvas3App::UpdatePanes(kHintUnit, kTagWorkUnit, work, 0);
}

// The step is a member function of CCity without arguments, so a new per-city step needs only a
// one-line wrapper like those below.
template <class Step>
void ForEachCity(CNation* nation, Step step) {
  for (CCity* city : nation->Cities()) (city->*step)();
}

}  // namespace

// ---- the start-of-turn steps ----

void CNation::TurnMerit() {
  CGeneralList generals;
  generals.CollectOfNation(this, kPersonQueryInUse | kPersonQueryKindGeneral);
  for (CGeneral* person : generals) {
    person->MeritField().Assign(person->Merit() + MeritGain(person));
  }
}

// Season 2 brings no income. It is the season in which TurnCapitalCulture acts instead.
void CNation::TurnCityIncome() {
  const u8 season = g_World.Season();
  if (season == 1 || season == 3 || season == 4) ForEachCity(this, &CCity::TurnIncome);
}

void CNation::TurnCityUpkeep() { ForEachCity(this, &CCity::TurnUpkeep); }
void CNation::TurnCityProducts() { ForEachCity(this, &CCity::TurnProducts); }
void CNation::TurnCitySoldiers() { ForEachCity(this, &CCity::TurnSoldiers); }
void CNation::TurnCityWounded() { ForEachCity(this, &CCity::TurnWounded); }

void CNation::TurnCapitalCulture() {
  if (g_World.Season() != 2) return;
  if (CCity* capital = Capital()) capital->TurnCultureItems();
}

void CNation::TurnCityTerritory() { ForEachCity(this, &CCity::TurnFacilities); }
void CNation::TurnCityEvents() { ForEachCity(this, &CCity::TurnEvents); }

// ---- the command phase ----

void CNation::AnnounceTurn() {
  CGeneral* best = BestGeneralInCapital(nullptr);
  CGeneral* king = King();
  PlayTurnMusic(true);
  theSoundManager.PlayEffect(2, FALSE, 1, 0);
  // The best general in the capital speaks to the king. If there is none the king speaks himself,
  // and with neither only the music and the sound remain.
  if (best) {
    best->Say(MessageTextPPP(236, best, king, nullptr));
  } else if (king) {
    king->Say(MessageTextP(237, king));
  }
}

void CNation::ComputerTurn() {
  if (IsPlayer()) return;
  CloseInfoWindows(0);
  // The planner has to finish before the command phase is closed. A player's nation has returned
  // above, so its phase stays open for commands.
  g_PhaseServices.m_runPlanner(this);
  g_World.EndCommandPhase();
}

// ---- standing orders ----

bool CNation::HasEntrustedCity() const {
  for (const CCity* city : m_cities)
    if (city->Policy() != CCity::kPolicyDirect) return true;
  return false;
}

int CNation::RunStandingOrders() {
  // By position: settlers who found a city append it to the list while it is walked.
  for (int i = 0; i < m_cities.GetCount(); ++i) {
    // The first city that reports a nonzero result stops the walk with 1, and the cities after it
    // are not run in this call. A new call starts again at the first city, and 0 means that the
    // whole list was gone through.
    if (m_cities.GetAt(i)->RunUnitOrders() != 0) return 1;
  }
  return 0;
}

void CNation::SeasonCityProducts() { ForEachCity(this, &CCity::ProduceProducts); }

void CNation::CheckWorkSites(bool notify) {
  CUnitList units;
  units.CollectAll(kUnitQueryInUse | kUnitQueryWork, this);
  for (CUnit* unit : units) {
    u8 kind = 0;
    // This test is what makes the cast to a work unit below valid.
    if (unit->Kind(kind) != 16) continue;
    CWorkUnit* work = static_cast<CWorkUnit*>(unit);
    const u16 job = work->JobWord();
    if ((job & CWorkUnit::kWorkLeftMask) == 0) continue;
    const u8 action = work->Action();
    // Tested ahead of the general range, which also contains this action. Extending a city depends
    // on who owns the adjacent city, the other actions up to 15 on whose territory the unit stands
    // in, and higher actions are left alone.
    if (action == kActionExtendCity) {
      const CCity* city = g_World.Map().CitySiteAt(work->AdjacentCitySite());
      if (city && city->OwnerNation() == this) continue;
      DropJob(work);
      work->OrderReturnHome();
    } else if (action <= kLastSiteAction) {
      CNation* owner = g_World.Map().TerritoryNationAt(work->Position());
      if (owner == this) continue;
      const CNation* unitNation = work->Nation();
      // The player is told only if the caller wants it and the job has no continue bit. The job is
      // dropped in either case.
      if (notify && unitNation && unitNation->IsPlayer() && (job & CWorkUnit::kContinueMask) == 0) {
        work->CentreView(false);
        theSoundManager.PlayEffect(1, FALSE, 1, 0);
        if (CGeneral* leader = work->Leader()) leader->Say(MessageTextP(2167, leader));
      }
      DropJob(work);
      // On another nation's territory the unit is sent home. On land without an owner it loses its
      // job but gets no order to return.
      if (owner) work->OrderReturnHome();
    }
  }
}

// ---- turn music ----

int CNation::PlayTurnMusic(bool playersOnly) {
  // The result is the number of the music, or -1 when this method leaves the music alone: under
  // any option but 8, for a nation that does not exist, and for a computer nation if only players
  // are wanted.
  if (g_World.MusicOption() != 8) return -1;
  if (!Exists() || (playersOnly && !IsPlayer())) return -1;
  const CCity* capital = Capital();
  const u8 zone = capital ? capital->Style() : u8(7);
  // A capital of style 2 needs at least 40 cities for music 4; with 39 the region's music is
  // played. If 4 is already running it is not started again, so it does not jump back to its
  // beginning.
  if (zone == 2 && CityCount() >= 40) {
    if (theSoundManager.IsMusicPlaying() && theSoundManager.CurrentMusic() == 4) return 4;
    theSoundManager.StartMusic(4, TRUE, FALSE);
    return 4;
  }
  return PlayRegionMusic(zone);
}

// ---- education of princes ----

namespace {

constexpr u32 kTutorQuery = kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryAmongGenerals;
constexpr u32 kTutorMinimumAge = 40;
constexpr u32 kPrinceQuery = kPersonQueryInUse | kPersonQueryKindChild | kPersonQueryPrinceOfAge;

}  // namespace

void CNation::EducatePrinces() {
  const CCity* capital = Capital();
  if (!capital) return;
  CGeneral* politics = capital->BestGeneralByPolitics(kTutorQuery, kTutorMinimumAge);
  CGeneral* battle = capital->BestGeneralByBattle(kTutorQuery, kTutorMinimumAge);
  if (politics && battle) {
    // Each tutor is measured by his own strength, politics against battle. A tie goes to battle:
    // 80 against 80 teaches battle.
    if (politics->Politics() > battle->Battle())
      EducateByPolitics(politics);
    else
      EducateByBattle(battle);
  } else if (politics) {
    EducateByPolitics(politics);
  } else if (battle) {
    EducateByBattle(battle);
  }
}

// The tutor comes from the capital, but the pupil is sought in the whole nation. He is the prince
// already best in that ability, and without one nothing happens.
void CNation::EducateByPolitics(CGeneral* tutor) {
  if (CGeneral* child = BestPersonByPolitics(kPrinceQuery, 0)) child->TeachPolitics(tutor);
}

void CNation::EducateByBattle(CGeneral* tutor) {
  if (CGeneral* child = BestPersonByBattle(kPrinceQuery, 0)) child->TeachBattle(tutor);
}
