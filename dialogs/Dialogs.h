// What the information dialogs and reports give the rest of the game besides their windows.
#pragma once
#include "platform/WinTypes.h"
#include "world/Values.h"

class CCultureItem;
class CNation;
class CWnd;

// The culture item (of the 80) whose code byte equals the code, in table order; null when none.
CCultureItem* FindCultureItemByCode(u8 code);

// The chronicle dialog of one nation's history, shown modally.
#include "dialogs/reports/ChronicleDlg.h"

// The autumn's harvest report: the cities on a small map, coloured by their harvest; modal,
// nothing while the main window is minimised.
void ShowHarvestReport();

// The general window (CCompGeneralDlg shown modally over another dialog, among others).
#include "dialogs/person/GeneralDlg.h"
