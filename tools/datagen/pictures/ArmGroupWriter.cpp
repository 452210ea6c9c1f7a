#include "tools/datagen/pictures/ArmGroupWriter.h"

#include <cstring>

#include "dialogs/reports/ArmGroupFile.h"
#include "dialogs/reports/ArmGroupPanels.h"
#include "platform/files/Files.h"
#include "tools/datagen/pictures/BlockFont.h"
#include "tools/datagen/pictures/SpriteWriter.h"

namespace {

constexpr u8 kOutline = 8;   // dark grey in the map palette
constexpr u8 kLight = 15;    // white
constexpr u8 kGold = 91;     // the coast's sand
constexpr u8 kRed = 9;
constexpr u8 kPaper = 12;    // light grey
constexpr u8 kField = 16 + 2;  // the plains' green

struct CPicture {
  std::vector<u8> pixels;
  int width, height;
  void Put(int x, int y, u8 index) {
    if (x >= 0 && x < width && y >= 0 && y < height) pixels[static_cast<std::size_t>(y) * width + x] = index;
  }
  void Fill(int left, int top, int w, int h, u8 index) {
    for (int y = top; y < top + h; ++y)
      for (int x = left; x < left + w; ++x) Put(x, y, index);
  }
  void Text(const std::string& text, int centreX, int top, u8 index) {
    DrawBlockText(text, centreX - BlockTextWidth(text, 1) / 2, top, 1, [this, index](int x, int y) { Put(x, y, index); });
  }
};

// A standing figure and a mount, lifted by `lift` rows in the second frame, with a flag then.
void DrawTroop(CPicture& p, int branch, int frame) {
  const u8 colour = branch < 0 ? kOutline : static_cast<u8>(kSpriteFirstColour + branch % kSpriteColourCount);
  const int lift = frame;  // the second frame stands two rows taller in its rectangle
  const int base = p.height - 1;
  // The mount's body and legs.
  p.Fill(4, base - 18, p.width - 16, 10, colour);
  for (int leg = 0; leg < 4; ++leg) p.Fill(6 + leg * (p.width - 22) / 3, base - 8 + lift, 3, 8 - lift, kOutline);
  p.Fill(p.width - 14, base - 24 + lift, 8, 8, colour);  // the head
  // The rider.
  const int riderX = p.width / 2 - 6;
  p.Fill(riderX, base - 34 - lift, 12, 16 + lift, colour);
  p.Fill(riderX + 2, base - 42 - lift, 8, 8, kLight);
  // The lance, and in the second frame the flag on it.
  p.Fill(riderX + 14, 0, 2, base - 18, kOutline);
  if (frame != 0) p.Fill(riderX + 16, 1, 10, 6, kRed);
  p.Text(branch < 0 ? "-" : std::to_string(branch), p.width / 2 - 12, base - 16, kLight);
}

void DrawEmblem(CPicture& p, int rank) {
  const int cx = p.width / 2;
  const int cy = p.height / 2;
  const int r = (p.height < p.width ? p.height : p.width) / 2 - 1;
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) {
      const int d = x * x + y * y;
      if (d <= r * r) p.Put(cx + x, cy + y, d >= (r - 2) * (r - 2) ? kOutline : kGold);
    }
  p.Text(std::to_string(rank + 1), cx, cy - 3, kOutline);
}

// The grid cell's background (0) and the troops' ground (1): a framed field.
void DrawGround(CPicture& p, int k) {
  p.Fill(0, 0, p.width, p.height, k == 0 ? kPaper : kField);
  p.Fill(0, 0, p.width, 1, kOutline);
  p.Fill(0, 0, 1, p.height, kOutline);
}

// A culture group's building: a hall under a roof of the group's colour, its number on it.
void DrawCultureGroup(CPicture& p, int group) {
  const u8 colour = static_cast<u8>(kSpriteFirstColour + (group * 3 + 2) % kSpriteColourCount);
  const int base = p.height - 1;
  p.Fill(10, base - 36, p.width - 20, 36, kLight);
  for (int row = 0; row < 24; ++row) p.Fill(4 + row, base - 60 + row, p.width - 8 - 2 * row, 1, colour);
  p.Fill(p.width / 2 - 6, base - 18, 12, 18, kOutline);
  p.Text(std::to_string(group), p.width / 2, base - 32, kOutline);
}

// The evaluation panel's ground: paper in a double frame.
void DrawPanel(CPicture& p) {
  p.Fill(0, 0, p.width, p.height, kPaper);
  for (int inset : {0, 3}) {
    p.Fill(inset, inset, p.width - 2 * inset, 1, kOutline);
    p.Fill(inset, p.height - 1 - inset, p.width - 2 * inset, 1, kOutline);
    p.Fill(inset, inset, 1, p.height - 2 * inset, kOutline);
    p.Fill(p.width - 1 - inset, inset, 1, p.height - 2 * inset, kOutline);
  }
}

}  // namespace

std::vector<u8> ArmGroupImage() {
  std::vector<u8> image(ArmGroupFileSize(), 0);
  for (int k = 0; k < kArmGroupPictureCount; ++k) {
    const CArmGroupEntry& e = *ArmGroupEntry(k);
    CPicture p{std::vector<u8>(e.Size(), 0), e.width, e.height};
    if (k < 2)
      DrawGround(p, k);
    else if (k < kArmGroupFirstEmblem)
      DrawTroop(p, k / 2 - 1, k % 2);
    else if (k < kArmGroupFirstCulturePicture)
      DrawEmblem(p, k - kArmGroupFirstEmblem);
    else if (k < kArmGroupPanelPicture)
      DrawCultureGroup(p, k - kArmGroupFirstCulturePicture);
    else
      DrawPanel(p);
    std::memcpy(image.data() + e.offset, p.pixels.data(), p.pixels.size());
  }
  return image;
}

bool WriteArmGroupFile(const std::string& folder) {
  const std::vector<u8> image = ArmGroupImage();
  return WriteFileReplacingAtPath(folder + "/" + kArmGroupFileName, image.data(), image.size()) != FALSE;
}
