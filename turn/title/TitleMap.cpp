/*
 * Supplies the title dialogs with their map picture and with face pixels. The map is built as a
 * top-down 8-bit image: the rows of "MidMap.bmp" are copied in, or a blank picture takes their
 * place, and the checker is drawn over either one. Faces go through a replaceable reader table,
 * whose default entry asks the open document for the image and copies its rows out.
 */
#include "turn/title/TitleMap.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/frame/Tarvas3Doc.h"
#include "framework/pictures/Canvas8.h"
#include "framework/pictures/DIB.h"
#include "world/World.h"

namespace {

constexpr int kFaceWidth = 64;
constexpr int kFaceHeight = 80;

// The size is checked before the copy because the destination has room for exactly 64 x 80 = 5120
// bytes. The height may be negative for a top-down image, hence the absolute value. A row that
// can't be reached ends the copy with false, and the rows already written stay in the destination.
bool ReadDocumentFace(u32 face, u8* destination) {
  CTarvas3Doc* doc = g_World.DocumentField();
  if (doc == nullptr || destination == nullptr) return false;
  CDIB* image = doc->CreateFaceImageOf(face);
  if (image == nullptr) return false;
  bool read = image->GetWidth() == kFaceWidth && std::abs(image->GetHeight()) == kFaceHeight;
  for (int y = 0; read && y < kFaceHeight; ++y) {
    const BYTE* row = image->GetPixelAddress(0, y);
    if (row == nullptr) {
      read = false;
      break;
    }
    std::memcpy(destination + static_cast<std::size_t>(y) * kFaceWidth, row, kFaceWidth);
  }
  // Reached on failure too, so the image's reference is given back on every path after its
  // creation.
  image->Release();
  return read;
}

const CTitleFaceServices kDefaultTitleFaceServices = {ReadDocumentFace};

// A black picture of the map's size: the colours of the panels at 184 and 223, greys elsewhere.
CDIB* BlankMapPicture() {
  // BITMAPINFO declares a single colour entry, so the buffer is sized by hand for the header and
  // all 256 colours.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* header = reinterpret_cast<BITMAPINFO*>(info.data());
  header->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header->bmiHeader.biWidth = kTitleMapWidth;
  header->bmiHeader.biHeight = kTitleMapHeight;
  header->bmiHeader.biPlanes = 1;
  header->bmiHeader.biBitCount = 8;
  header->bmiHeader.biClrUsed = 256;
  for (int i = 0; i < 256; ++i) {
    const BYTE v = static_cast<BYTE>(i);
    header->bmiColors[i] = RGBQUAD{v, v, v, 0};
  }
  // RGBQUAD lists blue, green, red: this is red 244, green 232, blue 196.
  header->bmiColors[kPanelFillColour] = RGBQUAD{196, 232, 244, 0};
  header->bmiColors[kTitleCheckerColour] = RGBQUAD{24, 40, 72, 0};
  auto image = std::make_unique<CDIB>();
  if (!image->CreateLike(header, kTitleMapWidth, -kTitleMapHeight, 0)) return nullptr;
  return image.release();
}

}  // namespace

CTitleFaceServices g_TitleFaceServices = kDefaultTitleFaceServices;

void ResetTitleFaceServices() { g_TitleFaceServices = kDefaultTitleFaceServices; }

bool ReadTitleFace(u32 face, u8* destination) {
  return g_TitleFaceServices.m_readFace != nullptr && g_TitleFaceServices.m_readFace(face, destination);
}

CDIB* CreateTitleMapPicture(bool checker) {
  CDIB file;
  std::unique_ptr<CDIB> image;
  if (file.LoadFromFile("MidMap.bmp") && file.GetBitCount() == 8 && file.GetWidth() > 0) {
    const int width = file.GetWidth();
    const int height = std::abs(file.GetHeight());
    image = std::make_unique<CDIB>();
    if (image->CreateLike(file.GetHeader(), width, -height, 0)) {
      for (int y = 0; y < height; ++y) {
        const BYTE* from = file.GetPixelAddress(0, y);
        BYTE* to = image->GetPixelAddress(0, y);
        // Only the pixels of the row are copied, so the padding at the end of a row doesn't
        // matter.
        if (from != nullptr && to != nullptr) std::memcpy(to, from, static_cast<std::size_t>(width));
      }
    } else {
      // Dropping the half-made image lets the blank picture below take over, as it does for a
      // missing file.
      image.reset();
    }
  }
  if (!image) image.reset(BlankMapPicture());
  if (!image) return nullptr;
  if (checker) {
    // The canvas over the image's rows: a top-down 8-bit image's stride is the canvas's.
    CCanvas8 canvas(static_cast<s16>(image->GetWidth()), static_cast<s16>(std::abs(image->GetHeight())),
                    image->GetBits());
    // One byte per pixel: 8 x 4 = 32.
    u8 pattern[32];
    MakeCheckerPattern(8, 4, pattern, kTitleCheckerColour);
    canvas.FillPattern(0, 0, canvas.m_nWidth, canvas.m_nHeight, pattern, 1);
  }
  image->OnChanged();
  // Until here the unique_ptr owns the image; the caller gets it with this reference and gives it
  // back with Release.
  image->AddRef();
  return image.release();
}
