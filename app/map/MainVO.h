// The two-frame map object: frame 0 shows its first sprite-table entry, frame 1 the next one.
#pragma once
#include "framework/visual/VisualObject.h"

struct CMapSpriteEntry;

class CMainVO : public CVisualObject {
  DECLARE_DYNCREATE(CMainVO)

 public:
  CMainVO() = default;
  ~CMainVO() override = default;

  // Shows the frame over the block: the position given is the first entry's place, moved by
  // the frame entry's offsets less the first's. False when the sprite cannot be made.
  bool SetUp(const CMapSpriteEntry* first, const u8* block, int frame, int x, int y);
  // Switches to the other frame in place; false when its sprite cannot be made.
  bool ToggleFrame(const u8* block);

  const CMapSpriteEntry* FirstEntry() const { return m_pFirst; }
  int Frame() const { return m_nFrame; }

 private:
  const CMapSpriteEntry* m_pFirst = nullptr;
  int m_nFrame = 0;
};

// A sprite over an entry's pixels in the block (not owned, colour key 0) with one reference;
// null when the entry does not lie inside the block.
CDIB* NewMapSprite(const CMapSpriteEntry& entry, const u8* block);
