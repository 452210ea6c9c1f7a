// The banquet's quiz: a question of the bank with its answers in a shown order, and the dialog
// in which the consort asks it. A stand-in (QuizStubs.cpp) until the quiz is built: the
// question is read from the bank, the dialog's answer comes from a replaceable entry.
#pragma once
#include "platform/WinTypes.h"
#include "world/Values.h"

class CWife;
class CWnd;

class CQuizQuestion {
 public:
  static constexpr u32 kFirstMessage = 8199;
  static constexpr u32 kQuestions = 175;
  void Prepare(u32 question, bool twoAnswers);
  const char* Text() const { return m_text; }
  const char* Answer(int slot) const { return slot >= 0 && slot < 3 ? m_answers[slot] : ""; }
  int RightSlot() const;
  bool IsRight(int slot) const { return slot >= 0 && slot == RightSlot(); }
  const char* RightAnswer() const { return Answer(RightSlot()); }
  bool IsSpecialQuestion() const { return m_message >= 8743 && m_message <= 8795; }
  u16 Message() const { return m_message; }

 private:
  u32 m_arrangement = 0;
  char m_text[128] = {};
  char m_answers[3][32] = {};
  u16 m_message = 0;
};

class CQuizDlg {
 public:
  CQuizDlg(CWife* consort, const char* question, const char* answer0, const char* answer1, const char* answer2,
           bool twoAnswers, bool timeLimit, CWnd* parent);
  // The slot of the answer chosen, -1 when the time ran out.
  INT_PTR DoModal();

 private:
  CWife* m_consort;
  const char* m_question;
  bool m_twoAnswers;
  bool m_timeLimit;
};

// ---- stand-in: the player's answer; by default the first slot ----
struct CQuizStandIns {
  int (*m_answer)(CWife* consort, const char* question, bool twoAnswers, bool timeLimit);
};
extern CQuizStandIns g_QuizStandIns;
void ResetQuizStandIns();
