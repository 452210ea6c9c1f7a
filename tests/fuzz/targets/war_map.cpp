// The battle field pack "WarMap.zd": the field of a battle built by CWarField::LoadField from the
// layout entry its cell chooses, for battle cells of several kinds of land, facility and
// city; every cell and edge of a field built is then read.
#include "tests/fuzz/FuzzSupport.h"
#include "battle/field/WarField.h"
#include "world/World.h"

namespace {

struct CBattleCell {
  u8 land;
  u8 facility;
  bool city;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CWarField* field = nullptr;
  if (field == nullptr) {
    FuzzSetUpFolders();
    ReconstructWorld();
    field = new CWarField;
  }
  FuzzWriteDataFile(kWarMapFileName, data, size);
  const CMapPoint at(40, 40);
  const CBattleCell cells[] = {{kLandPlain, kFacilityNone, false},   {kLandForest, kFacilityNone, false},
                               {kLandMountains, kFacilityNone, false}, {kLandPlain, kFacilityCitySite, true},
                               {kLandDesert, kFacilityWall, false},  {kLandTypeFirstRiver, kFacilityNone, false}};
  for (const CBattleCell& c : cells) {
    CMapCell& cell = g_World.Map().CellXY(at.x, at.y);
    cell.LandTypeAssign(c.land);
    cell.FacilityKindAssign(c.facility);
    cell.TerritoryCityAssign(c.city ? 0 : kCityCount);
    g_World.City(0)->Position() = c.city ? at : CMapPoint(-1, -1);
    g_World.Battle().Cell() = at;
    if (!field->LoadField()) continue;
    for (int i = 0; i < kWarCellCount; ++i) field->Cell(i);
    for (int y = 0; y < kWarFieldSize; ++y) {
      for (int x = 0; x < kWarFieldSize; ++x) {
        for (u32 d = 0; d < 4; ++d) field->EdgeAt(CMapPoint(static_cast<s16>(x), static_cast<s16>(y)), d);
      }
    }
  }
  field->Clear();
  return 0;
}
