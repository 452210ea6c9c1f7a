// Stand-ins for the document's face sheets until the document reads them.
#include "app/frame/Tarvas3Doc.h"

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
