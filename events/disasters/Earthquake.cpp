// The earthquake: it shakes the map panes, tells the nations whose facilities lie in the zone,
// and lowers the defence of cities, destroys facilities and sinks fleets by distance.
#include <algorithm>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "app/sound/SoundManager.h"
#include "events/disasters/DisasterSupport.h"
#include "events/disasters/Disasters.h"
#include "units/MoveUnit.h"
#include "units/army/ArmyUnit.h"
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

// Picks a strength for a position, shakes the visible map panes, lets player nations react and
// then applies the damage. Strength fixes the radius, and strength with distance gives a damage
// level that selects the losses from one table. Notices and damage receive the same strength, so
// both cover the same circle. The notices must run first, because the damage can destroy the
// facilities they look for.
constexpr int kQuakeEffect = 11;
constexpr u32 kShakeStepMs = 100;
constexpr s32 kShakeOffset = 10;
constexpr u32 kSawmill = 5;
constexpr u8 kFacilityNoneKind = 14;
constexpr int kMaxPanes = 4;

// Damage level by strength and distance; the strike covers distance ≤ 2 × strength + 4.
constexpr signed char kDamageLevel[3][9] = {
    {4, 3, 2, 1, 0, -1, -1, -1, -1},
    {5, 5, 4, 3, 2, 1, 0, -1, -1},
    {5, 5, 4, 4, 3, 3, 2, 1, 0},
};
// One row per damage level: a city loses the fixed defence plus a random draw, while the two
// chances decide whether a facility falls and whether a fleet is hit.
struct CQuakeEffect {
  u16 defenceLoss;
  u16 defenceDraw;
  u8 facilityChance;
  u8 seaChance;  // 0: the fleets are safe
};
constexpr CQuakeEffect kQuakeEffects[6] = {
    {20, 10, 30, 0}, {50, 10, 50, 0}, {80, 30, 50, 30}, {100, 30, 80, 50}, {150, 50, 100, 100}, {200, 50, 100, 100},
};

// Strengths 0, 1 and 2 reach 4, 6 and 8 cells. The last is also the highest column of the damage
// level table, so the two must change together.
int Radius(u32 strength) { return 2 * static_cast<int>(std::min<u32>(strength, 2)) + 4; }

}  // namespace

u8 EarthquakeStrength(const CMapPoint& position) {
  // A city on the spot forces the weakest strength without using a random draw. Elsewhere a draw
  // of 7 or 8 gives strength 1 and a higher one gives 2.
  const u16 r = g_World.Map().CitySiteAt(position) != nullptr ? 0 : Random(10);
  return r <= 6 ? 0 : r <= 8 ? 1 : 2;
}

int QuakeDamageLevel(u32 strength, int distance) {
  // These limits protect the table index. Strength 1 at distance 3 gives level 3, while distance 7
  // lies beyond its radius of 6 and gives -1.
  if (strength > 2 || distance < 0 || distance > Radius(strength)) return -1;
  return kDamageLevel[strength][distance];
}

void StartEarthquake(const CMapPoint& position) {
  if (!IsMapPointInMap(position)) return;
  ++g_DisasterTally.earthquakes;
  const u8 strength = EarthquakeStrength(position);
  CentreMainView(position);
  // The strength selects one of three consecutive messages, 2139 to 2141.
  GameMessage("%s", MessageTextS(2139 + strength, AreaNameAt(position)));
  HideInfoWindows();
  ShakeMapPanes(position);
  ShowInfoWindows();
  EarthquakeNotices(position, strength);
  EarthquakeDamage(position, strength);
}

bool RandomEarthquake() {
  if (!Chance(10)) return false;
  // Up to 30 points are tried; if none lies near a coast, no earthquake happens even though the
  // chance was met.
  for (int i = 0; i < 30; ++i) {
    CMapPoint p;
    RandomMapPoint(p);
    if (!IsMapPointInMap(p)) continue;
    CMapPointList near;
    near.CollectWithin(p, 2);
    // The point may be land or sea: it qualifies when some cell within 2 is of the other sort.
    const bool sea = IsSeaAt(p);
    bool coast = false;
    for (const CMapPoint& q : near)
      if (IsMapPointInMap(q) && IsSeaAt(q) != sea) coast = true;
    if (!coast) continue;
    StartEarthquake(p);
    return true;
  }
  return false;
}

void ShakeMapPanes(const CMapPoint& position) {
  const int music = StopMusicNoted();
  theSoundManager.PlayEffect(kQuakeEffect, TRUE, 1, 0);
  struct CShaken {
    CTarvas3View* pane;
    POINT origin;
    POINT shifted;
  } shaken[kMaxPanes];
  // Without a frame, or with the position out of view in every pane, this stays 0 and the loop
  // below scrolls nothing. The two by two panes can never exceed the array's four places.
  int count = 0;
  if (CTarvas3Frame* frame = CTarvas3Frame::Main()) {
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 2; ++col) {
        CTarvas3View* pane = frame->GetSplitter().GetPaneSafe(row, col);
        if (pane == nullptr || !pane->IsCellVisible(position)) continue;
        RECT visible{};
        pane->GetVisibleRect(&visible);
        const POINT origin{visible.left, visible.top};
        // The view normally shifts up by 10, but down when it is too near the top edge: 25 becomes
        // 15, while 4 becomes 14 rather than -6.
        const POINT shifted{origin.x, origin.y < kShakeOffset ? origin.y + kShakeOffset : origin.y - kShakeOffset};
        shaken[count++] = {pane, origin, shifted};
      }
  }
  // The number of full shakes varies; each one is a shifted half and a return half, so every pane
  // ends at its starting origin.
  const int n = 7 + Random(7);
  for (int i = 0; i < n; ++i)
    for (int half = 0; half < 2; ++half) {
      MarkDelay();
      // True only for the very last return, so ScrollTo can tell the final scroll from the ones
      // before it.
      const bool last = i == n - 1 && half == 1;
      for (int k = 0; k < count; ++k) {
        const POINT& to = half == 0 ? shaken[k].shifted : shaken[k].origin;
        shaken[k].pane->ScrollTo(to.x, to.y, last);
      }
      WaitDelay(kShakeStepMs);
    }
  theSoundManager.StopEffect(kQuakeEffect, 0, TRUE);
  RestoreMusic(music);
}

void EarthquakeNotices(const CMapPoint& position, u32 strength) {
  CMapPointList cells;
  cells.CollectWithin(position, Radius(strength));
  CCityList marked;
  for (const CMapPoint& cell : cells) {
    if (!IsMapPointInMap(cell) || g_World.Map().FacilityKindAt(cell) == kFacilityNoneKind) continue;
    CCity* city = g_World.Map().TerritoryCityAt(cell);
    // Several cells can belong to one city, so the search keeps it from being listed twice. The
    // owner check keeps the array index below in range.
    if (city != nullptr && city->OwnerIndex() < kNationCount && marked.Find(city) < 0) marked.AddTail(city);
  }
  if (marked.IsEmpty()) return;
  u8 marks[kNationCount] = {};
  // Bit 2 stands for a city with the sawmill and bit 1 for one without, so a nation owning both
  // kinds gets both notices.
  for (const CCity* city : marked) marks[city->OwnerIndex()] |= city->HasFacility(kSawmill) ? 2 : 1;
  const char* name = AreaNameAt(position);
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* nation = g_World.Nation(i);
    if (marks[i] == 0 || !nation->IsPlayer()) continue;
    CGeneral* king = nation->King();
    if (marks[i] & 1) {
      if (CGeneral* adviser = Adviser(nation)) adviser->Say(MessageTextPS(2142, adviser, name));
      KingSays(nation, MessageTextP(2143, king));
    }
    if (marks[i] & 2) {
      PlayEffect(0);
      CCity* shielded = FindCityWithFacility(kSawmill);
      GameMessage("%s", MessageTextCS(2144, shielded, name));
      KingSays(nation, MessageTextPC(2145, king, shielded));
    }
  }
}

void EarthquakeDamage(const CMapPoint& position, u32 strength) {
  CMapPointList cells;
  cells.CollectWithin(position, Radius(strength));
  for (const CMapPoint& cell : cells) {
    if (!IsMapPointInMap(cell)) continue;
    const int level = QuakeDamageLevel(strength, MapDistance(cell, position));
    // Must come before the casts below, where -1 would turn into a huge unsigned level.
    if (level < 0) continue;
    if (CCity* city = g_World.Map().CitySiteAt(cell))
      QuakeHitsCity(city, static_cast<u32>(level));
    else if (g_World.Map().HasFacilityAt(cell))
      QuakeHitsFacility(cell, static_cast<u32>(level));
    // Levels 0 and 1 have a sea chance of 0, so they are skipped here. This test stands apart from
    // the city and facility branches and does not depend on which of them ran.
    if (level > 1 && IsSeaAt(cell)) QuakeHitsSea(cell, static_cast<u32>(level));
  }
}

void QuakeHitsCity(CCity* city, u32 level) {
  if (city == nullptr || city->HasFacility(kSawmill)) return;
  const CQuakeEffect& e = kQuakeEffects[std::min<u32>(level, 5)];
  // At level 2, for example, the loss is 80 plus a draw from Random(30).
  city->ReduceDefense(e.defenceLoss + Random(e.defenceDraw), true);
  city->ClampSoldiers();
}

void QuakeHitsFacility(const CMapPoint& cell, u32 level) {
  const CCity* holder = g_World.Map().TerritoryCityAt(cell);
  // The holder's sawmill protects every facility in its territory; land without a holder has no
  // such cover.
  if (holder != nullptr && holder->HasFacility(kSawmill)) return;
  if (Chance(kQuakeEffects[std::min<u32>(level, 5)].facilityChance)) g_World.Map().DestroyFacility(cell);
}

void QuakeHitsSea(const CMapPoint& cell, u32 level) {
  CUnit* unit = g_World.Map().UnitAt(cell);
  if (unit == nullptr || !unit->IsUsed()) return;
  u8 kind = 0;
  // The kind must be confirmed before the cast, since other units can stand on the cell.
  if (unit->Kind(kind) != kUnitKindArmy) return;
  auto* army = static_cast<CArmyUnit*>(unit);
  CCity* home = army->HomeCity();
  // An army whose home city has facility 4 is spared; one without a home city is not.
  if (home != nullptr && home->HasFacility(4)) return;
  const u8 chance = kQuakeEffects[std::min<u32>(level, 5)].seaChance;
  if (chance == 0 || !Chance(chance)) return;
  u32 lost = 0;
  for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) {
    CTroopSlot& slot = army->TroopSlot(i);
    // Slots of branch 4 survive the quake. In the others the soldiers are added up before the slot
    // is cleared, as the figure is needed for the message and the wounded.
    if (!slot.HasSoldiers() || slot.BranchIndex() == 4) continue;
    lost += slot.Soldiers();
    slot.Clear();
  }
  CGeneral* leader = army->Leader();
  if (army->IsPlayerUnit() && lost > 0) {
    PlayEffect(1);
    GameMessage("%s", MessageTextPSS(2163, leader, army->ShipName(), AreaNameAt(cell)));
  }
  army->CompactSlots();
  // Half of the lost soldiers return to the home city as wounded, rounded down: 1501 lost give
  // 750.
  if (home != nullptr) home->AddWounded(lost / 2);
  // With soldiers left, in branch 4 slots, the army carries on under its leader.
  if (army->SoldierCount() > 0) return;
  army->Disband(false, true);
  // The leader was fetched before the army was disbanded and now travels home in a unit of his
  // own, which gets its order before he is attached to it.
  if (CMoveUnit* mover = CreateMoveUnitFor(leader)) {
    mover->OrderReturnHome();
    leader->LeaveCityWithUnit(mover);
  }
}
