// A planned city's works: extending the city and building fields, ranches, villages, ports,
// downtowns and technology facilities on its territory.
#include <ctime>
#include <vector>

#include "ai/CityPlan.h"
#include "units/work/WorkUnit.h"
#include "world/World.h"

CDomesticOrderCounts g_DomesticOrderCounts;

u32 PlannerClockSeed() { return static_cast<u32>(std::time(nullptr)); }

// Takes the seed from the running generator, not the clock, so the reseeding in OrderTechWorks
// follows from the generator's state.
u32 PlannerDrawSeed() { return RandomRaw(); }

CPlannerServices g_PlannerServices = {PlannerDrawSeed};

void ResetPlannerServices() { g_PlannerServices = {PlannerDrawSeed}; }

namespace {

constexpr u8 kCodeFields = 0;
constexpr u8 kCodeRanch = 1;
constexpr u8 kCodeExtendCity = 11;
constexpr u8 kCodeDowntown = 12;
constexpr u8 kCodeVillage = 13;
constexpr u8 kCodePort = 14;

constexpr u8 kFacilityFieldsKind = 1;
constexpr u8 kFacilityRanchKind = 2;
constexpr u8 kFacilityNone = 14;

struct CWorkCode {
  u8 action;
  u8 facility;
};

// By work code 0..14.
constexpr CWorkCode kWorkCodes[15] = {
    {4, 1},  {5, 2},   {6, 3},   {7, 4},   {kUnitActionNone, kFacilityNone}, {8, 5},   {9, 6},  {10, 7},
    {11, 8}, {12, 9},  {kUnitActionNone, kFacilityNone}, {3, 0},  {13, 10}, {14, 11}, {15, 12},
};

// Codes past the table get the same empty entry as the gaps at 4 and 10, so an odd code cannot
// read beyond the fifteen rows.
CWorkCode WorkCode(u32 code) {
  return code < 15 ? kWorkCodes[code] : CWorkCode{kUnitActionNone, kFacilityNone};
}

// The group whose work the code is.
u32 GroupOfCode(u32 code) {
  // These group numbers, those in IsGroupWork and those in the switch of OrderWorks are one
  // numbering and must change together.
  switch (code) {
    case kCodeExtendCity: return 0;
    case kCodeFields:
    case kCodeRanch: return 1;
    case kCodeVillage: return 2;
    case kCodeDowntown: return 3;
    case kCodePort: return 4;
    default: return 5;
  }
}

bool IsGroupWork(u32 group, u32 action) {
  switch (group) {
    case 0: return action == 3;
    case 1: return action == 5;
    case 2: return action == 14;
    case 3: return action == 13;
    case 4: return action == 15;
    // Actions 6 to 12 are what the table gives for codes 2, 3 and 5 to 9, the same codes
    // OrderTechWorks lists in kTechs.
    case 5: return action >= 6 && action <= 12;
    default: return false;
  }
}

bool IsAnyGroupWork(u32 action) {
  for (u32 group = 0; group < 6; ++group)
    if (IsGroupWork(group, action)) return true;
  return false;
}

u8 KindOf(const CUnit* unit) {
  u8 kind = 0;
  return unit->Kind(kind);
}

bool HoldsCell(const CMapPointList& cells, const CMapPoint& p) {
  for (const CMapPoint& cell : cells)
    if (cell == p) return true;
  return false;
}

// Battle, the first five battle specialties and the status: the lower, the sooner he works.
u32 WarValue(const CGeneral* person) {
  // Battle 70 with two of the five specialties gives 70 * 3 + 2 * 50 = 310 before the status
  // bonus, so strong fighters are the last to be sent building.
  u32 value = person->Battle() * 3u;
  for (u32 k = 0; k < 5; ++k)
    if (person->HasBattleSpecialty(k)) value += 50;
  return value + 6 * StatusBonus(person);
}

u8 CityIndex(const CCity* city) {
  u8 index = 0;
  return city->Index(index);
}

// The cell next to p in the direction 0..3; off the map the opposite direction is taken.
CMapPoint CityNeighbourCell(const CMapPoint& p, u32 direction) {
  static constexpr s16 kDx[4] = {-1, -1, 0, 0};
  static constexpr s16 kDy[4] = {1, -1, 1, -1};
  static constexpr u32 kOpposite[4] = {3, 2, 1, 0};
  const auto step = [&p](u32 d) {
    // Rows are staggered, so odd ones shift dx by one: direction 0 leads from (10, 4) to (9, 5),
    // but from (10, 5) to (10, 6).
    const s16 dx = static_cast<s16>(kDx[d & 3] + ((p.y & 1) ? 1 : 0));
    return CMapPoint(static_cast<s16>(p.x + dx), static_cast<s16>(p.y + kDy[d & 3]));
  };
  const auto outside = [](const CMapPoint& q) { return q.x < 0 || q.y < 0 || q.x >= 250 || q.y >= 225; };
  const CMapPoint first = step(direction);
  if (!outside(first)) return first;
  // The opposite cell is returned unchecked. In a corner it can be off the map too: from (0, 0)
  // direction 0 gives (-1, 1) and its opposite gives (0, -1). Test the cell before reading the map
  // with it.
  return step(kOpposite[direction & 3]);
}

}  // namespace

// ---- works ----

void CCityPlan::OrderWorks(u8* n, u32 group) {
  // *n comes in as the works wanted for the group and goes out as those still open. Running works
  // count toward it: with 3 wanted and 1 running, two more are tried, and if just one starts, 1
  // comes back.
  u32 groupWorkers = 0;
  u32 allWorks = 0;
  for (const CUnit* unit : city->Units()) {
    const CGeneral* leader = unit->Leader();
    if (!IsUsablePerson(leader) || leader->HasActed()) continue;
    if (KindOf(unit) != kUnitKindWork || !unit->HasStandingOrder()) continue;
    if (IsGroupWork(group, unit->Action())) ++groupWorkers;
    if (IsAnyGroupWork(unit->Action())) ++allWorks;
  }
  if (groupWorkers >= *n) {
    *n = 0;
    return;
  }
  // A city already running as many works as its generals dealt to them starts none.
  if (allWorks >= militaryOrders) return;

  u32 code = kCodeExtendCity;
  switch (group) {
    case 0: code = kCodeExtendCity; break;
    case 1: code = city->TechLevel(1) < city->TechLevel(0) ? kCodeFields : kCodeRanch; break;
    case 2: code = kCodeVillage; break;
    case 3: code = kCodeDowntown; break;
    case 4: code = kCodePort; break;
    // techChoice must be set before group 5 is ordered; OrderTechWorks does so ahead of its call.
    default: code = techChoice; break;
  }

  // Idle work units first.
  while (groupWorkers < *n) {
    CWorkUnit* idle = nullptr;
    u32 lowest = 0;
    for (CUnit* unit : city->Units()) {
      const CGeneral* leader = unit->Leader();
      if (KindOf(unit) != kUnitKindWork || unit->HasStandingOrder()) continue;
      if (!IsUsablePerson(leader) || leader->HasActed()) continue;
      const u32 value = WarValue(leader);
      if (!idle || value < lowest) {
        idle = static_cast<CWorkUnit*>(unit);
        lowest = value;
      }
    }
    if (!idle) break;
    PlaceWork(idle, code);
    // Counted even if PlaceWork gave no order. The unit may then still be idle and be picked
    // again, but the loop ends after at most *n passes.
    ++groupWorkers;
  }

  // Then new work units.
  while (groupWorkers < *n) {
    CGeneral* worker = nullptr;
    u32 lowest = 0;
    for (CGeneral* person : city->Persons()) {
      if (!IsFreeGeneral(person)) continue;
      const u32 value = WarValue(person);
      if (!worker || value < lowest) {
        worker = person;
        lowest = value;
      }
    }
    if (!worker) break;
    // He may still lead a unit; it is disbanded first so that he does not lead two.
    if (CUnit* led = worker->Unit()) {
      led->Disband(true, true);
      city->ClampSoldiers();
    }
    CUnit* record = g_World.FreeUnitSlot(kUnitKindWork);
    if (!record) break;
    if (!LaunchWorker(static_cast<CWorkUnit*>(record), worker, code)) break;
    ++groupWorkers;
  }

  *n = static_cast<u8>(groupWorkers >= *n ? 0 : *n - groupWorkers);
}

void CCityPlan::PlaceWork(CWorkUnit* unit, u32 code) {
  const CWorkCode work = WorkCode(code);
  const CMapPoint home = city->Position();
  // A unit standing on its city's cell is still in the city; one elsewhere stands on the map.
  const bool onMap = !(unit->IsInHomeCity() || unit->Position() == home);
  const u8 cityIndex = CityIndex(city);

  // A refused order sends a unit on the map back to the city and leaves one inside as it is.
  // Finding no site differs in one case: a unit inside its own city gets a move order aimed at
  // that city.
  const auto refused = [&] {
    if (onMap) ReturnUnitToCity(unit);
  };
  const auto noSite = [&] {
    if (onMap)
      ReturnUnitToCity(unit);
    else if (unit->IsOwnCity(city, false))
      unit->EnterCityAndSetOrder(kUnitActionMove, kTargetKindCity, cityIndex);
  };

  // Extending works on the city's own cell, which the site search below excludes, so it is settled
  // here and reserves no cell.
  if (code == kCodeExtendCity) {
    if (!unit->ValidateWorkOrder(work.action, home, false)) return refused();
    if (unit->EnterCityAndSetOrder(work.action, kTargetKindCity, cityIndex) != 1) return refused();
    ++g_DomesticOrderCounts.works[GroupOfCode(code)];
    return;
  }

  bool found = false;
  CMapPoint site;
  const auto usable = [&](const CMapPoint& p) {
    return p != home && !HoldsCell(unitCells, p) && unit->CanWorkAt(p, work.action, true);
  };
  if (work.facility == kFacilityPort) {
    for (const CMapPoint& p : territory)
      if (usable(p)) {
        site = p;
        found = true;
        break;
      }
  } else {
    CMapPoint neighbours[4];
    for (u32 d = 0; d < 4; ++d) neighbours[d] = CityNeighbourCell(home, d);
    const auto nextToCity = [&neighbours](const CMapPoint& p) {
      for (const CMapPoint& q : neighbours)
        if (q == p) return true;
      return false;
    };
    const s32 r = radius;
    bool haveFallback = false;
    CMapPoint fallback;
    CWorldMap& map = g_World.Map();
    // The first pass wants cells without a facility, within 2 of the unit and not touching the
    // city. The second drops these three conditions.
    for (int pass = 0; pass < 2 && !found; ++pass) {
      for (const CMapPoint& p : territory) {
        if (!usable(p)) continue;
        u32 same = 0;
        if (pass == 0) {
          if (nextToCity(p) || MapDistance(p, unit->Position()) > 2 || map.HasFacilityAt(p)) continue;
          for (u32 d = 0; d < 4; ++d) {
            const CMapPoint q = CityNeighbourCell(p, d);
            if (IsMapPointInMap(q) && map.FacilityKindAt(q) == work.facility) ++same;
          }
        }
        // Cells with a facility reach this line in the second pass alone, where about one in ten
        // is let through.
        if (map.HasFacilityAt(p) && Random(10) != 0) continue;
        // Kept before the distance rules and the draw, so a cell that fails them still serves when
        // none is accepted. Cells of the first pass take precedence.
        if (!haveFallback) {
          fallback = p;
          haveFallback = true;
        }
        const s32 d = MapDistance(p, home);
        bool accept = false;
        if (work.facility == kFacilityFieldsKind || work.facility == kFacilityRanchKind) {
          // Fields and ranches go to the outer half. With radius 6, distance 3 is skipped, 4 has a
          // chance of 1 in 4, 6 has 1 in 2, and 7 is certain. Holding the divisor at 1 or more
          // avoids a modulo by zero.
          if (d <= r / 2) continue;
          const s32 span = r - d + 2;
          accept = RandomRaw() % static_cast<u32>(span > 1 ? span : 1) == 0;
        } else {
          // Other facilities stay in the inner two thirds, under distance 4 for radius 6. At
          // distance 2 the chance is 1 in 6, or 1 in 4 with two neighbours of the same kind, so
          // kinds gather. The + 4 makes up for at most four such neighbours.
          if (d >= 2 * r / 3) continue;
          accept = RandomRaw() % static_cast<u32>(d - static_cast<s32>(same) + 4) == 0;
        }
        if (accept) {
          site = p;
          found = true;
          break;
        }
      }
    }
    if (!found && haveFallback) {
      site = fallback;
      found = true;
    }
  }

  if (!found) return noSite();
  if (!unit->ValidateWorkOrder(work.action, site, false)) return refused();
  if (unit->EnterCityAndSetOrderTo(work.action, kTargetKindCell, site) != 1) return refused();
  // Reserved once the order is accepted, so the next unit placed by this plan looks elsewhere.
  unitCells.AddCopy(site);
  ++g_DomesticOrderCounts.works[GroupOfCode(code)];
}

// True means the unit was launched, not that it found a work; PlaceWork reports nothing back.
bool CCityPlan::LaunchWorker(CWorkUnit* unit, CGeneral* general, u32 code) {
  if (!CanLeaveCity(kUnitKindWork)) return false;
  unit->Launch(city->Position(), general);
  PlaceWork(unit, code);
  return true;
}

void CCityPlan::OrderPortWorks(u8* count) {
  // At most three works are tried here and the unfilled ones are handed back. From 5, three are
  // taken and 2 stay; if the port starts and one of the other two does not, the count ends at 2 +
  // 0 + 1 = 3.
  const u8 n = *count < 3 ? *count : 3;
  *count = static_cast<u8>(*count - n);
  CWorldMap& map = g_World.Map();
  bool bay = false;
  for (const CMapPoint& p : territory) {
    if (HoldsCell(unitCells, p) || map.FacilityLevelAt(p) > 2) continue;
    if (IsBayLandType(map.LandTypeAt(p)) && map.FacilityKindAt(p) != kFacilityPort) {
      bay = true;
      break;
    }
  }
  u8 rest = n;
  u8 port = 0;
  if (bay && rest > 0) {
    port = 1;
    --rest;
    OrderWorks(&port, 4);
  }
  if (GoldRating() == 1)
    OrderWorks(&rest, 3);
  else
    OrderTechWorks(&rest);
  *count = static_cast<u8>(*count + port + rest);
}

void CCityPlan::OrderTechWorks(u8* count) {
  if (*count == 0) return;
  techChoice = CCity::kNoTech;
  // The new seed also governs later draws, such as those in PlaceWork, not just the pick below.
  SeedRandom(g_PlannerServices.m_techSeed());
  static constexpr u8 kTechs[] = {2, 3, 5, 6, 7, 8, 9};
  std::vector<u8> candidates;
  for (u8 t : kTechs) {
    // A facility the city already has beats the draw below, and the last one in the list wins:
    // with 3 and 7 present the choice is 7.
    if (city->HasFacility(t)) techChoice = t;
    if (city->TechLevel(t) >= 20) candidates.push_back(t);
  }
  if (techChoice == CCity::kNoTech && !candidates.empty())
    techChoice = candidates[RandomRaw() % candidates.size()];
  // With no such facility and no level of 20 or more, nothing is ordered and *count stays as it
  // was.
  if (techChoice != CCity::kNoTech) OrderWorks(count, 5);
}
