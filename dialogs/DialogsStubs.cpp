// Stand-ins until the information dialogs and reports exist.
#include "dialogs/Chronicle.h"
#include "dialogs/Dialogs.h"

void CChronicle::AddEvent(u8, const char*, const CNation*) {}
void CChronicle::AddReign(CGeneral*, u8) {}

CCultureItem* FindCultureItemByCode(u8) { return nullptr; }
