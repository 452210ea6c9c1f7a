// Stand-ins for the document's pictures until the document reads its picture sheets: each
// picture is drawn from its number, so that two faces differ and a test can tell them apart;
// the face cells go through a table tests may replace.
#include "app/frame/Tarvas3Doc.h"

#include <cstring>
#include <vector>

#include "framework/pictures/DIB.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

constexpr u32 kNoFace = 617;

CDIB* NewPicture(int width, int height, u32 number, bool woman, bool face = true) {
  std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = width;
  info->bmiHeader.biHeight = height;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 8;
  info->bmiHeader.biClrUsed = 256;
  RGBQUAD* colours = info->bmiColors;
  for (int i = 0; i < 256; ++i) colours[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  // 1 the ground (from the number), 2 the skin, 3 the hair, 4 the eyes and the frame.
  colours[1] = RGBQUAD{static_cast<BYTE>(60 + number * 37 % 160), static_cast<BYTE>(60 + number * 71 % 160),
                       static_cast<BYTE>(60 + number * 13 % 160), 0};
  colours[2] = RGBQUAD{150, 190, 230, 0};
  colours[3] = woman ? RGBQUAD{30, 40, 90, 0} : RGBQUAD{20, 20, 30, 0};
  colours[4] = RGBQUAD{0, 0, 0, 0};
  auto* picture = new CDIB;
  if (!picture->CreateLike(info, width, -height, 1)) {
    delete picture;
    return nullptr;
  }
  if (!face) {
    // A scene: the ground with stripes of the number's slant, in a frame.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (BYTE* p = picture->GetPixelAddress(x, y))
          *p = (x == 0 || y == 0 || x == width - 1 || y == height - 1) ? 4 : ((x + static_cast<int>(number % 5 + 1) * y) / 12) % 3 == 0 ? 2 : 1;
    return picture;
  }
  const int cx = width / 2, cy = height / 2 + height / 16;
  const int rx = width / 3, ry = height / 3;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      BYTE* p = picture->GetPixelAddress(x, y);
      if (p == nullptr) continue;
      const int dx = x - cx, dy = y - cy;
      if (x == 0 || y == 0 || x == width - 1 || y == height - 1) *p = 4;
      else if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry) *p = dy < -ry / 2 ? 3 : 2;
      else if (woman && dy > -ry && dy < ry / 2 && (dx < -rx + 2 || dx > rx - 2) && dx * dx < (rx + 6) * (rx + 6)) *p = 3;
    }
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) {
      if (BYTE* p = picture->GetPixelAddress(cx - rx / 2 + i, cy - ry / 6 + j)) *p = 4;
      if (BYTE* p = picture->GetPixelAddress(cx + rx / 2 + i, cy - ry / 6 + j)) *p = 4;
    }
  // The number in dots along the bottom: one dot a bit, so that every face differs.
  for (int bit = 0; bit < 10; ++bit)
    if (number & (1u << bit))
      if (BYTE* p = picture->GetPixelAddress(4 + bit * 5, height - 5)) *p = 4;
  return picture;
}

}  // namespace

CDIB* CTarvas3Doc::CreateFaceImageOf(u32 face) { return NewPicture(64, 80, face, false); }

CDIB* CTarvas3Doc::CreateWomanFaceImageOf(u32 face) { return NewPicture(64, 80, face, true); }

CDIB* CTarvas3Doc::CreateFaceImage(CGeneral* person) {
  return CreateFaceImageOf(person != nullptr ? person->Face() : kNoFace);
}

CDIB* CTarvas3Doc::CreateWomanFaceImage(CWife* consort) {
  return consort != nullptr ? CreateWomanFaceImageOf(consort->Face()) : nullptr;
}

CDIB* CTarvas3Doc::CreateDaughterFaceImage(CDaughter* daughter) {
  return daughter != nullptr ? CreateWomanFaceImageOf(160) : nullptr;
}

CDIB* CTarvas3Doc::CreateEventPicture(int kind) { return NewPicture(280, 160, static_cast<u32>(700 + kind), false, false); }

namespace {

bool NoFace(CGeneral*, u8*) { return false; }
bool NoWomanFace(CWife*, u8*) { return false; }

}  // namespace

CFaceCellServices g_FaceCellServices = {NoFace, NoWomanFace};

void ResetFaceCellServices() { g_FaceCellServices = CFaceCellServices{NoFace, NoWomanFace}; }

bool CTarvas3Doc::ReadFaceCell(CGeneral* person, u8* destination) {
  return g_FaceCellServices.m_readFaceCell(person, destination);
}

bool CTarvas3Doc::ReadWomanFaceCell(CWife* consort, u8* destination) {
  return g_FaceCellServices.m_readWomanFaceCell(consort, destination);
}

// ---- the sprite block, until the document reads "MainCG.zd" ----

#include <cstdlib>
#include <string>
#include <vector>

#include "app/map/MapSprites.h"
#include "framework/data/DataFile.h"

namespace {

// Read once for each data folder the program is given.
const u8* ReadSpriteBlockOnce() {
  static std::vector<u8> s_block;
  static std::string s_folder;
  static bool s_tried = false;
  const char* folder = std::getenv("TARVAS3_DATA");
  const std::string now = folder != nullptr ? folder : "";
  if (!s_tried || now != s_folder) {
    s_tried = true;
    s_folder = now;
    s_block.clear();
    HANDLE file = INVALID_HANDLE_VALUE;
    if (OpenFileByMode(&file, "MainCG.zd", 0)) {
      s_block.assign(kMapSpriteBlockSize, 0);
      if (ReadFileBytes(file, s_block.data(), kMapSpriteBlockSize) != kMapSpriteBlockSize) s_block.clear();
      CloseFileHandle(file);
    }
  }
  return s_block.empty() ? nullptr : s_block.data();
}

}  // namespace

CSpriteBlockServices g_SpriteBlockServices = {ReadSpriteBlockOnce};

void ResetSpriteBlockServices() { g_SpriteBlockServices = CSpriteBlockServices{ReadSpriteBlockOnce}; }

const u8* CTarvas3Doc::SpriteBlock() { return g_SpriteBlockServices.m_spriteBlock(); }
