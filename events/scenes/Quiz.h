// The banquet's quiz: a question of the bank with its three answers in one of six orders, and
// the dialog in which the consort asks it, a portrait box with one button an answer and an
// optional time limit.
#pragma once
#include "app/boxes/PortraitMessageDlg.h"
#include "platform/WinTypes.h"
#include "world/Values.h"

class CFont;
class CWife;
class CWnd;

// For each arrangement, the answer shown in slots 0-2 as an offset from the right answer.
extern const u16 QuizAnswerOrders[6][3];

class CQuizQuestion {
 public:
  static constexpr u32 kFirstMessage = 8199;
  static constexpr u32 kQuestions = 175;
  static constexpr u32 kTextBytes = 128;
  static constexpr u32 kAnswerBytes = 32;
  // Question q of the bank with its answers shuffled; in two-answer mode the right answer
  // stands in slot 0 or 1.
  void Prepare(u32 question, bool twoAnswers);
  const char* Text() const { return m_text; }
  const char* Answer(int slot) const { return slot >= 0 && slot < 3 ? m_answers[slot] : ""; }
  int RightSlot() const;
  bool IsRight(int slot) const { return slot >= 0 && slot == RightSlot(); }
  const char* RightAnswer() const { return Answer(RightSlot()); }
  // Questions 136 to 149, which the banquet answers with another message.
  bool IsSpecialQuestion() const { return m_message >= 8743 && m_message <= 8795; }
  u16 Message() const { return m_message; }
  u32 Arrangement() const { return m_arrangement; }
  // Copies the text into the buffer, cut before a character that does not fit whole.
  static void CopyText(char* out, u32 size, const char* text);

 private:
  u32 m_arrangement = 0;
  char m_text[kTextBytes] = {};
  char m_answers[3][kAnswerBytes] = {};
  u16 m_message = 0;
};

class CQuizDlg : public CPortraitMessageDlg {
  DECLARE_DYNAMIC(CQuizDlg)

 public:
  static constexpr UINT_PTR kTimer = 846;
  static constexpr UINT kTimeLimitMs = 10000;

  CQuizDlg(CWife* consort, const char* question, const char* answer0, const char* answer1, const char* answer2,
           bool twoAnswers, bool timeLimit, CWnd* parent = nullptr);
  ~CQuizDlg() override;
  // The slot of the answer chosen (0..2), -1 when the time ran out.
  INT_PTR DoModal() override;
  // Enter and Escape choose nothing, not even the button with the focus.
  void OnOK() override {}
  void OnCancel() override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  void ArrangeControls();
  void OnTimer(UINT_PTR nIDEvent);
  void OnDestroy();
  void OnAnswer0() { EndDialog(0); }
  void OnAnswer1() { EndDialog(1); }
  void OnAnswer2() { EndDialog(2); }

  const char* m_question;
  const char* m_answers[3];
  BOOL m_timeLimit;
  CFont* m_font = nullptr;

  DECLARE_MESSAGE_MAP()
};

// Where the banquet's answer comes from: null shows the dialog; tests put an answer here.
struct CQuizServices {
  int (*m_answer)(CWife* consort, const char* question, bool twoAnswers, bool timeLimit);
};
extern CQuizServices g_QuizServices;
void ResetQuizServices();
