// The title phase as a player goes through it, headless: a scenario, two rulers, "시작"; a
// save through "신규 작성" at a human's command phase; New, "불러오기", the slot, "결정": the game
// resumes where it was saved.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/Headless.h"
#include "turn/Turn.h"
#include "turn/save/SaveGame.h"
#include "turn/title/GameSelectDlg.h"
#include "turn/title/ScenarioSelectDlg.h"
#include "turn/title/SerializeDlg.h"
#include "turn/title/title_fixture.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

class TitleFlowTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    ASSERT_TRUE(EnsureUserFolder());
    g_World.SetPhase(-1);
  }
  void TearDown() override {
    g_World.SetPhase(-1);
    TitleTest::TearDown();
  }
  // Inside the next dialog of that template, once it shows.
  static void When(UINT templ, std::function<void(CDialog*)> action) {
    HeadlessSchedule(20, [templ, action] {
      CDialog* open = HeadlessFindDialog(templ);
      ASSERT_NE(open, nullptr) << templ;
      action(open);
    });
  }
  static void ChooseRulers(std::vector<u8>& chosen, const std::vector<int>& rows) {
    When(CGameSelectDlg::kTemplate, [&chosen, rows](CDialog* open) {
      auto* dlg = dynamic_cast<CGameSelectDlg*>(open);
      for (int row : rows) {
        ClickCheckBox(dlg->m_list, row);
        chosen.push_back(dlg->NationOfKing(reinterpret_cast<const CGeneral*>(dlg->m_list.GetItemData(row))));
      }
      HeadlessClickControl(dlg, IDOK);
    });
  }
  // What a save holds, with the phase machine's own bookkeeping (the phase a save or the title
  // was asked from) taken as the running phase.
  static std::uint64_t StateChecksum() {
    const s32 previous = g_World.PreviousPhase();
    g_World.PreviousPhaseField() = g_World.Phase();
    const std::uint64_t sum = SavedStateChecksum();
    g_World.PreviousPhaseField() = previous;
    return sum;
  }
};

TEST_F(TitleFlowTest, TwoRulersPlayASaveAtTheCommandPhaseAndItsLoadResumeWithTheSameState) {
  g_World.SetPhase(0);
  std::vector<u8> chosen;
  When(CScenarioSelectDlg::kTemplate, [&chosen](CDialog* open) {
    HeadlessClickControl(open, CScenarioSelectDlg::kFirstRadio + 1);
    HeadlessRunUntilIdle();
    ChooseRulers(chosen, {kFirstScenarioRow, kFirstScenarioRow + 2});
    HeadlessClickControl(open, CScenarioSelectDlg::kDecideId);
  });
  testing::internal::CaptureStderr();
  g_World.Tick();
  ASSERT_EQ(g_World.Phase(), 1);
  EXPECT_EQ(g_World.Option(kOptionScenario), 1u);
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(g_World.PlayerNationCount(), 2);
  for (u8 n : chosen) EXPECT_TRUE(g_World.Nation(n)->IsPlayer()) << int(n);

  // On to a human's command phase, where the game stops for him.
  for (int i = 0; i < 40000; ++i) {
    g_World.Tick();
    if (g_World.Phase() == 3 && g_World.ActingNationByte() < kNationCount &&
        g_World.Nation(g_World.ActingNationByte())->IsPlayer())
      break;
  }
  ASSERT_EQ(g_World.Phase(), 3);
  const std::uint64_t before = StateChecksum();

  g_World.SetPhase(9);
  When(CSerializeDlg::kTemplate, [](CDialog* open) {
    auto* dlg = dynamic_cast<CSerializeDlg*>(open);
    dlg->m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    HeadlessClickControl(dlg, IDOK);
  });
  g_World.Tick();
  EXPECT_EQ(g_World.Phase(), 3);
  char base[16];
  SaveSlotBaseName(1, base);
  CSaveSlotItem item;
  ASSERT_TRUE(ReadSaveSlot(1, &item));

  // A different game in between: the load must bring the saved one back.
  g_World.Nation(chosen[0])->SetName("changed");
  g_World.SetPhase(0);
  When(CScenarioSelectDlg::kTemplate, [](CDialog* open) {
    When(CSerializeDlg::kTemplate, [](CDialog* slots) {
      auto* dlg = dynamic_cast<CSerializeDlg*>(slots);
      dlg->m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      HeadlessClickControl(dlg, IDOK);
    });
    HeadlessClickControl(open, CScenarioSelectDlg::kLoadId);
  });
  g_World.Tick();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_World.Phase(), 3);
  EXPECT_EQ(StateChecksum(), before);
}

TEST_F(TitleFlowTest, ARunningGameLeftForTheTitleAndResumedIsUnchanged) {
  g_World.SetPhase(0);
  std::vector<u8> chosen;
  When(CScenarioSelectDlg::kTemplate, [&chosen](CDialog* open) {
    ChooseRulers(chosen, {kFirstScenarioRow + 1});
    HeadlessClickControl(open, CScenarioSelectDlg::kDecideId);
  });
  testing::internal::CaptureStderr();
  g_World.Tick();
  ASSERT_EQ(g_World.Phase(), 1);
  for (int i = 0; i < 50; ++i) g_World.Tick();
  const s32 phase = g_World.Phase();
  const std::uint64_t before = StateChecksum();

  // The title again: the ruler list opened and cancelled, then "중지".
  g_World.SetPhase(0);
  When(CScenarioSelectDlg::kTemplate, [](CDialog* open) {
    When(CGameSelectDlg::kTemplate, [](CDialog* rulers) {
      When(CScenarioSelectDlg::kTemplate, [](CDialog* again) { HeadlessClickControl(again, CScenarioSelectDlg::kStopId); });
      HeadlessClickControl(rulers, IDCANCEL);
    });
    HeadlessClickControl(open, CScenarioSelectDlg::kDecideId);
  });
  g_World.Tick();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_World.Phase(), phase);
  EXPECT_EQ(StateChecksum(), before);
  EXPECT_TRUE(g_World.Nation(chosen[0])->IsPlayer());
}

TEST_F(TitleFlowTest, ADamagedSaveChosenShowsItsMessageTheTitleAgainAndTheRunningGameIntact) {
  g_World.SetPhase(0);
  std::vector<u8> chosen;
  When(CScenarioSelectDlg::kTemplate, [&chosen](CDialog* open) {
    ChooseRulers(chosen, {kFirstScenarioRow});
    HeadlessClickControl(open, CScenarioSelectDlg::kDecideId);
  });
  testing::internal::CaptureStderr();
  g_World.Tick();
  ASSERT_EQ(g_World.Phase(), 1);
  for (int i = 0; i < 30; ++i) g_World.Tick();
  ASSERT_TRUE(SaveGame("User1.zd"));
  // The slot's header stays whole, the rest is cut short.
  const std::string state = GetUserFolder() + "/User1.zdp";
  std::filesystem::resize_file(state, 4096);
  const s32 phase = g_World.Phase();
  const std::uint64_t before = StateChecksum();

  g_World.SetPhase(0);
  When(CScenarioSelectDlg::kTemplate, [](CDialog* open) {
    When(CSerializeDlg::kTemplate, [](CDialog* slots) {
      auto* dlg = dynamic_cast<CSerializeDlg*>(slots);
      dlg->m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      HeadlessClickControl(dlg, IDOK);
    });
    HeadlessClickControl(open, CScenarioSelectDlg::kLoadId);
  });
  g_World.Tick();
  EXPECT_EQ(g_World.Phase(), 0);
  // The title again; "중지" resumes the game.
  When(CScenarioSelectDlg::kTemplate, [](CDialog* open) { HeadlessClickControl(open, CScenarioSelectDlg::kStopId); });
  g_World.Tick();
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(messages.empty());
  EXPECT_EQ(g_World.Phase(), phase);
  EXPECT_EQ(StateChecksum(), before);
}

}  // namespace
