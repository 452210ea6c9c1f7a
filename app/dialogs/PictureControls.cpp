/*
 * Paints three dialog controls: a button that picks a picture by its state, a static that shows an
 * image, and a gauge drawn as a shaded blue bar. Setters store what is to be shown, and the paint
 * handlers read it later. The button and the static release their image when it is replaced and
 * when they are destroyed, so a caller hands its reference over. The static's palette is only
 * borrowed and must stay valid while it is in use.
 */
#include "app/dialogs/PictureControls.h"

#include <algorithm>

#include "framework/pictures/FadePalette.h"
#include "framework/pictures/Sprite.h"
#include "platform/gdi/Dc.h"
#include "world/Values.h"

IMPLEMENT_DYNAMIC(CDIBButton, CButton)
IMPLEMENT_DYNAMIC(CDIBStatic, CStatic)
IMPLEMENT_DYNAMIC(CGaugeCtrl, CProgressCtrl)

BEGIN_MESSAGE_MAP(CDIBStatic, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CGaugeCtrl, CProgressCtrl)
  ON_WM_PAINT()
END_MESSAGE_MAP()

// ---- CDIBButton ----

CDIBButton::~CDIBButton() {
  if (m_pImage != nullptr) m_pImage->Release();
  m_pImage = nullptr;
}

void CDIBButton::SetImage(CPhasedSprite* pImage) {
  // Setting the image that is already held releases nothing, since the pointer stays in use. Null
  // just drops the old image.
  if (m_pImage != nullptr && m_pImage != pImage) m_pImage->Release();
  m_pImage = pImage;
}

// The first match wins, so a pressed button that also has the focus shows column 1. The row is
// left alone, and DrawItem's 0 stands unless an override sets it.
BOOL CDIBButton::GetPhase(const DRAWITEMSTRUCT* pItem, int*, int* pColumn) {
  const UINT state = pItem->itemState;
  if (state & ODS_SELECTED)
    *pColumn = 1;
  else if (state & ODS_FOCUS)
    *pColumn = 2;
  else if (state & ODS_DISABLED)
    *pColumn = 3;
  else
    *pColumn = 0;
  return TRUE;
}

void CDIBButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (m_pImage == nullptr || lpDrawItemStruct == nullptr) return;
  int row = 0;
  int column = 0;
  if (!GetPhase(lpDrawItemStruct, &row, &column)) return;
  m_pImage->SetRow(row);
  m_pImage->SetColumn(column);
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  CFadePalette palette;
  CPalette* before = nullptr;
  if (palette.CreateFromDIB(m_pImage)) {
    before = dc->SelectPalette(&palette, TRUE);
    dc->RealizePalette();
  }
  m_pImage->Draw(dc, 0, 0);
  // The old palette goes back into the device context before the local one is destroyed at the end
  // of the method.
  if (before != nullptr) dc->SelectPalette(before, TRUE);
}

// ---- CDIBStatic ----

CDIBStatic::~CDIBStatic() {
  if (m_pImage != nullptr) m_pImage->Release();
  m_pImage = nullptr;
}

BOOL CDIBStatic::SetImage(CDIB* pImage, CPalette* pPalette, int nAlign) {
  if (m_pImage != nullptr && m_pImage != pImage) m_pImage->Release();
  m_pImage = pImage;
  m_pPalette = pPalette;
  m_nAlign = nAlign;
  RedrawInParent();
  return m_pImage != nullptr;
}

// The parent repaints its part first, at once and with its background erased, which removes the
// previous image. This order matters for kModeOverScreen, where OnPaint copies what is on the
// screen.
void CDIBStatic::RedrawInParent() {
  CWnd* parent = GetParent();
  if (m_hWnd == nullptr || parent == nullptr) return;
  CRect r;
  GetWindowRect(&r);
  parent->ScreenToClient(&r);
  parent->InvalidateRect(&r, TRUE);
  parent->UpdateWindow();
  // Then the control over what the parent drew there.
  Invalidate(FALSE);
  UpdateWindow();
}

// Bits 0 and 1 align horizontally, bits 2 and 3 vertically; 0 in either pair keeps that
// coordinate. With 15, a width of 40 in bounds from 0 to 100 starts at 30.
void CDIBStatic::AlignRectIn(RECT* pRect, const RECT& bounds, int nAlign) {
  const LONG w = pRect->right - pRect->left;
  const LONG h = pRect->bottom - pRect->top;
  LONG x = pRect->left;
  LONG y = pRect->top;
  switch (nAlign & 3) {
    case 1: x = bounds.left; break;
    case 2: x = bounds.right - w; break;
    case 3: x = bounds.left + (bounds.right - bounds.left - w) / 2; break;
    default: break;
  }
  switch (nAlign & 12) {
    case 4: y = bounds.top; break;
    case 8: y = bounds.bottom - h; break;
    case 12: y = bounds.top + (bounds.bottom - bounds.top - h) / 2; break;
    default: break;
  }
  *pRect = RECT{x, y, x + w, y + h};
}

void CDIBStatic::OnPaint() {
  // Constructed even when there is no image, because it marks the area as painted; otherwise
  // WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (m_pImage == nullptr) return;
  CPalette* before = nullptr;
  if (m_pPalette != nullptr) {
    before = dc.SelectPalette(m_pPalette, TRUE);
    dc.RealizePalette();
  }
  if (m_nMode != kModeOverScreen) {
    m_pImage->Draw(&dc, 0, 0);
  } else {
    CRect client;
    GetClientRect(&client);
    CDIB back;
    if (m_pImage->GetHeader() != nullptr && back.CreateLike(m_pImage->GetHeader(), client.Width(), client.Height(), 0)) {
      // What the screen shows under the control, then the image over it by the alignment.
      if (CDC* memory = back.GetMemoryDC(&dc)) {
        memory->BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
        // The copied screen pixels are fetched from the bitmap before the image is blitted over
        // them, and the result reaches the screen in one draw.
        back.GetBitsFromBitmap();
        back.ReleaseMemoryDC();
      }
      RECT r;
      m_pImage->GetRect(&r);
      AlignRectIn(&r, client, m_nAlign);
      m_pImage->Blit(&back, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, CDIB::kNoKey);
      back.Draw(&dc, 0, 0);
    }
  }
  if (before != nullptr) dc.SelectPalette(before, TRUE);
}

// ---- CGaugeCtrl ----

void CGaugeCtrl::SetPos(int nValue) {
  // Values outside the range are clamped: in a range of 0 to 100, 130 becomes 100.
  m_nValue = std::min(std::max(nValue, m_nMinimum), m_nMaximum);
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

LRESULT CGaugeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == PBM_SETRANGE) {
    // PBM_SETRANGE packs the minimum into the low word and the maximum into the high word.
    SetRange(LOWORD(lParam), HIWORD(lParam));
    return 0;
  }
  if (message == PBM_SETPOS) {
    SetPos(static_cast<int>(wParam));
    return 0;
  }
  return CProgressCtrl::WindowProc(message, wParam, lParam);
}

// The rows brighten from 128 at the edges to at most 224 in the middle. At height 10 the step is
// 120 / 5 = 24, giving 128, 152, 176, 200, 224 and the same mirrored. A height of 1 returns early,
// before the division by half.
BYTE CGaugeCtrl::ShadeOfRow(int y, int h) {
  const int half = h / 2;
  if (half == 0 || (h % 2 == 1 && y == half)) return 224;
  const int i = y < half ? y : h - 1 - y;
  const BYTE step = static_cast<BYTE>(120 / half);
  const int shade = 128 + step * i;
  return static_cast<BYTE>(std::min(shade, 224));
}

void CGaugeCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  const int W = client.Width();
  const int H = client.Height();
  if (W == 0) return;
  // The bar's width is the value's share of the maximum: 50 of 200 across 120 pixels fills 30. A
  // maximum of 0 gives no bar and avoids a division by zero.
  const int F = m_nMaximum > 0 ? static_cast<int>(MulDivU32(static_cast<u32>(std::max(m_nValue, 0)), static_cast<u32>(W),
                                                           static_cast<u32>(m_nMaximum)))
                               : 0;
  if (F <= 0) return;
  for (int y = 0; y < H; ++y) dc.FillSolidRect(0, y, F, 1, RGB(0, 0, ShadeOfRow(y, H)));
}
