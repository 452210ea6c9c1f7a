// The historical events of the third scenario: the intrigue at the court of nation 45, the
// university, the offer of "자랄" and the tale of "비르예르".
#include <algorithm>

#include "app/frame/Tarvas3App.h"
#include "app/map/MapEffect.h"
#include "app/sound/SoundManager.h"
#include "dialogs/Chronicle.h"
#include "events/EventStaging.h"
#include "events/Events.h"
#include "events/historical/HistoricalEvents.h"
#include "events/historical/LaterEvents.h"
#include "turn/PlayerSlot.h"
#include "units/work/WorkUnit.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

CGeneral* P(u16 id) { return FindGeneralById(id); }
CNation* N(u8 code) { return FindNationByCode(code); }

// The comparison comes first because the arithmetic is unsigned: loyalty 60 less 20 gives 40,
// while loyalty 3 less 5 gives 0 instead of wrapping to a huge number. A null person is ignored,
// so callers pass lookups on unchecked.
void LowerLoyalty(CGeneral* p, u32 n) {
  if (p) p->LoyaltyField().Assign(p->Loyalty() > n ? p->Loyalty() - n : 0u);
}
// Callers run this after the script or talk that still shows the person, since the cards hold
// pointers to him. A person who was not found is skipped.
void Dies(CGeneral* p) {
  if (p) p->Die(nullptr, false);
}
// Person 41 stands in if he serves this very king as a general. Otherwise person 364 is returned
// with no check of his state, and that lookup may be null.
CGeneral* CompanionOf(const CGeneral* king) {
  CGeneral* p41 = P(41);
  if (p41 && p41->IsGeneral() && p41->King() == king) return p41;
  return P(364);
}
// Dresses a blank person as a speaker for the cards. Callers keep him as a local declared before
// the script that takes his address, so he outlives its Play.
void Temporary(CGeneral& t, const char* name, u16 face) {
  t.SetName(name);
  t.FaceField() = face;
}
void Count(u32 event) { ++g_LaterEventCounts.story[event]; }

constexpr u32 kMainViewSite = 248;
constexpr u8 kUniversityFacility = 6;

}  // namespace

void ActEvent31() {
  CGeneral* a = P(355);
  CGeneral* b = P(353);
  CWife* w = FindWifeById(75);
  CGeneral sage;
  MakeEventPersonSage(&sage);
  EventNotify(b ? b->City() : nullptr);
  EventMessage(10003);
  CEventScriptBuilder s;
  s.Card(1, a).Card(2, &sage).UL(10004).LR(10005).UL(10006).LR(10007).UL(10008).Box(10009).Box(10010);
  // The reply depends on whether a has a son: 10012 if he has, 10013 if not or if a was not found.
  s.Card(1, b).Card(2, a).UL(10011).LR(a && a->HasSon(false) ? 10012 : 10013).UL(10014).LR(10015).Drop(2);
  s.UL(10016).ConsortCard(2, w).LR(10017).UL(10018).LR(10019).Box(10020).Box(10021).Box(10022).Play(17);
  g_World.MarkEventDone(31);
  Count(31);
  Dies(a);
}

void ActEvent32() {
  CGeneral* p359 = P(359);
  CGeneral* p360 = P(360);
  CGeneral* p353 = P(353);
  CGeneral* p356 = P(356);
  CNation* nation = N(45);
  // With anyone of the cast or the nation missing, the event is marked done without being staged
  // or counted, so it is retired rather than left waiting.
  if (!p359 || !p360 || !p353 || !p356 || !nation) {
    g_World.MarkEventDone(32);
    return;
  }
  CGeneral* x = CompanionOf(p353);
  CCity* city = nullptr;
  for (CCity* c : nation->Cities()) {
    // The index starts at kAreaCount as a "no area" value, so a city without an area cannot match
    // 11. The first match in the nation's city order is taken.
    u8 index = kAreaCount;
    if (const CArea* area = c->Area()) area->Index(index);
    if (index == 11) {
      city = c;
      break;
    }
  }
  if (!city) {
    g_World.MarkEventDone(32);
    return;
  }
  EventNotify(city);
  EventMessage(10023, {{}, city});
  EventMessage(10024);
  EventTalk(32, {p359, p360, p353, p356, x, city});
  EventMessage(10039);
  EventMessage(10040);
  LowerLoyalty(p360, 5);
  g_World.MarkEventDone(32);
  Count(32);
}

void ActEvent33() {
  CGeneral* b = P(353);
  CWife* w = FindWifeById(75);
  CNation* nation = N(45);
  CGeneral* p359 = P(359);
  CGeneral* p356 = P(356);
  {
    // The inner block ends the music object's life before the death and the loyalty messages that
    // follow.
    CEventMusic music(17);
    EventNotify(b ? b->City() : nullptr);
    EventMessage(10041);
    EventMessage(10042);
    EventTalk(33, {b, w, p359, P(360), p356, P(357)});
    EventMessage(10056);
    EventNotify(p359 ? p359->City() : nullptr);
    CGeneral soldier;
    Temporary(soldier, "병사", 246);
    CEventScriptBuilder s;
    s.Card(1, p359).Card(2, &soldier).LR(10057).UL(10058).Play();
    EventMessage(10059);
    EventMessage(10060);
    g_World.MarkEventDone(33);
    // Event 34 is closed together with 33, but the story count goes to 33 alone.
    g_World.MarkEventDone(34);
  }
  Count(33);
  Dies(b);
  // Service is checked after b's death, so a person who by then is out of use or no longer with
  // nation 45 keeps his loyalty and gets no message.
  if (p359 && p359->IsInUse() && nation && p359->Nation() == nation) {
    LowerLoyalty(p359, 5);
    EventMessage(10061);
  }
  if (p356 && p356->IsInUse() && nation && p356->Nation() == nation) {
    LowerLoyalty(p356, 5);
    EventMessage(10062);
  }
}

void ActEvent35() {
  CGeneral* k = P(360);
  CNation* nation = N(45);
  CGeneral* x = CompanionOf(k);
  CGeneral* p359 = P(359);
  CGeneral* p356 = P(356);
  // The city is read once here and serves both the notice and the text of the assassin's scene.
  CCity* city359 = p359 ? p359->City() : nullptr;
  {
    CEventMusic music(17);
    EventNotify(k ? k->City() : nullptr);
    for (u32 n : {10063u, 10064u, 10065u}) EventMessage(n);
    CEventScriptBuilder s1;
    s1.Card(1, k).Card(2, x).LR(10066).UL(10067).Play();
    EventMessage(10068);
    EventNotify(city359);
    EventMessage(10069);
    CGeneral assassin;
    Temporary(assassin, "자객", 215);
    CEventScriptBuilder s2;
    s2.Card(1, p359).Card(2, &assassin).LR(10070, {{}, city359}).UL(10071).LR(10072).Play();
    EventNotify(k ? k->City() : nullptr);
    EventMessage(10073);
    CEventScriptBuilder s3;
    s3.Card(1, k).UL(10074).Card(2, &assassin).LR(10075).UL(10076).LR(10077).UL(10078).Effect(3).Play();
    for (u32 n : {10079u, 10080u, 10081u}) EventMessage(n);
    CEventScriptBuilder s4;
    s4.Card(1, p359).Card(2, p356).UL(10082).LR(10083).Play();
    for (u32 n : {10084u, 10085u, 10086u}) EventMessage(n);
    g_World.MarkEventDone(35);
    g_World.MarkEventDone(36);
  }
  Count(35);
  Dies(k);
  // Tested after k's death: p359 is rewarded only if he still serves nation 45. His incitement is
  // cleared along with the rise to 100.
  if (p359 && p359->IsInUse() && nation && p359->Nation() == nation) {
    p359->LoyaltyField().Assign(100);
    p359->SetIncited(false);
  }
}

// A cell counts as taken when a unit with an action from 4 to 15, both ends included, targets it.
// The target kind is tested before the id, because the id is a packed map point only for cell
// targets.
bool IsCellBeingBuilt(const CTypedPtrList<CWorkUnit>& workUnits, const CMapPoint& cell) {
  for (const CWorkUnit* unit : workUnits) {
    const u32 action = unit->Action();
    if (action >= 4 && action <= 15 && unit->TargetKind() == kTargetKindCell && unit->TargetId() == PackMapPoint(cell))
      return true;
  }
  return false;
}

// Finds the free cell of the city's territory nearest to the city. The result is (-1, -1) for a
// null city or when no cell is free, which ActEvent37 recognises by a negative x.
CMapPoint FindUniversitySite(const CCity* city) {
  CMapPoint site(-1, -1);
  if (!city) return site;
  CMapPointList cells;
  city->CollectTerritory(cells, false);
  CWorkUnitList workUnits;
  workUnits.Collect(kWorkQueryInUse);
  CWorldMap& map = g_World.Map();
  int best = -1;
  for (const CMapPoint& cell : cells) {
    // A free cell has no facility, no product and no unit standing on it; work still under way is
    // checked separately below.
    if (map.FacilityKindAt(cell) != kFacilityNone || map.ProductAt(cell) || map.UnitAt(cell)) continue;
    if (IsCellBeingBuilt(workUnits, cell)) continue;
    const int d = MapDistance(city->Position(), cell);
    // A negative best means nothing has been found yet. The strict comparison keeps the first of
    // equally near cells: distances 3, 2, 2 leave the second cell chosen.
    if (best < 0 || d < best) {
      best = d;
      site = cell;
    }
  }
  // The collected points are heap items this function must delete. The site was copied by value,
  // so it survives them.
  DeleteListItems(cells);
  return site;
}

// The early returns differ in meaning. A missing person or city closes the event for good, while
// an unmet condition returns without marking it, so it can still happen later.
void ActEvent37() {
  // Only the low two bits of the scenario option are compared, so any higher bits in it do not
  // matter.
  if ((g_World.Option(kOptionScenario) & 3u) != 2 || g_World.Year() < 1230) return;
  CGeneral* p = P(398);
  CCity* y = FindCityByCode(1);
  if (!p || !y) {
    g_World.MarkEventDone(37);
    return;
  }
  CNation* n = y->OwnerNation();
  CGeneral* k = p->King();
  if (!p->IsGeneral() || p->City() != y || !n || !n->IsPlayer() || !k) return;
  // He must stand on y's territory or be listed in the city itself; either one is enough.
  if (g_World.Map().TerritoryCityAt(p->Position()) != y && !y->HasGeneral(p)) return;
  const CCity* kingsCity = k->City();
  const CArea* kingsArea = kingsCity ? kingsCity->Area() : nullptr;
  if (!kingsArea || kingsArea->CultureZone() != 6) return;
  // The price is checked here but taken at the very end, after both dialogues.
  if (y->TechLevel(CCity::kTechScholarship) < 20 || y->Gold() < 10000) return;
  const CMapPoint site = FindUniversitySite(y);
  // The site is sought before the first notice, so a city with no free cell leaves without
  // anything shown.
  if (site.x < 0) return;
  EventNotify(y);
  CEventMusic music(16);
  const CEventText pk{{p, k}};
  CEventScriptBuilder s;
  s.Box(10088, {{k}, nullptr, n}).Card(1, k).Card(2, p).LR(10089, pk).UL(10090).LR(10091, pk).LR(10092, pk);
  s.UL(10093, {{k}}).LR(10094, pk).Ask(19, EventText(10095, {{}, y})).UL(10096, {{k}}).LR(10097).End();
  s.UL(10110).LR(10111);
  // Any answer but 1 is a refusal: the music is restored and the event marked done, with no gold
  // spent, nothing built and no story count.
  if (s.Play() != 1) {
    music.Restore();
    g_World.MarkEventDone(37);
    return;
  }
  EventMessage(10098);
  CTarvas3App::SendCommandToMainView(kMainViewSite, PackMapPoint(site));
  EventEffect(4);
  theSoundManager.WaitEffect(4, 0);
  g_World.Map().PlaceFacility(site, kUniversityFacility, 1, 6);
  g_World.MapEffect().Play(CMapEffect::kOccupation, site, CMapEffect::kPlayOnceAndWait, 1, 5);
  theSoundManager.WaitEffect(5, 0);
  CTarvas3App::SendCommandToMainView(kMainViewSite, PackMapPoint(site));
  CEventScriptBuilder naming;
  naming.Card(1, k).Card(2, p).LR(10099, pk).UL(10100, {{k}}).LR(10101, pk).LR(10102, pk).NameChoice(k->Name());
  naming.UL(10103, {{k}}).LR(10104).End().UL(10107).LR(10108);
  const int secondName = naming.Play();
  // The gain is 20 with a ceiling of 200, so 150 becomes 170 and 190 becomes 200. The ceiling also
  // keeps the sum within the byte it is cast to. A city already at 200 gets neither effect nor
  // message.
  if (y->TechLevel(CCity::kTechScholarship) < 200) {
    EventEffect(0);
    EventMessage(10105);
    y->TechLevelField(CCity::kTechScholarship) =
        static_cast<u8>(std::min<u32>(y->TechLevel(CCity::kTechScholarship) + 20u, 200));
  }
  // The naming choice decides p's mood. Anything but 1 costs him 20 loyalty and is chronicled with
  // k in the text; 1 lifts him to 100 and clears incitement, unless he is at 100 already.
  if (secondName != 1) {
    EventEffect(1);
    EventMessage(10106);
    LowerLoyalty(p, 20);
    g_World.Chronicle().AddEvent(kChronicleWorld | kChronicleNation, EventText(9287, {{k}}), n);
  } else {
    if (p->Loyalty() < 100) {
      EventEffect(0);
      EventMessage(10109);
      p->LoyaltyField().Assign(100);
      p->SetIncited(false);
    }
    g_World.Chronicle().AddEvent(kChronicleWorld | kChronicleNation, EventText(9288), n);
  }
  // The comparison guards the unsigned field: 12000 leaves 2000, and exactly 10000 leaves 0.
  y->GoldField() = static_cast<u16>(y->Gold() > 10000 ? y->Gold() - 10000 : 0);
  music.Restore();
  g_World.MarkEventDone(37);
  Count(37);
}

// Fills an empty person slot but leaves him unattached: free in kind, in no city, merely placed at
// z's position. ActEvent38 gives him a city and the general's kind once the offer has gone well.
void MakeJalal(CGeneral* j, const CCity* z) {
  if (!j) return;
  j->IdField() = 510;
  j->FaceField() = 78;
  j->SetName("자랄");
  j->SetOriginArea(6);
  j->SetCity(CGeneral::kNoCity);
  if (z) j->PositionField() = z->Position();
  j->SetBirthYear(1189);
  j->SetBirthSeason(0);
  j->ServiceYearField().Assign(g_World.Year());
  j->PoliticsField() = 51;
  j->BattleField() = 91;
  j->WitsField() = 74;
  j->LoyaltyField().Assign(90);
  j->SetTroopAptitude(0, 4);
  j->SetTroopAptitude(1, 4);
  j->SetTroopAptitude(2, 4);
  for (u32 k : {5u, 6u, 7u, 8u}) j->GainSpecialty(k);
  j->KindAssign(CGeneral::kKindFree);
  j->MortalityAssign(4);
  j->PersonalityAssign(7);
  j->SetTroopType(0);
  j->SetActed(false);
  j->SetBuiltIn(true);
}

// The city drops him before the reset, so its list keeps no pointer to a cleared slot. A slot not
// in use is left alone, which makes a second call harmless.
void WithdrawOfferedPerson(CGeneral* person) {
  if (!person || !person->IsInUse()) return;
  if (CCity* city = person->City()) city->RemoveGeneral(person);
  person->Reset();
}

void ActEvent38() {
  CNation* h = N(45);
  static constexpr u8 kAreas[] = {1, 2, 3, 4, 5, 6, 11, 27, 32, 33, 34, 35};
  CNationList candidates;
  for (u32 slot = 0; slot < kPlayerCount; ++slot) {
    CNation* m = g_World.PlayerSlot(slot);
    if (!m || !m->Exists() || m == h) continue;
    // Friends of nation 45 are passed over: allies, treaty partners and those with friendship
    // above 5, so 5 still qualifies and 6 does not. If nation 45 is not found, this test is
    // skipped.
    if (h && (m->IsAlliedWith(h) || m->HasTreatyWith(h) || m->Friendship(h) > 5)) continue;
    const CCity* capital = m->Capital();
    if (!capital || capital->PersonCount() < 2) continue;
    // An unplaced capital, or one with no area under it, keeps kAreaCount and so fails the search
    // in kAreas.
    u8 index = kAreaCount;
    if (const CArea* area = capital->IsPlaced() ? g_World.Map().AreaAt(capital->Position()) : nullptr) area->Index(index);
    if (std::find(std::begin(kAreas), std::end(kAreas), index) == std::end(kAreas)) continue;
    candidates.AddTail(m);
  }
  CNation* m = RandomListItem(candidates);
  // This return and the two below leave the event unmarked, so it may come up again when a
  // candidate, a general or a free slot exists.
  if (!m) return;
  CCity* z = m->Capital();
  CGeneral* g = z->BestGeneralByAbilities(kPersonQueryInUse | kPersonQueryKindGeneral, 0);
  CGeneral* k = m->King();
  if (!g) return;
  CGeneral* j = g_World.FreePersonSlot();
  if (!j) return;
  MakeJalal(j, z);
  EventNotify(z);
  CEventMusic music(17);
  CEventScriptBuilder s;
  s.Card(1, k).Card(2, g).LR(10112, {{k}}).UL(10113, {{k}}).LR(10114).UL(10115, {{k}}).LR(10116).UL(10117).Play();
  EventTalk(38, {k, j, g});
  // The outcome of the talk is read from the slot itself: if j is still in use he joins, with his
  // city and kind set before the city lists him.
  if (j->IsInUse()) {
    EventEffect(0);
    EventMessage(10129);
    j->SetCity(g_World.IndexOf(z));
    j->KindAssign(CGeneral::kKindGeneral);
    z->AddGeneral(j, false);
    AddRecruitScore(m, j);
  } else {
    EventMessage(10132);
    WithdrawOfferedPerson(j);
  }
  music.Restore();
  g_World.MarkEventDone(38);
  Count(38);
}

void ActEvent39() {
  CNation* n = N(29);
  CCity* y = FindCityByCode(39);
  CGeneral* p = P(119);
  CGeneral* k = n ? n->King() : nullptr;
  CGeneral* strongest = n ? n->StrongestGeneral(k, p) : nullptr;
  CGeneral t1, t2;
  Temporary(t1, "병사", 418);
  Temporary(t2, "비르예르", 526);
  EventNotify(y);
  CEventMusic music(17);
  const CEventText pk{{p, k}};
  CEventScriptBuilder s;
  s.Box(10133).Card(1, k).Card(2, strongest).UL(10134).LR(10135).UL(10136).Card(2, p).LR(10137, pk).UL(10138);
  s.Card(2, strongest).LR(10139).LR(10140).Card(2, &t1).LR(10141).UL(10142).Card(2, p).LR(10143, pk).UL(10144);
  s.Box(10145).Play();
  music.Play(16);
  EventTalk(39, {p, &t2, &t1});
  EventMessage(10154);
  EventMessage(10155);
  // Battle rises by 4 up to 100: 90 becomes 94 and 98 becomes 100. At 100 already, the effect and
  // message are skipped.
  if (p && p->Battle() < 100) {
    p->BattleField() = static_cast<u8>(std::min<u32>(p->Battle() + 4u, 100));
    EventEffect(0);
    EventMessage(10156);
  }
  music.Restore();
  g_World.Chronicle().AddEvent(kChronicleWorld, EventText(9205), nullptr);
  g_World.MarkEventDone(39);
  // Event 53 is closed along with this one.
  g_World.MarkEventDone(53);
  Count(39);
}
