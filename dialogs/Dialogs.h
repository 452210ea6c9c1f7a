// What the information dialogs and reports give the rest of the game besides their windows.
#pragma once
#include "world/Values.h"

class CCultureItem;

// The culture item (of the 80) whose code byte equals the code, in table order; null when none.
CCultureItem* FindCultureItemByCode(u8 code);
