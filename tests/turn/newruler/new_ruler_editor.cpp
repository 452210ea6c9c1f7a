// The new-ruler editor: the king's points and floor as a model, the generals' draw, and the
// real windows: the unspent question, cancel resetting the slot, a screenshot.
#include <cstring>
#include <string>

#include "app/boxes/boxes_fixture.h"
#include "app/frame/PhaseDialogs.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "turn/newruler/NewKingModel.h"
#include "turn/newruler/NewRulerDlg.h"
#include "turn/newruler/NewRulerStore.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

class NewKingModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    m_store.Init();
    m_store.Select(0);
    m_store.ScenarioField() = 0;
    m_king = m_store.SelectedKing();
  }
  void TearDown() override { ReconstructWorld(); }
  void Abilities(u8 p, u8 b, u8 w) {
    m_king->SetPolitics(p);
    m_king->SetBattle(b);
    m_king->SetWits(w);
  }
  CNewRulerStore m_store;
  CGeneral* m_king = nullptr;
};

TEST_F(NewKingModelTest, BudgetsAtTheCeilings) {
  Abilities(100, 100, 100);
  for (u32 t = 0; t < 4; ++t) m_king->SetTroopAptitude(t, 5);
  for (u32 i = 0; i < 12; ++i) m_king->GainSpecialty(i);
  CNewKingModel model(&m_store);
  SeedRandom(1);
  model.SetBudgets();
  for (int pair = 0; pair < 3; ++pair) EXPECT_EQ(model.Budget(pair), 0) << pair;
  EXPECT_FALSE(model.PointsRemain());
  for (int a = 0; a < 3; ++a) EXPECT_FALSE(model.CanRaiseAbility(a));
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(model.ToggleSpecialty(i));  // none added, none removed
  EXPECT_EQ(m_king->Talents() & 0xFFF, 0xFFF);
  // Near the ceiling the budget is what is left.
  Abilities(100, 100, 97);
  model.SetBudgets();
  EXPECT_EQ(model.Budget(CNewKingModel::kAbilities), 3);
  // Far from it, 11..20, 2..4, 1..3.
  Abilities(50, 50, 50);
  for (u32 t = 0; t < 4; ++t) m_king->SetTroopAptitude(t, 1);
  for (u32 i = 0; i < 12; ++i) m_king->LoseSpecialty(i);
  for (u32 s = 1; s < 60; ++s) {
    SeedRandom(s);
    model.SetBudgets();
    EXPECT_GE(model.Budget(0), 11);
    EXPECT_LE(model.Budget(0), 20);
    EXPECT_GE(model.Budget(1), 2);
    EXPECT_LE(model.Budget(1), 4);
    EXPECT_GE(model.Budget(2), 1);
    EXPECT_LE(model.Budget(2), 3);
  }
}

TEST_F(NewKingModelTest, TheSnapshotIsTheFloorAndRestoreGivesTheBudgetsBack) {
  Abilities(50, 60, 70);
  m_king->GainSpecialty(3);
  CNewKingModel model(&m_store);
  SeedRandom(2);
  model.SetBudgets();
  const int budget = model.Budget(0);
  EXPECT_FALSE(model.CanLowerAbility(0));  // at the floor
  EXPECT_FALSE(model.LowerAbility(0));
  EXPECT_TRUE(model.RaiseAbility(0));
  EXPECT_EQ(m_king->Politics(), 51);
  EXPECT_TRUE(model.CanLowerAbility(0));
  EXPECT_TRUE(model.LowerAbility(0));
  EXPECT_FALSE(model.CanLowerAbility(0));
  EXPECT_EQ(model.Spent(0), 0);
  for (int i = 0; i < budget; ++i) EXPECT_TRUE(model.RaiseAbility(1));
  EXPECT_FALSE(model.CanRaiseAbility(2));  // spent equals the budget
  EXPECT_EQ(model.PointsText(0), "남은 능력  0/" + std::to_string(budget).insert(0, budget < 10 ? " " : ""));
  // A specialty of the snapshot stays; one gained here goes back.
  EXPECT_FALSE(model.ToggleSpecialty(3));
  EXPECT_TRUE(m_king->HasSpecialty(3));
  EXPECT_TRUE(model.ToggleSpecialty(5));
  EXPECT_TRUE(m_king->HasSpecialty(5));
  EXPECT_TRUE(model.RaiseAptitude(2));
  EXPECT_TRUE(model.CanRestore());
  model.Restore();
  EXPECT_FALSE(model.CanRestore());
  EXPECT_EQ(m_king->Battle(), 60);
  EXPECT_FALSE(m_king->HasSpecialty(5));
  for (int pair = 0; pair < 3; ++pair) EXPECT_EQ(model.Spent(pair), 0);
  char full[32];
  std::snprintf(full, sizeof full, "남은 숙련도 %d/%d", model.Budget(1), model.Budget(1));
  EXPECT_EQ(model.PointsText(1), full);
  EXPECT_TRUE(model.PointsRemain());
}

TEST_F(NewKingModelTest, GeneralsAbilitiesAndTalentTypes) {
  int types[6] = {};
  for (u32 s = 1; s <= 2000; ++s) {
    SeedRandom(s);
    RollGeneralAbilities(&m_store, 1);
    const CGeneral* g = m_store.General(0, 1);
    const int sum = g->Politics() + g->Battle() + g->Wits();
    EXPECT_LE(sum, 240) << s;  // a sum above 237 is brought down to about 239
    for (u8 v : {g->Politics(), g->Battle(), g->Wits()}) {
      EXPECT_GE(v, 22);
      EXPECT_LE(v, 100);
    }
    const u32 type = m_store.TalentType(1);
    ASSERT_LT(type, 6u);
    ++types[type];
    if (type == 3) {
      EXPECT_TRUE(g->Politics() > g->Battle() && g->Politics() > g->Wits());
    }
    if (type == 1) {
      EXPECT_TRUE(g->Battle() > g->Politics() && g->Battle() > g->Wits());
    }
  }
  EXPECT_NEAR(types[5], 100, 40);  // 5 in 100
  EXPECT_NEAR(types[4], 300, 70);  // 15 in 100
}

class NewRulerEditorTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    std::string error;
    ASSERT_TRUE(CNameFileWriter().Write(m_folder.c_str(), &error)) << error;
    LoadNumberedMessages({9120, 9121});
    m_store.Init();
    m_store.Select(1);
    m_store.ScenarioField() = 0;
    m_store.StoreSite(CMapPoint(60, 60));
    SeedRandom(8);
    m_store.PrepareSelected();
  }
  void TearDown() override {
    std::remove((m_folder + "/NewName.zd").c_str());
    ResetGameMessageServices();
    BoxesTest::TearDown();
  }
  CNewRulerStore m_store;
};

int g_asked = 0;
bool g_answer = false;
bool Answer(const char*) {
  ++g_asked;
  return g_answer;
}

TEST_F(NewRulerEditorTest, NoToTheUnspentQuestionKeepsItOpenYesEnds) {
  g_asked = 0;
  g_answer = false;
  g_GameMessageServices.m_askYesNo = Answer;
  CNewRulerDlg dlg(&m_store, &m_frame);
  bool stayed = false;
  u8 politics = 0;
  WhenShown(IDD_NEW_RULER, [&](CDialog* d) {
    auto* editor = static_cast<CNewRulerDlg*>(d);
    politics = m_store.King(1)->Politics();
    HeadlessClickControl(d, IDOK);
    HeadlessSchedule(100, [&, d, editor] {
      stayed = HeadlessFindDialog(IDD_NEW_RULER) == d && m_store.King(1)->Politics() == politics;
      EXPECT_TRUE(editor->KingPanel().PointsRemain());
      g_answer = true;
      HeadlessClickControl(d, IDOK);
    });
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(g_asked, 2);
}

TEST_F(NewRulerEditorTest, TheKingsButtonsSpendAndTheGeneralsPlaceFills) {
  CNewRulerDlg dlg(&m_store, &m_frame);
  u8 before = 0;
  WhenShown(IDD_NEW_RULER, [&](CDialog* d) {
    auto* editor = static_cast<CNewRulerDlg*>(d);
    CNewKingPanel& king = editor->KingPanel();
    before = m_store.King(1)->Wits();
    HeadlessClickControl(&king, 1708);  // ">" of wits
    HeadlessSchedule(50, [&, d, editor] {
      CNewKingPanel& k = editor->KingPanel();
      EXPECT_EQ(m_store.King(1)->Wits(), before + 1);
      EXPECT_EQ(k.Model().Spent(0), 1);
      EXPECT_TRUE(k.GetDlgItem(1705)->IsWindowEnabled());
      EXPECT_TRUE(k.GetDlgItem(1425)->IsWindowEnabled());
      HeadlessClickControl(&k, 1425);  // "이전설정"
      HeadlessSchedule(50, [&, d, editor] {
        CNewKingPanel& k2 = editor->KingPanel();
        EXPECT_EQ(m_store.King(1)->Wits(), before);
        EXPECT_FALSE(k2.GetDlgItem(1705)->IsWindowEnabled());
        // An empty place: only its name button.
        CNewGeneralPanel& g = editor->GeneralPanel(0);
        EXPECT_TRUE(g.GetDlgItem(1701)->IsWindowEnabled());
        EXPECT_FALSE(g.GetDlgItem(1703)->IsWindowEnabled());
        EXPECT_FALSE(g.GetDlgItem(1831)->IsWindowVisible());
        WhenShown(IDD_NAME_ENTRY, [](CDialog* n) {
          n->SetDlgItemText(IDC_NAME_EDIT, "을지문덕");
          HeadlessClickControl(n, IDOK);
        });
        HeadlessClickControl(&g, 1701);
        HeadlessSchedule(300, [&, d, editor] {
          CNewGeneralPanel& panel = editor->GeneralPanel(0);
          EXPECT_TRUE(m_store.HasGeneral(0));
          EXPECT_STREQ(m_store.General(1, 0)->Name(), "을지문덕");
          EXPECT_NE(m_store.General(1, 0)->Face(), 65535);
          EXPECT_TRUE(panel.GetDlgItem(1703)->IsWindowEnabled());
          EXPECT_TRUE(panel.GetDlgItem(1831)->IsWindowVisible());
          HeadlessClickControl(&panel, 1761);
          HeadlessSchedule(50, [&, d] {
            EXPECT_TRUE(m_store.IsPrince(0));
            HeadlessClickControl(d, IDCANCEL);
          });
        });
      });
    });
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Cancel resets the slot.
  EXPECT_FALSE(m_store.HasGeneral(0));
  EXPECT_STREQ(m_store.King(1)->Name(), "");
  EXPECT_STREQ(m_store.City(1)->Name(), "");
}

TEST_F(NewRulerEditorTest, CancelThroughThePhaseGoesBackToTheSite) {
  CNewRulerStore* store = g_World.NewRulerStore();
  store->Init();
  store->Select(2);
  store->ScenarioField() = 1;
  store->StoreSite(CMapPoint(60, 60));
  g_PhaseServices.m_newRulerDialog = RunNewRulerDlg;
  WhenShown(IDD_NEW_RULER, [](CDialog* d) { HeadlessClickControl(d, IDCANCEL); });
  g_World.SetPhase(12);
  g_World.PhaseRulerDialog();
  EXPECT_EQ(g_World.Phase(), 11);
  EXPECT_EQ(store->Selected(), -1);
  EXPECT_FALSE(store->IsSlotUsed(2));
  EXPECT_STREQ(store->Nation(2)->Name(), "");
  ResetPhaseServices();
  store->Reset();
}

TEST_F(NewRulerEditorTest, ScreenshotOfTheEditor) {
  m_store.SetGeneralPresent(1, true);
  m_store.SelectedGeneral(1)->SetName("강감찬");
  m_store.SelectedGeneral(1)->FaceField() = 3;
  CNewRulerDlg dlg(&m_store, &m_frame);
  WhenShown(IDD_NEW_RULER, [this](CDialog* d) {
    HeadlessSchedule(20, [this, d] {
      EXPECT_TRUE(SaveScreenshot(ScreenshotPath("new_ruler_828.bmp").c_str(), d->m_hWnd));
      g_GameMessageServices.m_askYesNo = [](const char*) { return true; };
      HeadlessClickControl(d, IDOK);
    });
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
