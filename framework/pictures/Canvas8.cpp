// The 8-bit canvas and its glyph source.
#include "framework/pictures/Canvas8.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "framework/pictures/DIB.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"

namespace {

// ---- frame masks: 1 bit a pixel, the first pixel in the top bit, 16-pixel rows in 2 bytes,
// 32-pixel rows in 4; fills are drawn in 184, outlines over them in 223 ----

const u8 kCentreMask[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};

// Clear bits cut the rounded corner: the first row, 0x0F 0xFF, leaves out four pixels, the second
// two, the next two rows one each. The masks are drawn transparent, so the canvas behind shows
// there.
const u8 kTopLeftFill[32] = {
    0x0F, 0xFF, 0x3F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};
// The outline lies on the outermost set pixels of the matching fill (row 1, 0x30 0x00, is pixels 2
// and 3, where the fill begins at 2). Its straight part runs down column 0, where DrawFrame draws
// the line of the edge tile below.
const u8 kTopLeftOutline[32] = {
    0x0F, 0xFF, 0x30, 0x00, 0x40, 0x00, 0x40, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00,
    0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00,
};
const u8 kTopRightFill[32] = {
    0xFF, 0xF0, 0xFF, 0xFC, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};
const u8 kTopRightOutline[32] = {
    0xFF, 0xF0, 0x00, 0x0C, 0x00, 0x02, 0x00, 0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01,
};
const u8 kBottomLeftFill[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x3F, 0xFF, 0x0F, 0xFF,
};
const u8 kBottomLeftOutline[32] = {
    0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00,
    0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x40, 0x00, 0x40, 0x00, 0x30, 0x00, 0x0F, 0xFF,
};
const u8 kBottomRightFill[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF, 0xFC, 0xFF, 0xF0,
};
const u8 kBottomRightOutline[32] = {
    0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x02, 0x00, 0x0C, 0xFF, 0xF0,
};

// The pointers at the left and at the right: 32 × 16, half of each over the frame's edge.
const u8 kLeftPointerFill[64] = {
    0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF,
    0x00, 0x03, 0xFF, 0xFF, 0x00, 0x03, 0xFF, 0xFF, 0x00, 0x3F, 0xFF, 0xFF, 0x03, 0xFF, 0xFF, 0xFF,
    0x7F, 0xFF, 0xFF, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0x00, 0x03, 0xFF, 0xFF, 0x00, 0x01, 0xFF, 0xFF,
    0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF,
};
// Unlike the corner outlines, this one runs just outside its fill: in the first row the fill
// begins at column 16 and the outline is column 15. The fill covers the frame's own left line,
// which opens the frame towards the pointer.
const u8 kLeftPointerOutline[64] = {
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x07, 0xC0, 0x00, 0x00, 0xFC, 0x00, 0x00, 0x00,
    0x80, 0x00, 0x00, 0x00, 0xFE, 0x00, 0x00, 0x00, 0x03, 0xFC, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00,
    0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
};
const u8 kRightPointerFill[64] = {
    0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00,
    0xFF, 0xFF, 0xC0, 0x00, 0xFF, 0xFF, 0xC0, 0x00, 0xFF, 0xFF, 0xFC, 0x00, 0xFF, 0xFF, 0xFF, 0xC0,
    0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x80, 0xFF, 0xFF, 0xC0, 0x00, 0xFF, 0xFF, 0x80, 0x00,
    0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00,
};
const u8 kRightPointerOutline[64] = {
    0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0xE0, 0x00,
    0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x03, 0xE0, 0x00, 0x00, 0x00, 0x3F,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x3F, 0xC0, 0x00, 0x00, 0x40, 0x00,
    0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00,
};

// The pointer at the bottom: 16 × 32, its top half over the frame's bottom edge.
const u8 kDownPointerFill[64] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0xF8,
    0x0F, 0xF0, 0x07, 0xF0, 0x07, 0xE0, 0x07, 0xE0, 0x03, 0xC0, 0x03, 0x80, 0x03, 0x80, 0x03, 0x80,
    0x03, 0x00, 0x03, 0x00, 0x03, 0x00, 0x02, 0x00, 0x02, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00,
};
// The first 15 rows are empty because they lie inside the frame. Row 15 falls on the frame's
// bottom line: its fill, 0x0F 0xF8, opens the line in the middle, and 0xF0 0x07 redraws it on both
// sides.
const u8 kDownPointerOutline[64] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x07,
    0x10, 0x0C, 0x08, 0x08, 0x08, 0x10, 0x08, 0x10, 0x0C, 0x20, 0x04, 0x40, 0x04, 0x40, 0x04, 0x40,
    0x04, 0x80, 0x04, 0x80, 0x04, 0x80, 0x05, 0x80, 0x05, 0x00, 0x05, 0x00, 0x05, 0x00, 0x07, 0x00,
};

// Dissolve levels: bit c of row r keeps column c mod 8 of image row r mod 8.
const u8 kDissolve[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x88, 0x11, 0x44, 0x22, 0x88, 0x11, 0x44, 0x22},
    {0x88, 0x55, 0x88, 0x55, 0x88, 0x55, 0x88, 0x55}, {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0xBB, 0xDD, 0xBB, 0xDD, 0xBB, 0xDD, 0xBB, 0xDD}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
};

// ---- the glyph source ----

constexpr int kGlyphBitmapWidth = 32;
constexpr int kGlyphBitmapBytes = kGlyphBitmapWidth / 8;

// One scratch bitmap shared by the live canvases. RenderGlyph overwrites it for each character and
// copies the result out, so nothing may rely on its contents between calls.
struct CGlyphSource {
  u8 bitmap[kGlyphBitmapBytes * kFontHeight];  // white (1) on black (0), top row first
};

// Counts calls of AcquireCanvasFont, also those that got no source, so that every canvas can
// release once without knowing whether the font was made.
int s_fontReferences = 0;
CGlyphSource* s_glyphSource = nullptr;
bool s_failNextFont = false;
// The text being drawn: the lead byte still waiting for its second byte, and where it began.
u16 s_pendingLead = 0;
s16 s_lineStart = 0;

}  // namespace

// Only the call that raises the count from 0 tries to make the source. Later calls just report
// whether it exists, so a failure lasts until the count is back at 0.
bool AcquireCanvasFont() {
  if (s_fontReferences++ > 0) return s_glyphSource != nullptr;
  if (s_failNextFont) {
    s_failNextFont = false;
    return false;
  }
  // The nothrow form turns a lack of memory into a null source, which RenderGlyph checks for,
  // instead of an exception out of the canvas constructor.
  s_glyphSource = new (std::nothrow) CGlyphSource{};
  return s_glyphSource != nullptr;
}

void ReleaseCanvasFont() {
  // A release without a matching acquire is ignored; a negative count would make the next acquire
  // miss its turn to make the source.
  if (s_fontReferences <= 0) return;
  if (--s_fontReferences > 0) return;
  delete s_glyphSource;
  s_glyphSource = nullptr;
}

int CanvasFontReferences() { return s_fontReferences; }
bool CanvasFontAvailable() { return s_glyphSource != nullptr; }
// The flag is read only by an acquire that finds the count at 0, and is cleared there. While
// canvases are alive it just stays set.
void FailNextCanvasFont(bool fail) { s_failNextFont = fail; }

bool RenderGlyph(u16 code, u8* rows) {
  if (s_glyphSource == nullptr) return false;
  u8* bitmap = s_glyphSource->bitmap;
  // The callback below only sets bits, so without this the previous character would show through.
  std::memset(bitmap, 0, sizeof s_glyphSource->bitmap);
  const bool wide = code >= 256;
  // A double-byte code is split with the lead byte first: 0xB0A1 becomes 0xB0, 0xA1. For a single
  // byte the second element is filled too, but the length of 1 passed below keeps it out.
  const char text[2] = {static_cast<char>(wide ? code >> 8 : code), static_cast<char>(code & 0xFF)};
  const RECT whole{0, 0, kGlyphBitmapWidth, kFontHeight};
  // Sets the bit of one lit pixel: x = 10, y = 3 is byte 3 * 4 + 1 = 13, bit 0x80 >> 2 = 0x20.
  FontForEachPixel(0, 0, text, wide ? 2 : 1, whole, [bitmap](int x, int y) {
    bitmap[y * kGlyphBitmapBytes + x / 8] |= static_cast<u8>(0x80 >> (x % 8));
  });
  const int bytes = wide ? 2 : 1;
  // Packs the 4-byte bitmap rows into rows of one or two bytes, the layout DrawMask reads for
  // widths 8 and 16. The caller's buffer must hold that many bytes for each of the kFontHeight
  // rows.
  for (int r = 0; r < kFontHeight; ++r)
    for (int b = 0; b < bytes; ++b) rows[r * bytes + b] = bitmap[r * kGlyphBitmapBytes + b];
  return true;
}

void EmboldenGlyph(u8* rows, int bytesPerRow) {
  for (int r = 0; r < kFontHeight; ++r) {
    if (bytesPerRow == 2) {
      // Both halves are joined before the shift so that a pixel can cross the byte border: 0x00
      // 0x80 becomes 0x01 0x80. Shifting the bytes separately would lose it.
      const u16 row = static_cast<u16>((rows[2 * r] << 8) | rows[2 * r + 1]);
      const u16 bold = static_cast<u16>(row | (row << 1));
      rows[2 * r] = static_cast<u8>(bold >> 8);
      rows[2 * r + 1] = static_cast<u8>(bold & 0xFF);
    } else {
      // For example 0x18 becomes 0x18 | 0x30 = 0x38, a stroke one pixel wider on its left.
      rows[r] = static_cast<u8>(rows[r] | (rows[r] << 1));
    }
  }
}

// ---- the canvas ----

CCanvas8::CCanvas8(s16 width, s16 height) {
  // The result is not needed: without the source DrawGlyph returns early and the rest of the
  // canvas works. The destructor releases in either case.
  AcquireCanvasFont();
  Init(width, height);
  // Init has already turned unusable sizes into 0, so a positive width here means that the height
  // and stride are usable too.
  if (m_nWidth > 0) {
    const std::size_t size = static_cast<std::size_t>(m_nStride) * static_cast<std::size_t>(m_nHeight);
    m_pPixels = new u8[size]();
    m_bOwned = 1;
  }
}

CCanvas8::CCanvas8(s16 width, s16 height, u8* pixels) {
  AcquireCanvasFont();
  Init(width, height);
  // A null buffer is treated like a bad size. A canvas built here with a positive width therefore
  // has pixels, and m_bOwned stays 0, so the destructor leaves them alone.
  if (pixels == nullptr) Init(0, 0);
  if (m_nWidth > 0) m_pPixels = pixels;
}

void CCanvas8::Init(s16 width, s16 height) {
  // Rows of more than 32764 pixels would not fit the stride.
  if (width < 1 || height < 1 || width > 32764) width = height = 0;
  m_nWidth = width;
  m_nHeight = height;
  // Rounds the row up to a multiple of 4 bytes: width 5 gives 8. At 32764 the result is still
  // 32764, while 32765 would give 32768, too large for an s16.
  m_nStride = static_cast<s16>((width + 3) & ~3);
  m_nColor = 0;
  // The clip rectangle starts as the whole canvas with inclusive edges. For a canvas without
  // pixels right and bottom become -1, which makes it empty.
  m_nClipLeft = 0;
  m_nClipTop = 0;
  m_nClipRight = width - 1;
  m_nClipBottom = height - 1;
}

CCanvas8::~CCanvas8() {
  if (m_bOwned && m_pPixels != nullptr) delete[] m_pPixels;
  ReleaseCanvasFont();
}

u8* CCanvas8::PixelAddress(s16 x, s16 y) const {
  if (m_pPixels == nullptr) return nullptr;
  // As unsigned, a negative coordinate becomes at least 32768 (-1 is 65535), larger than any width
  // or height, so one comparison checks both ends. The clip rectangle plays no part here.
  if (static_cast<u16>(x) >= static_cast<u16>(m_nWidth) || static_cast<u16>(y) >= static_cast<u16>(m_nHeight))
    return nullptr;
  return m_pPixels + static_cast<std::size_t>(m_nStride) * static_cast<u16>(y) + static_cast<u16>(x);
}

bool CCanvas8::InClip(int x, int y) const {
  // The clip edges are public and may be set beyond the canvas, so the canvas is tested as well.
  // The arguments are ints so that sums such as x + c are checked before callers narrow them to
  // s16.
  return x >= m_nClipLeft && x <= m_nClipRight && y >= m_nClipTop && y <= m_nClipBottom && OnCanvas(x, y) &&
         m_pPixels != nullptr;
}

int CCanvas8::RowRule(int x, int y) const {
  // Only the row's first pixel is tested, so an image placed at x = -1 draws nothing at all. Rows
  // under the canvas also give 1; the 2 that ends the work early comes up only when the clip
  // rectangle ends above the canvas's bottom.
  if (PixelAddress(static_cast<s16>(x), static_cast<s16>(y)) == nullptr || y < m_nClipTop) return 1;
  if (y > m_nClipBottom) return 2;
  return 0;
}

int CCanvas8::PutPixel(s16 x, s16 y) {
  if (!InClip(x, y)) return 0;
  *PixelAddress(x, y) = m_nColor;
  return 1;
}

// Steps along the longer axis one pixel at a time and moves along the shorter one when its running
// sum overtakes the other. Clipping is done for each pixel by PutPixel, so lines may start or end
// off the canvas.
void CCanvas8::DrawLine(s16 x0, s16 y0, s16 x1, s16 y1) {
  const int dx = x1 - x0;
  const int dy = y1 - y0;
  const int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0;
  const int sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
  // Lengths count pixels, both ends included, so a line from a point to itself has length 1 and
  // draws that one pixel.
  const u32 a = static_cast<u32>(dx < 0 ? -dx : dx) + 1;
  const u32 b = static_cast<u32>(dy < 0 ? -dy : dy) + 1;
  u32 ex = a;
  u32 ey = b;
  const u32 n = a > b ? a : b;
  int x = x0;
  int y = y0;
  for (u32 i = 0; i < n; ++i) {
    PutPixel(static_cast<s16>(x), static_cast<s16>(y));
    // From (0, 0) to (4, 1), a = 5 and b = 2: ey goes 2, 4, 6 and passes ex = 5 on the second
    // step, so y moves to 1 and ex becomes 10. The pixels are (0,0), (1,0), (2,1), (3,1), (4,1).
    // Equal lengths take the other branch, where both coordinates move on each step.
    if (a > b) {
      ey += b;
      x += sx;
      if (ey > ex) {
        y += sy;
        ex += a;
      }
    } else {
      ex += a;
      y += sy;
      if (ex > ey) {
        x += sx;
        ey += b;
      }
    }
  }
}

void CCanvas8::DrawRect(s16 x, s16 y, s16 w, s16 h, int filled) {
  if (filled) {
    // With w = 0 DrawLine would run from x back to x - 1 and draw two pixels, so empty widths have
    // to stop here. An empty height is handled by the loop.
    if (w <= 0) return;
    for (int r = 0; r < h; ++r)
      DrawLine(x, static_cast<s16>(y + r), static_cast<s16>(x + w - 1), static_cast<s16>(y + r));
    return;
  }
  // The far corner is x + w, y + h itself, one pixel further out than in the filled form; with w
  // and h both 0 a single pixel is drawn.
  const s16 right = static_cast<s16>(x + w);
  const s16 bottom = static_cast<s16>(y + h);
  DrawLine(x, y, x, bottom);
  DrawLine(x, bottom, right, bottom);
  DrawLine(right, bottom, right, y);
  DrawLine(right, y, x, y);
}

void CCanvas8::Fill(u8 colour) {
  if (m_pPixels == nullptr) return;
  // Works on the whole buffer at once and so ignores the clip rectangle.
  std::memset(m_pPixels, colour, static_cast<std::size_t>(m_nStride) * static_cast<std::size_t>(m_nHeight));
}

void CCanvas8::Blit(s16 x, s16 y, s16 w, s16 h, const u8* source, int transparent) {
  if (source == nullptr || w <= 0) return;
  for (int r = 0; r < h; ++r) {
    const int row = y + r;
    const int rule = RowRule(x, row);
    if (rule == 1) continue;
    if (rule == 2) return;
    // Source rows are packed w bytes apart, without the padding to 4 bytes that the canvas's own
    // rows have.
    const u8* from = source + static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
    for (int c = 0; c < w; ++c) {
      if (transparent && from[c] == 0) continue;
      if (InClip(x + c, row)) *PixelAddress(static_cast<s16>(x + c), static_cast<s16>(row)) = from[c];
    }
  }
}

void CCanvas8::TileImage(s16 w, s16 h, const u8* image, int transparent) {
  if (w <= 0 || h <= 0) return;
  // The extra column covers a remainder: width 100 with 32-pixel tiles gives 4, starting at 0, 32,
  // 64 and 96. When the width divides evenly the extra tile starts off the canvas and Blit's row
  // rule leaves it out; rows work the same way.
  const int columns = m_nWidth / w + 1;
  const int rows = m_nHeight / h + 1;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) Blit(static_cast<s16>(c * w), static_cast<s16>(r * h), w, h, image, transparent);
}

void CCanvas8::DrawMask(s16 x, s16 y, s16 w, s16 h, const u8* bits, int transparent) {
  if (bits == nullptr || w <= 0) return;
  const int rowBytes = (w + 7) / 8;
  for (int r = 0; r < h; ++r) {
    const int row = y + r;
    const int rule = RowRule(x, row);
    if (rule == 1) continue;
    if (rule == 2) return;
    const u8* from = bits + static_cast<std::size_t>(r) * static_cast<std::size_t>(rowBytes);
    for (int c = 0; c < w; ++c) {
      // Bit 7 of a byte is the leftmost pixel: c = 10 tests 0x20 of the second byte.
      const bool set = (from[c / 8] & (0x80 >> (c % 8))) != 0;
      if ((set || !transparent) && InClip(x + c, row))
        *PixelAddress(static_cast<s16>(x + c), static_cast<s16>(row)) = m_nColor;
    }
  }
}

void CCanvas8::FillPattern(s16 x, s16 y, s16 w, s16 h, const u8* pattern, int transparent) {
  if (pattern == nullptr) return;
  for (int r = 0; r < h; ++r) {
    const int row = y + r;
    const int rule = RowRule(x, row);
    if (rule == 1) continue;
    if (rule == 2) return;
    for (int c = 0; c < w; ++c) {
      // The indexes repeat every 4 rows and 8 columns of the area: r = 5, c = 10 reads byte 8 * 1
      // + 2 = 10. Counting from the area's corner makes the pattern move along with the area.
      const u8 value = pattern[8 * (r % 4) + c % 8];
      if (transparent && value == 0) continue;
      if (InClip(x + c, row)) *PixelAddress(static_cast<s16>(x + c), static_cast<s16>(row)) = value;
    }
  }
}

void CCanvas8::ShadeChecker(s16 x, s16 y, s16 w, s16 h) {
  for (int r = 0; r < h; ++r) {
    const int row = y + r;
    const int rule = RowRule(x, row);
    if (rule == 1) continue;
    if (rule == 2) return;
    for (int c = r % 2; c < w; c += 2) {
      const int column = x + c;
      // RowRule has already dropped rows above and below the clip rectangle, so the second branch
      // is reached only for columns to its left or right.
      if (InClip(column, row)) {
        *PixelAddress(static_cast<s16>(column), static_cast<s16>(row)) = 0;
      } else if (OnCanvas(column, row)) {
        *PixelAddress(static_cast<s16>(column), static_cast<s16>(row)) = kPanelOutlineColour;
      }
    }
  }
}

void CCanvas8::DissolveBlit(s16 x, s16 y, s16 w, s16 h, const u8* source, int level) {
  if (source == nullptr || w <= 0 || h <= 0) return;
  // The cast turns a negative level into a huge number, so it too is capped to 5 and keeps every
  // pixel.
  const u32 capped = static_cast<u32>(level) > 5 ? 5 : static_cast<u32>(level);
  // The pixels to drop are zeroed in a copy, which leaves the caller's image unchanged for the
  // next level.
  std::vector<u8> scratch(source, source + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // Here bit 0 is the first column, the reverse of the frame masks: 0x88 keeps columns 3 and 7.
  // Levels 0 to 5 keep 0, 16, 24, 32, 48 and 64 of each 64 pixels. Zeroed pixels are then skipped
  // by the transparent Blit.
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if ((kDissolve[capped][r % 8] & (1 << (c % 8))) == 0) scratch[static_cast<std::size_t>(r) * w + c] = 0;
  Blit(x, y, w, h, scratch.data(), 1);
}

void CCanvas8::MirrorRect(s16 x, s16 y, s16 w, s16 h) {
  if (w <= 0) return;
  const int left = x;
  const int right = x + w - 1;
  for (int r = 0; r < h; ++r) {
    const int row = y + r;
    // When both ends are inside, so is everything between them, and the swaps below need no checks
    // of their own. A row only partly inside is left as it is.
    if (!InClip(left, row) || !InClip(right, row)) continue;
    u8* line = PixelAddress(0, static_cast<s16>(row));
    // Swaps inwards from both ends; with an odd width the middle pixel stays in place.
    for (int i = 0; i < w / 2; ++i) std::swap(line[left + i], line[right - i]);
  }
}

void CCanvas8::FlipVertical() {
  if (m_pPixels == nullptr) return;
  const std::size_t stride = static_cast<std::size_t>(m_nStride);
  std::vector<u8> keep(stride);
  // Swaps rows from the outside in, so an odd height leaves its middle row alone. Whole strides
  // are moved, and the clip rectangle is not consulted.
  for (int i = 0; i < m_nHeight / 2; ++i) {
    u8* top = m_pPixels + stride * static_cast<std::size_t>(i);
    u8* bottom = m_pPixels + stride * static_cast<std::size_t>(m_nHeight - 1 - i);
    std::memcpy(keep.data(), top, stride);
    std::memcpy(top, bottom, stride);
    std::memcpy(bottom, keep.data(), stride);
  }
}

// ---- text ----

void CCanvas8::DrawText(s16 x, s16 y, const char* text) {
  s_lineStart = x;
  // The lead byte is kept in a static, so one left over at the end of an earlier text has to be
  // dropped, or it would join the first byte of this one.
  s_pendingLead = 0;
  if (text == nullptr) return;
  int penX = x;
  int penY = y;
  for (const char* p = text; *p != 0; ++p) {
    // Plain char may be signed; without the cast the bytes from 0x81 up could be negative and miss
    // the lead-byte test.
    const u8 b = static_cast<u8>(*p);
    // Tested before the control bytes, so whatever follows a lead byte completes its character,
    // even a tab or a line feed. Lead 0xB0 and then 0xA1 gives code 0xB0A1. A lead byte at the
    // very end of the text draws nothing.
    if (s_pendingLead != 0) {
      DrawGlyph(static_cast<s16>(penX), static_cast<s16>(penY), static_cast<u16>(s_pendingLead * 256 + b));
      penX += 16;
      s_pendingLead = 0;
    } else if (b >= 0x81 && b <= 0xFC) {
      s_pendingLead = b;
    } else if (b == 9) {
      // Tab stops are canvas columns, not distances from the text's start: penX 10 moves to 64,
      // and 64 moves on to 128.
      penX = (penX + 64) & ~63;
    } else if (b == 10) {
      penY += 16;
      penX = s_lineStart;
    } else if (b == 13) {
      penX = s_lineStart;
    } else {
      DrawGlyph(static_cast<s16>(penX), static_cast<s16>(penY), b);
      penX += 8;
    }
  }
}

void CCanvas8::DrawGlyph(s16 x, s16 y, u16 code) {
  u8 rows[2 * kFontHeight];
  // DrawText moves the pen in any case, so the layout does not depend on the font being there.
  if (!RenderGlyph(code, rows)) return;
  const bool wide = code >= 256;
  EmboldenGlyph(rows, wide ? 2 : 1);
  DrawMask(x, y, wide ? 16 : 8, kFontHeight, rows, 1);
}

void CCanvas8::DrawOutlinedText(s16 x, s16 y, const char* text, u8 colour, u8 outlineColour) {
  const u8 kept = m_nColor;
  static constexpr int kAround[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  m_nColor = outlineColour;
  // All eight outline copies come before the text itself; otherwise the outline of one letter
  // would cover parts of its neighbours.
  for (const auto& d : kAround) DrawText(static_cast<s16>(x + d[0]), static_cast<s16>(y + d[1]), text);
  m_nColor = colour;
  DrawText(x, y, text);
  m_nColor = kept;
}

// ---- frames ----

void CCanvas8::DrawFrame(s16 x, s16 y, s16 w, s16 h) {
  // A remainder of 8 or more adds a column and a smaller one is dropped: w = 40 gives (40 + 8) /
  // 16 = 3, w = 36 gives (36 + 4) / 16 = 2. Heights are simply cut down, so h = 40 gives 2 rows.
  const int columns = (w + (w % 16 != 0 ? w % 16 : 0)) / 16;
  const int rows = h / 16;
  if (columns >= 1 && rows >= 1) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const s16 x0 = static_cast<s16>(x + 16 * c);
        const s16 y0 = static_cast<s16>(y + 16 * r);
        const u8* fill = nullptr;
        const u8* outline = nullptr;
        // Left corners are chosen before right ones and top before bottom, so a frame one column
        // wide gets only left corners and a frame one row high only top corners.
        if (c == 0) {
          if (r == 0) {
            fill = kTopLeftFill, outline = kTopLeftOutline;
          } else if (r == rows - 1) {
            fill = kBottomLeftFill, outline = kBottomLeftOutline;
          }
        }
        if (fill == nullptr && c == columns - 1) {
          if (r == 0) {
            fill = kTopRightFill, outline = kTopRightOutline;
          } else if (r == rows - 1) {
            fill = kBottomRightFill, outline = kBottomRightOutline;
          }
        }
        if (fill != nullptr) {
          m_nColor = kPanelFillColour;
          DrawMask(x0, y0, 16, 16, fill, 1);
          m_nColor = kPanelOutlineColour;
          DrawMask(x0, y0, 16, 16, outline, 1);
          continue;
        }
        // Edge and inner tiles share the full square and differ only in the lines added on their
        // outer sides. A tile can get more than one, such as top and bottom in a frame one row
        // high.
        m_nColor = kPanelFillColour;
        DrawMask(x0, y0, 16, 16, kCentreMask, 1);
        m_nColor = kPanelOutlineColour;
        const s16 x15 = static_cast<s16>(x0 + 15);
        const s16 y15 = static_cast<s16>(y0 + 15);
        if (r == 0) DrawLine(x0, y0, x15, y0);
        if (r == rows - 1) DrawLine(x0, y15, x15, y15);
        if (c == 0) DrawLine(x0, y0, x0, y15);
        if (c == columns - 1) DrawLine(x15, y0, x15, y15);
      }
    }
  }
  // Set even when no tile was drawn, so callers can count on the colour afterwards.
  m_nColor = kPanelOutlineColour;
}

namespace {

int Max0(int v) { return v > 0 ? v : 0; }

}  // namespace

void CCanvas8::DrawFrameLeft(s16 x, s16 y, s16 w, s16 h, s16 pointerY) {
  // The frame gives up 16 pixels at the left for the tip of the pointer. It has to be drawn first,
  // because the pointer's fill then paints over its left line.
  DrawFrame(static_cast<s16>(x + 16), y, static_cast<s16>(w - 16), h);
  // Centres the 16-pixel pointer: y = 20, h = 64 gives 32 + 20 - 8 = 44, so it covers rows 44 to
  // 59. A given pointerY is a canvas row, not an offset from the frame.
  const s16 py = pointerY == -1 ? static_cast<s16>(Max0(h / 2 + y - 8)) : pointerY;
  // Held at 0 or more because DrawMask leaves out rows that start left of the canvas, and the
  // pointer would vanish entirely.
  const s16 px = static_cast<s16>(Max0(x));
  m_nColor = kPanelFillColour;
  DrawMask(px, py, 32, 16, kLeftPointerFill, 1);
  m_nColor = kPanelOutlineColour;
  DrawMask(px, py, 32, 16, kLeftPointerOutline, 1);
}

void CCanvas8::DrawFrameRight(s16 x, s16 y, s16 w, s16 h, s16 pointerY) {
  DrawFrame(x, y, static_cast<s16>(w - 16), h);
  const s16 py = pointerY == -1 ? static_cast<s16>(Max0(h / 2 + y - 8)) : pointerY;
  // With x = 0 and w = 96 the frame covers columns 0 to 79 and the pointer starts at 64, half over
  // the frame. The limit applies before the 16 is taken off, so a frame ending close to the left
  // edge can still give a negative column, and its pointer is not drawn.
  const s16 px = static_cast<s16>(Max0(x + w - 16) - 16);
  m_nColor = kPanelFillColour;
  DrawMask(px, py, 32, 16, kRightPointerFill, 1);
  m_nColor = kPanelOutlineColour;
  DrawMask(px, py, 32, 16, kRightPointerOutline, 1);
}

void CCanvas8::DrawFrameDown(s16 x, s16 y, s16 w, s16 h, s16 pointerX) {
  DrawFrame(x, y, w, static_cast<s16>(h - 16));
  const s16 px = pointerX == -1 ? static_cast<s16>(Max0(w / 2 + x - 8)) : pointerX;
  // Same reckoning downwards: y = 0, h = 80 puts the frame in rows 0 to 63 and the 32-row mask at
  // 48.
  const s16 py = static_cast<s16>(Max0(y + h - 16) - 16);
  m_nColor = kPanelFillColour;
  DrawMask(px, py, 16, 32, kDownPointerFill, 1);
  m_nColor = kPanelOutlineColour;
  DrawMask(px, py, 16, 32, kDownPointerOutline, 1);
}

void MakeCheckerPattern(int, int, u8* out, u8 colour) {
  // The first two arguments are ignored; the output must hold 32 bytes. It has the layout
  // FillPattern reads, and drawn transparent its 0 squares let the canvas show through.
  if (out == nullptr) return;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) out[8 * r + c] = (r + c) % 2 == 0 ? colour : 0;
}

// ---- showing ----

CDIB* CCanvas8::MakeDIB(CPalette* palette) const {
  if (m_pPixels == nullptr) return nullptr;
  auto* dib = new CDIB;
  if (!dib->Attach8Bit(m_nWidth, m_nHeight, m_pPixels)) {
    delete dib;
    return nullptr;
  }
  RGBQUAD* table = dib->GetColorTable();
  if (palette != nullptr && table != nullptr) {
    // Zeroed first, so entries that the palette does not supply come out black.
    PALETTEENTRY entries[256] = {};
    palette->GetPaletteEntries(0, 256, entries);
    // The two structures order their colours differently, blue first in RGBQUAD and red first in
    // PALETTEENTRY, so the fields are copied one by one.
    for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  }
  return dib;
}
