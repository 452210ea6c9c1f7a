/*
 * Holds the replaceable table of functions that open the forming dialogs, starting with the
 * defaults and able to return to them.
 */
#include "units/command/FormingDialogs.h"

namespace {

constexpr CFormingDialogServices kDefaultFormingDialogs = {
    RunCreateArmyDialog,  RunCreateCorpsDialog,     RunCreateTransportDialog, RunCreateEnvoyDialog,
    RunCreateSpyDialog,   RunCreateMigrationDialog, RunCreateCaravanDialog};

}  // namespace

CFormingDialogServices g_FormingDialogServices = kDefaultFormingDialogs;

void ResetFormingDialogServices() { g_FormingDialogServices = kDefaultFormingDialogs; }
