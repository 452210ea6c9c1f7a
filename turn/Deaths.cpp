// Deaths of age: persons above the age their mortality and their city's medicine allow,
// consorts of a crowded household after their stay years, grown daughters after their stay
// age.
#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "turn/DeathServices.h"
#include "turn/Turn.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr int kDeathEffect = 9;
constexpr u32 kMortalityYears = 8;
constexpr u32 kMortalityCap = 10;
constexpr u32 kChancePerYear = 5;
constexpr u8 kGreatAbility = 85;
constexpr u32 kGreatAbilitySum = 240;
constexpr u16 kHealerChance = 30;
constexpr u8 kHealerMortality = 2;
constexpr u16 kDaughterDeathAge = 10;

// A story person whose death of age may become his event instead (any scenario for -1).
struct CStoryDeath {
  // The position of an entry in the table below is also its index into the condition and action
  // arrays of g_DeathServices, so the three must stay in the same order.
  u16 personId;
  int scenario;
  u32 event;
};
constexpr CStoryDeath kStoryDeaths[kStoryDeathCount] = {{33, -1, 4}, {355, 2, 31}, {353, 2, 33}, {299, 3, 40}};

void PlayDeathEffect() { theSoundManager.PlayEffect(kDeathEffect, FALSE, 1, 0); }

// 5 % a year beyond the limit, at most 100.
u16 DeathChance(u32 yearsBeyond) {
  // The comparison comes before the product, so a large excess cannot overflow: 19 years give 95
  // percent, 20 or more give 100, and 0 years give 0.
  return static_cast<u16>(yearsBeyond < 100 / kChancePerYear ? kChancePerYear * yearsBeyond : 100);
}

// The age above which he may die: his mortality's years, and his city's medicine.
u32 AgeThreshold(const CGeneral* person) {
  const u32 m = person->Mortality();
  // Mortality 3 gives 8 * 7 = 56 years, and a city with medicine 30 adds (30 + 50) / 10 = 8, so
  // the threshold is 64. Mortality of 10 or more counts as 0 years instead of wrapping below zero.
  u32 threshold = kMortalityYears * (m < kMortalityCap ? kMortalityCap - m : 0);
  if (const CCity* city = person->City()) threshold += (city->TechLevel(CCity::kTechMedicine) + 50u) / 10u;
  return threshold;
}

// His story event takes over his death this season: it was ready and has run.
bool StoryTakesOver(const CGeneral* person) {
  const u32 scenario = g_World.Option(kOptionScenario);
  for (u32 k = 0; k < kStoryDeathCount; ++k) {
    const CStoryDeath& story = kStoryDeaths[k];
    if (person->Id() != story.personId) continue;
    if (story.scenario >= 0 && scenario != static_cast<u32>(story.scenario)) continue;
    // The condition is called after person, scenario and done flag have passed, so it is not
    // evaluated for unrelated deaths. An event that is not ready leaves the person to the healer
    // and the ordinary death.
    if (g_World.IsEventDone(story.event) || g_DeathServices.m_storyCondition[k]() == 0) continue;
    g_DeathServices.m_storyEvent[k]();
    return true;
  }
  return false;
}

// A great general of a player not healed before may be offered a cure.
bool HealerSaves(CGeneral* person) {
  if (person->HasEventMark() || !person->IsGeneral() || !person->IsUnderPlayer()) return false;
  const bool great = person->Politics() >= kGreatAbility || person->Battle() >= kGreatAbility ||
                     person->Wits() >= kGreatAbility || person->AbilitySum() >= kGreatAbilitySum;
  // The healer's visit comes last, once greatness, the 30 percent roll and a mortality of at least
  // 2 have all passed; its answer decides whether he lives.
  if (!great || !Chance(kHealerChance) || person->Mortality() < kHealerMortality) return false;
  return g_DeathServices.m_healerVisit(person);
}

}  // namespace

void NaturalDeaths() {
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* person = g_World.General(i);
    if (!person->IsGeneral() && !person->IsFree() && !person->IsKing()) continue;
    const u32 age = person->Age();
    const u32 threshold = AgeThreshold(person);
    // The age test guards the unsigned subtraction and spares those exactly at the threshold. With
    // threshold 64, a person of 68 dies with 4 * 5 = 20 percent.
    if (age <= threshold || !Chance(DeathChance(age - threshold))) continue;
    // A story event that ran skips the healer as well; either one spares the person for this pass,
    // and later calls test him again.
    if (StoryTakesOver(person) || HealerSaves(person)) continue;
    // Announced before Die, while his rank, player and king can still be read for the messages.
    AnnounceNaturalDeath(person);
    person->Die(nullptr, false);
  }
}

void AnnounceNaturalDeath(CGeneral* person) {
  if (!person) return;
  const bool underPlayer = person->IsUnderPlayer();
  // A king's death is shown whoever rules his nation, while a general's is shown just to his
  // player.
  if (underPlayer || person->IsKing()) person->NotifyMapView(false);
  if (person->IsKing()) {
    PlayDeathEffect();
    GameMessage("%s", MessageTextP(2061, person));
  } else if (underPlayer) {
    PlayDeathEffect();
    GameMessage("%s", MessageTextP(2062, person));
    if (person->IsRoyal())
      if (CGeneral* king = person->King()) king->Say(MessageTextPPP(2064, king, person, nullptr));
  }
}

void ConsortDeaths() {
  for (u32 i = 0; i < kWifeCount; ++i) {
    CWife* consort = g_World.Wife(i);
    if (!consort->IsMarried() || consort->IsPregnant() || consort->HasDaughter()) continue;
    CGeneral* husband = consort->Husband();
    // A sole wife is exempt, as are the pregnant and those with a daughter above.
    if (!husband || husband->CountWives() < 2) continue;
    const u32 married = consort->YearsMarried();
    const u32 limit = consort->StayYears();
    // The excess is held at 0 up to the stay limit, which gives a chance of 0. Twelve years
    // married against a limit of 9 give 15 percent.
    if (!Chance(DeathChance(married > limit ? married - limit : 0))) continue;

    const bool underPlayer = husband->IsUnderPlayer();
    if (underPlayer) husband->NotifyMapView(false);
    CGeneral* father = consort->Father();
    // The cases run from special to general: a player's king mourns himself, a king mourns a
    // daughter married to his general, and other player households get a plain message. All of
    // them need the consort's data, so they precede Clear.
    if (underPlayer && husband->IsKing()) {
      PlayDeathEffect();
      GameMessage("%s", MessageTextW(2065, consort));
      husband->Say(MessageTextPW(2066, husband, consort));
    } else if (underPlayer && husband->IsGeneral() && husband->IsKingsSonInLaw() && father &&
               father == husband->King()) {
      PlayDeathEffect();
      GameMessage("%s", MessageTextWP(2067, consort, husband));
      father->Say(MessageTextPPW(2068, father, husband, consort));
    } else if (underPlayer) {
      PlayDeathEffect();
      GameMessage("%s", MessageTextPW(2069, husband, consort));
    }

    // Read before Clear, so the refresh below depends on his standing while she was still his
    // wife.
    const bool sonInLaw = husband->IsKingsSonInLaw();
    consort->Clear();
    if (husband->IsKing() && !husband->HasWife())
      if (CNation* nation = husband->Nation()) nation->ReignSeasonsField() = 0;
    if (sonInLaw) husband->RefreshSonInLaw();
  }
}

void DaughterDeaths() {
  for (u32 i = 0; i < kDaughterCount; ++i) {
    CDaughter* daughter = g_World.Daughter(i);
    if (!daughter->IsGrown()) continue;
    const u16 age = daughter->Age();
    const u16 limit = daughter->StayAge();
    // Testing the age against the limit first keeps the difference from going negative, which
    // DeathChance would take as a huge excess. At the limit itself the chance is 0; three years
    // past it, 15 percent.
    if (age < kDaughterDeathAge || age < limit || !Chance(DeathChance(age - limit))) continue;
    if (CGeneral* father = daughter->Father(); father && father->IsUnderPlayer()) {
      father->NotifyMapView(false);
      // A player's general has the map turned to him but gets no message; the sound and the
      // father's words belong to a king.
      if (father->IsKing()) {
        PlayDeathEffect();
        GameMessage("%s", MessageTextS(2070, daughter->Name()));
        father->Say(MessageTextPS(2071, father, daughter->Name()));
      }
    }
    daughter->Clear();
  }
}
