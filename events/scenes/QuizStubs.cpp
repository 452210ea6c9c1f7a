// Stand-in until the quiz dialog exists.
#include "events/scenes/Quiz.h"

#include <cstring>

#include "world/text/Message.h"

namespace {

// Per arrangement, the answer shown in each slot as an offset from the right answer.
constexpr u16 kAnswerOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
// The rows with offset 0 in slot 0 or 1, so blanking slot 2 never loses the right answer.
constexpr u32 kTwoAnswerArrangements[4] = {0, 1, 2, 4};

// The size must be at least 1. The last byte is set by hand because strncpy adds no terminator
// when the text fills the buffer.
void Copy(char* out, std::size_t size, const char* text) {
  std::strncpy(out, text ? text : "", size - 1);
  out[size - 1] = '\0';
}

int FirstSlot(CWife*, const char*, bool, bool) { return 0; }

}  // namespace

CQuizStandIns g_QuizStandIns = {FirstSlot};

void ResetQuizStandIns() { g_QuizStandIns = {FirstSlot}; }

void CQuizQuestion::Prepare(u32 question, bool twoAnswers) {
  m_message = static_cast<u16>(kFirstMessage + 4 * (question % kQuestions));
  m_arrangement = twoAnswers ? kTwoAnswerArrangements[Random(4)] : Random(6);
  Copy(m_text, sizeof m_text, MessageText(m_message));
  for (int slot = 0; slot < 3; ++slot)
    Copy(m_answers[slot], sizeof m_answers[slot], MessageText(m_message + 1u + kAnswerOrders[m_arrangement][slot]));
  // Has to follow the loop, which fills all three slots whatever the mode.
  if (twoAnswers) m_answers[2][0] = '\0';
}

int CQuizQuestion::RightSlot() const {
  switch (m_arrangement) {
    case 0:
    case 1: return 0;
    case 2:
    case 4: return 1;
    case 3:
    case 5: return 2;
    default: return -1;
  }
}

// The three answer texts are ignored; the question is kept as a pointer and must live until
// DoModal has run.
CQuizDlg::CQuizDlg(CWife* consort, const char* question, const char*, const char*, const char*, bool twoAnswers,
                   bool timeLimit, CWnd*)
    : m_consort(consort), m_question(question), m_twoAnswers(twoAnswers), m_timeLimit(timeLimit) {}

INT_PTR CQuizDlg::DoModal() {
  const int slot = g_QuizStandIns.m_answer(m_consort, m_question ? m_question : "", m_twoAnswers, m_timeLimit);
  // A negative slot counts as time run out only under a limit; without one it becomes slot 0.
  if (slot < 0) return m_timeLimit ? -1 : 0;
  return slot > (m_twoAnswers ? 1 : 2) ? 0 : slot;
}
