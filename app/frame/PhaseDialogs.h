// The dialogs and sequences that the phase machine runs modally.
#pragma once
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CNation;

// The title loop: the scenario dialog and the game-select dialog until one gives a result;
// 0 back, 1 start (the file name, when one was chosen, names the game to load), 2 + n a new
// ruler in slot n.
int RunTitleLoop(char* fileName);
// The save-slot dialog in save or load mode; non-zero when a slot was chosen, its file name
// written.
int RunSaveSlotDlg(bool load, char* fileName);
// The new-ruler dialog; 1 on OK.
int RunNewRulerDlg();
// The tutorial notice; its check box in and out; the dialog's result.
int RunTutorialDlg(bool& check);
// The guidance help (the application's).
void OpenGuidanceHelp();
// The name of scenario 0..3 (the turn engine's scenario table).
const char* ScenarioName(u32 scenario);
