// The navigator.
#include "framework/views/DIBPortView.h"

#include <algorithm>

#include "framework/pictures/DIB.h"
#include "framework/views/GameView.h"
#include "platform/window/Look.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The styles a caller may give beside the navigator's own.
constexpr DWORD kKeptStyles = WS_MINIMIZE | WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS | WS_MAXIMIZE | WS_DLGFRAME |
                              WS_VSCROLL | WS_HSCROLL | WS_SYSMENU | WS_THICKFRAME;

// x × the target's size / the source's size, per axis.
RECT Scale(const RECT& r, const CDIB* from, const CDIB* to) {
  // Without both images, or with an empty source, the rectangle comes back unscaled. This also
  // keeps zero out of the divisions.
  if (from == nullptr || to == nullptr || from->GetWidth() <= 0 || from->GetHeight() <= 0) return r;
  // Multiplied in 64 bits before dividing, which avoids overflow and early truncation: x 50 from
  // an image 200 wide to one 1600 wide is 80000 / 200 = 400.
  const auto sx = [&](LONG v) { return static_cast<LONG>(static_cast<long long>(v) * to->GetWidth() / from->GetWidth()); };
  const auto sy = [&](LONG v) {
    return static_cast<LONG>(static_cast<long long>(v) * to->GetHeight() / from->GetHeight());
  };
  return RECT{sx(r.left), sy(r.top), sx(r.right), sy(r.bottom)};
}

}  // namespace

IMPLEMENT_DYNCREATE(CDIBPortView, CWnd)

BEGIN_MESSAGE_MAP(CDIBPortView, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_TIMER()
  ON_WM_PALETTECHANGED()
  ON_WM_QUERYNEWPALETTE()
END_MESSAGE_MAP()

CDIBPortView::~CDIBPortView() {
  // Destroyed here, while the palette and the other members still exist, since they go after the
  // destructor's body.
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CDIBPortView::Create(DWORD dwStyle, LPCSTR lpszTitle, const RECT& rect, CGameView* pView, CDIB* pSmallImage,
                          CDIB* pLargeImage) {
  // Set before CreateEx, so that messages sent during creation already find the images and the
  // view.
  m_pView = pView;
  m_pSmallImage = pSmallImage;
  m_pLargeImage = pLargeImage;
  auto palette = std::make_unique<CFadePalette>();
  // Built in a local first, so a failure leaves any palette held before in place.
  if (pSmallImage == nullptr || !palette->CreateFromDIB(pSmallImage)) return FALSE;
  m_pPalette = std::move(palette);
  const HWND parent = pView != nullptr ? pView->m_hWnd : nullptr;
  // The class name is left null here and filled in by PreCreateWindow.
  return CreateEx(0, nullptr, lpszTitle, dwStyle, rect.left, rect.top, Width(rect), Height(rect), parent, nullptr);
}

BOOL CDIBPortView::PreCreateWindow(CREATESTRUCT& cs) {
  // A system brush, shared and not to be deleted, so it can be fetched once and kept.
  static const HBRUSH frameBrush = ::GetSysColorBrush(COLOR_WINDOWFRAME);
  cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS, nullptr, frameBrush);
  if (cs.lpszClass == nullptr) return FALSE;
  const DWORD style = static_cast<DWORD>(cs.style);
  // The low 16 bits are kept apart, because the window style set below contains none of them.
  m_dwControlStyle = style & 0xFFFF;
  // Styles outside kKeptStyles are dropped: a WS_CHILD from the caller, for example, does not get
  // through, and the window is a popup.
  cs.style = static_cast<LONG>(WS_POPUP | WS_CLIPCHILDREN | WS_BORDER | (style & kKeptStyles));
  return TRUE;
}

BOOL CDIBPortView::FitWindowToImage() {
  if (m_pSmallImage == nullptr || m_hWnd == nullptr) return FALSE;
  const DWORD style = GetStyle();
  RECT frame{0, 0, m_pSmallImage->GetWidth() + 1, m_pSmallImage->GetHeight() + 1};
  // AdjustWindowRectEx makes no allowance for scroll bars, so these two styles are masked out and
  // the bars' sizes added by hand below.
  AdjustWindowRectEx(&frame, style & ~(WS_HSCROLL | WS_VSCROLL), FALSE, GetExStyle());
  int w = Width(frame), h = Height(frame);
  if (style & WS_HSCROLL) h += GetSystemMetrics(SM_CYHSCROLL);
  if (style & WS_VSCROLL) w += GetSystemMetrics(SM_CXVSCROLL);
  return SetWindowPos(nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDIBPortView::InvalidateFrame(const RECT& frame) {
  RECT r = frame;
  // The outline's right and bottom lines lie on coordinates that a RECT leaves out, so the area
  // must grow by a pixel to cover them.
  InflateRect(&r, 1, 1);
  InvalidateRect(&r, FALSE);
}

void CDIBPortView::SetFrame(const RECT& rect, BOOL bConvert) {
  const RECT frame = bConvert ? Scale(rect, m_pLargeImage, m_pSmallImage) : rect;
  // Before the window exists the frame is only stored, and the first paint shows it.
  if (m_hWnd == nullptr) {
    m_rcFrame = frame;
    return;
  }
  // Both places need repainting: the old one to remove the outline, the new one to show it. Unlike
  // MoveFrameTo, this does not scroll the view.
  InvalidateFrame(m_rcFrame);
  InvalidateFrame(frame);
  m_rcFrame = frame;
  UpdateWindow();
}

void CDIBPortView::MoveFrameTo(CPoint point) {
  RECT client;
  GetClientRect(&client);
  if (!PtInRect(&client, point)) return;
  const int w = Width(m_rcFrame), h = Height(m_rcFrame);
  // Centred on the point: a frame 40 wide at x 100 runs from 80 to 120.
  RECT frame{point.x - w / 2, point.y - h / 2, 0, 0};
  frame.right = frame.left + w;
  frame.bottom = frame.top + h;
  // Right and bottom are corrected first and left and top last, so a frame larger than the client
  // area ends up at 0.
  if (frame.right > client.right) OffsetRect(&frame, client.right - frame.right, 0);
  if (frame.bottom > client.bottom) OffsetRect(&frame, 0, client.bottom - frame.bottom);
  if (frame.left < 0) OffsetRect(&frame, -frame.left, 0);
  if (frame.top < 0) OffsetRect(&frame, 0, -frame.top);
  // Pushing further against an edge changes nothing, so neither a repaint nor a scroll follows.
  if (EqualRect(&frame, &m_rcFrame)) return;
  InvalidateFrame(m_rcFrame);
  InvalidateFrame(frame);
  m_rcFrame = frame;
  UpdateWindow();
  if (m_pView != nullptr && m_pView->m_hWnd != nullptr) {
    // The frame is kept in small image coordinates, and the view scrolls in those of the large
    // image.
    const RECT large = Scale(frame, m_pSmallImage, m_pLargeImage);
    m_pView->ScrollToPoint(large.left, large.top);
  }
}

BOOL CDIBPortView::RealizePalette() {
  if (m_pPalette == nullptr || m_hWnd == nullptr) return FALSE;
  CClientDC dc(this);
  CPalette* before = dc.SelectPalette(m_pPalette.get(), FALSE);
  const UINT changed = dc.RealizePalette();
  if (before != nullptr) dc.SelectPalette(before, TRUE);
  // Nothing was remapped, or the call failed, so the pixels on screen need no repaint.
  if (changed == 0 || changed == GDI_ERROR) return FALSE;
  Invalidate(TRUE);
  return TRUE;
}

void CDIBPortView::OnPaint() {
  CPaintDC dc(this);
  CPalette* before = m_pPalette != nullptr ? dc.SelectPalette(m_pPalette.get(), FALSE) : nullptr;
  // Realized before drawing, so that the picture's colours are matched against its own palette.
  if (m_pPalette != nullptr) dc.RealizePalette();
  if (m_pSmallImage != nullptr) m_pSmallImage->Draw(&dc, 0, 0);
  // The frame: a white outline from its top-left round its corners.
  const int old = dc.SetROP2(R2_WHITE);
  const RECT& f = m_rcFrame;
  // With R2_WHITE the lines come out white whatever pen is selected.
  dc.MoveTo(f.left, f.top);
  dc.LineTo(f.right, f.top);
  dc.LineTo(f.right, f.bottom);
  dc.LineTo(f.left, f.bottom);
  dc.LineTo(f.left, f.top);
  dc.SetROP2(old);
  if (before != nullptr) dc.SelectPalette(before, TRUE);
}

BOOL CDIBPortView::OnEraseBkgnd(CDC* pDC) {
  if (m_pSmallImage == nullptr) return CWnd::OnEraseBkgnd(pDC);
  return TRUE;  // the picture covers it
}

void CDIBPortView::OnLButtonDown(UINT, CPoint point) {
  if (m_bDragging || !PtInRect(&m_rcFrame, point)) return;
  m_bDragging = TRUE;
  // Lets the first mouse move through at once. After that, each tick of the timer allows one more,
  // which limits how often the view scrolls during a drag.
  m_bMovePending = TRUE;
  SetTimer(kFollowTimer, kFollowMs);
  // Capture brings the button release here even when the mouse has left the window. Moves outside
  // the client area are ignored by MoveFrameTo.
  SetCapture();
}

void CDIBPortView::OnMouseMove(UINT, CPoint point) {
  if (!m_bDragging || !m_bMovePending) return;
  // Further moves are dropped until OnTimer sets the flag again.
  m_bMovePending = FALSE;
  MoveFrameTo(point);
}

void CDIBPortView::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kFollowTimer)
    m_bMovePending = TRUE;
  else
    CWnd::OnTimer(nIDEvent);
}

void CDIBPortView::OnLButtonUp(UINT, CPoint) {
  // A release without a drag, such as after a click outside the frame, has no timer or capture to
  // give up.
  if (!m_bDragging) return;
  m_bDragging = FALSE;
  m_bMovePending = FALSE;
  KillTimer(kFollowTimer);
  ::ReleaseCapture();
}

// Works anywhere in the picture, not just inside the frame. The message arrives because the window
// class has CS_DBLCLKS.
void CDIBPortView::OnLButtonDblClk(UINT, CPoint point) { MoveFrameTo(point); }

void CDIBPortView::OnPaletteChanged(CWnd* pFocusWnd) {
  // The window that caused the change gets this message too, and realizing again in answer to its
  // own change could go on without end.
  if (pFocusWnd != this) RealizePalette();
}

BOOL CDIBPortView::OnQueryNewPalette() { return RealizePalette(); }
