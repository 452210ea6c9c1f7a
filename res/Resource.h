// The ids of the program's resources. Every dialog and bitmap named here has its resource in
// res/ (a test checks it); control ids name the controls the templates hold.
#pragma once
#include "platform/WinTypes.h"

// Dialog templates.
#define TARVAS3_DIALOG_RESOURCES(X) \
  X(IDD_ROAD_SHAPE, 240)            \
  X(IDD_SUPPLY, 274)                \
  X(IDD_MESSAGE_BOX, 391)           \
  X(IDD_GIFT, 585)                  \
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
// The amount dialogs: an amount is a slider, a spin button and an edit, with its bounds in two
// texts; the texts the dialogs fill (names, bounds, questions) are 1601 on.
constexpr int IDC_INFO1 = 1601;
constexpr int IDC_INFO2 = 1602;
constexpr int IDC_INFO3 = 1603;
constexpr int IDC_INFO4 = 1604;
constexpr int IDC_INFO5 = 1605;
constexpr int IDC_INFO6 = 1606;
constexpr int IDC_INFO7 = 1607;
constexpr int IDC_INFO8 = 1608;
constexpr int IDC_INFO9 = 1609;
constexpr int IDC_INFO10 = 1610;
constexpr int IDC_AMOUNT_SPIN1 = 1721;
constexpr int IDC_AMOUNT_SPIN2 = 1722;
constexpr int IDC_AMOUNT_SPIN3 = 1723;
constexpr int IDC_AMOUNT_SPIN4 = 1724;
constexpr int IDC_GIFT_ITEM = 1741;  // the gift's choices: "문화 아이템" and "금"
constexpr int IDC_GIFT_GOLD = 1742;
constexpr int IDC_AMOUNT_SLIDER1 = 1771;
constexpr int IDC_AMOUNT_SLIDER2 = 1772;
constexpr int IDC_AMOUNT_SLIDER3 = 1773;
constexpr int IDC_AMOUNT_SLIDER4 = 1774;
constexpr int IDC_AMOUNT_EDIT1 = 1791;
constexpr int IDC_AMOUNT_EDIT2 = 1792;
constexpr int IDC_AMOUNT_EDIT3 = 1793;
constexpr int IDC_AMOUNT_EDIT4 = 1794;
constexpr int IDC_CHOICE_COMBO = 1811;  // a choice among records: the gift's culture item
