/*
 * Grows, trims and refills a list of positions; the zone refill reads cells from the given field
 * but the siege state from the global battle.
 */
#include "battle/field/WarPointList.h"

#include "battle/field/WarField.h"
#include "world/World.h"

void CWarPointList::AppendAll(const CWarPointList& other) {
  // A vector may not insert a range of its own elements, so appending to itself goes through a
  // copy.
  if (&other == this) {
    const std::vector<CMapPoint> copy = m_points;
    m_points.insert(m_points.end(), copy.begin(), copy.end());
    return;
  }
  m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.end());
}

void CWarPointList::RemoveAtAndFree(int i) {
  if (i < 0 || i >= GetCount()) return;
  // Later positions move down one, so an index loop must stay at i after removing.
  m_points.erase(m_points.begin() + i);
}

int CWarPointList::CollectZoneCells(const CWarField& field, u8 zone, bool freeOnly) {
  m_points.clear();
  const bool siege = (g_World.Battle().Flags() & CBattle::kSiegeMask) != 0;
  for (int i = 0; i < kWarCellCount; ++i) {
    const CWarCell& cell = field.Cell(i);
    if (cell.Zone() != zone) continue;
    if (freeOnly && cell.Occupant() != nullptr) continue;
    if (siege && !cell.IsCastleInterior()) continue;
    m_points.push_back(WarCellPoint(i));
  }
  return GetCount();
}
