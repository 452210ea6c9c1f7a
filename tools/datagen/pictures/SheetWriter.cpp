/*
 * Draws plain numbered pictures into byte buffers and packs them into five sheets and one data
 * block. A sheet passes from SheetPixels, which paints it cell by cell through a clipping canvas,
 * to SheetImage, which wraps it as a BMP, and on to WriteSheets, which saves it. MainPictureData
 * puts the sprite block first and the small pictures behind it, at the offsets
 * GeneratedSmallPicture gives. SheetImage and MainPictureData keep their first result in static
 * storage and return copies of it.
 */
#include "tools/datagen/pictures/SheetWriter.h"
#include "tools/datagen/pictures/SpriteWriter.h"

#include <cstring>

#include "platform/files/Files.h"
#include "tools/datagen/pictures/BlockFont.h"
#include "tools/datagen/pictures/PictureWriter.h"

const CSheetSpec kGeneratedSheets[5] = {
    {"MenXen.bmp", 1280, 2720, 64, 80},  {"WomenXek.bmp", 896, 2080, 64, 80}, {"Products.bmp", 640, 320, 80, 80},
    {"ItemsXen.bmp", 800, 1120, 80, 80}, {"Events.bmp", 560, 480, 280, 160},
};

namespace {

constexpr u8 kInk = 0;     // black in the map palette
constexpr u8 kPaper = 15;  // white

// A field of the picture, clipped to it.
struct CCanvas {
  // Held by reference, so the vector must outlive the canvas. It must hold width × height bytes,
  // because Put checks against these two numbers and not against the vector's size.
  std::vector<u8>& pixels;
  int width, height;
  void Put(int x, int y, u8 index) const {
    if (x >= 0 && x < width && y >= 0 && y < height) pixels[static_cast<std::size_t>(y) * width + x] = index;
  }
  void Fill(int left, int top, int w, int h, u8 index) const {
    for (int y = top; y < top + h; ++y)
      for (int x = left; x < left + w; ++x) Put(x, y, index);
  }
  void Frame(int left, int top, int w, int h, u8 index) const {
    for (int x = left; x < left + w; ++x) {
      Put(x, top, index);
      Put(x, top + h - 1, index);
    }
    for (int y = top; y < top + h; ++y) {
      Put(left, y, index);
      Put(left + w - 1, y, index);
    }
  }
  // The text centred on the column, its top at y.
  void Text(const std::string& text, int centreX, int top, int dot, u8 index) const {
    // What is drawn passes through Put, so a text too wide for its cell is clipped at the
    // picture's edge, not at the cell's.
    DrawBlockText(text, centreX - BlockTextWidth(text, dot) / 2, top, dot, [this, index](int x, int y) { Put(x, y, index); });
  }
};

// A simple face: an oval with eyes and a mouth, the number below it.
void DrawFace(const CCanvas& c, int left, int top, int number, u8 background) {
  c.Fill(left, top, 64, 80, background);
  const int cx = left + 32;
  const int cy = top + 30;
  // The ellipse x²/17² + y²/22² <= 1, multiplied out to stay in integers. At x = 17, y = 0 both
  // sides are 139876, so the outermost pixels still belong to the oval.
  for (int y = -22; y <= 22; ++y)
    for (int x = -17; x <= 17; ++x)
      if (x * x * 22 * 22 + y * y * 17 * 17 <= 17 * 17 * 22 * 22) c.Put(cx + x, cy + y, kMapCoastIndex);
  c.Fill(cx - 9, cy - 6, 4, 3, kInk);
  c.Fill(cx + 6, cy - 6, 4, 3, kInk);
  c.Fill(cx - 6, cy + 10, 13, 2, kInk);
  c.Text(std::to_string(number), cx, top + 60, 2, kPaper);
  c.Frame(left, top, 64, 80, kInk);
}

void DrawLabelled(const CCanvas& c, int left, int top, int w, int h, u8 background, const std::string& title,
                  const std::string& label, int dot) {
  c.Fill(left, top, w, h, background);
  c.Frame(left, top, w, h, kInk);
  c.Frame(left + 1, top + 1, w - 2, h - 2, kPaper);
  // The two texts sit either side of the middle: in an 80-pixel cell with dot 2 the title starts
  // 24 rows down and the label 42.
  c.Text(title, left + w / 2, top + h / 2 - 8 * dot, dot, kPaper);
  c.Text(label, left + w / 2, top + h / 2 + dot, dot, kPaper);
}

bool WriteWhole(const std::string& folder, const char* name, const std::vector<u8>& image) {
  return WriteFileReplacingAtPath(folder + "/" + name, image.data(), image.size()) != FALSE;
}

}  // namespace

CSmallPictureSpec GeneratedSmallPicture(int n) {
  // The pictures lie back to back, so each group's offset is the end of the one before: 64 × 48 =
  // 3072 starts picture 1, and adding 128 × 80 gives 13312 for picture 2. A changed size moves all
  // later offsets.
  if (n <= 0) return {64, 48, 0};
  if (n == 1) return {128, 80, 3072};
  if (n <= 14) return {24, 24, 13312u + 576u * static_cast<u32>(n - 2)};
  if (n <= 18) return {40, 24, 20800u + 960u * static_cast<u32>(n - 15)};
  if (n <= 24) return {72, 24, 24640u + 1728u * static_cast<u32>(n - 19)};
  // Numbers above 55 get picture 55. Its offset 63808 plus 960 bytes ends exactly at
  // kSmallPictureBlockBytes, 64768.
  return {40, 24, 35008u + 960u * static_cast<u32>((n > 55 ? 55 : n) - 25)};
}

u8 SheetCellBackground(int sheet, int cell) {
  // The land colours 16..25 in turn, shifted per sheet.
  return static_cast<u8>(16 + (cell + sheet * 3) % 10);
}

std::vector<u8> SheetPixels(int sheet) {
  const CSheetSpec& s = kGeneratedSheets[sheet];
  std::vector<u8> pixels(static_cast<std::size_t>(s.width) * s.height, kInk);
  const CCanvas c{pixels, s.width, s.height};
  const int columns = s.width / s.cellWidth;
  const int cells = columns * (s.height / s.cellHeight);
  for (int i = 0; i < cells; ++i) {
    // Cell 25 of the first sheet, with 20 columns, is column 5 of row 1, so it starts at (320,
    // 80).
    const int left = (i % columns) * s.cellWidth;
    const int top = (i / columns) * s.cellHeight;
    const u8 background = SheetCellBackground(sheet, i);
    switch (sheet) {
      case 0:
        DrawFace(c, left, top, i, background);
        break;
      case 1: {
        // The lower half is a grid of its own: cell 161 + z there is the daughters' face of zone z.
        const int half = 14 * 13;
        // Negative in the upper half, so the zone test fails there. Cell 182 starts the numbering
        // again at 0, and cell 343 gives 161, which is labelled zone 0.
        const int lower = i - half;
        if (lower >= 161 && lower <= 167) {
          DrawLabelled(c, left, top, s.cellWidth, s.cellHeight, background, "ZONE", std::to_string(lower - 161), 2);
        } else {
          DrawFace(c, left, top, i < half ? i : lower, background);
        }
        break;
      }
      case 2:
        DrawLabelled(c, left, top, s.cellWidth, s.cellHeight, background, "PROD", std::to_string(i), 2);
        break;
      case 3:
        DrawLabelled(c, left, top, s.cellWidth, s.cellHeight, background, "ITEM", std::to_string(i), 2);
        break;
      default:
        DrawLabelled(c, left, top, s.cellWidth, s.cellHeight, background, "EVENT", std::to_string(i), 4);
        break;
    }
  }
  return pixels;
}

std::vector<u8> SheetImage(int sheet) {
  // The same every time: made once for the program.
  static std::vector<u8> images[5];
  // An empty entry means the sheet has not been made yet. The index is used unchecked, so it must
  // be 0..4.
  if (images[sheet].empty()) {
    const CSheetSpec& s = kGeneratedSheets[sheet];
    images[sheet] = Bmp8Image(s.width, s.height, SheetPixels(sheet), MapPalette());
  }
  return images[sheet];
}

std::vector<u8> MainPictureData() {
  static std::vector<u8> made;
  if (!made.empty()) return made;
  // An alias of the static vector: the work below fills the kept copy directly.
  std::vector<u8>& data = made;
  data = MapSpritePixels();
  // The sprite bytes stay in front and the small pictures' space is added, 1,055,812 bytes in all.
  // This must come before the loop, which writes through a raw pointer into that space.
  data.resize(kSpriteBlockBytes + kSmallPictureBlockBytes, 0);
  for (int n = 0; n < kSmallPictureCount; ++n) {
    const CSmallPictureSpec p = GeneratedSmallPicture(n);
    std::vector<u8> pixels(static_cast<std::size_t>(p.width) * p.height);
    const CCanvas c{pixels, p.width, p.height};
    c.Fill(0, 0, p.width, p.height, static_cast<u8>(16 + n % 10));
    c.Frame(0, 0, p.width, p.height, kPaper);
    c.Text(std::to_string(n), p.width / 2, (p.height - 7) / 2, 1, kInk);
    // Stored bottom row first.
    u8* out = data.data() + kSpriteBlockBytes + p.offset;
    // Row y goes to row height - 1 - y: in a 24-row picture the top row is copied to row 23.
    for (int y = 0; y < p.height; ++y)
      std::memcpy(out + static_cast<std::size_t>(p.height - 1 - y) * p.width, pixels.data() + static_cast<std::size_t>(y) * p.width,
                  static_cast<std::size_t>(p.width));
  }
  return data;
}

bool WriteSheets(const std::string& folder) {
  MakeFolders(folder);
  // Stops at the first failed write; sheets written before it stay in the folder.
  for (int s = 0; s < 5; ++s)
    if (!WriteWhole(folder, kGeneratedSheets[s].name, SheetImage(s))) return false;
  return WriteWhole(folder, "MainCG.zd", MainPictureData());
}
