// Growth, ability class and speech of persons.
#include "world/city/city_fixture.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"

namespace {

// The king is person 1 and shares the city with the generals the cases add from index 10 up, so
// they start as his subjects with no further setup.
class PersonGrowthTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    m_nation = MakeNation(1);
    m_city = MakeCity(0, m_nation, CMapPoint(20, 20));
    m_king = MakeGeneral(1, m_city);
  }
  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CGeneral* m_king = nullptr;
};

TEST_F(PersonGrowthTest, MeritByDeedAndStanding) {
  CGeneral* hero = MakeGeneral(10, m_city);
  CGeneral* peer = MakeGeneral(11, m_city);
  CGeneral* free = g_World.General(12);
  free->KindAssign(CGeneral::kKindFree);
  // The gains in the table are those of a hero with this standing, so the test stops here if the
  // setup gives him another.
  ASSERT_EQ(hero->StatusClass(), CGeneral::kStatusSameCulture);
  struct Case {
    const CGeneral* other;
    u32 deed;
    u8 gain;
  };
  // The other person matters as much as the deed: deed 3 earns 30 towards the king but 10 towards
  // a peer or a free person, and deed 4 earns nothing even towards the king.
  const Case cases[] = {
      {m_king, 0, 70}, {free, 0, 20},  {m_king, 1, 90}, {m_king, 2, 130},
      {m_king, 3, 30}, {peer, 3, 10},  {free, 3, 10},   {m_king, 4, 0},
  };
  for (const Case& c : cases) {
    // Merit adds up, so without the reset a case would also measure the gains before it.
    hero->MeritField().Assign(0);
    hero->GainMerit(c.other, c.deed);
    EXPECT_EQ(hero->Merit(), c.gain) << "deed " << c.deed;
  }
  // 200 + 130 is 330, which must stop at 255; wrapped to a byte it would be 74.
  hero->MeritField().Assign(200);
  hero->GainMerit(m_king, 2);
  EXPECT_EQ(hero->Merit(), 255);
}

TEST_F(PersonGrowthTest, ProficiencyTurnsIntoASpecialty) {
  CGeneral* p = MakeGeneral(10, m_city);
  p->SetProficiency(0, 5);
  // Five of the twelve points lift 5 to 10 and bring the specialty. The count then restarts at 1,
  // and the seven points left make it 8.
  p->TrainAgriculture(12);
  EXPECT_TRUE(p->HasAgricultureSpecialty());
  EXPECT_EQ(p->Proficiency(0), 8);

  // With the specialty the value stops at 10, and from there nothing changes.
  p->TrainAgriculture(5);
  // 8 + 5 would be 13, but there is no second specialty to gain, so the count stays at the limit.
  EXPECT_EQ(p->Proficiency(0), 10);
  p->TrainAgriculture(3);
  EXPECT_EQ(p->Proficiency(0), 10);
  EXPECT_EQ(p->Proficiency(1), 1);  // the others are untouched
  p->TrainCulture(8);  // from 1
  EXPECT_EQ(p->Proficiency(3), 9);
  EXPECT_FALSE(p->HasCultureSpecialty());
  p->TrainCulture(1);
  EXPECT_TRUE(p->HasCultureSpecialty());
  // 9 + 1 reaches 10 exactly, so no points are left over and the count restarts at 1.
  EXPECT_EQ(p->Proficiency(3), 1);
}

TEST_F(PersonGrowthTest, AbilityClassAndTitle) {
  CGeneral* star = MakeGeneral(10, m_city, 90, 90, 90);
  // Ten rivals at 50 fill a top ten on their own, so an ability of the star that falls to 10 puts
  // him eleventh.
  for (u16 i = 0; i < 10; ++i) MakeGeneral(static_cast<u16>(20 + i), m_city, 50, 50, 50);
  star->ServiceYearField().Assign(g_World.Year() - 8);  // 9 years
  EXPECT_EQ(star->AbilityClass(), 1);
  EXPECT_STREQ(star->ClassTitle(), "명장 ");
  star->ServiceYearField().Assign(g_World.Year() - 9);  // 10 years
  // The tenth year of service lifts him from class 1 to class 0 with his abilities unchanged.
  EXPECT_EQ(star->AbilityClass(), 0);
  EXPECT_STREQ(star->ClassTitle(), "중진 ");

  star->PoliticsField() = 10;
  // The class tells in which ability he still ranks, not in how many: politics gives 1, battle 2,
  // wits 3 and none of them 4. Ten years of service do not save class 0 once politics is lost.
  EXPECT_EQ(star->AbilityClass(), 2);
  star->BattleField() = 10;
  EXPECT_EQ(star->AbilityClass(), 3);
  star->WitsField() = 10;
  EXPECT_EQ(star->AbilityClass(), 4);
  EXPECT_STREQ(star->ClassTitle(), "장군 ");

  // The king comes after the ten generals and loses every tie.
  m_king->PoliticsField() = 50;
  EXPECT_EQ(m_king->AbilityClass(), 4);
  m_king->PoliticsField() = 51;
  // One point above the ten generals' 50 is enough, and politics alone moves the king from class 4
  // to class 1.
  EXPECT_EQ(m_king->AbilityClass(), 1);
}

TEST_F(PersonGrowthTest, BestTroopType) {
  CGeneral* p = MakeGeneral(10, m_city);
  p->SetTroopAptitude(0, 2);
  p->SetTroopAptitude(2, 4);
  p->SetTroopAptitude(3, 4);
  // The highest aptitude is 4, held by types 2 and 3, so the 2 of type 0 falls short.
  EXPECT_FALSE(p->IsBestTroopType(0));
  EXPECT_TRUE(p->IsBestTroopType(2));
  EXPECT_TRUE(p->IsBestTroopType(3));  // equal is best too
  EXPECT_FALSE(p->IsBestTroopType(4));
}

TEST_F(PersonGrowthTest, BattleSpecialtiesFromAComrade) {
  LoadNumberedMessages({3070});
  MakePlayer(m_nation);
  CGeneral* pupil = MakeGeneral(10, m_city, 50, 50, 100);  // a chance of 51 percent
  CGeneral* master = MakeGeneral(11, m_city);
  master->GainSpecialty(CGeneral::kBattleSpecialtyFirst + 2);
  master->GainSpecialty(CGeneral::kBattleSpecialtyFirst + 4);
  // The pupil already shares this specialty, which leaves the one at offset 2 as the only thing to
  // learn.
  pupil->GainSpecialty(CGeneral::kBattleSpecialtyFirst + 4);
  const u16 before = pupil->Talents();
  testing::internal::CaptureStderr();
  int tries = 0;
  // A try can fail, so the loop goes on to the first success. At 51 percent, fifty failures in a
  // row are practically impossible, and the bound keeps a broken chance from hanging the test.
  while (pupil->Talents() == before && tries < 50) {
    pupil->LearnBattleSpecialties(master);
    ++tries;
  }
  // Failed tries show nothing: however many were needed, the message appears once.
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 3070), 1);
  EXPECT_EQ(pupil->Talents(), before | CGeneral::SpecialtyMask(CGeneral::kBattleSpecialtyFirst + 2));

  // Nothing is left to learn from him: nothing changes however often he tries.
  const u16 learned = pupil->Talents();
  for (int i = 0; i < 20; ++i) pupil->LearnBattleSpecialties(master);
  EXPECT_EQ(pupil->Talents(), learned);
  EXPECT_STREQ(CGeneral::TroopTypeName(2), "기병");
  EXPECT_STREQ(CGeneral::TroopTypeName(7), "수군");
}

TEST_F(PersonGrowthTest, AptitudesGrowByExampleTowardTheLargestGap) {
  CGeneral* pupil = MakeGeneral(10, m_city, 100);  // a chance of 51 percent
  CGeneral* master = MakeGeneral(11, m_city);
  master->SetTroopAptitude(0, 3);
  master->SetTroopAptitude(1, 1);
  // The pupil starts at 0, so the gaps are 3, 1 and 3. Types 0 and 2 tie for the largest and
  // either may grow, which is why their sum is tested.
  master->SetTroopAptitude(2, 3);
  for (int i = 0; i < 50 && pupil->TroopAptitude(0) + pupil->TroopAptitude(2) == 0; ++i)
    pupil->GrowAptitudesAfterBattle(master, true);
  // A success raises a single type by a single step.
  EXPECT_EQ(pupil->TroopAptitude(0) + pupil->TroopAptitude(2), 1);
  EXPECT_EQ(pupil->TroopAptitude(1), 0);

  // From someone lower in every type nothing is learned.
  CGeneral* novice = MakeGeneral(12, m_city);
  // With 4 in each type he is above the novice everywhere, so no gap is left to close.
  for (u32 t = 0; t < 4; ++t) pupil->SetTroopAptitude(t, 4);
  for (int i = 0; i < 30; ++i) pupil->GrowAptitudesAfterBattle(novice, true);
  for (u32 t = 0; t < 4; ++t) EXPECT_EQ(pupil->TroopAptitude(t), 4);
}

TEST_F(PersonGrowthTest, AptitudesGrowFromTheOthersArmy) {
  LoadNumberedMessages({3069});
  MakePlayer(m_nation);
  CGeneral* veteran = MakeGeneral(10, m_city);
  CGeneral* foe = MakeGeneral(11, m_city);
  veteran->GrowAptitudesAfterBattle(foe, false);  // no army: nothing, and no draw needed
  EXPECT_EQ(veteran->TroopAptitude(0), 0);

  CArmyUnit* army = MakeArmy(1, foe, 300);
  army->PositionField() = CMapPoint(30, 30);
  testing::internal::CaptureStderr();
  // Stopping at the first gain keeps the expected count of messages at one.
  for (int i = 0; i < 500 && veteran->TroopAptitude(0) == 0; ++i) veteran->GrowAptitudesAfterBattle(foe, false);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 3069), 1);
  EXPECT_EQ(veteran->TroopAptitude(0), 1);

  // On water the troops count as navy.
  At(army->Position()).LandTypeAssign(kLandCoastalSea);
  // The army is the same as before; the changed cell under it alone moves the growth from type 0
  // to type 3.
  for (int i = 0; i < 500 && veteran->TroopAptitude(3) == 0; ++i) veteran->GrowAptitudesAfterBattle(foe, false);
  EXPECT_EQ(veteran->TroopAptitude(3), 1);
  EXPECT_EQ(veteran->TroopAptitude(0), 1);
}

TEST_F(PersonGrowthTest, SayShowsTheTextAndAskIsYesOnlyOnYes) {
  LoadNumberedMessages({237});
  testing::internal::CaptureStderr();
  m_king->Say(MessageTextP(237, m_king));
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 237), 1);
  // The first capture has been read and ended above; gtest allows just one stderr capture at a
  // time.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(m_king->Ask("?"));  // the stand-in answers a question with its second button
  testing::internal::GetCapturedStderr();
}

}  // namespace
