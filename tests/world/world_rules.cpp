// The world rules: random abilities, a new general, a city from settlers and the neighbour of
// a cell.
#include <gtest/gtest.h>

#include <cstdint>

#include "units/transport/MigrationUnit.h"
#include "units/MoveUnit.h"
#include "world/city/city_fixture.h"
#include "world/WorldRules.h"

namespace {

// A small world for the rules: nation 0 owns city 0, where one general stands in person record 0.
// The chronicle starts empty, so tests can read the events they cause from index 0, and the
// messages loaded here supply the texts of those events.
class WorldRulesTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    g_World.Chronicle().Clear();
    LoadNumberedMessages({231, 9200, 9258});
    m_nation = MakeNation(0);
    m_city = MakeCity(0, m_nation, CMapPoint(50, 50));
    MakeGeneral(0, m_city);
  }

  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
};

// ---- abilities ----

TEST_F(WorldRulesTest, RandomAbilityStaysWithinItsBoundsOverManySeeds) {
  struct Setting {
    u8 scholarship;
    bool university;
    u32 level;
  };
  // The settings run from no scholarship and level 0 up to 200 in both, with and without the
  // university title, so that low results meet the floor of 10 and high ones the falls from 90
  // upward.
  const Setting settings[] = {{0, false, 0}, {60, false, 80}, {200, false, 200}, {200, true, 200}, {30, true, 0}};
  bool fellFromAbove = false;
  for (const Setting& s : settings) {
    m_city->TechLevelField(CCity::kTechScholarship) = s.scholarship;
    m_city->SetTitle(CCity::kTechScholarship, s.university);
    for (u32 seed = 1; seed <= 3000; ++seed) {
      SeedRandom(seed);
      const u32 v = RandomAbility(m_city, s.level);
      EXPECT_GE(v, 10u);
      // 90..99 falls to 84..93 and 100 or more to 69..98: never 99 or more.
      EXPECT_LE(v, 98u);
      // Only a fall from 100 or more can give 98, since 90..99 ends at 93 at most. Seeing it once
      // shows that the high branch was reached and that the upper bound is exact.
      fellFromAbove |= v == 98;
    }
  }
  EXPECT_TRUE(fellFromAbove);
}

TEST_F(WorldRulesTest, TroopAptitudesAndSpecialtyCounts) {
  m_city->TechLevelField(CCity::kTechNavigation) = 200;  // 5 from the level alone
  for (u32 seed = 1; seed <= 500; ++seed) {
    SeedRandom(seed);
    // The result stops at 4 although the level alone would give 5, so the seed makes no
    // difference.
    EXPECT_EQ(RandomTroopAptitude(m_city, CCity::kTechNavigation), 4u);
    // This test sets no level for art, so the aptitude comes from the fixture's own level and
    // stays at 2 or below.
    const u32 plain = RandomTroopAptitude(m_city, CCity::kTechArt);
    EXPECT_LE(plain, 2u);
    const u32 n = SpecialtyCount();
    EXPECT_GE(n, 1u);
    EXPECT_LE(n, 4u);
  }
  EXPECT_EQ(HighestTechLevel(m_city, CCity::kTechArt, CCity::kTechNavigation, CCity::kTechCrafts), 200u);
}

// ---- a new general ----

TEST_F(WorldRulesTest, ANewGeneralOnAFullPersonTableChangesNothing) {
  // Fills the free records, leaving no room for a new person. The checksum is taken afterwards so
  // that this filling does not count as a change.
  for (u32 i = 0; i < kPersonCount; ++i)
    if (g_World.General(i)->IsFreeSlot()) g_World.General(i)->KindAssign(CGeneral::kKindFree);
  const std::uint64_t before = g_World.Checksum();
  const u32 state = RandomState();
  EXPECT_EQ(CreateNewGeneral(m_city), nullptr);
  EXPECT_EQ(g_World.Checksum(), before);
  // The full table is noticed before the first draw, so a failed call does not disturb a seeded
  // sequence.
  EXPECT_EQ(RandomState(), state);
}

TEST_F(WorldRulesTest, ANewGeneralDrawsInItsOrderUnderAFixedSeed) {
  m_city->TechLevelField(CCity::kTechMedicine) = 90;      // mortality 2 less
  m_city->TechLevelField(CCity::kTechAgriculture) = 120;  // politics level
  m_city->TechLevelField(CCity::kTechWeapons) = 40;       // battle level
  m_city->TechLevelField(CCity::kTechArt) = 200;          // wits level
  m_city->TechLevelField(CCity::kTechScholarship) = 60;
  m_city->TechLevelField(CCity::kTechTactics) = 80;

  // The first draws, made again by hand in the order the rule makes them.
  SeedRandom(777);
  const u32 season = Random(6);
  // The compiler may make these two draws in either order, but both have the same bound and are
  // added, so the sum is the same. The range is 20 to 38 years.
  const u32 years = 20u + Random(10) + Random(10);
  const u32 mortalityDraw = Random(8);
  const u32 politics = RandomAbility(m_city, 120);
  // The level passed is the 80 of tactics, not the 40 of weapons. It has to match what the rule
  // uses, or this draw and those after it would differ from the person's.
  const u32 battle = RandomAbility(m_city, 80);
  const u32 wits = RandomAbility(m_city, 200);

  // Going back to the seed makes the rule repeat the draws taken by hand above.
  SeedRandom(777);
  CGeneral* person = CreateNewGeneral(m_city);
  ASSERT_NE(person, nullptr);
  EXPECT_EQ(person, g_World.General(1));  // the first free record
  EXPECT_EQ(person->Id(), CGeneral::kIdMadeInPlay);
  EXPECT_EQ(person->OriginAreaIndex(), 0);
  EXPECT_EQ(person->BirthSeason(), season);
  EXPECT_EQ(person->BirthYear(), 1200 - years);
  // Medicine takes 2 off without going below 0: a draw of 7 gives 5, a draw of 1 gives 0.
  u32 mortality = mortalityDraw > 2 ? mortalityDraw - 2 : 0;
  if (person->Age() >= 30 && mortality == 7) mortality = 6;
  EXPECT_EQ(person->Mortality(), mortality);
  EXPECT_EQ(person->Politics(), politics);
  EXPECT_EQ(person->Battle(), battle);
  EXPECT_EQ(person->Wits(), wits);
  EXPECT_TRUE(person->IsFree());
  EXPECT_EQ(person->Loyalty(), 0);
  EXPECT_EQ(person->Merit(), 0);
  EXPECT_EQ(person->CityIndex(), CGeneral::kNoCity);
  EXPECT_EQ(person->ServiceYear(), CGeneral::kNotInService);
  // He belongs to no city yet but stands on the cell of the city he was made for.
  EXPECT_EQ(person->Position(), m_city->Position());
  EXPECT_EQ(person->FatherIndex(), CGeneral::kNoPerson);
  EXPECT_EQ(person->GrandfatherIndex(), CGeneral::kNoPerson);
  EXPECT_EQ(person->TutorIndex(), CGeneral::kNoPerson);
  EXPECT_FALSE(person->IsIncited() || person->IsSonInLaw());
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(person->Proficiency(i), 1);
  EXPECT_STRNE(person->Name(), "");

  // The draws after the abilities, as this seed gives them.
  EXPECT_EQ(person->TroopAptitude(0), 2);
  EXPECT_EQ(person->TroopAptitude(1), 1);
  EXPECT_EQ(person->TroopAptitude(2), 3);
  EXPECT_EQ(person->TroopAptitude(3), 1);
  EXPECT_EQ(person->Talents(), 0x0081);  // agriculture and charge
  EXPECT_EQ(person->Personality(), 3);
  EXPECT_EQ(person->TroopType(), 2);

  // The same seed, the same person.
  const std::uint64_t sum = g_World.Checksum();
  // Frees record 1 so that it is the first free one again. The face is put back to 0 as well, so
  // that both runs start alike and the checksums can be compared.
  person->Reset();
  person->FaceField() = 0;
  SeedRandom(777);
  ASSERT_EQ(CreateNewGeneral(m_city), person);
  EXPECT_EQ(g_World.Checksum(), sum);
}

TEST_F(WorldRulesTest, APersonalityByTheFirstRuleThatApplies) {
  CGeneral* p = g_World.General(3);
  p->Reset();
  p->KindAssign(CGeneral::kKindFree);
  p->PoliticsField() = 90;
  p->BattleField() = 90;
  p->WitsField() = 90;
  // Above 150 in all: 3 whenever the first draw is not 0.
  for (u32 seed = 1; seed <= 200; ++seed) {
    SeedRandom(seed);
    // Looks ahead at the first draw, then seeds again so that RandomPersonality meets the same
    // one. The abilities add up to 270, so a first draw of 1 must give 3; after a 0 only the range
    // 0 to 7 is checked.
    const bool odd = Random(2) != 0;
    SeedRandom(seed);
    const u32 personality = RandomPersonality(p);
    if (odd) {
      EXPECT_EQ(personality, 3u);
    }
    EXPECT_LE(personality, 7u);
  }
}

// ---- a city from settlers ----

class NewCityTest : public WorldRulesTest {
 protected:
  // The base set-up has to come first, since it makes the home city changed here. The home city's
  // values are what the new city inherits, chosen so that halving, rounding down and the floor of
  // 20 each show in a result.
  void SetUp() override {
    WorldRulesTest::SetUp();
    m_city->TechLevelField(CCity::kTechAgriculture) = 10;
    m_city->TechLevelField(CCity::kTechHerding) = 30;
    m_city->TechLevelField(CCity::kTechArchitecture) = 101;
    m_city->TechLevelField(CCity::kTechArt) = 200;
    // This is the limit on the new city's troops: 4000 / 4 + 10 * 300 is already 4000 before the
    // leader's battle ability counts, so the 3000 here decide.
    m_city->SoldiersField() = 3000;
    // The top byte is set so that the test can see it dropped: the new city gets 0x00F0F3.
    m_city->BranchesField() = 0xFF00F0F3u;
    m_city->ConscriptionRef().Set(1);
    m_city->StyleField() = 4;
    // Slot 0: an item of kind 3 goes along; slot 1: one of kind 4 stays.
    g_World.CultureItem(10)->AttributesField() = 3;
    g_World.CultureItem(11)->AttributesField() = 4;
    m_city->CultureItemSlotField(0) = 10;
    m_city->CultureItemSlotField(1) = 11;
    m_leader = MakeGeneral(5, m_city, 81, 40, 50);
    m_leader->MeritField().Assign(100);
    m_unit = g_World.MigrationUnit(0);
    m_unit->GoldField() = 4000;
    m_unit->FoodField() = 7000;
    // Names the base class so that its Launch runs, whatever the migration unit defines itself.
    // The unit then stands on the site with its leader, as founding a city requires.
    m_unit->CUnit::Launch(m_site, m_leader);
  }

  CGeneral* m_leader = nullptr;
  CMigrationUnit* m_unit = nullptr;
  CMapPoint m_site = CMapPoint(70, 60);
};

TEST_F(NewCityTest, TheSettlersFoundACity) {
  // A move unit waiting on the site steps aside.
  CGeneral* waiting = MakeGeneral(6, m_city);
  CMoveUnit* mover = g_World.MoveUnit(0);
  mover->Launch(m_site, waiting);
  CCity* city = g_World.City(5);

  // Holds back what the call writes to stderr. GetCapturedStderr ends the capture, and its text is
  // dropped.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(NewCityFromMigration(city, m_unit));
  testing::internal::GetCapturedStderr();

  EXPECT_EQ(city->OwnerNation(), m_nation);
  EXPECT_EQ(city->Position(), m_site);
  // The city must be reachable from its map cell, from its nation's list and from the world's
  // list. Find gives a position in the list, so 0 or more means it is there.
  EXPECT_EQ(Map().CitySiteAt(m_site), city);
  EXPECT_GE(m_nation->Cities().Find(city), 0);
  EXPECT_GE(g_World.CityList().Find(city), 0);
  // Both divisions round down: 81 / 2 is 40 and 101 / 10 is 10.
  EXPECT_EQ(city->Defence(), 40 + 10);  // politics / 2, architecture / 10
  EXPECT_EQ(city->Scale(), 1);
  // Halved, and the higher of agriculture and herding raised to 20.
  EXPECT_EQ(city->TechLevel(CCity::kTechAgriculture), 5);
  EXPECT_EQ(city->TechLevel(CCity::kTechHerding), 20);
  EXPECT_EQ(city->TechLevel(CCity::kTechArchitecture), 50);
  EXPECT_EQ(city->TechLevel(CCity::kTechArt), 100);
  EXPECT_EQ(city->CultureItemSlot(0), 10);
  EXPECT_EQ(city->CultureItemSlot(1), CCity::kNoCultureItem);
  for (u32 i = 2; i < CCity::kCultureSlots; ++i) EXPECT_EQ(city->CultureItemSlot(i), CCity::kNoCultureItem);
  EXPECT_EQ(city->Branches(), 0x00F0F3u);
  EXPECT_TRUE(city->Conscription());
  EXPECT_EQ(city->Style(), 4);
  EXPECT_EQ(city->Titles(), 0);
  EXPECT_EQ(city->Gold(), 4000);
  EXPECT_EQ(city->Food(), 7000);
  // min(gold / 4 + 10 × (battle + 300), the home city's troops).
  EXPECT_EQ(city->Soldiers(), 3000);
  EXPECT_EQ(city->ProductStock(3), 0);
  EXPECT_FALSE(city->IsDelegated());
  EXPECT_STRNE(city->Name(), "");
  EXPECT_TRUE(city->IsInTerritory(m_site));

  // Founding uses up the unit: its record is free again, and the leader passes from the unit to
  // the new city as its lord.
  EXPECT_FALSE(m_unit->IsUsed());
  EXPECT_EQ(m_leader->City(), city);
  EXPECT_EQ(city->Lord(), m_leader);
  EXPECT_EQ(m_leader->Merit(), 255);
  EXPECT_EQ(m_leader->UnitId(), kUnitIdNone);
  // The waiting unit is moved off the site, not disbanded.
  EXPECT_NE(mover->Position(), m_site);
  EXPECT_TRUE(mover->IsUsed());

  // The event for the world comes first and carries no nation; the second, of kind 2, follows it.
  const CChronicleEvent* world = g_World.Chronicle().Event(0);
  const CChronicleEvent* own = g_World.Chronicle().Event(1);
  EXPECT_STREQ(world->Text(), "M9200");
  EXPECT_EQ(world->Kind(), 1);
  EXPECT_EQ(world->NationCode(), CChronicleEvent::kNoNation);
  EXPECT_STREQ(own->Text(), "M9258");
  EXPECT_EQ(own->Kind(), 2);
}

TEST_F(NewCityTest, AFloorOfTwentyOnlyWhenBothAreLow) {
  // 20 is not below the floor, so herding keeps its halved 15 and neither level is raised.
  m_city->TechLevelField(CCity::kTechAgriculture) = 40;  // 20 after halving
  m_city->TechLevelField(CCity::kTechHerding) = 30;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(NewCityFromMigration(g_World.City(5), m_unit));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_World.City(5)->TechLevel(CCity::kTechAgriculture), 20);
  EXPECT_EQ(g_World.City(5)->TechLevel(CCity::kTechHerding), 15);
}

// Each refusal must come before the first write, which the equal checksums show: a target already
// in play, a missing city, a missing unit and a unit that was not launched.
TEST_F(NewCityTest, WithoutSettlersOrAFreeRecordNothingChanges) {
  const std::uint64_t before = g_World.Checksum();
  EXPECT_FALSE(NewCityFromMigration(m_city, m_unit));  // a city in play
  EXPECT_FALSE(NewCityFromMigration(nullptr, m_unit));
  EXPECT_FALSE(NewCityFromMigration(g_World.City(5), nullptr));
  EXPECT_FALSE(NewCityFromMigration(g_World.City(5), g_World.MigrationUnit(1)));  // not in use
  EXPECT_EQ(g_World.Checksum(), before);
}

// ---- neighbour cells ----

TEST(NeighbourCellOrOpposite, TheNeighbourOrTheOppositeOne) {
  using D = CCornerDirection;
  struct Case {
    CMapPoint from;
    D d;
    CMapPoint to;
  };
  // The row decides the step: from even row 10 south-west is x - 1, from odd row 11 it keeps x.
  // Only the first choice is checked against the map edge, so the result can itself lie outside
  // and a caller has to test it before using it as a cell.
  const Case cases[] = {
      {{10, 10}, D::SouthWest, {9, 11}},   {{10, 10}, D::NorthWest, {9, 9}},
      {{10, 10}, D::SouthEast, {10, 11}},  {{10, 10}, D::NorthEast, {10, 9}},
      {{10, 11}, D::SouthWest, {10, 12}},  {{10, 11}, D::NorthWest, {10, 10}},
      {{10, 11}, D::SouthEast, {11, 12}},  {{10, 11}, D::NorthEast, {11, 10}},
      {{0, 10}, D::SouthWest, {0, 9}},     // off the left edge: north-east instead
      {{0, 0}, D::NorthWest, {0, 1}},      // off the top: south-east
      {{249, 11}, D::SouthEast, {249, 10}},  // x 250 lies outside: north-west
      {{0, 224}, D::SouthEast, {-1, 223}},  // off the bottom: north-west, itself off the map
      {{0, 0}, D::NorthEast, {-1, 1}},     // both outside: the opposite one all the same
      {{248, 10}, D::SouthEast, {248, 11}},
  };
  for (const Case& c : cases) {
    const CMapPoint p = NeighbourCellOrOpposite(c.from, c.d);
    EXPECT_EQ(p, c.to) << c.from.x << "," << c.from.y << " " << static_cast<int>(c.d) << " gave " << p.x << ","
                       << p.y;
  }
  // A value past 3 is taken modulo 4.
  EXPECT_EQ(NeighbourCellOrOpposite(CMapPoint(10, 10), static_cast<D>(7)), CMapPoint(10, 9));
}

TEST(CultureRegions, OneNameTable) {
  EXPECT_STREQ(CultureRegionName(0), "일본");
  EXPECT_STREQ(CultureRegionName(6), "서유럽");
  // Past the last name the result is an empty text, not a null pointer.
  EXPECT_STREQ(CultureRegionName(7), "");
}

}  // namespace
