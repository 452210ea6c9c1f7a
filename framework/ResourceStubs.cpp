// Stand-in until res/ holds the game's bitmaps: no bitmap resource is found.
#include "framework/DIB.h"

const BYTE* FindBitmapResource(UINT, DWORD* size) {
  if (size != nullptr) *size = 0;
  return nullptr;
}
