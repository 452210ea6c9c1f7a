// Typed pointer lists: ordered sequences of pointers to records of the world's tables.
// A list never owns the records it names.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "world/MapPoint.h"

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
  bool Remove(const T* p) {
    auto it = std::find(m_items.begin(), m_items.end(), p);
    if (it == m_items.end()) return false;
    m_items.erase(it);
    return true;
  }
  T* GetAt(int i) const { return i >= 0 && i < GetCount() ? m_items[static_cast<std::size_t>(i)] : nullptr; }
  void InsertAt(int i, T* p) { m_items.insert(m_items.begin() + std::clamp(i, 0, GetCount()), p); }

  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }
  std::vector<T*>& Items() { return m_items; }
  const std::vector<T*>& Items() const { return m_items; }

 private:
  std::vector<T*> m_items;
};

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

using CNationList = CTypedPtrList<CNation>;
using CCityList = CTypedPtrList<CCity>;
using CGeneralList = CTypedPtrList<CGeneral>;
using CWifeList = CTypedPtrList<CWife>;
using CDaughterList = CTypedPtrList<CDaughter>;
using CUnitList = CTypedPtrList<CUnit>;
using CArmyUnitList = CTypedPtrList<CArmyUnit>;
using CWorkUnitList = CTypedPtrList<CWorkUnit>;
using CAmbassadorUnitList = CTypedPtrList<CAmbassadorUnit>;
using CSpyUnitList = CTypedPtrList<CSpyUnit>;
using CMoveUnitList = CTypedPtrList<CMoveUnit>;
using CCaravanUnitList = CTypedPtrList<CCaravanUnit>;
using CMigrationUnitList = CTypedPtrList<CMigrationUnit>;
using CRoadList = CTypedPtrList<CRoad>;
using CWallList = CTypedPtrList<CWall>;
using CCultureItemList = CTypedPtrList<CCultureItem>;
using CProductList = CTypedPtrList<CProduct>;

// A list of map positions that owns its elements.
class CMapPointList {
 public:
  void AddCopy(const CMapPoint& p) { m_points.push_back(p); }
  void RemoveAll() { m_points.clear(); }
  int GetCount() const { return static_cast<int>(m_points.size()); }
  bool IsEmpty() const { return m_points.empty(); }
  const CMapPoint& GetAt(int i) const { return m_points[static_cast<std::size_t>(i)]; }
  CMapPoint& GetAt(int i) { return m_points[static_cast<std::size_t>(i)]; }
  auto begin() const { return m_points.begin(); }
  auto end() const { return m_points.end(); }

 private:
  std::vector<CMapPoint> m_points;
};

inline void DeleteListItems(CMapPointList& list) { list.RemoveAll(); }
