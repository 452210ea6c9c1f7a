// Ability growth: the rule of each ability, the aptitudes' odds, the candidates of a title
// city, what each handler teaches and who is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "turn/AbilityGrowth.h"
#include "world/city/city_fixture.h"

namespace {

class AbilityGrowthTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    m_nation = MakeNation(0);
    m_city = MakeCity(0, m_nation, CMapPoint(40, 40));
    // The candidates' test relies on this: a unit's leader at (41, 42) counts as within reach
    // because he stands in the territory of the city at (40, 40).
    m_city->ClaimTerritory();
    MakeGeneral(0, m_city);  // the king, the city's lord
    m_general = MakeGeneral(1, m_city, 50, 50, 50);
  }

  // The share in percent of trials in which the change holds, each from a fresh record.
  template <class Prepare, class Changed>
  int Percent(int trials, Prepare prepare, u32 ability, Changed changed) {
    // The preparation runs before each raise, since a success changes the record the next trial
    // would start from. The division rounds down: 399 of 4000 gives 9. The general is left as the
    // last trial made him.
    int n = 0;
    for (int i = 0; i < trials; ++i) {
      prepare(m_general);
      RaiseAbility(ability, m_general);
      if (changed(m_general)) ++n;
    }
    return n * 100 / trials;
  }

  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CGeneral* m_general = nullptr;
};

}  // namespace

TEST_F(AbilityGrowthTest, StatecraftAndBattleGrowBelowEighty) {
  struct Case {
    u32 ability;
    u8 from;
    int lowPercent, highPercent;
    u8 highest;
  };
  // The bounds fit a chance of half of what is missing to 100 and a largest rise of a quarter of
  // it plus one, in whole numbers. From 79, 21 are missing: 10 percent, and at most 5 + 1, so 85.
  // From 50: 25 percent, and at most 12 + 1, so 63.
  const Case cases[] = {
      {0, 79, 8, 12, 85}, {1, 79, 8, 12, 85}, {2, 79, 8, 12, 85}, {0, 1, 46, 52, 26}, {2, 50, 23, 27, 63},
  };
  for (const Case& c : cases) {
    u8 top = 0;
    u8 least = 255;
    // The return type must be spelled out as a reference, because the same lambda writes the
    // starting value and reads the result; a deduced type would give a copy.
    auto field = [&c](CGeneral* g) -> u8& {
      return c.ability == 0 ? g->PoliticsField() : c.ability == 1 ? g->WitsField() : g->BattleField();
    };
    const int percent = Percent(
        4000, [&](CGeneral* g) { field(g) = c.from; }, c.ability,
        [&](CGeneral* g) {
          if (field(g) == c.from) return false;
          top = std::max(top, field(g));
          least = std::min(least, field(g));
          return true;
        });
    EXPECT_GE(percent, c.lowPercent) << c.ability << " from " << int(c.from);
    EXPECT_LE(percent, c.highPercent) << c.ability << " from " << int(c.from);
    // Equality holds only if the largest rise turns up at least once, hence the many trials: from
    // 79 about 400 of 4000 grow, by 1 to 6.
    EXPECT_EQ(top, c.highest) << c.ability << " from " << int(c.from);
    EXPECT_EQ(least, c.from + 1);
  }
  // From 80 on nothing grows, and nothing is drawn.
  for (u8 from : {80, 95, 100}) {
    m_general->PoliticsField() = from;
    const u32 state = RandomState();
    RaiseAbility(0, m_general);
    EXPECT_EQ(m_general->Politics(), from);
    EXPECT_EQ(RandomState(), state);
  }
}

TEST_F(AbilityGrowthTest, ASpecialtyNotHeldIsLearntAtThirtyPercent) {
  for (u32 ability = 3; ability <= 14; ++ability) {
    // Abilities 3 to 14 are the specialties 0 to 11, so ability 9 sets bit 6.
    const u32 specialty = ability - 3;
    const int percent = Percent(
        2000,
        [](CGeneral* g) {
          g->TalentsField() = 0;
          g->ProficiencyField() = 0x9999;  // 9 in each of the four
        },
        ability, [specialty](CGeneral* g) { return g->HasSpecialty(specialty); });
    EXPECT_GE(percent, 27) << ability;
    EXPECT_LE(percent, 33) << ability;
    // Only that bit; the proficiency of the four domestic ones rises by one.
    m_general->TalentsField() = 0;
    // Starting at 9 leaves room for exactly one step to 10. For specialties 4 to 11 no k matches
    // below, so the four proficiencies must all stay at 9.
    m_general->ProficiencyField() = 0x9999;
    while (!m_general->HasSpecialty(specialty)) RaiseAbility(ability, m_general);
    EXPECT_EQ(m_general->Talents(), 1u << specialty);
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(m_general->Proficiency(k), k == specialty ? 10 : 9) << ability;
  }
  // At 10 the proficiency stays at 10.
  m_general->TalentsField() = 0;
  m_general->SetProficiency(0, 10);
  while (!m_general->HasAgricultureSpecialty()) RaiseAbility(3, m_general);
  EXPECT_EQ(m_general->Proficiency(0), 10);
}

TEST_F(AbilityGrowthTest, AHeldSpecialtyIsNotDrawnAgain) {
  m_general->TalentsField() = CGeneral::SpecialtyMask(6);  // "기동"
  const u32 state = RandomState();
  RaiseAbility(9, m_general);
  EXPECT_EQ(m_general->Talents(), CGeneral::SpecialtyMask(6));
  EXPECT_EQ(RandomState(), state);
  // The last ability is 18, the fourth aptitude, so 19 is the first number past the end.
  RaiseAbility(19, m_general);  // no such ability
  RaiseAbility(1000, m_general);
  EXPECT_EQ(RandomState(), state);
}

TEST_F(AbilityGrowthTest, AptitudesRiseUpToANeverToS) {
  // Percent by the present aptitude: 30 from 0, down to 12 from 3, and none from 4 or 5.
  const int expected[6] = {30, 28, 22, 12, 0, 0};
  for (u32 type = 0; type < 4; ++type)
    for (u32 a = 0; a <= 5; ++a) {
      const u32 state = RandomState();
      int rose = 0;
      for (int i = 0; i < 3000; ++i) {
        m_general->SetTroopAptitude(type, a);
        if (RaiseTroopAptitude(m_general, type)) {
          ++rose;
          EXPECT_EQ(m_general->TroopAptitude(type), a + 1);
        } else {
          EXPECT_EQ(m_general->TroopAptitude(type), a);
        }
      }
      // At 30 percent, 2.5 points are about three standard deviations of 3000 trials. Where 0 is
      // expected, this alone would let 75 rises pass; the unchanged random state shows that
      // nothing was even drawn.
      EXPECT_NEAR(rose * 100.0 / 3000, expected[a], 2.5) << type << " " << a;
      if (a >= 4) {
        EXPECT_EQ(RandomState(), state);
      }
    }
  EXPECT_FALSE(RaiseTroopAptitude(m_general, 4));
}

TEST_F(AbilityGrowthTest, CandidatesAreTheCitysPersonsInReachButTheLord) {
  EXPECT_EQ(PickGrowthCandidate(m_city), m_general);
  // A leader of a unit sent out who stands in the territory is one; one far away is not.
  CGeneral* leader = MakeGeneral(2, m_city);
  // Out of the city's own list, he can now be found only through the unit he leads.
  m_city->RemoveGeneral(leader);
  CArmyUnit* army = MakeArmy(0, leader, 100);
  m_city->AddUnit(army);
  leader->PositionField() = CMapPoint(41, 42);
  CGeneral* far = MakeGeneral(3, m_city);
  // He stays in the city's list, so the list alone does not make a candidate: his position counts
  // too.
  far->PositionField() = CMapPoint(100, 100);
  std::set<const CGeneral*> picked;
  for (int i = 0; i < 200; ++i) picked.insert(PickGrowthCandidate(m_city));
  EXPECT_EQ(picked, (std::set<const CGeneral*>{m_general, leader}));
  // Only the lord: nobody.
  for (CGeneral* p : {m_general, far}) m_city->RemoveGeneral(p);
  // The unit has to go as well, or its leader would still be picked.
  m_city->RemoveUnit(army);
  EXPECT_EQ(PickGrowthCandidate(m_city), nullptr);
  // An unowned city teaches nobody.
  m_city->AddGeneral(m_general, false);
  m_city->OwnerNationField() = kNationCount;
  EXPECT_EQ(PickGrowthCandidate(m_city), nullptr);
}

TEST_F(AbilityGrowthTest, EachHandlerTeachesWhatItsFacilityFits) {
  // The abilities a handler changed over many seasons, by name.
  auto taught = [this](void (*handler)(CCity*)) {
    std::set<std::string> changed;
    // Everything is put back before each season, so a change belongs to that call and a specialty
    // learnt earlier does not block a new draw. The king is the lord, which leaves m_general as
    // the only candidate.
    for (int i = 0; i < 1500; ++i) {
      m_general->PoliticsField() = m_general->WitsField() = m_general->BattleField() = 10;
      m_general->TalentsField() = 0;
      for (u32 t = 0; t < 4; ++t) m_general->SetTroopAptitude(t, 0);
      handler(m_city);
      if (m_general->Politics() != 10) changed.insert("정치");
      if (m_general->Wits() != 10) changed.insert("지모");
      if (m_general->Battle() != 10) changed.insert("전투");
      for (u32 s = 0; s < 12; ++s)
        if (m_general->HasSpecialty(s)) changed.insert(GrowthAbilityName(3 + s));
      for (u32 t = 0; t < 4; ++t)
        if (m_general->TroopAptitude(t) != 0) changed.insert(GrowthAbilityName(15 + t));
    }
    return changed;
  };
  using Names = std::set<std::string>;
  // The sets are compared whole: an ability missing after 1500 seasons fails as much as one that
  // does not belong to the facility.
  EXPECT_EQ(taught(GrowAtUniversity), (Names{"정치", "지모", "농업", "상업", "건축", "문화", "외교", "등용"}));
  EXPECT_EQ(taught(GrowAtTrainingGround), (Names{"전투", "기동", "돌격", "연사", "화공", "공성", "복병", "보병"}));
  EXPECT_EQ(taught(GrowAtHarbour), Names{"수군"});
  EXPECT_EQ(taught(GrowAtArmsFactory), Names{"궁병"});
  EXPECT_EQ(taught(GrowAtRanch), Names{"기병"});
  // The season tries them through these titles, in this order.
  const u8 facilities[kGrowthHandlerCount] = {6, 3, 4, 2, 1};
  for (int i = 0; i < kGrowthHandlerCount; ++i) EXPECT_EQ(kGrowthHandlers[i].facility, facilities[i]);
}

TEST_F(AbilityGrowthTest, APlayersGeneralIsToldAComputersGrowsSilently) {
  // The leading letter tells which message was used. Politics and wits share 2080, battle has 2082
  // without a person, and the four aptitudes have one each.
  LoadTexts({{2080, "A {person1} {string1} {number1}"}, {2082, "B {string1} {number1}"}, {2081, "C {string1}"},
             {2083, "D {string1}"}, {2084, "E {string1}"}, {2085, "F {string1}"}, {2086, "G {string1}"},
             {2087, "H {string1}"}});
  m_general->SetName("Gen");
  // Grows until it shows; each ability's message and its text.
  auto shown = [this](u32 ability) {
    // A raise that fails writes nothing, so it is tried again up to 400 times. The return comes
    // before the next reset, so the general still holds the raised value, which the caller
    // compares with the text.
    for (int i = 0; i < 400; ++i) {
      m_general->PoliticsField() = m_general->WitsField() = m_general->BattleField() = 70;
      m_general->TalentsField() = 0;
      for (u32 t = 0; t < 4; ++t) m_general->SetTroopAptitude(t, 0);
      testing::internal::CaptureStderr();
      RaiseAbility(ability, m_general);
      const std::string out = testing::internal::GetCapturedStderr();
      if (!out.empty()) return out;
    }
    return std::string("nothing");
  };
  // The computer's turn comes first because MakePlayer is not undone within the test.
  for (bool player : {false, true}) {
    if (player) MakePlayer(m_nation);
    const struct {
      u32 ability;
      std::string text;
    } cases[] = {
        {0, "A Gen 정치 "}, {1, "A Gen 지모 "}, {2, "B 전투 "}, {5, "C 건축\n"},    {8, "C 등용\n"},
        {11, "D 연사\n"},   {15, "E 보병Ｄ\n"}, {16, "G 궁병Ｄ\n"}, {17, "H 기병Ｄ\n"}, {18, "F 수군Ｄ\n"},
    };
    for (const auto& c : cases) {
      const std::string out = shown(c.ability);
      if (!player) {
        EXPECT_EQ(out, "nothing") << c.ability;
        continue;
      }
      // Only the start is compared, since the rise of abilities 0 to 2 is random; their number is
      // checked below against the general's present value.
      EXPECT_EQ(out.rfind(c.text, 0), 0u) << c.ability << ": " << out;
      if (c.ability <= 2) {
        const u8 value = c.ability == 0 ? m_general->Politics() : c.ability == 1 ? m_general->Wits() : m_general->Battle();
        EXPECT_EQ(out, c.text + std::to_string(value) + "\n");
      }
    }
  }
}
