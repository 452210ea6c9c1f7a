// Typed pointer lists: ordered sequences of pointers to records of the world's tables, the
// one sort that orders any of them by an integer key, the random picks, and the lists of map
// positions with their geometric collectors. A pointer list never owns the records it names.
//
// The lists keep their nodes in one array: appending, position access, the search and the
// removal of the first match behave as the game's doubly linked lists did, in the same order.
// The collectors that fill record lists from the world's tables are defined in Queries.cpp;
// their flag words are in Queries.h.
#pragma once
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "world/map/MapPoint.h"
#include "world/Values.h"

class CArea;
class CNation;
class CCity;
class CGeneral;
class CWife;
class CDaughter;
class CUnit;
class CArmyUnit;
class CWorkUnit;
class CAmbassadorUnit;
class CSpyUnit;
class CMoveUnit;
class CCaravanUnit;
class CMigrationUnit;
class CRoad;
class CWall;
class CCultureItem;
class CProduct;
class CMapPointList;
class CCityPlan;

template <class T>
class CTypedPtrList {
 public:
  void AddTail(T* p) { m_items.push_back(p); }
  void RemoveAll() { m_items.clear(); }
  int GetCount() const { return static_cast<int>(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }
  // 0-based position of the first node holding the element, -1 when absent.
  int Find(const T* p) const {
    auto it = std::find(m_items.begin(), m_items.end(), p);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
  }
  // Removes the first node holding the element; true when it was there.
  bool Remove(const T* p) {
    auto it = std::find(m_items.begin(), m_items.end(), p);
    if (it == m_items.end()) return false;
    m_items.erase(it);
    return true;
  }
  // The element at position i (0-based); null past either end.
  T* GetAt(int i) const { return i >= 0 && i < GetCount() ? m_items[static_cast<std::size_t>(i)] : nullptr; }
  // Inserts before position i; a position past the end appends, one before 0 prepends.
  void InsertAt(int i, T* p) { m_items.insert(m_items.begin() + std::clamp(i, 0, GetCount()), p); }

  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }
  std::vector<T*>& Items() { return m_items; }
  const std::vector<T*>& Items() const { return m_items; }

 private:
  std::vector<T*> m_items;
};

// ---- the exchange sort shared by every list sort ----

// Bubble sort of (element, key) pairs: each pass runs up to the last exchange of the pass
// before; neighbours are exchanged only when strictly out of order (ascending: the first key
// greater; descending: the first key smaller), so equal keys keep their order.
template <class E>
void ExchangeSortByKey(std::vector<std::pair<E, u32>>& pairs, bool descending) {
  std::size_t limit = pairs.size();
  while (limit > 1) {
    std::size_t lastExchange = 0;
    for (std::size_t i = 1; i < limit; ++i) {
      const u32 a = pairs[i - 1].second;
      const u32 b = pairs[i].second;
      if (descending ? a < b : a > b) {
        std::swap(pairs[i - 1], pairs[i]);
        lastExchange = i;
      }
    }
    limit = lastExchange;
  }
}

// Sorts the list in place by key(element, argument), an unsigned 32-bit value computed once
// per element; a list of fewer than two elements is left as it is.
template <class T, class KeyFunction>
void SortPtrListByKey(CTypedPtrList<T>& list, KeyFunction key, u32 argument, bool descending) {
  if (list.GetCount() < 2) return;
  std::vector<std::pair<T*, u32>> pairs;
  pairs.reserve(static_cast<std::size_t>(list.GetCount()));
  for (T* p : list) pairs.emplace_back(p, static_cast<u32>(key(p, argument)));
  ExchangeSortByKey(pairs, descending);
  list.RemoveAll();
  for (const auto& pair : pairs) list.AddTail(pair.first);
}

// The same with a key of the element alone.
template <class T, class KeyFunction>
void SortPtrListByItemKey(CTypedPtrList<T>& list, KeyFunction key, bool descending) {
  SortPtrListByKey(list, [&key](T* p, u32) { return static_cast<u32>(key(p)); }, 0, descending);
}

// ---- list helpers ----

// Removes the first node holding the element; true when it was there.
template <class T>
bool RemoveListItem(CTypedPtrList<T>& list, const std::type_identity_t<T>* element) {
  return list.Remove(element);
}

// The element at position Random(count); null for an empty list (and no draw).
template <class T>
T* RandomListItem(const CTypedPtrList<T>& list) {
  if (list.IsEmpty()) return nullptr;
  return list.GetAt(Random(static_cast<u16>(list.GetCount())));
}

// ---- the typed lists ----

// Collectors empty their list first unless told otherwise, scan their table in index order and
// return the list's count. A null record filter means any.

class CNationList : public CTypedPtrList<CNation> {
 public:
  int Collect(u32 flags);
};

class CCityList : public CTypedPtrList<CCity> {
 public:
  // Key 0 defence; 1..10 the level of technology 0..9; 11 gold; 12 food; 13 soldiers;
  // 14 wounded; 15 the total of the ten levels; any other key 0.
  static u32 KeyOf(const CCity* city, u32 key);
  void SortByKey(u32 key, bool descending);

  // The city nearest to the position, skipping the given city and every city standing on the
  // position itself; the first of equals wins; null when none is left.
  CCity* NearestTo(const CMapPoint& position, const CCity* skip) const;
  // The same, skipping the cities on the position and those of the exclusion list.
  CCity* NearestToExcept(const CMapPoint& position, const CCityList& exclusion) const;
  // For a list of two or more cities: the city nearest to the given city among the owned
  // cities other than it whose owner is neither nation a nor nation b; null when none.
  CCity* NearestForeign(const CCity* city, const CNation* a, const CNation* b) const;
  // The first city of the list that is placed and stands on the position, or null.
  CCity* CityAt(const CMapPoint& position) const;
  // A city not owned by the nation (any city with a null nation), drawn with Random(count);
  // null when there is none.
  CCity* RandomPick(const CNation* nation) const;
  // Fills the list with the cities of the world's city list (at most 80) in ascending order
  // of their distance from the position; equal distances keep the world list's order.
  int CollectByDistance(const CMapPoint& position);

  // City flags (Queries.h); the owner, the region and the building style (7 = any).
  int Collect(u32 flags, const CNation* owner = nullptr, const CArea* region = nullptr, u32 style = 7);
  // The placed cities that pass the flags within a distance of n from the position.
  int CollectNear(u32 flags, const CMapPoint& position, int n);
};

class CGeneralList : public CTypedPtrList<CGeneral> {
 public:
  // Key 0 politics; 1 battle; 2 wits; 3 loyalty; 4 merit; 5 the sum of the three abilities;
  // 6 the standing class toward the king; 7 the rank value: 0 for the king, (class + 1) × 500
  // − age for class 1, (class + 1) × 500 − years of service for any other class; any other
  // key 0.
  static u32 KeyOf(const CGeneral* person, u32 key);
  void SortByKey(u32 key, bool descending);

  // Person flags (Queries.h); the nation, the city and a list of positions one of which he
  // stands on.
  int Collect(u32 flags, const CNation* nation = nullptr, const CCity* city = nullptr,
              const CMapPointList* points = nullptr);
  // For an owned city: the persons of its list of generals and the leaders of the units it
  // has sent out that pass the flags; bit 22 alone scans only the generals, bit 21 alone only
  // the leaders, otherwise both, generals first.
  int CollectInCity(const CCity* city, u32 flags);
  // The same over every city of the nation's city list, city by city.
  int CollectOfNation(const CNation* nation, u32 flags);
  int CollectRelatives(const CGeneral* person, u32 flags, const CNation* nation = nullptr);
  int CollectNonRelatives(const CGeneral* person, u32 flags, const CNation* nation = nullptr);
  // The persons whose father is the given person.
  int CollectLinkedTo(const CGeneral* person, u32 flags);
  // The persons of the list in use who have not acted this season.
  int CountNotActed() const;
};

class CWifeList : public CTypedPtrList<CWife> {
 public:
  // Key 0 the consort's index; 1 10 × the years of her marriage + max(0, 9 − |her husband's
  // culture − hers|), the second term only with a husband; any other key 0.
  static u32 KeyOf(const CWife* consort, u32 key);
  void SortByKey(u32 key, bool descending);

  int Collect(u32 flags, const CNation* husbandNation = nullptr, const CGeneral* husband = nullptr);
};

class CDaughterList : public CTypedPtrList<CDaughter> {
 public:
  int Collect(u32 flags, const CNation* fatherNation = nullptr, const CGeneral* father = nullptr,
              const CWife* mother = nullptr);
};

class CUnitList : public CTypedPtrList<CUnit> {
 public:
  // All 4080 unit records in id order. With an owner or a home city given only units in use
  // are kept.
  int CollectAll(u32 flags, const CNation* owner = nullptr, const CCity* home = nullptr);
  // Every unit of the lists of units sent out of the owned cities of the world's city list.
  int CollectSentOut();
  // The units of the list in use that have a leader.
  int CountLed() const;
};

class CArmyUnitList : public CTypedPtrList<CArmyUnit> {
 public:
  int Collect(u32 flags, const CNation* owner = nullptr, const CCity* home = nullptr);
};

class CWorkUnitList : public CTypedPtrList<CWorkUnit> {
 public:
  int Collect(u32 flags, const CNation* owner = nullptr, const CCity* home = nullptr);
  // The work units with a job among the units the city has sent out.
  int CollectBusySentOut(const CCity* city);
};

class CAmbassadorUnitList : public CTypedPtrList<CAmbassadorUnit> {
 public:
  int Collect(u32 flags, const CNation* owner = nullptr, const CCity* home = nullptr);
  // The units in use, sent out of their home city, that stand at the position.
  int CollectInCityAt(const CMapPoint& position);
};

class CSpyUnitList : public CTypedPtrList<CSpyUnit> {
 public:
  int Collect(u32 flags, const CNation* owner = nullptr, const CCity* home = nullptr);
  int CollectInCityAt(const CMapPoint& position);
};

class CMoveUnitList : public CTypedPtrList<CMoveUnit> {
 public:
  int Collect(u32 flags, const CNation* owner = nullptr, const CCity* home = nullptr);
  int CollectInCityAt(const CMapPoint& position);
};

class CCaravanUnitList : public CTypedPtrList<CCaravanUnit> {
 public:
  int Collect(u32 flags, const CNation* owner = nullptr, const CCity* home = nullptr);
};

class CMigrationUnitList : public CTypedPtrList<CMigrationUnit> {
 public:
  int Collect(u32 flags, const CNation* owner = nullptr, const CCity* home = nullptr);
};

class CRoadList : public CTypedPtrList<CRoad> {
 public:
  int Collect(u32 flags, const CNation* owner = nullptr);
};

class CWallList : public CTypedPtrList<CWall> {
 public:
  int Collect(u32 flags, const CNation* owner = nullptr);
};

class CCultureItemList : public CTypedPtrList<CCultureItem> {
 public:
  // The items held by the nation and by the city.
  int Collect(const CNation* nation, const CCity* city);
};

class CProductList : public CTypedPtrList<CProduct> {
 public:
  int CollectAll();
};

// The computer player's working records of cities, one turn long (ai/CityPlan.h).
class CCityPlanList : public CTypedPtrList<CCityPlan> {};

// ---- lists of map positions ----

// A list of map positions that owns its elements: each is a copy of the position given.
class CMapPointList {
 public:
  // Appends a copy of the position.
  void AddCopy(const CMapPoint& p) { m_points.push_back(p); }
  void RemoveAll() { m_points.clear(); }
  int GetCount() const { return static_cast<int>(m_points.size()); }
  bool IsEmpty() const { return m_points.empty(); }
  const CMapPoint& GetAt(int i) const { return m_points[static_cast<std::size_t>(i)]; }
  CMapPoint& GetAt(int i) { return m_points[static_cast<std::size_t>(i)]; }
  auto begin() const { return m_points.begin(); }
  auto end() const { return m_points.end(); }

  // Appends, without emptying, every cell on the map within a distance of n from the centre,
  // column by column from the smallest x and within a column from the smallest y; n = 0
  // appends the centre alone, on the map or not. Returns the count.
  int CollectWithin(const CMapPoint& centre, int n);
  // Appends the cells on the map reached by n straight steps in each diagonal direction,
  // north-west, south-west, north-east, south-east; n = 0 appends the centre. Returns the count.
  int CollectCorners(const CMapPoint& centre, int n);
  // Fills the list with every cell of the region, row by row from y = 0 and within a row from
  // x = 0. Returns the count.
  int CollectArea(const CArea* region);
  // Fills the list, in the same order, with every cell in the territory of a city the nation
  // owns. Returns the count.
  int CollectTerritory(const CNation* nation);
  // Stable sort by the distance from the position.
  void SortByDistance(const CMapPoint& position, bool descending);
  // One of the list's positions on the map, drawn with Random(count), into out; (-1, -1) when
  // none lies on the map. Returns out.
  CMapPoint& RandomValidPoint(CMapPoint& out) const;

 private:
  std::vector<CMapPoint> m_points;
};

// Frees every element of the list and empties it.
inline void DeleteListItems(CMapPointList& list) { list.RemoveAll(); }

// Fills the list with the cells on the map at a distance of exactly r from the centre, in the
// order of CMapPointList::CollectWithin; the caller frees them with DeleteListItems. Returns
// the count.
int CollectMapRing(CMapPointList& list, const CMapPoint& centre, int r);
