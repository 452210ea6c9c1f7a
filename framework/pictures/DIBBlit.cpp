// Copies between images: clipping, one row copier for each pair of depths, colour keys and
// the two blending weights.
#include <cstring>

#include "framework/pictures/DIB.h"

namespace {

// Copies a rectangle of pixels between two images, converting the depth where a row copier exists
// for the pair. Blit clips the rectangle against both images, then passes the start of each row
// pair to ConvertRow, which chooses its loop by the two depths. Where a colour has to be converted
// or blended it travels as an Rgb with channels of 0 to 255, expanded from a table entry or packed
// pixel and packed again for the destination. Colour table and weights are those of the source
// image, so SetWeights must be called on it before the blit.
struct Rgb {
  int blue;
  int green;
  int red;
};

// The pixel of a 4-bit row `index` pixels after its start.
BYTE GetNibble(const BYTE* row, BOOL lowHalf, int index) {
  // A row starting in a low half is counted from one pixel earlier: index 0 becomes 1, the low
  // half of byte 0, and index 1 becomes 2, the high half of byte 1.
  const int at = index + (lowHalf ? 1 : 0);
  const BYTE b = row[at / 2];
  return (at & 1) != 0 ? static_cast<BYTE>(b & 0x0F) : static_cast<BYTE>(b >> 4);
}

void SetNibble(BYTE* row, BOOL lowHalf, int index, BYTE value) {
  const int at = index + (lowHalf ? 1 : 0);
  BYTE& b = row[at / 2];
  // The other half belongs to a neighbouring pixel and has to be kept.
  b = (at & 1) != 0 ? static_cast<BYTE>((b & 0xF0) | (value & 0x0F)) : static_cast<BYTE>((b & 0x0F) | (value << 4));
}

WORD GetWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

void PutWord(BYTE* p, WORD w) {
  p[0] = static_cast<BYTE>(w);
  p[1] = static_cast<BYTE>(w >> 8);
}

// Must pack the bytes as CDIB::PixelValueAt does, or a key taken with GetPixelValue would not
// match here.
DWORD Value24(const BYTE* p) {
  return (static_cast<DWORD>(p[0]) << 16) | (static_cast<DWORD>(p[1]) << 8) | p[2];
}

// Keeps the top five bits of each channel. White gives 248 * 128 + 248 * 4 + 31 = 0x7FFF; the top
// bit stays 0.
WORD Pack555(const Rgb& c) {
  return static_cast<WORD>((c.red & 0xF8) * 128 + (c.green & 0xF8) * 4 + c.blue / 8);
}

// The three low bits lost in packing come back as 0, so a full channel of 31 expands to 248, not
// 255.
Rgb Expand555(WORD w) { return Rgb{(w & 31) * 8, (w / 4) & 0xF8, (w / 128) & 0xF8}; }

Rgb Read24(const BYTE* p) { return Rgb{p[0], p[1], p[2]}; }

void Write24(BYTE* p, const Rgb& c) {
  p[0] = static_cast<BYTE>(c.blue);
  p[1] = static_cast<BYTE>(c.green);
  p[2] = static_cast<BYTE>(c.red);
}

// Table colours; an index past the table is black.
class ColourTable {
 public:
  ColourTable(const RGBQUAD* table, int count) : m_pTable(table), m_nCount(table != nullptr ? count : 0) {}
  // A table may hold fewer entries than the depth can index, so pixel values are checked here and
  // the row loops need no check.
  Rgb operator[](unsigned index) const {
    if (index >= static_cast<unsigned>(m_nCount)) return Rgb{0, 0, 0};
    const RGBQUAD& q = m_pTable[index];
    return Rgb{q.rgbBlue, q.rgbGreen, q.rgbRed};
  }

 private:
  const RGBQUAD* m_pTable;
  int m_nCount;
};

// Weighs source and destination in parts of 255. With both weights 128, a source of 200 over a
// destination of 100 gives (25600 + 12800) / 255 = 150.
class Blender {
 public:
  Blender(short destWeight, short sourceWeight)
      : m_nDest(destWeight), m_nSource(sourceWeight), m_bActive(destWeight != 0 || sourceWeight != 255) {}
  bool Active() const { return m_bActive; }
  Rgb Mix(const Rgb& source, const Rgb& dest) const {
    if (!m_bActive) return source;
    return Rgb{Channel(source.blue, dest.blue), Channel(source.green, dest.green), Channel(source.red, dest.red)};
  }

 private:
  int Channel(int s, int d) const {
    const int v = (s * m_nSource + d * m_nDest) / 255;
    // The weights need not add up to 255 and may be negative, so the sum can leave the byte range
    // on either side.
    return v > 255 ? 255 : (v < 0 ? 0 : v);
  }
  int m_nDest;
  int m_nSource;
  bool m_bActive;
};

// Cuts [pos, pos + length) of both images to their ranges; false when nothing is left.
bool ClipAxis(long long* destPos, long long* sourcePos, long long* length, long long destLow, long long destHigh,
              long long sourceLow, long long sourceHigh) {
  // One cut moves both positions, so pixels keep their partners. With positions -3 and 2, length
  // 10 and both ranges 0 to 8, the cut is 3: positions 0 and 5, length 7, which the source's end
  // then shortens to 3.
  long long cut = 0;
  if (destLow - *destPos > cut) cut = destLow - *destPos;
  if (sourceLow - *sourcePos > cut) cut = sourceLow - *sourcePos;
  *destPos += cut;
  *sourcePos += cut;
  *length -= cut;
  if (*length > destHigh - *destPos) *length = destHigh - *destPos;
  if (*length > sourceHigh - *sourcePos) *length = sourceHigh - *sourcePos;
  return *length > 0;
}

}  // namespace

void CDIB::Blit(CDIB* destination, int dx, int dy, int width, int height, int sx, int sy, LONG key) {
  if (destination == nullptr || IsEmpty() || destination->IsEmpty()) return;
  RECT source;
  RECT dest;
  GetRect(&source);
  destination->GetRect(&dest);
  // Widened so that the differences and sums in ClipAxis cannot overflow, even for extreme int
  // arguments.
  long long x = dx, y = dy, w = width, h = height, fromX = sx, fromY = sy;
  if (!ClipAxis(&x, &fromX, &w, dest.left, dest.right, source.left, source.right)) return;
  if (!ClipAxis(&y, &fromY, &h, dest.top, dest.bottom, source.top, source.bottom)) return;

  const int sourceBits = GetBitCount();
  const int destBits = destination->GetBitCount();
  // Index keys count by their low byte: 0x1FF acts as 0xFF. No key is tested first, because -1
  // masked would turn into the real key 255.
  if (key != kNoKey && sourceBits <= 8) key &= 0xFF;
  // Both addresses are looked up for each row, because the two images may store their rows in
  // opposite directions.
  for (long long i = h - 1; i >= 0; --i) {
    const BYTE* from = GetPixelAddress(static_cast<int>(fromX), static_cast<int>(fromY + i));
    BYTE* to = destination->GetPixelAddress(static_cast<int>(x), static_cast<int>(y + i));
    if (from == nullptr || to == nullptr) continue;
    // An odd x starts in the low half of its byte; the flags matter only for 4-bit rows.
    ConvertRow(to, from, destBits, sourceBits, static_cast<int>(w), key, (x & 1) != 0, (fromX & 1) != 0);
  }
}

void CDIB::ConvertRow(BYTE* dest, const BYTE* source, int destBits, int sourceBits, int width, LONG key,
                      BOOL destLowHalf, BOOL sourceLowHalf) const {
  const bool keyed = key != kNoKey;
  const DWORD keyValue = static_cast<DWORD>(key);
  const ColourTable table(GetColorTable(), GetColorCount());
  const Blender blend(m_nDestWeight, m_nSourceWeight);

  if (sourceBits == 4) {
    if (destBits == 4) {
      // Whole bytes can be copied only when both rows start on a high half and the count is even.
      // Otherwise a shared byte would overwrite a neighbouring pixel.
      if (!keyed && !destLowHalf && !sourceLowHalf && width % 2 == 0) {
        std::memmove(dest, source, static_cast<std::size_t>(width / 2));
        return;
      }
      for (int i = 0; i < width; ++i) {
        const BYTE v = GetNibble(source, sourceLowHalf, i);
        if (!keyed || v != keyValue) SetNibble(dest, destLowHalf, i, v);
      }
    } else if (destBits == 16) {
      for (int i = 0; i < width; ++i) {
        const BYTE v = GetNibble(source, sourceLowHalf, i);
        if (!keyed || v != keyValue) PutWord(dest + 2 * i, Pack555(table[v]));
      }
    } else if (destBits == 24) {
      for (int i = 0; i < width; ++i) {
        const BYTE v = GetNibble(source, sourceLowHalf, i);
        if (!keyed || v != keyValue) Write24(dest + 3 * i, table[v]);
      }
    }
    return;
  }

  if (sourceBits == 8) {
    if (destBits == 8) {
      if (!keyed) {
        // With one image as source and destination the two spans may overlap, which memmove
        // allows.
        std::memmove(dest, source, static_cast<std::size_t>(width));
        return;
      }
      for (int i = 0; i < width; ++i) {
        if (source[i] != keyValue) dest[i] = source[i];
      }
    } else if (destBits == 16) {
      for (int i = 0; i < width; ++i) {
        if (keyed && source[i] == keyValue) continue;
        BYTE* p = dest + 2 * i;
        // The destination pixel is read before it is overwritten, since blending needs it; with
        // the default weights Mix returns the source colour alone.
        PutWord(p, Pack555(blend.Mix(table[source[i]], Expand555(GetWord(p)))));
      }
    } else if (destBits == 24) {
      for (int i = 0; i < width; ++i) {
        if (keyed && source[i] == keyValue) continue;
        BYTE* p = dest + 3 * i;
        Write24(p, blend.Mix(table[source[i]], Read24(p)));
      }
    }
    return;
  }

  if (sourceBits == 16) {
    for (int i = 0; i < width; ++i) {
      const WORD w = GetWord(source + 2 * i);
      if (keyed && w == keyValue) continue;
      if (destBits == 16) {
        BYTE* p = dest + 2 * i;
        // Without blending the word is copied as it is, which keeps the top bit that Pack555 would
        // clear.
        PutWord(p, blend.Active() ? Pack555(blend.Mix(Expand555(w), Expand555(GetWord(p)))) : w);
      } else if (destBits == 24) {
        BYTE* p = dest + 3 * i;
        Write24(p, blend.Mix(Expand555(w), Read24(p)));
      } else {
        // There is no conversion from 16 bits to an indexed depth, so the row stays unchanged.
        return;
      }
    }
    return;
  }

  if (sourceBits == 24) {
    for (int i = 0; i < width; ++i) {
      const BYTE* s = source + 3 * i;
      // All three bytes must match, and a key with anything in its top byte matches no pixel.
      if (keyed && Value24(s) == keyValue) continue;
      if (destBits == 16) {
        BYTE* p = dest + 2 * i;
        PutWord(p, Pack555(blend.Mix(Read24(s), Expand555(GetWord(p)))));
      } else if (destBits == 24) {
        BYTE* p = dest + 3 * i;
        Write24(p, blend.Mix(Read24(s), Read24(p)));
      } else {
        return;
      }
    }
  }
}
