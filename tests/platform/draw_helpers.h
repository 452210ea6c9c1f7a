// Helpers of the drawing tests: DIB sections in memory device contexts, read pixel by pixel.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

// A DIB section of 8 bits (with a colour table) or 32 bits selected into a memory device context.
class DibDc {
 public:
  DibDc(int width, int height, int bpp, bool topDown = false, const std::vector<RGBQUAD>& table = {})
      : m_width(width), m_height(height), m_bpp(bpp), m_topDown(topDown) {
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
    bmi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi->bmiHeader.biWidth = width;
    bmi->bmiHeader.biHeight = topDown ? -height : height;
    bmi->bmiHeader.biPlanes = 1;
    bmi->bmiHeader.biBitCount = static_cast<WORD>(bpp);
    bmi->bmiHeader.biCompression = BI_RGB;
    if (!table.empty())
      std::memcpy(bmi->bmiColors, table.data(), std::min<std::size_t>(table.size(), 256) * sizeof(RGBQUAD));
    void* bits = nullptr;
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<BYTE*>(bits);
    m_old = SelectObject(m_dc, m_bitmap);
  }
  ~DibDc() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  DibDc(const DibDc&) = delete;
  DibDc& operator=(const DibDc&) = delete;

  HDC dc() const { return m_dc; }
  HBITMAP bitmap() const { return m_bitmap; }
  BYTE* bits() const { return m_bits; }
  int Stride() const { return ((m_width * m_bpp + 31) / 32) * 4; }
  BYTE* Row(int y) const { return m_bits + Stride() * (m_topDown ? y : m_height - 1 - y); }
  // The index (8 bits) or 0x00RRGGBB (32 bits) at a point.
  DWORD At(int x, int y) const {
    if (m_bpp == 8) return Row(y)[x];
    DWORD v;
    std::memcpy(&v, Row(y) + 4 * x, 4);
    return v & 0x00FFFFFF;
  }
  void Set(int x, int y, DWORD v) {
    if (m_bpp == 8)
      Row(y)[x] = static_cast<BYTE>(v);
    else
      std::memcpy(Row(y) + 4 * x, &v, 4);
  }
  void Fill(DWORD v) {
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x) Set(x, y, v);
  }
  // Every pixel equal to v.
  int Count(DWORD v) const {
    int n = 0;
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x) n += At(x, y) == v;
    return n;
  }

 private:
  int m_width, m_height, m_bpp;
  bool m_topDown;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  BYTE* m_bits = nullptr;
};

// A grey ramp: entry i is (i, i, i).
inline std::vector<RGBQUAD> GreyTable() {
  std::vector<RGBQUAD> t(256);
  for (int i = 0; i < 256; ++i) t[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  return t;
}

inline DWORD Rgb32(BYTE r, BYTE g, BYTE b) { return (DWORD{r} << 16) | (DWORD{g} << 8) | b; }
