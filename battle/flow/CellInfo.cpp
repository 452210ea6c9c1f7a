// The battle status bar's text for the cell under the mouse.
#include <cstdio>

#include "battle/Battle.h"
#include "battle/field/WarCell.h"
#include "battle/field/WarField.h"
#include "battle/field/WarTerrain.h"
#include "battle/forces/WarCorps.h"

// Writes a name, or a name with movement and effect values, for one cell. An obstacle, palace or
// house in the picture decides the text first; otherwise the cell's codes do. The buffer is
// emptied at the start, so it stays an empty string when nothing can be named.
void FormatCellText(char* buffer, unsigned size, const CWarCell* cell, const CWarFieldObject* picture) {
  if (buffer == nullptr || size == 0) return;
  buffer[0] = '\0';
  const char* name = nullptr;
  if (picture && picture->Kind() == kWarObjectInstallation) {
    const auto* inst = static_cast<const CWarInstallation*>(picture);
    if (inst->Type() == CWarInstallation::kPalace) name = WarInstallationName(1);
    if (inst->Type() == CWarInstallation::kHouse) name = WarGroundObjectName(10);
  } else if (picture && picture->Kind() == kWarObjectObstacle) {
    name = WarGroundObjectName(WarFieldOfBattle().Cell(picture->Position()).GroundCode());
  }
  if (name) {
    std::snprintf(buffer, size, "%-6s", name);
    return;
  }
  if (cell == nullptr) return;
  const u32 i = cell->InstallationCode();
  const u32 g = cell->GroundCode();
  if ((i >= 1 && i <= 4) || (g >= 1 && g <= 5) || g >= 10) {
    // Ground codes from 10 up share one name, and a ground object goes before an installation on
    // the same cell.
    name = g >= 10 ? WarGroundObjectName(10) : g != 0 ? WarGroundObjectName(g) : WarInstallationName(i);
    if (name) std::snprintf(buffer, size, "%-6s", name);
    return;
  }
  name = g >= 6 ? WarGroundObjectName(g) : WarTerrainName(cell->TerrainCode());
  char movement[8];
  char effect[8];
  // A base cost of 0 is displayed as 2.
  std::snprintf(movement, sizeof movement, "%d", cell->BaseCost() == 0 ? 2 : cell->BaseCost());
  std::snprintf(effect, sizeof effect, "%u", cell->EffectClass(1));
  std::snprintf(buffer, size, "%-6s 이동:%2s 효과:%2s", name ? name : "", movement, effect);
}
