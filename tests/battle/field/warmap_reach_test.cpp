// Every layout of the generated "WarMap.zd" with land on it: a corps of branch 0 entering by
// each entry zone reaches the middle and, on a city site, the gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/field/search_fixture.h"
#include "tools/datagen/battle/WarMapWriter.h"

namespace {

constexpr int kFirstCityLayout = 71;
constexpr int kLastCityLayout = 91;
constexpr u8 kMiddleZone = 15;

using WarMapReachTest = FieldSearchTest;

// The first free cell of the zone in row order, land before water; (-1, -1) for none.
CMapPoint ZoneCell(const CWarField& field, u8 zone) {
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < kWarCellCount; ++i) {
      const CWarCell& cell = field.Cell(i);
      if (cell.Zone() == zone && !cell.IsImpassable() && cell.Occupant() == nullptr && cell.IsWater() == (pass == 1))
        return WarCellPoint(i);
    }
  return CMapPoint(-1, -1);
}

}  // namespace

TEST_F(WarMapReachTest, EveryEntryZoneReachesTheMiddleAndTheGate) {
  std::vector<std::string> failures;
  int land = 0;
  int gateChecks = 0;
  for (int type = 0; type < kWarMapLayouts; ++type) {
    const std::vector<u8> layout = GenerateWarLayout(kDefaultWarMapSeed, type);
    bool hasLand = false;
    for (int i = 0; i < kWarCellCount; ++i)
      if ((layout[static_cast<std::size_t>(4 * i + 3)] & CWarCell::kMarkWater) == 0) hasLand = true;
    if (!hasLand) continue;
    ++land;
    const bool city = type >= kFirstCityLayout && type <= kLastCityLayout;
    m_day.RemoveAll();
    m_armies.DeleteAll();
    SetSiege(city);
    CWarFieldChoice choice;
    choice.fieldType = static_cast<u8>(type);
    choice.houseLevel = 3;
    choice.palaceDefence = city ? 300 : 0;
    choice.gateDefence = city ? 200 : 0;
    m_field->BuildFromLayout(layout.data(), choice);
    const CMapPoint middle = ZoneCell(*m_field, kMiddleZone);
    if (!IsInsideWarField(middle)) {
      failures.push_back("layout " + std::to_string(type) + ": no middle cell");
      continue;
    }
    if (city && m_field->Gate() == nullptr) failures.push_back("layout " + std::to_string(type) + ": no gate");
    for (u8 zone : {1, 2, 4, 8}) {
      const CMapPoint at = ZoneCell(*m_field, zone);
      const std::string where = "layout " + std::to_string(type) + " zone " + std::to_string(zone);
      if (!IsInsideWarField(at)) {
        failures.push_back(where + ": no free cell");
        continue;
      }
      m_day.RemoveAll();
      m_armies.DeleteAll();
      CWarCorps* corps = One(true, 0, at, 10);
      corps->SetFlag(CWarCorps::kAboardMask, m_field->Cell(at).IsWater() ? 1 : 0);
      m_field->DistanceMap(*corps, middle);
      if (m_field->Distance(at) == CWarField::kUnreached) failures.push_back(where + ": the middle is not reached");
      if (city && m_field->Gate() != nullptr) {
        m_field->DistanceMapTo(*corps, *m_field->Gate());
        // 4094 would read a cell whose only step toward the gate is impassable.
        if (m_field->Distance(at) >= 4094) failures.push_back(where + ": the gate is not reached");
        ++gateChecks;
      }
      m_field->Cell(at).OccupantField() = nullptr;
    }
  }
  EXPECT_EQ(land, kWarMapLayouts - 1);  // all but the open sea
  EXPECT_EQ(gateChecks, 4 * (kLastCityLayout - kFirstCityLayout + 1));
  EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);
}
