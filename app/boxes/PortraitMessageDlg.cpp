// The portrait popup and the notice window.
#include "app/boxes/PortraitMessageDlg.h"

#include <algorithm>
#include <cstdio>

#include "app/frame/Tarvas3Doc.h"
#include "app/sound/SoundManager.h"
#include "framework/pictures/DIB.h"
#include "framework/visual/VOCtrl.h"
#include "res/Resource.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/text/Text.h"
#include "world/World.h"

namespace {

// Draws message popups in which a speaker's face stands beside a speech balloon, and a notice with
// a picture that closes after a while. For the popup, LayoutText turns the text into two nested
// regions and a text rectangle, OnInitDialog sizes the window from them, and OnPaint only draws
// what was stored, so layout has to come before sizing and painting. Both dialogs hold a reference
// to their picture and lend it to the picture control when that asks with VOCM_GETIMAGE. The
// reference is dropped in the destructor, after the window has gone.
struct CSegment {
  int x1, y1, x2, y2;
};

// The pointer inside its 13 x 17 box: the outline, then the white that opens the balloon.
constexpr CSegment kPointerBlack[] = {{0, 8, 4, 8},   {4, 7, 6, 7},   {4, 9, 6, 9},     {6, 7, 8, 5},
                                      {6, 9, 8, 11},  {8, 6, 11, 3},  {8, 10, 11, 13},  {10, 3, 12, 1},
                                      {10, 13, 12, 15}, {11, 1, 11, -1}, {11, 15, 11, 17}};
// Column 12 falls on the balloon's own first column and column 11 on its black outline, so the
// white run from row 3 to row 13 in column 11 breaks the outline where the pointer joins.
constexpr CSegment kPointerWhite[] = {{4, 8, 7, 8},   {7, 7, 7, 10},  {8, 7, 8, 10}, {9, 6, 9, 11},
                                      {10, 5, 10, 12}, {11, 3, 11, 14}, {12, 0, 12, 17}};

// LineTo leaves out the end point, so {0, 8, 4, 8} paints columns 0 to 3, and {11, 1, 11, -1}
// paints rows 1 and 0.
void DrawSegments(CDC* pDC, const CSegment* segments, std::size_t count, int x, int y, COLORREF colour) {
  CPen pen(PS_SOLID, 1, colour);
  CPen* old = pDC->SelectObject(&pen);
  for (std::size_t i = 0; i < count; ++i) {
    pDC->MoveTo(x + segments[i].x1, y + segments[i].y1);
    pDC->LineTo(x + segments[i].x2, y + segments[i].y2);
  }
  // The pen must leave the device context before its destructor deletes it.
  pDC->SelectObject(old);
}

CTarvas3Doc* Document() { return g_World.DocumentField(); }

// Clears the caller's pointer as well, so a repeated call finds null and does nothing.
void ReleasePicture(CDIB*& picture) {
  if (picture != nullptr) picture->Release();
  picture = nullptr;
}

// The visual-object control of the id shows the picture, fitted to it.
void ShowPicture(CWnd* dialog, UINT id, CDIB* picture) {
  // The cast gives null both when the dialog has no such control and when the control is of
  // another class.
  auto* control = dynamic_cast<CVOWindow*>(dialog->GetDlgItem(static_cast<int>(id)));
  if (control == nullptr || picture == nullptr) return;
  control->ResetBuffer(picture);
  control->FitWindowToImage(0);
  control->InvalidateRect(nullptr, FALSE);
}

}  // namespace

// ---- the portrait popup ----

IMPLEMENT_DYNAMIC(CPortraitMessageDlg, CMessageBoxDlg)

BEGIN_MESSAGE_MAP(CPortraitMessageDlg, CMessageBoxDlg)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_MESSAGE(VOCM_GETIMAGE, OnGetImage)
END_MESSAGE_MAP()

CPortraitMessageDlg::CPortraitMessageDlg(CGeneral* person, const char* text, int kind, int effect, CWnd* pParent)
    : CMessageBoxDlg(text, IDD_PORTRAIT_MESSAGE, kind, effect, pParent), m_pPerson(person) {
  // The control class has to be registered before the dialog window creates its controls.
  CVOCtrl::RegisterClass();
}

CPortraitMessageDlg::CPortraitMessageDlg(CWife* consort, const char* text, int kind, int effect, CWnd* pParent)
    : CMessageBoxDlg(text, IDD_PORTRAIT_MESSAGE, kind, effect, pParent), m_pConsort(consort) {
  CVOCtrl::RegisterClass();
}

CPortraitMessageDlg::CPortraitMessageDlg(CDaughter* daughter, const char* text, int kind, int effect, CWnd* pParent)
    : CMessageBoxDlg(text, IDD_PORTRAIT_MESSAGE, kind, effect, pParent), m_pDaughter(daughter) {
  CVOCtrl::RegisterClass();
}

// All three speaker pointers stay null here, so the base CreateSpeakerFace gives no picture and a
// derived dialog overrides it to show one.
CPortraitMessageDlg::CPortraitMessageDlg(UINT nIDTemplate, CWnd* pParent) : CMessageBoxDlg(nIDTemplate, pParent) {
  CVOCtrl::RegisterClass();
}

CPortraitMessageDlg::~CPortraitMessageDlg() { ReleasePicture(m_pFace); }

std::string CPortraitMessageDlg::WrapBalloonText(const char* text, int wrap) {
  const char* t = text ? text : "";
  if (wrap == kNoWrap) return t;
  // Room for the whole text and a line end after every character at the narrowest width.
  const std::size_t length = std::strlen(t);
  // Five bytes of text get 12: five characters, five line ends, the terminator and one spare.
  std::string out(2 * length + 2, '\0');
  // A width below 2 is raised to 2, since a double-byte character could not fit on a narrower
  // line.
  WrapText(t, out.data(), out.size(), static_cast<u32>(std::max(wrap, 2)));
  out.resize(std::strlen(out.c_str()));
  return out;
}

// A null text lays out the stored one again. When measuring fails, the method returns before
// touching the regions, so the former balloon stays.
BOOL CPortraitMessageDlg::LayoutText(const char* text, int wrap) {
  if (text != nullptr) m_strText = text;
  if (wrap != kNoWrap) m_strText = WrapBalloonText(m_strText.c_str(), wrap);
  CRect r;
  if (!MeasureText(m_strText.c_str(), &r)) return FALSE;
  int title = 0;
  if (CWnd* label = GetDlgItem(IDC_INFO1)) {
    CRect box;
    label->GetWindowRect(&box);
    title = box.Height();
  }
  // Centres the balloon on the face when it is the shorter one. Without a label, text 16 high
  // makes a balloon of 38, so top is 11 + (80 - 38) / 2 = 32; a balloon taller than the face
  // starts at 11.
  const int top = 11 + title + std::max(0, kFaceHeight - (r.Height() + 2 * kBalloonInset + 2)) / 2;
  r.OffsetRect(kTextLeft - r.left, top - r.top);
  // The region objects must be empty before new regions are created in them.
  FreeRegions();
  m_inner.CreateRoundRectRgn(r.left, r.top, r.right + 2 * kBalloonInset, r.bottom + 2 * kBalloonInset, kCorner,
                             kCorner);
  // One pixel larger on each side than the inner region; the rim left uncovered becomes the black
  // outline.
  m_outer.CreateRoundRectRgn(r.left - 1, r.top - 1, r.right + 2 * kBalloonInset + 1,
                             r.bottom + 2 * kBalloonInset + 1, kCorner + 2, kCorner + 2);
  CRect box;
  m_inner.GetRgnBox(&box);
  // Until here the text rectangle shares the balloon's top left corner; this centres it within the
  // region's real box, about kBalloonInset from each edge.
  r.OffsetRect(box.left + (box.Width() - r.Width()) / 2 - r.left, box.top + (box.Height() - r.Height()) / 2 - r.top);
  m_rcText = r;
  return TRUE;
}

// Without a window the text is only stored, and OnInitDialog lays it out later.
void CPortraitMessageDlg::SetText(const char* text, int wrap) {
  if (m_hWnd == nullptr) {
    m_strText = text ? text : "";
    return;
  }
  // Taken before FreeRegions, because BalloonBox reads m_inner and is empty without it.
  CRect old = BalloonBox();
  InvalidateRect(&old, TRUE);
  FreeRegions();
  LayoutText(text ? text : "", wrap);
  CRect now = BalloonBox();
  InvalidateRect(&now, TRUE);
  UpdateWindow();
}

CRect CPortraitMessageDlg::BalloonBox() const {
  CRect box(0, 0, 0, 0);
  if (m_inner.m_hObject == nullptr) return box;
  m_inner.GetRgnBox(&box);
  // One less than the pointer's width, as its last column overlaps the balloon's first.
  box.left -= kPointerWidth - 1;
  return box;
}

CSize CPortraitMessageDlg::BalloonSize() const {
  const CRect box = BalloonBox();
  return CSize(box.Width(), box.Height());
}

void CPortraitMessageDlg::FreeRegions() {
  m_inner.DeleteObject();
  m_outer.DeleteObject();
}

// The caller owns the returned reference; PlaceFace keeps it in m_pFace.
CDIB* CPortraitMessageDlg::CreateSpeakerFace() {
  CTarvas3Doc* doc = Document();
  if (doc == nullptr) return nullptr;
  if (m_pConsort != nullptr) return doc->CreateWomanFaceImage(m_pConsort);
  if (m_pDaughter != nullptr) return doc->CreateDaughterFaceImage(m_pDaughter);
  if (m_pPerson != nullptr) return doc->CreateFaceImage(m_pPerson);
  return nullptr;
}

// Lends m_pFace without adding a reference; 0 tells the control that there is no picture.
LRESULT CPortraitMessageDlg::OnGetImage(WPARAM wParam, LPARAM lParam) {
  auto** answer = reinterpret_cast<CDIB**>(lParam);
  if (wParam != IDC_FACE || answer == nullptr || m_pFace == nullptr) return 0;
  *answer = m_pFace;
  return 1;
}

void CPortraitMessageDlg::PlaceFace(int y) {
  ReleasePicture(m_pFace);
  m_pFace = CreateSpeakerFace();
  CWnd* control = GetDlgItem(IDC_FACE);
  if (control == nullptr) return;
  control->MoveWindow(kMargin, y, kFaceWidth, kFaceHeight, FALSE);
  ShowPicture(this, IDC_FACE, m_pFace);
  // Moved a second time because ShowPicture fits the control to the image; this restores the fixed
  // face box and repaints it.
  control->MoveWindow(kMargin, y, kFaceWidth, kFaceHeight, TRUE);
}

BOOL CPortraitMessageDlg::OnInitDialog() {
  // Goes past the direct base: layout, buttons, timer and capture are all set up below.
  CTarvas3Dlg::OnInitDialog();
  if (m_nKind == 8) ModifyStyle(WS_SYSMENU, 0);
  const char* name = m_pPerson ? m_pPerson->Name() : m_pConsort ? m_pConsort->Name() : m_pDaughter ? m_pDaughter->Name() : nullptr;
  std::string title = "메시지     :  ";
  if (name != nullptr) title += name;
  SetWindowText(title.c_str());
  // With text that cannot be measured, the dialog keeps its template size and gets no face,
  // buttons or timer.
  if (!LayoutText(nullptr, kNoWrap)) return TRUE;
  const CSize balloon = BalloonSize();
  // Centres the face on a taller balloon: at height 100 it sits at 10 + 20 / 2 = 20.
  PlaceFace(kMargin + std::max<int>(0, balloon.cy - kFaceHeight) / 2);
  const int n = ButtonCount();
  if (n > 0) MeasureButtons();
  // n buttons have n - 1 gaps between them, so the last gap is taken off again.
  const int row = n > 0 ? n * (m_nButtonWidth + kButtonGap) - kButtonGap : 0;
  const int frameX = GetSystemMetrics(SM_CXDLGFRAME), frameY = GetSystemMetrics(SM_CYDLGFRAME);
  // The wider of balloon with face and button row decides: a balloon of 200 and a row of 150 give
  // 20 + max(274, 150) = 294.
  const int clientWidth = 2 * kMargin + std::max<int>(balloon.cx + kMargin + kFaceWidth, row);
  const int tallest = std::max<int>(balloon.cy, kFaceHeight);
  const int width = clientWidth + 2 * frameX;
  const int height = tallest + 2 * kMargin + (n > 0 ? m_nButtonHeight + kMargin : 0) +
                     GetSystemMetrics(SM_CYCAPTION) + 2 * frameY;
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (n > 0) CreateButtons((clientWidth - row) / 2, kMargin + tallest + kMargin);
  StartTimer();
  TakeCapture();
  PlayOpeningEffect();
  // FALSE, returned when there are buttons, keeps the dialog manager from setting the default
  // focus.
  return n == 0;
}

// The order matters: black outer region, white inner one, black pointer, then the white that cuts
// through the outline, and the text on top.
void CPortraitMessageDlg::DrawBalloon(CDC* pDC) {
  if (m_inner.m_hObject == nullptr) return;
  CBrush black(RGB(0, 0, 0)), white(RGB(255, 255, 255));
  pDC->FillRgn(&m_outer, &black);
  pDC->FillRgn(&m_inner, &white);
  const CRect box = BalloonBox();
  const int top = box.top + (box.Height() - kPointerHeight) / 2;
  DrawSegments(pDC, kPointerBlack, std::size(kPointerBlack), box.left, top, RGB(0, 0, 0));
  DrawSegments(pDC, kPointerWhite, std::size(kPointerWhite), box.left, top, RGB(255, 255, 255));
  DrawMessageText(pDC, RGB(0, 0, 0));
}

void CPortraitMessageDlg::OnPaint() {
  CPaintDC dc(this);
  DrawBalloon(&dc);
}

void CPortraitMessageDlg::OnDestroy() {
  CMessageBoxDlg::OnDestroy();
  FreeRegions();
}

// ---- the notice window ----

IMPLEMENT_DYNAMIC(CDisasterNoticeDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CDisasterNoticeDlg, CTarvas3Dlg)
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_MESSAGE(VOCM_GETIMAGE, OnGetImage)
END_MESSAGE_MAP()

CDisasterNoticeDlg::CDisasterNoticeDlg(int kind, const char* text, int subject, int effect, CWnd* pParent)
    : CTarvas3Dlg(IDD_DISASTER_NOTICE, pParent),
      m_nKind(kind),
      m_strText(text ? text : ""),
      m_nSubject(subject),
      m_nEffect(effect) {
  CVOCtrl::RegisterClass();
}

CDisasterNoticeDlg::~CDisasterNoticeDlg() { ReleasePicture(m_pPicture); }

// The subject is a city title's number for kind 3 and a nation's index for kind 4; a negative one
// gives an empty caption.
std::string CDisasterNoticeDlg::Caption(int kind, int subject) {
  switch (kind) {
    case 0: return "한파";
    case 1: return "가뭄";
    case 2: return "역병";
    case 3: return subject >= 0 ? CityTitleName(static_cast<u32>(subject)) : "";
    case 4: {
      if (subject < 0 || subject >= kNationCount) return "";
      char caption[64];
      std::snprintf(caption, sizeof caption, "%s의 멸망", g_World.Nation(static_cast<u32>(subject))->Name());
      return caption;
    }
    default: return "";
  }
}

LRESULT CDisasterNoticeDlg::OnGetImage(WPARAM wParam, LPARAM lParam) {
  auto** answer = reinterpret_cast<CDIB**>(lParam);
  if (wParam != IDC_NOTICE_PICTURE || answer == nullptr || m_pPicture == nullptr) return 0;
  *answer = m_pPicture;
  return 1;
}

void CDisasterNoticeDlg::Layout() {
  CWnd* picture = GetDlgItem(IDC_NOTICE_PICTURE);
  CWnd* text = GetDlgItem(IDC_INFO1);
  if (picture == nullptr || text == nullptr) return;
  constexpr int kMargin = CMessageBoxDlg::kMargin;
  CRect p, t;
  picture->GetWindowRect(&p);
  text->GetWindowRect(&t);
  const int lines = static_cast<int>(CountLines(m_strText.c_str()));
  // The template's static holds four lines.
  const int textHeight = std::max(16, t.Height() * lines / 4);
  picture->MoveWindow(kMargin, kMargin, p.Width(), p.Height(), TRUE);
  text->MoveWindow(kMargin, kMargin + p.Height() + kMargin, p.Width(), textHeight, TRUE);
  const int width = p.Width() + 2 * kMargin + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  // Three margins: above the picture, between picture and text, and below the text.
  const int height = p.Height() + textHeight + 3 * kMargin + GetSystemMetrics(SM_CYCAPTION) +
                     2 * GetSystemMetrics(SM_CYDLGFRAME);
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CDisasterNoticeDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  ReleasePicture(m_pPicture);
  if (CTarvas3Doc* doc = Document()) m_pPicture = doc->CreateEventImage(m_nKind);
  ShowPicture(this, IDC_NOTICE_PICTURE, m_pPicture);
  SetWindowText(Caption(m_nKind, m_nSubject).c_str());
  SetDlgItemText(IDC_INFO1, m_strText.c_str());
  // Runs after ShowPicture, since it reads the size of the fitted picture control.
  Layout();
  if (m_nEffect != -1) theSoundManager.PlayEffect(m_nEffect, FALSE, 1, 0);
  // Option 0 gives 18 ticks of 200 ms, or 3.6 seconds; option 2 gives 54, or 10.8 seconds.
  m_nTicksLeft = (MessageSpeedOption() + 1) * 18;
  m_bTimer = SetTimer(kTimerId, kTickMs) != 0;
  // With the capture, clicks on the program's other windows also reach the button handlers and
  // close the notice.
  SetCapture();
  return TRUE;
}

void CDisasterNoticeDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerId) {
    CTarvas3Dlg::OnTimer(nIDEvent);
    return;
  }
  if (--m_nTicksLeft > 0) return;
  // Held at 0 while the sound still plays, so each later tick checks again and the notice closes
  // on the first one after it ends.
  m_nTicksLeft = 0;
  if (m_nEffect != -1 && theSoundManager.IsEffectPlaying(m_nEffect)) return;
  EndDialog(IDOK);
}

void CDisasterNoticeDlg::OnLButtonDown(UINT, CPoint) {
  // A click that arrives before the window is shown is ignored.
  if (IsWindowVisible()) EndDialog(IDOK);
}

void CDisasterNoticeDlg::OnRButtonDown(UINT, CPoint) {
  if (IsWindowVisible()) EndDialog(IDOK);
}

void CDisasterNoticeDlg::OnDestroy() {
  CTarvas3Dlg::OnDestroy();
  // A click may close the notice in the middle of its sound, so the sound is stopped here.
  if (m_nEffect != -1) theSoundManager.StopEffect(m_nEffect, 0, TRUE);
  if (m_bTimer) KillTimer(kTimerId);
  m_bTimer = FALSE;
  // Released only if this window still holds it, so a capture taken by another window is left
  // alone.
  if (GetCapture() == this) ::ReleaseCapture();
}
