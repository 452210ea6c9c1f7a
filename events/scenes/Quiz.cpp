/*
 * Builds a multiple-choice question from the message bank and runs the modal dialog that asks it.
 * Prepare draws an arrangement and copies the question and its three answers into the object's own
 * buffers; RightSlot later finds the right button from the arrangement alone. The dialog keeps
 * only the pointers it is given, so the caller's texts must outlive it. DoModal asks the function
 * in g_QuizServices first and opens the window only when none is set. Either way the result is a
 * slot number, or -1 for time run out.
 */
#include "events/scenes/Quiz.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "events/Events.h"
#include "res/Resource.h"
#include "world/person/Wife.h"
#include "world/text/Message.h"

// The place of the 0 in a row is the slot of the right answer: row 3, {1, 2, 0}, puts it in slot
// 2. RightSlot spells out these places by hand, so a change of rows must be made there too.
const u16 QuizAnswerOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

namespace {

// The draws of two-answer mode: the right answer first or second.
constexpr u32 kTwoAnswerArrangements[4] = {0, 1, 2, 4};
constexpr int kNameLineHeight = 16;
constexpr int kNameWidth = 224;
constexpr int kNameHeight = 18;
constexpr int kDialogWidth = 384;
constexpr int kButtonLeft = 88;
constexpr int kButtonWidth = 208;
constexpr int kButtonHeight = 32;
constexpr int kButtonStep = 36;
const int kButtons[3] = {IDC_MESSAGE_BUTTON1, IDC_MESSAGE_BUTTON2, IDC_MESSAGE_BUTTON3};

}  // namespace

// The low two bits of flags choose the horizontal side and the next two the vertical, so 6 (2 + 4)
// means right and top. The rectangle is moved but keeps its size. Centring 10..30 in 0..100 gives
// dx = (100 - 40) / 2 = 30, hence 40..60.
void AlignRectInRect(RECT& rect, const RECT& frame, u32 flags) {
  int dx = 0, dy = 0;
  switch (flags & 3) {
    case 1: dx = frame.left - rect.left; break;
    case 2: dx = frame.right - rect.right; break;
    case 3: dx = ((frame.left + frame.right) - (rect.left + rect.right)) / 2; break;
    default: break;
  }
  switch (flags & 12) {
    case 4: dy = frame.top - rect.top; break;
    case 8: dy = frame.bottom - rect.bottom; break;
    case 12: dy = ((frame.top + frame.bottom) - (rect.top + rect.bottom)) / 2; break;
    default: break;
  }
  OffsetRect(&rect, dx, dy);
}

CQuizServices g_QuizServices = {nullptr};

void ResetQuizServices() { g_QuizServices = {nullptr}; }

void CQuizQuestion::CopyText(char* out, u32 size, const char* text) {
  // With size 0 the limit size - 1 would wrap round to a huge number, and there is no room even
  // for the terminator.
  if (size == 0) return;
  const char* t = text ? text : "";
  u32 at = 0;
  while (t[at] != '\0') {
    // A lead byte of code page 949 goes only with its trail byte.
    const u32 length = static_cast<u8>(t[at]) >= 0x81 && t[at + 1] != '\0' ? 2 : 1;
    // One byte is kept for the terminator. With size 4 and two-byte characters, the first fills 2
    // bytes and the second would need 4 of the 3 left for text, so the copy ends at 2.
    if (at + length > size - 1) break;
    at += length;
  }
  std::memcpy(out, t, at);
  out[at] = '\0';
}

void CQuizQuestion::Prepare(u32 question, bool twoAnswers) {
  // Each question takes four messages in a row: its text, the right answer, then two wrong ones.
  // The remainder wraps a number past the bank, so 175 gives question 0 again.
  m_message = static_cast<u16>(kFirstMessage + 4 * (question % kQuestions));
  // Arrangements 3 and 5 are left out for two answers because they put the right one in slot 2.
  // All three answers are still copied; the dialog's own flag drops the third.
  m_arrangement = twoAnswers ? kTwoAnswerArrangements[Random(4)] : Random(6);
  CopyText(m_text, sizeof m_text, MessageText(m_message));
  for (int slot = 0; slot < 3; ++slot)
    CopyText(m_answers[slot], sizeof m_answers[slot],
             MessageText(m_message + 1u + QuizAnswerOrders[m_arrangement][slot]));
}

// The inverse of the order table. IsRight refuses negative slots first, so a time-out's -1 can't
// match the default here.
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

// ---- the dialog ----

IMPLEMENT_DYNAMIC(CQuizDlg, CPortraitMessageDlg)

BEGIN_MESSAGE_MAP(CQuizDlg, CPortraitMessageDlg)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON1, OnAnswer0)
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON2, OnAnswer1)
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON3, OnAnswer2)
END_MESSAGE_MAP()

CQuizDlg::CQuizDlg(CWife* consort, const char* question, const char* answer0, const char* answer1,
                   const char* answer2, bool twoAnswers, bool timeLimit, CWnd* parent)
    : CPortraitMessageDlg(IDD_QUIZ, parent),
      m_question(question),
      m_answers{answer0, answer1, twoAnswers ? nullptr : answer2},
      m_timeLimit(timeLimit ? TRUE : FALSE) {
  // Set in the body because the field belongs to a base class and can't stand in the initializer
  // list.
  m_pConsort = consort;
}

CQuizDlg::~CQuizDlg() { delete m_font; }

INT_PTR CQuizDlg::DoModal() {
  if (g_QuizServices.m_answer) {
    // A null third answer is how the object remembers two-answer mode.
    const int slot =
        g_QuizServices.m_answer(m_pConsort, m_question ? m_question : "", m_answers[2] == nullptr, m_timeLimit != 0);
    if (slot < 0) return m_timeLimit ? -1 : 0;
    // A slot past the last answer falls back to 0: with two answers, 2 becomes 0.
    return slot > (m_answers[2] ? 2 : 1) ? 0 : slot;
  }
  return CPortraitMessageDlg::DoModal();
}

BOOL CQuizDlg::OnInitDialog() {
  // The dialog base only: the portrait box's and the message box's set-ups start timers.
  CTarvas3Dlg::OnInitDialog();
  // Only a provisional place; ArrangeControls gives the name its real rectangle after the text is
  // laid out.
  if (CWnd* name = GetDlgItem(IDC_INFO1)) name->MoveWindow(0, 0, 1, kNameLineHeight, FALSE);
  if (!LayoutText(m_question ? m_question : "", kNoWrap)) return TRUE;
  char title[64];
  std::snprintf(title, sizeof title, "%s의 질문", m_pConsort ? m_pConsort->Name() : "");
  SetWindowText(title);
  PlaceFace(kMargin);
  ArrangeControls();
  SetDlgItemText(IDC_INFO1, m_pConsort ? m_pConsort->Name() : "");
  for (int i = 0; i < 3; ++i)
    if (m_answers[i]) SetDlgItemText(kButtons[i], m_answers[i]);
  if (CFont* font = GetFont()) {
    LOGFONT lf{};
    if (font->GetLogFont(&lf) != 0) {
      // A negative height asks for characters 16 units high rather than a 16-unit cell, and width
      // 0 lets the system choose the matching width.
      lf.lfHeight = -16;
      lf.lfWidth = 0;
      lf.lfWeight = 400;
      std::snprintf(lf.lfFaceName, std::min<std::size_t>(sizeof lf.lfFaceName, 32), "%s", "굴림체");
      // The controls only borrow the font's handle, so the font is kept in the dialog and freed
      // with it.
      m_font = new CFont;
      if (m_font->CreateFontIndirect(&lf)) {
        SetFont(m_font);
        for (int id : {IDC_INFO1, IDC_FACE, IDC_MESSAGE_BUTTON1, IDC_MESSAGE_BUTTON2, IDC_MESSAGE_BUTTON3})
          if (CWnd* item = GetDlgItem(id)) item->SetFont(m_font);
      }
    }
  }
  if (m_timeLimit) SetTimer(kTimer, kTimeLimitMs);
  if (CWnd* first = GetDlgItem(IDC_MESSAGE_BUTTON1)) GotoDlgCtrl(first);
  // FALSE because the focus was set by hand; TRUE would let the dialog manager place it.
  return FALSE;
}

void CQuizDlg::ArrangeControls() {
  const int m = kMargin;
  const int fx = GetSystemMetrics(SM_CXDLGFRAME), fy = GetSystemMetrics(SM_CYDLGFRAME);
  const int ch = GetSystemMetrics(SM_CYCAPTION);
  const int bh = BalloonSize().cy;
  const int h = std::max(kFaceHeight, bh);
  // Room for the buttons: 3 * 36 + 4 = 112 for three answers, 2 * 36 + 4 = 76 for two.
  const int a = m_answers[2] ? 112 : 76;
  CRect window;  // a popup: screen coordinates
  GetWindowRect(&window);
  MoveWindow(window.left, window.top, kDialogWidth + 2 * (m + fx), kNameHeight + ch + a + h + 2 * (m + fy), TRUE);
  if (CWnd* name = GetDlgItem(IDC_INFO1)) name->MoveWindow(m, m, kNameWidth, kNameHeight, FALSE);
  // A balloon taller than the face pushes the face down by half the difference, so 20 pixels more
  // give 10.
  const int y0 = m + kNameHeight + std::max(0, bh - kFaceHeight) / 2;
  if (CWnd* face = GetDlgItem(IDC_FACE)) face->MoveWindow(m, y0, kFaceWidth, kFaceHeight, FALSE);
  for (int i = 0; i < 3; ++i)
    if (CWnd* button = GetDlgItem(kButtons[i])) {
      button->MoveWindow(fx + m + kButtonLeft, y0 + h + 4 + kButtonStep * i, kButtonWidth, kButtonHeight, FALSE);
      if (!m_answers[i]) button->ShowWindow(SW_HIDE);
    }
}

BOOL CQuizDlg::PreTranslateMessage(MSG* pMsg) {
  // Caught before the dialog manager can turn Enter into a click on the focused button; the empty
  // OnOK alone wouldn't stop that.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
  return CPortraitMessageDlg::PreTranslateMessage(pMsg);
}

void CQuizDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimer) {
    EndDialog(-1);
    return;
  }
  CMessageBoxDlg::OnTimer(nIDEvent);
}

void CQuizDlg::OnDestroy() {
  if (m_timeLimit) KillTimer(kTimer);
  CPortraitMessageDlg::OnDestroy();
}
