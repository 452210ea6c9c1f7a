// Events 23-30, 50 and 51: scenes at a king's court with their rewards, and two sons born
// with fixed names.
#include <algorithm>

#include "app/frame/Tarvas3App.h"
#include "dialogs/Chronicle.h"
#include "events/EventStaging.h"
#include "events/historical/HistoricalEvents.h"
#include "events/historical/LaterEvents.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

// Fits in 16 bits, so the narrowing cast on the soldiers in ActEvent28 cannot wrap.
constexpr u32 kCap = 50000;
constexpr u32 kGeneralsOfNation = kPersonQueryInUse | kPersonQueryKindGeneral;

void AddChronicle(u8 kind, const char* text, const CNation* nation) { g_World.Chronicle().AddEvent(kind, text, nation); }

// The first general of the king's nation in his city who is neither he nor his kin.
CGeneral* Counsellor(const CGeneral* h) {
  // Repeats the search of FindEventCompanion in the conditions. Taking the first match in table
  // order makes both settle on the same person as long as nothing changes in between.
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* p = g_World.General(i);
    if (!p->IsInUse() || !p->IsGeneral() || p == h || p->Nation() != h->Nation()) continue;
    if (p->IsRelative(h) || p->City() != h->City()) continue;
    return p;
  }
  return nullptr;
}

struct CRewardRow {
  u8 event;
  u8 cityCode;
  u16 before;
  u16 after;
  u8 ability;  // 0 politics, 1 battle, 2 wits
  u16 chronicle;
};
// ActEvent24 to ActEvent27 pick rows by position, so the order must stay 24, 25, 26, 27.
constexpr CRewardRow kRewards[4] = {
    {24, 35, 7707, 7716, 0, 9310},
    {25, 1, 7717, 7726, 1, 9311},
    {26, 15, 7727, 7738, 2, 9312},
    {27, 32, 7739, 7753, 1, 9313},
};

void RewardEvent(const CRewardRow& row) {
  CCity* city = FindCityByCode(row.cityCode);
  // A missing city leaves the event unmarked, while a missing king further down skips only the
  // reward and the event is still marked.
  if (!city) return;
  CGeneral* king = city->OwnerKing();
  EventNotify(city);
  EventMessage(row.before, {{king}});
  EventTalk(row.event, {city});
  EventEffect(0);
  EventMessage(row.after, {{king}});
  if (king) {
    u8& ability = row.ability == 0 ? king->PoliticsField() : row.ability == 1 ? king->BattleField() : king->WitsField();
    // Adds 4 to 6 points up to a ceiling of 100: 60 becomes 64 to 66, and 97 becomes 100. The sum
    // is made in 32 bits, so it is capped before it is narrowed to a byte.
    ability = static_cast<u8>(std::min<u32>(ability + 4u + Random(3), 100));
    if (king->IsUnderPlayer())
      AddChronicle(kChronicleNation | kChronicleCulture, EventText(row.chronicle, {{king}}), king->Nation());
  }
  g_World.MarkEventDone(row.event);
  ++g_LaterEventCounts.court;
}

struct CTalkRow {
  u8 event;
  u8 cityCode;
  u16 message;
  u16 chronicleWorld;
  u16 chronicleOwn;
};

// Copes with a city that has no owner: the messages then get a null nation. The world chronicle is
// always written, the nation's own only for a player.
void TalkEvent(const CTalkRow& row) {
  CCity* city = FindCityByCode(row.cityCode);
  if (!city) return;
  CNation* nation = city->OwnerNation();
  EventNotify(nation ? nation->Capital() : nullptr);
  EventMessage(row.message, {{}, nullptr, nation});
  EventTalk(row.event, {city});
  g_World.MarkEventDone(row.event);
  AddChronicle(kChronicleWorld, EventText(row.chronicleWorld, {{}, nullptr, nation}), nullptr);
  if (nation && nation->IsPlayer())
    AddChronicle(kChronicleNation | kChronicleWar, EventText(row.chronicleOwn, {{}, nullptr, nation}), nation);
  ++g_LaterEventCounts.court;
}

struct CSonRow {
  u8 event;
  u8 consortId;
  u16 say;
  u16 tell;
  const char* name;
  u16 id;
  u16 face;
  u8 originArea;  // 56: the mother's
  u8 personality;
  u8 politics, battle, wits, loyalty;
  u8 aptitudes[4];
  u8 specialties[6];  // ended by 255
};
// ActEvent50 and ActEvent51 use these rows by position. kAreaCount as origin makes the son take
// his mother's area, while the second row fixes area 13.
constexpr CSonRow kSons[2] = {
    {50, 17, 4229, 4230, "툴루이", 337, 620, kAreaCount, 7, 63, 90, 73, 95, {4, 4, 4, 0}, {0, 6, 7, 11, 255, 255}},
    {51, 29, 10254, 10255, "에드워드 1세", 287, 92, 13, 5, 78, 90, 83, 93, {4, 4, 3, 1}, {1, 2, 6, 7, 10, 255}},
};

void BearNamedSon(const CSonRow& row) {
  CWife* w = FindWifeById(row.consortId);
  CGeneral* h = w ? w->Husband() : nullptr;
  if (!w || !h) return;
  // Only the scene depends on the player; for a king run by the computer the son is born silently
  // by the same steps.
  if (h->IsUnderPlayer()) {
    g_EventStagingServices.m_consortSays(w, EventText(row.say, {{h}, nullptr, nullptr, nullptr, w}));
    EventEffect(0);
    g_EventStagingServices.m_messageOk(EventText(row.tell, {{h}, nullptr, nullptr, nullptr, w}));
  }
  CGeneral* s = g_World.FreePersonSlot();
  // Without a free slot nothing is marked, so the event stays open although a player's scene has
  // already been shown.
  if (!s) return;
  s->SetName(row.name);
  s->IdField() = row.id;
  s->FaceField() = row.face;
  s->SetOriginArea(row.originArea == kAreaCount ? w->OriginAreaIndex() : row.originArea);
  s->SetBirthSeason(g_World.Season());
  // Kept within 1100 to 1500, while the service year below takes the current year unclamped.
  s->SetBirthYear(std::clamp<u32>(g_World.Year(), 1100, 1500));
  s->ServiceYearField().Assign(g_World.Year());
  s->KindAssign(CGeneral::kKindChild);
  s->MortalityAssign(5);
  s->PersonalityAssign(row.personality);
  s->PoliticsField() = row.politics;
  s->BattleField() = row.battle;
  s->WitsField() = row.wits;
  s->LoyaltyField().Assign(row.loyalty);
  s->MeritField().Assign(0);
  s->SetCity(CGeneral::kNoCity);
  // The child belongs to no city, but his position is set to that of his father's city if there is
  // one.
  if (const CCity* city = h->City()) s->PositionField() = city->Position();
  s->FatherField() = h->Index();
  s->GrandfatherField() = CGeneral::kNoPerson;
  for (u32 t = 0; t < 4; ++t) s->SetTroopAptitude(t, row.aptitudes[t]);
  s->SetTroopType(1);
  // 255 marks an unused place in the row and is skipped.
  for (u8 k : row.specialties)
    if (k != 255) s->GainSpecialty(k);
  s->SetSentToRecruit(false);
  s->SetBattleMark(false);
  for (u32 i = 0; i < 4; ++i) s->SetProficiency(i, 1);
  s->SetIncited(false);
  s->SetSonInLaw(false);
  g_World.MarkEventDone(row.event);
  ++g_LaterEventCounts.story[row.event];
}

}  // namespace

void ActEvent23() {
  CWife* w = FindWifeById(23);
  CGeneral* h = w ? w->Husband() : nullptr;
  CGeneral* g = h ? Counsellor(h) : nullptr;
  // Returns without marking the event when the husband or companion is gone, so it remains open.
  if (!h || !g) return;
  // The order matters to the texts: the companion comes first here, and message 7680 gets the pair
  // reversed.
  const CEventText gh{{g, h}};
  CEventScriptBuilder s;
  s.MapOf(h).Card(1, h).Card(2, g).LR(7679, gh).UL(7680, {{h, g}}).LR(7681, gh).UL(7682).LR(7683, gh);
  s.UL(7684).LR(7685).UL(7686).LR(7687).LR(7688).UL(7689).LR(7690).UL(7691).LR(7692, gh).UL(7693).LR(7694);
  s.UL(7695).LR(7696, gh).UL(7697).LR(7698).UL(7699).LR(7700).UL(7701).LR(7702, gh).LR(7703).Ctr(7704);
  // Both speakers' cards are dropped before the consort's is put up. Play closes the chain, so
  // further steps belong before it.
  s.Drop(1).Drop(2).ConsortCard(3, w).LRH(7705, {{g}}).LRH(7706, {{h}}).Play(17);
  g_World.MarkEventDone(23);
  ++g_LaterEventCounts.court;
}

void ActEvent24() { RewardEvent(kRewards[0]); }
void ActEvent25() { RewardEvent(kRewards[1]); }
void ActEvent26() { RewardEvent(kRewards[2]); }
void ActEvent27() { RewardEvent(kRewards[3]); }

void ActEvent28() {
  CNation* nation = nullptr;
  // Takes the first player slot whose nation has at least two generals and owns every culture
  // item; one missing item ends the inner loop and moves on to the next slot.
  for (u32 slot = 0; slot < kPlayerCount && !nation; ++slot) {
    CNation* n = g_World.PlayerSlot(slot);
    if (!n || !n->Exists() || n->GeneralCount() < 2) continue;
    bool all = true;
    for (u32 i = 0; i < kCultureItemCount && all; ++i) all = n->OwnsCultureItem(i);
    if (all) nation = n;
  }
  if (!nation) return;
  CCity* capital = nation->Capital();
  if (!capital) return;
  EventNotify(capital);
  EventMessage(7754, {{}, nullptr, nation});
  EventMessage(7755, {{}, capital});
  EventTalk(28, {nation});
  for (u32 n = 7763; n <= 7767; ++n) EventMessage(n, {{}, capital});
  EventMessage(7768);
  for (u32 t = 0; t < CCity::kTechCount; ++t) capital->TechLevelField(t) = 200;
  capital->AddDefense(800);
  capital->ClaimTerritory();
  capital->GoldField() = kCap;
  capital->FoodRef() = kCap;
  // Limited by both the city's own maximum and kCap: a maximum of 30000 gives 30000, one of 60000
  // gives 50000.
  capital->SoldiersField() = static_cast<u16>(std::min<u32>(capital->MaxSoldiers(), kCap));
  CTarvas3App::UpdatePanes(0, 0, nullptr, 0);
  CGeneralList generals;
  generals.CollectOfNation(nation, kGeneralsOfNation);
  for (CGeneral* p : generals) p->LoyaltyField().Assign(100);
  g_World.MarkEventDone(28);
  AddChronicle(kChronicleWorld, EventText(9234, {{}, nullptr, nation}), nullptr);
  if (nation->IsPlayer()) AddChronicle(kChronicleNation | kChronicleCulture, EventText(9314), nation);
  ++g_LaterEventCounts.court;
}

void ActEvent29() { TalkEvent({29, 21, 7769, 9235, 9315}); }
void ActEvent30() { TalkEvent({30, 0, 7778, 9236, 9316}); }

void ActEvent50() { BearNamedSon(kSons[0]); }
void ActEvent51() { BearNamedSon(kSons[1]); }
