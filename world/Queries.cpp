// The record queries: each collector empties its list (unless told otherwise), scans one table
// of the world in index order, keeps the records that pass its flag word and its equality
// filters, and returns the list's count.
#include "world/Queries.h"

#include "world/World.h"

namespace {

// A selection group admits every record when none of its bits is set.
bool GroupAdmits(u32 flags, u32 group, u32 bit) { return (flags & group) == 0 || (flags & bit) != 0; }

// Compares pointers, so the argument must not be null: an empty player slot would match it.
bool IsPlayerNation(const CNation* nation) {
  for (u32 i = 0; i < kPlayerCount; ++i)
    if (g_World.PlayerSlot(i) == nation) return true;
  return false;
}

// ---- persons ----

u32 PersonKindBit(u8 kind) {
  switch (kind) {
    case CGeneral::kKindFreeSlot: return kPersonQueryKindFreeSlot;
    case CGeneral::kKindAwaitingDebut: return kPersonQueryKindAwaitingDebut;
    case CGeneral::kKindGeneral: return kPersonQueryKindGeneral;
    case CGeneral::kKindFree: return kPersonQueryKindFree;
    case CGeneral::kKindKing: return kPersonQueryKindKing;
    case CGeneral::kKindChild: return kPersonQueryKindChild;
    // A kind with no bit of its own gives 0 and so passes only when the caller sets no kind bit at
    // all.
    default: return 0;
  }
}

// Each set flag narrows the result, except for the kind and specialty bits, where one match in the
// group is enough. A flag word of 0 lets free slots through too, so callers who want real persons
// must ask for kPersonQueryInUse or a kind.
bool PassesPersonFlags(const CGeneral* p, u32 flags) {
  if ((flags & kPersonQueryInUse) && !p->IsInUse()) return false;
  const CCity* city = p->City();
  if ((flags & kPersonQueryLord) && !(city && city->Lord() == p)) return false;
  if (flags & kPersonQueryUnitSentOut) {
    const CUnit* unit = p->Unit();
    // The unit must stand in the list of the person's own city; leading a unit that is still
    // inside is not enough.
    if (!city || !unit || city->Units().Find(unit) < 0) return false;
  }
  if ((flags & kPersonQueryAmongGenerals) && !(city && city->HasGeneral(p))) return false;
  if (flags & kPersonQueryInCity) {
    // Generals and kings count as present when the city lists them, whatever their position. Other
    // kinds are matched by position, against their own city's.
    if (p->IsGeneral() || p->IsKing()) {
      if (!(city && city->HasGeneral(p))) return false;
    } else if (!(city && p->Position() == city->Position())) {
      return false;
    }
  }
  if ((flags & kPersonQueryLeadsUnit) && !p->Unit()) return false;
  if ((flags & kPersonQueryNotActed) && p->HasActed()) return false;
  if ((flags & kPersonQueryIncited) && !p->IsIncited()) return false;
  if (flags & kPersonQueryPrinceOfAge) {
    const CGeneral* father = p->Father();
    const u8 age = p->Age();
    // A king's child passes when Age() gives 3, 5 or 7; at 4, 6 or 8 the test fails.
    if (!(father && father->IsKing() && (age == 3 || age == 5 || age == 7))) return false;
  }
  if ((flags & kPersonQueryNoPupil) && p->HasPupil()) return false;
  if (!GroupAdmits(flags, kPersonQueryKindGroup, PersonKindBit(p->Kind()))) return false;
  if (flags & kPersonQuerySpecialtyGroup) {
    bool any = false;
    for (u32 n = 0; n < CGeneral::kSpecialtyCount && !any; ++n)
      any = (flags & PersonQuerySpecialty(n)) && p->HasSpecialty(n);
    if (!any) return false;
  }
  return true;
}

// Appends the persons of an owned city that pass the flags: its generals and the leaders of
// the units it has sent out, chosen by bits 21 and 22.
void AppendPersonsInCity(CGeneralList& list, const CCity* city, u32 flags) {
  if (!city || city->IsUnowned()) return;
  const bool generalsBit = (flags & kPersonQueryAmongGenerals) != 0;
  const bool leadersBit = (flags & kPersonQueryUnitSentOut) != 0;
  // With neither bit set both sources are searched; with one bit set, just that one.
  // PassesPersonFlags then tests the same bits again, so with both set a person has to meet both
  // conditions.
  const bool generals = generalsBit || !leadersBit;
  const bool leaders = leadersBit || !generalsBit;
  if (generals) {
    for (CGeneral* p : city->Persons())
      if (PassesPersonFlags(p, flags)) list.AddTail(p);
  }
  if (leaders) {
    for (const CUnit* unit : city->Units()) {
      // Ids from kUnitLeaderNone up mean no leader and must not reach the person table.
      if (unit->GeneralId() >= kUnitLeaderNone) continue;
      CGeneral* p = g_World.General(unit->GeneralId());
      if (PassesPersonFlags(p, flags)) list.AddTail(p);
    }
  }
}

// ---- units ----

u8 KindOf(const CUnit* unit) {
  u8 kind = 0;
  return unit->Kind(kind);
}

u32 UnitKindBit(u8 kind) {
  switch (kind) {
    case kUnitKindArmy: return kUnitQueryArmy;
    case kUnitKindWork: return kUnitQueryWork;
    case kUnitKindTransport: return kUnitQueryTransport;
    case kUnitKindEnvoy: return kUnitQueryEnvoy;
    case kUnitKindSpy: return kUnitQuerySpy;
    case kUnitKindMove: return kUnitQueryMove;
    case kUnitKindCaravan: return kUnitQueryCaravan;
    case kUnitKindMigration: return kUnitQueryMigration;
    default: return 0;
  }
}

// The unit stands in its home city's list of units sent out.
bool IsSentOut(const CUnit* unit) {
  const CCity* home = unit->HomeCity();
  return home && home->Units().Find(unit) >= 0;
}

// The unit has a home city and is not in its list of units sent out.
bool IsInsideHome(const CUnit* unit) {
  // Not the opposite of IsSentOut: a unit without a home city fails both, so asking for either
  // flag drops it.
  const CCity* home = unit->HomeCity();
  return home && home->Units().Find(unit) < 0;
}

bool HasJob(const CWorkUnit* unit) { return unit->WorkLeft() != 0; }

bool IsOnWater(const CUnit* unit) {
  const CMapPoint& p = unit->Position();
  // Tested before the map is asked for the land type, so a unit with a position off the map counts
  // as not on water.
  if (!IsMapPointInMap(p)) return false;
  const u8 land = g_World.Map().LandTypeAt(p);
  return land == 0 || land == 1 || land == 8;
}

bool MatchesOwnerAndHome(const CUnit* unit, const CNation* owner, const CCity* home) {
  return (!owner || unit->Nation() == owner) && (!home || unit->HomeCity() == home);
}

bool PassesUnitFlags(const CUnit* unit, u32 flags) {
  if ((flags & kUnitQueryInUse) && !unit->IsUsed()) return false;
  const u8 kind = KindOf(unit);
  if (!GroupAdmits(flags, kUnitQueryKindGroup, UnitKindBit(kind))) return false;
  if ((flags & kUnitQueryInsideHome) && !IsInsideHome(unit)) return false;
  if ((flags & kUnitQuerySentOut) && !IsSentOut(unit)) return false;
  // Kinds other than work have no job to ask about and pass this flag. The kind test must come
  // before the cast, which is valid for work units alone.
  if ((flags & kUnitQueryNoJob) && kind == kUnitKindWork && HasJob(static_cast<const CWorkUnit*>(unit)))
    return false;
  if ((flags & kUnitQueryNoStandingOrder) && unit->HasStandingOrder()) return false;
  if ((flags & kUnitQueryNotActed) && unit->HasActed()) return false;
  return true;
}

// The envoy, spy, move and caravan flags.
bool PassesFieldUnitFlags(const CUnit* unit, u32 flags) {
  // Reads the kFieldUnitQuery bits, not the kUnitQuery bits of PassesUnitFlags; a flag word made
  // for one must not be handed to the other.
  if ((flags & kFieldUnitQueryInUse) && !unit->IsUsed()) return false;
  if ((flags & kFieldUnitQueryInsideHome) && !IsInsideHome(unit)) return false;
  if ((flags & kFieldUnitQuerySentOut) && !IsSentOut(unit)) return false;
  return true;
}

// Fills the list with the records 0..count-1 of one unit table that pass and match.
template <class List, class Record, class Passes>
int CollectUnitTable(List& list, Record* (CWorld::*record)(u32), u32 count, u32 flags, const CNation* owner,
                     const CCity* home, Passes passes) {
  list.RemoveAll();
  for (u32 i = 0; i < count; ++i) {
    // The accessor passed in chooses the table and fixes the record type, so the test and the list
    // work on the derived unit without a cast. The count has to be the size of that same table.
    Record* unit = (g_World.*record)(i);
    // Nothing here asks for a used record; unless the flags do, unused ones are matched by owner
    // and home too.
    if (passes(unit, flags) && MatchesOwnerAndHome(unit, owner, home)) list.AddTail(unit);
  }
  return list.GetCount();
}

// Fills the list with the records of one unit table in use, sent out and standing at the point.
template <class List, class Record>
int CollectSentOutAt(List& list, Record* (CWorld::*record)(u32), u32 count, const CMapPoint& position) {
  list.RemoveAll();
  for (u32 i = 0; i < count; ++i) {
    Record* unit = (g_World.*record)(i);
    if (unit->IsUsed() && IsSentOut(unit) && unit->Position() == position) list.AddTail(unit);
  }
  return list.GetCount();
}

}  // namespace

// ---- nations and cities ----

int CNationList::Collect(u32 flags) {
  RemoveAll();
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* nation = g_World.Nation(i);
    if ((flags & kNationQueryExists) && !nation->Exists()) continue;
    if ((flags & kNationQueryPlayer) && !IsPlayerNation(nation)) continue;
    if ((flags & kNationQueryNotPlayer) && IsPlayerNation(nation)) continue;
    AddTail(nation);
  }
  return GetCount();
}

namespace {
// Owned and unowned together exclude each other and give no city. A flag word of 0 also passes
// cities that are not placed.
bool PassesCityFlags(const CCity* city, u32 flags) {
  if ((flags & kCityQueryPlaced) && !city->IsPlaced()) return false;
  if ((flags & kCityQueryOwned) && city->IsUnowned()) return false;
  if ((flags & kCityQueryUnowned) && !city->IsUnowned()) return false;
  return true;
}
}  // namespace

int CCityList::Collect(u32 flags, const CNation* owner, const CArea* region, u32 style) {
  RemoveAll();
  // Both indexes are worked out even for null arguments; the tests below read them only when the
  // argument was given.
  const u8 ownerIndex = g_World.IndexOf(owner);
  const u8 regionIndex = g_World.IndexOf(region);
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* city = g_World.City(i);
    if (!PassesCityFlags(city, flags)) continue;
    if (owner && city->OwnerIndex() != ownerIndex) continue;
    if (region && g_World.Map().Cell(city->Position()).AreaValue() != regionIndex) continue;
    if (style != kStyleNone && city->Style() != style) continue;
    AddTail(city);
  }
  return GetCount();
}

int CCityList::CollectNear(u32 flags, const CMapPoint& position, int n) {
  RemoveAll();
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* city = g_World.City(i);
    // Placed is demanded whatever the flags say, since an unplaced city has no distance to
    // measure. The limit is inclusive: with n at 3, a city 3 away is taken and one 4 away is not.
    if (PassesCityFlags(city, flags) && city->IsPlaced() && MapDistance(city->Position(), position) <= n)
      AddTail(city);
  }
  return GetCount();
}

// ---- persons ----

int CGeneralList::Collect(u32 flags, const CNation* nation, const CCity* city, const CMapPointList* points) {
  RemoveAll();
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* p = g_World.General(i);
    if (!PassesPersonFlags(p, flags)) continue;
    if (nation && p->Nation() != nation) continue;
    if (city && p->City() != city) continue;
    // A null list of points sets no condition, but an empty one admits nobody, because none_of is
    // true for an empty range.
    if (points && std::none_of(points->begin(), points->end(),
                               [p](const CMapPoint& q) { return q == p->Position(); }))
      continue;
    AddTail(p);
  }
  return GetCount();
}

int CGeneralList::CollectInCity(const CCity* city, u32 flags) {
  RemoveAll();
  // The list comes in the city's own order, its generals before the leaders of its units, not by
  // person index.
  AppendPersonsInCity(*this, city, flags);
  return GetCount();
}

int CGeneralList::CollectOfNation(const CNation* nation, u32 flags) {
  RemoveAll();
  if (!nation) return 0;
  // Persons are found through the nation's cities, so one who belongs to the nation but is neither
  // among a city's generals nor leading a unit it sent out is missed, unlike in Collect with a
  // nation filter.
  for (const CCity* city : nation->Cities()) AppendPersonsInCity(*this, city, flags);
  return GetCount();
}

namespace {
int CollectByKinship(CGeneralList& list, const CGeneral* person, u32 flags, const CNation* nation, bool relatives) {
  list.RemoveAll();
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* p = g_World.General(i);
    if (p == person || !PassesPersonFlags(p, flags)) continue;
    if (nation && p->Nation() != nation) continue;
    // With a null person nobody is related: CollectRelatives then gives an empty list and
    // CollectNonRelatives all who pass the other filters.
    const bool related = person && person->IsRelative(p);
    if (related == relatives) list.AddTail(p);
  }
  return list.GetCount();
}
}  // namespace

int CGeneralList::CollectRelatives(const CGeneral* person, u32 flags, const CNation* nation) {
  return CollectByKinship(*this, person, flags, nation, true);
}

int CGeneralList::CollectNonRelatives(const CGeneral* person, u32 flags, const CNation* nation) {
  return CollectByKinship(*this, person, flags, nation, false);
}

int CGeneralList::CollectLinkedTo(const CGeneral* person, u32 flags) {
  RemoveAll();
  const u16 father = g_World.IndexOf(person);
  // An index out of range means no such person. Going on would match records whose FatherIndex
  // holds that same value, as if they shared a father.
  if (father >= kPersonCount) return 0;
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* p = g_World.General(i);
    if (p->FatherIndex() == father && PassesPersonFlags(p, flags)) AddTail(p);
  }
  return GetCount();
}

int CGeneralList::CountNotActed() const {
  // Entries not in use do not count, so the result can be smaller than the list even when nobody
  // has acted.
  return static_cast<int>(
      std::count_if(begin(), end(), [](const CGeneral* p) { return p->IsInUse() && !p->HasActed(); }));
}

// ---- consorts and daughters ----

int CWifeList::Collect(u32 flags, const CNation* husbandNation, const CGeneral* husband) {
  RemoveAll();
  const u16 husbandIndex = g_World.IndexOf(husband);
  for (u32 i = 0; i < kWifeCount; ++i) {
    CWife* w = g_World.Wife(i);
    // The raw byte is read for bits 5 and 6, masks 0x20 and 0x40; a state of 0x60 passes both
    // tests.
    const u8 state = w->StateByte();
    if ((flags & kWifeQueryInUse) && !w->IsInUse()) continue;
    if ((flags & kWifeQueryFreeSlot) && !w->IsFreeSlot()) continue;
    if ((flags & kWifeQueryMarried) && !w->IsMarried()) continue;
    if ((flags & kWifeQueryPregnant) && !w->IsPregnant()) continue;
    if ((flags & kWifeQueryNotPregnant) && w->IsPregnant()) continue;
    if ((flags & kWifeQueryStateBit5) && !(state & 0x20)) continue;
    if ((flags & kWifeQueryStateBit6) && !(state & 0x40)) continue;
    if (husbandNation && w->HusbandNation() != husbandNation) continue;
    if (husband && w->HusbandIndex() != husbandIndex) continue;
    AddTail(w);
  }
  return GetCount();
}

int CDaughterList::Collect(u32 flags, const CNation* fatherNation, const CGeneral* father, const CWife* mother) {
  RemoveAll();
  for (u32 i = 0; i < kDaughterCount; ++i) {
    CDaughter* d = g_World.Daughter(i);
    if ((flags & kDaughterQueryInUse) && !d->IsInUse()) continue;
    // Grown is tested before child. A daughter who is neither gets 0 and passes only if the caller
    // sets no state bit; when both bits are set, either state will do.
    const u32 stateBit = d->IsGrown() ? kDaughterQueryGrown : d->IsChild() ? kDaughterQueryChild : 0u;
    if (!GroupAdmits(flags, kDaughterQueryStateGroup, stateBit)) continue;
    if (fatherNation && d->FatherNation() != fatherNation) continue;
    if (father && d->Father() != father) continue;
    if (mother && d->Mother() != mother) continue;
    AddTail(d);
  }
  return GetCount();
}

// ---- units ----

int CUnitList::CollectAll(u32 flags, const CNation* owner, const CCity* home) {
  RemoveAll();
  for (s32 id = 0; id < kUnitIdNone; ++id) {
    CUnit* unit = g_World.UnitById(id);
    if (!unit || !PassesUnitFlags(unit, flags)) continue;
    // An owner or home filter implies units in use, even if the flags do not ask for it, so
    // leftover values in unused records cannot match.
    if ((owner || home) && !unit->IsUsed()) continue;
    if (!MatchesOwnerAndHome(unit, owner, home)) continue;
    AddTail(unit);
  }
  return GetCount();
}

int CUnitList::CollectSentOut() {
  RemoveAll();
  // Goes by the cities' lists, not the unit tables, so units come grouped by city and no flag is
  // tested. Units of an unowned city are left out.
  for (const CCity* city : g_World.CityList()) {
    if (city->IsUnowned()) continue;
    for (CUnit* unit : city->Units()) AddTail(unit);
  }
  return GetCount();
}

int CUnitList::CountLed() const {
  return static_cast<int>(std::count_if(
      begin(), end(), [](const CUnit* u) { return u->IsUsed() && u->GeneralId() < kUnitLeaderNone; }));
}

int CArmyUnitList::Collect(u32 flags, const CNation* owner, const CCity* home) {
  return CollectUnitTable(*this, &CWorld::ArmyUnit, kUnitTableCount, flags, owner, home,
                          [](const CArmyUnit* u, u32 f) {
                            if ((f & kArmyQueryInUse) && !u->IsUsed()) return false;
                            if ((f & kArmyQueryOnWater) && !IsOnWater(u)) return false;
                            if ((f & kArmyQueryInsideHome) && !IsInsideHome(u)) return false;
                            if ((f & kArmyQuerySentOut) && !IsSentOut(u)) return false;
                            return true;
                          });
}

int CWorkUnitList::Collect(u32 flags, const CNation* owner, const CCity* home) {
  return CollectUnitTable(*this, &CWorld::WorkUnit, kUnitTableCount, flags, owner, home,
                          [](const CWorkUnit* u, u32 f) {
                            if ((f & kWorkQueryInUse) && !u->IsUsed()) return false;
                            if ((f & kWorkQueryHasJob) && !HasJob(u)) return false;
                            if ((f & kWorkQueryStandingOrder) && !u->HasStandingOrder()) return false;
                            if ((f & kWorkQueryInsideHome) && !IsInsideHome(u)) return false;
                            if ((f & kWorkQuerySentOut) && !IsSentOut(u)) return false;
                            return true;
                          });
}

int CWorkUnitList::CollectBusySentOut(const CCity* city) {
  // Cleared before the null test, so a call without a city leaves an empty list, not the old one.
  RemoveAll();
  if (!city) return 0;
  for (CUnit* unit : city->Units()) {
    if (KindOf(unit) != kUnitKindWork) continue;
    CWorkUnit* work = static_cast<CWorkUnit*>(unit);
    if (HasJob(work)) AddTail(work);
  }
  return GetCount();
}

int CAmbassadorUnitList::Collect(u32 flags, const CNation* owner, const CCity* home) {
  // Envoys, spies, moves and caravans share one flag test through the base class; the lists differ
  // in table and record type.
  return CollectUnitTable(*this, &CWorld::EnvoyUnit, kUnitTableCount, flags, owner, home, PassesFieldUnitFlags);
}

int CAmbassadorUnitList::CollectInCityAt(const CMapPoint& position) {
  // The units found are out of their own home city and stand at the point; one still inside its
  // home is not found, even when that home is at the point.
  return CollectSentOutAt(*this, &CWorld::EnvoyUnit, kUnitTableCount, position);
}

int CSpyUnitList::Collect(u32 flags, const CNation* owner, const CCity* home) {
  return CollectUnitTable(*this, &CWorld::SpyUnit, kUnitTableCount, flags, owner, home, PassesFieldUnitFlags);
}

int CSpyUnitList::CollectInCityAt(const CMapPoint& position) {
  return CollectSentOutAt(*this, &CWorld::SpyUnit, kUnitTableCount, position);
}

int CMoveUnitList::Collect(u32 flags, const CNation* owner, const CCity* home) {
  return CollectUnitTable(*this, &CWorld::MoveUnit, kUnitTableCount, flags, owner, home, PassesFieldUnitFlags);
}

int CMoveUnitList::CollectInCityAt(const CMapPoint& position) {
  return CollectSentOutAt(*this, &CWorld::MoveUnit, kUnitTableCount, position);
}

int CCaravanUnitList::Collect(u32 flags, const CNation* owner, const CCity* home) {
  return CollectUnitTable(*this, &CWorld::CaravanUnit, kCaravanCount, flags, owner, home, PassesFieldUnitFlags);
}

int CMigrationUnitList::Collect(u32 flags, const CNation* owner, const CCity* home) {
  // Of the field unit flags just the in-use bit is read; asking for units inside home or sent out
  // has no effect here.
  return CollectUnitTable(*this, &CWorld::MigrationUnit, kMigrationCount, flags, owner, home,
                          [](const CMigrationUnit* u, u32 f) { return !(f & kFieldUnitQueryInUse) || u->IsUsed(); });
}

// ---- roads, walls, culture items and products ----

int CRoadList::Collect(u32 flags, const CNation* owner) {
  RemoveAll();
  // Roads hold their owner as an index, so the nation is turned into one first; for a null owner
  // the index is not used.
  const u8 ownerIndex = g_World.IndexOf(owner);
  for (u32 i = 0; i < kRoadCount; ++i) {
    CRoad* road = g_World.Road(i);
    if ((flags & kRoadQueryInUse) && !road->InUse()) continue;
    if (owner && road->Owner() != ownerIndex) continue;
    AddTail(road);
  }
  return GetCount();
}

int CWallList::Collect(u32 flags, const CNation* owner) {
  RemoveAll();
  const u8 ownerIndex = g_World.IndexOf(owner);
  for (u32 i = 0; i < kWallCount; ++i) {
    CWall* wall = g_World.Wall(i);
    if ((flags & kWallQueryInUse) && !wall->InUse()) continue;
    if (owner && wall->Owner() != ownerIndex) continue;
    AddTail(wall);
  }
  return GetCount();
}

int CCultureItemList::Collect(const CNation* nation, const CCity* city) {
  RemoveAll();
  for (u32 i = 0; i < kCultureItemCount; ++i) {
    // The nation and the city are each asked by item index, and with both given an item needs a
    // yes from both. With neither, the list holds the whole table.
    if (nation && !nation->OwnsCultureItem(i)) continue;
    if (city && !city->HasCultureItem(i)) continue;
    AddTail(g_World.CultureItem(i));
  }
  return GetCount();
}

int CProductList::CollectAll() {
  RemoveAll();
  // Without a filter the list position equals the product index, and the count is kProductCount.
  for (u32 i = 0; i < kProductCount; ++i) AddTail(g_World.Product(i));
  return GetCount();
}
