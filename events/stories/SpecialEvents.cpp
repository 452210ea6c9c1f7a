/*
 * Tests the conditions of a nation's rare events, plays their scenes and writes the outcome into
 * cities, generals and the nation. A failed condition returns before music or messages start;
 * gains and losses are applied after the staging, and the kind is then counted in
 * g_SpecialEventCounts. Visitors, gifts and newcomers also set a done bit in g_World, which blocks
 * a repeat. The newcomer path creates a general before the talks, since the scripts need a record
 * to show, and then ends in Accept or, after a refusal, in WithdrawOfferedPerson.
 */
#include "events/stories/SpecialEvents.h"

#include <algorithm>

#include "events/EventStaging.h"
#include "events/Events.h"
#include "events/historical/LaterEvents.h"
#include "events/scenes/StoryEventScene.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/WorldRules.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

CSpecialEventCounts g_SpecialEventCounts;

namespace {

constexpr u32 kGeneralsOfNation = kPersonQueryInUse | kPersonQueryKindGeneral;
// Ceiling for the soldiers, gold and food written here; it fits the u16 that the results are cast
// to.
constexpr u32 kCap = 50000;
constexpr u32 kCapitalMinimumSoldiers = 1000;

// A null city gives null, so callers can test the result alone and then use the city without a
// check of its own.
CGeneral* BestOfCity(const CCity* city) {
  return city ? city->BestGeneralByAbilities(kGeneralsOfNation, 0) : nullptr;
}
CGeneral* First(const CNation* n) { return n->BestGeneralInCapital(nullptr); }
// Asks again with the first general passed in. Without a first there is no second; calling on with
// null would only repeat the query of First.
CGeneral* Second(const CNation* n) {
  CGeneral* first = First(n);
  return first ? n->BestGeneralInCapital(first) : nullptr;
}
// The starting value kAreaCount means "no region" and stays when the city is null, unplaced or on
// no area. Comparisons with a real region index then simply fail.
u32 RegionAt(const CCity* city) {
  u8 index = kAreaCount;
  if (city && city->IsPlaced())
    if (const CArea* area = g_World.Map().AreaAt(city->Position())) area->Index(index);
  return index;
}
// Takes off 10 to 29 percent, since Random(20) yields 0 to 19. With a draw of 5, 1000 becomes 1000
// * 85 / 100 = 850. The cap applies after the reduction.
u16 Reduced(u32 value) { return static_cast<u16>(std::min<u32>(kCap, value * (100u - (Random(20) + 10u)) / 100u)); }
// Fills the caller's list and returns its size; the list stays usable afterwards, as the newcomer
// event does to get its first consort.
int MarriedConsorts(CWifeList& list, const CGeneral* king) {
  return list.Collect(kWifeQueryInUse | kWifeQueryMarried, king ? king->Nation() : nullptr, king);
}
// Common ending of the newcomer cases once the offer is taken. Loyalty and the acted mark are
// written after JoinAsGeneral, so these values stand whatever joining sets.
void Accept(CGeneral* g, CCity* capital, u32 message) {
  EventEffect(0);
  EventMessage(message, {{g}});
  g->JoinAsGeneral(capital);
  g->LoyaltyField().Assign(100);
  g->SetActed(false);
}
// May return null; the newcomer events then return before any staging, with nothing to withdraw.
CGeneral* MakeNewcomer(CCity* capital) {
  CGeneral* g = CreateNewGeneral(capital);
  if (g) g->SetName("");
  return g;
}
// The arguments go by reference, so a scene can hand a result back in them; NewcomerEventC reads
// its answer that way.
void RunScene(u32 kind, StoryEventArgs& args) { g_StoryEventSceneServices.m_run(kind, args); }

}  // namespace

void SpecialEventAfterAbandon(CNation* nation, CCity* city) {
  if (!nation || !nation->Exists() || !nation->IsPlayer()) return;
  const u8 count = nation->CitiesAbandonedField();
  // Zero needs its own test because 0 % 5 is also 0. Counts of 5, 10 or 15 go on to the draw, 4 or
  // 6 do not.
  if (count == 0 || count % 5 != 0 || !Chance(30)) return;
  SpecialEventAbandon(nation, city);
}

// Expects an existing nation, which SpecialEventAfterAbandon has checked. The price is loyalty
// across the nation, but soldiers only in the capital.
void SpecialEventAbandon(CNation* nation, CCity* abandoned) {
  CCity* capital = nation->Capital();
  CGeneral* b = BestOfCity(capital);
  // A null capital makes b null, so this order of tests also protects the call to Soldiers().
  if (!b || capital->Soldiers() < kCapitalMinimumSoldiers) return;
  CGeneral* king = nation->King();
  CEventMusic music(17);
  EventNotify(capital);
  StoryEventArgs args;
  args.Set(0, king);
  args.Set(1, b);
  args.Set(2, abandoned);
  RunScene(0, args);
  EventEffect(1);
  EventMessage(10604);
  EventEffect(1);
  EventMessage(10605, {{king}});
  CGeneralList generals;
  generals.CollectOfNation(nation, kGeneralsOfNation);
  for (CGeneral* p : generals) {
    // Each general draws a separate loss of 1 to 20. The comparison keeps the unsigned subtraction
    // from wrapping: loyalty 12 with a loss of 15 becomes 0.
    const u32 loss = Random(20) + 1u;
    p->LoyaltyField().Assign(p->Loyalty() > loss ? p->Loyalty() - loss : 0u);
  }
  capital->SoldiersField() = Reduced(capital->Soldiers());
  ++g_SpecialEventCounts.byKind[0];
}

// Needs 30 seasons of reign, 1000 gold in the capital, a general there and three married consorts.
// The cost is 10 to 29 percent of the capital's gold.
void PlaySpecialEventConsorts(CNation* nation) {
  if (!nation || !nation->Exists()) return;
  CCity* capital = nation->Capital();
  CGeneral* king = nation->King();
  if (nation->ReignSeasons() < 30 || !capital || capital->Gold() < 1000) return;
  CGeneral* g = BestOfCity(capital);
  CWifeList consorts;
  if (!g || MarriedConsorts(consorts, king) < 3) return;
  CEventMusic music(14);
  EventNotify(capital);
  StoryEventArgs args;
  args.Set(0, king);
  args.Set(1, capital);
  RunScene(1, args);
  CEventScriptBuilder s;
  s.Card(1, king).Card(2, g).LR(10617, {{g, king}}).UL(10618).Play();
  RunScene(2, args);
  EventEffect(1);
  EventMessage(10627, {{king}});
  capital->GoldField() = Reduced(capital->Gold());
  // No done bit is set here; the reset counter has to reach 30 again before the event can return.
  nation->SetReignSeasons(0);
  ++g_SpecialEventCounts.byKind[1];
}

// Works on the city where the king stays, which need not be the capital, and raises one technology
// there.
void PlaySpecialEventAncientVisitor(CNation* nation) {
  if (!nation || !nation->Exists()) return;
  CGeneral* king = nation->King();
  CCity* h = king ? king->City() : nullptr;
  if (!h) return;
  const u32 region = RegionAt(h);
  // A single technology at the maximum of 200 rules the city out, whichever one the visitor would
  // teach.
  for (u32 t = 0; t < CCity::kTechCount; ++t)
    if (h->TechLevel(t) == 200) return;
  if (g_World.Year() % 7 != 0 || !Chance(7)) return;
  int k = -1;
  // Takes the first row for this region whose bit is still clear; the k < 0 test in the loop head
  // stops the search there.
  for (int i = 0; i < kAncientVisitorCount && k < 0; ++i)
    if (!g_World.IsEventDone(kFirstVisitorBit + i) && AncientVisitorTable[i].region == region) k = i;
  if (k < 0) return;
  const AncientVisitor& visitor = AncientVisitorTable[k];
  // Only the row found above is tested. If the king's culture equals its sphere, the event ends
  // without trying later rows.
  if (king->OriginCulture() == visitor.sphere) return;
  CEventMusic music(15);
  EventNotify(h);
  StoryEventArgs args;
  args.Set(0, king);
  args.Set(1, h);
  args.Set(2, &visitor);
  RunScene(3, args);
  EventEffect(0);
  EventMessage(10640, {{king}, nullptr, nullptr, kTechnologyNames[visitor.technology]});
  const u32 level = h->TechLevel(visitor.technology);
  // Adds 10 to 19 percent, rounded down. Small levels would not move: 5 * 115 / 100 is 5 again, so
  // the next line makes it 6. At the top, 190 * 119 / 100 = 226 is cut to 200, which also keeps
  // the value within u8.
  u32 raised = level * (110u + Random(10)) / 100u;
  if (raised == level) raised = level + 1;
  h->TechLevelField(visitor.technology) = static_cast<u8>(std::min<u32>(raised, 200));
  music.Restore();
  // The bit follows the row's position, so reordering AncientVisitorTable would tie marks already
  // set to different visitors.
  g_World.MarkEventDone(kFirstVisitorBit + static_cast<u32>(k));
  ++g_SpecialEventCounts.byKind[2];
}

// For a nation of at most two cities whose king's city is short of both food and gold. The city is
// the king's, not necessarily the capital.
void PlaySpecialEventFoodGift(CNation* nation) {
  if (!nation || g_World.IsEventDone(kFoodGiftBit) || nation->CityCount() > 2) return;
  CGeneral* k = nation->King();
  CCity* h = k ? k->City() : nullptr;
  if (!h || h->Food() > 2500 || h->Gold() > 5000) return;
  CGeneral* g = BestOfCity(h);
  const u16 elapsed = g_World.YearsElapsedField();
  // The window is years 2 to 5 inclusive, and each call within it has one chance in five.
  if (!g || elapsed < 2 || elapsed > 5 || Random(5) != 0) return;
  CEventMusic music(16);
  EventNotify(h);
  EventMessage(10641, {{}, h, nation});
  // The two texts hold the same persons in opposite order: gk serves the LR lines of card 2, kg
  // the UL lines of card 1. Swapping them would exchange the names in the lines.
  const CEventText gk{{g, k}};
  const CEventText kg{{k, g}};
  CEventScriptBuilder s1;
  s1.Card(1, k).Card(2, g).LR(10642, gk).UL(10643, kg).LR(10644, gk).LR(10645, gk).UL(10646, kg).Play();
  StoryEventArgs args;
  args.Set(0, k);
  args.Set(1, h);
  RunScene(4, args);
  music.Play(16);
  EventEffect(60);
  EventMessage(10658);
  CEventScriptBuilder s2;
  s2.Card(1, k).Card(2, g).UL(10659).LR(10660, gk).UL(10661, kg).LR(10662, gk).UL(10663, {{k}}).UL(10664, {{k}});
  s2.Play();
  EventEffect(0);
  EventMessage(10665, {{}, h});
  // The sum is formed in u32 and capped before the cast; 2400 food becomes 22400.
  h->FoodRef() = static_cast<u16>(std::min<u32>(h->Food() + 20000u, kCap));
  music.Restore();
  g_World.MarkEventDone(kFoodGiftBit);
  ++g_SpecialEventCounts.byKind[3];
}

// Same frame as the food gift, but food may be as high as 20000. Its own bit lets a nation receive
// both gifts, each once.
void PlaySpecialEventGoldGift(CNation* nation) {
  if (!nation || g_World.IsEventDone(kGoldGiftBit) || nation->CityCount() > 2) return;
  CGeneral* k = nation->King();
  CCity* h = k ? k->City() : nullptr;
  if (!h || h->Food() > 20000 || h->Gold() > 5000) return;
  CGeneral* g = BestOfCity(h);
  const u16 elapsed = g_World.YearsElapsedField();
  if (!g || elapsed < 2 || elapsed > 5 || Random(5) != 0) return;
  CEventMusic music(16);
  EventNotify(h);
  EventMessage(10666, {{}, h, nation});
  const CEventText gk{{g, k}};
  const CEventText kg{{k, g}};
  CEventScriptBuilder s1;
  s1.Card(1, k).Card(2, g).LR(10667, gk).UL(10668, kg).LR(10669, gk).Effect(49).UL(10670, kg).Play();
  CEventScriptBuilder s2;
  s2.Card(1, k).Card(2, g).LR(10671, gk).UL(10672).LR(10673, gk).UL(10674, kg).LR(10675, gk).UL(10676).Play();
  EventEffect(0);
  EventMessage(10677, {{}, h});
  h->GoldField() = static_cast<u16>(std::min<u32>(h->Gold() + 20000u, kCap));
  music.Restore();
  g_World.MarkEventDone(kGoldGiftBit);
  ++g_SpecialEventCounts.byKind[4];
}

// The general count is signed, so a negative value is raised to 0 before the cast, which would
// otherwise make it huge. Five generals, two cities and 30000 soldiers give 200 * (5 + 4) + 300 =
// 2100.
u32 NationStrength(const CNation* nation) {
  if (!nation) return 0;
  const u32 generals = static_cast<u32>(std::max(nation->GeneralCount(), 0));
  return 200u * (generals + 2u * static_cast<u32>(nation->CityCount())) + nation->SoldierCount() / 100u;
}

// The nation must not be null, as its culture is read for the comparison. The list is sorted by
// descending strength, so the first entry is the answer.
CNation* StrongestKindredNation(const CNation* nation) {
  CNationList kin;
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* other = g_World.Nation(i);
    if (other != nation && other->Exists() && other->Culture() == nation->Culture()) kin.AddTail(other);
  }
  SortPtrListByItemKey(kin, [](CNation* n) { return NationStrength(n); }, true);
  return kin.IsEmpty() ? nullptr : kin.GetAt(0);
}

// The sphere of the region selects a row of kPairs: sphere 2 allows regions of spheres 0 and 1. A
// region out of range, such as the kAreaCount from RegionAt, is treated as sphere 0. Each region
// enters the array at most once, so it cannot overflow.
u32 PickForeignRegion(u32 region) {
  static constexpr u8 kPairs[7][2] = {{1, 2}, {0, 3}, {0, 1}, {1, 6}, {1, 4}, {1, 5}, {1, 4}};
  const u32 sphere = region < kAreaCount ? g_World.Area(region)->CultureZone() : 0u;
  if (sphere >= 7) return 0;
  u32 found[kAreaCount];
  u32 n = 0;
  for (u32 i = 0; i < kAreaCount; ++i) {
    const u8 z = g_World.Area(i)->CultureZone();
    if (z == kPairs[sphere][0] || z == kPairs[sphere][1]) found[n++] = i;
  }
  return n == 0 ? 0u : found[Random(static_cast<u16>(n))];
}

// Requires a king from area 0, one or two cities all lying in area 0, and two generals in the
// capital, because the event gives both a part. An unplaced city fails the case, since RegionAt
// does not return 0 for it.
bool NewcomerCaseA(const CNation* n) {
  const CGeneral* king = n->King();
  if (!king || king->OriginAreaIndex() != 0 || n->CityCount() > 2) return false;
  for (const CCity* city : n->Cities())
    if (RegionAt(city) != 0) return false;
  return First(n) && Second(n);
}

// Depends on the capital's style and gold; the second general is needed for the scene between the
// two in NewcomerEventB.
bool NewcomerCaseB(const CNation* n) {
  const CCity* capital = n->Capital();
  if (!capital || (capital->Style() != 5 && capital->Style() != 6)) return false;
  return First(n) && Second(n) && capital->Gold() >= 5000;
}

// The kindred nation is required because NewcomerEventC stages its first half at that nation's
// capital.
bool NewcomerCaseC(const CNation* n) {
  const CCity* capital = n->Capital();
  if (!capital || (capital->Style() != 1 && capital->Style() != 4)) return false;
  return First(n) && n->CityCount() <= 1 && StrongestKindredNation(n);
}

// The abilities come out at 70 to 84 each. The scripts swap card 2 between the two generals and
// the newcomer, so each LR line belongs to the last Card(2, ...) before it.
void NewcomerEventA(CNation* n) {
  CCity* capital = n->Capital();
  CGeneral* g = MakeNewcomer(capital);
  if (!g) return;
  g->SetPolitics(70u + Random(15));
  g->SetBattle(70u + Random(15));
  g->SetWits(70u + Random(15));
  g->SetOriginArea(12);
  g->FaceField() = 424;
  // The two draws cover 0 to 5 and 6 to 11, so they can never give the same specialty twice.
  g->GainSpecialty(Random(6));
  g->GainSpecialty(6u + Random(6));
  CGeneral* b1 = First(n);
  CGeneral* b2 = Second(n);
  CGeneral* k = n->King();
  EventNotify(capital);
  EventMessage(11001, {{}, capital, n});
  CEventMusic music(17);
  const CEventText b1k{{b1, k}}, kb1{{k, b1}}, b2k{{b2, k}}, kb2{{k, b2}};
  CEventScriptBuilder s1;
  s1.Card(1, k).Card(2, b1).LR(11002, b1k).UL(11003, kb1).LR(11004, b1k).UL(11005).LR(11006, b1k).UL(11007, kb1);
  s1.LR(11008, b1k).UL(11009, kb1).LR(11010).Play();
  CEventScriptBuilder s2;
  s2.Card(1, k).Card(2, b1).LR(11011, b1k).Card(2, g).UL(11012, kb1).Card(2, b1).LR(11013, b1k).Card(2, b2);
  s2.LR(11014).UL(11015, kb2).LR(11016, b2k).UL(11017, kb2).LR(11018, b2k).UL(11019).LR(11020, b2k).UL(11021);
  s2.LR(11022, b2k).Card(2, g).LR(11023).UL(11024).LR(11025).UL(11026, {{k}}).Card(2, b1).LR(11027, b1k).UL(11028);
  s2.Ask(18, EventText(11029), 4).UL(11033, kb1).LR(11034, b1k).End().UL(11030, kb1).LR(11031, b1k);
  // Here a result of 1 is the refusal, while in NewcomerEventB and NewcomerEventD 1 is the assent.
  // Copying the test from one to another would reverse the player's answer.
  if (s2.Play() == 1) {
    EventMessage(11032);
    WithdrawOfferedPerson(g);
    return;
  }
  EventMessage(11035);
  music.Play(16);
  CEventScriptBuilder s3;
  s3.Card(1, k).Card(2, g).UL(11036, {{k}}).LR(11037, {{k}}).UL(11038).LR(11039).UL(11040, {{k}}).LR(11041);
  s3.UL(11042, {{k}}).NameEntry(g).Play();
  CEventScriptBuilder s4;
  s4.Card(1, k).Card(2, g).LR(11043, {{g}}).UL(11044, {{k, g}}).LR(11045).Play();
  Accept(g, capital, 11046);
}

// Asks twice: first whether to go on at all, then after the long scene whether to take the
// newcomer. Either answer other than 1 withdraws the general.
void NewcomerEventB(CNation* n) {
  CCity* capital = n->Capital();
  CGeneral* g = MakeNewcomer(capital);
  if (!g) return;
  g->SetBattle(85u + Random(10));
  g->SetOriginArea(RegionAt(capital));
  g->GainSpecialty(6u + Random(3));
  g->GainSpecialty(9u + Random(3));
  g->SetTroopAptitude(2, 5);
  // The origin is set before its culture chooses between two pairs of faces; Random(2) then picks
  // within the pair.
  if (g->OriginCulture() == 6) g->FaceField() = Random(2) == 0 ? 569 : 532;
  else g->FaceField() = Random(2) == 0 ? 406 : 404;
  CGeneral* b1 = First(n);
  CGeneral* b2 = Second(n);
  CGeneral* k = n->King();
  EventNotify(capital);
  EventMessage(11047, {{b1, k}, nullptr, n});
  CEventMusic music(16);
  const CEventText b1k{{b1, k}}, kb1{{k, b1}}, kk{{k}};
  CEventScriptBuilder s1;
  s1.Card(1, k).Card(2, b1).LR(11048, b1k).UL(11049, kb1).LR(11050, b1k).UL(11051).LR(11052, b1k).LR(11053, b1k);
  s1.UL(11054, kb1).LR(11055, b1k).Ask(18, EventText(11056, {{}, capital}), 4).UL(11057, kb1).LR(11058, b1k).End();
  s1.UL(11059, kb1).LR(11060, b1k);
  if (s1.Play() != 1) {
    WithdrawOfferedPerson(g);
    return;
  }
  EventMessage(11061, {{}, capital});
  EventMessage(11062, {{}, capital});
  CEventScriptBuilder s2;
  s2.Effect(19).Card(1, b2).Card(2, b1).Effect(18).UL(11063).LR(11064).Card(1, k).UL(11065).UL(11066, kk).Music(17);
  s2.Card(2, g).LR(11067).UL(11068, kk).LR(11069).UL(11070, kk).LR(11071, kk).UL(11072, kk).LR(11073).UL(11074);
  s2.Ctr(11075, kk).UL(11076).LR(11077).Effect(18).UL(11078, kk).LR(11079, kk).UL(11080).LR(11081).Ctr(11082);
  s2.LR(11083).LR(11084, kk).LR(11085, kk).Card(2, b1).LR(11086, b1k).LR(11087, b1k).Ask(18, EventText(11088), 5);
  s2.Card(2, g).UL(11095).LR(11096).End().Music(16).Card(2, g).UL(11089).LR(11090).NameEntry(g);
  if (s2.Play() != 1) {
    EventMessage(11097);
    WithdrawOfferedPerson(g);
    return;
  }
  CEventScriptBuilder s3;
  s3.Card(1, k).Card(2, g).UL(11091, {{g}}).UL(11092, {{g}}).LR(11093, {{g}}).Play();
  Accept(g, capital, 11094);
}

void NewcomerEventC(CNation* n) {
  CCity* capital = n->Capital();
  CNation* o = StrongestKindredNation(n);
  // Tested before the newcomer is created, so this exit leaves no general to withdraw.
  if (!o) return;
  CGeneral* g = MakeNewcomer(capital);
  if (!g) return;
  g->SetPolitics(85u + Random(10));
  g->SetWits(85u + Random(10));
  g->SetOriginArea(RegionAt(capital));
  g->GainSpecialty(Random(3));
  g->GainSpecialty(3u + Random(3));
  if (g->OriginCulture() == 1) g->FaceField() = Random(2) == 0 ? 653 : 148;
  else g->FaceField() = Random(2) == 0 ? 325 : 299;
  CGeneral* b = First(n);
  CGeneral* k = n->King();
  CGeneral* ok = o->King();
  CCity* otherCapital = o->Capital();
  EventNotify(otherCapital);
  EventMessage(11098, {{ok}, nullptr, o});
  CEventMusic music(17);
  // The newcomer is placed at the other capital for the visit and moved to this nation's capital
  // before the offer, so that the position agrees with each scene.
  if (otherCapital) g->PositionField() = otherCapital->Position();
  StoryEventArgs visit;
  visit.Set(0, ok);
  visit.Set(1, g);
  RunScene(5, visit);
  CEventScriptBuilder s1;
  s1.Card(3, g).LRH(11109).LRH(11110).LRH(11111, {{}, capital, n}).Play();
  EventMessage(11112);
  music.Play(16);
  EventNotify(capital);
  CEventScriptBuilder s2;
  s2.Card(1, k).Card(2, b).LR(11113, {{b, k}}).UL(11114).Play();
  if (capital) g->PositionField() = capital->Position();
  StoryEventArgs offer;
  offer.Set(0, k);
  offer.Set(1, b);
  offer.Set(2, g);
  RunScene(6, offer);
  // Slots 0 to 2 are filled above; slot 3 is read back after the scene, and zero counts as a
  // refusal.
  if (offer.words[3] == 0) {
    EventMessage(11130);
    WithdrawOfferedPerson(g);
    return;
  }
  Accept(g, capital, 11127);
}

// The fallback case: abilities of 70 to 84 and a foreign origin. The consort is only shown on a
// card during the talks; her record is not changed here.
void NewcomerEventD(CNation* n, CWife* w) {
  CCity* capital = n->Capital();
  CGeneral* g = MakeNewcomer(capital);
  if (!g) return;
  g->SetPolitics(70u + Random(15));
  g->SetBattle(70u + Random(15));
  g->SetWits(70u + Random(15));
  g->SetOriginArea(std::min<u32>(PickForeignRegion(RegionAt(capital)), kAreaCount - 1));
  g->FaceField() = g->PickFace();
  g->GainSpecialty(Random(6));
  g->GainSpecialty(6u + Random(6));
  CGeneral* b = First(n);
  CGeneral* k = n->King();
  EventNotify(capital);
  EventMessage(11131, {{b, k}, nullptr, n});
  CEventMusic music(16);
  const CEventText bk{{b, k}}, kb{{k, b}}, kk{{k}};
  CEventScriptBuilder s1;
  s1.Card(1, k).Card(2, b).UL(11132, kb).LR(11133, bk).UL(11134).LR(11135, bk).UL(11136).LR(11137, bk);
  s1.UL(11138, kk).LR(11139, bk).Play();
  CEventScriptBuilder s2;
  s2.Card(1, k).Card(2, b).LR(11140, bk).UL(11141).Card(2, g).LR(11142).LR(11143).UL(11144, kk).LR(11145);
  s2.UL(11146, {{k}, k->City()}).LR(11147).UL(11148, kk).ConsortCard(2, w).LR(11149, kk).UL(11150, kk).Card(2, b);
  s2.LR(11151, bk).UL(11152, kk).Ask(18, EventText(11153), 4).UL(11170, kk).UL(11171, kk).End().UL(11154, kk);
  s2.UL(11155, kk).LR(11156);
  if (s2.Play() != 1) {
    EventMessage(11172);
    WithdrawOfferedPerson(g);
    return;
  }
  EventMessage(11157);
  EventMessage(11158);
  CEventScriptBuilder s3;
  s3.Card(1, k).Card(2, g).UL(11159, kk).LR(11160, kk).UL(11161).LR(11162).UL(11163, kk).LR(11164).NameEntry(g);
  s3.Play();
  CEventScriptBuilder s4;
  s4.Card(1, k).Card(2, g).UL(11165, {{g}}).UL(11166, {{k, g}}).LR(11167).UL(11168).Play();
  Accept(g, capital, 11169);
}

// Tests everything the four cases have in common, then runs the first case that fits.
void PlaySpecialEventNewcomer(CNation* n) {
  if (!n || !n->Exists()) return;
  const u32 bit = n->Code() + kNewcomerBitOffset;
  if (n->Code() < 53 || n->Code() > 55 || g_World.IsEventDone(bit)) return;
  CGeneral* king = n->King();
  if (!king || !First(n) || n->GeneralCount() > 10) return;
  CWifeList consorts;
  // A married consort is required for every case, although only the last one uses her. The test
  // also guarantees that GetAt(0) has an entry.
  if (MarriedConsorts(consorts, king) == 0) return;
  CWife* w = consorts.GetAt(0);
  // The free slot is checked before the draw because each case begins by creating a general. The
  // draw succeeds one time in ten.
  if (!g_World.FreePersonSlot() || Random(10) != 0) return;
  int kind;
  if (NewcomerCaseA(n)) {
    kind = 5;
    NewcomerEventA(n);
  } else if (NewcomerCaseB(n)) {
    kind = 6;
    NewcomerEventB(n);
  } else if (NewcomerCaseC(n)) {
    kind = 7;
    NewcomerEventC(n);
  } else {
    kind = 8;
    NewcomerEventD(n, w);
  }
  // The mark is set whatever the case returned, so a refused newcomer uses up the nation's one
  // chance as well.
  g_World.MarkEventDone(bit);
  ++g_SpecialEventCounts.byKind[kind];
}
