// The person record's links to the other records: city, nation (with the bounded walk of a
// child's fathers), king, unit, origin, the links by index, age and service, the id search,
// the ranking among all generals, and the one-bit assigners.
#include <gtest/gtest.h>

#include <string>

#include "world/text/message_fixture.h"

namespace {

using namespace smallworld;

class PersonLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    h = BuildRoyalHouses();
  }
  CRoyalHouses h;
};

TEST_F(PersonLinks, FreeSlotAndSpareRecordAnswerNone) {
  for (CGeneral* p : {g_World.General(5), g_World.General(kPersonCount)}) {
    ASSERT_FALSE(p->IsInUse());
    p->SetCity(0);  // even with a city byte
    EXPECT_EQ(p->City(), nullptr);
    EXPECT_EQ(p->Nation(), nullptr);
    EXPECT_EQ(p->King(), nullptr);
    EXPECT_EQ(p->Unit(), nullptr);
    EXPECT_FALSE(p->IsUnderPlayer());
  }
  EXPECT_EQ(g_World.General(kPersonCount)->Index(), 500);
  CGeneral outside;
  u16 out = 0;
  EXPECT_EQ(outside.Index(out), 500);
  EXPECT_EQ(out, 500);
  EXPECT_EQ(h.s1->Index(out), 20);
}

TEST_F(PersonLinks, NationKingAndPlayerOfCityAndChild) {
  EXPECT_EQ(h.s1->City(), h.capital);
  EXPECT_EQ(h.s1->Nation(), h.song);
  EXPECT_EQ(h.s1->King(), h.k);
  EXPECT_EQ(h.k->King(), h.k);
  EXPECT_TRUE(h.s1->IsSubjectOf(h.k));
  EXPECT_FALSE(h.g2->IsSubjectOf(h.k));
  // A child without a city follows his father; a free person has no nation.
  EXPECT_EQ(h.s2->City(), nullptr);
  EXPECT_EQ(h.s2->Nation(), h.song);
  EXPECT_EQ(h.s2->King(), h.k);
  EXPECT_EQ(h.freePerson->Nation(), nullptr);
  // An unowned city gives no nation and no king.
  EXPECT_EQ(h.stray->City(), h.unowned);
  EXPECT_EQ(h.stray->Nation(), nullptr);
  EXPECT_EQ(h.stray->King(), nullptr);

  EXPECT_FALSE(h.s1->IsUnderPlayer());
  g_World.AddPlayerNation(h.song);
  EXPECT_TRUE(h.s1->IsUnderPlayer());
  EXPECT_FALSE(h.s2->IsUnderPlayer());  // no city of his own
  EXPECT_FALSE(h.g2->IsUnderPlayer());
}

TEST_F(PersonLinks, FatherChainIsBoundedAndEndsWithNone) {
  // A long chain of children ends at a father with a city.
  CGeneral* root = h.k;
  for (u32 i = 100; i < 400; ++i) MakePerson(i, "", CGeneral::kKindChild, nullptr, i == 100 ? 10 : i - 1);
  EXPECT_EQ(g_World.General(399)->Nation(), h.song);
  EXPECT_EQ(root->Nation(), h.song);

  // A father who is not in use, or a father who is no child and has no city, ends with none.
  MakePerson(400, "", CGeneral::kKindChild, nullptr, 401);
  EXPECT_EQ(g_World.General(400)->Nation(), nullptr);
  MakePerson(402, "", CGeneral::kKindChild, nullptr, 70);  // the free person
  EXPECT_EQ(g_World.General(402)->Nation(), nullptr);

  // A loop of fathers from a damaged save answers none instead of hanging.
  MakePerson(410, "", CGeneral::kKindChild, nullptr, 411);
  MakePerson(411, "", CGeneral::kKindChild, nullptr, 410);
  MakePerson(412, "", CGeneral::kKindChild, nullptr, 412);  // his own father
  EXPECT_EQ(g_World.General(410)->Nation(), nullptr);
  EXPECT_EQ(g_World.General(412)->Nation(), nullptr);
  EXPECT_EQ(g_World.General(412)->King(), nullptr);
  EXPECT_EQ(g_World.General(412)->StatusClass(), CGeneral::kStatusNone);
}

TEST_F(PersonLinks, LinksNameRecordsOnlyBelow500) {
  EXPECT_EQ(h.s1->Father(), h.k);
  EXPECT_EQ(h.s1->Grandfather(), h.f);
  EXPECT_EQ(h.k->Grandfather(), nullptr);  // the dead id 700
  h.s2->SetTutor(12);
  h.s1->SetLiege(10);
  EXPECT_EQ(h.s2->Tutor(), h.b);
  EXPECT_EQ(h.s1->Liege(), h.k);
  EXPECT_TRUE(h.s1->IsBoundTo(h.k));
  EXPECT_FALSE(h.s1->IsBoundTo(nullptr));
  EXPECT_FALSE(h.c->IsBoundTo(nullptr));  // no liege is no bond to none
  // A dead id in the liege or tutor link names no record (not the spare one).
  h.s1->LiegeField() = 650;
  h.s2->TutorField() = 651;
  EXPECT_EQ(h.s1->Liege(), nullptr);
  EXPECT_EQ(h.s2->Tutor(), nullptr);
  EXPECT_EQ(h.f->FormerNation(), nullptr);
  h.f->SetFormerNation(1);
  EXPECT_EQ(h.f->FormerNation(), h.jin);
}

TEST_F(PersonLinks, PupilIsTheFirstChildHeTutors) {
  EXPECT_EQ(h.b->Pupil(), nullptr);
  EXPECT_FALSE(h.b->HasPupil());
  h.c->SetTutor(12);  // a general, not a child: no pupil
  EXPECT_EQ(h.b->Pupil(), nullptr);
  h.oChild->SetTutor(12);
  h.s2->SetTutor(12);
  EXPECT_EQ(h.b->Pupil(), h.s2);  // index 21 before 23
  EXPECT_TRUE(h.b->HasPupil());
}

TEST_F(PersonLinks, AgeServiceAndOrigin) {
  g_World.YearField() = 1200;
  h.s1->SetBirthYear(1200);
  EXPECT_EQ(h.s1->Age(), 1);
  h.s1->SetBirthYear(1201);
  EXPECT_EQ(h.s1->Age(), 0);  // born after the current year
  EXPECT_EQ(h.f->Age(), 31);

  EXPECT_EQ(h.f->YearsOfService(), 11);
  EXPECT_EQ(h.k->YearsOfService(), 0);  // only generals count
  h.f->ServiceYearField().Assign(1201);
  EXPECT_EQ(h.f->YearsOfService(), 0);
  h.f->ServiceYearField().Assign(0);  // stored as 1188
  EXPECT_EQ(h.f->YearsOfService(), 13);

  EXPECT_EQ(h.o->OriginArea(), g_World.Area(2));
  u8 culture = 0;
  EXPECT_EQ(h.o->OriginCulture(culture), 4);
  EXPECT_EQ(culture, 4);
  EXPECT_EQ(h.o->CultureDistance(h.k), 3);
  EXPECT_EQ(h.k->CultureDistance(h.o), 3);
  EXPECT_TRUE(h.k->IsSameCulture(h.g2));
  EXPECT_FALSE(h.k->IsSameCulture(h.o));
}

TEST_F(PersonLinks, FindGeneralByIdAnswersTheFirstMatchOnlyInUse) {
  EXPECT_EQ(FindGeneralById(20), h.s1);
  EXPECT_EQ(FindGeneralById(9999), nullptr);
  // Every reset slot carries id 65535: the first of them, a free slot, hides the later ones.
  g_World.General(200)->KindAssign(CGeneral::kKindGeneral);
  EXPECT_EQ(FindGeneralById(65535), nullptr);
  // When the first holder of the id is in use it answers.
  h.f->IdField() = 20;
  EXPECT_EQ(FindGeneralById(20), h.f);
  h.f->KindAssign(CGeneral::kKindFreeSlot);
  EXPECT_EQ(FindGeneralById(20), nullptr);
}

TEST_F(PersonLinks, CityListsUnitsAndTerritory) {
  EXPECT_TRUE(h.k->IsCityLord());
  EXPECT_FALSE(h.s1->IsCityLord());
  EXPECT_TRUE(h.s1->IsInCityGenerals());
  EXPECT_FALSE(h.s2->IsInCityGenerals());

  // He leads a move unit sent out of his city.
  u8 kind = 0;
  EXPECT_EQ(h.s1->UnitKind(kind), 26);
  CMoveUnit* move = g_World.MoveUnit(3);
  u16 id = 0;
  h.s1->SetUnit(move->GlobalId(id));
  EXPECT_EQ(h.s1->Unit(), move);
  EXPECT_EQ(h.s1->UnitKind(kind), kUnitKindMove);
  EXPECT_EQ(kind, kUnitKindMove);
  EXPECT_FALSE(h.s1->IsUnitInCity());
  EXPECT_FALSE(h.s1->IsCommandingUnitInCity());
  h.capital->AddUnit(move);
  EXPECT_TRUE(h.s1->IsUnitInCity());
  EXPECT_TRUE(h.s1->IsCommandingUnitInCity());
  CArmyUnit* army = g_World.ArmyUnit(2);
  h.c->SetUnit(army->GlobalId(id));
  h.capital->AddUnit(army);
  EXPECT_TRUE(h.c->IsUnitInCity());
  EXPECT_FALSE(h.c->IsCommandingUnitInCity());  // an army is no envoy, spy or move unit

  h.s1->SetPositionWithUnit(CMapPoint(12, 14));
  EXPECT_EQ(h.s1->Position(), CMapPoint(12, 14));
  EXPECT_EQ(move->Position(), CMapPoint(12, 14));
  CMapPointList points;
  points.AddCopy(CMapPoint(1, 1));
  EXPECT_FALSE(h.s1->IsAtOneOf(points));
  points.AddCopy(CMapPoint(12, 14));
  EXPECT_TRUE(h.s1->IsAtOneOf(points));

  // On a cell of no territory the city's radius (scale 1 + 2) decides; a territory cell
  // belongs to its own city, however near or far.
  h.f->PositionField() = CMapPoint(10, 13);
  EXPECT_TRUE(h.f->IsInCityTerritory(h.capital));
  h.f->PositionField() = CMapPoint(10, 17);
  EXPECT_FALSE(h.f->IsInCityTerritory(h.capital));
  g_World.Map().Cell(CMapPoint(10, 17)).TerritoryCityAssign(0);
  EXPECT_TRUE(h.f->IsInCityTerritory(h.capital));
  g_World.Map().Cell(CMapPoint(10, 13)).TerritoryCityAssign(1);
  h.f->PositionField() = CMapPoint(10, 13);
  EXPECT_FALSE(h.f->IsInCityTerritory(h.capital));
  EXPECT_TRUE(h.f->IsInCityTerritory(h.jinCapital));
  EXPECT_FALSE(h.f->IsInCityTerritory(nullptr));
}

TEST_F(PersonLinks, FreePersonStandingInACity) {
  h.freePerson->PositionField() = CMapPoint(30, 30);
  EXPECT_EQ(h.freePerson->CityStandingIn(), h.jinCapital);
  h.freePerson->PositionField() = CMapPoint(31, 30);
  EXPECT_EQ(h.freePerson->CityStandingIn(), nullptr);
  h.g2->PositionField() = CMapPoint(30, 30);
  EXPECT_EQ(h.g2->CityStandingIn(), nullptr);  // free persons only
  h.freePerson->PositionField() = CMapPoint(30, 30);
  g_World.CityList().RemoveAll();
  EXPECT_EQ(h.freePerson->CityStandingIn(), nullptr);
}

TEST_F(PersonLinks, NameWithNation) {
  char buffer[64];
  EXPECT_STREQ(h.s1->FormatNameWithNation(buffer, sizeof buffer), "송 태자");
  EXPECT_STREQ(h.freePerson->FormatNameWithNation(buffer, sizeof buffer), "야인");
  char small[6];
  EXPECT_EQ(std::string(h.s1->FormatNameWithNation(small, sizeof small)).size(), 5u);  // cut, terminated
}

TEST_F(PersonLinks, ProficiencyStaysWithinOneToTen) {
  CGeneral* p = h.c;
  p->SetProficiency(0, 0);
  EXPECT_EQ(p->Proficiency(0), 1);
  p->SetProficiency(3, 10);
  EXPECT_EQ(p->Proficiency(3), 10);
  p->SetProficiency(3, 15);
  EXPECT_EQ(p->Proficiency(3), 10);
}

TEST_F(PersonLinks, OneBitAssignersStoreAnyNonZeroAsOne) {
  u16 word = 0;
  CFieldRef16::AssignBit12(word, 7);
  CFieldRef16::AssignBit3(word, 0x100);
  CFieldRef16::AssignBit15(word, 1);
  EXPECT_EQ(word, (1u << 12) | (1u << 3) | (1u << 15));
  CFieldRef16::AssignBit12(word, 0);
  EXPECT_EQ(word, (1u << 3) | (1u << 15));
}

TEST_F(PersonLinks, TopTenOfTheGenerals) {
  // Twelve strong politicians; a king is ranked by being added at the end of the generals.
  for (u32 i = 0; i < 12; ++i) MakePerson(300 + i, "", CGeneral::kKindGeneral, h.capital)->SetPolitics(90);
  CGeneral* warrior = h.c;
  warrior->SetBattle(99);
  EXPECT_FALSE(warrior->IsTopTenIn(0));
  EXPECT_TRUE(warrior->IsTopTenIn(1));
  EXPECT_TRUE(warrior->IsTopTenInAny());
  // Equal politics keep the index order: 300..309 are the first ten.
  EXPECT_TRUE(g_World.General(309)->IsTopTenIn(0));
  EXPECT_FALSE(g_World.General(310)->IsTopTenIn(0));
  // After the politics sort, the battle sort keeps that order among equals, and so on.
  EXPECT_FALSE(g_World.General(311)->IsTopTenInAny());
  h.k->SetWits(100);
  EXPECT_TRUE(h.k->IsTopTenIn(2));
  EXPECT_FALSE(h.k->IsTopTenIn(0));
}

}  // namespace
