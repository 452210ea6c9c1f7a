// What the culture-item windows give the rest of the game: the item of a code.
#include "dialogs/Dialogs.h"
#include "world/World.h"

CCultureItem* FindCultureItemByCode(u8 code) {
  for (u32 i = 0; i < kCultureItemCount; ++i)
    if (g_World.CultureItem(i)->Code() == code) return g_World.CultureItem(i);
  return nullptr;
}
