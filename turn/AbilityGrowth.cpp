// Ability growth in the title cities.
#include "turn/AbilityGrowth.h"

#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/text/Message.h"

namespace {

// Indexed by ability number, so the order is fixed: three main abilities, twelve specialties from
// 3, four aptitudes from 15.
const char* const kAbilityNames[kGrowthAbilityCount] = {
    "정치", "지모", "전투", "농업", "상업", "건축", "문화", "외교", "등용", "기동",
    "돌격", "연사", "화공", "공성", "복병", "보병", "궁병", "기병", "수군",
};

constexpr u32 kAbilityPolitics = 0;
constexpr u32 kAbilityWits = 1;
constexpr u32 kAbilityBattle = 2;
constexpr u32 kFirstSpecialty = 3;
constexpr u32 kFirstBattleSpecialty = 9;
constexpr u32 kFirstAptitude = 15;
// Specialties 0 to 3 also carry a proficiency, which LearnSpecialty raises together with the
// specialty.
constexpr u32 kProficiencySpecialties = 4;  // agriculture, commerce, construction, culture
constexpr u8 kAbilityGrowthLimit = 80;

// Both lists hold eight different abilities, so each has an equal share of the draw in GrowOneOf.
constexpr u32 kUniversityAbilities[8] = {0, 1, 3, 4, 5, 6, 7, 8};
constexpr u32 kTrainingAbilities[8] = {2, 9, 10, 11, 12, 13, 14, 15};
// The message of a risen aptitude by troop type.
constexpr u32 kAptitudeMessages[CGeneral::kTroopTypeCount] = {2084, 2086, 2087, 2085};
constexpr u32 kCandidateQuery = kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryKindKing;

void Grow(CCity* city, u32 ability) {
  if (CGeneral* person = PickGrowthCandidate(city)) RaiseAbility(ability, person);
}

// The parameter is a reference to an array of exactly eight, which keeps Random(8) within its
// bounds.
void GrowOneOf(CCity* city, const u32 (&abilities)[8]) {
  if (CGeneral* person = PickGrowthCandidate(city)) RaiseAbility(abilities[Random(8)], person);
}

// Returns a reference into the person, so the caller's assignment is the update. Any ability other
// than 0 and 1 ends up at battle, hence RaiseAbility's range check beforehand.
u8& AbilityField(CGeneral* person, u32 ability) {
  if (ability == kAbilityPolitics) return person->PoliticsField();
  if (ability == kAbilityWits) return person->WitsField();
  return person->BattleField();
}

void RaiseMainAbility(u32 ability, CGeneral* person) {
  u8& value = AbilityField(person, ability);
  if (value >= kAbilityGrowthLimit) return;
  // Growth slows as the value climbs. At 60, d is 40: a 20 percent chance of gaining 1 to 11
  // points. At 79, d is 21: 10 percent for 1 to 6 points.
  const u32 d = 100u - value;
  if (!Chance(static_cast<u16>(d / 2))) return;
  const u32 raised = value + 1u + Random(static_cast<u16>(d / 4 + 1));
  value = static_cast<u8>(raised < 100 ? raised : 100);
  const u32 message = ability == kAbilityBattle ? 2082 : 2080;
  AnnounceGrowth(person, MessageTextPSV(message, person, kAbilityNames[ability], value));
}

void LearnSpecialty(u32 ability, CGeneral* person) {
  const u32 specialty = ability - kFirstSpecialty;
  if (person->HasSpecialty(specialty) || !Chance(30)) return;
  person->GainSpecialty(specialty);
  if (specialty < kProficiencySpecialties) person->SetProficiency(specialty, person->Proficiency(specialty) + 1u);
  const u32 message = ability < kFirstBattleSpecialty ? 2081 : 2083;
  AnnounceGrowth(person, MessageTextPS(message, person, kAbilityNames[ability]));
}

void TrainAptitude(u32 ability, CGeneral* person) {
  const u32 type = ability - kFirstAptitude;
  // The helper makes the roll and stores the new value, so the letter read below is the one after
  // the rise.
  if (!RaiseTroopAptitude(person, type)) return;
  char text[32];
  std::snprintf(text, sizeof text, "%s%s", kAbilityNames[ability],
                CGeneral::TroopAptitudeLetter(person->TroopAptitude(type)));
  AnnounceGrowth(person, MessageTextPS(kAptitudeMessages[type], person, text));
}

}  // namespace

const char* GrowthAbilityName(u32 ability) { return ability < kGrowthAbilityCount ? kAbilityNames[ability] : ""; }

const CGrowthHandler kGrowthHandlers[kGrowthHandlerCount] = {
    {CCity::kTechScholarship, GrowAtUniversity}, {CCity::kTechTactics, GrowAtTrainingGround},
    {CCity::kTechNavigation, GrowAtHarbour},     {CCity::kTechWeapons, GrowAtArmsFactory},
    {CCity::kTechHerding, GrowAtRanch},
};

void GrowAtUniversity(CCity* city) { GrowOneOf(city, kUniversityAbilities); }
void GrowAtTrainingGround(CCity* city) { GrowOneOf(city, kTrainingAbilities); }
// These three places add a troop type to kFirstAptitude: 3 navy, 1 archers, 2 cavalry. Type 0, the
// foot, is taught at the training ground as ability 15.
void GrowAtHarbour(CCity* city) { Grow(city, kFirstAptitude + 3); }
void GrowAtArmsFactory(CCity* city) { Grow(city, kFirstAptitude + 1); }
void GrowAtRanch(CCity* city) { Grow(city, kFirstAptitude + 2); }

CGeneral* PickGrowthCandidate(CCity* city) {
  if (!city || city->IsUnowned()) return nullptr;
  CGeneralList persons;
  city->PersonsInReach(persons, kCandidateQuery);
  return RandomListItem(persons);
}

void RaiseAbility(u32 ability, CGeneral* person) {
  if (!person || ability >= kGrowthAbilityCount) return;
  if (ability < kFirstSpecialty)
    RaiseMainAbility(ability, person);
  else if (ability < kFirstAptitude)
    LearnSpecialty(ability, person);
  else
    TrainAptitude(ability, person);
}

bool RaiseTroopAptitude(CGeneral* person, u32 type) {
  if (!person || type >= CGeneral::kTroopTypeCount) return false;
  const u32 a = person->TroopAptitude(type);
  // The chances for aptitudes 0 to 3 are 30, 28, 22 and 12 percent. The upper bound must be tested
  // first: at 4 the formula gives -2, which would turn into a huge u16.
  if (a > 3 || !Chance(static_cast<u16>(30 - 2 * a * a))) return false;
  person->SetTroopAptitude(type, a + 1);
  return true;
}

void AnnounceGrowth(CGeneral* person, const char* text) {
  // The ability has already changed by now; persons of other nations just grow without a message.
  if (!person || !person->IsUnderPlayer()) return;
  person->NotifyMapView(true);
  theSoundManager.PlayEffect(0, FALSE, 1, 0);
  GameMessage("%s", text ? text : "");
}
