// The new ruler's slot: the king's age and abilities, the generals' flags, the commit, the
// seats and the name tests.
#include <gtest/gtest.h>

#include <cstring>

#include "turn/newruler/NewRulerStore.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/map/MapCell.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// Slot 1 is selected in each test, which leaves slots 0 and 2 to show that a call touches or
// searches the right ones.
class NewRulerSlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    m_store.Init();
    m_store.Select(1);
  }
  void TearDown() override { ReconstructWorld(); }
  CNewRulerStore m_store;
};

// The age is held to 16..80 and then taken from the scenario's start year. For scenario 0 that
// year is 1189: ages 10 and 16 both give 1173, 80 and 90 both give 1109. Scenario -1 counts from
// 1189 too, so age 20 gives 1169.
TEST_F(NewRulerSlotTest, KingAgeIsClampedAndTurnedIntoABirthYearByTheStartYear) {
  struct Case {
    s32 scenario;
    u32 age;
    u16 birth;
  };
  for (const Case& c : {Case{0, 10, 1173}, Case{0, 16, 1173}, Case{0, 90, 1109}, Case{0, 80, 1109},
                        Case{1, 30, 1241}, Case{2, 45, 1184}, Case{3, 20, 1350}, Case{-1, 20, 1169}}) {
    m_store.ScenarioField() = c.scenario;
    m_store.SetKingAge(c.age);
    EXPECT_EQ(m_store.King(1)->BirthYear(), c.birth) << c.scenario << " " << c.age;
  }
  EXPECT_EQ(m_store.King(0)->BirthYear(), CGeneral().BirthYear());  // only the selected king
}

// The three abilities as the king's draw makes them before the reduction.
s32 DrawnSum(u32 seed) {
  // The draws must be the same in number and order as those of RandomizeKing, because each one
  // moves the generator on. The extra Random(10) is drawn only when Random(2) gives 0, so the
  // number of draws differs between abilities.
  SeedRandom(seed);
  s32 sum = 0;
  for (int i = 0; i < 3; ++i) {
    s32 v = 42 + Random(20) + Random(20);
    if (Random(2) == 0) v += Random(10);
    sum += v;
  }
  return sum;
}

// A sum of 248 must come out unchanged. From 258 each of the three abilities may lose up to 2, so
// the result lies between 252 and 258.
TEST_F(NewRulerSlotTest, RandomizeKingReducesOnlyAboveTheBoundary) {
  // Generator states whose first draws make the three abilities sum to 248 (d = 0) and 258
  // (d = 3), found by a search over the states.
  struct Case {
    u32 state;
    s32 drawn;
  };
  for (const Case& c : {Case{281311, 248}, Case{627318, 248}, Case{3639819, 258}, Case{11169689, 258}}) {
    ASSERT_EQ(DrawnSum(c.state), c.drawn);
    // DrawnSum has used up the state, so the generator is seeded again to give the king the same
    // draws.
    SeedRandom(c.state);
    m_store.RandomizeKing();
    const CGeneral* king = m_store.King(1);
    const s32 after = king->Politics() + king->Battle() + king->Wits();
    if (c.drawn == 248) {
      EXPECT_EQ(after, 248) << c.state;
    } else {
      EXPECT_GE(after, 258 - 6) << c.state;  // each loses 0..2
      EXPECT_LE(after, 258) << c.state;
    }
  }
}

TEST_F(NewRulerSlotTest, RandomizeKingGivesTheCodeAptitudesAndAFewSpecialties) {
  int specialties = 0;
  for (u32 seed = 1; seed <= 200; ++seed) {
    SeedRandom(seed);
    m_store.RandomizeKing();
    const CGeneral* king = m_store.King(1);
    // The id is 10000 plus the slot, here slot 1.
    EXPECT_EQ(king->Id(), 10001);
    for (u32 t = 0; t < 4; ++t) EXPECT_LE(king->TroopAptitude(t), 5);
    for (u32 n = 0; n < 12; ++n) specialties += king->HasSpecialty(n) ? 1 : 0;
    for (u8 v : {king->Politics(), king->Battle(), king->Wits()}) {
      EXPECT_GE(v, 1);
      EXPECT_LE(v, 100);
    }
  }
  // One chance in ten for each of twelve: about 240 of 2400.
  EXPECT_GT(specialties, 170);
  // The limits lie 70 to either side of the expected 240, while the standard deviation is about 15
  // (the root of 2400 x 0.1 x 0.9). The seeds 1 to 200 are fixed, so the count repeats from run to
  // run.
  EXPECT_LT(specialties, 310);
}

TEST_F(NewRulerSlotTest, CommitByTypeGivesDefenceAndScale) {
  struct Case {
    u8 type;
    u16 defence;
    u8 scale;
  };
  for (const Case& c : {Case{0, 300, 3}, Case{1, 300, 3}, Case{2, 300, 3}, Case{3, 600, 6}}) {
    // The slot is reset before each type, so the used mark, defence and scale checked below come
    // from this round's commit. Types 0 to 2 give 300 and 3, type 3 gives twice that.
    m_store.ResetSlot(1);
    m_store.SetSlotType(c.type);
    m_store.CommitSelected();
    EXPECT_TRUE(m_store.IsSlotUsed(1));
    EXPECT_EQ(m_store.City(1)->Defence(), c.defence) << int(c.type);
    EXPECT_EQ(m_store.City(1)->Scale(), c.scale) << int(c.type);
  }
  EXPECT_FALSE(m_store.IsSlotUsed(0));
}

// A seat holding 10001 belongs to the king of slot 1 and is freed. 10000 belongs to slot 0, and 12
// is no new ruler's id, so both stay.
TEST_F(NewRulerSlotTest, SeatsReleasedOnlyForTheSelectedSlot) {
  m_store.SeatField(0) = 10001;
  m_store.SeatField(3) = 10000;
  m_store.SeatField(5) = 10001;
  m_store.SeatField(7) = 12;
  m_store.ReleaseSeats();
  EXPECT_EQ(m_store.SeatField(0), CNewRulerStore::kSeatFree);
  EXPECT_EQ(m_store.SeatField(3), 10000u);
  EXPECT_EQ(m_store.SeatField(5), CNewRulerStore::kSeatFree);
  EXPECT_EQ(m_store.SeatField(7), 12u);
}

TEST_F(NewRulerSlotTest, GeneralFlagsAndAnUncommittedSlotCountsNoGenerals) {
  m_store.SetGeneralPresent(0, true);
  m_store.SetGeneralPresent(2, true);
  m_store.SetPrince(2, true);
  m_store.SetTalentType(2, 5);
  EXPECT_TRUE(m_store.HasGeneral(0));
  EXPECT_FALSE(m_store.HasGeneral(1));
  EXPECT_TRUE(m_store.IsPrince(2));
  EXPECT_FALSE(m_store.IsPrince(0));
  EXPECT_EQ(m_store.TalentType(2), 5u);
  // The prince mark is the bit of value 2 and the talent type starts at the third bit: 2 + 5 x 4 =
  // 22. General 2 is present, yet the lowest bit is clear, so presence is not kept there.
  EXPECT_EQ(m_store.GeneralFlagsField(1, 2), 2u | (5u << 2));
  EXPECT_EQ(m_store.CountGenerals(1), 0);  // not committed
  m_store.CommitSelected();
  EXPECT_EQ(m_store.CountGenerals(1), 2);
  // After the commit the count follows the presence marks directly. Removing general 2 leaves one
  // without a second commit.
  m_store.SetGeneralPresent(2, false);
  EXPECT_EQ(m_store.CountGenerals(1), 1);
  struct Case {
    u32 in;
    u8 stored;
  };
  // Abilities are held to 1..100, so 0 is stored as 1 and 250 as 100.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{57, 57}, Case{100, 100}, Case{250, 100}}) {
    m_store.SetGeneralPolitics(0, c.in);
    m_store.SetGeneralBattle(0, c.in);
    m_store.SetGeneralWits(0, c.in);
    const CGeneral* g = m_store.General(1, 0);
    EXPECT_EQ(g->Politics(), c.stored);
    EXPECT_EQ(g->Battle(), c.stored);
    EXPECT_EQ(g->Wits(), c.stored);
  }
}

// The names sit in slots 0 and 2 while slot 1 is selected, so a search of the selected slot alone
// would miss them. Nations, cities and persons are tested apart: a city's name is still free for a
// nation. Kings and generals share one test, and a name's beginning alone does not count as taken.
TEST_F(NewRulerSlotTest, NameTestsLookAtEverySlot) {
  m_store.Nation(0)->SetName("고려");
  m_store.City(2)->SetName("개경");
  m_store.King(0)->SetName("왕건");
  m_store.General(2, 1)->SetName("강감찬");
  EXPECT_FALSE(m_store.IsNationNameFree("고려"));
  EXPECT_TRUE(m_store.IsNationNameFree("개경"));
  EXPECT_FALSE(m_store.IsCityNameFree("개경"));
  EXPECT_TRUE(m_store.IsCityNameFree("고려"));
  EXPECT_FALSE(m_store.IsPersonNameFree("왕건"));
  EXPECT_FALSE(m_store.IsPersonNameFree("강감찬"));
  EXPECT_TRUE(m_store.IsPersonNameFree("강감"));
}

TEST_F(NewRulerSlotTest, PrepareSelectedDrawsTheKingAndNamesTheRecords) {
  const CMapPoint site(100, 100);
  m_store.ScenarioField() = 2;
  m_store.StoreSite(site);
  // Type 3 and a present general are set so that the return to the standard type and the reset of
  // the generals can be seen.
  m_store.SetSlotType(3);
  m_store.SetGeneralPresent(1, true);
  SeedRandom(5);
  m_store.PrepareSelected();
  // The expected style and origin are read from the area under the site, so the test does not
  // depend on which area that is.
  const CArea* area = g_World.Map().AreaAt(site);
  ASSERT_NE(area, nullptr);
  u8 areaIndex = 0;
  area->Index(areaIndex);
  const CGeneral* king = m_store.King(1);
  // The style is the area's culture zone, held to at most 7, and the nation's culture must agree
  // with it.
  EXPECT_EQ(m_store.City(1)->Style(), area->CultureZone() < 7 ? area->CultureZone() : 7);
  EXPECT_EQ(m_store.Nation(1)->Culture(), m_store.City(1)->Style());
  EXPECT_EQ(king->OriginAreaIndex(), areaIndex);
  EXPECT_EQ(king->Id(), 10001);
  EXPECT_EQ(king->FatherIndex(), 500);
  EXPECT_EQ(king->GrandfatherIndex(), 500);
  // Scenario 2 starts in 1229, so the age is worked back from the birth year and must lie between
  // 20 and 64.
  const u16 age = static_cast<u16>(1229 - king->BirthYear());
  EXPECT_GE(age, 20);
  EXPECT_LE(age, 64);
  EXPECT_EQ(m_store.SlotType(), CNewRulerStore::kTypeStandard);
  EXPECT_FALSE(m_store.HasGeneral(1));  // the generals are reset
  EXPECT_EQ(m_store.General(1, 1)->OriginAreaIndex(), areaIndex);
  EXPECT_GT(std::strlen(m_store.City(1)->Name()), 0u);
  // A confirmed site leaves this name on the city, so the prepared city must have got another one.
  EXPECT_STRNE(m_store.City(1)->Name(), "신도시");
  EXPECT_GT(std::strlen(m_store.Nation(1)->Name()), 0u);
  EXPECT_GT(std::strlen(king->Name()), 0u);
}

}  // namespace
