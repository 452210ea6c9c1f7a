// The sage's advice: who advises which king, and the three scenes.
#include "turn/evaluation/SageEvent.h"

#include <utility>

#include "events/EventScript.h"
#include "turn/Turn.h"
#include "turn/season/SeasonSteps.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

// Lets a learned person at a king's court give advice, in one of three scenes. The nations are
// tried in random order; for each, a chance roll, the king's whereabouts and the search for an
// adviser must all succeed before a scene is chosen by season or by lot. A scene returns 0 before
// playing anything if it does not apply; otherwise it builds a script, plays it through the
// replaceable service, changes a city mark or a son's ability, and returns 1. The first scene
// played ends the search.
constexpr int kSageMusic = 16;
constexpr u8 kLateSummer = 3;
constexpr u8 kWiseItemCodes[2] = {28, 29};
constexpr u8 kWiseEnough = 80;
constexpr u32 kCourtQuery = kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryAmongGenerals;
constexpr u32 kSonQuery = kPersonQueryInUse | kPersonQueryKindChild;
constexpr int kAbilityTotalTaught = 300;
constexpr u8 kAbilityTop = 100;

int PlayScript(CEventCommand* commands, int music) {
  CEventScript script;
  script.Play(commands, music);
  return script.Result();
}

constexpr CSageServices kDefaultSageServices = {PlayScript};

// Message n with the person in slot 1 and the text in string slot 1.
const char* SageText(u32 n, CGeneral* person = nullptr, const char* text = nullptr) {
  // Only the first element of each array is filled; the rest are zeroed. A missing text becomes an
  // empty string, so the first string slot is never null.
  CGeneral* persons[CMessageEngine::kSlotCount] = {person};
  CCity* cities[CMessageEngine::kSlotCount] = {};
  CNation* nations[CMessageEngine::kSlotCount] = {};
  const char* strings[CMessageEngine::kSlotCount] = {text ? text : ""};
  u16 numbers[CMessageEngine::kSlotCount] = {};
  CWife* consorts[CMessageEngine::kSlotCount] = {};
  return g_MessageEngine.Format(n, persons, cities, nations, strings, numbers, consorts);
}

// A script of at most 12 commands built line by line, the last command an end marker.
class CSageScript {
 public:
  // After 12 commands the index stays on the thirteenth element, so further commands overwrite
  // each other there instead of running off the array, and the end marker still finds room. The
  // longest scenes here use 11 commands plus the marker.
  CEventCommand& Next() { return m_commands[m_count < kCapacity - 1 ? m_count++ : m_count]; }
  // The king's city in the middle of the map, the king's card upper left, the adviser's right.
  void Opening(const CCity* city, CGeneral* king, CGeneral* adviser) {
    Next().SetCentreMap(city->Position());
    Next().SetPersonCard1(king);
    Next().SetPersonCard2(adviser);
  }
  void LowerRight(const char* text) { Next().SetTextLowerRight(text); }
  void UpperLeft(const char* text) { Next().SetTextUpperLeft(text); }
  void Speaker0(const char* text) { Next().SetTextOf(0, text); }
  void Effect0() { Next().SetPlayEffect(0); }
  int Play() {
    // The marker closes the list, so Play must come after the last command has been added.
    Next().SetEnd();
    return g_SageServices.m_playScript(m_commands, kSageMusic);
  }

 private:
  static constexpr int kCapacity = 13;
  CEventCommand m_commands[kCapacity];
  int m_count = 0;
};

// The learned person advising the king: a sage in the capital's list of generals, else (for a
// nation owning one of the two items, one time in four) the wisest general of the capital.
CGeneral* FindAdviser(CNation* nation, CCity* capital, CGeneral* const (&sages)[4]) {
  // The order of kSageIds decides when several sages are present. Being in the city is not enough:
  // the capital's list of generals must hold the sage too.
  for (CGeneral* sage : sages)
    if (sage && sage->City() == capital && capital->HasGeneral(sage)) return sage;
  if (!nation->OwnsCultureItemByCode(kWiseItemCodes[0]) && !nation->OwnsCultureItemByCode(kWiseItemCodes[1]))
    return nullptr;
  CGeneralList court;
  court.CollectInCity(capital, kCourtQuery);
  CGeneral* wisest = nullptr;
  u32 best = 0;
  for (CGeneral* person : court) {
    // Wits decide and age breaks ties, as long as ages stay below 100: wits 85 at age 60 gives
    // 8560, which beats 85 at 40 (8540) but loses to 86 at 20 (8620).
    const u32 key = person->Wits() * 100u + person->Age();
    if (!wisest || key > best) {
      wisest = person;
      best = key;
    }
  }
  if (!wisest || wisest->Wits() < kWiseEnough) return nullptr;
  return Random(4) == 0 ? wisest : nullptr;
}

// Returns a reference, so writing to the result changes the person. The same numbers, 0 for
// politics, 1 for battle and 2 for wits, are added to message numbers in TeachSonScene and must
// stay in step with them.
u8& AbilityField(CGeneral* person, int ability) {
  if (ability == 1) return person->BattleField();
  if (ability == 2) return person->WitsField();
  return person->PoliticsField();
}

bool AreaHoldsCityOf(const CArea* area, const CNation* nation) {
  for (const CCity* city : nation->Cities())
    if (city->Area() == area) return true;
  return false;
}

}  // namespace

CSageServices g_SageServices = kDefaultSageServices;

void ResetSageServices() { g_SageServices = kDefaultSageServices; }

bool TrySageEvent() {
  CGeneral* sages[4] = {};
  for (int i = 0; i < 4; ++i) {
    CGeneral* person = FindGeneralById(kSageIds[i]);
    // A person found who is not a general now leaves a null entry, which FindAdviser skips.
    sages[i] = person && person->IsGeneral() ? person : nullptr;
  }
  u32 order[kPlayerCount];
  for (u32 i = 0; i < kPlayerCount; ++i) order[i] = i;
  // Swapping entries keeps each slot in the list exactly once. The mixing matters because the
  // first success ends the loop, which would otherwise favour the low slots.
  for (int swap = 0; swap < 10; ++swap) {
    const u16 a = Random(kPlayerCount);
    const u16 b = Random(kPlayerCount);
    if (a != b) std::swap(order[a], order[b]);
  }
  for (u32 place : order) {
    CNation* nation = g_World.PlayerSlot(place);
    if (!nation || !nation->Exists()) continue;
    if (Chance(4) && TrySageAdvice(nation, sages)) return true;
  }
  return false;
}

bool TrySageAdvice(CNation* nation, CGeneral* const (&sages)[4]) {
  CGeneral* king = nation ? nation->King() : nullptr;
  CCity* capital = nation ? nation->Capital() : nullptr;
  if (!king || !capital || !king->IsInCityTerritory(capital)) return false;
  CGeneral* adviser = FindAdviser(nation, capital, sages);
  if (!adviser) return false;
  // In this season only the plague warning is possible; if it does not apply, no other scene takes
  // its place, and the caller goes on to the next nation. The same holds for the scene drawn by
  // lot below.
  if (g_World.Season() == kLateSummer) return PlagueWarningScene(nation, adviser) != 0;
  return (Random(2) == 1 ? TeachSonScene(nation, adviser) : ForeignCityScene(nation, adviser)) != 0;
}

int PlagueWarningScene(CNation* nation, CGeneral* adviser) {
  CGeneral* king = nation->King();
  CCity* city = king ? king->City() : nullptr;
  // A warning makes sense only before the trouble, so a city already blighted or plagued gets no
  // scene.
  if (!city || city->HasBlightedCell() || city->IsPlagued()) return 0;
  CSageScript script;
  script.Opening(city, king, adviser);
  script.LowerRight(SageText(7654, king));
  script.UpperLeft(SageText(7655));
  script.LowerRight(SageText(7656));
  script.LowerRight(SageText(7657));
  script.UpperLeft(SageText(7658));
  script.UpperLeft(SageText(7659));
  script.Effect0();
  script.Play();
  city->EventMarkRef(kCityMarkPlagueWarning).Set(1);
  return 1;
}

int TeachSonScene(CNation* nation, CGeneral* adviser) {
  CGeneral* king = nation->King();
  CCity* city = king ? king->City() : nullptr;
  if (!city) return 0;
  CGeneralList sons;
  if (sons.CollectLinkedTo(king, kSonQuery) == 0) return 0;
  CGeneral* son = RandomListItem(sons);
  // A total below 300 means at least one of the three abilities is under 100, so the search below
  // always finds one to raise.
  if (!son || son->Politics() + son->Battle() + son->Wits() >= kAbilityTotalTaught) return 0;
  int order[3] = {0, 1, 2};
  for (int swap = 0; swap < 5; ++swap) {
    const u16 a = Random(3);
    const u16 b = Random(3);
    if (a != b) std::swap(order[a], order[b]);
  }
  int ability = 0;
  for (int a : order)
    if (AbilityField(son, a) < kAbilityTop) ability = a;
  CSageScript script;
  script.Opening(city, king, adviser);
  script.LowerRight(SageText(7660, king));
  script.UpperLeft(SageText(7661));
  script.LowerRight(SageText(7662, son));
  script.UpperLeft(SageText(7663));
  u8& field = AbilityField(son, ability);
  // Adds 3 to 5 and caps at 100 before narrowing to a byte: 97 + 5 = 102 becomes 100. The son's
  // ability is changed before the script plays.
  field = static_cast<u8>(std::min<u32>(kAbilityTop, field + 3u + Random(3)));
  // Each ability has its own line in two groups, 7664 to 7666 and 7668 to 7670; 7667 between them
  // is common to all three.
  script.LowerRight(SageText(7664 + static_cast<u32>(ability)));
  script.Speaker0(SageText(7668 + static_cast<u32>(ability), son));
  script.UpperLeft(SageText(7667, son));
  script.Effect0();
  script.Play();
  return 1;
}

int ForeignCityScene(CNation* nation, CGeneral* adviser) {
  CGeneral* king = nation->King();
  CCity* city = king ? king->City() : nullptr;
  if (!city) return 0;
  CCityList same;
  same.Collect(kCityQueryPlaced | kCityQueryOwned, nullptr, nullptr, city->Style());
  CCityList candidates;
  for (CCity* other : same)
    if (other->OwnerNation() != nation && !AreaHoldsCityOf(other->Area(), nation)) candidates.AddTail(other);
  CCity* target = candidates.RandomPick(nation);
  if (!target) return 0;
  const CArea* area = target->Area();
  const char* areaName = area ? area->Name() : "";
  CSageScript script;
  script.Opening(city, king, adviser);
  script.LowerRight(SageText(7671, king));
  script.UpperLeft(SageText(7672));
  script.LowerRight(SageText(7673));
  script.LowerRight(SageText(7674, nullptr, areaName));
  script.UpperLeft(SageText(7675));
  script.LowerRight(SageText(7676, nullptr, areaName));
  script.UpperLeft(SageText(7677, nullptr, areaName));
  script.UpperLeft(SageText(7678, nullptr, areaName));
  script.Play();
  const bool plague = Random(4) < 3;
  // The marked city is the distant target, not the king's. Three times in four it gets the plague
  // mark, unless it is plagued already; in that case, and in the fourth, it gets the area event
  // mark.
  target->EventMarkRef(plague && !target->IsPlagued() ? kCityMarkPlague : kCityMarkAreaEvent).Set(1);
  return 1;
}
