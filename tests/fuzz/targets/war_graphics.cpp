// The battle's picture packs ("WLandCG.zd", "WHurdCG.zd", "WInstCG.zd", "WMarkCG.zd",
// "WCorpsCG.zd"): the first byte chooses the pack the rest replaces, the others stay plain
// packs the target writes (a backdrop, tiles and obstacles of one colour, empty sprite packs).
// The field picture is composed and every sprite of every kind requested; a sprite given must
// lie inside the sizes its entry can hold.
#include "tests/fuzz/FuzzSupport.h"

#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/field/WarGeometry.h"
#include "battle/screen/WarGraphics.h"
#include "world/World.h"

namespace {

const char* const kPacks[] = {kWarLandPack, kWarObstaclePack, kWarInstallationPack, kWarMarkPack, kWarCorpsPack};
constexpr int kPackCount = 5;

// A pack of count entries of the size, every byte the fill.
std::vector<u8> PlainPack(u32 count, u32 size, u8 fill) {
  std::vector<u8> pack(4 + 4 * (count + 1));
  auto put = [&](std::size_t at, u32 v) {
    for (int k = 0; k < 4; ++k) pack[at + k] = static_cast<u8>(v >> (8 * k));
  };
  put(0, count);
  for (u32 n = 0; n <= count; ++n) put(4 + 4 * n, static_cast<u32>(pack.size()) + n * size);
  pack.resize(pack.size() + static_cast<std::size_t>(count) * size, fill);
  return pack;
}

// The packs the field picture needs besides the one the input replaces; the sprite packs empty.
std::vector<u8> PlainPackOf(int n) {
  switch (n) {
    case 0: return PlainPack(251, kWarCellWidth * kWarCellHeight, 1);
    case 1: return PlainPack(21, kWarCellWidth * kWarObstacleHeight, 0);
    default: return PlainPack(0, 0, 0);
  }
}

void CheckSprite(CDIB* sprite) {
  if (sprite == nullptr) return;
  FuzzCheck(sprite->GetWidth() > 0 && sprite->GetWidth() <= 256, "sprite width");
  FuzzCheck(sprite->GetHeight() > 0 && sprite->GetHeight() <= 256 * 10, "sprite height");
  for (int p = 0; p < sprite->GetPhaseCount(); ++p) {
    sprite->SetPhase(p);
    FuzzCheck(sprite->GetPixelAddress(sprite->GetWidth() - 1, sprite->GetHeight() - 1) != nullptr, "sprite cell");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CWarField* field = nullptr;
  static std::vector<std::vector<u8>> generated;
  static int lastPack = -1;
  if (field == nullptr) {
    FuzzSetUpFolders();
    ReconstructWorld();
    // The backdrop alone: entries 0..182 empty, 183 the picture.
    std::vector<u8> map = PlainPack(184, 0, 0);
    for (u32 k = 0; k < 4; ++k) map[4 + 4 * 184 + k] = static_cast<u8>((map.size() + kWarPictureWidth * kWarPictureHeight) >> (8 * k));
    map.resize(map.size() + static_cast<std::size_t>(kWarPictureWidth) * kWarPictureHeight, 2);
    FuzzWriteDataFile(kWarMapFileName, map.data(), map.size());
    for (int n = 0; n < kPackCount; ++n) {
      generated.push_back(PlainPackOf(n));
      FuzzWriteDataFile(kPacks[n], generated.back().data(), generated.back().size());
    }
    field = new CWarField;
    std::vector<u8> layout(kWarLayoutSize, 0);
    for (int i = 0; i < kWarCellCount; ++i) {
      layout[static_cast<std::size_t>(4 * i)] = static_cast<u8>(i % 40);  // the seed holds 40 tiles
      layout[static_cast<std::size_t>(4 * i + 2)] = static_cast<u8>(i % 7 == 0 ? 6 + i % 4 : 0);
    }
    field->BuildFromLayout(layout.data(), CWarFieldChoice{});
    g_World.Battle().Cell() = CMapPoint(40, 40);
  }
  if (size < 1) return 0;
  const int pack = data[0] % kPackCount;
  if (lastPack >= 0 && lastPack != pack)
    FuzzWriteDataFile(kPacks[lastPack], generated[static_cast<std::size_t>(lastPack)].data(),
                      generated[static_cast<std::size_t>(lastPack)].size());
  FuzzWriteDataFile(kPacks[pack], data + 1, size - 1);
  lastPack = pack;

  g_World.Battle().FieldField() = field;
  auto graphics = std::make_unique<CWarGraphics>();
  if (pack <= 1) graphics->BuildFieldPicture();
  switch (pack) {
    case 1:
      for (u16 n = 0; n < 6; ++n) CheckSprite(graphics->GetSprite(n, kWarSpriteObstacle));
      break;
    case 2:
      for (u16 n = 0; n < 17; ++n) CheckSprite(graphics->GetSprite(n, kWarSpriteInstallation));
      break;
    case 3:
      for (u16 n = 0; n < 105; ++n) CheckSprite(graphics->GetSprite(n, kWarSpriteMark));
      for (u16 n : {0, 7, 1234, 65535}) {
        std::unique_ptr<CDIB> number(graphics->GetSprite(n, kWarSpriteNumber));
        CheckSprite(number.get());
      }
      for (u16 n = 0; n < 6; ++n) CheckSprite(graphics->GetSprite(n, kWarSpritePattern));
      break;
    case 4:
      for (u32 g = 0; g < 27; g += 3)
        for (u32 p = 0; p < 8; ++p) {
          std::unique_ptr<CDIB> corps(graphics->GetSprite(CorpsSpriteCode(g, p, p & 3, p & 1), kWarSpriteCorps));
          CheckSprite(corps.get());
        }
      break;
    default: break;
  }
  graphics.reset();
  g_World.Battle().FieldField() = nullptr;
  return 0;
}
