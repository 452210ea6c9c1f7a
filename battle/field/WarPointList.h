// A list of field positions that owns its elements, each a copy of the position given: the
// cell sets of the deployment, the battle's computer player and the toolbar.
#pragma once
#include <vector>

#include "world/map/MapPoint.h"

class CWarField;

class CWarPointList {
 public:
  int GetCount() const { return static_cast<int>(m_points.size()); }
  bool IsEmpty() const { return m_points.empty(); }
  // The position at i (0-based); the caller keeps i within the list.
  const CMapPoint& GetAt(int i) const { return m_points[static_cast<std::size_t>(i)]; }
  auto begin() const { return m_points.begin(); }
  auto end() const { return m_points.end(); }

  void AddTailCopy(const CMapPoint& p) { m_points.push_back(p); }
  void AddHeadCopy(const CMapPoint& p) { m_points.insert(m_points.begin(), p); }
  // Appends copies of the other list's positions.
  void AppendAll(const CWarPointList& other);
  // Unlinks and frees the position at i; nothing for an i outside the list.
  void RemoveAtAndFree(int i);
  void RemoveAll() { m_points.clear(); }

  // Empties the list, then adds row by row (y outer, x inner) every cell of the field in the
  // deployment zone, with no occupant when freeOnly. In a siege only castle-interior cells
  // stay. The count.
  int CollectZoneCells(const CWarField& field, u8 zone, bool freeOnly);

 private:
  std::vector<CMapPoint> m_points;
};
