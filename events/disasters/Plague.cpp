// The plague: it settles on an area, strikes the cities there that have no hospital and may
// end each season.
#include <algorithm>

#include "app/boxes/GameMessages.h"
#include "events/disasters/DisasterSupport.h"
#include "events/disasters/Disasters.h"
#include "events/historical/HistoricalEvents.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/map/CellRules.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"

using namespace disasters;

namespace {

constexpr u32 kPlagueWarning = 1;  // the city's event mark: no plague in its area
constexpr u32 kPlagueEvent = 49;
constexpr u8 kPopupColour = 171;
constexpr int kNoticeKind = 2;
constexpr u32 kHospital = 8;
constexpr int kRandomTries = 20;

// Null stands for both a position off the map and an area whose index is outside the table. The
// map test comes first so that AreaAt is asked about valid cells only.
CArea* AreaOfPosition(const CMapPoint& position) {
  if (!IsMapPointInMap(position)) return nullptr;
  CArea* area = g_World.Map().AreaAt(position);
  return DisasterAreaIndex(area) < kAreaCount ? area : nullptr;
}

}  // namespace

void StartPlague(const CMapPoint& position) {
  // A position of no area has no cities to strike and no flag to carry the plague.
  CArea* area = AreaOfPosition(position);
  if (area == nullptr) return;
  CCityList cities;
  cities.Collect(kCityQueryPlaced, nullptr, area);
  // One marked city shields the whole area. The test runs before the tally, the notices and the
  // flag, so a shielded area is left unchanged.
  for (const CCity* city : cities)
    if (city->EventMark(kPlagueWarning)) return;
  ++g_DisasterTally.plagues;
  const char* name = area->Name();
  ShowAreaMapPopup(area, MessageTextS(2149, name), "역병", kPopupColour);
  ShowDisasterNotice(kNoticeKind, MessageTextS(2150, name), -1, 1);
  PlagueNotices(area);
  // EndPlagues finds the area by this flag. An area already flagged is not refused, so a second
  // plague strikes its cities again.
  area->PlagueField() = 1;
  for (CCity* city : cities) PlagueHitsCity(city);
  FireHistoricalEvent(kPlagueEvent);
}

// True means that a land cell was drawn and passed to StartPlague, which may still do nothing if a
// city there is marked. Twenty draws that all miss land give false.
bool RandomPlague() {
  if (!Chance(5)) return false;
  for (int i = 0; i < kRandomTries; ++i) {
    CMapPoint p;
    RandomMapPoint(p);
    if (!IsMapPointInMap(p) || IsSeaAt(p) || IsLakeAt(p)) continue;
    StartPlague(p);
    return true;
  }
  return false;
}

void EndPlagues() {
  for (u32 i = 0; i < kAreaCount; ++i) {
    CArea* area = g_World.Area(i);
    // Chance stands last so that it is drawn for stricken areas alone.
    if (area->Plague() != 1 || !Chance(40)) continue;
    GameMessage("%s", MessageTextS(2146, area->Name()));
    PlagueEndNotices(area);
    area->PlagueField() = 0;
  }
}

// Medicine sets how much survives, with floors of 40 percent for soldiers and 44 for defence. At
// medicine 90, m is 30: 60 percent of the soldiers and 64 percent of the defence remain, so 1000
// soldiers become 600. The floors hold until medicine reaches 33.
void PlagueHitsCity(CCity* city) {
  if (city == nullptr || city->HasHospital()) return;
  const s32 m = city->TechLevel(CCity::kTechMedicine) / 3;
  const s32 soldiers = city->Soldiers();
  const s32 kept = std::max<s32>(0, MulDiv(soldiers, std::max<s32>(40, m + 30), 100));
  // The clamp keeps the plague from adding soldiers where m + 30 passes 100.
  city->SoldiersField() = static_cast<u16>(std::clamp<s32>(kept, 0, soldiers));
  const s32 defence = city->Defence();
  const s32 left = MulDiv(defence, std::max<s32>(44, m + 34), 100);
  // ReduceDefense takes an unsigned amount, so it is called only for a real loss.
  if (defence > left && left >= 0) city->ReduceDefense(static_cast<u32>(defence - left), true);
  city->ClampSoldiers();
}

void PlagueNotices(CArea* area) {
  // Bit 1 records a city without a hospital, bit 2 a city with one. A nation holding both kinds
  // ends with 3 and gets both notices.
  u8 marks[kNationCount] = {};
  CCityList cities;
  cities.Collect(kCityQueryPlaced | kCityQueryOwned, nullptr, area);
  for (const CCity* city : cities)
    if (city->OwnerIndex() < kNationCount) marks[city->OwnerIndex()] |= city->HasHospital() ? 2 : 1;
  const char* name = area->Name();
  for (u32 n = 0; n < kNationCount; ++n) {
    CNation* nation = g_World.Nation(n);
    if (marks[n] == 0 || !nation->IsPlayer()) continue;
    CGeneral* king = nation->King();
    CGeneral* adviser = Adviser(nation);
    if (marks[n] & 1) {
      PlayEffect(1);
      if (adviser) adviser->Say(MessageTextPS(2151, adviser, name));
      KingSays(nation, MessageTextP(2152, king));
    }
    if (marks[n] & 2) {
      PlayEffect(0);
      CCity* hospital = FindCityWithFacility(kHospital);
      GameMessage("%s", MessageTextCS(2153, hospital, name));
      KingSays(nation, MessageTextPC(2154, king, hospital));
    }
  }
}

void PlagueEndNotices(CArea* area) {
  // Set at a nation's first city in the area, so that its further cities do not repeat the notice.
  bool told[kNationCount] = {};
  CCityList cities;
  cities.Collect(kCityQueryPlaced | kCityQueryOwned, nullptr, area);
  const char* name = area->Name();
  for (const CCity* city : cities) {
    const u8 n = city->OwnerIndex();
    if (n >= kNationCount || told[n]) continue;
    CNation* nation = g_World.Nation(n);
    if (!nation->IsPlayer()) continue;
    told[n] = true;
    if (CGeneral* adviser = Adviser(nation)) adviser->Say(MessageTextPS(2147, adviser, name));
    KingSays(nation, MessageTextPS(2148, nation->King(), name));
  }
}
