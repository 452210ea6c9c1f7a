// Small maps, nations, cities and units built in memory for the cell-rule, region and path
// tests.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "world/map/CellRules.h"
#include "world/map/PathFinder.h"
#include "world/World.h"

namespace maptest {

// A land type by a letter: '.' plain, 'd' desert, 'f' forest, 'j' jungle, 'w' marsh,
// 'M' mountains, 'L' lake, '~' ocean, 'c' coastal sea, 'r' plain with a river, 'b' bay.
inline u8 LandOfLetter(char c) {
  switch (c) {
    case '.': return kLandPlain;
    case 'd': return kLandDesert;
    case 'f': return kLandForest;
    case 'j': return kLandJungle;
    case 'w': return kLandMarsh;
    case 'M': return kLandMountains;
    case 'L': return kLandLake;
    case '~': return kLandOcean;
    case 'c': return kLandCoastalSea;
    case 'r': return kLandTypeFirstRiver;
    case 'b': return kLandTypeFirstBay;
    default: ADD_FAILURE() << "no land type for " << c; return kLandPlain;
  }
}

// A unit whose movement allowance the test sets.
class CBudgetMover : public CTransportUnit {
 public:
  explicit CBudgetMover(u32 budget) : m_budget(budget) {}
  u32 MovePoints() const override { return m_budget; }

 private:
  u32 m_budget;
};

class CMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    Fill(kLandPlain);
  }

  static CWorldMap& Map() { return g_World.Map(); }
  static CMapCell& At(s16 x, s16 y) { return g_World.Map().CellXY(x, y); }
  static CMapCell& At(const CMapPoint& p) { return At(p.x, p.y); }

  // Every cell inside the map an empty cell of the land type.
  static void Fill(u8 land) {
    for (s16 y = 0; y < kMapHeight; ++y)
      for (s16 x = 0; x < kMapWidth - (y % 2); ++x) {
        CMapCell cell;
        cell.LandTypeAssign(land);
        At(x, y) = cell;
      }
  }

  // Row r of the rows gives the land of the cells (x0 + i, y0 + r), one letter a cell.
  static void Paint(s16 x0, s16 y0, std::initializer_list<std::string> rows) {
    s16 y = y0;
    for (const std::string& row : rows) {
      for (std::size_t i = 0; i < row.size(); ++i) At(static_cast<s16>(x0 + i), y).LandTypeAssign(LandOfLetter(row[i]));
      ++y;
    }
  }

  // Nation n exists (its king is person n).
  static CNation* MakeNation(u8 n) {
    CNation* nation = g_World.Nation(n);
    nation->KingIdField() = n;
    return nation;
  }
  static void MakeTreaty(u8 a, u8 b) {
    g_World.Nation(a)->TreatyTurnsRef(b).Set(10);
    g_World.Nation(b)->TreatyTurnsRef(a).Set(10);
  }
  // City c of owner (80 = none); placed on the map when a point is given.
  static CCity* MakeCity(u8 c, u8 owner, CMapPoint site = CMapPoint()) {
    CCity* city = g_World.City(c);
    city->OwnerNationField() = owner;
    city->Position() = site;
    if (IsMapPointInMap(site)) {
      At(site).FacilityKindAssign(kFacilityCitySite);
      At(site).TerritoryCityAssign(c);
    }
    return city;
  }
  // Person p, a general of city c.
  static CGeneral* MakeGeneral(u16 p, u8 c) {
    CGeneral* person = g_World.General(p);
    person->KindAssign(CGeneral::kKindGeneral);
    person->SetCity(c);
    return person;
  }
  // The unit is in use, led by person p, at the position; registered on its cell when it is
  // a kind that holds the map-object field.
  static CUnit* Place(CUnit* unit, u16 p, const CMapPoint& at) {
    unit->CultureField().Assign(0);
    unit->GeneralField() = p;
    unit->PositionField() = at;
    if (!unit->IsEnvoySpyOrMove() && IsMapPointInMap(at)) {
      u16 id = kUnitIdNone;
      unit->GlobalId(id);
      if (id != kUnitIdNone) At(at).UnitAssign(id);
    }
    return unit;
  }
  // An army of nation n (through city n and person n) with one slot of the branch.
  static CArmyUnit* MakeArmy(u16 index, u8 n, const CMapPoint& at, u8 branch = 0) {
    CArmyUnit* army = g_World.ArmyUnit(index);
    army->TroopSlot(0).BranchField().Assign(branch);
    army->TroopSlot(0).SoldiersField().Assign(100);
    Place(army, n, at);
    return army;
  }
  // Nation n with its city n and person n: the usual owner of a test unit.
  static void MakeSide(u8 n) {
    MakeNation(n);
    MakeCity(n, n);
    MakeGeneral(n, n);
  }

  static u16 CostAt(s16 x, s16 y) { return PathCosts()[x + kMapWidth * y]; }
};

}  // namespace maptest
