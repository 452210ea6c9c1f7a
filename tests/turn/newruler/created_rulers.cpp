// The created rulers entering a new game: the nations by slot, the capital's values, draws and
// facilities, the king and his generals, the specialty draws by talent type.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "turn/newruler/CreatedRulers.h"
#include "turn/newruler/NewRulerStore.h"
#include "turn/Turn.h"
#include "world/Lists.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/MapCell.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr CMapPoint kSites[3] = {{70, 70}, {100, 100}, {130, 70}};

class CreatedRulersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    for (u32 i = 0; i < kCityCount; ++i) g_World.City(i)->Position() = CMapPoint(-1, -1);
    for (s16 y = 50; y < 150; ++y)
      for (s16 x = 50; x < 150; ++x) {
        CMapCell& cell = g_World.Map().CellXY(x, y);
        cell.LandTypeAssign(kLandPlain);
        cell.ProductAssign(kProductNone);
        cell.FacilityKindAssign(kFacilityNone);
      }
    g_World.YearField() = 1189;
    m_store.Reset();
    m_store.Init();
    m_store.ScenarioField() = 0;
  }
  void TearDown() override { ReconstructWorld(); }

  // Nations 0..n-1 exist, each with a king in person record 400 + i.
  static void MakeNations(u32 n) {
    for (u32 i = 0; i < n; ++i) {
      CGeneral* king = g_World.General(400 + i);
      king->KindAssign(CGeneral::kKindKing);
      g_World.Nation(i)->KingIdField() = static_cast<u16>(400 + i);
    }
  }
  // Slot e used at its site with the type and the king born in the year.
  void UseSlot(u32 e, u8 type, u16 kingBirth) {
    m_store.Select(e);
    m_store.StoreSite(kSites[e]);
    m_store.SelectedNation()->SetName(("나라" + std::to_string(e)).c_str());
    m_store.SelectedCity()->SetName(("도시" + std::to_string(e)).c_str());
    m_store.SelectedKing()->SetName(("임금" + std::to_string(e)).c_str());
    m_store.SelectedKing()->SetBirthYear(kingBirth);
    m_store.SelectedKing()->SetPolitics(70);
    m_store.SetSlotType(type);
    m_store.CommitSelected();
    m_store.ClearSelection();
  }
  void AddGeneral(u32 e, u32 j, bool prince, u32 talent) {
    m_store.Select(e);
    m_store.SetGeneralPresent(j, true);
    m_store.SetPrince(j, prince);
    m_store.SetTalentType(j, talent);
    m_store.SelectedGeneral(j)->SetName(("장수" + std::to_string(e * 3 + j)).c_str());
    m_store.ClearSelection();
  }
  CNewRulerStore m_store;
};

TEST_F(CreatedRulersTest, OnlyUsedSlotsGetCodesInSlotOrder) {
  MakeNations(3);
  UseSlot(1, 0, 1150);
  UseSlot(2, 3, 1150);
  SeedRandom(3);
  AddCreatedRulers(&m_store);
  EXPECT_FALSE(g_World.Nation(3)->Exists());  // slot 0's record stays free
  const CNation* a = g_World.Nation(4);
  const CNation* b = g_World.Nation(5);
  ASSERT_TRUE(a->Exists());
  ASSERT_TRUE(b->Exists());
  EXPECT_EQ(a->Code(), 53);
  EXPECT_EQ(b->Code(), 54);
  EXPECT_STREQ(a->Name(), "나라1");
  EXPECT_EQ(m_store.Selected(), -1);
  for (const CNation* nation : {a, b}) {
    const CGeneral* king = nation->King();
    ASSERT_NE(king, nullptr);
    CCity* capital = nation->Cities().GetAt(0);
    ASSERT_NE(capital, nullptr);
    EXPECT_EQ(capital->Code(), 255);
    EXPECT_EQ(capital->OwnerNation(), nation);
    EXPECT_EQ(capital->Lord(), king);
    EXPECT_EQ(king->City(), capital);
    EXPECT_EQ(king->Id(), 0xFFFF);
    EXPECT_TRUE(king->IsKing());
    EXPECT_GE(g_World.CityList().Find(capital), 0);
    EXPECT_EQ(g_World.Map().CitySiteAt(capital->Position()), capital);
    EXPECT_EQ(g_World.Nation(0)->FriendshipRef(nation->Index()).Get(), 10);
  }
  EXPECT_STREQ(b->Cities().GetAt(0)->Name(), "도시2");
}

TEST_F(CreatedRulersTest, ASlotWhoseRecordIsTakenOrPastTheTableIsLeftOut) {
  // A gap among the scenario's nations: slot 1's record, the second after the first free,
  // is a nation of the scenario.
  MakeNations(3);
  g_World.General(410)->KindAssign(CGeneral::kKindKing);
  g_World.Nation(4)->KingIdField() = 410;
  g_World.Nation(4)->SetName("옛나라");
  UseSlot(1, 0, 1150);
  UseSlot(2, 0, 1150);
  testing::internal::CaptureStderr();
  AddCreatedRulers(&m_store);
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("나라1"), std::string::npos);
  EXPECT_STREQ(g_World.Nation(4)->Name(), "옛나라");
  EXPECT_EQ(g_World.Nation(4)->KingIdField(), 410);
  EXPECT_EQ(g_World.Nation(5)->Code(), 53);

  // Near the end of the table: slot 0 takes record 79, slot 1 would run past it.
  SetUp();
  MakeNations(79);
  UseSlot(0, 0, 1150);
  UseSlot(1, 0, 1150);
  testing::internal::CaptureStderr();
  AddCreatedRulers(&m_store);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_World.Nation(79)->Code(), 53);
  EXPECT_TRUE(g_World.Nation(79)->Exists());
}

TEST_F(CreatedRulersTest, TheCapitalsValuesByType) {
  struct Case {
    u8 type;
    u16 defence, gold, food, soldiers;
    u8 scale;
  };
  for (const Case& c : {Case{0, 300, 5000, 12000, 4000, 3}, Case{2, 300, 5000, 12000, 4000, 3},
                        Case{3, 600, 15000, 30000, 12000, 6}}) {
    m_store.Select(1);
    m_store.StoreSite(kSites[1]);
    m_store.SelectedCity()->SetStyle(5);
    m_store.SetSlotType(c.type);
    SeedRandom(c.type + 1u);
    CCity* city = CreateCapitalCity(&m_store);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->Code(), 255);
    EXPECT_EQ(city->Defence(), c.defence);
    EXPECT_EQ(city->Scale(), c.scale);
    EXPECT_EQ(city->Gold(), c.gold);
    EXPECT_EQ(city->Food(), c.food);
    EXPECT_EQ(city->Soldiers(), c.soldiers);
    EXPECT_EQ(city->Wounded(), 0);
    EXPECT_EQ(city->Position(), kSites[1]);
    EXPECT_EQ(city->TechLevel(CCity::kTechNavigation), 0);  // no sea within ten steps
    EXPECT_EQ(city->Branches(), (1u << 0) | (1u << 7) | (1u << 2) | (1u << 15) | (1u << 12));
    EXPECT_EQ(city->Policy(), 0);
    EXPECT_TRUE(city->Conscription());
    EXPECT_EQ(city->CultureItemSlot(0), CCity::kNoCultureItem);
    city->Position() = CMapPoint(-1, -1);  // the record free again
  }
}

// The first two tech draws of a capital of type 0 and style 7: agriculture, herding.
std::pair<int, int> FirstTwoTechs(u32 state) {
  SeedRandom(state);
  int v[2];
  for (int& x : v) {
    x = Random(23) + Random(24);
    if (Random(20) == 0) x += Random(11);
  }
  return {v[0], v[1]};
}

TEST_F(CreatedRulersTest, TechFloorsTheHerdingTieAndItsRanch) {
  m_store.Select(1);
  m_store.StoreSite(kSites[1]);
  m_store.SelectedCity()->SetStyle(7);
  u32 tie = 0;
  for (u32 s = 1; s < 100000 && tie == 0; ++s) {
    const auto [a, h] = FirstTwoTechs(s);
    if (a == h && a < 20) tie = s;
  }
  ASSERT_NE(tie, 0u);
  SeedRandom(tie);
  CCity* city = CreateCapitalCity(&m_store);
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->TechLevel(CCity::kTechHerding), 20);
  EXPECT_LT(city->TechLevel(CCity::kTechAgriculture), 20);
  u8 best = 0;
  for (u8 t = 2; t < 10; ++t) best = std::max(best, city->TechLevel(t));
  EXPECT_GE(best, 20);
  // The capital's third facility is a ranch.
  u8 index = 80;
  city->Index(index);
  for (s16 y = 90; y <= 110; ++y)
    for (s16 x = 90; x <= 110; ++x) g_World.Map().CellXY(x, y).TerritoryCityAssign(index);
  city->Persons().RemoveAll();
  std::map<u8, int> kinds;
  for (int i = 0; i < 3; ++i) {
    for (s16 y = 90; y <= 110; ++y)
      for (s16 x = 90; x <= 110; ++x) g_World.Map().CellXY(x, y).FacilityKindAssign(kFacilityNone);
    city->TechLevelField(2) = 0;  // no technology facility
    for (u8 t = 3; t < 10; ++t) city->TechLevelField(t) = 0;
  }
  EXPECT_EQ(PlaceCapitalFacilities(city, false), 3);
  for (s16 y = 90; y <= 110; ++y)
    for (s16 x = 90; x <= 110; ++x) {
      const u8 kind = g_World.Map().CellXY(x, y).FacilityKindValue();
      if (kind != kFacilityNone) ++kinds[kind];
    }
  EXPECT_EQ(kinds, (std::map<u8, int>{{2, 1}, {10, 1}, {11, 1}}));
}

TEST_F(CreatedRulersTest, FacilitiesUpToFiveOrNineInTheirOrder) {
  struct Case {
    bool beginner;
    int built;
    std::map<u8, int> kinds;
  };
  // Every technology at 30: weapons, tactics, then navigation's port finds no bay.
  for (const Case& c : {Case{false, 5, {{10, 1}, {11, 1}, {1, 1}, {3, 1}, {4, 1}}},
                        Case{true, 9, {{10, 3}, {11, 1}, {1, 3}, {3, 1}, {4, 1}}}}) {
    SetUp();
    CCity* city = g_World.City(0);
    city->Reset();
    city->Position() = kSites[1];
    city->CodeField() = 255;
    city->SetStyle(2);
    for (u8 t = 0; t < 10; ++t) city->TechLevelField(t) = 30;
    city->TechLevelField(CCity::kTechAgriculture) = 40;
    for (s16 y = 92; y <= 108; ++y)
      for (s16 x = 92; x <= 108; ++x) g_World.Map().CellXY(x, y).TerritoryCityAssign(0);
    SeedRandom(11);
    EXPECT_EQ(PlaceCapitalFacilities(city, c.beginner), c.built);
    std::map<u8, int> kinds;
    for (s16 y = 92; y <= 108; ++y)
      for (s16 x = 92; x <= 108; ++x) {
        const u8 kind = g_World.Map().CellXY(x, y).FacilityKindValue();
        if (kind != kFacilityNone) ++kinds[kind];
      }
    EXPECT_EQ(kinds, c.kinds) << c.beginner;
  }
  // A bay in the territory takes the port.
  EXPECT_TRUE(CellSuitsFacility(12, CMapPoint(99, 99)) == false);
  g_World.Map().CellXY(99, 99).LandTypeAssign(kLandTypeFirstBay);
  EXPECT_TRUE(CellSuitsFacility(12, CMapPoint(99, 99)));
  EXPECT_FALSE(CellSuitsFacility(3, CMapPoint(99, 99)));
}

TEST_F(CreatedRulersTest, NavigationDrawnOnlyNearTheSea) {
  g_World.Map().CellXY(100, 106).LandTypeAssign(kLandCoastalSea);
  m_store.Select(1);
  m_store.StoreSite(kSites[1]);
  int nonZero = 0;
  for (u32 s = 1; s <= 20; ++s) {
    SeedRandom(s);
    CCity* city = CreateCapitalCity(&m_store);
    ASSERT_NE(city, nullptr);
    nonZero += city->TechLevel(CCity::kTechNavigation) > 0 ? 1 : 0;
    EXPECT_LE(city->TechLevel(CCity::kTechNavigation), 40);
    city->Position() = CMapPoint(-1, -1);
  }
  EXPECT_GT(nonZero, 15);
}

TEST_F(CreatedRulersTest, SonsBirthYearsInBothBranchesAndAYoungSonIsAChild) {
  struct Case {
    u16 kingBirth;
    u16 worldYear;
    u16 minBirth, maxBirth;
    bool child;
  };
  // y0 = 1189: a king born 1174 or later gives y0 - 7; earlier, y0 - 8 - Random(y0 - b - 15).
  for (const Case& c : {Case{1174, 1189, 1182, 1182, false}, Case{1180, 1189, 1182, 1182, false},
                        Case{1150, 1189, 1158, 1181, false}, Case{1180, 1185, 1182, 1182, true}}) {
    SetUp();
    g_World.YearField() = c.worldYear;
    MakeNations(1);
    UseSlot(0, 0, c.kingBirth);
    AddGeneral(0, 0, true, 0);
    AddGeneral(0, 2, false, 1);
    SeedRandom(c.kingBirth + c.worldYear);
    AddCreatedRulers(&m_store);
    const CNation* nation = g_World.Nation(1);
    const CGeneral* king = nation->King();
    ASSERT_NE(king, nullptr);
    CCity* capital = nation->Cities().GetAt(0);
    const CGeneral* son = nullptr;
    const CGeneral* other = nullptr;
    for (u32 i = 0; i < kPersonCount; ++i) {
      const CGeneral* p = g_World.General(i);
      if (std::string(p->Name()) == "장수0") son = p;
      if (std::string(p->Name()) == "장수2") other = p;
    }
    ASSERT_NE(son, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_GE(son->BirthYear(), c.minBirth) << c.kingBirth;
    EXPECT_LE(son->BirthYear(), c.maxBirth) << c.kingBirth;
    EXPECT_EQ(son->Father(), king);
    EXPECT_GE(son->Loyalty(), 90);
    EXPECT_EQ(son->IsChild(), c.child);
    EXPECT_EQ(capital->HasGeneral(son), !c.child);
    EXPECT_EQ(son->City(), capital);
    EXPECT_EQ(son->Position(), capital->Position());
    EXPECT_EQ(other->FatherIndex(), 500);
    EXPECT_GE(other->BirthYear(), 1189 - 61);
    EXPECT_LE(other->BirthYear(), 1189 - 9);
    EXPECT_EQ(other->Liege(), king);
    EXPECT_TRUE(capital->HasGeneral(other));
    EXPECT_GE(other->Loyalty(), 55);
    EXPECT_EQ(other->ServiceYear(), c.worldYear + 1);
  }
}

// The expected count of a list's specialties: chance p of candidate c (1..6), at most max.
double ExpectedCount(const std::array<int, 6>& p, int max) {
  std::array<double, 7> dist = {1.0};
  for (int c = 0; c < 6; ++c) {
    std::array<double, 7> next = {};
    for (int k = 0; k <= 6; ++k) {
      if (dist[k] == 0) continue;
      if (k >= max) {
        next[k] += dist[k];
        continue;
      }
      const double q = std::clamp(p[c], 0, 100) / 100.0;
      next[k + 1] += dist[k] * q;
      next[k] += dist[k] * (1 - q);
    }
    dist = next;
  }
  double e = 0;
  for (int k = 0; k <= 6; ++k) e += k * dist[k];
  return e;
}

TEST_F(CreatedRulersTest, SpecialtyDrawsByTalentTypeFollowTheirTable) {
  struct Case {
    u32 type;
    u8 politics, battle, wits;
    std::array<int, 6> domestic;
    int domesticMax;
    std::array<int, 6> battleChance;
    int battleMax;
  };
  // D = (politics + wits) / 2, M = (battle + wits) / 2.
  const Case cases[] = {
      {0, 20, 20, 20, {35, 35, 35, 35, 35, 35}, 2, {35, 35, 35, 35, 35, 35}, 2},
      {0, 50, 50, 50, {50, 50, 50, 50, 50, 50}, 2, {50, 50, 50, 50, 50, 50}, 2},
      {1, 40, 70, 70, {70, 70, 70, 70, 70, 70}, 1, {85, 85, 85, 85, 85, 85}, 2},
      {2, 30, 80, 80, {55, 55, 55, 55, 55, 55}, 1, {95, 95, 95, 95, 95, 95}, 2},
      {3, 66, 30, 66, {81, 81, 66, 66, 66, 81}, 2, {28, 28, 28, 28, 28, 28}, 1},
      {4, 66, 60, 66, {66, 66, 81, 81, 81, 66}, 2, {63, 63, 63, 63, 63, 63}, 1},
      {5, 90, 90, 90, {10, 10, 10, 10, 10, 10}, 2, {10, 10, 10, 10, 10, 10}, 2},
  };
  CGeneral model;
  for (const Case& c : cases) {
    model.SetPolitics(c.politics);
    model.SetBattle(c.battle);
    model.SetWits(c.wits);
    constexpr int kRuns = 3000;
    int domestic = 0, battle = 0, mostDomestic = 0, mostBattle = 0;
    SeedRandom(c.type * 77 + c.politics);
    for (int r = 0; r < kRuns; ++r) {
      CGeneral g;
      SetCreatedGeneralTraits(&g, &model, c.type);
      int d = 0, b = 0;
      for (u32 n = 0; n < 6; ++n) d += g.HasSpecialty(n) ? 1 : 0;
      for (u32 n = 6; n < 12; ++n) b += g.HasSpecialty(n) ? 1 : 0;
      domestic += d;
      battle += b;
      mostDomestic = std::max(mostDomestic, d);
      mostBattle = std::max(mostBattle, b);
      for (u32 t = 0; t < 4; ++t) EXPECT_LE(g.TroopAptitude(t), 5);
      EXPECT_EQ(g.Politics(), c.politics);
    }
    EXPECT_NEAR(domestic / double(kRuns), ExpectedCount(c.domestic, c.domesticMax), 0.06) << c.type;
    EXPECT_NEAR(battle / double(kRuns), ExpectedCount(c.battleChance, c.battleMax), 0.06) << c.type;
    EXPECT_EQ(mostDomestic, c.domesticMax) << c.type;
    EXPECT_EQ(mostBattle, c.battleMax) << c.type;
  }
}

TEST_F(CreatedRulersTest, PersonalityLeansTowardStrengths) {
  struct Case {
    u8 p, b, w;
    u8 lean;
  };
  for (const Case& c : {Case{60, 60, 60, 3}, Case{70, 20, 20, 1}, Case{20, 20, 70, 6}, Case{20, 70, 20, 0}}) {
    CGeneral g;
    g.SetPolitics(c.p);
    g.SetBattle(c.b);
    g.SetWits(c.w);
    g.SetBirthYear(1180);
    int hits = 0;
    SeedRandom(5);
    for (int r = 0; r < 1000; ++r) hits += PickPersonality(&g) == c.lean ? 1 : 0;
    EXPECT_GT(hits, 480) << int(c.lean);
  }
}

}  // namespace
