/*
 * Works out the page pixel by pixel from the distances to the nearest edges, wraps it as a BMP in
 * the map palette and saves it.
 */
#include "tools/datagen/pictures/ReportWriter.h"

#include "platform/files/Files.h"
#include "tools/datagen/pictures/PictureWriter.h"

namespace {

constexpr int kWidth = 752;
constexpr int kHeight = 432;
constexpr int kCorner = 12;

}  // namespace

std::vector<u8> ChroniclePageImage() {
  std::vector<u8> pixels(static_cast<std::size_t>(kWidth) * kHeight, 184);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Distances to the nearer side and the nearer top or bottom edge, so one set of tests serves
      // all four corners: row 0 loses x 0..11, row 1 loses x 0..10.
      const int dx = x < kWidth / 2 ? x : kWidth - 1 - x;
      const int dy = y < kHeight / 2 ? y : kHeight - 1 - y;
      u8& p = pixels[static_cast<std::size_t>(y) * kWidth + x];
      if (dx + dy < kCorner) p = 0;
      else if (dx < 6 || dy < 6 || dx + dy < kCorner + 4) p = 223;
      else if ((dx == 10 || dy == 10) && dx >= 10 && dy >= 10) p = 223;
    }
  return Bmp8Image(kWidth, kHeight, pixels, MapPalette());
}

bool WriteReportPictures(const std::string& folder) {
  const std::vector<u8> image = ChroniclePageImage();
  return WriteFileReplacingAtPath(folder + "/CHRONICL.bmp", image.data(), image.size()) != FALSE;
}
