/*
 * Builds the battle field for the world map cell where the battle takes place and answers lookups
 * on its cells, edges and installations. Loading picks a field by the facility, land, style and
 * city of that cell, reads its layout from the map pack and builds it in two passes. The first
 * creates the objects and stores every cell's codes; the second derives costs, marks and edges,
 * and needs the finished object list and the neighbours' terrain. The installation list owns the
 * gate and the palace, and the field's two pointers to them only borrow.
 */
#include "battle/field/WarField.h"

#include <functional>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "battle/field/BattlePack.h"
#include "battle/field/WarTerrain.h"
#include "framework/data/File.h"
#include "world/World.h"

const char kWarMapFileName[] = "WarMap.zd";

namespace {

constexpr char kNoMapFile[] = "マップファイルがありません";

constexpr u8 kInstallationPalace = 1;
constexpr u8 kInstallationLastHouse = 4;
constexpr u8 kInstallationFirstWall = 5;
constexpr u8 kInstallationLastWall = 12;
constexpr u8 kInstallationGate = CWarCell::kInstallationGate;
constexpr u8 kInstallationLast = 15;
constexpr u8 kGroundLastObstacle = 5;
constexpr u8 kGroundFirstHouse = 10;
constexpr u8 kGroundLast = 12;

// The wall directions of the wall pieces 5..12 (bit 0 north, 1 east, 2 south, 3 west).
constexpr u8 kWallDirections[8] = {0x1, 0x3, 0x2, 0x6, 0x4, 0xC, 0x8, 0x9};

// The gate picture's offset by building style.
constexpr CMapPoint kGatePictureOffsets[7] = {{-20, 10}, {-23, 17}, {-23, 11}, {-16, 7},
                                              {-20, 10}, {-13, 8},  {-16, 9}};

// Contact is left open: a new edge 0xA1 loses 0x21 and keeps 0x80.
constexpr u8 kAroundBits = CWarEdge::kOpenToSight | CWarEdge::kPassable;

void MovePicture(CWarFieldObject& object, const CMapPoint& offset) {
  object.PicturePositionField() = AddMapPoints(object.PicturePosition(), offset);
}

}  // namespace

// ---- cells and edges ----

CWarCell& CWarField::SpareCell() const {
  // There is one spare cell, wiped on each call, so anything written to it is lost at the next
  // call and two references to it are the same cell. The blocked cost makes it impassable.
  m_spareCell = CWarCell();
  m_spareCell.BaseCostField() = CWarCell::kBlockedCost;
  return m_spareCell;
}

CMapPoint CWarField::CellPosition(const CWarCell& cell) const {
  const CWarCell* first = m_cells.data();
  // std::less orders pointers even when the cell lies outside the array, as the spare cell does;
  // the built-in comparison promises no order there.
  const std::less<const CWarCell*> before;
  if (before(&cell, first) || !before(&cell, first + kWarCellCount)) return CMapPoint();
  return WarCellPoint(static_cast<int>(&cell - first));
}

CWarEdge& CWarField::EdgeRef(const CMapPoint& p, u32 direction) {
  if (CWarEdge* edge = EdgeAt(p, direction)) return *edge;
  // Zero bits mean neither passable nor open to sight or contact; they are set again on each call
  // because a caller may have written to the spare edge.
  m_spareEdge.bits = 0;
  return m_spareEdge;
}

void CWarField::ClearEdgeBitsAround(const CMapPoint& p, u8 bits) {
  for (u8 d = 0; d < 4; ++d)
    if (CWarEdge* edge = EdgeAt(p, d)) edge->Clear(bits);
}

u8 CWarField::WallDirectionOf(const CMapPoint& p, u32 installationCode) const {
  u8 mark = 0;
  // The odd wall codes have a wall on one side only. The even ones are corners with two, so no
  // single direction fits and they give kWarSameCell.
  if (installationCode == 5 || installationCode == 7 || installationCode == 9 || installationCode == 11)
    mark = CWarEdge::kWall;
  else if (installationCode >= 13 && installationCode <= 16)
    mark = CWarEdge::kGateEdge;
  if (mark == 0) return kWarSameCell;
  for (u8 d = 0; d < 4; ++d) {
    const CWarEdge* edge = EdgeAt(p, d);
    if (edge != nullptr && edge->Has(mark)) return d;
  }
  return kWarSameCell;
}

// ---- objects ----

CWarInstallation* CWarField::FindPalace() const {
  for (CWarInstallation* installation : m_installations)
    if (installation->IsPalace()) return installation;
  return nullptr;
}

CWarInstallation* CWarField::FindGate() const {
  for (CWarInstallation* installation : m_installations)
    if (installation->IsGate()) return installation;
  return nullptr;
}

void CWarField::BurnInstallations(bool extinguish) {
  if (m_gate != nullptr && m_gate->IsBurning()) m_gate->BurnStep(extinguish);
  if (m_palace != nullptr && m_palace->IsBurning()) m_palace->BurnStep(extinguish);
}

// ---- loading ----

void CWarField::Clear() {
  // Both pointers refer to objects in the installation list, so they are dropped before the list
  // deletes them.
  m_palace = nullptr;
  m_gate = nullptr;
  m_installations.DeleteAll();
  m_obstacles.DeleteAll();
  m_rangeList.RemoveAll();
  m_searchQueue.fill(0);
  m_distances.fill(0);
  m_queueHead = 0;
  m_queueTail = 0;
  m_queued.fill(false);
  m_cells.fill(CWarCell());
  m_vertical.fill(CWarEdge());
  m_horizontal.fill(CWarEdge());
  m_fieldType = 0;
  m_landTerrain = 0;
}

bool CWarField::LoadField() {
  // The old field goes before the file is opened, so a failed load leaves an empty field, not the
  // previous one.
  Clear();
  const CMapPoint cell = g_World.Battle().Cell();
  const CWorldMap& map = g_World.Map();
  const bool onMap = IsMapPointInMap(cell);
  u8 style = 0;
  map.StyleAt(cell, style);
  const u8 landType = map.LandTypeAt(cell);
  const u8 facility = onMap ? map.FacilityKindAt(cell) : kFacilityNone;
  const u8 zone = onMap ? map.AreaAt(cell)->CultureZone() : 0;
  const CCity* city = map.CitySiteAt(cell);
  const CWarFieldChoice choice = ChooseWarField(facility, landType, style, zone, city ? city->Defence() : 0);

  CFile file;
  if (!file.Open(kWarMapFileName, CFile::modeRead)) {
    GameMessageBox(kNoMapFile);
    return false;
  }
  std::vector<u8> layout;
  const s32 size = ReadPackEntry(file, choice.fieldType, layout);
  file.Close();
  // BuildFromLayout gets a bare pointer and cannot check the length, so an entry of any other size
  // has to be turned away here.
  if (size != kWarLayoutSize) {
    GameMessageBox(kNoMapFile);
    return false;
  }
  BuildFromLayout(layout.data(), choice);
  // This must follow BuildFromLayout, whose own Clear sets the land terrain back to 0.
  SetLandTerrain(landType);
  return true;
}

void CWarField::BuildFromLayout(const u8* layout, const CWarFieldChoice& choice) {
  Clear();
  m_fieldType = choice.fieldType < kWarFieldTypeCount ? choice.fieldType : 0;
  // The style indexes the seven gate picture offsets, so anything above 6 falls back to 0.
  const u8 style = choice.buildingStyle <= 6 ? choice.buildingStyle : 0;

  // First pass: the objects, and the codes into the cells.
  u32 defence = 0;
  for (int i = 0; i < kWarCellCount; ++i) {
    const u8* record = layout + kWarLayoutRecordSize * i;
    const u8 terrain = record[0] <= kWarTerrainLast ? record[0] : 0;
    const u8 installationCode = record[1] <= kInstallationLast ? record[1] : 0;
    u8 ground = record[2] <= kGroundLast ? record[2] : 0;
    const CMapPoint p = WarCellPoint(i);
    if (installationCode != 0) {
      if (installationCode == kInstallationPalace) defence = choice.palaceDefence;
      if (installationCode == kInstallationGate) defence = choice.gateDefence;
      CWarInstallation* installation = m_installations.AddTail(new CWarInstallation(*this));
      installation->PlaceAt(p);
      installation->SetVariant(installationCode);
      // The variant comes first because it fixes the type, on which the effect of the defence
      // depends. Walls and houses take the value of the last palace or gate met in cell order, or
      // 0 before either.
      installation->SetDefence(defence);
      // The offset is added to the picture position, so PlaceAt must have set it already.
      if (installationCode == kInstallationPalace) MovePicture(*installation, CMapPoint(0, -10));
      if (installationCode == kInstallationGate) MovePicture(*installation, kGatePictureOffsets[style]);
    }
    if (ground >= 1 && ground <= kGroundLastObstacle) {
      CWarObstacle* obstacle = m_obstacles.AddTail(new CWarObstacle);
      obstacle->PlaceAt(p);
      obstacle->SetVariant(ground);
    } else if (ground >= kGroundFirstHouse) {
      // Ground codes 10, 11 and 12 become house variants 2, 3 and 4. The first is always built,
      // the second needs house level 2 and the third level 3.
      const u32 variant = ground - 8u;
      if ((variant == 3 && choice.houseLevel < 2) || (variant == 4 && choice.houseLevel < 3)) {
        // With its code cleared, the cell of a house left out is not blocked in the second pass.
        ground = 0;
      } else {
        CWarInstallation* house = m_installations.AddTail(new CWarInstallation(*this));
        house->PlaceAt(p);
        house->SetVariant(variant);
      }
    }
    m_cells[static_cast<std::size_t>(i)].SetFromLayout(terrain, installationCode, ground, record[3]);
  }

  // Anything the objects' calls did to edges during the first pass is dropped, so the second pass
  // starts from new edges.
  m_vertical.fill(CWarEdge());
  m_horizontal.fill(CWarEdge());

  // Second pass: costs, marks and edges.
  for (int i = 0; i < kWarCellCount; ++i) {
    CWarCell& cell = m_cells[static_cast<std::size_t>(i)];
    const CMapPoint p = WarCellPoint(i);
    cell.OccupantField() = nullptr;
    const u8 terrainClass = WarTerrainClass(cell.TerrainCode());
    // Only the castle and rough bits are taken from the terrain table; desert and water follow
    // from the class further down. The layout's own marks, with the deployment zone, are kept.
    cell.MarksField() |= WarTerrainMark(cell.TerrainCode()) & (CWarCell::kMarkCastle | CWarCell::kMarkRough);

    const u8 ground = cell.GroundCode();
    if ((ground >= 1 && ground <= kGroundLastObstacle) || ground >= kGroundFirstHouse) {
      cell.BaseCostField() = CWarCell::kBlockedCost;
      ClearEdgeBitsAround(p, kAroundBits);
    } else if (ground == CWarCell::kGroundRicePaddy || ground == CWarCell::kGroundGrass) {
      cell.BaseCostField() = 3;
    } else {
      cell.BaseCostField() = static_cast<s8>(terrainClass);
    }

    const u8 code = cell.InstallationCode();
    if (code == kInstallationPalace) m_palace = FindPalace();
    if (code >= kInstallationPalace && code <= kInstallationLastHouse) {
      cell.BaseCostField() = CWarCell::kBlockedCost;
      ClearEdgeBitsAround(p, kAroundBits);
    } else if (code >= kInstallationFirstWall && code <= kInstallationLastWall) {
      const u8 directions = kWallDirections[code - kInstallationFirstWall];
      for (u8 d = 0; d < 4; ++d) {
        if ((directions & (1u << d)) == 0) continue;
        CWarEdge* edge = EdgeAt(p, d);
        if (edge == nullptr) continue;
        edge->Set(CWarEdge::kWall);
        // Piece 6 has directions 0x3, north and east, so both its edges end as 0x18. A south or
        // west wall ends as 0x08. If both neighbours record a wall on their common edge, the later
        // cell decides the side.
        edge->Assign(CWarEdge::kWallSide, d == kWarNorth || d == kWarEast);
        edge->Clear(CWarEdge::kPassable | CWarEdge::kOpenToContact | CWarEdge::kOpenToSight);
      }
    } else if (code == kInstallationGate) {
      CWarEdge* south = EdgeAt(p, kWarSouth);
      if (south != nullptr) south->Set(CWarEdge::kGateEdge);
      m_gate = FindGate();
      // A gate with defence left starts closed (0), one without starts destroyed (2).
      if (m_gate != nullptr) m_gate->SetGateState(m_gate->Defence() > 0 ? 0 : 2);
      // With this bit clear IsWallOnSide is true southward and false northward: a line of fire may
      // leave through the closed gate but not enter, except that crossbows never pass and fire
      // archers always do.
      if (south != nullptr) south->Clear(CWarEdge::kWallSide);
    }

    if (terrainClass == kWarClassDesert) {
      cell.MarksField() |= CWarCell::kMarkDesert;
      // The desert and water costs are set last and replace any cost given by the ground or an
      // installation.
      cell.BaseCostField() = 3;
    } else if (terrainClass == kWarClassWater) {
      cell.MarksField() |= CWarCell::kMarkWater;
      cell.BaseCostField() = 0;
      for (u8 d = 0; d < 4; ++d) {
        CMapPoint q = p;
        if (!StepWarCell(q, d)) continue;
        const u8 neighbourClass = WarTerrainClass(Cell(q).TerrainCode());
        // StepWarCell succeeded, so the edge exists. Only contact is closed between water and
        // land; the passable bit stays, so IsEdgePassable can still accept the edge when contact
        // is ignored.
        if (neighbourClass != kWarClassWater) EdgeAt(p, d)->Clear(CWarEdge::kOpenToContact);
      }
    }
  }
}
