// The game's message box.
#include "app/boxes/MessageBoxDlg.h"

#include <algorithm>
#include <cstring>

#include "app/sound/SoundManager.h"
#include "platform/window/Look.h"
#include "res/Resource.h"
#include "world/World.h"

namespace {

// One row of the table below, whose index is the kind number. Only the first count entries of
// texts and results mean anything, and entry i of both belongs to button i from the left.
struct CBoxKind {
  const char* title;
  int count;
  const char* texts[CMessageBoxDlg::kMaxButtons];
  int results[CMessageBoxDlg::kMaxButtons];
};

// The titles of kinds 2 and 5 and their first buttons are Korean here.
constexpr CBoxKind kKinds[] = {
    {"정보", 1, {"확인", nullptr, nullptr}, {IDOK, 0, 0}},
    {"확인", 2, {"실행", "중지", nullptr}, {IDOK, IDCANCEL, 0}},
    {"오류", 3, {"실패", "재시도", "무시"}, {IDABORT, IDRETRY, IDIGNORE}},
    {"확인", 3, {"예", "아니오", "중지"}, {IDYES, IDNO, IDCANCEL}},
    {"확인", 2, {"예", "아니오", nullptr}, {IDYES, IDNO, 0}},
    {"오류", 2, {"재시도", "중지", nullptr}, {IDRETRY, IDCANCEL, 0}},
    {"정보", 1, {"확인", nullptr, nullptr}, {IDOK, 0, 0}},
    {"정보", 1, {"확인", nullptr, nullptr}, {IDOK, 0, 0}},
    {"정보", 0, {nullptr, nullptr, nullptr}, {0, 0, 0}},
};
// Follows the table, so a new row is accepted at once by KnownKind and the range checks, while
// SelfClosing, OnCancel and the tests for kinds 6 and 8 name their kinds by number and need their
// own change.
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

// StartTimer and StopTimer both ask this, so a kind added here gets its timer set and killed
// alike.
bool SelfClosing(int kind) { return kind == 0 || kind == 6 || kind == 8; }

// This folds -1 into 8 as well, so a kind of -1 can't come in through the constructors that take a
// kind.
int KnownKind(int kind) { return kind >= 0 && kind < kKindCount ? kind : 8; }

}  // namespace

int MessageSpeedOption() { return static_cast<int>(g_World.Option(kOptionMessageSpeed)); }

IMPLEMENT_DYNAMIC(CMessageBoxDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CMessageBoxDlg, CTarvas3Dlg)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON1, OnButton1)
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON2, OnButton2)
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON3, OnButton3)
END_MESSAGE_MAP()

CMessageBoxDlg::CMessageBoxDlg(const char* text, int kind, int effect, CWnd* pParent)
    : CMessageBoxDlg(text, IDD_MESSAGE_BOX, kind, effect, pParent) {}

// A null text becomes an empty one, because a std::string must not be built from a null pointer.
CMessageBoxDlg::CMessageBoxDlg(const char* text, UINT nIDTemplate, int kind, int effect, CWnd* pParent)
    : CTarvas3Dlg(nIDTemplate, pParent), m_strText(text ? text : ""), m_nKind(KnownKind(kind)), m_nEffect(effect) {}

CMessageBoxDlg::CMessageBoxDlg(UINT nIDTemplate, CWnd* pParent) : CTarvas3Dlg(nIDTemplate, pParent), m_nKind(-1) {}

CMessageBoxDlg::~CMessageBoxDlg() {
  for (CButton* button : m_buttons) delete button;
}

const char* CMessageBoxDlg::KindTitle(int kind) { return kKinds[KnownKind(kind)].title; }

// An unknown kind gives 0 here and is not folded into 8 as in KindTitle. Kind 4 has two buttons,
// so i = 2 gives 0.
int CMessageBoxDlg::ButtonResult(int kind, int i) {
  if (kind < 0 || kind >= kKindCount || i < 0 || i >= kKinds[kind].count) return 0;
  return kKinds[kind].results[i];
}

const char* CMessageBoxDlg::ButtonText(int kind, int i) {
  if (kind < 0 || kind >= kKindCount || i < 0 || i >= kKinds[kind].count) return nullptr;
  return kKinds[kind].texts[i];
}

int CMessageBoxDlg::ReadingTicks(std::size_t length, int speed) {
  // The halving drops an odd byte. 41 bytes at speed 1 give 20 * 2 + 20 = 60 ticks, or 6 seconds;
  // an empty text still gets 20 ticks.
  return static_cast<int>(length / 2) * (speed + 1) + 20;
}

CFont* CMessageBoxDlg::BoxFont() {
  // The font is made at the first call and kept in the box; after a failure the handle is still
  // null, so the next call tries again.
  if (m_font.m_hObject == nullptr &&
      !m_font.CreateFont(16, 8, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, HANGUL_CHARSET, 0, 0, 0, 0, "굴림체"))
    return nullptr;
  return &m_font;
}

BOOL CMessageBoxDlg::MeasureText(const char* text, RECT* pRect) {
  CFont* font = BoxFont();
  if (font == nullptr || pRect == nullptr) return FALSE;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(font);
  CRect r(0, 0, 0, 0);
  const char* t = text ? text : "";
  // DT_CALCRECT only grows r and draws nothing. The other flags have to match those in
  // DrawMessageText, or the text won't fit the rectangle measured for it.
  if (t[0] != '\0') dc.DrawText(t, static_cast<int>(std::strlen(t)), &r, DT_CALCRECT | DT_LEFT | DT_NOPREFIX);
  dc.SelectObject(old);
  *pRect = r;
  return TRUE;
}

int CMessageBoxDlg::ButtonCount() const { return m_nKind >= 0 && m_nKind < kKindCount ? kKinds[m_nKind].count : 0; }

void CMessageBoxDlg::MeasureButtons() {
  const LONG units = GetDialogBaseUnits();
  // Base units of 8 by 16 give buttons of 96 by 24. CreateButtons relies on these two sizes, so
  // this has to run before it.
  m_nButtonWidth = LOWORD(units) * 12;
  m_nButtonHeight = HIWORD(units) * 3 / 2;
}

void CMessageBoxDlg::CreateButtons(int x, int y) {
  for (CButton* button : m_buttons) delete button;
  m_buttons.clear();
  const int n = ButtonCount();
  for (int i = 0; i < n; ++i) {
    const CRect r(x, y, x + m_nButtonWidth, y + m_nButtonHeight);
    // x moves on before the button is made, so one that fails leaves its place empty and the
    // others stay where they belong.
    x += m_nButtonWidth + kButtonGap;
    auto* button = new CButton;
    // The control id comes from i and not from the place in m_buttons, so OnButton1 to OnButton3
    // still find the right results if a button is missing.
    if (!button->Create(kKinds[m_nKind].texts[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, r, this,
                        IDC_MESSAGE_BUTTON1 + i)) {
      delete button;
      continue;
    }
    button->SetFont(GetFont(), FALSE);
    m_buttons.push_back(button);
  }
  if (!m_buttons.empty()) m_buttons.front()->SetFocus();
}

void CMessageBoxDlg::StartTimer() {
  if (!SelfClosing(m_nKind)) return;
  m_nTicksLeft = ReadingTicks(m_strText.size(), MessageSpeedOption());
  m_bTimer = SetTimer(kTimerId, kTickMs) != 0;
}

void CMessageBoxDlg::StopTimer() {
  // m_bTimer keeps a second call, or one after a failed SetTimer, from killing a timer that isn't
  // there.
  if (!SelfClosing(m_nKind) || !m_bTimer) return;
  KillTimer(kTimerId);
  m_bTimer = FALSE;
}

void CMessageBoxDlg::TakeCapture() {
  if (m_nKind == 8) SetCapture();
}

void CMessageBoxDlg::ReleaseMouse() {
  // Another window may have taken the capture since; it is released only while it is still this
  // box's.
  if (m_nKind == 8 && GetCapture() == this) ::ReleaseCapture();
}

void CMessageBoxDlg::PlayOpeningEffect() {
  if (m_nEffect != -1) theSoundManager.PlayEffect(m_nEffect, FALSE, 1, 0);
}

void CMessageBoxDlg::StopOpeningEffect() {
  if (m_nEffect != -1) theSoundManager.StopEffect(m_nEffect, 0, TRUE);
}

BOOL CMessageBoxDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  if (m_nKind == 8) ModifyStyle(WS_SYSMENU, 0);
  SetWindowText(KindTitle(m_nKind));
  if (!MeasureText(m_strText.c_str(), &m_rcText)) return TRUE;
  // The measured rectangle starts at (0, 0); it is moved in by the margin here because painting
  // uses the same rectangle.
  m_rcText.OffsetRect(kMargin, kMargin);
  const int n = ButtonCount();
  if (n > 0) MeasureButtons();
  // n buttons have n - 1 gaps between them: two of 96 pixels take 2 * 106 - 10 = 202.
  const int row = n > 0 ? n * (m_nButtonWidth + kButtonGap) - kButtonGap : 0;
  const int frameX = GetSystemMetrics(SM_CXDLGFRAME), frameY = GetSystemMetrics(SM_CYDLGFRAME);
  const int width = std::max<int>(m_rcText.Width(), row) + 2 * (frameX + kMargin);
  const int height = m_rcText.Height() + 2 * kMargin + (n > 0 ? m_nButtonHeight + kMargin : 0) +
                     GetSystemMetrics(SM_CYCAPTION) + 2 * frameY;
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (n > 0) CreateButtons((width - row) / 2, m_rcText.bottom + kMargin);
  StartTimer();
  TakeCapture();
  PlayOpeningEffect();
  // CreateButtons has already set the focus, so a box with buttons returns FALSE to keep the
  // dialog manager from moving it.
  return n == 0;
}

void CMessageBoxDlg::DrawMessageText(CDC* pDC, COLORREF colour) {
  CFont* font = BoxFont();
  if (m_strText.empty() || font == nullptr) return;
  CFont* old = pDC->SelectObject(font);
  pDC->SetTextColor(colour);
  pDC->SetBkMode(TRANSPARENT);
  CRect r = m_rcText;
  pDC->DrawText(m_strText.c_str(), static_cast<int>(m_strText.size()), &r, DT_LEFT | DT_NOPREFIX);
  pDC->SelectObject(old);
}

void CMessageBoxDlg::OnPaint() {
  CPaintDC dc(this);
  DrawMessageText(&dc, GetSysColor(COLOR_BTNTEXT));
}

void CMessageBoxDlg::OnDestroy() {
  CTarvas3Dlg::OnDestroy();
  // Closing the box by any route destroys its window and so comes through here, where the sound,
  // the capture and the timer are given up while the window handle still exists.
  StopOpeningEffect();
  ReleaseMouse();
  StopTimer();
  // The button windows go with the box's own, after it; their objects with the box.
}

void CMessageBoxDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerId) {
    CTarvas3Dlg::OnTimer(nIDEvent);
    return;
  }
  if (--m_nTicksLeft > 0) return;
  // Kind 6 may have to wait for its sound. Back at 0, the count drops to -1 at the next tick and
  // the sound is asked about again, every 100 ms until it ends.
  m_nTicksLeft = 0;
  if (m_nKind == 6 && m_nEffect != -1 && theSoundManager.IsEffectPlaying(m_nEffect)) return;
  EndDialog(IDOK);
}

void CMessageBoxDlg::EndAtPress() {
  if (m_nKind == 8 && IsWindowVisible()) EndDialog(IDOK);
}

void CMessageBoxDlg::OnLButtonDown(UINT, CPoint) { EndAtPress(); }

void CMessageBoxDlg::OnRButtonDown(UINT, CPoint) { EndAtPress(); }

void CMessageBoxDlg::OnButton1() { EndDialog(ButtonResult(m_nKind, 0)); }
void CMessageBoxDlg::OnButton2() { EndDialog(ButtonResult(m_nKind, 1)); }
void CMessageBoxDlg::OnButton3() { EndDialog(ButtonResult(m_nKind, 2)); }

void CMessageBoxDlg::OnOK() {
  if (m_nKind < 0) {
    CTarvas3Dlg::OnOK();
    return;
  }
  // Kind 8 has no buttons, so ButtonResult would give 0 for it.
  EndDialog(m_nKind == 8 ? IDOK : ButtonResult(m_nKind, 0));
}

void CMessageBoxDlg::OnCancel() {
  // Where the box offers a choice, cancelling counts as its last button: kind 4 ends with IDNO,
  // kind 2 with IDIGNORE. The other kinds, -1 among them, take the base's way.
  switch (m_nKind) {
    case 1:
    case 4:
    case 5: EndDialog(ButtonResult(m_nKind, 1)); return;
    case 2:
    case 3: EndDialog(ButtonResult(m_nKind, 2)); return;
    default: CTarvas3Dlg::OnCancel();
  }
}
