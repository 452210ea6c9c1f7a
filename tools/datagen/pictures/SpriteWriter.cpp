/*
 * Paints the map sprites into one block of bytes, using simple shapes and small digits.
 * MapSpritePixels walks the sprite table, gives each entry a canvas over its own stretch of the
 * block, and picks the drawing function by the picture number's range. These functions split the
 * number further by division and remainder into kind, colour and animation frame, then draw in
 * tile coordinates, which the canvas turns into positions in the block. The number ranges here and
 * the order of the table must therefore agree.
 */
#include "tools/datagen/pictures/SpriteWriter.h"

#include <algorithm>
#include <cstdlib>

#include "app/map/MapSprites.h"
#include "platform/files/Files.h"

namespace {

constexpr u8 kOutline = kSpriteFirstColour + 0;
constexpr u8 kWhite = kSpriteFirstColour + 1;
constexpr u8 kRed = kSpriteFirstColour + 2;
constexpr u8 kDarkRed = kSpriteFirstColour + 3;
constexpr u8 kYellow = kSpriteFirstColour + 4;
constexpr u8 kOchre = kSpriteFirstColour + 5;
constexpr u8 kBrown = kSpriteFirstColour + 6;
constexpr u8 kDarkBrown = kSpriteFirstColour + 7;
constexpr u8 kGreen = kSpriteFirstColour + 8;
constexpr u8 kDarkGreen = kSpriteFirstColour + 9;
constexpr u8 kBlue = kSpriteFirstColour + 10;
constexpr u8 kPurple = kSpriteFirstColour + 11;
constexpr u8 kOrange = kSpriteFirstColour + 12;
constexpr u8 kCyan = kSpriteFirstColour + 13;
constexpr u8 kGrey = kSpriteFirstColour + 14;
constexpr u8 kPink = kSpriteFirstColour + 15;

// Culture zones and spheres by colour.
constexpr u8 kZoneColours[7] = {kRed, kBlue, kGreen, kPurple, kOrange, kCyan, kPink};

// Digits 0..9 of 3 × 5 dots, one row a nibble's lower three bits.
constexpr u8 kDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
                               {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// One entry's canvas: drawing in tile coordinates (the cell's tile top-left is (0, 0)).
class CCanvas {
 public:
  // Keeps references to both arguments, so block and entry must outlive the canvas, and the block
  // must already reach past the entry's last pixel.
  CCanvas(std::vector<u8>& block, const CMapSpriteEntry& e) : m_block(block), m_e(e) {}
  void Plot(int tx, int ty, u8 c) {
    // m_x and m_y are the entry's top-left corner in tile coordinates and may be negative: with
    // m_y = -16, tile row -16 is the entry's first row. The test below drops what falls outside,
    // which keeps a shape from spilling into a neighbouring entry's bytes.
    const int x = tx - m_e.m_x;
    const int y = ty - m_e.m_y;
    if (x < 0 || y < 0 || x >= m_e.m_width || y >= m_e.m_height) return;
    m_block[m_e.m_offset + static_cast<u32>(y * m_e.m_width + x)] = c;
  }
  void Fill(int x0, int y0, int x1, int y1, u8 c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Plot(x, y, c);
  }
  void Box(int x0, int y0, int x1, int y1, u8 fill) {
    // The right and bottom limits are exclusive, as in Fill. The whole area is outlined first and
    // the inside painted over it, leaving a rim one pixel wide.
    Fill(x0, y0, x1, y1, kOutline);
    Fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill);
  }
  void Disc(int cx, int cy, int r, u8 c) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x)
        if (x * x + y * y <= r * r) Plot(cx + x, cy + y, c);
  }
  void Ring(int cx, int cy, int r, u8 c) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x) {
        const int d = x * x + y * y;
        // Keeps the outer two pixels of the radius: for r = 6, squared distances 17..36.
        if (d <= r * r && d > (r - 2) * (r - 2)) Plot(cx + x, cy + y, c);
      }
  }
  void Line(int x0, int y0, int x1, int y1, u8 c, int width) {
    // One step per pixel of the longer axis leaves no gaps. When both ends are the same point
    // steps is 0, and the checks below avoid dividing by it.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
      const int x = steps == 0 ? x0 : x0 + (x1 - x0) * i / steps;
      const int y = steps == 0 ? y0 : y0 + (y1 - y0) * i / steps;
      // A square brush of the given width. An even width reaches one pixel further left and up:
      // width 2 covers x - 1 and x.
      Fill(x - width / 2, y - width / 2, x - width / 2 + width, y - width / 2 + width, c);
    }
  }
  // The tile's diamond: filled every other pixel (a tint), or its rim only.
  void Diamond(u8 c, bool tint, bool rim) {
    // Rows widen by two pixels a side from 4 pixels in row 0 to all 64 in rows 15 and 16, then
    // narrow again to 4 in row 31.
    for (int r = 0; r < 32; ++r) {
      const int half = r < 16 ? 2 * r + 2 : 2 * (31 - r) + 2;
      for (int x = 32 - half; x < 32 + half; ++x) {
        // The rim is two pixels at each end of a row, matching the two-pixel step between rows, so
        // it has no gaps.
        const bool edge = x < 32 - half + 2 || x >= 32 + half - 2;
        if ((rim && edge) || (tint && ((x + r) & 1) == 0)) Plot(x, r, c);
      }
    }
  }
  void Number(int n, int x, int y, u8 c) {
    // Good for 0..99; a larger number would index past the digit table. A single digit is moved
    // two pixels right to sit in the middle of the two-digit field.
    const int tens = n / 10;
    if (tens > 0) Digit(tens, x, y, c);
    Digit(n % 10, tens > 0 ? x + 4 : x + 2, y, c);
  }
  void Digit(int d, int x, int y, u8 c) {
    // The highest of the three bits is the left dot: the second row of digit 1 is 6, binary 110,
    // so its left and middle dots are set.
    for (int r = 0; r < 5; ++r)
      for (int b = 0; b < 3; ++b)
        if (kDigits[d][r] >> (2 - b) & 1) Plot(x + b, y + r, c);
  }

 private:
  std::vector<u8>& m_block;
  const CMapSpriteEntry& m_e;
};

void Road(CCanvas& c, int bits) {
  // Bit 0 toward the upper right, 1 lower right, 2 lower left, 3 upper left.
  const int ends[4][2] = {{48, 8}, {48, 24}, {16, 24}, {16, 8}};
  // The caller passes picture + 1, so bits is 1..15 and a cell without roads has no picture.
  // Picture 4 gives bits 5, a straight road from upper right to lower left.
  for (int b = 0; b < 4; ++b)
    if (bits >> b & 1) c.Line(32, 16, ends[b][0], ends[b][1], kBrown, 3);
  c.Disc(32, 16, 2, kDarkBrown);
}

void Product(CCanvas& c, int product) {
  c.Disc(32, 16, 11, kOutline);
  c.Disc(32, 16, 10, product % 2 == 0 ? kOchre : kYellow);
  c.Number(product, product >= 10 ? 28 : 29, 14, kOutline);
}

// Facility pictures: farmland (46..51), pasture (52..63), the styled kinds (64..189), ports.
void Facility(CCanvas& c, int picture) {
  // The ranges that use this start at an even number, so the first picture of a pair is frame 0.
  const int frame = picture % 2;
  if (picture <= 51) {
    // Farmland has no animation: three crop colours, then the same three with a line below.
    // Picture 50 is yellow with the line.
    const int harvest = (picture - 46) % 3;
    const u8 crop = harvest == 1 ? kYellow : harvest == 2 ? kGrey : kGreen;
    for (int row = 0; row < 4; ++row) c.Line(14 + row * 4, 10 + row * 4, 40 + row * 4, 10 + row * 4, crop, 2);
    if ((picture - 46) / 3 == 1) c.Line(12, 26, 52, 26, kDarkGreen, 1);
    return;
  }
  if (picture <= 63) {
    // Two frames for each n of 0..5. The animals move toward each other in frame 1, and n and n +
    // 3 look alike.
    const int n = (picture - 52) / 2;
    const int harvest = n % 3;
    c.Line(12, 12, 52, 12, kBrown, 1);
    c.Line(12, 22, 52, 22, kBrown, 1);
    for (int x = 12; x <= 52; x += 8) c.Line(x, 10, x, 22, kBrown, 1);
    c.Disc(24 + 8 * frame, 17, 3, harvest == 2 ? kGrey : kWhite);
    c.Disc(38 - 4 * frame, 17, 3, harvest == 1 ? kYellow : kWhite);
    return;
  }
  if (picture <= 189) {
    // Fourteen pictures a kind: seven styles of two frames. Picture 101 is 37 past the start, so
    // kind 2, style 4 (orange roof), frame 1, and the number shown is 5.
    const int kind = (picture - 64) / 14;  // facilities 3..11
    const int style = (picture - 64) % 14 / 2;
    const u8 roof = kZoneColours[style];
    const int w = 14 + 2 * (kind % 4);
    c.Box(32 - w / 2, 8, 32 + w / 2, 24, kind % 2 == 0 ? kOchre : kGrey);
    // Each row up loses one pixel at both ends. The narrowest house, w = 14, still has four pixels
    // of roof in the top row, so the ends never cross.
    for (int r = 0; r < 8; ++r) c.Line(32 - w / 2 - 2 + r, 8 - r, 32 + w / 2 + 1 - r, 8 - r, roof, 1);
    c.Number(kind + 3, 29, 15, kOutline);
    if (frame == 1) c.Disc(32 + w / 2 - 3, -4, 2, kGrey);  // smoke
    return;
  }
  // Ports on the bays 59..62.
  c.Box(20, 14, 44, 20, kBrown);
  c.Line(44, 17, 54, 17, kDarkBrown, 2);
  c.Line(26 + 2 * frame, 4, 26 + 2 * frame, 14, kOutline, 1);
  c.Fill(27 + 2 * frame, 5, 33 + 2 * frame, 10, kWhite);
}

void Wall(CCanvas& c, int picture) {
  const bool crossing = picture >= 497;
  c.Box(6, 10, 58, 20, crossing ? kOchre : kGrey);
  // The top of the battlements is one pixel higher in even-numbered pictures, the only difference
  // between frames.
  for (int x = 8; x < 56; x += 8) c.Fill(x, 6 + (picture % 2), x + 4, 10, kGrey);
  if (crossing) c.Fill(28, 13, 36, 20, kOutline);
}

void City(CCanvas& c, int picture) {
  const int n = picture - 198;
  // Six pictures a zone: three sizes of two frames. Picture 221 gives n = 23, so zone 3, size 2,
  // frame 1.
  const int zone = n / 6;
  const int size = n % 6 / 2;  // 0..2
  const int frame = n % 2;
  const u8 roof = kZoneColours[zone];
  c.Diamond(kOchre, true, false);
  const int houses = 1 + size;
  for (int i = 0; i < houses; ++i) {
    const int x = 14 + i * 14;
    // The second house grows with the size: its top is at 0 for size 1 and -4 for size 2, while
    // the others stay at 4.
    const int top = 4 - 4 * (i == 1 ? size : 0);
    c.Box(x, top + 6, x + 12, 24, kWhite);
    for (int r = 0; r < 6; ++r) c.Line(x + r, top + 6 - r, x + 11 - r, top + 6 - r, roof, 1);
  }
  // Drawn after the houses so that it stands in front of them.
  c.Box(28, 18, 36, 26, roof);
  c.Line(32, -14, 32, -2, kOutline, 1);
  c.Fill(33, -14 + 2 * frame, 40, -9 + 2 * frame, roof);
}

// Units: armies by troop kind (shapes) and water (a hull), the others by sphere (colour).
void Unit(CCanvas& c, int picture) {
  // Both ranges below start at an odd number, so the first picture of each pair is frame 1, with
  // the legs apart.
  const int frame = picture % 2;
  if (picture <= 286) {
    // Eight kinds on land, then the same eight on water. Picture 276 gives n = 10: kind 2 on a
    // hull.
    const int n = (picture - 255) / 2;
    const int kind = n % 8;
    const bool water = n >= 8;
    if (water) c.Box(18, 18, 46, 26, kBrown);
    // Kind 7 shares its colour with kind 0, and shapes repeat after four kinds; the number drawn
    // on the coat tells them apart.
    const u8 coat = kZoneColours[kind % 7];
    switch (kind % 4) {
      case 0: c.Disc(32, 10, 6, coat); break;                     // foot
      case 1: c.Box(24, 6, 40, 16, coat); break;                  // horse
      case 2: c.Line(22, 16, 42, 2, coat, 4); break;              // archers
      default: c.Box(26, 2, 38, 16, coat); c.Disc(32, 9, 3, kOutline); break;  // engines
    }
    c.Number(kind, 30, 8, kOutline);
    c.Line(26, 16, 26 - 2 * frame, 24, kOutline, 2);
    c.Line(38, 16, 38 + 2 * frame, 24, kOutline, 2);
    c.Line(40, -6, 40, 8, kOutline, 1);
    c.Fill(41, -6, 46, -2, kRed);
    return;
  }
  // 287..438: blocks of 14 (seven kinds × two frames) or 2 (working) a sphere and surface.
  int n = picture - 287;
  // The place within a block of 14 gives the kind, and the block number gives colour and surface.
  // Picture 310 is n = 23: block 1, blue and on water, kind 4.
  int kindIndex = (n % 14) / 2;
  u8 coat = kZoneColours[(n / 14) % 7];
  const bool water = n / 14 % 3 == 1;
  if (water) c.Box(18, 18, 46, 26, kBrown);
  switch (kindIndex) {
    case 0: c.Box(24, 8, 40, 18, coat); c.Box(20, 10, 24, 16, kWhite); break;  // transport: cart
    case 1: c.Disc(32, 10, 6, coat); c.Line(40, 4, 44 + 4 * frame, 0, kBrown, 2); break;  // work: tool
    case 2: c.Disc(32, 10, 6, coat); c.Box(28, 12, 36, 18, kWhite); break;  // envoy: letter
    case 3: c.Disc(32, 10, 6, kOutline); c.Disc(32, 8, 2, coat); break;  // spy
    case 4: c.Disc(32, 8, 4, coat); c.Box(28, 12, 36, 20, coat); break;  // mover
    case 5: c.Box(22, 8, 42, 18, kOchre); c.Disc(32, 13, 3, coat); break;  // caravan
    default: c.Disc(26, 10, 4, coat); c.Disc(38, 10, 4, coat); break;  // migration
  }
  c.Line(28, 16, 28 - 2 * frame, 24, kOutline, 2);
  c.Line(36, 16, 36 + 2 * frame, 24, kOutline, 2);
}

void Mark(CCanvas& c, int picture) {
  switch (picture) {
    case 439: case 440: c.Box(40, -14, 56, 2, picture == 439 ? kYellow : kOchre); c.Digit(1, 46, -9, kOutline); break;
    case 441: c.Diamond(kYellow, false, true); break;
    case 452: c.Diamond(kGreen, true, false); break;
    case 453: c.Diamond(kDarkGreen, true, false); break;
    case 454: c.Diamond(kOrange, true, false); break;
    case 455: c.Diamond(kDarkRed, true, false); break;
    case 456: c.Diamond(kGreen, false, true); break;
    case 457: c.Diamond(kRed, false, true); break;
    case 458: c.Diamond(kWhite, false, true); break;
    case 459: c.Diamond(kCyan, false, true); break;
    case 460: c.Diamond(kRed, true, true); break;
    default:
      if (picture >= 442 && picture <= 451) {
        const u8 colours[10] = {kBlue, kCyan, kGreen, kDarkGreen, kPurple, kPink, kRed, kDarkRed, kGrey, kOrange};
        c.Box(44, -12, 58, 2, colours[picture - 442]);
      } else if (picture >= 461 && picture <= 465) {
        // Pictures 461..465 carry the digits 1..5 on a disc above the tile; the larger dark disc
        // beneath leaves a one-pixel outline.
        c.Disc(32, -12, 7, kOutline);
        c.Disc(32, -12, 6, kZoneColours[picture - 461]);
        c.Digit(picture - 460, 31, -14, kWhite);
      }
      break;
  }
}

void Effect(CCanvas& c, int picture) {
  if (picture <= 470) {
    // War and occupation: flames and smoke.
    const int f = picture - 466;
    // The size repeats every three frames and the colour every two: frames 0 and 3 both have
    // radius 8, one orange and one red.
    c.Disc(32, 8, 8 + 3 * (f % 3), f % 2 == 0 ? kOrange : kRed);
    c.Disc(32, 6, 4 + 2 * (f % 3), kYellow);
    return;
  }
  // Sea creatures: a back rising out of the waves and going down again.
  const int f = picture - 471;
  // Runs 0, 3, 6, 9 and starts again, so the movement repeats every four frames.
  const int rise = (f * 3) % 12;
  c.Line(14, 22, 50, 22, kWhite, 1);
  // The centre rises as much as the radius grows, so the lowest point stays at row 26 while the
  // top climbs from 18 to 10. Frames 0..6, 7..10, 11..14 and the rest each have their own colour.
  c.Disc(32, 22 - rise / 2, 4 + rise / 2, f < 7 ? kGrey : f < 11 ? kBlue : f < 15 ? kCyan : kPurple);
  if (f % 2 == 0) c.Disc(32, 8 - rise / 2, 2, kWhite);
}


// Disasters: tall pictures whose foot stands on the cell, each frame labelled with its number
// less 240. Storms (242-244, 245-247 the strong one) are a cloud over a funnel of rain; swarms
// are clouds of dots near the ground (248-250 spring, 251-252 western, 253-254 eastern).
void Disaster(CCanvas& c, int picture) {
  if (picture <= 247) {
    const bool strong = picture >= 245;
    const int f = (picture - 242) % 3;
    const u8 cloud = strong ? kOutline : kGrey;
    for (int y = 40; y < 160; y += 4) {
      // The funnel narrows downward: half its width is 24 at row 40 and 4 at row 156, with 4 more
      // for the strong storm.
      const int half = 4 + (160 - y) / 6 + (strong ? 4 : 0);
      // Shifts each band by -2, 0 or 2 pixels. Adding the frame gives a band the shift of the one
      // below it in the frame before, so the sway travels upward.
      const int sway = ((y / 4 + f) % 3) - 1;
      c.Line(32 - half + sway * 2, y, 32 + half + sway * 2, y, (y / 4) % 2 ? kBlue : kWhite, 1);
    }
    c.Disc(20, 26, strong ? 14 : 11, cloud);
    c.Disc(44, 24, strong ? 15 : 12, cloud);
    c.Disc(31, 16 + f, strong ? 13 : 10, cloud);
    c.Ring(31, 24, 6 + 2 * f, kWhite);
  } else {
    const int kind = picture <= 250 ? 0 : picture <= 252 ? 1 : 2;
    const int f = picture <= 250 ? picture - 248 : picture <= 252 ? picture - 251 : picture - 253;
    const u8 colours[3] = {kBrown, kDarkGreen, kOchre};
    const u8 colour = colours[kind];
    for (int i = 0; i < 40; ++i) {
      // The factors 13 and 7 share no divisor with 50 and 60, so the 40 dots start in different
      // columns and rows. Each frame moves them 7 right and 5 down, wrapping round: dot 10 of
      // frame 1 in the first swarm is at (43, 111).
      const int x = 6 + (i * 13 + f * 7) % 50;
      const int y = 96 + (i * 7 + f * 5 + kind * 3) % 60;
      c.Fill(x, y, x + 3, y + 2, colour);
    }
    c.Ring(32, 126, 26, colour);
  }
  // Drawn last so that the label stays readable over the picture.
  c.Box(2, 0, 14, 8, kWhite);
  c.Number(picture - 240, 4, 2, kOutline);
}

}  // namespace

std::vector<u8> MapSpritePixels() {
  // Starts as zeros, and pixels that no shape covers keep that value.
  std::vector<u8> block(kMapSpriteBlockSize, 0);
  for (u32 n = 0; n < kMapSpriteCount; ++n) {
    // Dereferenced unchecked: the table must have an entry for every number below kMapSpriteCount.
    const CMapSpriteEntry& e = *MapSpriteEntry(n);
    CCanvas c(block, e);
    const int p = static_cast<int>(n);
    // The upper limits are tested in rising order, so each branch relies on the ones before it
    // having taken the lower numbers. Picture 241 is left undrawn.
    if (p <= 14) Road(c, p + 1);
    else if (p <= 45) Product(c, p - 15);
    else if (p <= 197) Facility(c, p);
    else if (p <= 239) City(c, p);
    else if (p == 240) { c.Disc(32, 16, 10, kGrey); c.Disc(28, 12, 3, kWhite); }
    else if (p == 241) continue;
    else if (p <= 254) Disaster(c, p);
    else if (p <= 438) Unit(c, p);
    else if (p <= 465) Mark(c, p);
    else if (p <= 494) Effect(c, p);
    else Wall(c, p);
  }
  return block;
}
