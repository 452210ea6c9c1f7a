// Work units on the unit tests' small world: a leader of chosen ability, a cell of the home
// city's territory with its land and facility, and the jobs' messages.
#pragma once
#include <string>

#include "units/work/WorkUnit.h"
#include "units/unit_fixture.h"

class WorkTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    LoadNumberedMessages({1040, 1041, 1042, 1045, 1046, 1047, 1048, 1051, 1134, 1135, 1136, 1137, 1138, 1140,
                          1142, 1144, 2168, 2169, 2170, 2171, 2218, 2219, 2220, 2221, 2222, 2223, 2224, 9000,
                          9001, 9002, 9003, 9005});
    MakePlayer(m_nation);
    for (u8 t = 0; t < CCity::kTechCount; ++t) m_city->TechLevelField(t) = 20;
    m_city->GoldField() = 10000;
  }

  enum Skill { kLeast, kMaster };

  // Person i of the home city with the leader's abilities: the least able (every proficiency
  // 1, politics and battle 1, no specialty) or a master (10, 100, all four specialties).
  static CGeneral* Builder(u16 i, CCity* city, Skill skill) {
    CGeneral* p = MakeGeneral(i, city, skill == kMaster ? 100 : 1, skill == kMaster ? 100 : 1);
    for (u32 g = 0; g < 4; ++g) {
      p->SetProficiency(g, skill == kMaster ? 10 : 1);
      if (skill == kMaster)
        p->GainSpecialty(g);
      else
        p->LoseSpecialty(g);
    }
    p->SetActed(false);
    return p;
  }
  // Work unit i led by the person, out on the map at the point.
  static CWorkUnit* Worker(u16 i, CGeneral* leader, const CMapPoint& at) {
    CWorkUnit* unit = g_World.WorkUnit(i);
    unit->Launch(at, leader);
    return unit;
  }
  // The cell belongs to the city's territory, with the land and the facility (14 none).
  static CMapPoint Land(const CMapPoint& p, u8 land, CCity* city, u8 facility = kFacilityNone) {
    CMapCell& cell = At(p);
    cell.LandTypeAssign(land);
    cell.FacilityKindAssign(facility);
    cell.FacilityLevelAssign(facility == kFacilityNone ? 0 : 1);
    cell.TerritoryCityAssign(city ? g_World.IndexOf(city) : kTerritoryCityNone);
    return p;
  }
  static std::string Status(const CWorkUnit* unit) {
    char text[64];
    unit->WorkStatusText(text, sizeof text);
    return text;
  }
};
