// The season steps of persons: deaths of age, births, coming of age, debuts, the princes'
// counsel, the armies' supplies and the works, ability growth, and the persons whose
// rebellion, defection, service, recruitment and wandering the turn's rules decide. Every
// step collects its records first and then walks them, so a change made to one record does
// not change who is visited.
#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "events/Events.h"
#include "turn/AbilityGrowth.h"
#include "turn/Turn.h"
#include "turn/season/SeasonSteps.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/map/CellRules.h"
#include "world/text/Message.h"

namespace {

constexpr u8 kComingOfAge = 8;
constexpr int kBirthMusic = 16;
constexpr u8 kAnnouncePregnancy = 4;
constexpr u32 kLandPlainType = 2;
constexpr u8 kPlainClass = 4;
constexpr u8 kChronicleRecruit = 2;

void PlayEffect0() { theSoundManager.PlayEffect(0, FALSE, 1, 0); }

void ShowText(const char* text) { GameMessage("%s", text ? text : ""); }

// A father who can take his son in: a general or king of a city, or a free person. A link
// that names anyone else (a free slot, a dead id) is no father.
CGeneral* UsableFather(const CGeneral* child) {
  CGeneral* father = child->Father();
  if (!father) return nullptr;
  // A general or king without a city goes on to the free-person test. This keeps him away from
  // EnterFathersCity, which uses the father's city without a null check.
  if ((father->IsGeneral() || father->IsKing()) && father->City()) return father;
  return father->IsFree() ? father : nullptr;
}

// A son of a general or king enters his father's city as a general.
void EnterFathersCity(CGeneral* son, CGeneral* father) {
  CCity* city = father->City();
  son->SetActed(false);
  son->SetLiege(father->Index());
  son->ServiceYearField().Assign(g_World.Year());
  AddRecruitScore(city->OwnerNation(), son);
  son->PositionField() = city->Position();
  son->SetCity(kCityCount);  // a child stands in no city's list
  son->MoveToCity(city);
  son->KindAssign(CGeneral::kKindGeneral);
  // Outside the players' nations the son enters silently: his tutor is cleared and neither message
  // nor chronicle line follows.
  if (!father->IsUnderPlayer()) {
    son->SetTutor(CGeneral::kNoPerson);
    return;
  }
  city->NotifyMainWindow(false);
  PlayEffect0();
  // Only a king's son speaks and has his education finished here; a general's son gets a message
  // that also names the father's king.
  if (father->IsKing()) {
    ShowText(MessageTextPPP(2011, son, father, nullptr));
    son->Say(MessageTextPPP(2012, son, father, nullptr));
    FinishEducation(son);
  } else {
    ShowText(MessageTextPPP(2015, son, father, father->King()));
  }
  // A son of the plain class gets no chronicle line; the others are entered for the father's
  // nation.
  if (son->AbilityClass() != kPlainClass)
    g_World.Chronicle().AddEvent(kChronicleRecruit, MessageTextPS(9322, son, son->ClassTitle()), father->Nation());
}

// Three ways lead out of childhood. A father with a city makes the son a general there; a free
// father gives him his own cell and becomes his liege; without a usable father he appears on a
// random cell, and his liege and service year stay as they were.
void ComeOfAge(CGeneral* child) {
  CGeneral* father = UsableFather(child);
  if (father && !father->IsFree()) {
    EnterFathersCity(child, father);
    return;
  }
  if (father) {
    child->SetActed(false);
    child->SetLiege(father->Index());
    child->ServiceYearField().Assign(1188);
    child->PositionField() = father->Position();
  } else {
    RandomCellOfLandType(child->PositionField(), kLandPlainType);
  }
  // A child may carry his father's city from the scenario; a free person has none.
  child->SetCity(CGeneral::kNoCity);
  // The new kind takes him out of the children's query, so the next new year does not bring him of
  // age again.
  child->KindAssign(CGeneral::kKindFree);
}

// Needs a daughter whose father is set, since he is used unchecked; SeasonStepComingOfAge filters
// for that. The state changes for every daughter, while the messages are for a player's nation
// only.
void GrowUp(CDaughter* daughter) {
  daughter->StateAssign(CDaughter::kStateGrown);
  CGeneral* father = daughter->Father();
  if (!father->IsUnderPlayer()) return;
  father->City()->NotifyMainWindow(false);
  PlayEffect0();
  ShowText(MessageTextPS(2013, father, daughter->Name()));
  daughter->Say(MessageTextPS(2014, father, daughter->Name()));
}

// Where a person without a father debuts: a random cell of his origin region, or of the plain
// for one of no region.
CMapPoint DebutPoint(const CGeneral* person) {
  CMapPoint point;
  const CArea* region = person->OriginArea();
  // The index is tested as well as the pointer, so an origin outside the region table falls back
  // to the land-type cell.
  if (region && person->OriginAreaIndex() < kAreaCount)
    RandomCellOfArea(point, region);
  else
    RandomCellOfLandType(point, kLandPlainType);
  return point;
}

bool IsArmy(const CGeneral* person) {
  u8 kind = 0;
  return person->UnitKind(kind) == kUnitKindArmy;
}

// A child born counts in the clan of the husband's nation; none is born when the table of
// persons (daughters) is full.
void Bear(CWife* consort, CGeneral* husband) {
  const bool player = husband->IsUnderPlayer();
  // The current music must be read before the birth music replaces it. It is started again after
  // the birth, unless -1 says there was none to return to.
  const int music = player ? theSoundManager.CurrentMusic() : -1;
  if (player) theSoundManager.StartMusic(kBirthMusic, TRUE, FALSE);
  const bool born = consort->ExpectsSon() ? consort->GiveBirthToSon() : consort->GiveBirthToDaughter();
  if (player && music != -1) theSoundManager.StartMusic(music, TRUE, FALSE);
  if (born) AddClanScore(husband->Nation());
}

}  // namespace

namespace {

// The entries are matched to the members of CPersonDecisions by position, so their order must
// follow that struct.
constexpr CPersonDecisions kTurnDecisions = {
    DebutWithFather, RebellionTest,      Rebel,         DefectionTest,  DefectAlone,            ArmyDefectionTest,
    ArmyDefects,     OfferServiceAtCity, RecruitSearch, RecruiterSeeks, FoundNationOnEmptyCity, WanderStep,
};

}  // namespace

// The steps below call their decisions through this table rather than directly, so an entry can be
// swapped for another rule; ResetPersonDecisions puts the turn's own rules back.
CPersonDecisions g_PersonDecisions = kTurnDecisions;

void ResetPersonDecisions() { g_PersonDecisions = kTurnDecisions; }

void SeasonStepNaturalDeaths() {
  // No one dies of age until two years have elapsed.
  if (g_World.YearsElapsedField() < 2) return;
  NaturalDeaths();
  ConsortDeaths();
  DaughterDeaths();
}

void SeasonStepBirths() {
  CWifeList consorts;
  if (consorts.Collect(kWifeQueryInUse | kWifeQueryMarried | kWifeQueryPregnant) == 0) return;
  // All counters fall before anything is announced or born, so both later passes see this season's
  // values. A counter of 5 becomes 4 and is announced to a player; four seasons later it goes from
  // 1 to 0 and the child is born in that same step.
  for (CWife* consort : consorts) consort->PregnancyAssign(consort->PregnancyCounter() - 1u);
  for (CWife* consort : consorts) {
    CGeneral* husband = consort->Husband();
    if (consort->PregnancyCounter() != kAnnouncePregnancy || !husband || !husband->IsUnderPlayer()) continue;
    husband->City()->NotifyMainWindow(false);
    PlayEffect0();
    consort->Say(MessageTextWP(2072, consort, husband));
  }
  for (CWife* consort : consorts) {
    CGeneral* husband = consort->Husband();
    if (consort->PregnancyCounter() == 0 && husband) Bear(consort, husband);
  }
}

// Runs in season 0 only. Sons are taken at age 8 or more, not at exactly 8, so one who was missed
// is still caught a year later.
void SeasonStepComingOfAge() {
  if (g_World.Season() != 0) return;
  CGeneralList children;
  children.Collect(kPersonQueryInUse | kPersonQueryKindChild);
  CGeneralList ofAge;
  for (CGeneral* child : children)
    if (child->Age() >= kComingOfAge) ofAge.AddTail(child);
  for (CGeneral* child : ofAge) ComeOfAge(child);

  CDaughterList daughters;
  daughters.Collect(kDaughterQueryInUse | kDaughterQueryChild);
  CDaughterList grown;
  // A daughter without a father is passed over and remains a child, whereas a son without one
  // still comes of age.
  for (CDaughter* daughter : daughters)
    if (daughter->Age() >= kComingOfAge && daughter->Father()) grown.AddTail(daughter);
  for (CDaughter* daughter : grown) GrowUp(daughter);
}

void SeasonStepDebuts() {
  if (g_World.Season() != 0) return;
  CGeneralList waiting;
  waiting.Collect(kPersonQueryInUse | kPersonQueryKindAwaitingDebut);
  CGeneralList due;
  for (CGeneral* person : waiting) {
    const CDebutEntry* entry = g_World.DebutOf(person);
    // Overdue persons count as well: an entry for year 195 is due in 195 and in any later year. A
    // person without an entry goes on waiting.
    if (entry && entry->m_year <= g_World.Year()) due.AddTail(person);
  }
  for (CGeneral* person : due) {
    // Any linked father sends the person to the decision table, even one that UsableFather would
    // refuse; the handler has to deal with such a father.
    if (CGeneral* father = person->Father())
      g_PersonDecisions.m_debutWithFather(person, father);
    else
      person->DebutAsFreePerson(DebutPoint(person));
  }
}

void SeasonStepPlayerNations() {
  if (g_World.Season() != 1 || g_World.PlayerNationCount() == 0) return;
  for (u32 i = 0; i < kPlayerCount; ++i) {
    CNation* nation = g_World.PlayerSlot(i);
    if (nation && nation->Exists()) nation->EducatePrinces();
  }
}

// Supplies are consumed before any work is done. Works are reached through the cities of existing
// nations, so those of an unowned city do not advance.
void SeasonStepWorkAndSupply() {
  CArmyUnitList armies;
  armies.Collect(kArmyQueryInUse | kArmyQuerySentOut);
  for (CArmyUnit* army : armies) army->ConsumeSupplies();
  CNationList nations;
  nations.Collect(kNationQueryExists);
  for (CNation* nation : nations) {
    CCityList cities;
    // The nation's own list is copied first, because work done in one city might alter it during
    // the walk.
    for (CCity* city : nation->Cities()) cities.AddTail(city);
    for (CCity* city : cities) {
      CWorkUnitList works;
      works.CollectBusySentOut(city);
      for (CWorkUnit* work : works) work->DoSeasonWork();
    }
  }
}

void SeasonStepAbilityGrowth() {
  for (const CGrowthHandler& handler : kGrowthHandlers) {
    CCity* city = FindCityWithFacility(handler.facility);
    // A growth handler is skipped when no city has its facility or when that city has no persons,
    // so it can count on at least one.
    if (city && city->PersonCount() > 0) handler.grow(city);
  }
}

// Only city lords are tested here; the two defection steps leave them out.
void SeasonStepRebellion() {
  CGeneralList lords;
  lords.Collect(kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryLord);
  for (CGeneral* lord : lords)
    if (g_PersonDecisions.m_rebellionTest(lord)) g_PersonDecisions.m_rebel(lord, true, true);
}

// Generals who lead an army are left to SeasonStepDefectWithArmy. That step also asks for a unit
// sent out, so the leader of an army that is not sent out is tested by neither.
void SeasonStepDefectAlone() {
  CGeneralList generals;
  generals.Collect(kPersonQueryInUse | kPersonQueryKindGeneral);
  for (CGeneral* general : generals)
    if (!general->IsCityLord() && !IsArmy(general) && g_PersonDecisions.m_defectionTest(general))
      g_PersonDecisions.m_defectAlone(general);
}

void SeasonStepDefectWithArmy() {
  CGeneralList generals;
  generals.Collect(kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryUnitSentOut);
  for (CGeneral* general : generals)
    if (!general->IsCityLord() && IsArmy(general) && g_PersonDecisions.m_armyDefectionTest(general))
      g_PersonDecisions.m_armyDefects(general);
}

void SeasonStepOfferService() {
  CGeneralList freePersons;
  freePersons.Collect(kPersonQueryInUse | kPersonQueryKindFree);
  for (CGeneral* person : freePersons) {
    // A person standing in no city, or in one without an owner, has nobody to serve and is passed
    // over.
    CCity* city = person->CityStandingIn();
    if (city && !city->IsUnowned()) g_PersonDecisions.m_offerServiceAtCity(person, city);
  }
}

void SeasonStepRecruitSearch() {
  CCityList cities;
  cities.Collect(kCityQueryPlaced | kCityQueryOwned);
  for (CCity* city : cities) {
    CGeneralList generals;
    for (CGeneral* person : city->Persons()) generals.AddTail(person);
    CGeneralList found;
    // The free persons are looked up once per city and handed out in order, so no two recruiters
    // get the same entry.
    city->FreePersonsInTerritory(found);
    int next = 0;
    for (CGeneral* person : generals) {
      if (!person->IsSentToRecruit()) continue;
      // The index moves only for generals sent to recruit. With three of them and two persons
      // found, the third gets null, and his search is still run so that its failure can be
      // handled.
      CGeneral* freePerson = next < found.GetCount() ? found.GetAt(next++) : nullptr;
      g_PersonDecisions.m_recruitSearch(person, city, freePerson);
      // Cleared whatever the outcome, so an order to recruit lasts for one search.
      person->SetSentToRecruit(false);
    }
  }
}

void SeasonStepRecruiterSeeks() {
  CCityList cities;
  cities.Collect(kCityQueryPlaced);
  CGeneralList recruiters;
  for (CCity* city : cities)
    for (CUnit* unit : city->Units()) {
      // An unused unit may still name a leader, so its use is checked before the leader is read.
      CGeneral* leader = unit->IsUsed() ? unit->Leader() : nullptr;
      if (leader && leader->IsInUse() && leader->HasRecruitingSpecialty()) recruiters.AddTail(leader);
    }
  for (CGeneral* recruiter : recruiters) g_PersonDecisions.m_recruiterSeeks(recruiter);
}

void SeasonStepBreakaway() {
  CGeneralList freePersons;
  // Collected anew rather than shared with other steps, so a person who stopped being free in an
  // earlier step is not asked again.
  freePersons.Collect(kPersonQueryInUse | kPersonQueryKindFree);
  for (CGeneral* person : freePersons) g_PersonDecisions.m_foundNationOnEmptyCity(person);
}

void SeasonStepWandering() {
  CGeneralList freePersons;
  freePersons.Collect(kPersonQueryInUse | kPersonQueryKindFree);
  for (CGeneral* person : freePersons) g_PersonDecisions.m_wanderStep(person);
}
