// Stand-ins until the tactical battle exists.
#include "battle/Battle.h"
#include "app/frame/Tarvas3Doc.h"
#include "battle/war/Raids.h"
#include "battle/war/WarPreparation.h"
#include "app/sound/SoundManager.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/WarScreens.h"
#include "units/army/ArmyUnit.h"
#include "world/city/City.h"
#include "world/map/CellRules.h"
#include "world/World.h"

// ---- the screens, until they exist ----

namespace {

// Ignores both arguments, so the default table holds a callable function instead of a null
// pointer.
void NoPane(int, const char*) {}

constexpr CWarScreenServices kDefaultScreenServices = {NoPane};

}  // namespace

// Can be changed at run time, unlike the constant default it is copied from.
CWarScreenServices g_WarScreenServices = kDefaultScreenServices;

// Overwrites the whole table, so any replaced entry goes back to NoPane.
void ResetWarScreenServices() { g_WarScreenServices = kDefaultScreenServices; }
