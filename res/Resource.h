// The ids of the program's resources. Every dialog and bitmap named here has its resource in
// res/ (a test checks it); control ids name the controls the templates hold.
#pragma once
#include "platform/WinTypes.h"
#include "platform/window/DocTemplate.h"

// The city window, its pages, the city list and the city's command dialogs.
#define TARVAS3_CITY_DIALOG_RESOURCES(X) \
  X(IDD_CITY_LIST, 145)                 \
  X(IDD_USER_CITY, 153)                 \
  X(IDD_COMP_CITY, 155)                 \
  X(IDD_BANISH, 514)                    \
  X(IDD_MARRIAGE, 515)                  \
  X(IDD_BANQUET_PREP, 517)              \
  X(IDD_DELEGATION, 518)                \
  X(IDD_CITY_OVERVIEW, 646)             \
  X(IDD_CITY_FINANCE, 647)              \
  X(IDD_CITY_PRODUCTS, 648)             \
  X(IDD_CITY_TECH, 649)                 \
  X(IDD_CITY_ITEMS, 650)                \
  X(IDD_CITY_CONSCRIPT, 693)            \
  X(IDD_CITY_TRADE, 750)

// The road and wall construction lists, the city and the nation choice (res/TargetListDialogs.cpp).
#define TARVAS3_CONSTRUCTION_DIALOG_RESOURCES(X) \
  X(IDD_CONSTRUCTION_JOIN, 347)                 \
  X(IDD_CONSTRUCTION_STOP, 764)                 \
  X(IDD_TARGET_CITY, 691)                       \
  X(IDD_TARGET_NATION, 762)
// The troop-branch choice (res/TroopBranchDialog.cpp).
#define TARVAS3_TROOP_BRANCH_DIALOG_RESOURCES(X) X(IDD_TROOP_BRANCH, 826)
// The information reports (res/ReportDialogs.cpp): the about box, the market, the harvest report, the
// culture ranking and its page, the chronicle with its export's file choice, the power ranking.
#define TARVAS3_REPORT_DIALOG_RESOURCES(X) \
  X(IDD_ABOUT, 100)                       \
  X(IDD_MARKET, 309)                      \
  X(IDD_HARVEST_REPORT, 382)              \
  X(IDD_CULTURE_RANK, 689)                \
  X(IDD_CULTURE_RANK_PAGE, 690)           \
  X(IDD_CHRONICLE, 851)                   \
  X(IDD_CHRONICLE_SAVE, 853)              \
  X(IDD_POWER_RANK, 854)
// The nation windows (res/NationDialogs.cpp): the nation list, the nation window and its
// three pages, the relations window.
#define TARVAS3_NATION_DIALOG_RESOURCES(X) \
  X(IDD_NATION_LIST, 150)                 \
  X(IDD_NATION, 159)                      \
  X(IDD_NATION_RELATIONS, 748)            \
  X(IDD_NATION_GENERAL, 758)              \
  X(IDD_NATION_ITEMS, 759)                \
  X(IDD_NATION_POWER, 834)
// The information windows (res/InfoDialogs.cpp): the general list, the general window and its
// six pages, the facility choice.
#define TARVAS3_INFO_DIALOG_RESOURCES(X) \
  X(IDD_GENERAL_LIST, 147)               \
  X(IDD_USER_GENERAL, 172)               \
  X(IDD_COMP_GENERAL, 173)               \
  X(IDD_GENERAL_BATTLE, 636)             \
  X(IDD_GENERAL_BIOGRAPHY, 637)          \
  X(IDD_GENERAL_ABILITIES, 754)          \
  X(IDD_GENERAL_PROFILE, 755)            \
  X(IDD_GENERAL_RELATIVES, 756)          \
  X(IDD_GENERAL_DOMESTIC, 757)           \
  X(IDD_FACILITY_CHOICE, 239)

// The family windows (res/FamilyDialogs.cpp): the consort window, the consort list, the
// children window and the princess choice.
#define TARVAS3_FAMILY_DIALOG_RESOURCES(X) \
  X(IDD_WIFE, 160)                         \
  X(IDD_DAUGHTER_LIST, 178)                \
  X(IDD_WIFE_LIST, 179)                    \
  X(IDD_CHILDREN, 694)
// The culture windows (res/CultureDialogs.cpp): the item and product lists, the item and
// product windows, the facility window, the culture-item popup.
#define TARVAS3_CULTURE_DIALOG_RESOURCES(X) \
  X(IDD_ITEM_LIST, 152)                    \
  X(IDD_PRODUCT_LIST, 180)                 \
  X(IDD_CULTURE_ITEM, 586)                 \
  X(IDD_PRODUCT, 587)                      \
  X(IDD_FACILITY, 688)                     \
  X(IDD_CULTURE_ITEM_POPUP, 744)

// Dialog templates.
#define TARVAS3_DIALOG_RESOURCES(X) \
  X(IDD_DISASTER_NOTICE, 215)       \
  X(IDD_ROAD_SHAPE, 240)            \
  X(IDD_CREATE_ARMY, 267)           \
  X(IDD_CREATE_TRANSPORT, 269)      \
  X(IDD_CREATE_ENVOY, 270)          \
  X(IDD_CREATE_SPY, 271)            \
  X(IDD_CREATE_MIGRATION, 272)      \
  X(IDD_CREATE_CARAVAN, 273)        \
  X(IDD_SUPPLY, 274)                \
  X(IDD_JOIN_WAR, 292)              \
  X(IDD_PORTRAIT_MESSAGE, 294)      \
  X(IDD_MESSAGE_BOX, 391)           \
  X(IDD_CURSOR_TIP, 409)            \
  X(IDD_PORTRAIT_NAME, 512)         \
  X(IDD_RECRUIT, 513)               \
  X(IDD_PRISONER, 519)              \
  X(IDD_CREATE_CORPS, 573)          \
  X(IDD_GIFT, 585)                  \
  X(IDD_EDUCATION, 747)             \
  X(IDD_TUTORIAL, 751)              \
  X(IDD_FACE_CHOICE, 825)           \
  X(IDD_NAME_ENTRY, 831)            \
  X(IDD_NEW_RULER, 828)             \
  X(IDD_NEW_KING, 829)              \
  X(IDD_NEW_GENERAL, 830)           \
  X(IDD_GENERAL_NAME, 859)          \
  X(IDD_DINNER, 401)                \
  X(IDD_SCENE_GAUGE, 402)           \
  X(IDD_BANQUET_GENERAL, 411)       \
  X(IDD_BANQUET_CONSORT, 412)       \
  X(IDD_EVENT_PICTURE, 682)         \
  X(IDD_CHOICE, 847)                \
  X(IDD_QUIZ, 846)                  \
  X(IDD_GAME_SELECT, 130)           \
  X(IDD_SERIALIZE, 216)             \
  X(IDD_SCENARIO_SELECT, 849)      \
  X(IDD_WAR_INFO, 311)              \
  X(IDD_WAR_GATE, 313)              \
  X(IDD_WAR_DIRECTION, 314)         \
  X(IDD_WAR_CORPS_SELECT, 413)      \
  X(IDD_WAR_INFO_CORPS, 678)        \
  X(IDD_WAR_INFO_GENERAL, 679)      \
  X(IDD_WAR_CORPS_LIST, 683)        \
  X(IDD_WAR_SITUATION, 684)         \
  X(IDD_AREA_MAP_POPUP, 760)        \
  X(IDD_CITY_MAP_POPUP, 761)        \
  X(IDD_MIDDLE_MAP, 279)            \
  X(IDD_LAND_TYPE_PAGE, 404)        \
  X(IDD_AREA_PAGE, 405)             \
  X(IDD_RULE_PAGE, 406)             \
  X(IDD_BLANK_PAGE, 407)            \
  X(IDD_TARGET, 245)                \
  X(IDD_TARGET_ROUTE, 316)          \
  X(IDD_MAP_POSITION, 516)          \
  X(IDD_MOVE_UNIT, 687)             \
  TARVAS3_CONSTRUCTION_DIALOG_RESOURCES(X) \
  X(IDD_EVALUATION, 857)            \
  X(IDD_LAST_YEAR_EVALUATION, 858)  \
  TARVAS3_CITY_DIALOG_RESOURCES(X)   \
  TARVAS3_REPORT_DIALOG_RESOURCES(X) \
  TARVAS3_INFO_DIALOG_RESOURCES(X)   \
  TARVAS3_TROOP_BRANCH_DIALOG_RESOURCES(X) \
  TARVAS3_FAMILY_DIALOG_RESOURCES(X) \
  TARVAS3_CULTURE_DIALOG_RESOURCES(X) \
  TARVAS3_NATION_DIALOG_RESOURCES(X)

// The unit windows (res/UnitDialogs.cpp): the player's dialogs, the read-only panels, their
// pages, the action menus and the target question.
#define TARVAS3_UNIT_DIALOG_RESOURCES(X) \
  X(IDD_UNIT_LIST, 149)                 \
  X(IDD_USER_AMBASSADOR, 190)           \
  X(IDD_USER_ARMY, 191)                 \
  X(IDD_USER_CARAVAN, 192)              \
  X(IDD_USER_MIGRATION, 193)            \
  X(IDD_USER_MOVE, 194)                 \
  X(IDD_USER_SPY, 196)                  \
  X(IDD_USER_TRANSPORT, 197)            \
  X(IDD_USER_WORK, 198)                 \
  X(IDD_WORK_ENTRUST_PAGE, 199)         \
  X(IDD_COMP_ARMY, 205)                 \
  X(IDD_COMP_AMBASSADOR, 206)           \
  X(IDD_COMP_CARAVAN, 207)              \
  X(IDD_COMP_MIGRATION, 208)            \
  X(IDD_COMP_MOVE, 209)                 \
  X(IDD_COMP_SPY, 210)                  \
  X(IDD_COMP_TRANSPORT, 211)            \
  X(IDD_COMP_WORK, 212)                 \
  X(IDD_UNIT_ENTRUST_PAGE, 242)         \
  X(IDD_WORK_ACTIONS, 244)              \
  X(IDD_AMBASSADOR_ACTIONS, 255)        \
  X(IDD_TRANSPORT_ACTIONS, 257)         \
  X(IDD_SPY_ACTIONS, 258)               \
  X(IDD_ARMY_ACTIONS, 259)              \
  X(IDD_CARAVAN_ACTIONS, 260)           \
  X(IDD_MIGRATION_ACTIONS, 261)         \
  X(IDD_MOVE_ACTIONS, 262)              \
  X(IDD_TARGET_KIND, 317)               \
  X(IDD_ARMY_PAGE, 574)                 \
  X(IDD_AMBASSADOR_PAGE, 576)           \
  X(IDD_CARAVAN_PAGE, 577)              \
  X(IDD_SPY_PAGE, 578)                  \
  X(IDD_TRANSPORT_PAGE, 579)            \
  X(IDD_WORK_PAGE, 580)                 \
  X(IDD_MIGRATION_PAGE, 581)

// The information windows' bitmaps (res/InfoBitmaps.cpp): the general list's state images.
#define TARVAS3_INFO_BITMAP_RESOURCES(X) X(IDB_GENERAL_STATES, 696)
// The children window's state images, a son's and a daughter's (res/FamilyBitmaps.cpp).
#define TARVAS3_FAMILY_BITMAP_RESOURCES(X) X(IDB_CHILDREN_STATES, 740)
// The culture lists' state images: the ten technologies (res/CultureBitmaps.cpp).
#define TARVAS3_CULTURE_BITMAP_RESOURCES(X) X(IDB_TECH_STATES, 699)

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
  X(IDB_LIST_CHECKS, 681)           \
  X(IDB_WAR_SIDES, 741)             \
  X(IDB_HELP_BUTTON, 752)           \
  X(IDB_CITY_STATES, 695)           \
  X(IDB_CITY_BACKGROUND, 415)       \
  TARVAS3_INFO_BITMAP_RESOURCES(X)  \
  TARVAS3_FAMILY_BITMAP_RESOURCES(X) \
  TARVAS3_CULTURE_BITMAP_RESOURCES(X)

// Cursors: the edge-scroll arrows, by the edge they point to.
#define TARVAS3_CURSOR_RESOURCES(X) \
  X(IDC_EDGE_RIGHT, 812)            \
  X(IDC_EDGE_LEFT, 813)             \
  X(IDC_EDGE_UP, 814)               \
  X(IDC_EDGE_DOWN, 815)             \
  X(IDC_EDGE_UP_RIGHT, 816)         \
  X(IDC_EDGE_UP_LEFT, 817)          \
  X(IDC_EDGE_DOWN_RIGHT, 818)       \
  X(IDC_EDGE_DOWN_LEFT, 819)

// Menus: the strategic display's (also the template's menu) and the war display's.
#define TARVAS3_MENU_RESOURCES(X) \
  X(IDR_MAINFRAME, 128)           \
  X(IDR_WAR_MENU, 315)

// Accelerator tables.
#define TARVAS3_ACCELERATOR_RESOURCES(X) X(IDR_MAINFRAME_ACCEL, 128)

// Toolbars, each with its strip of 32 x 32 button pictures under the same id: the strategic
// group, the war group and the war command bar.
#define TARVAS3_TOOLBAR_RESOURCES(X) \
  X(IDR_TB_END_TURN, 310)            \
  X(IDR_TB_FIND, 236)                \
  X(IDR_TB_MAP_VIEW, 241)            \
  X(IDR_TB_INFO, 238)                \
  X(IDR_TB_SUBORDINATES, 237)        \
  X(IDR_TB_BOOKMARKS, 503)           \
  X(IDR_TB_EXTRA, 852)               \
  X(IDR_TB_WAR_WAIT, 591)            \
  X(IDR_TB_WAR_INFO, 599)            \
  X(IDR_TB_WAR_MAP_VIEW, 593)        \
  X(IDR_TB_WAR_COMMANDS, 597)

// Commands of the menus and the toolbars. Each has a string "status text\ntip" (the status
// text shown in the status bar while its item is selected or its button hovered, the tip beside
// a button).
#define TARVAS3_COMMANDS(X)              \
  X(ID_GAME_NEW, 32816)                  \
  X(ID_GAME_LOAD, 32771)                 \
  X(ID_GAME_SAVE, 32772)                 \
  X(ID_END_TURN, 312)                    \
  X(ID_FIND_KING, 32883)                 \
  X(ID_FIND_CAPITAL, 32884)              \
  X(ID_FIND_IDLE_UNIT, 32882)            \
  X(ID_VIEW_SMALL_MAP, 32811)            \
  X(ID_VIEW_MIDDLE_MAP, 32804)           \
  X(ID_VIEW_OWN_TERRITORY, 32809)        \
  X(ID_VIEW_OTHER_TERRITORY, 32810)      \
  X(ID_VIEW_ROADS, 32979)                \
  X(ID_VIEW_UNITS, 33026)                \
  X(ID_LIST_NATIONS, 32868)              \
  X(ID_LIST_CITIES, 32869)               \
  X(ID_LIST_GENERALS, 32870)             \
  X(ID_LIST_CONSORTS, 33023)             \
  X(ID_LIST_UNITS, 32776)                \
  X(ID_LIST_CULTURE_ITEMS, 32871)        \
  X(ID_LIST_PRODUCTS, 32872)             \
  X(ID_CULTURE_BEST10, 32974)            \
  X(ID_CHRONICLE, 33035)                 \
  X(ID_EVALUATION, 33037)                \
  X(ID_POWER_BEST5, 33038)               \
  X(ID_OWN_GENERALS, 32873)              \
  X(ID_OWN_UNITS, 32874)                 \
  X(ID_BOOKMARK1_SET, 32888)             \
  X(ID_BOOKMARK2_SET, 32889)             \
  X(ID_BOOKMARK3_SET, 32890)             \
  X(ID_BOOKMARK4_SET, 32891)             \
  X(ID_BOOKMARK1_GO, 32864)              \
  X(ID_BOOKMARK2_GO, 32865)              \
  X(ID_BOOKMARK3_GO, 32866)              \
  X(ID_BOOKMARK4_GO, 32867)              \
  X(ID_TOOLBAR_END_TURN, 310)            \
  X(ID_TOOLBAR_FIND, 236)                \
  X(ID_TOOLBAR_MAP_VIEW, 241)            \
  X(ID_TOOLBAR_INFO, 238)                \
  X(ID_TOOLBAR_SUBORDINATES, 237)        \
  X(ID_TOOLBAR_BOOKMARKS, 503)           \
  X(ID_TOOLBAR_EXTRA, 852)               \
  X(ID_ENTRUST_NATION, 32779)            \
  X(ID_CLOSE_ALL_WINDOWS, 32782)         \
  X(ID_MUSIC_AUTO, 33021)                \
  X(ID_MUSIC_JAPAN, 33008)               \
  X(ID_MUSIC_CHINA, 33009)               \
  X(ID_MUSIC_MONGOLIA, 33010)            \
  X(ID_MUSIC_INDIA, 33011)               \
  X(ID_MUSIC_ISLAM, 33012)               \
  X(ID_MUSIC_EAST_EUROPE, 33013)         \
  X(ID_MUSIC_WEST_EUROPE, 33014)         \
  X(ID_MUSIC_OFF, 32786)                 \
  X(ID_EFFECTS_ON, 32789)                \
  X(ID_EFFECTS_OFF, 32790)               \
  X(ID_MOVIE_ON, 32783)                  \
  X(ID_MOVIE_OFF, 32784)                 \
  X(ID_SPEED_FAST, 33018)                \
  X(ID_SPEED_NORMAL, 33019)              \
  X(ID_SPEED_SLOW, 33020)                \
  X(ID_OTHERS_DETAILED, 33016)           \
  X(ID_OTHERS_BRIEF, 33017)              \
  X(ID_OWN_WAR_WATCH, 32794)             \
  X(ID_OWN_WAR_ASK, 32812)               \
  X(ID_OWN_WAR_SKIP, 32795)              \
  X(ID_APP_ABOUT, 32802)                 \
  X(ID_WAR_WAIT, 32946)                  \
  X(ID_WAR_DELEGATE, 32824)              \
  X(ID_WAR_SHOW_SOLDIERS, 32949)         \
  X(ID_WAR_SHOW_MOVE_RANGE, 32950)       \
  X(ID_WAR_SHOW_FIRE_RANGE, 32951)       \
  X(ID_WAR_CORPS_LIST, 32823)            \
  X(ID_WAR_SITUATION, 32972)             \
  X(ID_TOOLBAR_WAR_WAIT, 591)            \
  X(ID_TOOLBAR_WAR_INFO, 599)            \
  X(ID_TOOLBAR_WAR_MAP_VIEW, 593)        \
  X(ID_TOOLBAR_WAR_COMMANDS, 597)        \
  X(ID_WAR_SCROLL_BARS, 33034)           \
  X(ID_HELP_CONTEXT, 32798)              \
  X(ID_HELP_CONTENTS, 33002)             \
  X(ID_HELP_ON_HELP, 32801)              \
  X(ID_HELP_GUIDANCE, 33022)             \
  X(ID_WAR_ACTING_CORPS, 32948)          \
  X(ID_WAR_AMBUSH, 32943)                \
  X(ID_WAR_ENCOURAGE, 32938)             \
  X(ID_WAR_CONFUSE, 32939)               \
  X(ID_WAR_BETRAY, 32940)                \
  X(ID_WAR_RETREAT, 32942)               \
  X(ID_WAR_REORGANISE, 32941)            \
  X(ID_WAR_GATE, 32944)

// The class library's standard file commands that the accelerator table names (ID_FILE_NEW,
// ID_FILE_OPEN) and its exit command (ID_APP_EXIT) are the platform's (DocTemplate.h).

#define TARVAS3_RESOURCE_ID(name, value) constexpr UINT name = value;
TARVAS3_DIALOG_RESOURCES(TARVAS3_RESOURCE_ID)
TARVAS3_UNIT_DIALOG_RESOURCES(TARVAS3_RESOURCE_ID)
TARVAS3_BITMAP_RESOURCES(TARVAS3_RESOURCE_ID)
TARVAS3_CURSOR_RESOURCES(TARVAS3_RESOURCE_ID)
TARVAS3_MENU_RESOURCES(TARVAS3_RESOURCE_ID)
TARVAS3_ACCELERATOR_RESOURCES(TARVAS3_RESOURCE_ID)
TARVAS3_TOOLBAR_RESOURCES(TARVAS3_RESOURCE_ID)
TARVAS3_COMMANDS(TARVAS3_RESOURCE_ID)
#undef TARVAS3_RESOURCE_ID

#define TARVAS3_RESOURCE_VALUE(name, value) value,
inline constexpr UINT kDialogResourceIds[] = {TARVAS3_DIALOG_RESOURCES(TARVAS3_RESOURCE_VALUE)
                                                  TARVAS3_UNIT_DIALOG_RESOURCES(TARVAS3_RESOURCE_VALUE)};
inline constexpr UINT kBitmapResourceIds[] = {TARVAS3_BITMAP_RESOURCES(TARVAS3_RESOURCE_VALUE)};
inline constexpr UINT kCursorResourceIds[] = {TARVAS3_CURSOR_RESOURCES(TARVAS3_RESOURCE_VALUE)};
inline constexpr UINT kMenuResourceIds[] = {TARVAS3_MENU_RESOURCES(TARVAS3_RESOURCE_VALUE)};
inline constexpr UINT kAcceleratorResourceIds[] = {TARVAS3_ACCELERATOR_RESOURCES(TARVAS3_RESOURCE_VALUE)};
inline constexpr UINT kToolBarResourceIds[] = {TARVAS3_TOOLBAR_RESOURCES(TARVAS3_RESOURCE_VALUE)};
inline constexpr UINT kCommandIds[] = {TARVAS3_COMMANDS(TARVAS3_RESOURCE_VALUE) ID_APP_EXIT};
#undef TARVAS3_RESOURCE_VALUE

// Controls.
constexpr int IDC_FACE = 1060;              // a speaker's face (a visual-object control)
constexpr int IDC_DETAILS = 1319;           // "상세": the person's read-only dialog
constexpr int IDC_NOTICE_PICTURE = 1352;    // a notice's picture (a visual-object control)
constexpr int IDC_FACE_GRID = 1374;         // the face choice's page of faces
constexpr int IDC_FACE_PROMPT = 1375;       // "변경할 얼굴을 선택하세요"
constexpr int IDC_FACE_COUNTER = 1376;      // the page counter
constexpr int IDC_SHOW_NEXT_TIME = 1761;    // the tutorial notice's "다음에도 표시"
constexpr int IDC_LIST_TABS = 1851;         // a list dialog's tab control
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
// The region and city popups' miniatures.
constexpr int IDC_AREA_MINIMAP = 1370;
constexpr int IDC_CITY_MINIMAP = 1371;
// The middle map: its switches, tabs, groups, region text and the pages' map.
constexpr int IDC_SHOW_CITIES = 1124;
constexpr int IDC_SHOW_ROADS = 1134;
constexpr int IDC_SHOW_SEA_ROUTES = 1136;
constexpr int IDC_SHOW_WALLS = 1137;
constexpr int IDC_MIDDLE_MAP_TABS = 1851;
constexpr int IDC_SHOW_GROUP = 1841;
constexpr int IDC_REGION_GROUP = 1842;
constexpr int IDC_REGION_NAME = 1300;
constexpr int IDC_PAGE_MAP = 1126;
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
constexpr int IDC_CHOICE_COMBO = 1811;
// The information reports.
constexpr int IDC_CHRONICLE_FIRST = 1741;    // the five histories' buttons, 1741..1745
constexpr int IDC_CHRONICLE_KINGS = 1745;
constexpr int IDC_CHRONICLE_PAGE = 1419;     // the chronicle's page picture
constexpr int IDC_CHRONICLE_SCROLL = 410;
constexpr int IDC_CHRONICLE_PREVIOUS = 1416;
constexpr int IDC_CHRONICLE_NEXT = 1417;
constexpr int IDC_CHRONICLE_PAGE_NO = 1418;
constexpr int IDC_CHRONICLE_EXPORT = 1701;
constexpr int IDC_CHRONICLE_CLOSE = 1702;
constexpr int IDC_SAVE_NAME = 1791;          // the export's file choice: the name and the files
constexpr int IDC_SAVE_FILES = 1811;
constexpr int IDC_POWER_BOARD = 1426;
constexpr int IDC_RANK_TABS = 1851;
constexpr int IDC_RANK_NUMBER = 1601;        // 1601..1610, names 1611..1620, levels 1621..1630
constexpr int IDC_RANK_NAME = 1611;
constexpr int IDC_RANK_LEVEL = 1621;
constexpr int IDC_RANK_BAR = 1831;           // 1831..1840
constexpr int IDC_HARVEST_MARKER = 383;      // 383..385 the legend's markers, 386 the map
constexpr int IDC_HARVEST_MAP = 386;
// The scenes: the stage of the scene window and of the event picture window.
constexpr int IDC_SCENE_STAGE = 1127;
constexpr int IDC_EVENT_STAGE = 1315;
constexpr int IDC_SCENE_GAUGE = 1128;
constexpr int IDC_SCENE_EXIT = 1063;
constexpr int IDC_SCENE_GAUGE_HOST = 1282;
constexpr int IDC_SCENE_SIDE = 1358;  // a choice among records: the gift's culture item
// The banquet's panels: the faces, the texts and the first action button.
constexpr int IDC_BANQUET_GENERAL_FACE = 1101;
constexpr int IDC_BANQUET_CONSORT_FACE = 1102;
constexpr int IDC_BANQUET_NAME = 1291;
constexpr int IDC_BANQUET_ORIGIN = 1292;
constexpr int IDC_BANQUET_SERVICE = 1293;
constexpr int IDC_BANQUET_LOYALTY = 1294;
constexpr int IDC_BANQUET_AGE = 1295;
constexpr int IDC_BANQUET_ACTION = 1296;
constexpr int IDC_BANQUET_FAVOUR_LABEL = 1298;
