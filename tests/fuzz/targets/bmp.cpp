// BMP pictures (CDIB::Read, from memory as the resources are read): a picture read is copied
// into images of every depth, with and without a colour key and at clipped places, drawn onto
// a device context, and written and read back unchanged.
#include <vector>

#include "framework/pictures/DIB.h"
#include "framework/pictures/dib_bmp.h"
#include "platform/gdi/Dc.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Size and depth are compared first, so the loops ask PixelOf only for coordinates that both
// images have.
bool SamePixels(const CDIB& a, const CDIB& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetBitCount() != b.GetBitCount()) {
    return false;
  }
  for (int y = 0; y < a.GetHeight(); ++y) {
    for (int x = 0; x < a.GetWidth(); ++x) {
      if (PixelOf(a, x, y) != PixelOf(b, x, y)) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzStartHeadless();
  CDIB image;
  if (!image.LoadFromMemory(data, static_cast<DWORD>(size))) {
    FuzzCheck(image.IsEmpty(), "a refused picture leaves the image empty");
    return 0;
  }
  const int width = image.GetWidth();
  const int height = image.GetHeight();

  // The key is the value of the picture's own pixel at (0, 0), so the keyed copies below have at
  // least one pixel that matches it.
  DWORD key = 0;
  image.GetPixelValue(0, 0, &key);
  const POINT places[] = {{0, 0}, {-3, 2}, {5, -4}, {width / 2, height / 2}};
  for (int bits : {4, 8, 16, 24}) {
    CDIB target;
    if (!MakeImage(&target, 24, 20, bits, 1)) continue;
    for (const POINT& at : places) {
      image.Blit(&target, at.x, at.y, width, height, 0, 0, CDIB::kNoKey);
      // The source start moves with the place: at (-3, 2) it asks for width + 3 columns from
      // column -3, at (5, -4) for width - 5 from column 5, which is zero or less for a picture up
      // to 5 wide. Starting at row 1 with the full height also runs one row past the picture.
      image.Blit(&target, at.x, at.y, width - at.x, height, at.x, 1, static_cast<LONG>(key));
    }
  }
  image.SetWeights(100, 155);
  CDIB blended;
  if (MakeImage(&blended, 16, 16, 24, 0x808080)) image.Blit(&blended, 0, 0, width, height, 0, 0, CDIB::kNoKey);
  // Each pair of weights adds up to 255; this one replaces the blend's before the picture is drawn
  // and copied below.
  image.SetWeights(0, 255);

  CDIB screen;
  if (MakeImage(&screen, 32, 24, 24)) {
    if (CDC* dc = screen.GetMemoryDC(nullptr)) {
      image.Draw(dc, 3, -2);
      // The bits are fetched while the device context is still held.
      screen.GetBitsFromBitmap();
      screen.ReleaseMemoryDC();
    }
  }

  CMemFile out;
  FuzzCheck(image.Write(&out) != FALSE, "a picture read can be written");
  CDIB again;
  FuzzCheck(again.LoadFromMemory(out.GetData().data(), static_cast<DWORD>(out.GetData().size())) != FALSE,
            "a picture written can be read");
  FuzzCheck(SamePixels(image, again), "a picture written and read back is unchanged");
  CDIB copy;
  // The pixels are compared only once the copy has succeeded.
  FuzzCheck(copy.CopyFrom(&image) != FALSE && SamePixels(image, copy), "a copy is the picture");
  return 0;
}
