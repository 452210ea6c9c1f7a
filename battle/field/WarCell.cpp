/*
 * Judges edges and cells for movement, fire and combat from the bits and codes stored in them.
 * Both edge tests answer false for a null edge, so a caller can hand on the result of an edge
 * lookup unchecked. The terrain factor also depends on the world's season and, on water, on the
 * corps standing in the cell.
 */
#include "battle/field/WarCell.h"

#include "battle/field/WarGeometry.h"
#include "battle/field/WarTerrain.h"
#include "battle/forces/WarCorps.h"
#include "world/World.h"

bool IsEdgePassable(const CWarEdge* edge, bool ignoreContact) {
  if (edge == nullptr) return false;
  return edge->Has(CWarEdge::kPassable) && !edge->Has(CWarEdge::kBurning) &&
         (ignoreContact || edge->Has(CWarEdge::kOpenToContact));
}

bool IsWallOnSide(const CWarEdge* edge, u32 direction) {
  if (edge == nullptr) return false;
  const bool northOrEast = direction == kWarNorth || direction == kWarEast;
  // This tells something only where a wall or gate is marked: on a new edge the bit is clear, so
  // south and west give true.
  return edge->Has(CWarEdge::kWallSide) == northOrEast;
}

u8 CWarCell::EffectClass(u32 purpose) const {
  const bool marsh = m_terrain > kWarTerrainMarshFirst;
  const u8 season = g_World.Season();
  switch (purpose) {
    case 0:
    case 2:
      if (m_installation == kInstallationGate) return 1;
      if (IsWater()) {
        // Ships fight by their general's navy aptitude.
        if (m_occupant == nullptr || m_occupant->Kind() != kWarObjectCorps) return 2;
        const u8 aptitude = static_cast<const CWarCorps*>(m_occupant)->Aptitude(3);
        // Aptitudes 0 and 1 give 1, 2 and 3 give 2, and 4 or more give 3; for example (3 + 2) / 2
        // = 2.
        return static_cast<u8>(((aptitude <= 4 ? aptitude : 4) + 2) / 2);
      }
      if (m_ground == kGroundRicePaddy || marsh) return 3;
      return 2;
    case 1:
      if (m_installation == kInstallationGate) return 1;
      if (IsWater()) return 2;
      if (m_ground == kGroundRicePaddy || marsh) return 3;
      return 2;
    case 5: {
      static constexpr u8 kPaddy[6] = {2, 2, 2, 1, 3, 2};
      static constexpr u8 kGrass[6] = {2, 2, 2, 2, 3, 2};
      if (m_ground == kGroundRicePaddy) return season < 6 ? kPaddy[season] : 2;
      if (m_ground == kGroundGrass) return season < 6 ? kGrass[season] : 2;
      return marsh || IsWater() ? 1 : 2;
    }
    case 6:
      if (season == 3) return m_ground == kGroundRicePaddy || m_ground == kGroundGrass ? 1 : 3;
      return 3;
    default: return 3;
  }
}
