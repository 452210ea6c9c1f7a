/*
 * Fills the global service table with its default functions and copies the same constant back on
 * reset, which undoes all replaced entries together. Two small wrappers turn the scene and dialog
 * objects into plain functions the table can point to.
 */
#include "turn/DeathServices.h"

#include "dialogs/Dialogs.h"
#include "events/Events.h"
#include "events/scenes/SuccessionScene.h"
#include "turn/Turn.h"

namespace {

CGeneral* RunSuccessionScene(CGeneral* oldKing, CNation* nation, CGeneralList& candidates) {
  CSuccessionScene scene(oldKing, nation, candidates);
  return scene.Run();
}

void ShowChronicle(CNation* nation) { CChronicleDlg(nation, nullptr).DoModal(); }

// The entries are positional and must follow the field order of CDeathServices; both story arrays
// share one order.
constexpr CDeathServices kDefaultServices = {
    RunSuccessionScene,
    StoryOnNationFall,
    HealerVisit,
    {CondEvent4, CondEvent31, CondEvent33, CondEvent40},
    {ActEvent4, ActEvent31, ActEvent33, ActEvent40},
    ShowChronicle,
    Rebel,
    InitialFriendship,
};

}  // namespace

CDeathServices g_DeathServices = kDefaultServices;

void ResetDeathServices() { g_DeathServices = kDefaultServices; }
