// A planned city moves people and goods: settlers who found a city, roads to the nation's
// other cities, caravans along them, and transports of food and gold to cities and armies.
#include <algorithm>
#include <vector>

#include "ai/CityPlan.h"
#include "units/army/ArmyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/MigrationUnit.h"
#include "units/transport/TransportUnit.h"
#include "units/work/WorkUnit.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/map/Road.h"

namespace {

// Turns the city's spare people and goods into units on the map. The order routines share one
// path: make sure a unit can leave, find a free general, dissolve the unit he leads, take a free
// record, launch it, then check and give the order. A launched unit whose order is refused goes
// back through ReturnUnitToCity. Roads and caravans rank the nation's cities by the same product
// value, roads for cities not yet linked and caravans for linked ones. The goods transports work
// from the plan's lists of needy cities and unsupplied armies, and settlers add their site to the
// plan's list of taken cells.
constexpr u32 kMaxCargo = 50000;
constexpr int kMaxRoadCells = 100;
constexpr u8 kFullSupply = 40;
constexpr int kSettlerCityLimit = 80;

u8 KindOf(const CUnit* unit) {
  u8 kind = 0;
  return unit->Kind(kind);
}

u8 CityIndex(const CCity* city) {
  u8 index = 0;
  return city->Index(index);
}

u16 GlobalIdOf(const CUnit* unit) {
  u16 id = kUnitIdNone;
  return unit->GlobalId(id);
}

bool HoldsCell(const CMapPointList& cells, const CMapPoint& p) {
  for (const CMapPoint& cell : cells)
    if (cell == p) return true;
  return false;
}

// Rounded down to hundreds, at most 50000.
u32 CargoAmount(u32 amount) { return (amount < kMaxCargo ? amount : kMaxCargo) / 100 * 100; }

// The lower, the more readily the person is sent on errands.
u32 DomesticValue(const CGeneral* person) {
  // The best ability counts three times on top of the three abilities. Politics 60, battle 50,
  // wits 70, best ability 70, loyalty 80 and two specialties make (60 + 50 + 70 + 210 + 80 + 100)
  // / 5 = 114.
  u32 specialties = 0;
  for (u32 n = 0; n < CGeneral::kSpecialtyCount; ++n)
    if (person->HasSpecialty(n)) ++specialties;
  return (person->Politics() + person->Battle() + person->Wits() + 3u * person->BestAbility() + person->Loyalty() +
          50 * specialties) /
         5;
}

// What this city can give the other of its best product: the largest min(stock, 40 - the
// other's supply) over the products it stocks and the other lacks; the product into out.
u32 ProductValue(const CCity* from, const CCity* to, u8& product) {
  u32 best = 0;
  for (u8 i = 0; i < CCity::kProductKinds; ++i) {
    const u8 stock = from->ProductStock(CProductIndex(i));
    const u8 supply = to->ProductSupply(CProductIndex(i));
    // Skipping a full supply also keeps the unsigned subtraction below from wrapping.
    if (stock == 0 || supply >= kFullSupply) continue;
    const u32 lack = kFullSupply - supply;
    // A stock of 30 against a supply of 25 is worth 15, since the other city has room for no more.
    const u32 value = stock < lack ? stock : lack;
    // On a tie the lower product index stays. When nothing can be given, the result is 0 and
    // product is left untouched, so callers set it beforehand.
    if (value > best) {
      best = value;
      product = i;
    }
  }
  return best;
}

// The nation holds a placed sea-route node in its territory whose cell lies on the landmass
// (byLandmass) or in the area itself.
bool HoldsSeaNode(const CNation* nation, const CArea* area, bool byLandmass) {
  CWorldMap& map = g_World.Map();
  for (u32 i = 0; i < kSeaRouteNodeCount; ++i) {
    const CSeaRouteNode* node = g_World.SeaRouteNode(i);
    // The position is checked before the map is asked about it, because both lookups below use it.
    if (!node->IsPlaced() || !IsMapPointInMap(node->Position())) continue;
    if (map.TerritoryNationAt(node->Position()) != nation) continue;
    const CArea* at = map.AreaAt(node->Position());
    if (byLandmass ? at && at->SameLandmass(area) : at == area) return true;
  }
  return false;
}

}  // namespace

u8 CCityPlan::SeasonsUntil(u32 s) {
  const u32 season = g_World.Season();
  // The current season counts as a full round away, never as 0: for s = 4, season 3 gives 1 and
  // season 4 gives 5. When s lies behind, the unsigned difference wraps, and adding 5 brings it
  // back: s = 1 in season 3 gives 3.
  return static_cast<u8>(season < s ? s - season : s - season + 5);
}

// ---- settlers ----

bool CCityPlan::OrderSettlers() {
  if (city->Scale() != 8 || city->Gold() < 5000 || city->Food() < 5000) return false;
  if (mode == kPlanModeAttack || mode == kPlanModeDefend || g_World.CityCount() >= kSettlerCityLimit) return false;
  // One chance in 10, or one in 30 on alert. The number is drawn only after the tests above pass.
  if (RandomRaw() % (mode == kPlanModeAlert ? 30 : 10) != 0) return false;

  // Settlers already in use count towards the city limit, since each may still become a city.
  int migrations = 0;
  for (u32 i = 0; i < CMigrationUnit::kCount; ++i)
    if (g_World.MigrationUnit(i)->IsUsed()) ++migrations;
  if (migrations + g_World.CityList().GetCount() >= kSettlerCityLimit) return false;
  if (!CanLeaveCity(kUnitKindMigration)) return false;

  // Every free general's unit is dissolved while they are weighed, not only the settler's.
  CGeneral* settler = nullptr;
  u32 lowest = 0;
  // A copy of the list, so that disbanding units inside the loop cannot disturb the iteration.
  std::vector<CGeneral*> persons;
  for (CGeneral* person : city->Persons()) persons.push_back(person);
  for (CGeneral* person : persons) {
    if (!IsFreeGeneral(person)) continue;
    if (CUnit* led = person->Unit()) {
      led->Disband(true, true);
      city->ClampSoldiers();
    }
    const u32 value = DomesticValue(person);
    if (!settler || value < lowest) {
      settler = person;
      lowest = value;
    }
  }
  if (!settler) return false;
  CUnit* record = g_World.FreeUnitSlot(kUnitKindMigration);
  if (!record) return false;
  CMigrationUnit* migration = static_cast<CMigrationUnit*>(record);

  // The free sites in random order; the nearest not yet taken.
  CMapPointList sites;
  CMigrationUnit::CollectCitySites(sites, city->Position(), nullptr);
  std::vector<CMapPoint> left(sites.begin(), sites.end());
  const CArea* ownArea = city->Area();
  bool found = false;
  CMapPoint site;
  s32 nearest = 0;
  // Only a strictly nearer site replaces the one found, so among equally near sites the first one
  // drawn wins, which makes the choice random.
  while (!left.empty()) {
    const std::size_t r = RandomRaw() % left.size();
    const CMapPoint p = left[r];
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(r));
    // The site of an earlier settler is in this list as well, because a successful launch adds it
    // below.
    if (HoldsCell(unitCells, p)) continue;
    // With homeRegion set, only sites in the culture zone of the city's own area will do. If the
    // city has no area, every site is refused.
    if (homeRegion) {
      const CArea* area = g_World.Map().AreaAt(p);
      if (!area || !ownArea || area->CultureZone() != ownArea->CultureZone()) continue;
    }
    const s32 d = MapDistance(p, city->Position());
    if (!found || d < nearest) {
      site = p;
      nearest = d;
      found = true;
    }
  }
  if (!found) return false;
  CCityList placed;
  placed.Collect(kCityQueryPlaced | kCityQueryOwned);
  const CCity* closest = placed.NearestTo(site, nullptr);
  // The new city must lie closest to a city of its own nation. If it does not, the order is
  // dropped and no second site is tried.
  if (!closest || closest->OwnerNation() != city->OwnerNation()) return false;

  // Half the stock, rounded down to hundreds: 5100 gives 2550 and so 2500. The 5000 asked for at
  // the start means settlers leave with at least 2500 of each.
  const u32 gold = CargoAmount(city->Gold() / 2u);
  const u32 food = CargoAmount(city->Food() / 2u);
  migration->Launch(city->Position(), settler, gold, food);
  if (migration->CheckSettleSite(site, false) &&
      migration->EnterCityAndSetOrderTo(kUnitActionSettle, kTargetKindCell, site) == 1) {
    // The city gives up half its defence, and only once the settlers have accepted their order.
    city->ReduceDefense(city->Defence() / 2u, true);
    city->ClampSoldiers();
    unitCells.AddCopy(site);
    ++g_DomesticOrderCounts.settlers;
    return true;
  }
  ReturnUnitToCity(migration);
  return false;
}

// ---- roads ----

bool CCityPlan::PlanCityRoad(const CCity* target, CMapPointList& route) {
  // Emptied first, and again when the planned route is refused, so a false result leaves no cells
  // in the list.
  route.RemoveAll();
  CNation* nation = city->OwnerNation();
  CWorldMap& map = g_World.Map();
  if (!target || !map.CanBuildRoadAt(city->Position(), nation)) return false;
  const CArea* from = map.AreaAt(city->Position());
  const CArea* to = map.AreaAt(target->Position());
  if (!from || !to) return false;
  // Between two landmasses the nation must hold a sea-route node on each of them.
  if (!from->SameLandmass(to) && !(HoldsSeaNode(nation, from, true) && HoldsSeaNode(nation, to, true))) return false;
  // Areas that do not touch need a node in each of the two areas themselves, which is stricter
  // than the landmass test above. Adjacent areas on one landmass need no node at all.
  if (!from->IsAdjacent(to) && !(HoldsSeaNode(nation, from, false) && HoldsSeaNode(nation, to, false))) return false;
  const int cells = map.PlanRoadRoute(city->Position(), target->Position(), route, nation, false);
  // A route of exactly 100 cells still passes.
  if (cells <= 0 || route.GetCount() > kMaxRoadCells) {
    route.RemoveAll();
    return false;
  }
  return true;
}

bool CCityPlan::OrderRoads() {
  if (!CanLeaveCity(kUnitKindWork)) return false;
  for (const CUnit* unit : city->Units()) {
    if (KindOf(unit) != kUnitKindWork || !IsUsablePerson(unit->Leader())) continue;
    // One road party at a time: a work unit of this city already under orders within this range of
    // actions stops a new road.
    if (unit->HasStandingOrder() && unit->Action() > CWorkUnit::kActionRemoveRoad &&
        unit->Action() <= CWorkUnit::kActionLastRoadPiece)
      return false;
  }

  CNation* nation = city->OwnerNation();
  if (!nation) return false;
  CCity* target = nullptr;
  u32 best = 0;
  for (CCity* other : nation->Cities()) {
    if (other == city || !other->IsPlaced() || city->IsRoadLinked(other)) continue;
    u8 product = 0;
    const u32 value = ProductValue(city, other, product);
    // Only the value matters here, not the product. With best starting at 0, a city this one has
    // nothing to offer never gets a road.
    if (value > best) {
      best = value;
      target = other;
    }
  }
  if (!target) return false;

  CGeneral* worker = nullptr;
  // The first free general in the list goes; unlike settlers and traders, road workers are not
  // weighed by DomesticValue.
  for (CGeneral* person : city->Persons())
    if (IsFreeGeneral(person)) {
      worker = person;
      break;
    }
  if (!worker) return false;
  if (CUnit* led = worker->Unit()) {
    led->Disband(true, true);
    city->ClampSoldiers();
  }
  CUnit* record = g_World.FreeUnitSlot(kUnitKindWork);
  CRoad* road = g_World.FreeRoadSlot();
  if (!record || !road) return false;
  CMapPointList route;
  // Planned before the launch, so a failed route leaves no unit to bring back.
  if (!PlanCityRoad(target, route)) return false;

  CWorkUnit* unit = static_cast<CWorkUnit*>(record);
  unit->Launch(city->Position(), worker);
  const int toBuild = road->SetPath(route);
  if (toBuild != 0) road->SetOwner(g_World.IndexOf(nation));
  if (toBuild == 0) {
    road = nullptr;  // nothing left to build: the record was cleared
  } else if (CRoad* same = FindDuplicateRoad(road); same != road) {
    // Another record already describes this road, so the new one is released and the unit is sent
    // to the existing one.
    road->Clear();
    road = same;
  }
  CWorldMap& map = g_World.Map();
  // The planning marks are wiped from the route whether or not the order succeeds. Bay cells and
  // cells off the map are left alone.
  for (const CMapPoint& p : route)
    if (IsMapPointInMap(p) && !IsBayLandType(map.LandTypeAt(p))) map.Cell(p).PlannedRoadDirectionsAssign(0);
  // With nothing left to build, road is null here, and the unit already launched goes back to the
  // city.
  if (road && road->InUse() &&
      unit->EnterCityAndSetOrder(CWorkUnit::kActionRemoveRoad, kTargetKindRoad, g_World.IndexOf(road)) == 1) {
    ++g_DomesticOrderCounts.roads;
    return true;
  }
  ReturnUnitToCity(unit);
  return false;
}

// ---- caravans ----

bool CCityPlan::OrderCaravans() {
  if (!CanLeaveCity(kUnitKindCaravan)) return false;
  // One caravan per city. The whole table is searched by the leader's home city.
  for (u32 i = 0; i < CCaravanUnit::kCount; ++i) {
    const CCaravanUnit* caravan = g_World.CaravanUnit(i);
    const CGeneral* leader = caravan->IsUsed() ? caravan->Leader() : nullptr;
    if (IsUsablePerson(leader) && leader->City() == city) return false;
  }

  CNation* nation = city->OwnerNation();
  if (!nation) return false;
  CCity* target = nullptr;
  u8 product = CCaravanUnit::kNoProduct;
  u32 best = 0;
  for (CCity* other : nation->Cities()) {
    if (other == city || !other->IsPlaced() || !city->IsRoadLinked(other)) continue;
    u8 p = 0;
    const u32 value = ProductValue(city, other, p);
    if (value > best) {
      best = value;
      target = other;
      product = p;
    }
  }
  if (!target) return false;
  // The value found for the best city is also the load: what it can take of that product, cut to
  // what one caravan carries.
  const u32 amount = best < CCaravanUnit::kMaxAmount ? best : CCaravanUnit::kMaxAmount;

  CGeneral* trader = nullptr;
  u32 lowest = 0;
  // Unlike the choice of a settler, this one leaves the other generals' units intact; only the
  // chosen trader's unit is dissolved, after the loop.
  for (CGeneral* person : city->Persons()) {
    if (!IsFreeGeneral(person)) continue;
    const u32 value = DomesticValue(person);
    if (!trader || value < lowest) {
      trader = person;
      lowest = value;
    }
  }
  if (!trader) return false;
  if (CUnit* led = trader->Unit()) {
    led->Disband(true, true);
    city->ClampSoldiers();
  }
  CUnit* record = g_World.FreeUnitSlot(kUnitKindCaravan);
  if (!record) return false;
  CCaravanUnit* caravan = static_cast<CCaravanUnit*>(record);
  caravan->Launch(city->Position(), trader, CityIndex(city), 0, product, amount);
  if (caravan->CanTradeWith(target) &&
      caravan->EnterCityAndSetOrder(kUnitActionTrade, kTargetKindCity, CityIndex(target)) == 1) {
    ++g_DomesticOrderCounts.caravans;
    return true;
  }
  ReturnUnitToCity(caravan);
  return false;
}

// ---- goods ----

void CCityPlan::GoodsFor(const CCity* target, u32& gold, u32& food) const {
  gold = food = 0;
  if (!target) return;
  const bool policy3 = entrusted && city->Policy() == CCity::kPolicyTransport;
  // Evens out the two stocks, with this city's budget counted as its own. Held 9000, budget 3000
  // and theirs 4000 give (12000 - 4000) / 2 = 4000. When the half exceeds what is really held,
  // half of the held stock goes instead: held 3000, budget 9000 and theirs 2000 would give 5000,
  // so 1500 is sent.
  const auto share = [&](u32 held, u32 budget, u32 theirs) -> u32 {
    const u32 own = held + budget;
    if (theirs >= own) return 0;
    u32 x = (own - theirs) / 2;
    if (x > held) x = held / 2;
    // Less than 1000 is not worth a transport.
    return x >= 1000 ? x : 0;
  };
  // With season 4 only one or two seasons away, food stays at home; gold is not held back.
  if (SeasonsUntil(4) > 2) {
    if (policy3)
      food = city->Food() > 4000 ? city->Food() - 2000u : 0;
    else
      food = share(city->Food(), foodBudget, target->Food());
  }
  // Under the transport policy the city keeps 2000 and gives the rest, whatever the target holds.
  // Food above follows the same limit, since more than 4000 and at least 4001 are the same.
  if (policy3)
    gold = city->Gold() >= 4001 ? city->Gold() - 2000u : 0;
  else
    gold = share(city->Gold(), goldBudget, target->Gold());
  gold = CargoAmount(gold);
  food = CargoAmount(food);
}

bool CCityPlan::FoodForArmy(const CArmyUnit* army, u32& food) const {
  food = 0;
  if (!army) return false;
  const u32 s = SeasonsUntil(4);
  const u32 q = static_cast<u32>(city->Soldiers()) + city->Wounded();
  const u32 soldiers = army->SoldierCount();
  // What the city's own soldiers and wounded eat until season 4, at 54 per thousand each season: 3
  // seasons for 10000 men take 1620.
  const u32 reserve = s * q * 54 / 1000;
  // Looks for the longest supply, from 24 seasons down to 12, that leaves the reserve untouched.
  // With that reserve, 5000 soldiers and 7000 food in the city, 20 seasons would need 5400 + 1620
  // = 7020, so 19 are taken, which is 5130 food.
  u32 k = 24;
  for (; k >= 12; --k)
    if (reserve + soldiers * k * 54 / 1000 < city->Food()) break;
  // When even 12 does not fit, the loop ends at 11, and 12 is used regardless of the reserve.
  if (k < 12) k = 12;
  food = soldiers * k * 54 / 1000;
  if (food == 0) return false;
  if (food > kMaxCargo) food = kMaxCargo;
  return true;
}

// Spends the count in three stages: one new transport to the nearest needy city, then the idle
// transports, then new ones for armies short of food. When no transport can leave, the count drops
// to 0 and nothing passes on to later orders. The first stage does not look at the count, so the
// final subtraction is guarded against going below 0.
void CCityPlan::OrderGoodsTransport(u8* count) {
  if (!CanLeaveCity(kUnitKindTransport)) {
    *count = 0;
    return;
  }
  u32 used = 0;
  const u8 cityIndex = CityIndex(city);

  // The free general of the lowest domestic value; the units of all those weighed dissolved.
  const auto findCarrier = [this]() -> CGeneral* {
    // Each call dissolves the units of all free generals it weighs, idle transports among them,
    // and returns null when nobody is free.
    CGeneral* carrier = nullptr;
    u32 lowest = 0;
    std::vector<CGeneral*> persons;
  for (CGeneral* person : city->Persons()) persons.push_back(person);
  for (CGeneral* person : persons) {
      if (!IsFreeGeneral(person)) continue;
      if (CUnit* led = person->Unit()) {
        led->Disband(true, true);
        city->ClampSoldiers();
      }
      const u32 value = DomesticValue(person);
      if (!carrier || value < lowest) {
        carrier = person;
        lowest = value;
      }
    }
    return carrier;
  };

  // A needy city.
  CCity* helped = nullptr;
  // A city that is itself on the list of the needy sends nothing to others.
  if (goodsHelp.Find(city) < 0) {
    s32 nearest = 0;
    for (CCity* other : goodsHelp) {
      const s32 d = MapDistance(other->Position(), city->Position());
      if (!helped || d < nearest) {
        helped = other;
        nearest = d;
      }
    }
  }
  if (helped) {
    if (CGeneral* carrier = findCarrier()) {
      if (CUnit* record = g_World.FreeUnitSlot(kUnitKindTransport)) {
        u32 gold = 0, food = 0;
        GoodsFor(helped, gold, food);
        // GoodsFor may come to nothing, as when the other city is as rich; then no unit is
        // launched, so none has to be returned.
        if (gold != 0 || food != 0) {
          CTransportUnit* transport = static_cast<CTransportUnit*>(record);
          transport->Launch(city->Position(), carrier, gold, food);
          if (transport->CheckCityTarget(helped, false) &&
              transport->EnterCityAndSetOrder(kUnitActionSupply, kTargetKindCity, CityIndex(helped)) == 1) {
            ++used;
            ++g_DomesticOrderCounts.transportsToCities;
          } else {
            ReturnUnitToCity(transport);
          }
        }
      }
    }
  }

  // Idle transports.
  if (used < *count) {
    // Copied after the first stage, which may have dissolved or added units, and so that orders
    // given below cannot disturb the loop.
    const std::vector<CUnit*> units(city->Units().begin(), city->Units().end());
    const std::size_t k = std::min<std::size_t>(*count - used, units.size());
    for (std::size_t i = 0; i < k; ++i) {
      CUnit* unit = units[i];
      const CGeneral* leader = unit->Leader();
      if (KindOf(unit) != kUnitKindTransport || !IsUsablePerson(leader) || leader->HasActed() ||
          unit->HasStandingOrder())
        continue;
      // An idle transport counts as used once it is picked, even if its order is then refused. New
      // transports further down count only when the order is accepted.
      ++used;
      CTransportUnit* transport = static_cast<CTransportUnit*>(unit);
      if (transport->Food() > 0 && !unsupplied.IsEmpty()) {
        CUnit* army = unsupplied.GetAt(0);
        if (transport->CheckArmyTarget(army, false) &&
            transport->EnterCityAndSetOrder(kUnitActionSupply, KindOf(army), GlobalIdOf(army)) == 1) {
          // Taken off the list, so the next idle transport serves the next army.
          unsupplied.Remove(army);
          ++g_DomesticOrderCounts.transportsToArmies;
        }
      } else {
        // Without food aboard, or with no army waiting, the transport drops its old orders and is
        // sent back to this city.
        transport->ClearOrder(true);
        transport->ClearStandingOrder();
        if (transport->IsOwnCity(city, false))
          transport->EnterCityAndSetOrder(kUnitActionMove, kTargetKindCity, cityIndex);
      }
    }
  }

  // New supply transports.
  if (used < *count) {
    const std::vector<CUnit*> armies(unsupplied.begin(), unsupplied.end());
    const std::size_t m = std::min<std::size_t>(*count - used, armies.size());
    for (std::size_t i = 0; i < m; ++i) {
      CUnit* army = armies[i];
      CGeneral* carrier = findCarrier();
      // A failure gives up only this army; the loop goes on to the next, and the count is not
      // charged.
      if (!carrier) continue;
      CUnit* record = g_World.FreeUnitSlot(kUnitKindTransport);
      if (!record) continue;
      u32 food = 0;
      if (!FoodForArmy(static_cast<const CArmyUnit*>(army), food)) continue;
      // Rounding to hundreds can turn a small army's food into 0, so it is tested again before the
      // launch.
      food = CargoAmount(food);
      if (food == 0) continue;
      CTransportUnit* transport = static_cast<CTransportUnit*>(record);
      transport->Launch(city->Position(), carrier, 0, food);
      if (transport->CheckArmyTarget(army, false) &&
          transport->EnterCityAndSetOrder(kUnitActionSupply, KindOf(army), GlobalIdOf(army)) == 1) {
        ++used;
        ++g_DomesticOrderCounts.transportsToArmies;
      } else {
        ReturnUnitToCity(transport);
      }
    }
  }

  *count = static_cast<u8>(used >= *count ? 0 : *count - used);
}
