// The ids of the program's resources. Every dialog and bitmap named here has its resource in
// res/ (a test checks it); control ids name the controls the templates hold.
#pragma once
#include "platform/WinTypes.h"

// Dialog templates.
#define TARVAS3_DIALOG_RESOURCES(X) \
  X(IDD_ROAD_SHAPE, 240)            \
  X(IDD_MESSAGE_BOX, 391)           \
  X(IDD_NAME_ENTRY, 831)            \
  X(IDD_GENERAL_NAME, 859)

// Bitmaps. The road shapes are named by the road directions they show.
#define TARVAS3_BITMAP_RESOURCES(X) \
  X(IDB_ROAD_NONE, 295)             \
  X(IDB_ROAD_ALL, 296)              \
  X(IDB_ROAD_NOT_SE, 297)           \
  X(IDB_ROAD_NOT_NE, 298)           \
  X(IDB_ROAD_NOT_NW, 299)           \
  X(IDB_ROAD_NOT_SW, 300)           \
  X(IDB_ROAD_NE_NW, 301)            \
  X(IDB_ROAD_SW_NW, 302)            \
  X(IDB_ROAD_SE_SW, 303)            \
  X(IDB_ROAD_NE_SE, 304)            \
  X(IDB_ROAD_SE_NW, 305)            \
  X(IDB_ROAD_NE_SW, 306)            \
  X(IDB_HELP_BUTTON, 752)

#define TARVAS3_RESOURCE_ID(name, value) constexpr UINT name = value;
TARVAS3_DIALOG_RESOURCES(TARVAS3_RESOURCE_ID)
TARVAS3_BITMAP_RESOURCES(TARVAS3_RESOURCE_ID)
#undef TARVAS3_RESOURCE_ID

#define TARVAS3_RESOURCE_VALUE(name, value) value,
inline constexpr UINT kDialogResourceIds[] = {TARVAS3_DIALOG_RESOURCES(TARVAS3_RESOURCE_VALUE)};
inline constexpr UINT kBitmapResourceIds[] = {TARVAS3_BITMAP_RESOURCES(TARVAS3_RESOURCE_VALUE)};
#undef TARVAS3_RESOURCE_VALUE

// Controls.
constexpr int IDC_RANDOM_NAME = 225;        // "임의": a name from the name generator
constexpr int IDC_HELP_BUTTON = 1360;       // the small help button with bitmap 752
constexpr int IDC_NAME_PROMPT = 1375;       // the request to enter a name
constexpr int IDC_NAME_HINT = 1376;         // the length hint
constexpr int IDC_MESSAGE_BUTTON1 = 1701;   // a message box's buttons, by place
constexpr int IDC_MESSAGE_BUTTON2 = 1702;
constexpr int IDC_MESSAGE_BUTTON3 = 1703;
constexpr int IDC_ROAD_SHAPE_FIRST = 1741;  // the twelve road shapes, 1741..1752
constexpr int IDC_ROAD_SHAPE_LAST = 1752;
constexpr int IDC_NAME_EDIT = 1791;
