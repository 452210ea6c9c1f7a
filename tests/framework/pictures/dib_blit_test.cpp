// Device-independent bitmaps: copies between depths, colour keys, clipping, blending.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "dib_bmp.h"
#include "framework/pictures/DIB.h"

namespace {

using PixelFn = std::function<DWORD(int, int)>;

// Gets an image of any tested depth by building a BMP in memory and loading it. The file's rows
// run bottom-up, so a top-down image takes a detour: an empty image of negative height is made
// from the first one's header, filled by an unkeyed Blit and copied back. A failed ASSERT here
// returns from Make alone, and the calling test runs on.
void Make(CDIB* image, int width, int height, int bits, PixelFn pixel, bool topDown = false) {
  BmpFile f;
  f.width = width;
  f.height = height;
  f.bits = bits;
  f.colours = bits <= 8 ? (1 << bits) : 0;
  f.pixel = pixel;
  const Bytes b = f.Build();
  ASSERT_TRUE(image->LoadFromMemory(b.data(), static_cast<DWORD>(b.size())));
  if (topDown) {
    CDIB copy;
    ASSERT_TRUE(copy.CreateLike(image->GetHeader(), width, -height, 0));
    image->Blit(&copy, 0, 0, width, height, 0, 0, CDIB::kNoKey);
    ASSERT_TRUE(image->CopyFrom(&copy));
    ASSERT_TRUE(image->IsTopDown());
  }
}

// Keeps every value within its depth. At 8 bits and above, the values of the 6 x 5 source are all
// distinct and differ from DestFill, so a pixel copied from the wrong place shows. At 4 bits they
// repeat: (3, 0) and (0, 1) both give 3.
DWORD SourceValue(int bits, int x, int y) {
  switch (bits) {
    case 4: return static_cast<DWORD>((x + 3 * y) % 16);
    case 8: return static_cast<DWORD>(1 + x + 8 * y);
    case 16: return static_cast<DWORD>((0x1234 + 97 * x + 1031 * y) & 0x7FFF);
    default: return static_cast<DWORD>((0x102030 * x + 0x050607 * y + 0x0A0B0C) & 0xFFFFFF);
  }
}

DWORD DestFill(int bits) {
  switch (bits) {
    case 4: return 15;
    case 8: return 200;
    case 16: return 0x4321;
    default: return 0xABCDEF;
  }
}

// Packs five bits a channel, red highest, dropping each channel's low three bits: Pack(200, 255,
// 0) is 0 + 248 * 4 + 25 = 1017.
DWORD Pack(int blue, int green, int red) {
  return static_cast<DWORD>((red & 0xF8) * 128 + (green & 0xF8) * 4 + blue / 8);
}

// What a source value becomes in the destination; false when the pair copies nothing.
bool Converted(int sourceBits, int destBits, DWORD v, DWORD* out) {
  if (sourceBits == destBits) {
    *out = v;
    return true;
  }
  int blue = 0, green = 0, red = 0;
  if (sourceBits <= 8) {
    const RGBQUAD c = TableColour(static_cast<int>(v));
    blue = c.rgbBlue;
    green = c.rgbGreen;
    red = c.rgbRed;
  } else if (sourceBits == 16) {
    // Five-bit channels come back as multiples of 8, so full intensity is 248 and not 255. 0x1234
    // gives blue 160, green 136, red 32.
    blue = (v & 31) * 8;
    green = (v / 4) & 0xF8;
    red = (v / 128) & 0xF8;
  } else {
    // A 24-bit value holds blue in its high byte and red in its low one, the order PutPixel writes
    // and the 24-bit result below uses.
    blue = v >> 16;
    green = (v >> 8) & 0xFF;
    red = v & 0xFF;
  }
  if (destBits == 16 && sourceBits != 16) {
    *out = Pack(blue, green, red);
    return true;
  }
  if (destBits == 24) {
    *out = (static_cast<DWORD>(blue) << 16) | (static_cast<DWORD>(green) << 8) | static_cast<DWORD>(red);
    return true;
  }
  // What is left are 4- and 8-bit destinations of another depth, such as 8 to 4 or 24 to 8. The
  // test then expects the destination to keep its fill.
  return false;
}

struct Pair {
  int sourceBits;
  int destBits;
};

struct Box {
  const char* what;
  int dx, dy, w, h, sx, sy;
};

constexpr int kSourceW = 6, kSourceH = 5, kDestW = 8, kDestH = 7;

// Each row is dx, dy, w, h, sx, sy. Cutting one side must shift the other: "destination left"
// starts at -2, so source columns 2..4 land in destination columns 0..2. "Every edge" leaves
// destination columns 1..6 and rows 0..3.
const Box kBoxes[] = {
    {"inside", 2, 1, 4, 3, 0, 1},
    {"destination left", -2, 1, 5, 3, 0, 0},
    {"destination top", 1, -2, 4, 5, 1, 0},
    {"destination right", 6, 0, 4, 3, 0, 0},
    {"destination bottom", 0, 5, 3, 4, 2, 0},
    {"source left", 2, 2, 4, 2, -2, 0},
    {"source top", 0, 0, 4, 4, 0, -3},
    {"source right", 0, 0, 5, 2, 3, 1},
    {"source bottom", 1, 1, 2, 9, 0, 2},
    {"every edge", -1, -2, 30, 30, -2, -1},
    {"beyond the destination", 8, 0, 4, 4, 0, 0},
    {"beyond the source", 0, 0, 4, 4, 0, 5},
    {"nothing wide", 0, 0, 0, 4, 0, 0},
    {"negative size", 0, 0, -3, -3, 0, 0},
};

const Pair kPairs[] = {{4, 4}, {4, 16}, {4, 24}, {8, 8},  {8, 16}, {8, 24}, {16, 16},
                       {16, 24}, {24, 16}, {24, 24}, {8, 4}, {4, 8}, {16, 8}, {24, 8}};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of Pair.
void PrintTo(const Pair& p, std::ostream* os) { *os << p.sourceBits << " to " << p.destBits; }

class DibBlitClip : public ::testing::TestWithParam<Pair> {};

// Every destination pixel is compared against a copy pixel by pixel that keeps to both images,
// for each rectangle, with and without a key, into bottom-up and top-down destinations.
TEST_P(DibBlitClip, MatchesAPixelByPixelCopy) {
  const int sb = GetParam().sourceBits, db = GetParam().destBits;
  CDIB source;
  Make(&source, kSourceW, kSourceH, sb, [sb](int x, int y) { return SourceValue(sb, x, y); });
  // The key is taken from a pixel of the source, so keyed copies have something to skip. At 4 bits
  // it is 8, which (5, 1) holds as well as (2, 2).
  const DWORD keyValue = SourceValue(sb, 2, 2);
  for (const Box& box : kBoxes) {
    for (bool keyed : {false, true}) {
      for (bool topDown : {false, true}) {
        SCOPED_TRACE(::testing::Message() << box.what << (keyed ? ", keyed" : "") << (topDown ? ", top-down" : ""));
        CDIB dest;
        // A fresh destination for each combination keeps one copy's pixels from passing for the
        // next one's.
        Make(&dest, kDestW, kDestH, db, [db](int, int) { return DestFill(db); }, topDown);
        source.Blit(&dest, box.dx, box.dy, box.w, box.h, box.sx, box.sy,
                    keyed ? static_cast<LONG>(keyValue) : CDIB::kNoKey);
        for (int y = 0; y < kDestH; ++y) {
          for (int x = 0; x < kDestW; ++x) {
            DWORD expected = DestFill(db);
            // Works back from the destination pixel to its offset in the box and from there to the
            // source pixel. A zero or negative width or height lets no offset through, so those
            // boxes expect an untouched destination.
            const int i = x - box.dx, j = y - box.dy;
            const int sx = box.sx + i, sy = box.sy + j;
            const bool inside =
                i >= 0 && i < box.w && j >= 0 && j < box.h && sx >= 0 && sx < kSourceW && sy >= 0 && sy < kSourceH;
            DWORD v = 0;
            // The key is compared with the source's own value, before conversion: an index at 4
            // and 8 bits, a packed colour above. SourceValue is asked only for coordinates inside
            // the source.
            if (inside && !(keyed && SourceValue(sb, sx, sy) == keyValue) &&
                Converted(sb, db, SourceValue(sb, sx, sy), &v))
              expected = v;
            ASSERT_EQ(PixelOf(dest, x, y), expected) << "at " << x << "," << y;
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, DibBlitClip, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<Pair>& info) {
                           // Test names may hold only letters, digits and underscores, hence
                           // "8to16" here while PrintTo writes spaces.
                           return std::to_string(info.param.sourceBits) + "to" + std::to_string(info.param.destBits);
                         });

TEST(DibBlit, CutAtTheDestinationsRightEdge) {
  CDIB source;
  CDIB dest;
  Make(&source, 20, 2, 8, [](int, int) { return 9u; });
  Make(&dest, 100, 2, 8, [](int, int) { return 0u; });
  // Columns 95..104 are asked for and the destination ends at 99, so five are copied and column 94
  // stays 0.
  source.Blit(&dest, 95, 0, 10, 2, 0, 0, CDIB::kNoKey);
  int copied = 0;
  for (int x = 0; x < 100; ++x) copied += PixelOf(dest, x, 1) == 9u ? 1 : 0;
  EXPECT_EQ(copied, 5);
  EXPECT_EQ(PixelOf(dest, 94, 1), 0u);
  EXPECT_EQ(PixelOf(dest, 99, 1), 9u);
}

TEST(DibBlit, KeysOfEightBitSourcesAreTakenModulo256) {
  CDIB source;
  CDIB dest;
  Make(&source, 2, 1, 8, [](int x, int) { return x == 0 ? 0xFFu : 0x01u; });
  Make(&dest, 2, 1, 8, [](int, int) { return 7u; });
  // 0x1FF modulo 256 is 0xFF, the first pixel's index, so that pixel is skipped and keeps 7 while
  // the second is copied.
  source.Blit(&dest, 0, 0, 2, 1, 0, 0, 0x1FF);
  EXPECT_EQ(PixelOf(dest, 0, 0), 7u);
  EXPECT_EQ(PixelOf(dest, 1, 0), 1u);
}

TEST(DibBlit, BlendingWeights) {
  CDIB source;
  CDIB dest24;
  CDIB dest16;
  Make(&source, 1, 1, 8, [](int, int) { return 100u; });  // blue 100, green 155, red 300 & 255 = 44
  Make(&dest24, 1, 1, 24, [](int, int) { return 0xC8FF00u; });  // blue 200, green 255, red 0
  Make(&dest16, 1, 1, 16, [](int, int) { return Pack(200, 255, 0); });
  source.SetWeights(128, 200);
  source.Blit(&dest24, 0, 0, 1, 1, 0, 0, CDIB::kNoKey);
  // The first weight applies to the destination and the second to the source. They add up to 328
  // here, more than the divisor 255, so a sum can pass 255 and needs the cap. Blue is (100 * 200 +
  // 200 * 128) / 255 = 178, green 249, red 34.
  auto mix = [](int s, int d) { return std::min(255, (s * 200 + d * 128) / 255); };
  const DWORD expected = (static_cast<DWORD>(mix(100, 200)) << 16) | (static_cast<DWORD>(mix(155, 255)) << 8) |
                         static_cast<DWORD>(mix(44, 0));
  EXPECT_EQ(PixelOf(dest24, 0, 0), expected);
  source.Blit(&dest16, 0, 0, 1, 1, 0, 0, CDIB::kNoKey);  // the destination's channels are 5-bit values x 8
  // Green 255 was stored as 248 in the 16-bit image, so it mixes to 246 rather than 249; Pack then
  // cuts the mixed channels to five bits again.
  EXPECT_EQ(PixelOf(dest16, 0, 0), Pack(mix(100, 200), mix(155, 248), mix(44, 0)));

  source.SetWeights(0, 255);  // the defaults copy the colour as it is
  source.Blit(&dest24, 0, 0, 1, 1, 0, 0, CDIB::kNoKey);
  EXPECT_EQ(PixelOf(dest24, 0, 0), (100u << 16) | (155u << 8) | 44u);
}

TEST(DibBlit, IndexesPastAShortTableAreBlack) {
  BmpFile f;
  f.width = 2;
  f.height = 1;
  f.colours = 4;
  // Both counts are needed: colours sets how many entries Build writes and where the pixels start,
  // clrUsed what the header declares.
  f.clrUsed = 4;
  f.pixel = [](int x, int) { return x == 0 ? 3u : 250u; };
  const Bytes b = f.Build();
  CDIB source;
  ASSERT_TRUE(source.LoadFromMemory(b.data(), static_cast<DWORD>(b.size())));
  CDIB dest;
  Make(&dest, 2, 1, 24, [](int, int) { return 0x777777u; });
  source.Blit(&dest, 0, 0, 2, 1, 0, 0, CDIB::kNoKey);
  EXPECT_EQ(PixelOf(dest, 0, 0), (3u << 16) | (252u << 8) | 9u);
  // The destination began as 0x777777, so 0 shows that black was written for index 250 and the
  // pixel was not just skipped.
  EXPECT_EQ(PixelOf(dest, 1, 0), 0u);
}

// Covers an empty source, an empty destination and a null one. Each call has to return without
// touching the 2 x 2 image.
TEST(DibBlit, EmptyImagesCopyNothing) {
  CDIB empty;
  CDIB dest;
  Make(&dest, 2, 2, 8, [](int, int) { return 1u; });
  empty.Blit(&dest, 0, 0, 2, 2, 0, 0, CDIB::kNoKey);
  dest.Blit(&empty, 0, 0, 2, 2, 0, 0, CDIB::kNoKey);
  dest.Blit(nullptr, 0, 0, 2, 2, 0, 0, CDIB::kNoKey);
  EXPECT_EQ(PixelOf(dest, 1, 1), 1u);
}

}  // namespace
