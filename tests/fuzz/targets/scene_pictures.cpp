// The scene pictures: the first byte chooses the file the rest becomes, "SmBack.zd" (0),
// "SmChara.zd" (1) or "SmKomono.zd" (2); every entry, figure or table is then loaded as the
// scene window loads it and the pictures read are walked.
#include <vector>

#include "events/Events.h"
#include "events/scenes/ScenePictures.h"
#include "framework/pictures/Sprite.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void Walk(CSprite* sprite, int width, int height) {
  if (sprite == nullptr) return;
  FuzzCheck(sprite->GetWidth() == width && sprite->GetHeight() == height, "a picture of its directory's size");
  unsigned sum = 0;
  for (int y = 0; y < height; ++y) sum += *sprite->GetPixelAddress(width - 1, y);
  (void)sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = false;
  if (!ready) {
    FuzzSetUpFolders();
    ready = true;
  }
  if (size == 0) return 0;
  const char* names[] = {"SmBack.zd", "SmChara.zd", "SmKomono.zd"};
  const int which = data[0] % 3;
  for (const char* name : names) FuzzRemoveDataFile(name);
  FuzzWriteDataFile(names[which], data + 1, size - 1);
  ResetScenePictureReports();
  if (which == 0) {
    for (u32 entry = 0; entry <= kSceneArchiveEntries; ++entry) {
      const CScenePictureSize s = SceneArchiveEntrySize(entry);
      std::vector<u8> buffer(static_cast<std::size_t>(s.cx) * static_cast<std::size_t>(s.cy) + 1, 0xA5);
      LoadSceneBackground(entry, buffer.data());
      FuzzCheck(buffer.back() == 0xA5, "nothing written past the picture");
    }
  } else if (which == 1) {
    CSceneSprites sprites;
    for (u32 id = 0; id < CSceneSprites::kPictures; ++id)
      Walk(sprites.Get(id), CSceneSprites::Width(id), CSceneSprites::Height(id));
  } else {
    CSceneProps props;
    for (u32 style = 0; style < CSceneProps::kStyles; ++style) {
      const bool large = CSceneProps::IsLargeTable(style);
      Walk(props.Get(style), large ? 148 : 64, large ? 94 : 48);
    }
  }
  ResetScenePictureReports();
  return 0;
}
