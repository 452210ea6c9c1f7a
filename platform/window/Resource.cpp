// Loading the program's bitmap resources.
#include "platform/window/Resource.h"

#include <cstring>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/Internal.h"
#include "platform/window/Look.h"

namespace {

// An empty object whose address serves as the instance handle: it is unique and not null, and
// there is nothing behind it to read.
struct ModuleTag {};
ModuleTag g_module;

// Reads little-endian numbers byte by byte, so the address need not be aligned. The top byte is
// widened to DWORD first, because 0x80 shifted left by 24 as an int would reach the sign bit.
DWORD U32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD U16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// The colour a grey becomes with LR_LOADMAP3DCOLORS; the same colour when it is none of them.
COLORREF Map3d(BYTE r, BYTE g, BYTE b) {
  if (r == g && g == b) {
    if (r == 128) return GetSysColor(COLOR_3DSHADOW);
    if (r == 192) return GetSysColor(COLOR_3DFACE);
    if (r == 223) return GetSysColor(COLOR_3DLIGHT);
  }
  return RGB(r, g, b);
}

}  // namespace

HINSTANCE AfxGetInstanceHandle() { return reinterpret_cast<HINSTANCE>(&g_module); }
HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

// Checks the headers against size, edits a copy of the colour table, then copies the pixels into a
// new DIB section and recolours them there. The input bytes are not written to, and the caller
// owns the bitmap.
HBITMAP CreateBitmapFromBmp(const BYTE* data, DWORD size, UINT fuLoad) {
  constexpr DWORD kFileHeader = 14, kInfoHeader = 40;
  if (data == nullptr || size < kFileHeader + kInfoHeader || data[0] != 'B' || data[1] != 'M') return nullptr;
  const DWORD offBits = U32(data + 10);
  const BYTE* ih = data + kFileHeader;
  // The colour table is read straight after a 40-byte header, so a header of another length is
  // refused.
  if (U32(ih) != kInfoHeader) return nullptr;
  const auto width = static_cast<LONG>(U32(ih + 4));
  const auto height = static_cast<LONG>(U32(ih + 8));
  const WORD bpp = U16(ih + 14);
  const DWORD compression = U32(ih + 16);
  const DWORD clrUsed = U32(ih + 32);
  // A negative height marks rows stored top down. The limits also keep the stride sum within 32
  // bits: 16384 * 32 + 31 is 524319.
  if (U16(ih + 12) != 1 || compression != BI_RGB || width <= 0 || width > 16384 || height == 0 || height < -16384 ||
      height > 16384)
    return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
  const DWORD full = bpp <= 8 ? (1u << bpp) : 0;
  // A count of zero or one too large means the full table: at 4 bits, 0 gives 16 entries and 10
  // gives 10.
  const DWORD entries = bpp <= 8 ? (clrUsed != 0 && clrUsed < full ? clrUsed : full) : 0;
  // With offBits held to size, the subtraction size - offBits below cannot wrap around.
  if (kFileHeader + kInfoHeader + 4 * entries > size || offBits > size) return nullptr;
  const DWORD rows = static_cast<DWORD>(height < 0 ? -height : height);
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is 4, so the
  // stride is 16.
  const DWORD stride = ((static_cast<DWORD>(width) * bpp + 31) / 32) * 4;
  if (static_cast<unsigned long long>(stride) * rows > size - offBits) return nullptr;

  // Zeroed, with room for the 256 entries of an 8-bit picture however few the file has.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
  bmi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi->bmiHeader.biWidth = width;
  bmi->bmiHeader.biHeight = height;
  bmi->bmiHeader.biPlanes = 1;
  bmi->bmiHeader.biBitCount = bpp;
  bmi->bmiHeader.biCompression = BI_RGB;
  bmi->bmiHeader.biClrUsed = entries;
  RGBQUAD* table = bmi->bmiColors;
  std::memcpy(table, ih + kInfoHeader, 4 * entries);
  const BYTE* bitsIn = data + offBits;
  // The top-left pixel: the first row shown is the last one stored in a bottom-up picture.
  const BYTE* topRow = bitsIn + (height > 0 ? static_cast<std::size_t>(rows - 1) * stride : 0);
  const bool map3d = (fuLoad & LR_LOADMAP3DCOLORS) != 0;
  const COLORREF transparentTo = GetSysColor(map3d ? COLOR_3DFACE : COLOR_WINDOW);
  if (bpp <= 8) {
    for (DWORD i = 0; i < entries; ++i) {
      if (!map3d) break;
      const COLORREF c = Map3d(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
      table[i] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
    }
    // Runs after the grey mapping, so it wins over it. Here the table entry changes, and with it
    // the pixels of that index; another entry of equal colour stays.
    if (fuLoad & LR_LOADTRANSPARENT) {
      // The leftmost pixel sits in the high bits: at 4 bits, a byte 0x5A gives index 5.
      const DWORD index = bpp == 8 ? topRow[0] : bpp == 4 ? topRow[0] >> 4 : topRow[0] >> 7;
      // With a short table a pixel can name an entry past its end; nothing is replaced then.
      if (index < entries)
        table[index] = RGBQUAD{GetBValue(transparentTo), GetGValue(transparentTo), GetRValue(transparentTo), 0};
    }
  }
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr || bits == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    return nullptr;
  }
  auto* out = static_cast<BYTE*>(bits);
  std::memcpy(out, bitsIn, static_cast<std::size_t>(stride) * rows);
  if (bpp >= 24 && (map3d || (fuLoad & LR_LOADTRANSPARENT))) {
    const int step = bpp / 8;
    // The copy has the same row order and stride as the source, so the corner has the same offset
    // in both.
    const BYTE* corner = out + (topRow - bitsIn);
    // Copied out because the loop overwrites the corner pixel itself.
    const BYTE key[3] = {corner[0], corner[1], corner[2]};
    for (DWORD y = 0; y < rows; ++y)
      for (LONG x = 0; x < width; ++x) {
        BYTE* p = out + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * step;
        COLORREF c = RGB(p[2], p[1], p[0]);
        if ((fuLoad & LR_LOADTRANSPARENT) && p[0] == key[0] && p[1] == key[1] && p[2] == key[2])
          c = transparentTo;
        else if (map3d)
          c = Map3d(p[2], p[1], p[0]);
        p[0] = GetBValue(c);
        p[1] = GetGValue(c);
        p[2] = GetRValue(c);
      }
  }
  return bitmap;
}

HANDLE LoadImage(HINSTANCE, LPCSTR name, UINT type, int, int, UINT fuLoad) {
  if (type != IMAGE_BITMAP || !IS_INTRESOURCE(name)) return nullptr;
  DWORD size = 0;
  const BYTE* data = FindBitmapResource(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)), &size);
  return data != nullptr ? CreateBitmapFromBmp(data, size, fuLoad) : nullptr;
}

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR lpBitmapName) {
  return static_cast<HBITMAP>(LoadImage(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
  HBITMAP bitmap = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
  if (bitmap == nullptr) return FALSE;
  // When Attach fails no object owns the bitmap, so it is deleted here.
  if (!Attach(bitmap)) {
    ::DeleteObject(bitmap);
    return FALSE;
  }
  return TRUE;
}

int LoadString(HINSTANCE, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  const char* text = FindStringResource(uID);
  if (lpBuffer == nullptr || cchBufferMax <= 0) return 0;
  lpBuffer[0] = '\0';
  if (text == nullptr) return 0;
  // One byte is kept for the terminator: a buffer of 1 gets an empty string and the answer 0.
  const std::size_t len = FitTextBytes(text, std::strlen(text), static_cast<std::size_t>(cchBufferMax - 1));
  std::memcpy(lpBuffer, text, len);
  lpBuffer[len] = '\0';
  return static_cast<int>(len);
}

BOOL LoadString(UINT uID, std::string& text) {
  const char* found = FindStringResource(uID);
  text = found != nullptr ? found : "";
  return found != nullptr ? TRUE : FALSE;
}

BOOL AfxExtractSubString(std::string& part, LPCSTR lpszFullString, int iSubString, char chSep) {
  part.clear();
  if (lpszFullString == nullptr || iSubString < 0) return FALSE;
  const char* p = lpszFullString;
  // Steps past one separator for each part before the wanted one. In "a\nb\n" part 2 is empty with
  // TRUE, and part 3 is FALSE.
  for (int i = 0; i < iSubString; ++i) {
    p = std::strchr(p, chSep);
    if (p == nullptr) return FALSE;
    ++p;
  }
  const char* end = std::strchr(p, chSep);
  part.assign(p, end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p));
  return TRUE;
}
