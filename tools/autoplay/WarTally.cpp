/*
 * Counts the outcomes of wars and raids by wrapping two of the game's service function pointers.
 * InstallWarTally keeps the originals and puts CountedAftermath and CountedPrepareUnitBattle in
 * their place; each wrapper notes the state beforehand, calls the original and classifies what
 * changed. The aftermath wrapper also checks the world and leaves the first problem in g_problem.
 * CountNationsAfterTick uses the conquests counted since its previous call to tell them from
 * nations that vanished otherwise.
 */
#include "tools/autoplay/WarTally.h"

#include <cstdio>
#include <vector>

#include "battle/Battle.h"
#include "dialogs/WarReport.h"
#include "units/army/ArmyUnit.h"
#include "units/Unit.h"
#include "world/city/City.h"
#include "world/map/CellRules.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/World.h"

namespace {

CWarTally g_tally;
std::string g_problem;
void (*g_aftermath)() = nullptr;
int (*g_prepareUnitBattle)(CArmyUnit*, CUnit*, CUnitList&) = nullptr;
int g_nationsAlive = -1;
u32 g_conqueredSinceTick = 0;

int NationsAlive() {
  int n = 0;
  for (u32 i = 0; i < kNationCount; ++i) n += g_World.Nation(i)->Exists() ? 1 : 0;
  return n;
}

template <class... A>
void Breach(const char* format, A... args) {
  // The first problem is kept and later ones are dropped, so the report names where things first
  // went wrong.
  if (!g_problem.empty()) return;
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  g_problem = text;
}

// A person of the battle's lists after the aftermath: dead, free, or in exactly one place of
// a nation (his city's generals, or a unit of his city sent out).
void CheckCaptive(const CGeneral* p) {
  if (!p->IsInUse() || p->IsFree()) return;
  const CCity* city = p->City();
  if (!city || !city->OwnerNation()) {
    Breach("person %u of the battle's lists serves no nation (city %u)", g_World.IndexOf(p), p->CityIndex());
    return;
  }
  const CUnit* unit = p->Unit();
  // 0 places means the person is lost to his city, 2 that he is both among its generals and in a
  // unit listed there.
  const int places = (city->HasGeneral(p) ? 1 : 0) + (unit && city->Units().Find(unit) >= 0 ? 1 : 0);
  if (places != 1)
    Breach("person %u of the battle's lists stands in %d places of city %u", g_World.IndexOf(p), places,
           g_World.IndexOf(city));
}

void CheckAfterAftermath() {
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* n = g_World.Nation(i);
    if (!n->Exists()) continue;
    if (n->WarsWonField() > n->WarsFoughtField())
      Breach("nation %u won %u wars of %u fought", i, n->WarsWonField(), n->WarsFoughtField());
    if (n->WarsWonUnderKingField() > n->WarsFoughtUnderKingField())
      Breach("nation %u's king won %u wars of %u fought", i, n->WarsWonUnderKingField(), n->WarsFoughtUnderKingField());
  }
  CWarReport& report = g_World.WarReport();
  if (report.AttackingCity() || report.DefendingCity() || report.AttackingGeneral() || report.DefendingGeneral() ||
      report.Odds() != 0 || !report.Executed().empty() || !report.Recruited().IsEmpty())
    Breach("the war report is not clear after the aftermath");
}

struct CCaptiveBefore {
  CGeneral* person;
  CNation* nation;
};

void CountedAftermath() {
  CBattle& battle = g_World.Battle();
  std::vector<CCaptiveBefore> captives;
  // Taken before the original runs, since that may change a person's nation or the lists; the old
  // nation is needed later to tell recruits from released captives.
  for (u32 k = 0; k < 3; ++k)
    for (CGeneral* p : battle.PersonList(k))
      if (p->IsInUse()) captives.push_back({p, p->Nation()});
  std::vector<u8> owners(kCityCount);
  for (u32 i = 0; i < kCityCount; ++i) owners[i] = g_World.City(i)->OwnerIndex();
  std::vector<bool> alive(kNationCount);
  for (u32 i = 0; i < kNationCount; ++i) alive[i] = g_World.Nation(i)->Exists();

  g_aftermath();

  for (u32 i = 0; i < kCityCount; ++i) {
    const CCity* c = g_World.City(i);
    // A city that ends up unowned or off the map does not count as taken, even though its owner
    // changed.
    if (c->IsPlaced() && !c->IsUnowned() && c->OwnerIndex() != owners[i]) ++g_tally.citiesTaken;
  }
  for (u32 i = 0; i < kNationCount; ++i)
    if (alive[i] && !g_World.Nation(i)->Exists()) {
      ++g_tally.nationsConquered;
      ++g_conqueredSinceTick;
    }
  for (const CCaptiveBefore& c : captives) {
    // The use test comes first, as a person no longer in use has no nation worth comparing. A
    // different, non-null nation means recruited; no nation, or the same one as before, counts as
    // released.
    if (!c.person->IsInUse()) {
      ++g_tally.executed;
    } else if (c.person->Nation() && c.person->Nation() != c.nation) {
      ++g_tally.recruited;
    } else {
      ++g_tally.released;
    }
    CheckCaptive(c.person);
  }
  CheckAfterAftermath();
}

bool IsRaidTarget(const CUnit* unit) {
  switch (UnitKindOf(unit)) {
    case kUnitKindTransport:
    case kUnitKindWork:
    case kUnitKindCaravan:
    case kUnitKindMigration: return true;
    default: return false;
  }
}

int CountedPrepareUnitBattle(CArmyUnit* attacker, CUnit* target, CUnitList& participants) {
  // Decided before the call, because a unit caught in the raid is no longer in use afterwards; one
  // still in use has escaped.
  const bool raid = target && target->IsUsed() && IsRaidTarget(target);
  const int result = g_prepareUnitBattle(attacker, target, participants);
  if (raid) ++(target->IsUsed() ? g_tally.raidsEscaped : g_tally.raidsCaught);
  return result;
}

}  // namespace

void InstallWarTally() {
  g_tally = CWarTally();
  g_problem.clear();
  g_nationsAlive = -1;
  g_conqueredSinceTick = 0;
  // Without this test a second install would save the wrapper as its own original, and the next
  // aftermath would recurse without end.
  if (g_PhaseServices.m_warAftermath != CountedAftermath) {
    g_aftermath = g_PhaseServices.m_warAftermath;
    g_PhaseServices.m_warAftermath = CountedAftermath;
  }
  if (g_ArmyBattleServices.m_prepareUnitBattle != CountedPrepareUnitBattle) {
    g_prepareUnitBattle = g_ArmyBattleServices.m_prepareUnitBattle;
    g_ArmyBattleServices.m_prepareUnitBattle = CountedPrepareUnitBattle;
  }
}

const CWarTally& WarTally() { return g_tally; }

void CountNationsAfterTick() {
  const int alive = NationsAlive();
  // The first call after an install only sets the baseline. A drop from 10 to 7 with 2 conquered
  // adds 1 died out. If new nations hide part of the loss, so that it is 1 against 2 conquered, 0
  // is added, because the unsigned difference would wrap.
  if (g_nationsAlive >= 0 && alive < g_nationsAlive) {
    const u32 lost = static_cast<u32>(g_nationsAlive - alive);
    g_tally.nationsDiedOut += lost > g_conqueredSinceTick ? lost - g_conqueredSinceTick : 0;
  }
  g_nationsAlive = alive;
  g_conqueredSinceTick = 0;
}

// Empty as long as no breach has been found since the last install.
const std::string& WarCheckProblem() { return g_problem; }

std::string WarTallyLine() {
  char text[256];
  std::snprintf(text, sizeof text,
                "wars: %u cities taken, %u nations conquered, %u died out; captives %u released, %u executed, "
                "%u recruited; raids %u caught, %u escaped\n",
                g_tally.citiesTaken, g_tally.nationsConquered, g_tally.nationsDiedOut, g_tally.released,
                g_tally.executed, g_tally.recruited, g_tally.raidsCaught, g_tally.raidsEscaped);
  return text;
}
