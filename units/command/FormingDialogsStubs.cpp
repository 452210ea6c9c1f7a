// Stand-ins until the forming dialogs exist: each is cancelled, as a player closing it would.
#include "units/command/FormingDialogs.h"

int RunCreateArmyDialog(CArmyUnit&, CGeneral*, CCity*, bool) { return -1; }
int RunCreateCorpsDialog(u32, CTroopSlot&, CGeneral*, CCity*) { return -1; }
int RunCreateTransportDialog(CTransportUnit&, CGeneral*, CCity*) { return -1; }
int RunCreateEnvoyDialog(CAmbassadorUnit&, CGeneral*, CCity*) { return -1; }
int RunCreateSpyDialog(CSpyUnit&, CGeneral*, CCity*) { return -1; }
int RunCreateMigrationDialog(CMigrationUnit&, CGeneral*, CCity*) { return -1; }
int RunCreateCaravanDialog(CCaravanUnit&, CGeneral*, CCity*) { return -1; }
