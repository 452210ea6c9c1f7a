// The record keys and sorts of the typed lists, the picks and nearest cities over a city list,
// and the collectors of map positions.
#include "world/Lists.h"

#include <climits>
#include <cstdlib>

#include "world/World.h"

namespace {

// Beyond this many steps no cell of the map is reached from a cell of the map.
constexpr int kMaxSteps = 2 * kMapWidth;

// Calls visit(point) for every cell on the map within a distance of n from the centre, column
// by column from the smallest x and within a column from the smallest y.
template <class Visit>
void ForEachCellWithin(const CMapPoint& centre, int n, Visit visit) {
  // The clamp comes before the sums below, so a huge n cannot overflow centre.x + n. A negative n
  // leaves both ranges empty and nothing is visited.
  n = std::min(n, kMaxSteps);
  const int xFirst = std::max(0, centre.x - n);
  const int xLast = std::min(kMapWidth - 1, centre.x + n);
  const int yFirst = std::max(0, centre.y - n);
  const int yLast = std::min(kMapHeight - 1, centre.y + n);
  for (int x = xFirst; x <= xLast; ++x) {
    for (int y = yFirst; y <= yLast; ++y) {
      const CMapPoint p(static_cast<s16>(x), static_cast<s16>(y));
      // The rectangle only bounds the search. Each cell still has to lie on the map and within n
      // by MapDistance, which decides the shape of the area.
      if (IsMapPointInMap(p) && MapDistance(p, centre) <= n) visit(p);
    }
  }
}

// The nearest city of the list to the position among those that pass; the first of equals.
template <class Accept>
CCity* NearestOf(const CCityList& list, const CMapPoint& position, Accept accept) {
  CCity* best = nullptr;
  int bestDistance = INT_MAX;
  for (CCity* city : list) {
    if (!accept(city)) continue;
    const int d = MapDistance(city->Position(), position);
    // The strict comparison keeps the earlier city on a tie: distances 5, 3, 3 pick the second
    // city. Starting from INT_MAX lets the first accepted city win whatever its distance.
    if (d < bestDistance) {
      best = city;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

// ---- cities ----

u32 CCityList::KeyOf(const CCity* city, u32 key) {
  switch (key) {
    case 0: return city->Defence();
    case 11: return city->Gold();
    case 12: return city->Food();
    case 13: return city->Soldiers();
    case 14: return city->Wounded();
    case 15: return city->TechTotal();
    // Keys 1 to 10 shift down by one, so key 4 reads TechLevel(3). An unknown key gives every city
    // 0, and a sort by it leaves the list in its old order.
    default: return key >= 1 && key <= 10 ? city->TechLevel(key - 1) : 0u;
  }
}

// Equal keys keep their order in both directions, so a descending sort is not simply the ascending
// one reversed.
void CCityList::SortByKey(u32 key, bool descending) { SortPtrListByKey(*this, &KeyOf, key, descending); }

CCity* CCityList::NearestTo(const CMapPoint& position, const CCity* skip) const {
  return NearestOf(*this, position, [&](const CCity* c) { return c != skip && c->Position() != position; });
}

CCity* CCityList::NearestToExcept(const CMapPoint& position, const CCityList& exclusion) const {
  // The position test runs first and spares the linear search of the exclusion list for cities
  // that fail it. Exclusion compares pointers, not positions.
  return NearestOf(*this, position,
                   [&](const CCity* c) { return c->Position() != position && exclusion.Find(c) < 0; });
}

CCity* CCityList::NearestForeign(const CCity* city, const CNation* a, const CNation* b) const {
  // The null test must precede city->Position() below.
  if (!city || GetCount() < 2) return nullptr;
  const u8 ia = g_World.IndexOf(a);
  const u8 ib = g_World.IndexOf(b);
  return NearestOf(*this, city->Position(), [&](const CCity* c) {
    // Unlike in NearestTo, the given city is left out by pointer alone; its position plays no part
    // in the filter.
    return c != city && !c->IsUnowned() && c->OwnerIndex() != ia && c->OwnerIndex() != ib;
  });
}

CCity* CCityList::CityAt(const CMapPoint& position) const {
  for (CCity* city : *this)
    if (city->IsAt(position)) return city;
  return nullptr;
}

CCity* CCityList::RandomPick(const CNation* nation) const {
  CCityList candidates;
  // The index is compared only when a nation is given; with a null nation the test below lets
  // every city through. Unowned cities are not filtered out separately.
  const u8 owner = g_World.IndexOf(nation);
  for (CCity* city : *this)
    if (!nation || city->OwnerIndex() != owner) candidates.AddTail(city);
  return RandomListItem(candidates);
}

int CCityList::CollectByDistance(const CMapPoint& position) {
  // The pairs are taken before the list is emptied: this may be the world's list itself.
  std::vector<std::pair<CCity*, u32>> pairs;
  // The source is the world's list, whatever this list held before. The cap cuts in list order,
  // before any sorting by distance.
  for (CCity* city : g_World.CityList()) {
    if (pairs.size() == static_cast<std::size_t>(kCityCount)) break;
    pairs.emplace_back(city, static_cast<u32>(MapDistance(city->Position(), position)));
  }
  ExchangeSortByKey(pairs, false);
  RemoveAll();
  for (const auto& pair : pairs) AddTail(pair.first);
  return GetCount();
}

// ---- persons ----

u32 CGeneralList::KeyOf(const CGeneral* person, u32 key) {
  switch (key) {
    case 0: return person->Politics();
    case 1: return person->Battle();
    case 2: return person->Wits();
    case 3: return person->Loyalty();
    case 4: return person->Merit();
    case 5: return person->AbilitySum();
    case 6: return person->StatusClass();
    // The classes form bands 500 apart, so an ascending sort gives the king, then class 1 with the
    // oldest first, then the later classes with the longest service first. Class 1 at age 40 gives
    // 1000 - 40 = 960; class 2 with 10 years gives 1500 - 10 = 1490. The bands stay apart while
    // the subtracted number is below 500.
    case 7: {
      const s32 cls = person->StatusClass();
      if (cls == 0) return 0;
      const s32 base = (cls + 1) * 500;
      return static_cast<u32>(cls == 1 ? base - person->Age() : base - person->YearsOfService());
    }
    default: return 0;
  }
}

void CGeneralList::SortByKey(u32 key, bool descending) { SortPtrListByKey(*this, &KeyOf, key, descending); }

// ---- consorts ----

u32 CWifeList::KeyOf(const CWife* consort, u32 key) {
  switch (key) {
    case 0: return g_World.IndexOf(consort);
    // Years count in tens and the culture term adds 0 to 9, so culture only orders consorts with
    // equal years. Three years with cultures 2 and 5 give 30 + (9 - 3) = 36.
    case 1: {
      u32 value = 10u * consort->YearsMarried();
      if (const CGeneral* husband = consort->Husband()) {
        const int difference = std::abs(husband->OriginCulture() - consort->OriginCulture());
        // The maximum is taken on signed numbers before the cast; a difference of 12 would
        // otherwise turn -3 into a huge unsigned value.
        value += static_cast<u32>(std::max(0, 9 - difference));
      }
      return value;
    }
    default: return 0;
  }
}

void CWifeList::SortByKey(u32 key, bool descending) { SortPtrListByKey(*this, &KeyOf, key, descending); }

// ---- map positions ----

int CMapPointList::CollectWithin(const CMapPoint& centre, int n) {
  if (n == 0) {
    AddCopy(centre);
    return GetCount();
  }
  // The list grows while centre is still being read, so centre must not refer to one of this
  // list's own elements.
  ForEachCellWithin(centre, n, [this](const CMapPoint& p) { AddCopy(p); });
  return GetCount();
}

int CMapPointList::CollectCorners(const CMapPoint& centre, int n) {
  if (n == 0) {
    AddCopy(centre);
    return GetCount();
  }
  if (n > kMaxSteps) return GetCount();  // every corner lies off the map
  // Offsets in doubled x (X = 2x + y mod 2) and in y.
  const int offsets[4][2] = {{-n, -n}, {-n, n}, {n, -n}, {n, n}};
  // Odd rows sit half a cell to the right, and doubling x makes that shift a whole number. From
  // (5, 4) with n = 1, cx is 10; the north-west corner has y = 3 and x = (10 - 1 - 1) / 2 = 4, the
  // north-east one x = (10 + 1 - 1) / 2 = 5.
  const int cx = 2 * centre.x + centre.y % 2;
  for (const auto& offset : offsets) {
    const int y = centre.y + offset[1];
    // This test comes before y % 2, which would be -1 for a negative odd y. A corner off the map
    // is skipped alone; the others are still tried.
    if (y < 0 || y >= kMapHeight) continue;
    const int x = (cx + offset[0] - y % 2) / 2;
    if (x < 0 || x >= kMapWidth) continue;
    const CMapPoint p(static_cast<s16>(x), static_cast<s16>(y));
    if (IsMapPointInMap(p)) AddCopy(p);
  }
  return GetCount();
}

int CMapPointList::CollectArea(const CArea* region) {
  // Emptying comes before the null test, so a null region leaves an empty list and not the old
  // contents.
  RemoveAll();
  if (!region) return 0;
  const u8 index = g_World.IndexOf(region);
  const CWorldMap& map = g_World.Map();
  // The inner loop ends at the first x outside the map, so it relies on each row running unbroken
  // from x = 0.
  for (s16 y = 0; y < kMapHeight; ++y)
    for (s16 x = 0; IsMapXYInMap(x, y); ++x)
      if (map.CellXY(x, y).AreaValue() == index) AddCopy(CMapPoint(x, y));
  return GetCount();
}

int CMapPointList::CollectTerritory(const CNation* nation) {
  RemoveAll();
  const u8 owner = g_World.IndexOf(nation);
  if (owner >= kNationCount) return 0;
  const CWorldMap& map = g_World.Map();
  for (s16 y = 0; y < kMapHeight; ++y) {
    for (s16 x = 0; IsMapXYInMap(x, y); ++x) {
      // The cell names a city and the city names its owner, so a change of owner moves the
      // territory without touching the map. Values from kCityCount up are dropped before the
      // lookup.
      const u8 city = map.CellXY(x, y).TerritoryCityValue();
      if (city < kCityCount && g_World.City(city)->OwnerIndex() == owner) AddCopy(CMapPoint(x, y));
    }
  }
  return GetCount();
}

void CMapPointList::SortByDistance(const CMapPoint& position, bool descending) {
  if (GetCount() < 2) return;
  std::vector<std::pair<CMapPoint, u32>> pairs;
  pairs.reserve(m_points.size());
  // The position is last read here, before the list is emptied, so it may refer to an element of
  // this same list.
  for (const CMapPoint& p : m_points) pairs.emplace_back(p, static_cast<u32>(MapDistance(p, position)));
  ExchangeSortByKey(pairs, descending);
  RemoveAll();
  for (const auto& pair : pairs) AddCopy(pair.first);
}

CMapPoint& CMapPointList::RandomValidPoint(CMapPoint& out) const {
  // Filtering first means a single draw is enough, and none is made when nothing passes. A
  // position listed twice counts twice in the draw.
  CMapPointList valid;
  for (const CMapPoint& p : m_points)
    if (IsMapPointInMap(p)) valid.AddCopy(p);
  if (valid.IsEmpty())
    out = CMapPoint(-1, -1);
  else
    out = valid.GetAt(Random(static_cast<u16>(valid.GetCount())));
  DeleteListItems(valid);
  return out;
}

int CollectMapRing(CMapPointList& list, const CMapPoint& centre, int r) {
  // The list is emptied before centre is read, so centre must not refer to an element of it. A
  // negative r also leaves the list empty.
  DeleteListItems(list);
  if (r < 0) return 0;
  ForEachCellWithin(centre, r, [&](const CMapPoint& p) {
    // The walk covers the whole area and this test keeps its rim. Unlike CollectWithin with n = 0,
    // a ring of 0 around a centre off the map is empty.
    if (MapDistance(p, centre) == r) list.AddCopy(p);
  });
  return list.GetCount();
}
