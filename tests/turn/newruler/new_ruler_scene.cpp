// A created ruler's first new year: his queen made in a free consort record, none (and no
// scene) when the table is full or when he already has a consort.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/datagen/world/NameFileWriter.h"
#include "turn/newruler/NewRulerScene.h"
#include "turn/Turn.h"
#include "turn/season/SeasonSteps.h"
#include "world/city/city_fixture.h"
#include "world/person/Wife.h"

namespace {

class NewRulerSceneTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    std::string error;
    ASSERT_TRUE(CNameFileWriter().Write(m_folder.c_str(), &error)) << error;
    LoadNumberedMessages({9237});
    g_World.ResetWives(0);
    m_nation = MakeNation(0);
    m_nation->CodeField() = 53;
    m_city = MakeCity(0, m_nation, CMapPoint(40, 40));
    m_king = MakeGeneral(0, m_city);
    m_king->OriginAreaField() = 3;
    g_World.YearField() = 1271;
    g_World.YearsElapsedField() = 0;
    g_World.SeasonField() = 0;
  }
  void TearDown() override {
    std::remove((m_folder + "/NewName.zd").c_str());
    CityTest::TearDown();
  }
  static int Consorts() {
    int n = 0;
    for (u32 i = 0; i < kWifeCount; ++i) n += g_World.Wife(i)->IsInUse() ? 1 : 0;
    return n;
  }
  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CGeneral* m_king = nullptr;
};

TEST_F(NewRulerSceneTest, TheQueensFields) {
  SeedRandom(3);
  CNewRulerScene scene(m_nation);
  CWife* queen = scene.Queen();
  ASSERT_NE(queen, nullptr);
  EXPECT_EQ(scene.King(), m_king);
  EXPECT_EQ(queen->IdField(), 255);
  EXPECT_EQ(queen->OriginAreaField(), 3);
  EXPECT_EQ(queen->HusbandField(), m_king->Index());
  EXPECT_EQ(queen->FatherField(), 500);
  EXPECT_LT(queen->SkillField().Get(), 10);
  EXPECT_TRUE(queen->IsMarried());
  EXPECT_EQ(queen->MarriageYearField().Get(), 1271);
  EXPECT_GT(std::strlen(queen->Name()), 0u);
  EXPECT_EQ(m_king->CountWives(), 1);
}

TEST_F(NewRulerSceneTest, TheFirstNewYearGivesAQueenOnlyWhereOneCanBeMade) {
  SeasonStepNewYear();
  EXPECT_EQ(g_World.YearsElapsedField(), 1);
  EXPECT_EQ(m_king->CountWives(), 1);
  // The next first year finds him married: no second queen.
  g_World.YearsElapsedField() = 0;
  SeasonStepNewYear();
  EXPECT_EQ(m_king->CountWives(), 1);
  // A full consort table: no queen, and the step goes on.
  g_World.ResetWives(0);
  for (u32 i = 0; i < kWifeCount; ++i) {
    CWife* w = g_World.Wife(i);
    w->Clear();
    w->StateAssign(1);
    w->SetHusband(400);
  }
  g_World.YearsElapsedField() = 0;
  SeasonStepNewYear();
  EXPECT_EQ(m_king->CountWives(), 0);
  EXPECT_EQ(Consorts(), kWifeCount);
  CNewRulerScene scene(m_nation);
  EXPECT_EQ(scene.Queen(), nullptr);
}

}  // namespace
