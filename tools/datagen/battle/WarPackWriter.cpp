/*
 * Builds the entries of the five battle picture packs in memory and hands each list to
 * WriteBattlePack. Marks, installations and corps go through WarSpriteEntry, which has DrawFigure
 * paint each frame in its WarPackFrameColour and then turns the whole strip upside down behind a
 * 6-byte header. Land tiles and obstacles skip that path: they are bare pixels, top row first,
 * with no header. The pictures follow from entry and frame numbers alone, so repeated runs give
 * the same bytes.
 */
#include "tools/datagen/battle/WarPackWriter.h"

#include <cstdlib>

#include "battle/screen/WarGraphics.h"
#include "tools/datagen/battle/WarMapWriter.h"

namespace {

constexpr int kTileW = 96;
constexpr int kTileH = 48;
constexpr int kHurdH = 80;

// The size of mark n's frames.
void MarkSize(int n, int& width, int& height) {
  if (n == kWarDigitMark) {
    width = 5;
    height = 8;
  } else if (n >= kWarFirstPatternMark && n < kWarFirstPatternMark + kWarPatternCount) {
    width = 16;
    height = 16;
  } else if (n < 22) {
    width = 24;  // banners and flags
    height = 32;
  } else {
    width = 30;
    height = 30;
  }
}

// 1 banners and flags, 2 digits, 3 arrows by direction, 5 the weather's patterns, 0 the rest.
int MarkKind(int n) {
  if (n < 22) return 1;
  if (n == kWarDigitMark) return 2;
  if (n >= 26 && n <= 45) return 3;
  if (n >= kWarFirstPatternMark && n < kWarFirstPatternMark + kWarPatternCount) return 5;
  return 0;
}

// Paints one frame whose bytes start at `frame`; put drops points outside it, so the figures need
// no clipping of their own. The index is the frame number and changes only kinds 3, 4 and 5. The
// centre pixel is set after the switch, because kind 4 and the others may cover it and readers
// identify a frame by it.
void DrawFigure(u8* frame, int width, int height, int kind, int index, u8 colour) {
  auto put = [&](int x, int y, u8 c) {
    if (x >= 0 && y >= 0 && x < width && y < height) frame[y * width + x] = c;
  };
  const int cx = width / 2;
  const int cy = height / 2;
  switch (kind) {
    case 1:  // a pole and a cloth
      for (int y = 1; y < height - 1; ++y) put(1, y, 7);
      for (int y = 1; y < height / 2 + 2; ++y)
        for (int x = 2; x < width - 1; ++x) put(x, y, colour);
      break;
    case 2:  // a digit's block with its value in notches
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) put(x, y, (x == 0 || y == 0) ? 0 : colour);
      break;
    case 3:  // an arrow pointing by the frame
      // Even frames give a level line, odd ones a slope of one row in two columns: in a 30-pixel
      // frame i runs from -13 to 12 and the row shifts from -6 to 6.
      for (int i = -cx + 2; i < cx - 2; ++i) put(cx + i, cy + ((index & 1) ? i / 2 : 0), colour);
      break;
    case 4:  // a soldier: head, body, legs apart by the frame
      for (int y = height / 4; y < height * 3 / 4; ++y)
        for (int x = cx - width / 6; x <= cx + width / 6; ++x) put(x, y, colour);
      for (int y = height / 8; y < height / 4; ++y)
        for (int x = cx - 2; x <= cx + 2; ++x) put(x, y, 40);
      for (int y = height * 3 / 4; y < height - 1; ++y) {
        // The legs stand 3 columns from the middle in even frames and 5 in odd ones.
        put(cx - 3 - (index & 1) * 2, y, 20);
        put(cx + 3 + (index & 1) * 2, y, 20);
      }
      break;
    case 5:  // rain streaks or snow flakes: a few pixels, the rest clear
      for (int i = 0; i < 4; ++i) {
        // Each frame moves the pattern 5 columns right and the remainder wraps it round: at width
        // 16, frame 3 starts at 18 % 16 = 2.
        put((3 + 5 * index + i) % width, (2 + 2 * i) % height, colour);
        put((11 + 5 * index + i) % width, (9 + 2 * i) % height, colour);
      }
      break;
    default:  // a block with a border
      for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x) put(x, y, (x == 1 || y == 1) ? 8 : colour);
      break;
  }
  put(cx, cy, colour);
}

}  // namespace

// Stays within 10..245, clear of 0 and of the key colour 255. Entry 2, frame 1 gives 10 + 14 + 31
// = 55. As 31 and 236 share no factor, the first 236 frames of an entry all differ.
u8 WarPackFrameColour(int entry, int frame) { return static_cast<u8>(10 + (entry * 7 + frame * 31) % 236); }

u8 WarLandColour(int terrain) { return static_cast<u8>(10 + terrain % 236); }

// Width and height are stored in one byte each, so neither may exceed 255. The flip runs over the
// whole strip, not frame by frame, so the last frame comes first in the entry: with 2 frames of 48
// rows, stored row 0 is image row 95, the bottom of frame 1.
std::vector<u8> WarSpriteEntry(int entry, int width, int height, int frames, int kind) {
  std::vector<u8> bytes(6 + static_cast<std::size_t>(width) * height * frames, 0);
  bytes[0] = static_cast<u8>(width);
  bytes[1] = static_cast<u8>(height);
  // Drawn top-down as one image of the frames, stored bottom row first.
  std::vector<u8> image(static_cast<std::size_t>(width) * height * frames, 0);
  for (int f = 0; f < frames; ++f)
    DrawFigure(image.data() + static_cast<std::size_t>(width) * height * f, width, height, kind, f,
               WarPackFrameColour(entry, f));
  const int rows = height * frames;
  for (int r = 0; r < rows; ++r)
    for (int x = 0; x < width; ++x)
      bytes[6 + static_cast<std::size_t>(r) * width + x] = image[static_cast<std::size_t>(rows - 1 - r) * width + x];
  return bytes;
}

std::vector<std::vector<u8>> WarLandEntries() {
  std::vector<std::vector<u8>> entries;
  for (int t = 0; t < kWarLandEntries; ++t) {
    std::vector<u8> tile(static_cast<std::size_t>(kTileW) * kTileH, kWarTileKeyColour);
    for (int y = 0; y < kTileH; ++y) {
      // Distances are doubled so that the middle, which lies between two pixels, needs no
      // fractions. The test below is dx / 96 + dy / 48 <= 1 multiplied out: row 0 has dy 47 and
      // keeps only columns 47 and 48, row 23 has dy 1 and keeps columns 1..94.
      const int dy = std::abs(2 * y + 1 - kTileH);
      for (int x = 0; x < kTileW; ++x) {
        const int dx = std::abs(2 * x + 1 - kTileW);
        if (dx * kTileH + dy * kTileW <= kTileW * kTileH) tile[y * kTileW + x] = WarLandColour(t);
      }
    }
    entries.push_back(std::move(tile));
  }
  return entries;
}

std::vector<std::vector<u8>> WarHurdEntries() {
  std::vector<std::vector<u8>> entries;
  for (int e = 0; e < kWarHurdEntries; ++e) {
    std::vector<u8> picture(static_cast<std::size_t>(kTileW) * kHurdH, 0);
    const u8 colour = WarPackFrameColour(e, 0);
    // A tree, a stone or a field: a trunk and crown, a lump or a patch, by the entry.
    for (int y = 0; y < kHurdH; ++y)
      for (int x = 0; x < kTileW; ++x) {
        const int dx = x - kTileW / 2;
        const int dy = y - (e % 3 == 0 ? 30 : 56);
        const int r = e % 3 == 0 ? 22 : e % 3 == 1 ? 14 : 30;
        // Doubling dy squared flattens the circle into an ellipse. The trunk comes after it and so
        // shows over the crown's lowest rows, 41 to 45.
        if (dx * dx + dy * dy * 2 <= r * r) picture[y * kTileW + x] = colour;
        if (e % 3 == 0 && std::abs(dx) < 3 && y > 40 && y < 70) picture[y * kTileW + x] = 30;
      }
    // Marks the centre for readers. For a lump (e % 3 == 1) this point lies above the ellipse and
    // would otherwise stay 0.
    picture[(kHurdH / 2) * kTileW + kTileW / 2] = colour;
    entries.push_back(std::move(picture));
  }
  return entries;
}

std::vector<std::vector<u8>> WarInstEntries() {
  std::vector<std::vector<u8>> entries;
  for (int style = 0; style < kWarInstStyles; ++style)
    for (int n = 0; n < kWarInstallationPictures; ++n) {
      // This number only chooses the colours; an entry's place in the pack comes from the order of
      // the pushes.
      const int e = style * 16 + n;
      entries.push_back(WarSpriteEntry(e, 96, n == 0 ? 96 : 72, WarInstallationFrames(n), 0));
    }
  return entries;
}

std::vector<std::vector<u8>> WarMarkEntries() {
  std::vector<std::vector<u8>> entries;
  for (int n = 0; n < kWarMarkEntries; ++n) {
    int width = 0;
    int height = 0;
    // Size and kind are both looked up by mark number, so a moved range has to change in MarkSize
    // and MarkKind alike.
    MarkSize(n, width, height);
    // Entries 78..85 serve marks 96..103 with one frame too: they hold the larger count.
    entries.push_back(WarSpriteEntry(n, width, height, WarMarkFrames(n), MarkKind(n)));
  }
  return entries;
}

std::vector<std::vector<u8>> WarCorpsEntries() {
  std::vector<std::vector<u8>> entries;
  // The entries run through 7 poses for one graphic before the next, so e % 7 is the pose and sets
  // the frame count.
  for (int e = 0; e < kWarCorpsEntries; ++e) entries.push_back(WarSpriteEntry(e, 40, 48, WarPoseFrames(e % 7), 4));
  return entries;
}

// Stops at the first pack that fails, and the later ones are then neither built nor written. Packs
// written before it are left in the folder.
bool WriteWarPicturePacks(const std::string& folder) {
  return WriteBattlePack(folder, kWarLandPack, WarLandEntries()) &&
         WriteBattlePack(folder, kWarObstaclePack, WarHurdEntries()) &&
         WriteBattlePack(folder, kWarInstallationPack, WarInstEntries()) &&
         WriteBattlePack(folder, kWarMarkPack, WarMarkEntries()) &&
         WriteBattlePack(folder, kWarCorpsPack, WarCorpsEntries());
}
