// The evaluation dialogs in a generated game: the graph from the information menu, remembered
// between openings and scrolled, and the last year's panels that the new year shows to every
// player. Screenshots go to $TARVAS3_SCREENSHOT_DIR when it is set:
//   TARVAS3_SCREENSHOT_DIR=/tmp/shots build/test/tests/test_turn --gtest_filter='EvaluationDlg*'
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "dialogs/city/city_fixture.h"
#include "dialogs/reports/ArmGroupFile.h"
#include "events/EventPictureDlg.h"
#include "framework/pictures/DIB.h"
#include "framework/visual/VOWindow.h"
#include "framework/pictures/Canvas8.h"
#include "platform/controls/ScrollBar.h"
#include "res/Resource.h"
#include "tools/datagen/pictures/ArmGroupWriter.h"
#include "turn/evaluation/EvaluationDlg.h"
#include "turn/PlayerSlot.h"
#include "turn/season/SeasonSteps.h"

namespace {

// Drives the graph and last-year dialogs without a screen, by the menu command, by direct calls
// and through the new year's season step. A handler queued with WhenShown checks its dialog while
// it is up and closes it with a click, so the tests queue the handler before the call that opens
// the dialog. Handlers report through static counters and lists, which are cleared before use. The
// remembered category and view outlast a dialog, so the fixture sets them back before each test.
class RecordingCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on) override { enabled = on != FALSE; }
  bool enabled = false;
};

class EvaluationDlgTest : public CityWindowTest {
 protected:
  void SetUp() override {
    CityWindowTest::SetUp();
    m_frame->GetDocument()->SetDisplayMode(CTarvas3Doc::kDisplayStrategic);
    RememberEvaluation(0, 0);
    s_opened = 0;
  }
  void TearDown() override {
    std::remove((m_root + "/" + kArmGroupFileName).c_str());
    CityWindowTest::TearDown();
  }
  // Asks through the frame's command routing, as a menu does before it opens. The recorder starts
  // out disabled, so a command that no handler answers also reads as disabled.
  bool Enabled(UINT id) {
    RecordingCmdUI ui;
    ui.m_nID = id;
    m_frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui.enabled;
  }
  // Thirty years of records, the last one the current year's.
  void FillYears(CNation* nation, int years) {
    if (g_World.PlayerSlotOf(nation) == nullptr) g_World.AssignPlayerSlot(nation);
    CPlayerSlot* slot = g_World.PlayerSlotOf(nation);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(slot, nullptr);
    slot->Reset();
    slot->SetNationIndex(g_World.IndexOf(nation));
    for (int i = 0; i < years; ++i) {
      CEvaluationYear* y = slot->Year(static_cast<u32>(i));
      // With 30 years, record 0 gets the year 29 before the current one and record 29 the current
      // year itself.
      y->YearField() = static_cast<u16>(g_World.Year() - (years - 1) + i);
      // The remainder keeps the values from 0 to 39 and makes them differ between years and
      // categories: year 0 has 3 for value 1, year 29 has (203 + 36) % 40 = 39 for value 12.
      for (u32 v = 1; v <= 12; ++v) y->ValueField(v) = static_cast<u32>((i * 7 + v * 3) % 40);
    }
  }
  // A click as the control reports it; closing buttons by the mouse.
  static void Press(CWnd* dlg, int id) {
    // The message goes to the dialog and not to the button, so a changed check mark afterwards is
    // the work of the dialog's handler.
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dlg->GetDlgItem(id)->m_hWnd));
  }
  static void Click(CWnd* dlg, int id) { EXPECT_TRUE(HeadlessClickControl(dlg, static_cast<UINT>(id))); }
  // The generated game has no map picture: the main view gets a picture in colours, whose
  // palette the dialogs' pictures take.
  void GiveMainViewColours() {
    auto* view = dynamic_cast<CVOWindow*>(m_frame->GetDocument()->GetMainView());
    ASSERT_NE(view, nullptr);
    m_colours = std::make_unique<CDIB>();
    ASSERT_TRUE(m_colours->CreateWithPalette(ScenePalette(), 320, 240, 0));
    // The view gets a bare pointer. The fixture's member keeps the picture alive until the fixture
    // is destroyed, which is after TearDown.
    view->ResetBuffer(m_colours.get());
    ASSERT_NE(view->GetPalette(), nullptr);
  }
  // Static so that handlers without captures can count; it survives from test to test, hence the
  // reset in SetUp.
  static inline int s_opened = 0;
  std::unique_ptr<CDIB> m_colours;
};

}  // namespace

TEST_F(EvaluationDlgTest, TheMenuOpensTheGraphOnlyInThePlayersCommandPhase) {
  EXPECT_TRUE(Enabled(33037));
  g_World.SetPhase(4);
  EXPECT_FALSE(Enabled(33037));
  // Phase 3 is restored first, so that the next refusal can come only from the acting nation.
  g_World.SetPhase(3);
  u8 other = 0;
  while (g_World.Nation(other) == m_player || !g_World.Nation(other)->Exists()) ++other;
  // Saved because the menu command below must find the player acting again.
  const u8 acting = g_World.ActingNationByte();
  g_World.ActingNationByte() = other;  // a computer nation acts
  EXPECT_FALSE(Enabled(33037));
  g_World.ActingNationByte() = acting;
  FillYears(m_player, 30);
  GiveMainViewColours();
  WhenShown(IDD_EVALUATION, [this](CDialog* d) {
    auto* dlg = dynamic_cast<CEvaluationDlg*>(d);
    ASSERT_NE(dlg, nullptr);
    ++s_opened;
    EXPECT_EQ(dlg->Points().size(), 30u);
    EXPECT_EQ(dlg->Category(), 0);
    EXPECT_EQ(dlg->View(), 0);
    RECT client{};
    dlg->GetClientRect(&client);
    EXPECT_EQ(client.right, 688);
    // The height of the horizontal scroll bar comes from the platform, so it is added here and not
    // written as a number.
    EXPECT_EQ(client.bottom, 450 + GetSystemMetrics(SM_CYHSCROLL));
    CWnd* graph = dlg->GetDlgItem(1428);
    ASSERT_NE(graph, nullptr);
    RECT r{};
    graph->GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, 528);
    EXPECT_EQ(r.bottom - r.top, 370);
    Press(dlg, 1744);
    EXPECT_EQ(dlg->Category(), 3);
    EXPECT_EQ(dlg->IsDlgButtonChecked(1744), 1u);
    EXPECT_EQ(dlg->IsDlgButtonChecked(1741), 0u);
    Press(dlg, 1430);
    EXPECT_EQ(dlg->View(), 1);
    CWnd* bar = dlg->GetDlgItem(410);
    ASSERT_NE(bar, nullptr);
    // Thirty points with 22 to a page leave 8 as the last position, so a thumb at 20 is cut to 8.
    // One line to the left then gives 7, and the bar itself must follow.
    dlg->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), reinterpret_cast<LPARAM>(bar->m_hWnd));
    EXPECT_EQ(dlg->FirstShown(), 8);
    dlg->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0), reinterpret_cast<LPARAM>(bar->m_hWnd));
    EXPECT_EQ(dlg->FirstShown(), 7);
    EXPECT_EQ(static_cast<CScrollBar*>(bar)->GetScrollPos(), 7);
    char text[32];
    dlg->GetDlgItemText(1606, text, sizeof text);
    EXPECT_EQ(std::string(text), std::to_string(dlg->Scale()));
    Shot("evaluation-857.bmp");
    Click(dlg, 1701);
  });
  m_frame->SendMessage(WM_COMMAND, 33037, 0);
  HeadlessRunUntilIdle();
  EXPECT_EQ(s_opened, 1);
  // Reopened: the category and view shown last.
  WhenShown(IDD_EVALUATION, [](CDialog* d) {
    auto* dlg = dynamic_cast<CEvaluationDlg*>(d);
    ASSERT_NE(dlg, nullptr);
    ++s_opened;
    EXPECT_EQ(dlg->Category(), 3);
    EXPECT_EQ(dlg->View(), 1);
    // The scroll position is not remembered: the first opening ended at 7, this one starts at 0.
    EXPECT_EQ(dlg->FirstShown(), 0);
    Click(dlg, 1701);
  });
  m_frame->SendMessage(WM_COMMAND, 33037, 0);
  HeadlessRunUntilIdle();
  EXPECT_EQ(s_opened, 2);
}

TEST_F(EvaluationDlgTest, ANationWithoutASlotShowsAnEmptyGraph) {
  CNation* computer = nullptr;
  for (u32 n = 0; n < kNationCount && computer == nullptr; ++n)
    if (g_World.Nation(n)->Exists() && g_World.Nation(n) != m_player) computer = g_World.Nation(n);
  ASSERT_NE(computer, nullptr);
  WhenShown(IDD_EVALUATION, [](CDialog* d) {
    auto* dlg = dynamic_cast<CEvaluationDlg*>(d);
    ASSERT_NE(dlg, nullptr);
    ++s_opened;
    EXPECT_TRUE(dlg->Points().empty());
    // Starts as "x" so that an empty result proves the text was read and the buffer not just left
    // alone.
    char text[32] = "x";
    dlg->GetDlgItemText(1608, text, sizeof text);
    EXPECT_EQ(std::string(text), "");
    Click(dlg, 1701);
  });
  // The count is checked with no idle run in between, so this call must not return before the
  // dialog has been shown.
  ShowEvaluationDlg(computer, m_frame);
  EXPECT_EQ(s_opened, 1);
}

TEST_F(EvaluationDlgTest, TheNewYearShowsTheLastYearToEachPlayerInTurn) {
  // Without the picture file a message box would come up before the panels.
  ASSERT_TRUE(WriteArmGroupFile(m_root));
  GiveMainViewColours();
  CNation* second = nullptr;
  for (u32 n = 0; n < kNationCount && second == nullptr; ++n)
    if (g_World.Nation(n)->Exists() && g_World.Nation(n) != m_player) second = g_World.Nation(n);
  ASSERT_NE(second, nullptr);
  g_World.SetPlayerSlot(1, second);
  g_World.AssignPlayerSlot(second);
  // Only the first player gets records here; the second player's dialog must open all the same.
  FillYears(m_player, 3);
  g_World.SeasonField() = 0;
  g_World.YearsElapsedField() = 3;
  const u16 year = g_World.Year();
  static std::vector<std::string> titles;
  titles.clear();
  // Static and named so that the handler can queue itself again for the second player's dialog.
  static std::function<void(CDialog*)> answer;
  answer = [this](CDialog* d) {
    auto* dlg = dynamic_cast<CLastYearEvaluationDlg*>(d);
    ASSERT_NE(dlg, nullptr);
    char text[96];
    dlg->GetDlgItemText(1601, text, sizeof text);
    titles.push_back(text);
    RECT client{};
    dlg->GetClientRect(&client);
    EXPECT_EQ(client.right, 504);
    EXPECT_EQ(client.bottom, 384);
    for (int c = 0; c < 6; ++c) {
      CWnd* panel = dlg->GetDlgItem(CLastYearEvaluationDlg::kFirstPanel + c);
      ASSERT_NE(panel, nullptr);
      RECT r{};
      panel->GetWindowRect(&r);
      dlg->ScreenToClient(&r);
      // Panels fill a column of three before the next one starts: panel 4 stands at 1 × 248 + 8 =
      // 256 and 1 × 104 + 32 = 136. The steps leave 8 pixels between neighbours.
      EXPECT_EQ(r.left, (c / 3) * 248 + 8) << c;
      EXPECT_EQ(r.top, (c % 3) * 104 + 32) << c;
      EXPECT_EQ(r.right - r.left, 240) << c;
      EXPECT_EQ(r.bottom - r.top, 96) << c;
      ASSERT_NE(dlg->Panel(c), nullptr);
    }
    // The next dialog's handler is queued before the click below, because closing this dialog lets
    // the season step open the next.
    if (titles.size() == 1) {
      Shot("evaluation-858.bmp");
      WhenShown(IDD_LAST_YEAR_EVALUATION, answer);
    }
    Click(dlg, IDCANCEL);
  };
  WhenShown(IDD_LAST_YEAR_EVALUATION, answer);
  testing::internal::CaptureStderr();
  SeasonStepNewYear();
  testing::internal::GetCapturedStderr();
  HeadlessRunUntilIdle();
  // Stops the test here when a dialog did not come, as the lines below index both titles.
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0], std::string(m_player->Name()) + "의 전년 평가");
  EXPECT_EQ(titles[1], std::string(second->Name()) + "의 전년 평가");
  EXPECT_EQ(g_World.Year(), year + 1);  // the season goes on
  EXPECT_TRUE(s_messages.empty());
}

TEST_F(EvaluationDlgTest, AMissingOrShortPictureFileIsToldOnceAndNotDrawnFrom) {
  struct Case {
    const char* what;
    std::size_t bytes;  // of the generated file; npos: none
  };
  GiveMainViewColours();
  const std::vector<u8> image = ArmGroupImage();
  const Case cases[] = {{"missing", std::string::npos}, {"short", 100}, {"whole", image.size()}};
  for (const Case& c : cases) {
    // Each case starts without a file, so nothing of the case before it is read.
    std::remove((m_root + "/" + kArmGroupFileName).c_str());
    if (c.bytes != std::string::npos) {
      // The stream closes at the end of this block, so the bytes are on disk before the dialog
      // looks for them.
      std::ofstream out(m_root + "/" + kArmGroupFileName, std::ios::binary);
      out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(c.bytes));
    }
    static std::vector<std::string> boxes;
    boxes.clear();
    s_opened = 0;
    // The file's message comes in the platform's box before the dialog shows.
    WhenShown(kMessageBoxTemplateId, [](CDialog* box) {
      // 0xFFFF is the id of the message text in the platform's box.
      if (CWnd* item = box->GetDlgItem(0xFFFF)) boxes.push_back(item->GetWindowText());
      box->EndDialog(IDOK);
    });
    WhenShown(IDD_LAST_YEAR_EVALUATION, [](CDialog* d) {
      ++s_opened;
      Click(d, IDCANCEL);
    });
    CLastYearEvaluationDlg(m_frame, m_player).DoModal();
    HeadlessRunUntilIdle();
    EXPECT_EQ(s_opened, 1) << c.what;
    // The whole file brings no box. A missing or short one brings exactly one, although the dialog
    // has six panels.
    EXPECT_EQ(boxes.size(), c.bytes == image.size() ? 0u : 1u) << c.what;
    if (!boxes.empty()) {
      // rfind from position 0 can match only at the start, so the message must begin with the
      // file's name.
      EXPECT_EQ(boxes[0].rfind("ArmGroup.zd", 0), 0u) << c.what;
    }
  }
}
