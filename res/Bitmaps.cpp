// The bitmaps: placeholders drawn in the 3-D greys, which LR_LOADMAP3DCOLORS maps to the
// system's 3-D colours. Each is a table of rows, one character a pixel; the first request
// builds its BMP bytes, which stay for the program's life.
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "platform/window/Resource.h"
#include "res/Resource.h"
#include "res/ToolBarPictures.h"

// Turns a bitmap id into the bytes of a complete 8-bit BMP file held in memory. FindBitmapResource
// looks for the id among the character tables here, and if it is absent offers it to one strip
// builder after another until one returns bytes. A character table goes through BuildBmp, which
// swaps characters for palette indexes, and then through Bmp8File, which adds the headers, palette
// and row padding. Finished files sit in one map shared by both routes, so a repeated request for
// an id that was found returns the same pointer without building again.
std::vector<BYTE> BuildCityBitmap(UINT id);  // res/CityBitmaps.cpp
std::vector<BYTE> BuildInfoBitmap(UINT id);  // res/InfoBitmaps.cpp
std::vector<BYTE> BuildFamilyBitmap(UINT id);  // res/FamilyBitmaps.cpp
std::vector<BYTE> BuildCultureBitmap(UINT id);  // res/CultureBitmaps.cpp

namespace {

// The colours of the tables' characters.
struct Ink {
  // The character that selects this ink in a table row. Keys must stay distinct: BuildBmp scans
  // the whole list without stopping at a match, so with a repeated key the later entry would win.
  char key;
  // Held red first, while a BMP palette entry is stored blue first; Bmp8File does the reordering
  // when it writes the palette.
  BYTE r, g, b;
};
// An ink's position here is its palette index in the finished file, so '.' is 0 and 'o' is 4. The
// face grey has to stay first, because BuildBmp leaves index 0 wherever it finds no matching ink.
// The three greys must keep their exact values: LR_LOADMAP3DCOLORS recognises 128, 192 and 223
// greys only, and a shade one step off would be shown as it is instead of following the system
// colours. White and black are not remapped.
constexpr Ink kInks[] = {
    {'.', 192, 192, 192},  // face
    {'-', 223, 223, 223},  // light
    {'#', 128, 128, 128},  // shadow
    {'w', 255, 255, 255},  // highlight
    {'o', 0, 0, 0},        // ink
};

// IDB_ROAD_NONE: road directions 0
constexpr const char* kIdbRoadNone[] = {
    "........................................",
    "...................ww...................",
    ".................ww--ww.................",
    "...............www----www...............",
    "..............ww--------ww..............",
    "............ww------------ww............",
    "..........ww----------------ww..........",
    "........ww--------------------ww........",
    "......www----------------------www......",
    ".....ww--------------------------ww.....",
    "...ww------------------------------ww...",
    ".##----------------------------------##.",
    "...##------------------------------##...",
    ".....##--------------------------##.....",
    "......###----------------------###......",
    "........##--------------------##........",
    "..........##----------------##..........",
    "............##------------##............",
    "..............##--------##..............",
    "...............###----###...............",
    ".................##--##.................",
    "...................##...................",
    "........................................",
    "........................................",
};
// IDB_ROAD_ALL: road directions 15
constexpr const char* kIdbRoadAll[] = {
    "........................................",
    "...................ww...................",
    ".................ww--ww.................",
    "...............www----www...............",
    "..............ww--------ww..............",
    "............ww------------ww............",
    "..........oooo------------oooo..........",
    "........wwooooo----------oooooww........",
    "......www---ooooo------ooooo---www......",
    ".....ww-------ooooo--ooooo-------ww.....",
    "...ww-----------oooooooo-----------ww...",
    ".##--------------oooooo--------------##.",
    "...##-----------oooooooo-----------##...",
    ".....##-------ooooo--ooooo-------##.....",
    "......###---ooooo------ooooo---###......",
    "........##ooooo----------ooooo##........",
    "..........oooo------------oooo..........",
    "............##------------##............",
    "..............##--------##..............",
    "...............###----###...............",
    ".................##--##.................",
    "...................##...................",
    "........................................",
    "........................................",
};
// IDB_ROAD_NOT_SE: road directions 13
constexpr const char* kIdbRoadNotSe[] = {
    "........................................",
    "...................ww...................",
    ".................ww--ww.................",
    "...............www----www...............",
    "..............ww--------ww..............",
    "............ww------------ww............",
    "..........oooo------------oooo..........",
    "........wwooooo----------oooooww........",
    "......www---ooooo------ooooo---www......",
    ".....ww-------ooooo--ooooo-------ww.....",
    "...ww-----------oooooooo-----------ww...",
    ".##--------------oooooo--------------##.",
    "...##-----------ooooo--------------##...",
    ".....##-------ooooo--------------##.....",
    "......###---ooooo--------------###......",
    "........##ooooo---------------##........",
    "..........oooo--------------##..........",
    "............##------------##............",
    "..............##--------##..............",
    "...............###----###...............",
    ".................##--##.................",
    "...................##...................",
    "........................................",
    "........................................",
};
// IDB_ROAD_NOT_NE: road directions 14
constexpr const char* kIdbRoadNotNe[] = {
    "........................................",
    "...................ww...................",
    ".................ww--ww.................",
    "...............www----www...............",
    "..............ww--------ww..............",
    "............ww------------ww............",
    "..........oooo--------------ww..........",
    "........wwooooo---------------ww........",
    "......www---ooooo--------------www......",
    ".....ww-------ooooo--------------ww.....",
    "...ww-----------ooooo--------------ww...",
    ".##--------------oooooo--------------##.",
    "...##-----------oooooooo-----------##...",
    ".....##-------ooooo--ooooo-------##.....",
    "......###---ooooo------ooooo---###......",
    "........##ooooo----------ooooo##........",
    "..........oooo------------oooo..........",
    "............##------------##............",
    "..............##--------##..............",
    "...............###----###...............",
    ".................##--##.................",
    "...................##...................",
    "........................................",
    "........................................",
};
// IDB_ROAD_NOT_NW: road directions 7
constexpr const char* kIdbRoadNotNw[] = {
    "........................................",
    "...................ww...................",
    ".................ww--ww.................",
    "...............www----www...............",
    "..............ww--------ww..............",
    "............ww------------ww............",
    "..........ww--------------oooo..........",
    "........ww---------------oooooww........",
    "......www--------------ooooo---www......",
    ".....ww--------------ooooo-------ww.....",
    "...ww--------------ooooo-----------ww...",
    ".##--------------oooooo--------------##.",
    "...##-----------oooooooo-----------##...",
    ".....##-------ooooo--ooooo-------##.....",
    "......###---ooooo------ooooo---###......",
    "........##ooooo----------ooooo##........",
    "..........oooo------------oooo..........",
    "............##------------##............",
    "..............##--------##..............",
    "...............###----###...............",
    ".................##--##.................",
    "...................##...................",
    "........................................",
    "........................................",
};
// IDB_ROAD_NOT_SW: road directions 11
constexpr const char* kIdbRoadNotSw[] = {
    "........................................",
    "...................ww...................",
    ".................ww--ww.................",
    "...............www----www...............",
    "..............ww--------ww..............",
    "............ww------------ww............",
    "..........oooo------------oooo..........",
    "........wwooooo----------oooooww........",
    "......www---ooooo------ooooo---www......",
    ".....ww-------ooooo--ooooo-------ww.....",
    "...ww-----------oooooooo-----------ww...",
    ".##--------------oooooo--------------##.",
    "...##--------------ooooo-----------##...",
    ".....##--------------ooooo-------##.....",
    "......###--------------ooooo---###......",
    "........##---------------ooooo##........",
    "..........##--------------oooo..........",
    "............##------------##............",
    "..............##--------##..............",
    "...............###----###...............",
    ".................##--##.................",
    "...................##...................",
    "........................................",
    "........................................",
};
// IDB_ROAD_NE_NW: road directions 9
constexpr const char* kIdbRoadNeNw[] = {
    "........................................",
    "...................ww...................",
    ".................ww--ww.................",
    "...............www----www...............",
    "..............ww--------ww..............",
    "............ww------------ww............",
    "..........oooo------------oooo..........",
    "........wwooooo----------oooooww........",
    "......www---ooooo------ooooo---www......",
    ".....ww-------ooooo--ooooo-------ww.....",
    "...ww-----------oooooooo-----------ww...",
    ".##--------------oooooo--------------##.",
    "...##--------------oo--------------##...",
    ".....##--------------------------##.....",
    "......###----------------------###......",
    "........##--------------------##........",
    "..........##----------------##..........",
    "............##------------##............",
    "..............##--------##..............",
    "...............###----###...............",
    ".................##--##.................",
    "...................##...................",
    "........................................",
    "........................................",
};
// IDB_ROAD_SW_NW: road directions 12
constexpr const char* kIdbRoadSwNw[] = {
    "........................................",
    "...................ww...................",
    ".................ww--ww.................",
    "...............www----www...............",
    "..............ww--------ww..............",
    "............ww------------ww............",
    "..........oooo--------------ww..........",
    "........wwooooo---------------ww........",
    "......www---ooooo--------------www......",
    ".....ww-------ooooo--------------ww.....",
    "...ww-----------ooooo--------------ww...",
    ".##--------------ooooo---------------##.",
    "...##-----------ooooo--------------##...",
    ".....##-------ooooo--------------##.....",
    "......###---ooooo--------------###......",
    "........##ooooo---------------##........",
    "..........oooo--------------##..........",
    "............##------------##............",
    "..............##--------##..............",
    "...............###----###...............",
    ".................##--##.................",
    "...................##...................",
    "........................................",
    "........................................",
};
// IDB_ROAD_SE_SW: road directions 6
constexpr const char* kIdbRoadSeSw[] = {
    "........................................",
    "...................ww...................",
    ".................ww--ww.................",
    "...............www----www...............",
    "..............ww--------ww..............",
    "............ww------------ww............",
    "..........ww----------------ww..........",
    "........ww--------------------ww........",
    "......www----------------------www......",
    ".....ww--------------------------ww.....",
    "...ww--------------oo--------------ww...",
    ".##--------------oooooo--------------##.",
    "...##-----------oooooooo-----------##...",
    ".....##-------ooooo--ooooo-------##.....",
    "......###---ooooo------ooooo---###......",
    "........##ooooo----------ooooo##........",
    "..........oooo------------oooo..........",
    "............##------------##............",
    "..............##--------##..............",
    "...............###----###...............",
    ".................##--##.................",
    "...................##...................",
    "........................................",
    "........................................",
};
// IDB_ROAD_NE_SE: road directions 3
constexpr const char* kIdbRoadNeSe[] = {
    "........................................",
    "...................ww...................",
    ".................ww--ww.................",
    "...............www----www...............",
    "..............ww--------ww..............",
    "............ww------------ww............",
    "..........ww--------------oooo..........",
    "........ww---------------oooooww........",
    "......www--------------ooooo---www......",
    ".....ww--------------ooooo-------ww.....",
    "...ww--------------ooooo-----------ww...",
    ".##---------------ooooo--------------##.",
    "...##--------------ooooo-----------##...",
    ".....##--------------ooooo-------##.....",
    "......###--------------ooooo---###......",
    "........##---------------ooooo##........",
    "..........##--------------oooo..........",
    "............##------------##............",
    "..............##--------##..............",
    "...............###----###...............",
    ".................##--##.................",
    "...................##...................",
    "........................................",
    "........................................",
};
// IDB_ROAD_SE_NW: road directions 10
constexpr const char* kIdbRoadSeNw[] = {
    "........................................",
    "...................ww...................",
    ".................ww--ww.................",
    "...............www----www...............",
    "..............ww--------ww..............",
    "............ww------------ww............",
    "..........oooo--------------ww..........",
    "........wwooooo---------------ww........",
    "......www---ooooo--------------www......",
    ".....ww-------ooooo--------------ww.....",
    "...ww-----------ooooo--------------ww...",
    ".##--------------oooooo--------------##.",
    "...##--------------ooooo-----------##...",
    ".....##--------------ooooo-------##.....",
    "......###--------------ooooo---###......",
    "........##---------------ooooo##........",
    "..........##--------------oooo..........",
    "............##------------##............",
    "..............##--------##..............",
    "...............###----###...............",
    ".................##--##.................",
    "...................##...................",
    "........................................",
    "........................................",
};
// IDB_ROAD_NE_SW: road directions 5
constexpr const char* kIdbRoadNeSw[] = {
    "........................................",
    "...................ww...................",
    ".................ww--ww.................",
    "...............www----www...............",
    "..............ww--------ww..............",
    "............ww------------ww............",
    "..........ww--------------oooo..........",
    "........ww---------------oooooww........",
    "......www--------------ooooo---www......",
    ".....ww--------------ooooo-------ww.....",
    "...ww--------------ooooo-----------ww...",
    ".##--------------oooooo--------------##.",
    "...##-----------ooooo--------------##...",
    ".....##-------ooooo--------------##.....",
    "......###---ooooo--------------###......",
    "........##ooooo---------------##........",
    "..........oooo--------------##..........",
    "............##------------##............",
    "..............##--------##..............",
    "...............###----###...............",
    ".................##--##.................",
    "...................##...................",
    "........................................",
    "........................................",
};
// IDB_WAR_SIDES: the battle list's side icons, 16 pixels each: the defenders' main army and
// support, the attackers' main army and support
constexpr const char* kIdbWarSides[] = {
    "................................................................",
    "................................................................",
    "................................................................",
    "...oooooooooo..........##..........oooooooooo..........--.......",
    "...oooooooooo.........####.........owwwwwwwwo.........----......",
    "...oooooooooo........######........owwwwwwwwo........------.....",
    "...oooooooooo.......########.......owwwwwwwwo.......--------....",
    "...oooooooooo......##########......owwwwwwwwo......----------...",
    "...oooooooooo......##########......owwwwwwwwo......----------...",
    "...oooooooooo.......########.......owwwwwwwwo.......--------....",
    "...oooooooooo........######........owwwwwwwwo........------.....",
    "...oooooooooo.........####.........owwwwwwwwo.........----......",
    "...oooooooooo..........##..........oooooooooo..........--.......",
    "................................................................",
    "................................................................",
    "................................................................",
};
// IDB_LIST_CHECKS: a list's check-box column, 16 pixels an image: unchecked, checked
constexpr const char* kIdbListChecks[] = {
    "................................",
    "................................",
    "..############....############..",
    "..#wwwwwwwwww-....#wwwwwwwwww-..",
    "..#wwwwwwwwww-....#wwwwwwwwww-..",
    "..#wwwwwwwwww-....#wwwwwwwoow-..",
    "..#wwwwwwwwww-....#wwwwwwooww-..",
    "..#wwwwwwwwww-....#wwwwwoowww-..",
    "..#wwwwwwwwww-....#woowoowwww-..",
    "..#wwwwwwwwww-....#woooowwwww-..",
    "..#wwwwwwwwww-....#wwoowwwwww-..",
    "..#wwwwwwwwww-....#wwwwwwwwww-..",
    "..#wwwwwwwwww-....#wwwwwwwwww-..",
    "..#-----------....#-----------..",
    "................................",
    "................................",
};
// IDB_HELP_BUTTON
constexpr const char* kIdbHelpButton[] = {
    "..............",
    "....oooooo....",
    "...oo....oo...",
    "...oo....oo...",
    ".........oo...",
    "........oo....",
    ".......oo.....",
    "......oo......",
    "......oo......",
    "..............",
    "......oo......",
    "......oo......",
    "..............",
    "..............",
};

// 697: the unit list's state images, 16 pixels an image: the eight kinds of unit (army ..
// migration), each a box with as many dots as its place among the kinds.
constexpr UINT kIdbUnitKinds = 697;
// The images lie side by side in one strip, so image n, counted from 0, starts at column 16 * n:
// the eighth starts at column 112 and the rows are 128 characters long. Each dot is two characters
// wide and two rows high. A change to one image must keep each row's length, or the images to its
// right shift in that row.
constexpr const char* kIdbUnitKindImages[] = {
    "................................................................................................................................",
    ".##############..##############..##############..##############..##############..##############..##############..##############.",
    ".#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#.",
    ".#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#.",
    ".#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwoowwwwooww#..#wwoowoowooww#..#wwoowoowooww#..#wwoowoowooww#.",
    ".#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwoowwoowww#..#wwoowwwwooww#..#wwoowoowooww#..#wwoowoowooww#..#wwoowoowooww#.",
    ".#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwoowwoowww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#.",
    ".#wwwwwoowwwww#..#wwwoowwoowww#..#wwoowoowooww#..#wwwwwwwwwwww#..#wwwwwoowwwww#..#wwwwwwwwwwww#..#wwwwwoowwwww#..#wwoowwwwooww#.",
    ".#wwwwwoowwwww#..#wwwoowwoowww#..#wwoowoowooww#..#wwwwwwwwwwww#..#wwwwwoowwwww#..#wwwwwwwwwwww#..#wwwwwoowwwww#..#wwoowwwwooww#.",
    ".#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwoowwoowww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#.",
    ".#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwoowwoowww#..#wwoowwwwooww#..#wwoowoowooww#..#wwoowoowooww#..#wwoowoowooww#.",
    ".#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwoowwwwooww#..#wwoowoowooww#..#wwoowoowooww#..#wwoowoowooww#.",
    ".#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#.",
    ".#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#..#wwwwwwwwwwww#.",
    ".##############..##############..##############..##############..##############..##############..##############..##############.",
    "................................................................................................................................",
};


// Ties an id to its rows of characters. It stores no width, since BuildBmp measures the first row,
// so the rows of one table should all have the same length.
struct BitmapTable {
  // The key FindBitmapResource compares with. It should occur once in kBitmaps, since the search
  // stops at the first match and a second entry would never be reached.
  UINT id;
  // Points at a constant array of string literals with static lifetime, so nothing is copied or
  // freed. The array's length is lost in this pointer, which is why the height is kept beside it.
  const char* const* rows;
  // The number of strings in rows, and so the picture's height in pixels: 24 for the road tiles,
  // 14 for the help button.
  int height;
};

// Takes the height from the array itself while its type still carries the length, so adding or
// removing a row in a table needs no second edit. It works on real arrays only; std::size rejects
// a plain pointer at compile time.
#define TARVAS3_BITMAP(id, rows) {id, rows, static_cast<int>(std::size(rows))}
// A character table becomes reachable only through an entry here. Order matters only for speed, as
// the ids are searched from the top, but an id listed here takes precedence over the strip
// builders, which are then not asked for it.
const BitmapTable kBitmaps[] = {
    TARVAS3_BITMAP(IDB_ROAD_NONE, kIdbRoadNone),     TARVAS3_BITMAP(IDB_ROAD_ALL, kIdbRoadAll),
    TARVAS3_BITMAP(IDB_ROAD_NOT_SE, kIdbRoadNotSe),  TARVAS3_BITMAP(IDB_ROAD_NOT_NE, kIdbRoadNotNe),
    TARVAS3_BITMAP(IDB_ROAD_NOT_NW, kIdbRoadNotNw),  TARVAS3_BITMAP(IDB_ROAD_NOT_SW, kIdbRoadNotSw),
    TARVAS3_BITMAP(IDB_ROAD_NE_NW, kIdbRoadNeNw),    TARVAS3_BITMAP(IDB_ROAD_SW_NW, kIdbRoadSwNw),
    TARVAS3_BITMAP(IDB_ROAD_SE_SW, kIdbRoadSeSw),    TARVAS3_BITMAP(IDB_ROAD_NE_SE, kIdbRoadNeSe),
    TARVAS3_BITMAP(IDB_ROAD_SE_NW, kIdbRoadSeNw),    TARVAS3_BITMAP(IDB_ROAD_NE_SW, kIdbRoadNeSw),
    TARVAS3_BITMAP(IDB_HELP_BUTTON, kIdbHelpButton),   TARVAS3_BITMAP(IDB_LIST_CHECKS, kIdbListChecks),
    TARVAS3_BITMAP(kIdbUnitKinds, kIdbUnitKindImages),
    TARVAS3_BITMAP(IDB_WAR_SIDES, kIdbWarSides),
};
#undef TARVAS3_BITMAP

// The table's characters as the palette indexes of their inks.
std::vector<BYTE> BuildBmp(const BitmapTable& t) {
  // The first row sets the width for the whole picture, so a table needs at least one row.
  // Characters beyond this width in a longer row are ignored.
  const int width = static_cast<int>(std::strlen(t.rows[0]));
  // Has one entry for each ink, whether or not the picture uses it, so the BMP files built from
  // character tables all carry the same five-colour palette.
  BmpColour palette[std::size(kInks)];
  // Copies in the order of kInks, which keeps palette index i and ink i the same thing. The pixel
  // loop below stores ink positions and relies on that.
  for (std::size_t i = 0; i < std::size(kInks); ++i) palette[i] = {kInks[i].r, kInks[i].g, kInks[i].b};
  // One byte a pixel, row after row from the top with no padding, which is the layout Bmp8File
  // reads. The zero fill is also the default colour: index 0 is the face grey, so pixels the loop
  // does not set become background.
  std::vector<BYTE> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(t.height), 0);
  // The test for the terminating zero ends a short row early, so the loop never reads past the
  // string and the rest of that row stays face grey. A character that matches no ink also leaves
  // its pixel at 0. For example, a 'w' at x = 19, y = 1 in a 40-wide road tile matches ink 3, so
  // pixels[59] becomes 3.
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < width && t.rows[y][x] != '\0'; ++x)
      for (std::size_t i = 0; i < std::size(kInks); ++i)
        if (kInks[i].key == t.rows[y][x]) pixels[static_cast<std::size_t>(y) * width + x] = static_cast<BYTE>(i);
  // The pixels are copied into the file's own buffer, so the local palette and pixel arrays may go
  // out of scope afterwards.
  return Bmp8File(palette, std::size(palette), pixels, width, t.height);
}

}  // namespace

// Expects pixels to hold at least width * height palette indexes, top row first and without
// padding; neither that size nor the range of the indexes is checked. Each index should be below
// colours, and colours can be at most 256, as a pixel is one byte. The result is a whole file
// including the 14-byte file header, so code that wants only the bitmap information header must
// skip those bytes.
std::vector<BYTE> Bmp8File(const BmpColour* palette, std::size_t colours, const std::vector<BYTE>& pixels, int width,
                           int height) {
  // BMP rows must fill a multiple of four bytes, so the width is rounded up. The 14-pixel help
  // button gives (14 + 3) & ~3 = 16, while a 40-pixel road tile stays at 40.
  const int stride = (width + 3) & ~3;
  // The pixels start after the file header of 14 bytes, the information header of 40 and four
  // bytes for each palette entry. With the five inks that is 14 + 40 + 20 = 74.
  const DWORD offBits = 14 + 40 + 4 * static_cast<DWORD>(colours);
  // Counts padded rows, not bare pixels. The help button takes 74 + 16 * 14 = 298 bytes, and a 40
  // by 24 road tile 74 + 960 = 1034.
  const DWORD size = offBits + static_cast<DWORD>(stride * height);
  // The zero fill supplies the fields that are not written below: the reserved words, the
  // compression field at 30, where 0 means uncompressed, the resolution fields, and the count of
  // important colours. It also supplies the padding at the end of each row.
  std::vector<BYTE> bmp(size, 0);
  // The two letters are the signature that opens a BMP file.
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutBmp32(bmp, 2, size);
  // Tells a reader where the pixels begin, so it has to agree with the offset used by the copying
  // loop at the end.
  PutBmp32(bmp, 10, offBits);
  // The information header starts at byte 14 with its own size, 40, by which a reader knows which
  // form of the header follows.
  PutBmp32(bmp, 14, 40);
  PutBmp32(bmp, 18, static_cast<DWORD>(width));
  // A positive height declares the rows as stored from the bottom up. The copying loop turns the
  // picture over to match; changing the sign here or the loop there alone would show it upside
  // down.
  PutBmp32(bmp, 22, static_cast<DWORD>(height));
  // The format requires the number of planes to be 1.
  PutBmp16(bmp, 26, 1);
  // Eight bits a pixel makes each pixel byte a palette index. LR_LOADMAP3DCOLORS works by
  // replacing colour table entries, so the picture has to keep a palette for the greys to follow
  // the system.
  PutBmp16(bmp, 28, 8);
  // The size of the pixel data alone, padding included: 224 bytes for the help button.
  PutBmp32(bmp, 34, static_cast<DWORD>(stride * height));
  // The palette's real length must be given, because 0 would mean the full 256 entries for an
  // 8-bit picture, and a reader would then take pixel bytes for colours.
  PutBmp32(bmp, 46, static_cast<DWORD>(colours));
  // The palette follows the two headers at 14 + 40 = 54, four bytes an entry. Blue, green and red
  // are written in that order and the fourth byte stays 0 as reserved. Entry 1, the light grey,
  // therefore occupies bytes 58 to 61.
  for (std::size_t i = 0; i < colours; ++i) {
    bmp[54 + 4 * i] = palette[i].b;
    bmp[55 + 4 * i] = palette[i].g;
    bmp[56 + 4 * i] = palette[i].r;
  }
  // Turns the picture over: source row 0 goes into the last stored row. In the help button row 0
  // starts at 74 + 16 * 13 = 282 and row 13 at 74. The source advances by width and the target by
  // stride, so the two padding bytes after each 14 pixels are stepped over and remain 0.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bmp[offBits + static_cast<std::size_t>(stride) * static_cast<std::size_t>(height - 1 - y) + static_cast<std::size_t>(x)] =
          pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  return bmp;
}

// Returns the bytes of the BMP file for id, or null when neither the tables nor the builders have
// it. The map owns the bytes, so the caller must not free them. The size pointer may be null when
// the length isn't wanted.
const BYTE* FindBitmapResource(UINT id, DWORD* size) {
  // Callers hold raw pointers into these vectors, so entries must not be erased or altered once
  // handed out. Adding further entries does no harm, since inserting into a std::map does not move
  // the elements already in it.
  static std::map<UINT, std::vector<BYTE>> built;
  // Cleared before the search, so a failed lookup gives a size of 0 along with the null pointer.
  if (size != nullptr) *size = 0;
  // A match always returns from inside the loop, so the code after it runs only for ids that have
  // no character table.
  for (const BitmapTable& t : kBitmaps) {
    if (t.id != id) continue;
    auto it = built.find(id);
    // BuildBmp finishes before anything is inserted, so an exception while building leaves no
    // half-made entry behind. The first member of emplace's result is the iterator to the new
    // entry, which the lines below use just as they would one that was found.
    if (it == built.end()) it = built.emplace(id, BuildBmp(t)).first;
    if (size != nullptr) *size = static_cast<DWORD>(it->second.size());
    return it->second.data();
  }
  // The same map serves the strips. The lookup comes first because building a strip would
  // otherwise be repeated on each request, and a second vector for the same id would have a
  // different address.
  auto it = built.find(id);
  if (it == built.end()) {  // a toolbar's strip, or one of the city window's
    // An empty vector is taken to mean that a builder has nothing for this id, and the next one is
    // asked. The first non-empty answer wins, so if two builders answered to one id, their order
    // here would decide which picture appears.
    std::vector<BYTE> strip = BuildToolBarStrip(id);
    if (strip.empty()) strip = BuildCityBitmap(id);
    if (strip.empty()) strip = BuildInfoBitmap(id);
    if (strip.empty()) strip = BuildFamilyBitmap(id);
    if (strip.empty()) strip = BuildCultureBitmap(id);
    // Failures are not remembered: nothing goes into the map, and another request for the same
    // unknown id asks all the builders again. This also keeps empty vectors out of the map, so an
    // entry found there can be returned without testing it.
    if (strip.empty()) return nullptr;
    // Moving hands the strip's buffer to the map without copying the pixels. The local vector is
    // not used after this.
    it = built.emplace(id, std::move(strip)).first;
  }
  // Reached both for a strip just built and for one found in the map, so the reported size is that
  // of the stored vector in either case.
  if (size != nullptr) *size = static_cast<DWORD>(it->second.size());
  return it->second.data();
}
