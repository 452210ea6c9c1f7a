// The visual-object window: back buffer, dirty queue, view and hints.
#include "framework/visual/VOWindow.h"

#include <algorithm>
#include <vector>

#include "framework/app/GameDoc.h"
#include "platform/loop/Clock.h"
#include "platform/loop/Pump.h"
#include "platform/controls/ScrollBar.h"

// Drawing has two stages: DrawRect composes the image and its objects in the back buffer, and Blit
// copies the buffer to the screen. While a batch is open or the window is faded out, DrawRect only
// queues its area in m_dirty, and Flush works the queue off later. Queued rectangles are in image
// coordinates, while DrawRect and Blit take client ones; m_rcView.left and top are the distance
// between the two.
IMPLEMENT_DYNCREATE(CVOWindow, CView)

BEGIN_MESSAGE_MAP(CVOWindow, CView)
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_PALETTECHANGED()
  ON_WM_QUERYNEWPALETTE()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_DISPLAYCHANGE, OnDisplayChange)
END_MESSAGE_MAP()

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Rectangles that only touch at an edge do not overlap, nor does an empty one.
BOOL Overlap(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b);
}

}  // namespace

CVOWindow::CVOWindow() = default;

CVOWindow::~CVOWindow() {
  // The window goes while this object is whole, so that its document forgets it.
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
    m_bDeleting = TRUE;
    DestroyWindow();
  }
  // The document may still know this object even when no window was left to destroy.
  if (CGameDoc* doc = GetGameDoc()) doc->ForgetWindow(this);
  DeleteBackBuffer();
  if (m_pOwnImage != nullptr) m_pOwnImage->Release();
  m_pOwnImage = nullptr;
  m_pPalette.reset();
  m_dirty.clear();
}

// Null without a document and also when the document is of another type, so callers test the
// result.
CGameDoc* CVOWindow::GetGameDoc() const { return dynamic_cast<CGameDoc*>(m_pDocument); }

int CVOWindow::ScreenBitsPerPixel() {
  const HDC screen = ::GetDC(nullptr);
  const int bits = ::GetDeviceCaps(screen, BITSPIXEL);
  ::ReleaseDC(nullptr, screen);
  return bits;
}

// The window takes over the caller's reference: none is added here, yet the image is released when
// it is replaced. Setting the same image again releases nothing.
void CVOWindow::SetOwnImage(CDIB* pImage) {
  if (m_pOwnImage != nullptr && m_pOwnImage != pImage) m_pOwnImage->Release();
  m_pOwnImage = pImage;
}

BOOL CVOWindow::PreCreateWindow(CREATESTRUCT& cs) {
  // The id is read before hMenu is cleared. In a window that is not a child, Windows would take
  // the number for a menu handle.
  m_nWindowId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu));
  if (!(static_cast<DWORD>(cs.style) & WS_CHILD)) cs.hMenu = nullptr;
  return CView::PreCreateWindow(cs);
}

// ---------------------------------------------------------------------------------------
// The picture.

CDIB* CVOWindow::GetImage() {
  // The document's image for this window id goes before the window's own.
  if (CGameDoc* doc = GetGameDoc())
    if (CDIB* image = doc->GetImage(m_nWindowId)) return image;
  return m_pOwnImage;
}

CVisualObjectList* CVOWindow::GetVOList() {
  CGameDoc* doc = GetGameDoc();
  return doc != nullptr ? doc->GetVOList(m_nWindowId) : nullptr;
}

void CVOWindow::DeleteBackBuffer() {
  // The order matters: the buffer object points into the section's bits, and a bitmap cannot be
  // deleted while a device context has it selected. So the old bitmap is selected back before the
  // section goes.
  m_pBackBuffer.reset();
  if (m_pMemDC != nullptr) {
    if (m_hOldBitmap != nullptr) ::SelectObject(m_pMemDC->m_hDC, m_hOldBitmap);
    m_pMemDC->DeleteDC();
    m_pMemDC.reset();
  }
  m_hOldBitmap = nullptr;
  if (m_hSection != nullptr) ::DeleteObject(m_hSection);
  m_hSection = nullptr;
}

// Makes the palette, drops the old buffer and builds a new one in the format of the image. After
// any FALSE there is no back buffer, and Blit then does nothing.
BOOL CVOWindow::CreateBackBuffer(CDIB* pImage) {
  CGameDoc* doc = GetGameDoc();
  CVOWindow* main = doc != nullptr ? dynamic_cast<CVOWindow*>(doc->GetMainView()) : nullptr;
  if (main == this) main = nullptr;
  // Mode 2 shares the main view's palette when there is one and otherwise makes one from the image
  // like the other modes; mode 3 leaves m_pPalette as it is.
  if (m_nPaletteMode == 2 && main != nullptr && main->GetPalette() != nullptr) {
    auto palette = std::make_unique<CFadePalette>();
    m_pPalette = palette->CopyFrom(main->GetPalette()) ? std::move(palette) : nullptr;
  } else if (m_nPaletteMode != 3) {
    auto palette = std::make_unique<CFadePalette>();
    m_pPalette = pImage != nullptr && palette->CreateFromDIB(pImage) ? std::move(palette) : nullptr;
  }

  DeleteBackBuffer();
  if (m_bFadedOut) {
    EndFade();
    m_bBatchOpen = TRUE;  // held until the next fade in
    // The extra level keeps a BeginUpdate and EndUpdate pair made meanwhile from closing this
    // batch: the depth goes from 1 to 2 and back to 1.
    ++m_nBatchDepth;
  }

  // A window that shares the main view's palette also takes the colour table of its buffer, so
  // that both use the same colour indexes.
  const CDIB* format =
      m_nPaletteMode == 2 && main != nullptr && main->GetBackBuffer() != nullptr ? main->GetBackBuffer() : pImage;
  if (format == nullptr || format->GetHeader() == nullptr || pImage == nullptr) return FALSE;
  const int colours = format->GetColorCount();
  // A colour table entry takes four bytes, so 256 colours need 40 + 1024 = 1064 bytes. One entry
  // is kept even without colours, because BITMAPINFO declares one.
  std::vector<BYTE> bytes(sizeof(BITMAPINFOHEADER) + 4 * static_cast<std::size_t>(std::max(colours, 1)));
  auto* info = reinterpret_cast<BITMAPINFO*>(bytes.data());
  info->bmiHeader = format->GetHeader()->bmiHeader;
  // The header is copied from the format and then made to describe plain uncompressed pixels, for
  // which a biSizeImage of 0 is valid.
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biCompression = BI_RGB;
  info->bmiHeader.biSizeImage = 0;
  info->bmiHeader.biClrUsed = static_cast<DWORD>(colours);
  for (int i = 0; i < colours; ++i) info->bmiColors[i] = format->GetColorTable()[i];
  // Mode 2 buffers the whole loaded part of the image. Otherwise the buffer is at most as large as
  // the screen: an image of 2000 by 600 on a 1024 by 768 screen gets 1024 by 600.
  if (m_nBufferMode == 2) {
    RECT r;
    pImage->GetRect(&r);
    info->bmiHeader.biWidth = Width(r);
    info->bmiHeader.biHeight = Height(r);
  } else {
    info->bmiHeader.biWidth = std::min<LONG>(GetSystemMetrics(SM_CXSCREEN), format->GetWidth());
    info->bmiHeader.biHeight = std::min<LONG>(GetSystemMetrics(SM_CYSCREEN), format->GetHeight());
  }
  if (info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight <= 0) return FALSE;

  void* bits = nullptr;
  const HDC window = ::GetDC(m_hWnd);
  HPALETTE before = m_pPalette != nullptr ? ::SelectPalette(window, static_cast<HPALETTE>(*m_pPalette), TRUE) : nullptr;
  m_hSection = ::CreateDIBSection(window, info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (before != nullptr) ::SelectPalette(window, before, TRUE);
  ::ReleaseDC(m_hWnd, window);
  if (m_hSection == nullptr || bits == nullptr) {
    DeleteBackBuffer();
    return FALSE;
  }
  m_pMemDC = std::make_unique<CDC>();
  auto buffer = std::make_unique<CDIB>();
  if (!m_pMemDC->CreateCompatibleDC(nullptr) || !buffer->AttachBits(info, static_cast<BYTE*>(bits), FALSE)) {
    DeleteBackBuffer();
    return FALSE;
  }
  // DeleteBackBuffer needs the former bitmap to free the section from the device context.
  m_hOldBitmap = ::SelectObject(m_pMemDC->m_hDC, m_hSection);
  m_pBackBuffer = std::move(buffer);
  RECT client{0, 0, 0, 0};
  if (m_hWnd != nullptr) GetClientRect(&client);
  // The view goes back to the image's top-left corner, so a caller that wants to keep the scroll
  // position must save it first, as OnDisplayChange does.
  m_rcView = client;
  return TRUE;
}

BOOL CVOWindow::ResetBuffer(CDIB* pImage) {
  // The own image is let go, unless it is the picture the buffer is made for.
  if (m_pOwnImage != nullptr && m_pOwnImage != pImage) {
    m_pOwnImage->Release();
    m_pOwnImage = nullptr;
  }
  if (!CreateBackBuffer(pImage)) return FALSE;
  // DrawRect draws what GetImage answers, not pImage, so the picture must already be in place as
  // the document's or the own image.
  DrawRect(nullptr);
  Blit(nullptr, nullptr);
  m_bContentChanged = TRUE;
  return TRUE;
}

BOOL CVOWindow::SetBufferMode(int nMode) {
  if ((nMode != 1 && nMode != 2) || nMode == m_nBufferMode) return FALSE;
  m_nBufferMode = nMode;
  // Without a buffer only the mode is stored, and the next CreateBackBuffer goes by it.
  if (CDIB* image = GetImage(); image != nullptr && m_pMemDC != nullptr) {
    CreateBackBuffer(image);
    // The objects are rebuilt after the buffer, because making it has reset the view.
    if (GetGameDoc() != nullptr) RebuildVOs();
    DrawRect(nullptr);
    if (m_hWnd != nullptr) Invalidate(TRUE);
  }
  return TRUE;
}

// Takes a client rectangle, or null for everything. TRUE means that the area was drawn or queued;
// FALSE means no image, no buffer or nothing inside the picture.
BOOL CVOWindow::DrawRect(const RECT* pClientRect) {
  RECT visible;
  GetVisibleRect(&visible);
  CDIB* image = GetImage();
  if (image == nullptr) return FALSE;
  RECT imageRect;
  image->GetRect(&imageRect);
  RECT area = imageRect;
  if (m_nBufferMode != 2) IntersectRect(&area, &visible, &imageRect);
  // Taken before clipping, since this corner is the buffer's (0, 0). With base.left 100 and
  // area.left 130, drawing starts at buffer column 30.
  const RECT base = area;
  if (pClientRect != nullptr) {
    RECT r = *pClientRect;
    OffsetRect(&r, m_rcView.left, m_rcView.top);
    IntersectRect(&area, &area, &r);
  }
  if (IsRectEmpty(&area)) return FALSE;
  // Nothing reaches the screen while faded out, so the change is noted for later.
  if (m_bFadedOut) m_bContentChanged = TRUE;
  if (m_bBatchOpen || m_bFadedOut) {
    AddDirtyRect(&area);
    return TRUE;
  }
  if (m_pBackBuffer == nullptr) return FALSE;
  image->Blit(m_pBackBuffer.get(), area.left - base.left, area.top - base.top, Width(area), Height(area), area.left,
              area.top, CDIB::kNoKey);
  const RECT origin = m_nBufferMode == 2 ? imageRect : visible;
  if (CVisualObjectList* list = GetVOList()) {
    // Objects are drawn from head to tail over the image, so a later one covers an earlier one
    // where they overlap.
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
      static_cast<CVisualObject*>(list->GetNext(pos))->Draw(m_pBackBuffer.get(), &area, &origin);
  }
  return TRUE;
}

void CVOWindow::RedrawAll() {
  DrawRect(nullptr);
  Blit(nullptr, nullptr);
}

void CVOWindow::OnDraw(CDC* pDC) { Blit(pDC, nullptr); }

// ---------------------------------------------------------------------------------------
// Batches and the screen.

BOOL CVOWindow::BeginUpdate() {
  // Batches nest. Two calls here and two of EndUpdate answer TRUE, FALSE, FALSE, TRUE, and Flush
  // runs once, at the last.
  const BOOL wasOpen = m_bBatchOpen;
  m_bBatchOpen = TRUE;
  ++m_nBatchDepth;
  return !wasOpen;
}

BOOL CVOWindow::EndUpdate() {
  if (--m_nBatchDepth > 0) return FALSE;
  // An EndUpdate without its BeginUpdate would leave -1, and the next batch would then count
  // wrongly.
  m_nBatchDepth = 0;
  const BOOL wasOpen = m_bBatchOpen;
  // The batch must be closed before Flush, which returns at once while one is open.
  m_bBatchOpen = FALSE;
  Flush();
  return wasOpen;
}

void CVOWindow::UnlockAndFlush() {
  // Drops all nested levels at once, so that a batch held by a fade out ends here too.
  m_nBatchDepth = 0;
  m_bBatchOpen = FALSE;
  Flush();
}

void CVOWindow::AddDirtyRect(const RECT* pRect) {
  if (pRect == nullptr || IsRectEmpty(pRect)) return;
  RECT visible;
  GetVisibleRect(&visible);
  // In mode 1 the buffer holds only the visible part, so a change outside it needs no drawing.
  if (m_nBufferMode == 1 && !Overlap(*pRect, visible)) return;
  // Only the newest entry is tried for merging: {0, 0, 10, 10} and {5, 5, 20, 20} become {0, 0,
  // 20, 20}. Entries further back may overlap.
  if (!m_dirty.empty() && Overlap(m_dirty.front(), *pRect)) {
    UnionRect(&m_dirty.front(), &m_dirty.front(), pRect);
    return;
  }
  RECT copy = *pRect;
  // A full queue is replaced by one rectangle over the whole buffered area, which covers whatever
  // was dropped.
  if (static_cast<int>(m_dirty.size()) >= kMaxDirty) {
    m_dirty.clear();
    if (m_nBufferMode == 2) {
      if (CDIB* image = GetImage()) image->GetRect(&copy);
    } else {
      copy = visible;
    }
  }
  m_dirty.push_front(copy);
}

void CVOWindow::Blit(CDC* pDC, const RECT* pClientRect) {
  // A running fade may copy to the screen in spite of an open batch, since its steps have to show.
  if (m_pBackBuffer == nullptr || m_pMemDC == nullptr || m_bFadedOut || (m_bBatchOpen && !FadeRunning())) return;
  std::unique_ptr<CClientDC> own;
  CDC* dc = pDC;
  if (dc == nullptr) {
    if (m_hWnd == nullptr) return;
    own = std::make_unique<CClientDC>(this);
    dc = own.get();
  }
  RECT r{0, 0, 0, 0};
  if (pClientRect != nullptr)
    r = *pClientRect;
  else if (m_hWnd != nullptr)
    GetClientRect(&r);
  // Pixels outside the clip box would be thrown away, so the copy is cut down to it.
  if (RECT clip; dc->GetClipBox(&clip) != ERROR) IntersectRect(&r, &r, &clip);
  const RECT buffer{0, 0, m_pBackBuffer->GetWidth(), m_pBackBuffer->GetHeight()};
  if (!IntersectRect(&r, &r, &buffer)) return;
  POINT source{r.left, r.top};
  // In mode 1 buffer and client coordinates are the same. In mode 2 the buffer starts at the
  // loaded part: with the view at 300, the loaded part at 200 and r.left 10, the source column is
  // 110.
  if (m_nBufferMode == 2) {
    RECT imageRect{0, 0, 0, 0};
    if (CDIB* image = GetImage()) image->GetRect(&imageRect);
    source.x += m_rcView.left - imageRect.left;
    source.y += m_rcView.top - imageRect.top;
  }
  const HDC hdc = dc->m_hDC;
  HPALETTE before = nullptr;
  const HPALETTE palette = m_pPalette != nullptr ? static_cast<HPALETTE>(*m_pPalette) : nullptr;
  if (FadeRunning() && ScreenBitsPerPixel() <= 8) {
    if (palette == nullptr) return;
    before = ::SelectPalette(hdc, palette, TRUE);
    ::RealizePalette(hdc);
    m_pPalette->ApplyLevel(m_pMemDC.get(), m_nFadeLevel, m_nFadeSteps);
    if (m_dwFadeFlags & kFadeAnimate) m_pPalette->ApplyLevel(nullptr, m_nFadeLevel, m_nFadeSteps);
    // The paints waiting go first; a quit request met there abandons the blit.
    const HWND self = m_hWnd;
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessage(&msg);
    // PM_NOREMOVE leaves the quit message in the queue for the message loop.
    const bool quitting = ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
    // The paints just dispatched can run handlers that destroy the window or drop the buffer, so
    // both are tested again before the copy.
    if (quitting || (self != nullptr && !::IsWindow(self)) || m_pMemDC == nullptr) {
      // The palette is put back only where the device context is still there: the caller's own, or
      // that of a living window.
      if (before != nullptr && (pDC != nullptr || ::IsWindow(self))) ::SelectPalette(hdc, before, TRUE);
      return;
    }
  } else if (palette != nullptr) {
    before = ::SelectPalette(hdc, palette, TRUE);
    ::RealizePalette(hdc);
    if (FadeRunning()) m_pPalette->ApplyLevel(m_pMemDC.get(), m_nFadeLevel, m_nFadeSteps);
  }
  ::BitBlt(hdc, r.left, r.top, Width(r), Height(r), m_pMemDC->m_hDC, source.x, source.y, SRCCOPY);
  if (before != nullptr) ::SelectPalette(hdc, before, TRUE);
}

void CVOWindow::Flush() {
  // The queue is kept in these cases, so nothing is lost for the next Flush.
  if (m_bBatchOpen || m_bFadedOut || (m_bFlushSuspended && m_nBufferMode == 1)) return;
  std::vector<RECT> rendered;
  rendered.reserve(m_dirty.size());
  // The loop runs over a copy, so that changes to m_dirty during DrawRect cannot upset it.
  const std::deque<RECT> queued = m_dirty;
  for (RECT r : queued) {
    // DrawRect expects client coordinates and adds the view origin again.
    OffsetRect(&r, -m_rcView.left, -m_rcView.top);
    DrawRect(&r);
    rendered.push_back(r);
  }
  CWnd* parent = m_hWnd != nullptr && (GetStyle() & WS_CHILD) ? GetParent() : nullptr;
  // Where siblings are clipped, the areas are invalidated here and in the parent instead of being
  // copied directly, so that windows lying over each other get their paint messages.
  if (parent != nullptr && (GetStyle() & WS_CLIPSIBLINGS)) {
    for (const RECT& r : rendered) {
      InvalidateRect(&r, FALSE);
      RECT inParent = r;
      MapWindowPoints(parent, &inParent);
      parent->InvalidateRect(&inParent, FALSE);
    }
    parent->UpdateWindow();
    RemoveAllDirty();
    return;
  }
  if (ScreenBitsPerPixel() <= 8 && m_pPalette != nullptr && m_hWnd != nullptr) {
    const HDC hdc = ::GetDC(m_hWnd);
    const HPALETTE before = ::SelectPalette(hdc, static_cast<HPALETTE>(*m_pPalette), TRUE);
    const UINT changed = ::RealizePalette(hdc);
    if (before != nullptr) ::SelectPalette(hdc, before, TRUE);
    ::ReleaseDC(m_hWnd, hdc);
    // When realizing has changed palette entries, the pixels already on the screen no longer match
    // them, so the whole window is copied instead of the queued parts.
    if (changed != 0 && changed != GDI_ERROR && !FadeRunning()) {
      Blit(nullptr, nullptr);
      RemoveAllDirty();
      return;
    }
  }
  for (const RECT& r : rendered) Blit(nullptr, &r);
  RemoveAllDirty();
}

// ---------------------------------------------------------------------------------------
// The view.

BOOL CVOWindow::GetVisibleRect(RECT* pRect) {
  // The client area in image coordinates. When m_rcView has another size than the client area,
  // m_rcView is given instead and the answer is FALSE.
  RECT client{0, 0, 0, 0};
  if (m_hWnd != nullptr) GetClientRect(&client);
  OffsetRect(&client, m_rcView.left, m_rcView.top);
  if (EqualRect(&client, &m_rcView)) {
    *pRect = client;
    return TRUE;
  }
  *pRect = m_rcView;
  return FALSE;
}

void CVOWindow::GetScrollLimits(SIZE* pSize) {
  *pSize = SIZE{0, 0};
  if (m_hWnd == nullptr) return;
  RECT client;
  GetClientRect(&client);
  CDIB* image = GetImage();
  if (IsRectEmpty(&client) || image == nullptr) return;
  // The furthest origin on each axis: an image 800 wide in a client area 640 wide scrolls up to
  // 160. A scroll bar with a larger range extends that, and a smaller image gives 0.
  int x = image->GetWidth() - Width(client);
  int y = image->GetHeight() - Height(client);
  if (GetStyle() & WS_HSCROLL) x = std::max(x, GetScrollLimit(SB_HORZ));
  if (GetStyle() & WS_VSCROLL) y = std::max(y, GetScrollLimit(SB_VERT));
  *pSize = SIZE{std::max(x, 0), std::max(y, 0)};
}

void CVOWindow::SetViewOrigin(POINT point) {
  SIZE limits;
  GetScrollLimits(&limits);
  // A point outside the limits is ignored, not clamped, so callers clamp first.
  if (point.x < 0 || point.y < 0 || point.x > limits.cx || point.y > limits.cy) return;
  if (point.x == m_rcView.left && point.y == m_rcView.top) return;
  OffsetRect(&m_rcView, point.x - m_rcView.left, point.y - m_rcView.top);
  OnViewMoved();
}

void CVOWindow::SetViewRect(const RECT& rect) {
  // Unlike SetViewOrigin this does not check the limits.
  if (EqualRect(&rect, &m_rcView)) return;
  m_rcView = rect;
  OnViewMoved();
}

namespace {

// How far a buffered image's loaded window moves along one axis to cover the visible part.
int LoadedShift(int visibleLow, int visibleHigh, int loadedLow, int loadedHigh, int extent, bool overlapping) {
  // With nothing in common, the loaded part is aligned with the visible one: visible 900 to 1000
  // and loaded 0 to 400 give a shift of 600, so 600 to 1000 is loaded.
  if (!overlapping)
    return visibleLow <= loadedLow ? visibleLow - loadedLow : std::max(visibleHigh - loadedHigh, -loadedLow);
  // Moving towards the start, the far edges are aligned, which leaves loaded space ahead. Visible
  // 100 to 300 and loaded 200 to 600 ask for -300, held to -200 so that the loaded part does not
  // start below 0.
  if (visibleLow < loadedLow) return std::max(visibleHigh - loadedHigh, -loadedLow);
  // The same towards the end: visible 500 to 700, loaded 200 to 600 and an extent of 1000 give
  // 300, where 400 would be the most.
  if (visibleHigh > loadedHigh) return std::min(visibleLow - loadedLow, extent - loadedHigh);
  return 0;
}

}  // namespace

void CVOWindow::OnViewMoved() {
  CDIB* image = GetImage();
  CGameDoc* doc = GetGameDoc();
  if (image == nullptr || doc == nullptr) return;
  RECT visible;
  GetVisibleRect(&visible);
  const RECT bounds{0, 0, image->GetWidth(), image->GetHeight()};
  IntersectRect(&visible, &visible, &bounds);
  RECT loaded;
  image->GetRect(&loaded);
  RECT both;
  const bool overlapping = IntersectRect(&both, &visible, &loaded) != FALSE;
  bool moved = false;
  // The loaded part moves only when some of the visible part lies outside it.
  if (!IsRectEmpty(&visible) && (!overlapping || !EqualRect(&both, &visible))) {
    const int dx = LoadedShift(visible.left, visible.right, loaded.left, loaded.right, bounds.right, overlapping);
    const int dy = LoadedShift(visible.top, visible.bottom, loaded.top, loaded.bottom, bounds.bottom, overlapping);
    if (dx != 0 || dy != 0) {
      image->ScrollBuffer(dx, dy);
      moved = true;
    }
  }
  // In mode 2 the buffer's origin is the loaded part, so a view moving inside it needs no new
  // drawing.
  if (m_nBufferMode == 2 && moved) {
    RebuildVOs();
    DrawRect(nullptr);
  }
  doc->OnViewRectChanged(&m_rcView, m_nWindowId);
  // In mode 1 the buffer's origin is the view itself, so each move needs the objects and the
  // buffer made again, after the document has heard of the new view.
  if (m_nBufferMode == 1) {
    RebuildVOs();
    DrawRect(nullptr);
  }
  // During a batch or while faded out, DrawRect has only queued its area, so the queue must stay
  // for Flush.
  if (!m_bBatchOpen && !m_bFadedOut) RemoveAllDirty();
}

void CVOWindow::ScrollTo(POINT target, SIZE step, BOOL bCentre) {
  if (!PumpPending()) return;  // quitting: the request is posted again
  SIZE limits;
  GetScrollLimits(&limits);
  if (limits.cx == 0 && limits.cy == 0) return;
  RECT visible;
  GetVisibleRect(&visible);
  if (bCentre) {
    // For a visible width of 640, centring on 1000 asks for an origin of 680; the clamp below then
    // keeps it inside the limits.
    target.x -= Width(visible) / 2;
    target.y -= Height(visible) / 2;
  }
  target.x = std::clamp<LONG>(target.x, 0, limits.cx);
  target.y = std::clamp<LONG>(target.y, 0, limits.cy);
  const POINT origin = GetViewOrigin();
  const LONG start[2] = {origin.x, origin.y};
  const LONG goal[2] = {target.x, target.y};
  const LONG dist[2] = {goal[0] - start[0], goal[1] - start[1]};
  const LONG limit[2] = {limits.cx, limits.cy};
  const LONG given[2] = {step.cx, step.cy};
  LONG stepOf[2];
  for (int a = 0; a < 2; ++a) {
    // A step is at least 1 and at most the scroll range, so an axis that cannot scroll gets 0,
    // which the loop tests before dividing.
    stepOf[a] = std::min<LONG>(std::max<LONG>(1, given[a]), limit[a]);
    if (dist[a] < 0) stepOf[a] = -stepOf[a];
  }
  LONG cur[2] = {start[0], start[1]};
  // The steps left on an axis; -1 once it is there (or cannot move).
  auto remaining = [&](int a) -> LONG {
    if (cur[a] == goal[a] || stepOf[a] == 0) return -1;
    return (goal[a] - cur[a]) / stepOf[a];
  };
  // Bounded by the steps of both axes, whatever the arithmetic does.
  long guard = 4;
  for (int a = 0; a < 2; ++a) guard += stepOf[a] != 0 ? std::labs(static_cast<long>(dist[a] / stepOf[a])) : 1;
  while ((cur[0] != goal[0] || cur[1] != goal[1]) && guard-- > 0) {
    // The axis with more steps left leads, the horizontal one on a tie. From (0, 0) to (100, 50)
    // in steps of 10, x has 10 steps left and y has 5, so x goes to 10 and y follows to 10 * 50 /
    // 100 = 5.
    const int lead = remaining(1) > remaining(0) ? 1 : 0;
    const int other = 1 - lead;
    if (stepOf[lead] == 0 || std::labs(goal[lead] - cur[lead]) < std::labs(stepOf[lead]))
      cur[lead] = goal[lead];
    else
      cur[lead] += stepOf[lead];
    // The other axis follows the straight line from the start.
    if (stepOf[other] == 0 || std::labs(goal[other] - cur[other]) < std::labs(stepOf[other]))
      cur[other] = goal[other];
    else if (dist[lead] != 0)
      cur[other] = start[other] + static_cast<LONG>(static_cast<long long>(cur[lead] - start[lead]) * dist[other] /
                                                    dist[lead]);
    // SetViewOrigin may refuse a point, so the window is scrolled by the distance the view has
    // really moved.
    const POINT before = GetViewOrigin();
    SetViewOrigin(POINT{cur[0], cur[1]});
    const POINT after = GetViewOrigin();
    if (m_hWnd == nullptr) break;
    // The pixels still valid are shifted on the screen and only the uncovered strip is
    // invalidated. The CPaintDC below finds that strip as rcPaint, so Blit copies no more than
    // that.
    ScrollWindowEx(before.x - after.x, before.y - after.y, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    {
      CPaintDC dc(this);
      Blit(&dc, &dc.m_ps.rcPaint);
    }
    // GDI may hold drawing calls back; flushing shows this step before the pause.
    GdiFlush();
    Sleep(kScrollStepMs);
  }
  if (m_hWnd != nullptr) {
    // The scroll bars follow once, after the last step.
    SetScrollPos(SB_HORZ, m_rcView.left);
    SetScrollPos(SB_VERT, m_rcView.top);
  }
}

BOOL CVOWindow::FitWindowToImage(UINT nFlags) {
  CDIB* image = GetImage();
  if (image == nullptr || m_hWnd == nullptr) return FALSE;
  const DWORD style = GetStyle();
  RECT frame{0, 0, image->GetWidth(), image->GetHeight()};
  // AdjustWindowRectEx leaves no room for scroll bars, so their sizes are added by hand below.
  AdjustWindowRectEx(&frame, style & ~(WS_HSCROLL | WS_VSCROLL), FALSE, GetExStyle());
  int w = Width(frame), h = Height(frame);
  if (style & WS_HSCROLL) h += GetSystemMetrics(SM_CYHSCROLL);
  if (style & WS_VSCROLL) w += GetSystemMetrics(SM_CXVSCROLL);
  RECT now;
  GetWindowRect(&now);
  // SetWindowPos places a child in its parent's coordinates, not in screen ones.
  if ((style & WS_CHILD) && GetParent() != nullptr) GetParent()->ScreenToClient(&now);
  int x = now.left, y = now.top;
  // The old centre is kept: a window from 100 to 300 that becomes 300 wide starts at 200 - 150 =
  // 50.
  if (nFlags & 4) x = (now.left + now.right) / 2 - w / 2;
  if (nFlags & 2) y = (now.top + now.bottom) / 2 - h / 2;
  return SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------------------
// Update hints.

LRESULT CVOWindow::OnUpdateHint(int nHint, LPARAM a, LPARAM b, LPARAM c) {
  switch (nHint) {
    case VOHINT_REBUILD:
      return RebuildVOs();
    case VOHINT_ADD:
      return AddVOs(a, b, c);
    case VOHINT_REMOVE:
      return RemoveVOs(a, b, c);
    case VOHINT_UPDATE:
      return UpdateVOs(a, b, c);
    default:
      return FALSE;
  }
}

// Makes nothing, so AddVOs answers FALSE unless a derived class creates objects.
BOOL CVOWindow::CreateVOs(CVisualObjectList*, LPARAM, LPARAM, LPARAM) { return FALSE; }

BOOL CVOWindow::AddVOs(LPARAM a, LPARAM b, LPARAM c) {
  CVisualObjectList made;
  CVisualObjectList* list = nullptr;
  // The new objects are gathered in a list of their own first, so a failed creation leaves the
  // shown list as it was.
  if (!CreateVOs(&made, a, b, c) || (list = GetVOList()) == nullptr) {
    made.RemoveAll(TRUE);
    return FALSE;
  }
  std::vector<CVisualObject*> objects;
  for (POSITION pos = made.GetHeadPosition(); pos != nullptr;)
    objects.push_back(static_cast<CVisualObject*>(made.GetNext(pos)));
  // The base class's RemoveAll empties the list without deleting the objects, which now pass to
  // the shown list.
  made.CObList::RemoveAll();
  for (CVisualObject* object : objects) list->Add(object);
  return TRUE;
}

BOOL CVOWindow::RemoveVOs(LPARAM a, LPARAM b, LPARAM c) {
  CVisualObjectList* list = GetVOList();
  if (list == nullptr) return FALSE;
  // The matches are collected before any is removed, so the list is not changed while it is
  // searched. The answer is TRUE even when none matched.
  CObList found;
  CollectVOs(&found, a, b, c);
  list->RemoveEach(found);
  return TRUE;
}

// Since removing nothing also counts as success, this adds objects that were not there before.
// When the creation fails, the old ones are already gone.
BOOL CVOWindow::UpdateVOs(LPARAM a, LPARAM b, LPARAM c) { return RemoveVOs(a, b, c) && AddVOs(a, b, c); }

BOOL CVOWindow::CollectVOs(CObList* pOut, LPARAM a, LPARAM b, LPARAM) {
  CVisualObjectList* list = GetVOList();
  return list != nullptr && list->CollectByTag(pOut, static_cast<int>(a), b);
}

// ---------------------------------------------------------------------------------------
// Window messages.

BOOL CVOWindow::OnEraseBkgnd(CDC* pDC) {
  // The image is painted over the background anyway, and erasing first would flicker.
  if (GetImage() != nullptr) return TRUE;
  return CWnd::OnEraseBkgnd(pDC);
}

void CVOWindow::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  SIZE limits;
  GetScrollLimits(&limits);
  // A growing window lowers the limit: with an image 800 wide and the view at 160, widening the
  // client area from 640 to 700 moves the view to 100.
  const LONG x = std::clamp<LONG>(m_rcView.left, 0, limits.cx);
  const LONG y = std::clamp<LONG>(m_rcView.top, 0, limits.cy);
  const RECT view{x, y, x + cx, y + cy};
  // SetViewRect redraws through OnViewMoved; before there is a buffer, the view is only stored.
  if (m_pMemDC != nullptr)
    SetViewRect(view);
  else
    m_rcView = view;
}

void CVOWindow::OnDestroy() {
  KillTimer(kFadeTimer);
  m_dwFadeFlags = 0;  // a wait for the fade ends with the window
  if (CGameDoc* doc = GetGameDoc()) doc->RemoveWindow(m_nWindowId);
  CView::OnDestroy();
}

BOOL CVOWindow::RealizeOwnPalette(BOOL bBackground) {
  if (m_pPalette == nullptr || m_hWnd == nullptr) return FALSE;
  const HDC hdc = ::GetDC(m_hWnd);
  const HPALETTE before = ::SelectPalette(hdc, static_cast<HPALETTE>(*m_pPalette), bBackground);
  const UINT changed = ::RealizePalette(hdc);
  if (before != nullptr) ::SelectPalette(hdc, before, TRUE);
  ::ReleaseDC(m_hWnd, hdc);
  if (changed == 0 || changed == GDI_ERROR) return FALSE;
  // The pixels on the screen were drawn with the former palette mapping, so the window is painted
  // again unless a palette broadcast is under way.
  if (!m_bInPaletteBroadcast) Invalidate(TRUE);
  return TRUE;
}

void CVOWindow::OnPaletteChanged(CWnd* pFocusWnd) {
  // The window's own change is skipped; answering it by realizing again could go on without end.
  if (pFocusWnd != this) RealizeOwnPalette(TRUE);
}

BOOL CVOWindow::OnQueryNewPalette() { return m_pPalette != nullptr ? RealizeOwnPalette(FALSE) : FALSE; }

int CVOWindow::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  const int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT || !ActivatesOnClick()) return result;
  CFrameWnd* frame = GetParentFrame();
  // Only a click whose top-level window is the view's frame, or holds it, may change the active
  // view.
  if (frame == nullptr || pDesktopWnd == nullptr || (pDesktopWnd != frame && !pDesktopWnd->IsChild(frame)))
    return result;
  // SetActiveView does nothing for a view that is already active, so one that has merely lost the
  // focus is activated directly.
  if (frame->GetActiveView() == this && ::GetFocus() != m_hWnd)
    OnActivateView(TRUE, this, this);
  else
    frame->SetActiveView(this);
  return result;
}

LRESULT CVOWindow::OnDisplayChange(WPARAM, LPARAM) {
  if (CDIB* image = GetImage()) {
    // The image's buffer takes the new screen size first, because the back buffer is then measured
    // from both.
    image->SetBufferSize(SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    // CreateBackBuffer resets the view, so the origin is kept and set again. The new limits may
    // refuse it, and the scroll bars therefore take their positions from m_rcView.
    const POINT origin = GetViewOrigin();
    CreateBackBuffer(image);
    SetViewOrigin(origin);
    SetScrollPos(SB_HORZ, m_rcView.left);
    SetScrollPos(SB_VERT, m_rcView.top);
    if (GetGameDoc() != nullptr) RebuildVOs();
    DrawRect(nullptr);
    Invalidate(TRUE);
  }
  return Default();
}
