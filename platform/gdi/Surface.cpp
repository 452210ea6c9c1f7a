// Surfaces: pixel access in every depth, colour conversion, and the blit and fill kernels.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/GdiInternal.h"
#include "platform/Internal.h"

namespace {

// Gives one pixel interface over memory of 1 to 32 bits per pixel and builds filling and copying
// on it. A surface either owns its storage (AllocateSurface) or is a view on the screen or on a
// caller's bitmap (ScreenSurface, ViewDib). Colours travel between formats as 0x00RRGGBB, through
// ToRgb on the source and FromRgb on the destination. BlitSurface normalises and clips its
// rectangles, precomputes coordinate and colour maps, and then takes a direct row loop or the
// general per-pixel loop.
constexpr int kMaxSide = 1 << 16;
constexpr std::int64_t kMaxBytes = std::int64_t{1} << 30;

// Copying through memcpy avoids any demand on the pointer's alignment or on the type of the memory
// behind it.
DWORD Load32(const BYTE* p) {
  DWORD v;
  std::memcpy(&v, p, 4);
  return v;
}

void Store32(BYTE* p, DWORD v) { std::memcpy(p, &v, 4); }

// Red goes to the high byte here, the reverse of a COLORREF, where red is the low byte.
DWORD TableRgb(const RGBQUAD& q) {
  return (static_cast<DWORD>(q.rgbRed) << 16) | (static_cast<DWORD>(q.rgbGreen) << 8) | q.rgbBlue;
}

// The code is a truth table: bit i gives the result where pattern, source and destination have the
// bits of i, pattern highest. For 0xCC the set bits are 2, 3, 6 and 7, exactly those with the
// source bit on, so the result is the source.
DWORD Rop3(unsigned code, DWORD p, DWORD s, DWORD d) {
  DWORD r = 0;
  for (unsigned i = 0; i < 8; ++i)
    if ((code >> i) & 1u) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return r;
}

// Drawing modes count from 1, so code - 1 is the four-row truth table. R2_COPYPEN is 13, giving
// binary 1100: p & d joined with p & ~d, which is p alone.
DWORD Rop2(int code, DWORD p, DWORD d) {
  const unsigned t = static_cast<unsigned>(code - 1) & 15u;
  DWORD r = 0;
  if (t & 8) r |= p & d;
  if (t & 4) r |= p & ~d;
  if (t & 2) r |= ~p & d;
  if (t & 1) r |= ~p & ~d;
  return r;
}

bool IsSupportedDepth(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

// Fills columns [x0, x1) of row y with a value.
void FillRow(Surface& s, int y, int x0, int x1, DWORD v) {
  BYTE* row = s.Row(y);
  switch (s.bpp) {
    case 8:
      std::memset(row + x0, static_cast<int>(v & 0xFF), static_cast<std::size_t>(x1 - x0));
      return;
    case 32:
      for (int x = x0; x < x1; ++x) Store32(row + 4 * x, v);
      return;
    default:
      for (int x = x0; x < x1; ++x) s.Put(x, y, v);
      return;
  }
}

// Maps source colours to destination values, remembering what it found.
class ValueMapper {
 public:
  explicit ValueMapper(const Surface& dst) : m_dst(dst) {}
  DWORD operator()(DWORD rgb) {
    // Direct formats convert with a few shifts, so just the nearest-colour search of indexed
    // surfaces is worth caching.
    if (!m_dst.Indexed()) return m_dst.FromRgb(rgb);
    auto it = m_cache.find(rgb);
    if (it != m_cache.end()) return it->second;
    const DWORD v = m_dst.FromRgb(rgb);
    // The cap bounds memory for images with very many colours; further colours are still mapped,
    // but searched for again each time.
    if (m_cache.size() < 65536) m_cache.emplace(rgb, v);
    return v;
  }

 private:
  // Held by reference: the surface must outlive the mapper, and its colour table must not change
  // meanwhile, or cached values go stale.
  const Surface& m_dst;
  std::unordered_map<DWORD, DWORD> m_cache;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Pixels.

DWORD Surface::Get(int x, int y) const {
  const BYTE* row = Row(y);
  switch (bpp) {
    case 1:
      // The leftmost pixel is the highest bit: x = 0 shifts by 7, and x = 9 reads bit 6 of the
      // second byte.
      return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4:
      // Even columns are in the high half of the byte, odd columns in the low half.
      return (x & 1) ? row[x >> 1] & 0x0Fu : static_cast<DWORD>(row[x >> 1] >> 4);
    case 8:
      return row[x];
    case 16:
      // Pixels are 5-5-5, low byte first; the unused top bit is masked off so that equal colours
      // compare equal.
      return (static_cast<DWORD>(row[2 * x]) | (static_cast<DWORD>(row[2 * x + 1]) << 8)) & 0x7FFFu;
    case 24: {
      const BYTE* p = row + 3 * x;
      return (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[1]) << 8) | p[0];
    }
    case 32:
      return Load32(row + 4 * x) & 0x00FFFFFFu;
    default:
      return 0;
  }
}

void Surface::Put(int x, int y, DWORD v) {
  BYTE* row = Row(y);
  switch (bpp) {
    case 1: {
      const BYTE bit = static_cast<BYTE>(0x80u >> (x & 7));
      // Eight pixels share the byte, so the other seven bits must be read and written back
      // unchanged.
      row[x >> 3] = (v & 1u) ? (row[x >> 3] | bit) : (row[x >> 3] & static_cast<BYTE>(~bit));
      return;
    }
    case 4: {
      BYTE& b = row[x >> 1];
      b = (x & 1) ? static_cast<BYTE>((b & 0xF0u) | (v & 0x0Fu)) : static_cast<BYTE>((b & 0x0Fu) | ((v & 0x0Fu) << 4));
      return;
    }
    case 8:
      row[x] = static_cast<BYTE>(v);
      return;
    case 16:
      row[2 * x] = static_cast<BYTE>(v);
      row[2 * x + 1] = static_cast<BYTE>((v >> 8) & 0x7F);
      return;
    case 24: {
      BYTE* p = row + 3 * x;
      p[0] = static_cast<BYTE>(v);
      p[1] = static_cast<BYTE>(v >> 8);
      p[2] = static_cast<BYTE>(v >> 16);
      return;
    }
    case 32:
      Store32(row + 4 * x, v & 0x00FFFFFFu);
      return;
    default:
      return;
  }
}

DWORD Surface::ToRgb(DWORD v) const {
  // Values past the end of the table read as black.
  if (Indexed()) return v < table.size() ? TableRgb(table[v]) : 0;
  // Each 5-bit channel moves to the top of its byte and the low three bits stay 0, so full white
  // comes back as 0xF8F8F8.
  if (bpp == 16) return (((v >> 10) & 31u) << 19) | (((v >> 5) & 31u) << 11) | ((v & 31u) << 3);
  return v & 0x00FFFFFFu;
}

// An indexed surface answers the table entry with the smallest squared distance, the first one on
// a tie, and stops early at an exact match. With an empty table the answer is 0.
DWORD Surface::FromRgb(DWORD rgb) const {
  if (Indexed()) {
    const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
              b = static_cast<int>(rgb & 0xFF);
    DWORD best = 0;
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < table.size(); ++i) {
      const int dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
      const int d = dr * dr + dg * dg + db * db;
      if (d < bestDistance) {
        bestDistance = d;
        best = static_cast<DWORD>(i);
        if (d == 0) break;
      }
    }
    return best;
  }
  if (bpp == 16) return (((rgb >> 19) & 31u) << 10) | (((rgb >> 11) & 31u) << 5) | ((rgb >> 3) & 31u);
  return rgb & 0x00FFFFFFu;
}

bool AllocateSurface(Surface& s, int width, int height, int bpp, bool topDown) {
  // The checks come before s is touched, so a failed call leaves the caller's surface as it was.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !IsSupportedDepth(bpp)) return false;
  const int stride = Surface::StrideOf(width, bpp);
  // Multiplied in 64 bits, since the side limits alone would allow 65536 * 65536 pixels, 16 GiB at
  // 32 bits each.
  if (static_cast<std::int64_t>(stride) * height > kMaxBytes) return false;
  s = Surface();
  s.width = width;
  s.height = height;
  s.bpp = bpp;
  s.topDown = topDown;
  s.stride = stride;
  s.storage.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
  s.bits = s.storage.data();
  // The table starts all black; until the caller fills it, FromRgb has no useful colours to choose
  // from.
  if (bpp <= 8) s.table.assign(std::size_t{1} << bpp, RGBQUAD{});
  return true;
}

// The result owns no pixels: it points into the platform's screen buffer and must not be kept
// across a change of that buffer. Before the platform is ready it is a default surface, which
// callers test with Valid.
Surface ScreenSurface() {
  Surface s;
  PlatformState& st = State();
  if (!PlatformReady() || st.screen.empty()) return s;
  s.width = st.screenWidth;
  s.height = st.screenHeight;
  s.bpp = 32;
  s.topDown = true;
  s.stride = st.screenWidth * 4;
  s.bits = reinterpret_cast<BYTE*>(st.screen.data());
  return s;
}

void MarkScreenDirty() { State().screenDirty = true; }

// Describes a caller's bitmap without copying its pixels, so the bits must outlive the view. The
// const is cast away because Surface has one pointer for reading and writing; a view of constant
// bits should serve as a source.
bool ViewDib(Surface& s, const BITMAPINFO* bmi, const void* bits, UINT usage, HPALETTE palette) {
  if (bmi == nullptr || bits == nullptr) return false;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biCompression != BI_RGB ||
      !IsSupportedDepth(h.biBitCount))
    return false;
  // Widened before negating, because the most negative 32-bit height has no positive 32-bit
  // counterpart.
  const std::int64_t height = h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
  if (h.biWidth > kMaxSide || height > kMaxSide) return false;
  s = Surface();
  s.width = h.biWidth;
  s.height = static_cast<int>(height);
  s.bpp = h.biBitCount;
  s.topDown = h.biHeight < 0;
  s.stride = Surface::StrideOf(s.width, s.bpp);
  s.bits = static_cast<BYTE*>(const_cast<void*>(bits));
  if (s.bpp <= 8) {
    const std::size_t full = std::size_t{1} << s.bpp;
    const std::size_t count = h.biClrUsed != 0 && h.biClrUsed < full ? h.biClrUsed : full;
    // The table gets its full size even when fewer colours are given, so that each possible pixel
    // value has an entry; the rest stay black.
    s.table.assign(full, RGBQUAD{});
    const BYTE* colours = reinterpret_cast<const BYTE*>(bmi) + h.biSize;
    if (usage == DIB_PAL_COLORS) {
      const PaletteObject* pal = FindPalette(palette);
      for (std::size_t i = 0; i < count; ++i) {
        // Here the colour table holds 16-bit palette indices instead of colours. An index outside
        // the palette, or a missing palette, leaves the entry black.
        WORD index;
        std::memcpy(&index, colours + 2 * i, 2);
        if (pal != nullptr && index < pal->entries.size()) {
          const PALETTEENTRY& e = pal->entries[index];
          s.table[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
        }
      }
    } else {
      std::memcpy(s.table.data(), colours, count * sizeof(RGBQUAD));
    }
  }
  return true;
}

// Compares colours alone and ignores the reserved byte of the entries.
bool SameTable(const Surface& a, const Surface& b) {
  if (a.table.size() != b.table.size()) return false;
  for (std::size_t i = 0; i < a.table.size(); ++i)
    if (TableRgb(a.table[i]) != TableRgb(b.table[i])) return false;
  return true;
}

// ---------------------------------------------------------------------------------------
// Kernels.

void PaintRegionValue(Surface& s, const Region& region, DWORD value, int rop2) {
  if (!s.Valid()) return;
  const RECT bounds = s.Bounds();
  const DWORD mask = s.Mask();
  region.ForEachRect([&](const RECT& r0) {
    RECT r;
    if (!IntersectRect(&r, &r0, &bounds)) return;
    for (LONG y = r.top; y < r.bottom; ++y) {
      // A plain copy does not depend on the old pixels, so whole rows can be filled without
      // reading them.
      if (rop2 == R2_COPYPEN) {
        FillRow(s, y, r.left, r.right, value & mask);
      } else if (rop2 != R2_NOP) {
        for (LONG x = r.left; x < r.right; ++x) s.Put(x, y, Rop2(rop2, value, s.Get(x, y)) & mask);
      }
    }
  });
}

void BlitSurface(Surface& dst, const Region& clip, const Surface* src, const BlitSpec& spec) {
  if (!dst.Valid()) return;
  LONG dx = spec.dx, dy = spec.dy, dw = spec.dw, dh = spec.dh;
  LONG sx = spec.sx, sy = spec.sy, sw = spec.sw, sh = spec.sh;
  bool flipX = false, flipY = false;
  // A negative extent means mirrored: dx = 10 with dw = -4 becomes dx = 6, dw = 4 and a flip.
  // Negative widths on both sides cancel out.
  if (dw < 0) {
    dx += dw;
    dw = -dw;
    flipX = !flipX;
  }
  if (dh < 0) {
    dy += dh;
    dh = -dh;
    flipY = !flipY;
  }
  if (sw < 0) {
    sx += sw;
    sw = -sw;
    flipX = !flipX;
  }
  if (sh < 0) {
    sy += sh;
    sh = -sh;
    flipY = !flipY;
  }
  if (dw == 0 || dh == 0) return;
  const unsigned rop3 = (spec.rop >> 16) & 0xFFu;
  // The source matters if some pair of truth-table rows differing in the source bit alone gives
  // different results; 0x33 picks the lower row of each pair. For 0xCC the test gives 0x33, so a
  // source is needed; for 0x5A it gives 0.
  const bool usesSource = (((rop3 >> 2) ^ rop3) & 0x33u) != 0;
  if (!usesSource) src = nullptr;
  if (usesSource && (src == nullptr || !src->Valid() || sw == 0 || sh == 0)) return;

  Region area = clip.Intersect(RECT{dx, dy, dx + dw, dy + dh}).Intersect(dst.Bounds());
  if (area.IsEmpty()) return;
  const DWORD mask = dst.Mask();

  if (src == nullptr) {  // the pattern and the destination only
    area.ForEachRect([&](const RECT& r) {
      for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x) dst.Put(x, y, Rop3(rop3, spec.pattern, 0, dst.Get(x, y)) & mask);
    });
    return;
  }

  // Which source column and row each destination column and row takes (-1: outside the source).
  std::vector<int> columns(static_cast<std::size_t>(dw)), rows(static_cast<std::size_t>(dh));
  for (LONG i = 0; i < dw; ++i) {
    // Samples at the middle of each destination pixel. Shrinking 4 columns to 2 takes columns 1
    // and 3; stretching 2 to 4 takes 0, 0, 1, 1; equal widths give i itself.
    const std::int64_t off = (2 * static_cast<std::int64_t>(i) + 1) * sw / (2 * static_cast<std::int64_t>(dw));
    const std::int64_t c = flipX ? sx + sw - 1 - off : sx + off;
    columns[static_cast<std::size_t>(i)] = c >= 0 && c < src->width ? static_cast<int>(c) : -1;
  }
  for (LONG j = 0; j < dh; ++j) {
    const std::int64_t off = (2 * static_cast<std::int64_t>(j) + 1) * sh / (2 * static_cast<std::int64_t>(dh));
    const std::int64_t r = flipY ? sy + sh - 1 - off : sy + off;
    rows[static_cast<std::size_t>(j)] = r >= 0 && r < src->height ? static_cast<int>(r) : -1;
  }

  // A blit within one surface reads from a copy taken before.
  Surface copy;
  // Overlapping areas would otherwise read pixels already overwritten. ScrollWindowEx depends on
  // this, as it passes the screen as both source and destination.
  if (src->bits == dst.bits) {
    copy = *src;
    // If the copied surface still points at the same memory, its pixels are taken into storage of
    // its own.
    if (copy.bits == src->bits) {
      copy.storage.assign(src->bits, src->bits + static_cast<std::size_t>(src->stride) * src->height);
      copy.bits = copy.storage.data();
    }
    src = &copy;
  }

  // Source values to destination values; indexed sources through a table.
  std::vector<DWORD> lut;
  std::vector<bool> skip;
  const bool indexedSource = src->Indexed();
  if (indexedSource) {
    const std::size_t n = std::size_t{1} << src->bpp;
    lut.resize(n);
    skip.assign(n, false);
    // With equal tables the index passes through unchanged. A colour search would merge
    // duplicates: if entries 3 and 7 are both black, 7 would turn into 3.
    const bool identity = dst.Indexed() && dst.bpp == src->bpp && SameTable(dst, *src);
    ValueMapper map(dst);
    for (std::size_t v = 0; v < n; ++v) {
      const DWORD rgb = src->ToRgb(static_cast<DWORD>(v));
      lut[v] = identity ? static_cast<DWORD>(v) : map(rgb);
      // The transparent key is compared with the raw index or with the colour, and the answer is
      // stored per index so the loops need one lookup.
      if (spec.keyed) skip[v] = spec.keyIsIndex ? v == spec.key : rgb == spec.key;
    }
  }
  ValueMapper map(dst);
  const bool copyOnly = rop3 == 0xCC;

  // 1:1 onto 32 bits from 8 or 32 bits: row by row without the maps.
  if (copyOnly && !flipX && !flipY && sw == dw && sh == dh && dst.bpp == 32 && (src->bpp == 8 || src->bpp == 32)) {
    // The destination area that has source pixels behind it, which replaces the -1 checks of the
    // general path. With dx = 10 and sx = 4, source column 0 falls on x = 6, and ox = -6 leads
    // back from there.
    const Region inside = area.Intersect(RECT{dx - sx, dy - sy, dx - sx + src->width, dy - sy + src->height});
    const LONG ox = sx - dx, oy = sy - dy;
    inside.ForEachRect([&](const RECT& r) {
      for (LONG y = r.top; y < r.bottom; ++y) {
        const BYTE* srow = src->Row(y + oy);
        BYTE* drow = dst.Row(y);
        if (src->bpp == 8) {
          const BYTE* sp = srow + ox;
          if (!spec.keyed) {
            for (LONG x = r.left; x < r.right; ++x) Store32(drow + 4 * x, lut[sp[x]]);
          } else {
            for (LONG x = r.left; x < r.right; ++x)
              if (!skip[sp[x]]) Store32(drow + 4 * x, lut[sp[x]]);
          }
        } else {
          for (LONG x = r.left; x < r.right; ++x) {
            const DWORD rgb = Load32(srow + 4 * (x + ox)) & 0x00FFFFFFu;
            if (!spec.keyed || rgb != spec.key) Store32(drow + 4 * x, rgb);
          }
        }
      }
    });
    return;
  }

  area.ForEachRect([&](const RECT& r) {
    for (LONG y = r.top; y < r.bottom; ++y) {
      // The area was clipped to the destination rectangle, so y - dy stays within rows, as x - dx
      // does within columns.
      const int srcY = rows[static_cast<std::size_t>(y - dy)];
      if (srcY < 0) continue;
      // The common cases: an 8-bit or 32-bit source copied onto the 32-bit screen.
      if (copyOnly && dst.bpp == 32 && (src->bpp == 8 || src->bpp == 32)) {
        const BYTE* srow = src->Row(srcY);
        BYTE* drow = dst.Row(y);
        for (LONG x = r.left; x < r.right; ++x) {
          const int c = columns[static_cast<std::size_t>(x - dx)];
          if (c < 0) continue;
          if (src->bpp == 8) {
            const BYTE v = srow[c];
            if (!spec.keyed || !skip[v]) Store32(drow + 4 * x, lut[v]);
          } else {
            const DWORD rgb = Load32(srow + 4 * c) & 0x00FFFFFFu;
            if (!spec.keyed || rgb != spec.key) Store32(drow + 4 * x, rgb);
          }
        }
        continue;
      }
      for (LONG x = r.left; x < r.right; ++x) {
        const int c = columns[static_cast<std::size_t>(x - dx)];
        if (c < 0) continue;
        const DWORD sv = src->Get(c, srcY);
        DWORD value;
        if (indexedSource) {
          if (spec.keyed && skip[sv]) continue;
          value = lut[sv];
        } else {
          const DWORD rgb = src->ToRgb(sv);
          if (spec.keyed && rgb == spec.key) continue;
          value = map(rgb);
        }
        // The source is already in destination format here, so the raster operation combines like
        // with like; keyed pixels were skipped before it.
        if (!copyOnly) value = Rop3(rop3, spec.pattern, value, dst.Get(x, y));
        dst.Put(x, y, value & mask);
      }
    }
  });
}
