// Buffered pictures (CBufferedDIB read from a file its owner keeps open, as the document keeps
// it): the window is resized and scrolled the way a view moves over the map, and after every
// move each pixel of the window must be the picture's, as a plain read of the whole picture
// gives it; copies out of the window must match copies out of the picture.
//
// Input: 16 bytes of moves, then the BMP file. Moves: the window's width and height (modulo the
// picture's, plus one), then seven scrolls (dx, dy as signed bytes).
#include "framework/pictures/BufferedDIB.h"
#include "framework/pictures/dib_bmp.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void CheckWindow(const CBufferedDIB& image, const CDIB& picture) {
  RECT w;
  image.GetRect(&w);
  FuzzCheck(w.left >= 0 && w.top >= 0 && w.right <= picture.GetWidth() && w.bottom <= picture.GetHeight() &&
                w.left < w.right && w.top < w.bottom,
            "the window lies inside the picture");
  for (int y = w.top; y < w.bottom; ++y) {
    for (int x = w.left; x < w.right; ++x) {
      FuzzCheck(PixelOf(image, x, y) == PixelOf(picture, x, y), "a window pixel is the picture's");
    }
  }
  FuzzCheck(image.GetPixelAddress(w.right, w.top) == nullptr && image.GetPixelAddress(w.left, w.bottom) == nullptr,
            "nothing outside the window has an address");
  // A copy out of the window, with the part outside it clipped away, matches one out of the picture.
  CDIB fromWindow;
  CDIB fromPicture;
  const int width = w.right - w.left + 4;
  const int height = w.bottom - w.top + 4;
  if (!MakeImage(&fromWindow, width, height, 24, 0x010203) || !MakeImage(&fromPicture, width, height, 24, 0x010203)) {
    return;
  }
  CDIB& source = const_cast<CDIB&>(picture);
  const_cast<CBufferedDIB&>(image).Blit(&fromWindow, 0, 0, width, height, w.left - 2, w.top - 2, CDIB::kNoKey);
  source.Blit(&fromPicture, 2, 2, w.right - w.left, w.bottom - w.top, w.left, w.top, CDIB::kNoKey);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      FuzzCheck(PixelOf(fromWindow, x, y) == PixelOf(fromPicture, x, y), "a copy out of the window is the picture's");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A small screen, so that small pictures are larger than their window.
  FuzzStartHeadless(24, 16);
  if (size < 16) return 0;
  CFuzzBytes moves(data, 16);
  const std::uint8_t* bmp = data + 16;
  const UINT bmpSize = static_cast<UINT>(size - 16);

  CDIB picture;
  CMemFile pictureFile(bmp, bmpSize);
  const bool whole = picture.Read(&pictureFile) != FALSE;
  CMemFile file(bmp, bmpSize);
  CBufferedDIB image;
  const bool buffered = image.Read(&file) != FALSE;
  FuzzCheck(whole == buffered, "a buffered read takes the pictures a plain read takes");
  if (!buffered) {
    FuzzCheck(image.IsEmpty() && image.GetFile() == nullptr, "a refused picture leaves the image empty");
    return 0;
  }
  FuzzCheck(image.GetFile() == &file, "the image reads its owner's file");
  CheckWindow(image, picture);

  const SIZE window{1 + moves.U8() % picture.GetWidth(), 1 + moves.U8() % picture.GetHeight()};
  FuzzCheck(image.SetBufferSize(window) != FALSE, "a window that fits can be had");
  CheckWindow(image, picture);
  for (int i = 0; i < 7; ++i) {
    const int dx = static_cast<std::int8_t>(moves.U8());
    const int dy = static_cast<std::int8_t>(moves.U8());
    RECT before;
    image.GetRect(&before);
    if (!image.ScrollBuffer(dx, dy)) {
      RECT after;
      image.GetRect(&after);
      FuzzCheck(EqualRect(&before, &after) != FALSE, "a refused scroll keeps the window");
    }
    CheckWindow(image, picture);
  }
  for (const POINT far : {POINT{0x7FFFFFFF, 0}, POINT{0, -0x7FFFFFFF - 1}, POINT{-0x7FFFFFFF - 1, 0x7FFFFFFF}}) {
    FuzzCheck(image.ScrollBuffer(far.x, far.y) == FALSE, "a far scroll is refused");
  }
  CheckWindow(image, picture);
  return 0;
}
