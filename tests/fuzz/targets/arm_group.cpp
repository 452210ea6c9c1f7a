// The rankings' pictures ("ArmGroup.zd"): the input is the file; every picture is read and
// drawn as the power ranking draws it. A picture read must have its directory size, and one
// not wholly in the file must be refused.
#include "tests/fuzz/FuzzSupport.h"

#include <vector>

#include "dialogs/reports/ArmGroupFile.h"
#include "framework/pictures/Canvas8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = false;
  if (!ready) {
    FuzzSetUpFolders();
    ready = true;
  }
  FuzzWriteDataFile(kArmGroupFileName, data, size);
  CArmGroupFile file;
  FuzzCheck(file.Open(), "open");
  std::vector<u8> pixels;
  for (int k = -1; k <= kArmGroupPictureCount; ++k) {
    const CArmGroupEntry* e = ArmGroupEntry(k);
    const bool read = file.Read(k, &pixels);
    const bool whole = e != nullptr && e->offset + e->Size() <= size;
    FuzzCheck(read == whole, "read exactly the pictures wholly in the file");
    FuzzCheck(read ? pixels.size() == e->Size() : pixels.empty(), "picture size");
  }
  CCanvas8 troop(kArmGroupTroopWidth, kArmGroupTroopHeight);
  CCanvas8 emblem(kArmGroupEmblemSize, kArmGroupEmblemSize);
  for (int b = 0; b < kArmGroupBranchCount; ++b) file.DrawTroop(b, &troop);
  for (int r = 0; r < kArmGroupEmblemCount; ++r) file.DrawEmblem(r, &emblem);
  return 0;
}
