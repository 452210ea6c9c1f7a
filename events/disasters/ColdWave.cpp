// The cold wave: one whole area of a cold climate freezes; its facility cells take the poor
// harvest and the garrisons of its cities shrink by their architecture.
#include <algorithm>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "events/disasters/DisasterSupport.h"
#include "events/disasters/Disasters.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"

using namespace disasters;

namespace {

// Draws whether a cold wave comes, picks a random cell that passes the climate test, and then
// strikes the whole area around that cell. The run shows the popup and notice first, lets the
// affected player nations speak, and only then sweeps the area's cells for marks and soldier
// losses. The chosen cell matters only through its area.
constexpr u8 kPopupColour = 126;
constexpr int kNoticeKind = 0;
constexpr int kNoticeEffect = 17;
constexpr u32 kFields = 0;
constexpr u32 kRanch = 1;
constexpr u32 kSawmill = 5;
// These bits are combined in one byte per nation, so several cities of the same owner add up to a
// single set of notices.
constexpr u8 kHeldCity = 1u << 0;
constexpr u8 kHeldSawmill = 1u << 1;
constexpr u8 kHeldFields = 1u << 2;
constexpr u8 kHeldRanch = 1u << 3;

bool HoldsFieldsOrRanch(const CCity* city) {
  return city != nullptr && (city->HasFacility(kFields) || city->HasFacility(kRanch));
}

}  // namespace

bool StartColdWave() {
  if (!Chance(20)) return false;
  CMapPoint p;
  FindDisasterCell(p, IsColdWaveCell);
  // A failed search leaves the point at (-1, -1), so this check ends the attempt with no disaster.
  if (!IsMapPointInMap(p)) return false;
  RunColdWave(p);
  return true;
}

bool IsColdWaveCell(const CMapPoint& cell) {
  if (!IsMapPointInMap(cell)) return false;
  CArea* area = g_World.Map().AreaAt(cell);
  // The index test comes first because it also catches a null area, which the second half would
  // dereference.
  if (DisasterAreaIndex(area) >= kAreaCount || area->IsEventExcluded()) return false;
  const u8 climate = area->ClassField();
  return climate >= 8 && climate <= 10;
}

void RunColdWave(const CMapPoint& position) {
  // The checks are repeated because this can be called with a position that did not come from the
  // search; the climate is not tested again.
  if (!IsMapPointInMap(position)) return;
  CArea* area = g_World.Map().AreaAt(position);
  if (DisasterAreaIndex(area) >= kAreaCount) return;
  ++g_DisasterTally.coldWaves;
  ShowAreaMapPopup(area, MessageTextS(2030, area->Name()), "한파", kPopupColour);
  ShowDisasterNotice(kNoticeKind, MessageTextS(2031, area->Name()), -1, kNoticeEffect);
  ColdWaveNotices(area);
  ColdWaveSweep(area);
  CTarvas3App::UpdatePanes(7, 0, nullptr, 0);
}

void ColdWaveNotices(CArea* area) {
  u8 held[kNationCount] = {};
  CCityList cities;
  cities.Collect(kCityQueryPlaced | kCityQueryOwned, nullptr, area);
  for (const CCity* city : cities) {
    const u8 n = city->OwnerIndex();
    // The owner index addresses the array, so anything outside the nation range must be skipped
    // first.
    if (n >= kNationCount) continue;
    if (city->HasFacility(kRanch)) held[n] |= kHeldRanch;
    // The ranch bit is read from the nation's mask, so a ranch already seen in another of its
    // cities also keeps the fields bit out.
    if (!(held[n] & kHeldRanch) && city->HasFacility(kFields)) held[n] |= kHeldFields;
    if (city->HasFacility(kSawmill)) held[n] |= kHeldSawmill;
    held[n] |= kHeldCity;
  }
  const char* name = area->Name();
  for (u32 n = 0; n < kNationCount; ++n) {
    CNation* nation = g_World.Nation(n);
    if (held[n] == 0 || !nation->IsPlayer()) continue;
    CGeneral* king = nation->King();
    if (held[n] & kHeldCity) {
      PlayEffect(1);
      if (CGeneral* adviser = Adviser(nation)) adviser->Say(MessageTextPS(2032, adviser, name));
      KingSays(nation, MessageTextP(2033, king));
    }
    // These remember which city was already announced. If one city has both the sawmill and the
    // fields, message 2034 appears once, but the king still gives both replies.
    CCity* s = nullptr;
    CCity* f = nullptr;
    if (held[n] & kHeldSawmill) {
      PlayEffect(0);
      s = FindCityWithFacility(kSawmill);
      GameMessage("%s", MessageTextCS(2034, s, name));
      KingSays(nation, MessageTextPC(2035, king, s));
    }
    if (held[n] & kHeldFields) {
      PlayEffect(0);
      f = FindCityWithFacility(kFields);
      if (f != s) GameMessage("%s", MessageTextCS(2034, f, name));
      KingSays(nation, MessageTextPC(2036, king, f));
    }
    if (held[n] & kHeldRanch) {
      PlayEffect(0);
      CCity* r = FindCityWithFacility(kRanch);
      if (r != s && r != f) GameMessage("%s", MessageTextCS(2034, r, name));
      KingSays(nation, MessageTextPC(2037, king, r));
    }
  }
}

void ColdWaveSweep(CArea* area) {
  CMapPointList cells;
  cells.CollectArea(area);
  for (const CMapPoint& cell : cells) {
    MarkColdCell(cell);
    if (g_World.Map().HasFacilityAt(cell)) MarkPoorHarvest(cell);
    // Land held by a city with the fields or the ranch still gets the cold mark above, but its
    // garrison is spared.
    if (HoldsFieldsOrRanch(g_World.Map().TerritoryCityAt(cell))) continue;
    CCity* city = g_World.Map().CitySiteAt(cell);
    if (city == nullptr || city->HasFacility(kSawmill)) continue;
    const s32 s = city->Soldiers();
    const s32 a = city->TechLevel(CCity::kTechArchitecture);
    // Up to 10 soldiers per architecture point are kept whatever the percentage says. With 5000
    // soldiers and architecture 50, the floor is 500 and the kept share 60 percent, so 3000
    // remain; with 400 soldiers the floor is 400 and nobody is lost.
    const s32 floor = std::min(s, 10 * a);
    const s32 kept = MulDiv(s, 50 + a / 5, 100);
    // The cap of 50000 keeps the value within u16 before the cast.
    city->SoldiersField() = static_cast<u16>(std::min<s32>(std::max(floor, kept), 50000));
  }
}

void MarkColdCell(const CMapPoint& position) {
  if (!IsMapPointInMap(position)) return;
  g_World.Map().Cell(position).SetColdWaveMark(true);
}
