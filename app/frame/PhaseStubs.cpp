// Stand-ins for the modal dialogs that the phase machine runs, until they exist.
#include "app/frame/PhaseDialogs.h"

void OpenGuidanceHelp() {}
