/*
 * Checks the fixed directory of the army group pictures and the reader that takes them from a data
 * file. The directory tests need no file: they walk the entries and the numbering of troops and
 * emblems. The fixture gives each reader test an empty temporary folder as the data folder, into
 * which Write puts a whole image, a shortened one, or nothing. The reader is then asked for raw
 * pixels and for drawing on canvases, and must report what it could not read.
 */
#include "dialogs/reports/ArmGroupFile.h"
#include "dialogs/reports/ArmGroupPanels.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/pictures/Canvas8.h"
#include "tools/datagen/pictures/ArmGroupWriter.h"

namespace {

class ArmGroupFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name into this buffer, so it has to be a writable array ending in
    // six X characters.
    char folder[] = "/tmp/tarvas3-armgroup-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    m_folder = folder;
    setenv("TARVAS3_DATA", m_folder.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TARVAS3_DATA");
    // With an error code given, a failed removal is not thrown out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  void Write(const std::vector<u8>& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a test opens it.
    std::ofstream(m_folder + "/" + kArmGroupFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string m_folder;
};

TEST(ArmGroupDirectory, PicturesLieBackToBackInsideTheirCanvases) {
  u32 end = 0;
  for (int k = 0; k < kArmGroupPictureCount; ++k) {
    const CArmGroupEntry* e = ArmGroupEntry(k);
    ASSERT_NE(e, nullptr);
    // Each offset must equal the sum of all sizes before it, which rules out both gaps and
    // overlaps.
    EXPECT_EQ(e->offset, end) << k;
    end += e->Size();
    // The grid cell's background, the troops' cells, the emblems, the culture pictures, the panel.
    const s32 canvasWidth = k == kArmGroupPanelPicture              ? 240
                            : k >= kArmGroupFirstCulturePicture     ? 80
                            : k >= kArmGroupFirstEmblem             ? kArmGroupEmblemSize
                                                                    : kArmGroupFrameShift;
    // The ranges are tested from the highest first index down, since each test has no upper bound;
    // in another order an earlier range would swallow the later ones.
    const s32 canvasHeight = k == 0 || k == kArmGroupPanelPicture   ? 96
                             : k >= kArmGroupFirstCulturePicture    ? 80
                             : k >= kArmGroupFirstEmblem            ? kArmGroupEmblemSize
                                                                    : kArmGroupTroopHeight;
    EXPECT_GE(e->x, 0);
    EXPECT_GE(e->y, 0);
    EXPECT_LE(e->x + e->width, canvasWidth) << k;
    EXPECT_LE(e->y + e->height, canvasHeight) << k;
  }
  EXPECT_EQ(ArmGroupFileSize(), end);
  EXPECT_EQ(end, 286784u);
  EXPECT_EQ(ArmGroupEntry(2)->offset, 16896u);
  // The panel is the last picture: 263744 + 240 * 96 = 286784, the size of the file.
  EXPECT_EQ(ArmGroupEntry(kArmGroupPanelPicture)->offset, 263744u);
  EXPECT_EQ(ArmGroupEntry(-1), nullptr);
  EXPECT_EQ(ArmGroupEntry(kArmGroupPictureCount), nullptr);
}

TEST(ArmGroupDirectory, PictureNumbers) {
  struct Case {
    int branch, frame, picture;
  } const cases[] = {{0, 0, 2}, {0, 1, 3}, {5, 0, 12}, {23, 1, 49}, {24, 0, 2}, {-1, 1, 3}};
  // The number is 2 + 2 * branch + frame, so branch 23, frame 1 gives 49. A branch outside 0 to 23
  // counts as branch 0: 24 gives 2, and -1 with frame 1 gives 3.
  for (const Case& c : cases) EXPECT_EQ(ArmGroupTroopPicture(c.branch, c.frame), c.picture) << c.branch;
  EXPECT_EQ(ArmGroupEmblemPicture(0), 50);
  EXPECT_EQ(ArmGroupEmblemPicture(4), 54);
  // Emblems start at 50, and a number past the last one stays at 54.
  EXPECT_EQ(ArmGroupEmblemPicture(9), 54);
  EXPECT_EQ(ArmGroupEntry(2)->x, 28);
  EXPECT_EQ(ArmGroupEntry(3)->height, 46);
  EXPECT_EQ(ArmGroupEntry(50)->width, 40);
}

TEST_F(ArmGroupFileTest, ReadsAndDrawsThePicturesOfTheGeneratedFile) {
  const std::vector<u8> image = ArmGroupImage();
  ASSERT_EQ(image.size(), ArmGroupFileSize());
  Write(image);
  CArmGroupFile file;
  ASSERT_TRUE(file.Open());
  std::vector<u8> pixels;
  // Picture 12 is frame 0 of branch 5, the same branch that is drawn below.
  ASSERT_TRUE(file.Read(12, &pixels));
  const CArmGroupEntry& e = *ArmGroupEntry(12);
  EXPECT_EQ(std::vector<u8>(image.begin() + e.offset, image.begin() + e.offset + e.Size()), pixels);

  CCanvas8 troop(kArmGroupTroopWidth, kArmGroupTroopHeight);
  // The result is the number of frames drawn, here both.
  EXPECT_EQ(file.DrawTroop(5, &troop), 2);
  // Each frame lands in its own half, transparent pixels left as they were.
  int left = 0, right = 0;
  for (s16 y = 0; y < kArmGroupTroopHeight; ++y)
    for (s16 x = 0; x < kArmGroupTroopWidth; ++x)
      if (*troop.PixelAddress(x, y) != 0) ++(x < kArmGroupFrameShift ? left : right);
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
  CCanvas8 emblem(kArmGroupEmblemSize, kArmGroupEmblemSize);
  EXPECT_TRUE(file.DrawEmblem(2, &emblem));
  // The corner is transparent in the picture and keeps the canvas's 0, while a point well inside
  // is painted.
  EXPECT_EQ(*emblem.PixelAddress(0, 0), 0);
  EXPECT_NE(*emblem.PixelAddress(8 + 20, 12 + 18), 0);
  ASSERT_TRUE(ReadArmGroupPicture(54, &pixels));
  EXPECT_EQ(pixels.size(), ArmGroupEntry(54)->Size());
}

TEST_F(ArmGroupFileTest, APictureNotWhollyInAShortFileIsNotDrawn) {
  std::vector<u8> image = ArmGroupImage();
  const CArmGroupEntry& cut = *ArmGroupEntry(3);
  image.resize(cut.offset + cut.Size() - 1);  // picture 3 lacks its last byte
  Write(image);
  CArmGroupFile file;
  ASSERT_TRUE(file.Open());
  std::vector<u8> pixels{1, 2};
  EXPECT_TRUE(file.Read(2, &pixels));
  // A failed read also empties the buffer, so the pixels of picture 2 from the call before cannot
  // be taken for picture 3.
  EXPECT_FALSE(file.Read(3, &pixels));
  EXPECT_TRUE(pixels.empty());
  EXPECT_FALSE(file.Read(54, &pixels));
  CCanvas8 troop(kArmGroupTroopWidth, kArmGroupTroopHeight);
  // Branch 0 uses pictures 2 and 3. Only the first is complete, so one frame is drawn and the
  // right half stays untouched.
  EXPECT_EQ(file.DrawTroop(0, &troop), 1);
  for (s16 y = 0; y < kArmGroupTroopHeight; ++y)
    for (s16 x = kArmGroupFrameShift; x < kArmGroupTroopWidth; ++x) ASSERT_EQ(*troop.PixelAddress(x, y), 0);
  CCanvas8 emblem(kArmGroupEmblemSize, kArmGroupEmblemSize);
  EXPECT_FALSE(file.DrawEmblem(0, &emblem));
  EXPECT_FALSE(file.Read(kArmGroupPictureCount, &pixels));
}

TEST_F(ArmGroupFileTest, AMissingFileReadsNothing) {
  CArmGroupFile file;
  EXPECT_FALSE(file.Open());
  std::vector<u8> pixels;
  // Reading and drawing after a failed Open must simply return false.
  EXPECT_FALSE(file.Read(2, &pixels));
  CCanvas8 emblem(kArmGroupEmblemSize, kArmGroupEmblemSize);
  EXPECT_FALSE(file.DrawEmblem(0, &emblem));
  EXPECT_FALSE(ReadArmGroupPicture(2, &pixels));
}

}  // namespace
