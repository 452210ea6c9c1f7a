#include <gtest/gtest.h>

#include <vector>

#include "world/Queries.h"
#include "world/World.h"

namespace {

using Ints = std::vector<int>;

// A small world: nation 0 (a player) holds cities 0 and 2, nation 1 holds city 1, city 3 is
// unowned; nation 2 does not exist.
//
// Persons: 1 the king in city 0 (its lord); 2 a general in city 0, acted, incited, agriculture,
// tutor of 5; 3 a general of city 0 leading army 0, which city 0 has sent out, recruiting;
// 4 a free person with city 1 standing on it; 5 a son of the king, 5 years old, no city;
// 6 waiting for his debut; 7 a general, the lord of city 1; 8 a son of the king, 4 years old;
// 9 a general in city 2.
class QueriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    w.ResetNations(0);
    w.ResetCities(0);
    w.ResetPersons(0);
    w.ResetWives(0);
    w.ResetDaughters(0);
    w.ResetArmyUnits(0);
    w.ResetTransportUnits(0);
    w.ResetWorkUnits(0);
    w.ResetAmbassadorUnits(0);
    w.ResetSpyUnits(0);
    w.ResetMoveUnits(0);
    w.ResetCaravanUnits(0);
    w.ResetMigrationUnits(0);
    w.ResetRoads(0);
    w.ResetWalls(0);
    CMapCell plain;
    plain.LandTypeAssign(2);
    w.Map().Cells().fill(plain);
    w.YearField() = 1200;

    w.Nation(0)->KingIdField() = 1;
    w.Nation(1)->KingIdField() = 7;
    w.AddPlayerNation(w.Nation(0));
    MakeCity(0, 0, 10, 10);
    MakeCity(1, 1, 20, 10);
    MakeCity(2, 0, 30, 10);
    MakeCity(3, kNationCount, 40, 10);

    Person(1, CGeneral::kKindKing, 0, true);
    CGeneral* p2 = Person(2, CGeneral::kKindGeneral, 0, true);
    p2->SetActed(true);
    p2->SetIncited(true);
    p2->GainSpecialty(0);
    CGeneral* p3 = Person(3, CGeneral::kKindGeneral, 0, false);
    p3->GainSpecialty(5);
    CGeneral* p4 = Person(4, CGeneral::kKindFree, 1, false);
    p4->PositionField() = w.City(1)->Position();
    CGeneral* p5 = Person(5, CGeneral::kKindChild, kCityCount, false);
    p5->FatherField() = 1;
    p5->SetBirthYear(1196);
    p5->SetTutor(2);
    Person(6, CGeneral::kKindAwaitingDebut, kCityCount, false);
    Person(7, CGeneral::kKindGeneral, 1, true);
    CGeneral* p8 = Person(8, CGeneral::kKindChild, kCityCount, false);
    p8->FatherField() = 1;
    p8->SetBirthYear(1197);
    Person(9, CGeneral::kKindGeneral, 2, true);

    // Army 0 led by person 3, sent out of city 0.
    SendOut(Unit(w.ArmyUnit(0), 3), 0);
  }

  CCity* MakeCity(u32 i, u32 owner, s16 x, s16 y) {
    CCity* c = w.City(i);
    c->Position() = CMapPoint(x, y);
    c->OwnerNationField() = static_cast<u8>(owner);
    if (owner < kNationCount) w.Nation(owner)->AddCity(c);
    w.CityList().AddTail(c);
    return c;
  }

  CGeneral* Person(u32 i, u8 kind, u32 city, bool inGenerals) {
    CGeneral* p = w.General(i);
    p->KindAssign(kind);
    p->SetCity(city);
    p->SetBirthYear(1170);
    if (inGenerals) w.City(city)->AddGeneral(p, false);
    return p;
  }

  template <class T>
  T* Unit(T* unit, u16 leader) {
    unit->CultureField().Assign(0);
    unit->GeneralField() = leader;
    u16 id = kUnitIdNone;
    w.General(leader)->SetUnit(unit->GlobalId(id));
    return unit;
  }
  void SendOut(CUnit* unit, u32 city) { w.City(city)->AddUnit(unit); }

  template <class List>
  static Ints Indexes(const List& list) {
    Ints out;
    for (const auto* p : list) out.push_back(g_World.IndexOf(p));
    return out;
  }
  static Ints Ids(const CUnitList& list) {
    Ints out;
    for (const CUnit* u : list) {
      u16 id = 0;
      out.push_back(u->GlobalId(id));
    }
    return out;
  }
  template <class List>
  static Ints TableIndexes(const List& list) {
    Ints out;
    for (const auto* u : list) out.push_back(u->Index());
    return out;
  }

  CWorld& w = g_World;
};

// ---- persons ----

TEST_F(QueriesTest, PersonFlagWords) {
  const u32 sp0 = PersonQuerySpecialty(0);
  const u32 sp5 = PersonQuerySpecialty(5);
  const struct {
    u32 flags;
    Ints persons;
  } cases[] = {
      {0x29, {1, 2, 3, 7, 9}},             // in use, generals or kings
      {9, {2, 3, 7, 9}},
      {17, {4}},
      {129, {5, 8}},
      {0x5, {6}},
      {0x3, {}},                           // in use and a free record: nothing
      {0x41, {}},                          // bit 6 selects nothing
      {0x101, {1, 7, 9}},                  // lords
      {265, {7, 9}},                       // lords who are generals
      {0x200001, {3}},                     // his unit is sent out
      {0x204001, {3}},                     // ... and he recruits
      {0x200009, {3}},
      {0x400001, {1, 2, 7, 9}},            // among the generals
      {0x800001, {1, 2, 4, 7, 9}},         // in the city: the generals' list, or on its position
      {0x1000001, {3}},                    // leads a unit
      {0x2000001, {1, 3, 4, 5, 6, 7, 8, 9}},  // not acted
      {0x4000001, {2}},                    // incited
      {0x8000001, {5}},                    // a king's son of 3, 5 or 7
      {0x10000009, {3, 7, 9}},             // tutors no child
      {1 | sp0 | sp5, {2, 3}},             // either specialty
      {9 | sp0, {2}},
      {0x2000009 | sp0, {}},
  };
  CGeneralList list;
  for (const auto& c : cases) {
    EXPECT_EQ(list.Collect(c.flags), static_cast<int>(c.persons.size())) << std::hex << c.flags;
    EXPECT_EQ(Indexes(list), c.persons) << std::hex << c.flags;
  }
  // Flags 0 keep every record, free ones included.
  EXPECT_EQ(list.Collect(0), kPersonCount);
}

TEST_F(QueriesTest, PersonFiltersOfNationCityAndPositions) {
  CGeneralList list;
  // The king's sons have no city: they take their father's nation.
  EXPECT_EQ(list.Collect(1, w.Nation(0)), 6);
  EXPECT_EQ(Indexes(list), (Ints{1, 2, 3, 5, 8, 9}));
  list.Collect(1, w.Nation(1));
  EXPECT_EQ(Indexes(list), (Ints{4, 7}));
  list.Collect(1, nullptr, w.City(0));
  EXPECT_EQ(Indexes(list), (Ints{1, 2, 3}));

  CMapPointList points;
  points.AddCopy(CMapPoint(99, 99));
  points.AddCopy(w.City(1)->Position());
  list.Collect(1, nullptr, nullptr, &points);
  EXPECT_EQ(Indexes(list), (Ints{4}));

  // A chain of fathers that loops ends with no nation.
  w.General(8)->FatherField() = 8;
  list.Collect(1, w.Nation(0));
  EXPECT_EQ(Indexes(list), (Ints{1, 2, 3, 5, 9}));
}

TEST_F(QueriesTest, PersonsInCityAndOfNation) {
  CGeneralList list;
  const struct {
    u32 flags;
    Ints persons;
  } cases[] = {
      {1, {1, 2, 3}},          // the generals first, then the leaders of the units sent out
      {9, {2, 3}},
      {0x400001, {1, 2}},      // bit 22 alone: the generals only
      {0x200001, {3}},         // bit 21 alone: the leaders only
      {0x600001, {}},          // both: both sources, and both requirements
      {0x2000001, {1, 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(list.CollectInCity(w.City(0), c.flags), static_cast<int>(c.persons.size())) << std::hex << c.flags;
    EXPECT_EQ(Indexes(list), c.persons) << std::hex << c.flags;
  }

  // An unowned city gives nothing, whoever stands in it.
  w.City(3)->AddGeneral(w.General(20), false);
  w.General(20)->KindAssign(CGeneral::kKindGeneral);
  list.AddTail(w.General(1));
  EXPECT_EQ(list.CollectInCity(w.City(3), 0), 0);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.CollectInCity(nullptr, 0), 0);

  EXPECT_EQ(list.CollectOfNation(w.Nation(0), 9), 3);
  EXPECT_EQ(Indexes(list), (Ints{2, 3, 9}));
  EXPECT_EQ(list.CollectOfNation(nullptr, 9), 0);

  list.RemoveAll();
  for (u32 i : {0u, 1u, 2u, 3u}) list.AddTail(w.General(i));
  EXPECT_EQ(list.CountNotActed(), 2);  // 1 and 3; 0 is free, 2 has acted
}

TEST_F(QueriesTest, RelativesAndSons) {
  CGeneralList list;
  list.CollectRelatives(w.General(1), 1);
  EXPECT_EQ(Indexes(list), (Ints{5, 8}));
  list.CollectRelatives(w.General(5), 1);
  EXPECT_EQ(Indexes(list), (Ints{1, 8}));  // father and brother
  EXPECT_EQ(list.CollectRelatives(w.General(1), 1, w.Nation(1)), 0);
  list.CollectNonRelatives(w.General(1), 0x29);
  EXPECT_EQ(Indexes(list), (Ints{2, 3, 7, 9}));  // never the person himself

  list.CollectLinkedTo(w.General(1), 0);
  EXPECT_EQ(Indexes(list), (Ints{5, 8}));
  w.General(8)->SetActed(true);
  list.CollectLinkedTo(w.General(1), 0x2000001);
  EXPECT_EQ(Indexes(list), (Ints{5}));
  EXPECT_EQ(list.CollectLinkedTo(nullptr, 0), 0);
}

// ---- consorts and daughters ----

TEST_F(QueriesTest, ConsortAndDaughterFlagWords) {
  CWife* w1 = w.Wife(1);
  w1->StateAssign(CWife::kStateMarried);
  w1->SetHusband(1);
  w1->PregnancyAssign(2);
  w1->SetExpectsSon(true);
  CWife* w2 = w.Wife(2);
  w2->StateAssign(CWife::kStateMarried);
  w2->SetHusband(2);
  CWife* w3 = w.Wife(3);
  w3->StateAssign(1);
  w3->SetExpectsDaughter(true);

  const struct {
    u32 flags;
    Ints consorts;
  } consorts[] = {
      {1, {1, 2, 3}}, {5, {1, 2}}, {9, {1}}, {17, {2, 3}}, {33, {1}}, {65, {3}}, {3, {}},
  };
  CWifeList wives;
  for (const auto& c : consorts) {
    wives.Collect(c.flags);
    EXPECT_EQ(Indexes(wives), c.consorts) << c.flags;
  }
  EXPECT_EQ(wives.Collect(2), kWifeCount - 3);
  EXPECT_EQ(wives.Collect(0), kWifeCount);
  wives.Collect(1, nullptr, w.General(1));
  EXPECT_EQ(Indexes(wives), (Ints{1}));
  wives.Collect(1, w.Nation(0));
  EXPECT_EQ(Indexes(wives), (Ints{1, 2}));
  EXPECT_EQ(wives.Collect(1, w.Nation(1)), 0);

  const auto daughter = [&](u32 i, u32 state, u32 mother) {
    w.Daughter(i)->StateAssign(state);
    w.Daughter(i)->SetMother(mother);
  };
  daughter(1, CDaughter::kStateGrown, 1);
  daughter(2, CDaughter::kStateChild, 2);
  daughter(3, CDaughter::kStateChild, 3);
  const struct {
    u32 flags;
    Ints daughters;
  } daughters[] = {{1, {1, 2, 3}}, {3, {1}}, {5, {2, 3}}, {7, {1, 2, 3}}};
  CDaughterList list;
  for (const auto& c : daughters) {
    list.Collect(c.flags);
    EXPECT_EQ(Indexes(list), c.daughters) << c.flags;
  }
  EXPECT_EQ(list.Collect(0), kDaughterCount);
  list.Collect(1, nullptr, w.General(1));
  EXPECT_EQ(Indexes(list), (Ints{1}));
  list.Collect(1, nullptr, nullptr, w.Wife(2));
  EXPECT_EQ(Indexes(list), (Ints{2}));
  list.Collect(1, w.Nation(0));
  EXPECT_EQ(Indexes(list), (Ints{1, 2}));  // daughter 3's mother has no husband
}

// ---- units ----

class UnitQueriesTest : public QueriesTest {
 protected:
  void SetUp() override {
    QueriesTest::SetUp();
    w.ArmyUnit(0)->PositionField() = CMapPoint(12, 10);
    w.Map().CellXY(12, 10).LandTypeAssign(8);  // a lake
    Unit(w.ArmyUnit(1), 2)->SetStandingOrder();
    w.ArmyUnit(2)->GeneralField() = 2;  // a free record that names a leader
    Unit(w.WorkUnit(0), 7)->SetWorkLeft(5);
    Unit(w.WorkUnit(1), 2)->SetActedBit();
    SendOut(Unit(w.SpyUnit(0), 9), 2);
    w.SpyUnit(0)->PositionField() = kSpot;
    Unit(w.SpyUnit(1), 9)->PositionField() = kSpot;  // inside its city
    SendOut(Unit(w.CaravanUnit(0), 7), 1);
    w.CaravanUnit(0)->SetOriginCity(w.General(7)->CityIndex());  // a caravan's home is its origin
    Unit(w.MigrationUnit(0), 2);
  }

  static constexpr CMapPoint kSpot{31, 11};
};

TEST_F(UnitQueriesTest, UnitFlagWords) {
  const struct {
    u32 flags;
    Ints ids;
  } cases[] = {
      {0x1, {0, 1, 1000, 1001, 2000, 2001, 3000, 4000}},
      {0x201, {1, 1000, 1001, 2001, 4000}},   // inside the home city, every kind
      {0x401, {0, 2000, 3000}},               // sent out
      {0x5, {1000, 1001}},                    // work units only
      {0x3, {0, 1}},
      {0x801, {0, 1, 1001, 2000, 2001, 3000, 4000}},  // work units without a job; others pass
      {0x1001, {0, 1000, 1001, 2000, 2001, 3000, 4000}},
      {0x2001, {0, 1, 1000, 2000, 2001, 3000, 4000}},
      {0x305, {1000, 1001, 4000}},
      {0x2201, {1, 1000, 2001, 4000}},
  };
  CUnitList list;
  for (const auto& c : cases) {
    EXPECT_EQ(list.CollectAll(c.flags), static_cast<int>(c.ids.size())) << std::hex << c.flags;
    EXPECT_EQ(Ids(list), c.ids) << std::hex << c.flags;
  }
  EXPECT_EQ(list.CollectAll(0), kUnitIdNone);

  // With an owner or a home city only units in use count: army 2 names a leader of city 0.
  list.CollectAll(0, w.Nation(0));
  EXPECT_EQ(Ids(list), (Ints{0, 1, 1001, 2000, 2001, 4000}));
  list.CollectAll(0, nullptr, w.City(0));
  EXPECT_EQ(Ids(list), (Ints{0, 1, 1001, 4000}));
  list.CollectAll(0x201, w.Nation(1));
  EXPECT_EQ(Ids(list), (Ints{1000}));
}

TEST_F(UnitQueriesTest, KindCollectors) {
  CArmyUnitList armies;
  const struct {
    u32 flags;
    Ints armies;
  } armyCases[] = {{1, {0, 1}}, {3, {0}}, {5, {1}}, {9, {0}}, {0xD, {}}};
  for (const auto& c : armyCases) {
    armies.Collect(c.flags);
    EXPECT_EQ(TableIndexes(armies), c.armies) << c.flags;
  }
  EXPECT_EQ(armies.Collect(1, w.Nation(1)), 0);
  EXPECT_EQ(armies.Collect(1, nullptr, w.City(0)), 2);

  CWorkUnitList work;
  const struct {
    u32 flags;
    Ints units;
  } workCases[] = {{1, {0, 1}}, {0x11, {0}}, {3, {}}, {5, {0, 1}}, {9, {}}};
  for (const auto& c : workCases) {
    work.Collect(c.flags);
    EXPECT_EQ(TableIndexes(work), c.units) << c.flags;
  }
  work.Collect(1, w.Nation(1));
  EXPECT_EQ(TableIndexes(work), (Ints{0}));

  CSpyUnitList spies;
  spies.Collect(3);
  EXPECT_EQ(TableIndexes(spies), (Ints{1}));
  spies.Collect(5);
  EXPECT_EQ(TableIndexes(spies), (Ints{0}));
  spies.CollectInCityAt(kSpot);
  EXPECT_EQ(TableIndexes(spies), (Ints{0}));  // the one inside does not count

  CCaravanUnitList caravans;
  caravans.Collect(5, w.Nation(1));
  EXPECT_EQ(TableIndexes(caravans), (Ints{0}));
  EXPECT_EQ(caravans.Collect(3), 0);

  CMigrationUnitList migrations;
  migrations.Collect(7);  // bits other than 0 mean nothing here
  EXPECT_EQ(TableIndexes(migrations), (Ints{0}));
  EXPECT_EQ(migrations.Collect(0), kMigrationCount);

  SendOut(Unit(w.EnvoyUnit(0), 9), 2);
  w.EnvoyUnit(0)->PositionField() = kSpot;
  Unit(w.MoveUnit(0), 9)->PositionField() = kSpot;
  CAmbassadorUnitList envoys;
  envoys.CollectInCityAt(kSpot);
  EXPECT_EQ(TableIndexes(envoys), (Ints{0}));
  CMoveUnitList moves;
  EXPECT_EQ(moves.CollectInCityAt(kSpot), 0);
  EXPECT_EQ(moves.Collect(3), 1);
}

TEST_F(UnitQueriesTest, SentOutBusyAndLed) {
  Unit(w.WorkUnit(2), 7)->SetWorkLeft(3);
  SendOut(w.WorkUnit(2), 1);
  SendOut(Unit(w.WorkUnit(3), 7), 1);  // no job
  SendOut(Unit(w.EnvoyUnit(0), 9), 2);
  SendOut(Unit(w.TransportUnit(0), 20), 3);  // out of an unowned city

  CWorkUnitList busy;
  EXPECT_EQ(busy.CollectBusySentOut(w.City(1)), 1);
  EXPECT_EQ(TableIndexes(busy), (Ints{2}));
  EXPECT_EQ(busy.CollectBusySentOut(nullptr), 0);

  CUnitList list;
  list.CollectSentOut();
  EXPECT_EQ(Ids(list), (Ints{0, 3000, 1002, 1003, 2000, 1500}));

  list.RemoveAll();
  list.AddTail(w.ArmyUnit(0));
  list.AddTail(w.ArmyUnit(2));  // free
  CUnit* leaderless = w.TransportUnit(1);
  leaderless->CultureField().Assign(1);
  list.AddTail(leaderless);
  EXPECT_EQ(list.CountLed(), 1);
}

// ---- nations, cities, roads, walls, culture items, products ----

TEST_F(QueriesTest, NationAndCityFlagWords) {
  CNationList nations;
  const struct {
    u32 flags;
    Ints nations;
  } nationCases[] = {{1, {0, 1}}, {3, {0}}, {5, {1}}, {6, {}}};
  for (const auto& c : nationCases) {
    nations.Collect(c.flags);
    EXPECT_EQ(Indexes(nations), c.nations) << c.flags;
  }
  EXPECT_EQ(nations.Collect(0), kNationCount);

  w.Map().Cell(w.City(1)->Position()).AreaAssign(5);
  w.City(2)->SetStyle(3);
  CCityList cities;
  const struct {
    u32 flags;
    const CNation* owner;
    const CArea* region;
    u32 style;
    Ints cities;
  } cityCases[] = {
      {1, nullptr, nullptr, 7, {0, 1, 2, 3}},
      {3, nullptr, nullptr, 7, {0, 1, 2}},
      {5, nullptr, nullptr, 7, {3}},
      {1, w.Nation(0), nullptr, 7, {0, 2}},
      {0, nullptr, w.Area(5), 7, {1}},
      {1, nullptr, nullptr, 3, {2}},
      {1, nullptr, nullptr, 0, {0, 1, 3}},
  };
  for (const auto& c : cityCases) {
    cities.Collect(c.flags, c.owner, c.region, c.style);
    EXPECT_EQ(Indexes(cities), c.cities) << c.flags << " " << c.style;
  }
  EXPECT_EQ(cities.Collect(4), kCityCount - 3);  // unowned, placed or not
  EXPECT_EQ(cities.Collect(0), kCityCount);

  cities.CollectNear(1, CMapPoint(20, 10), 20);
  EXPECT_EQ(Indexes(cities), (Ints{0, 1, 2}));
  cities.CollectNear(0, CMapPoint(20, 10), 19);
  EXPECT_EQ(Indexes(cities), (Ints{1}));  // placed cities only
}

TEST_F(QueriesTest, RoadsWallsCultureItemsProducts) {
  w.Road(3)->SetOwner(0);
  w.Road(7)->SetOwner(1);
  w.Wall(2)->SetOwner(1);
  CRoadList roads;
  roads.Collect(1);
  EXPECT_EQ(Indexes(roads), (Ints{3, 7}));
  roads.Collect(1, w.Nation(1));
  EXPECT_EQ(Indexes(roads), (Ints{7}));
  EXPECT_EQ(roads.Collect(0), kRoadCount);
  CWallList walls;
  walls.Collect(1);
  EXPECT_EQ(Indexes(walls), (Ints{2}));
  EXPECT_EQ(walls.Collect(1, w.Nation(0)), 0);

  for (u32 item : {4u, 9u, 12u}) w.Nation(0)->GiveCultureItem(item);
  w.City(0)->CultureItemSlotField(0) = 30;
  w.City(0)->CultureItemSlotField(3) = 12;
  w.City(0)->CultureItemSlotField(5) = 9;
  CCultureItemList items;
  items.Collect(w.Nation(0), nullptr);
  EXPECT_EQ(Indexes(items), (Ints{4, 9, 12}));
  items.Collect(nullptr, w.City(0));
  EXPECT_EQ(Indexes(items), (Ints{9, 12, 30}));
  items.Collect(w.Nation(0), w.City(0));
  EXPECT_EQ(Indexes(items), (Ints{9, 12}));
  EXPECT_EQ(items.Collect(nullptr, nullptr), kCultureItemCount);

  CProductList products;
  EXPECT_EQ(products.CollectAll(), kProductCount);
  EXPECT_EQ(products.GetAt(30), w.Product(30));
}

}  // namespace
