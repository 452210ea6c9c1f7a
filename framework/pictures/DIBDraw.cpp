// Images and device contexts: drawing an image, drawing onto one through a DIB section, and
// images made from a palette's colours.
#include "framework/pictures/DIB.h"

#include <cstring>

#include "platform/gdi/Dc.h"

namespace {

// Negates the header's height for a top-down image while the graphics functions read it.
class TopDownHeader {
 public:
  // GDI reads a negative biHeight as "first row in memory is the top row". The flip lasts only as
  // long as this object, since the destructor negates the height again on every way out of the
  // scope.
  TopDownHeader(BITMAPINFO* header, BOOL topDown) : m_pHeader(header), m_bTopDown(topDown) {
    if (m_bTopDown) m_pHeader->bmiHeader.biHeight = -m_pHeader->bmiHeader.biHeight;
  }
  ~TopDownHeader() {
    if (m_bTopDown) m_pHeader->bmiHeader.biHeight = -m_pHeader->bmiHeader.biHeight;
  }
  // A copy would negate the height once more when it is destroyed and leave the header with the
  // wrong sign.
  TopDownHeader(const TopDownHeader&) = delete;
  TopDownHeader& operator=(const TopDownHeader&) = delete;

 private:
  BITMAPINFO* m_pHeader;
  BOOL m_bTopDown;
};

}  // namespace

void CDIB::Draw(CDC* dc, int x, int y) {
  // Only an image whose memory holds the whole picture is drawn whole.
  if (dc == nullptr || IsEmpty() || CDIB::GetImageSize() != GetImageSize()) return;
  // The calls are qualified because CPhasedSprite overrides both sizes with those of one cell,
  // while the header passed to GDI describes the whole picture.
  const int width = CDIB::GetWidth();
  const int height = CDIB::GetHeight();
  TopDownHeader direction(m_pHeader, m_bTopDown);
  ::StretchDIBits(dc->GetSafeHdc(), x, y, width, height, 0, 0, width, height, m_pBits, m_pHeader, DIB_RGB_COLORS,
                  SRCCOPY);
}

CDC* CDIB::GetMemoryDC(CDC* reference) {
  // The context is built once and kept, so reference only matters on the call that builds it.
  if (m_pMemoryDC != nullptr) return m_pMemoryDC;
  if (IsEmpty() || CDIB::GetImageSize() != GetImageSize()) return nullptr;
  HDC screen = reference == nullptr ? ::GetDC(nullptr) : nullptr;
  HDC on = reference != nullptr ? reference->GetSafeHdc() : screen;
  void* pixels = nullptr;
  HBITMAP section = nullptr;
  {
    // The inner scope gives the header its own height back before anything else reads it.
    TopDownHeader direction(m_pHeader, m_bTopDown);
    section = ::CreateDIBSection(on, m_pHeader, DIB_RGB_COLORS, &pixels, nullptr, 0);
  }
  CDC* dc = nullptr;
  if (section != nullptr && pixels != nullptr) {
    // The section was made from this same header, so its rows have the order and length of those
    // in m_pBits and one block copy fills it.
    std::memcpy(pixels, m_pBits, GetImageSize());
    dc = new CDC;
    if (dc->CreateCompatibleDC(reference) && ::SelectObject(dc->GetSafeHdc(), section) != nullptr) {
      m_pMemoryDC = dc;
      m_hSection = section;
    } else {
      delete dc;
      dc = nullptr;
      ::DeleteObject(section);
    }
  } else if (section != nullptr) {
    ::DeleteObject(section);
  }
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return dc;
}

void CDIB::ReleaseMemoryDC() {
  // The context goes before the section, because GDI does not delete a bitmap that is still
  // selected into a device context.
  delete m_pMemoryDC;
  m_pMemoryDC = nullptr;
  if (m_hSection != nullptr) ::DeleteObject(m_hSection);
  m_hSection = nullptr;
}

void CDIB::GetBitsFromBitmap() {
  if (m_pMemoryDC != nullptr && m_hSection != nullptr && !IsEmpty()) {
    TopDownHeader direction(m_pHeader, m_bTopDown);
    ::GetDIBits(m_pMemoryDC->GetSafeHdc(), m_hSection, 0, static_cast<UINT>(CDIB::GetHeight()), m_pBits, m_pHeader,
                DIB_RGB_COLORS);
  }
  // OnChanged runs even when there was no memory context to read from.
  OnChanged();
}

BOOL CDIB::MakeHeaderFromPalette(int width, int height, CPalette* palette) {
  if (palette == nullptr) return FALSE;
  // Zeroed first, so a palette with fewer than 256 entries leaves the rest of the colour table
  // black.
  PALETTEENTRY entries[256] = {};
  palette->GetPaletteEntries(0, 256, entries);
  // 40 bytes of BITMAPINFOHEADER and 256 RGBQUADs of 4 bytes make 1064.
  if (!MakeHeader(width, height, 40 + 4 * 256)) return FALSE;
  RGBQUAD* table = GetColorTable();
  for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  return TRUE;
}

BOOL CDIB::CreateWithPalette(CPalette* palette, int width, int height, BYTE fill) {
  if (width <= 0 || height == 0) return FALSE;
  // Widened before negation, because the lowest int has no positive counterpart.
  const long long rows = height < 0 ? -static_cast<long long>(height) : height;
  const long long bytes = static_cast<long long>(StrideOf(width, 8)) * rows;
  if (bytes == 0 || bytes > 0x7FFFFFFF) return FALSE;
  const DWORD size = static_cast<DWORD>(bytes);
  BYTE* bits = NewBits(size);
  if (bits == nullptr) return FALSE;
  if (!MakeHeaderFromPalette(width, height, palette)) {
    FreeBits(bits);
    return FALSE;
  }
  std::memset(bits, fill, size);
  m_pBits = bits;
  m_bOwnsBits = TRUE;
  // Called last, because overrides such as CSprite's read the new size and pixels.
  OnChanged();
  return TRUE;
}
