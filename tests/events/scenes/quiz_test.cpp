// The quiz: the six arrangements, two-answer mode, the special questions, texts cut to their
// buffers, and the dialog headless: its layout by balloon height, the buttons, Enter and
// Escape, the time limit, and what the player sees.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/boxes/boxes_fixture.h"
#include "events/Events.h"
#include "events/scenes/Quiz.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"

namespace {

// Sets up one consort and the four texts of question 17, then opens the real dialog without a
// screen and lets a callback act on it while it is modal.
class QuizTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    // Tests replace g_QuizServices.m_answer, so the services are reset here and again in TearDown;
    // otherwise one test's canned answer would carry over into the next.
    ResetQuizServices();
    // A question q owns four consecutive messages from 8199 + 4 * q: its text, the right answer
    // and two wrong ones. For 17 these are 8267 to 8270.
    std::vector<std::pair<u32, const char*>> texts = {
        {8199 + 4 * 17, "문제 17"}, {8200 + 4 * 17, "정답 17"}, {8201 + 4 * 17, "오답 17-1"},
        {8202 + 4 * 17, "오답 17-2"}};
    LoadTexts(texts);
    m_consort.SetName("연화");
    m_consort.FaceField() = 3;
  }
  void TearDown() override {
    ResetQuizServices();
    BoxesTest::TearDown();
  }
  // Runs the dialog, doing the action once it shows; its result.
  INT_PTR Run(bool twoAnswers, bool timeLimit, std::function<void(CDialog*)> action, const char* question = "문제") {
    CQuizDlg dlg(&m_consort, question, "하나", "둘", "셋", twoAnswers, timeLimit, &m_frame);
    // The action must be registered before DoModal, which blocks until the dialog ends. Without a
    // time limit the action itself has to lead to a button click, or the call does not return.
    WhenShown(IDD_QUIZ, action);
    return dlg.DoModal();
  }
  // GetWindowRect gives screen coordinates; converting them to the dialog's client area makes the
  // expected positions independent of where the window stands.
  static CRect ClientRectOf(CDialog* d, int id) {
    CRect r;
    d->GetDlgItem(id)->GetWindowRect(&r);
    d->ScreenToClient(&r);
    return r;
  }
  CWife m_consort;
};

TEST_F(QuizTest, TheArrangementsPlaceTheRightAnswer) {
  // Indexed by arrangement: the slot holding the right answer. Arrangements 3 and 5 put it third,
  // in slot 2.
  const int rightSlots[6] = {0, 0, 1, 2, 1, 2};
  int seen[6] = {};
  for (u32 seed = 1; seed < 200; ++seed) {
    SeedRandom(seed);
    CQuizQuestion q;
    q.Prepare(17, false);
    const u32 a = q.Arrangement();
    ASSERT_LT(a, 6u);
    ++seen[a];
    EXPECT_EQ(q.RightSlot(), rightSlots[a]);
    EXPECT_STREQ(q.RightAnswer(), "정답 17");
    EXPECT_STREQ(q.Text(), "문제 17");
    for (int slot = 0; slot < 3; ++slot) {
      // The table gives each slot an offset into the answers: 0 is the right one, 1 and 2 the
      // wrong ones in message order.
      const u16 offset = QuizAnswerOrders[a][slot];
      EXPECT_STREQ(q.Answer(slot), offset == 0 ? "정답 17" : offset == 1 ? "오답 17-1" : "오답 17-2");
    }
    // -1 is what the dialog returns when time runs out, so it must not count as right.
    EXPECT_FALSE(q.IsRight(-1));
  }
  for (int a = 0; a < 6; ++a) EXPECT_GT(seen[a], 0) << a;
}

TEST_F(QuizTest, TwoAnswerModeNeverPutsTheRightAnswerThird) {
  for (u32 seed = 1; seed < 100; ++seed) {
    SeedRandom(seed);
    CQuizQuestion q;
    q.Prepare(17, true);
    EXPECT_NE(q.RightSlot(), 2);
    // Only the arrangements with the right answer in slot 0 or 1 remain; 3 and 5 would put it on
    // the hidden third button.
    EXPECT_TRUE(q.Arrangement() == 0 || q.Arrangement() == 1 || q.Arrangement() == 2 || q.Arrangement() == 4);
  }
}

TEST_F(QuizTest, SpecialQuestionsAre136To149) {
  struct Case {
    u32 question;
    bool special;
  };
  for (const Case c : {Case{135, false}, Case{136, true}, Case{149, true}, Case{150, false}, Case{0, false}}) {
    CQuizQuestion q;
    q.Prepare(c.question, false);
    EXPECT_EQ(q.IsSpecialQuestion(), c.special) << c.question;
    EXPECT_EQ(q.Message(), 8199 + 4 * c.question);
  }
}

TEST_F(QuizTest, LongTextsAreCutAtACharacter) {
  char buffer[8];
  CQuizQuestion::CopyText(buffer, sizeof buffer, "가나다라");  // 8 bytes: the fourth would not fit
  EXPECT_STREQ(buffer, "가나다");
  // One single-byte letter and three two-byte characters take 7 bytes, which with the terminator
  // fill the buffer exactly.
  CQuizQuestion::CopyText(buffer, sizeof buffer, "a가나다라");
  EXPECT_STREQ(buffer, "a가나다");
  CQuizQuestion::CopyText(buffer, sizeof buffer, "abcdefghij");
  EXPECT_STREQ(buffer, "abcdefg");
  CQuizQuestion::CopyText(buffer, sizeof buffer, nullptr);
  EXPECT_STREQ(buffer, "");
  const std::string longAnswer(40, 'x');
  // Message 8200 is the right answer of question 0. Its 40 letters must come back as 31 plus the
  // terminator.
  LoadTexts({{8200, longAnswer.c_str()}});
  CQuizQuestion q;
  q.Prepare(0, false);
  EXPECT_EQ(std::strlen(q.RightAnswer()), 31u);
}

TEST_F(QuizTest, TheButtonsAnswerAndEnterOrEscapeDoNothing) {
  for (int slot : {0, 1, 2}) {
    bool stayed = false;
    const INT_PTR result = Run(false, false, [slot, &stayed](CDialog* d) {
      HeadlessKeyPress(VK_RETURN);
      HeadlessKeyPress(VK_ESCAPE);
      // The click waits 100 ms so that either key could first close the dialog; in that case the
      // lookup would no longer find it and stayed would remain false.
      HeadlessSchedule(100, [d, slot, &stayed] {
        stayed = HeadlessFindDialog(IDD_QUIZ) == d;
        HeadlessClickControl(d, static_cast<UINT>(IDC_MESSAGE_BUTTON1 + slot));
      });
    });
    EXPECT_EQ(result, slot);
    EXPECT_TRUE(stayed);
  }
}

TEST_F(QuizTest, TheTimeLimitEndsWithMinusOne) {
  const DWORD start = GetTickCount();
  // The empty action presses nothing, so only the time limit can end this run.
  EXPECT_EQ(Run(false, true, [](CDialog*) {}), -1);
  EXPECT_GE(GetTickCount() - start, CQuizDlg::kTimeLimitMs);
  // Without the limit the dialog waits for a button.
  bool open = false;
  const INT_PTR r = Run(false, false, [&open](CDialog* d) {
    HeadlessSchedule(20000, [d, &open] {
      open = HeadlessFindDialog(IDD_QUIZ) == d;
      HeadlessClickControl(d, IDC_MESSAGE_BUTTON2);
    });
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(r, 1);
}

TEST_F(QuizTest, TheLayoutFollowsTheBalloonAndTheAnswers) {
  struct Seen {
    CRect window, face, first, third;
    bool thirdShown = false;
    std::string title;
  };
  // Measures while the dialog is open, then clicks the first button to end it; the controls no
  // longer exist once Run returns.
  auto look = [this](bool two, const char* question) {
    Seen s;
    Run(two, false, [&s](CDialog* d) {
      d->GetWindowRect(&s.window);
      s.face = ClientRectOf(d, IDC_FACE);
      s.first = ClientRectOf(d, IDC_MESSAGE_BUTTON1);
      s.third = ClientRectOf(d, IDC_MESSAGE_BUTTON3);
      s.thirdShown = d->GetDlgItem(IDC_MESSAGE_BUTTON3)->IsWindowVisible() != FALSE;
      char title[64] = {};
      d->GetWindowText(title, sizeof title);
      s.title = title;
      HeadlessClickControl(d, IDC_MESSAGE_BUTTON1);
    }, question);
    return s;
  };
  const Seen three = look(false, "짧은 문제");
  EXPECT_EQ(three.face.top, 28);
  EXPECT_EQ(three.first.top, 112);
  EXPECT_EQ(three.first.Width(), 208);
  // The answers stand in rows of 36: the third is two rows below the first, and a two-answer
  // window is one row shorter.
  EXPECT_EQ(three.third.top, 112 + 72);
  EXPECT_TRUE(three.thirdShown);
  EXPECT_EQ(three.title, "연화의 질문");
  const Seen two = look(true, "짧은 문제");
  EXPECT_FALSE(two.thirdShown);
  EXPECT_EQ(three.window.Height() - two.window.Height(), 36);
  // A balloon of seven lines is higher than the face: the face is centred beside it.
  const Seen tall = look(false, "1\n2\n3\n4\n5\n6\n7");
  EXPECT_GT(tall.face.top, 28);
  EXPECT_GT(tall.first.top, 112);
}

TEST_F(QuizTest, TheBanquetsAnswerComesFromTheServices) {
  g_QuizServices.m_answer = [](CWife*, const char*, bool, bool) { return 2; };
  CQuizDlg two(&m_consort, "q", "a", "b", "c", true, false, nullptr);
  // The service's answer 2 names the missing third button, so DoModal turns it into 0; the -1
  // below passes through unchanged.
  EXPECT_EQ(two.DoModal(), 0);  // no third button in two-answer mode
  g_QuizServices.m_answer = [](CWife*, const char*, bool, bool) { return -1; };
  CQuizDlg timed(&m_consort, "q", "a", "b", "c", false, true, nullptr);
  EXPECT_EQ(timed.DoModal(), -1);
}

TEST_F(QuizTest, Screenshot) {
  bool shot = false;
  Run(false, false, [this, &shot](CDialog* d) {
    HeadlessSchedule(100, [this, d, &shot] {
      // The picture must be taken before the click, which closes the window.
      shot = SaveScreenshot(ScreenshotPath("quiz.bmp").c_str(), d->m_hWnd) != FALSE;
      HeadlessClickControl(d, IDC_MESSAGE_BUTTON1);
    });
  }, "문제 17: 고려를 세운 왕은 누구입니까?");
  EXPECT_TRUE(shot);
}

}  // namespace

namespace {

// Bits 1 and 2 align left and right, 4 and 8 top and bottom; both bits of a pair centre, and
// neither leaves that axis alone. With flag 12 the vertical shift is (20 + 70 - 0 - 11) / 2 = 39.
TEST(AlignRectInRect, AlignsWithoutChangingTheSize) {
  const RECT frame = {10, 20, 110, 70};
  struct Case {
    u32 flags;
    RECT want;
  };
  const Case cases[] = {
      {0, {0, 0, 30, 11}},      {1, {10, 0, 40, 11}},   {2, {80, 0, 110, 11}},  {3, {45, 0, 75, 11}},
      {4, {0, 20, 30, 31}},     {8, {0, 59, 30, 70}},   {12, {0, 39, 30, 50}},  {15, {45, 39, 75, 50}},
  };
  for (const Case& c : cases) {
    RECT r = {0, 0, 30, 11};
    AlignRectInRect(r, frame, c.flags);
    EXPECT_EQ(r.left, c.want.left) << c.flags;
    EXPECT_EQ(r.top, c.want.top) << c.flags;
    EXPECT_EQ(r.right, c.want.right) << c.flags;
    EXPECT_EQ(r.bottom, c.want.bottom) << c.flags;
  }
  // Centring rounds toward zero: a shift of -2.5 is -2.
  RECT r = {0, 0, 5, 5};
  // The shift is (-1 + 1 - 0 - 5) / 2; rounding down instead would give -3.
  AlignRectInRect(r, RECT{-1, 0, 1, 5}, 3);
  EXPECT_EQ(r.left, -2);
}

}  // namespace
