// Events 19-22: the computer kings of a region ally against a player's nation that has spread
// into it from outside.
#include <algorithm>
#include <vector>

#include "app/sound/SoundManager.h"
#include "dialogs/Chronicle.h"
#include "events/EventStaging.h"
#include "events/Events.h"
#include "events/historical/HistoricalEvents.h"
#include "events/historical/LaterEvents.h"
#include "turn/Turn.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr int kAllianceMusic = 13;
constexpr int kDefectionMusic = 17;
constexpr int kMinimumCities = 15;
// Keeps raised soldiers, gold and food within their 16 bit fields.
constexpr u32 kCapOfCounters = 50000;
constexpr u32 kAllianceTreaty = 36;
constexpr u32 kAllianceFriendship = 8;

template <std::size_t N>
bool AmongAreas(u32 index, const u8 (&areas)[N]) {
  return std::find(std::begin(areas), std::end(areas), index) != std::end(areas);
}

// A null area gives kAreaCount, which is in none of the region lists, so the area tests simply
// fail.
u8 IndexOfArea(const CArea* area) {
  u8 index = kAreaCount;
  if (area) area->Index(index);
  return index;
}

// Without a king the result is 255, which none of the nation tests accepts.
u8 KingsCulture(const CNation* nation) {
  const CGeneral* king = nation ? nation->King() : nullptr;
  return king ? king->OriginCulture() : u8(255);
}

// 1000 becomes 1200, while 45000 would reach 54000 and is held at 50000. Values below 5 do not
// grow.
u32 AddFifth(u32 value) { return std::min(value + value / 5, kCapOfCounters); }

}  // namespace

bool IsEuropeanArea(u32 i) {
  static constexpr u8 kAreas[] = {10, 11, 12, 13, 28, 29, 30, 36};
  return AmongAreas(i, kAreas);
}
bool IsIslamicArea(u32 i) {
  static constexpr u8 kAreas[] = {7, 8, 9, 34};
  return AmongAreas(i, kAreas);
}
bool IsEastAsianArea(u32 i) {
  static constexpr u8 kAreas[] = {0, 1, 2, 3, 4, 31};
  return AmongAreas(i, kAreas);
}
bool IsSouthAsianArea(u32 i) {
  static constexpr u8 kAreas[] = {5, 18};
  return AmongAreas(i, kAreas);
}

// The nation and its king must both belong to the region, but one may have culture 5 and the other
// 6.
bool IsEuropeanNation(const CNation* n) {
  const u8 c = n->Culture();
  const u8 k = KingsCulture(n);
  return (c == 5 || c == 6) && (k == 5 || k == 6);
}
bool IsIslamicNation(const CNation* n) { return n->Culture() == 4 && KingsCulture(n) == 4; }
bool IsEastAsianNation(const CNation* n) { return n->Culture() <= 2 && KingsCulture(n) <= 2; }
bool IsSouthAsianNation(const CNation* n) { return n->Culture() == 3 && KingsCulture(n) == 3; }

// The row order matters: the ActEvent functions below pick their row by position, not by the event
// number in it.
const RegionalAllianceEvent RegionalAllianceEvents[4] = {
    {19, IsEuropeanArea, IsEuropeanNation, "유럽 동맹", 7624, 9230, 9306},
    {20, IsIslamicArea, IsIslamicNation, "이슬람 동맹", 7629, 9231, 9307},
    {21, IsEastAsianArea, IsEastAsianNation, "동아시아 동맹", 7635, 9232, 9308},
    {22, IsSouthAsianArea, IsSouthAsianNation, "남아시아 동맹", 7641, 9233, 9309},
};

CLaterEventCounts g_LaterEventCounts;

// Refills the list from scratch, so it can be reused between candidates. Player nations are never
// members.
int CollectAllianceMembers(CNationList& members, AllianceMemberTest memberTest) {
  CNationList computers;
  computers.Collect(kNationQueryExists | kNationQueryNotPlayer);
  members.RemoveAll();
  for (CNation* nation : computers)
    if (memberTest(nation)) members.AddTail(nation);
  return members.GetCount();
}

// The target's king must come from outside the region, while the nation holds at least 15 cities,
// one or more of them inside. The member list is filled only once these tests pass. The minimum of
// two members is what lets RunAllianceEvent read the first two entries.
bool FindAllianceTarget(CNation* nation, CNationList& members, AllianceAreaTest areaTest,
                        AllianceMemberTest memberTest) {
  const CGeneral* king = nation ? nation->King() : nullptr;
  if (!king || areaTest(IndexOfArea(king->OriginArea()))) return false;
  if (nation->CityCount() < kMinimumCities) return false;
  bool inRegion = false;
  for (const CCity* city : nation->Cities()) inRegion = inRegion || areaTest(IndexOfArea(city->Area()));
  if (!inRegion) return false;
  return CollectAllianceMembers(members, memberTest) >= 2;
}

// With a suitable general in the nation the speech is a dialogue; otherwise the leader speaks
// alone. Both versions end with the same box.
void ShowAllianceLeaderSpeech(CGeneral* leader, CNation* target, const char* name) {
  CNation* nation = leader ? leader->Nation() : nullptr;
  CGeneral* g = nation ? nation->BestPersonByPolitics(kPersonQueryInUse | kPersonQueryKindGeneral, 0) : nullptr;
  CEventScriptBuilder s;
  s.MapOf(leader);
  if (g) {
    s.Card(1, leader).Card(2, g).LR(7642, {{g, leader}}).LR(7643, {{g, leader}});
    s.UL(7644, {{leader}, nullptr, target});
  } else {
    s.Card(3, leader).LRH(7646, {{leader}}).LRH(7647).LRH(7648, {{leader}, nullptr, target});
  }
  s.Box(7645, {{}, nullptr, nullptr, name}).Play();
}

void RunAllianceDefections(CNation* target, AllianceAreaTest areaTest, CNationList& members, const char* name) {
  if (!target) return;
  // A copy, because Independence can take cities away from the target while the loop is running.
  std::vector<CCity*> cities(target->Cities().begin(), target->Cities().end());
  for (CCity* city : cities) {
    CGeneral* lord = city->Lord();
    if (!lord || lord->StatusClass() < 4) continue;
    if (!areaTest(IndexOfArea(lord->OriginArea())) || lord->Loyalty() > 70) continue;
    // The lower the loyalty, the likelier the break: 70 gives 30 percent, 20 gives 80. Above 70
    // the lord has already been passed over.
    if (!Chance(static_cast<u16>(100 - lord->Loyalty()))) continue;
    // Read before Independence, while the lord still serves this king, because the messages below
    // name both.
    CGeneral* king = lord->King();
    CEventScriptBuilder s;
    s.MapCity(city).Box(7649, {{lord}, nullptr, target}).Card(3, lord).LRH(7650, {{}, nullptr, nullptr, name});
    s.LRH(7651, {{lord, king}}).LRH(7652, {{lord, king}}).Effect(1);
    s.Box(7653, {{lord}, city, nullptr, name}).Play(kDefectionMusic);
    Independence(lord, true);
    ++g_LaterEventCounts.defections;
    // The lord now rules a nation of his own. It is found by its king and added to the members, so
    // that FormRegionalAlliance treats it like the others.
    for (u32 i = 0; i < kNationCount; ++i) {
      CNation* nation = g_World.Nation(i);
      if (nation->Exists() && nation->King() == lord) {
        members.AddTail(nation);
        break;
      }
    }
  }
}

void FormRegionalAlliance(CNation* target, CNationList& members) {
  // An array gives the index access that the loops over pairs need.
  CNation* list[kNationCount] = {};
  int n = 0;
  for (CNation* nation : members)
    if (n < kNationCount) list[n++] = nation;
  // All members drop their old relations before any new one is set, so that a later member's
  // detaching cannot undo what an earlier one has just gained.
  for (int i = 0; i < n; ++i) list[i]->DetachRelations();
  for (int i = 0; i < n; ++i) {
    list[i]->SetFriendship(target, 0);
    list[i]->SetTarget(target);
  }
  // Starting j after i visits each pair once, so 4 members make 6 pairs. The treaty call covers
  // both sides, but friendship is set for each side separately and a value above the minimum is
  // kept.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      list[i]->SetTreatyTurnsMutual(list[j], kAllianceTreaty);
      list[i]->SetFriendship(list[j], std::max<u32>(list[i]->Friendship(list[j]), kAllianceFriendship));
      list[j]->SetFriendship(list[i], std::max<u32>(list[j]->Friendship(list[i]), kAllianceFriendship));
    }
  // Pacts join neighbours in the list: of 5 members, the first with the second and the third with
  // the fourth, while the last has none.
  for (int i = 0; i + 1 < n; i += 2) list[i]->FormPact(list[i + 1]);
  for (int i = 0; i < n; ++i)
    for (CCity* city : list[i]->Cities()) {
      city->SoldiersField() = static_cast<u16>(AddFifth(city->Soldiers()));
      // Run after the increase, so that the city's own limit has the last word over the added
      // fifth.
      city->ClampSoldiers();
      city->GoldField() = static_cast<u16>(AddFifth(city->Gold()));
      city->FoodRef() = static_cast<u16>(AddFifth(city->Food()));
    }
}

namespace {

void AnnounceAlliance(u32 event, CNation* target, CGeneral* k1, CGeneral* k2) {
  CEventScriptBuilder s;
  switch (event) {
    case 19:
      // Event 19 has two openings with equal chances; both end with the same box and music.
      if (Random(2) == 1) {
        s.MapOf(k1).Card(1, k1).Card(2, k2).UL(7613, {{}, nullptr, target}).UL(7614).LR(7615).UL(7616);
        s.Box(7623, {{}, nullptr, target}).Play(kAllianceMusic);
      } else {
        // The script refers to this local person, so Play has to be called within this block.
        CGeneral pope;
        MakeEventPersonPope(&pope);
        s.Map(CMapPoint(32, 83)).Box(7617).Card(1, &pope).UL(7618, {{}, nullptr, target}).UL(7619).UL(7620);
        s.Card(2, k1).LR(7621).Card(2, k2).LR(7622).Box(7623, {{}, nullptr, target}).Play(kAllianceMusic);
      }
      return;
    case 20:
      s.MapOf(k1).Card(1, k1).Card(2, k2).UL(7625, {{}, nullptr, target}).UL(7626).LR(7627);
      s.Box(7628, {{}, nullptr, target}).Play(kAllianceMusic);
      return;
    case 21:
      s.MapOf(k1).Card(1, k1).Card(2, k2).UL(7630, {{}, nullptr, target}).UL(7631).UL(7632).LR(7633);
      s.Box(7634, {{}, nullptr, target}).Play(kAllianceMusic);
      return;
    default:
      s.MapOf(k1).Card(1, k1).Card(2, k2).UL(7636, {{}, nullptr, target}).UL(7637).UL(7638).LR(7639);
      s.Box(7640, {{}, nullptr, target}).Play(kAllianceMusic);
      return;
  }
}

// The first player slot that qualifies becomes the target and later slots are not examined.
// Without a target nothing happens and the event is not marked, so it stays open.
void RunAllianceEvent(const RegionalAllianceEvent& row) {
  CNationList members;
  CNation* target = nullptr;
  for (u32 slot = 0; slot < kPlayerCount && !target; ++slot) {
    CNation* nation = g_World.PlayerSlot(slot);
    if (nation && FindAllianceTarget(nation, members, row.areaTest, row.memberTest)) target = nation;
  }
  if (!target) return;
  // The order decides who speaks, since the first two kings carry the scenes, and which members
  // form pacts with each other.
  SortPtrListByItemKey(members, [](CNation* n) { return NationPowerScore(n); }, true);
  CGeneral* k1 = members.GetAt(0)->King();
  CGeneral* k2 = members.GetAt(1)->King();
  AnnounceAlliance(row.event, target, k1, k2);
  // Sent before the defections, so nations founded by defecting lords get no such message.
  for (CNation* member : members) EventMessage(row.memberMessage, {{}, nullptr, member});
  ShowAllianceLeaderSpeech(k1, target, row.name);
  // Must come before the alliance is formed, because it adds the new nations to the list that
  // FormRegionalAlliance works through.
  RunAllianceDefections(target, row.areaTest, members, row.name);
  FormRegionalAlliance(target, members);
  g_World.MarkEventDone(row.event);
  g_World.Chronicle().AddEvent(kChronicleWorld, EventText(row.chronicleWorld, {{}, nullptr, target}), nullptr);
  if (target->IsPlayer())
    g_World.Chronicle().AddEvent(kChronicleNation | kChronicleWar, EventText(row.chronicleOwn), target);
  ++g_LaterEventCounts.alliances;
}

}  // namespace

void ActEvent19() { RunAllianceEvent(RegionalAllianceEvents[0]); }
void ActEvent20() { RunAllianceEvent(RegionalAllianceEvents[1]); }
void ActEvent21() { RunAllianceEvent(RegionalAllianceEvents[2]); }
void ActEvent22() { RunAllianceEvent(RegionalAllianceEvents[3]); }
