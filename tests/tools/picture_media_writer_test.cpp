// The generator's pictures and media: the map picture in the tile grid's cell order with each
// land type's colour, the title and logo pictures, the movies as the movie decoder reads them,
// the effects' distinct tones.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "framework/pictures/DIB.h"
#include "platform/files/Files.h"
#include "platform/movie/MovieDecoder.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/MediaWriter.h"
#include "tools/datagen/pictures/PictureWriter.h"
#include "world/map/MapCell.h"

namespace {

u32 Read32(const std::vector<u8>& b, std::size_t at) {
  return static_cast<u32>(b[at]) | (static_cast<u32>(b[at + 1]) << 8) | (static_cast<u32>(b[at + 2]) << 16) |
         (static_cast<u32>(b[at + 3]) << 24);
}

TEST(PictureWriterTest, TheMapPictureIsTheGridsCellsWithEachCellInItsLandsColour) {
  const CGeneratedMap map = GenerateMap();
  const std::vector<u8> pixels = LargeMapPixels(map);
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kLargeMapWidth) * kLargeMapHeight);
  // The middle of each cell's diamond has its land type's colour, unless a river runs there.
  int checked = 0;
  for (int y = 0; y < kMapHeight; y += 7)
    for (int x = 0; x < kMapWidth - 1; x += 5) {
      const u8 land = map.land[map.Index(x, y)];
      if (land >= kLandTypeFirstRiver && land <= kLandTypeLastRiver) continue;
      const int px = (2 * x + (y & 1)) * 32 + 32;
      const int py = 16 * y + 16;
      EXPECT_EQ(pixels[static_cast<std::size_t>(py) * kLargeMapWidth + px + 8], MapLandColourIndex(land)) << x << "," << y;
      ++checked;
    }
  EXPECT_GT(checked, 1000);
  const std::vector<u8> file = LargeMapImage(pixels);
  ASSERT_EQ(file.size(), 1078u + pixels.size());
  EXPECT_EQ(Read32(file, 18), static_cast<u32>(kLargeMapWidth));
  EXPECT_EQ(Read32(file, 22), static_cast<u32>(kLargeMapHeight));
  EXPECT_EQ(Read32(file, 10), 1078u);
  // Cell (column 3, row 2) of the grid: its bottom row first, 320 bytes a row.
  const std::size_t cell = 2 * 50 + 3;
  const std::size_t first = 1078 + cell * kLargeMapCellWidth * kLargeMapCellHeight;
  const std::size_t bottom = static_cast<std::size_t>(2 * kLargeMapCellHeight + kLargeMapCellHeight - 1) * kLargeMapWidth +
                             3 * kLargeMapCellWidth;
  EXPECT_EQ(std::memcmp(&file[first], &pixels[bottom], kLargeMapCellWidth), 0);
}

TEST(PictureWriterTest, TheTitleAndLogoAre8BitPicturesWithTheNameInTheMiddle) {
  for (const std::vector<u8>& image : {TitlePictureImage(), ClosingPictureImage()}) {
    CDIB picture;
    ASSERT_TRUE(picture.LoadFromMemory(image.data(), static_cast<DWORD>(image.size())));
    EXPECT_EQ(picture.GetWidth(), 640);
    EXPECT_EQ(std::abs(picture.GetHeight()), 480);
    EXPECT_EQ(picture.GetBitCount(), 8);
    // The letters' colour shows along the middle row, never in the corners.
    int letters = 0;
    for (int x = 0; x < 640; ++x) {
      DWORD v = 0;
      ASSERT_TRUE(picture.GetPixelValue(x, 240, &v));
      letters += v == 200 ? 1 : 0;
    }
    EXPECT_GT(letters, 100);
    DWORD corner = 0, other = 0;
    ASSERT_TRUE(picture.GetPixelValue(0, 0, &corner));
    ASSERT_TRUE(picture.GetPixelValue(0, 479, &other));
    EXPECT_EQ(corner, other);  // the field around a centred picture matches its edges
  }
}

TEST(MediaWriterTest, TheMovieDecodesToItsNumberedFramesWithItsTone) {
  char root[] = "/tmp/tarvas3-media-XXXXXX";
  ASSERT_NE(mkdtemp(root), nullptr);
  CMovieSpec spec;
  spec.frames = 4;
  const std::vector<u8> avi = AviMovieImage(spec);
  const std::string path = std::string(root) + "/Op.avi";
  ASSERT_TRUE(WriteFileReplacingAtPath(path, avi.data(), avi.size()));
  CMovieDecoder decoder;
  std::size_t sound = 0;
  decoder.SetSoundSink([&](const std::int16_t*, std::size_t frames, std::int64_t) { sound += frames; });
  ASSERT_TRUE(decoder.Open(path, 22050, 1));
  EXPECT_EQ(decoder.Width(), 320);
  EXPECT_EQ(decoder.Height(), 240);
  EXPECT_EQ(decoder.FrameMs(), 200);
  EXPECT_TRUE(decoder.HasSound());
  int frames = 0;
  CMovieDecoder::Frame frame;
  std::set<std::vector<std::uint32_t>> distinct;
  while (decoder.Next(&frame) == CMovieDecoder::Step::kFrame) {
    ++frames;
    EXPECT_EQ(frame.pixels[0], 0x202860u);  // the background
    distinct.insert(frame.pixels);
  }
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(distinct.size(), 4u);  // each frame shows its own number
  EXPECT_GT(sound, 0u);
  EXPECT_EQ(decoder.DroppedFrames(), 0);
  std::filesystem::remove_all(root);
}

TEST(MediaWriterTest, EveryEffectIsAToneOfItsOwn) {
  std::set<int> pitches;
  for (int n = 0; n < kEffectCount; ++n) pitches.insert(EffectToneHz(n));
  EXPECT_EQ(pitches.size(), static_cast<std::size_t>(kEffectCount));
  const std::vector<u8> wave = WaveToneImage(22050, 440, 250);
  EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wave.begin() + 8, wave.begin() + 12), "WAVE");
  EXPECT_EQ(Read32(wave, 40), 22050u * 250 / 1000 * 2);  // the data chunk's size
}

}  // namespace
