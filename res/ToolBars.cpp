// The eleven toolbars: their buttons, and placeholder pictures of 32 x 32 drawn in the 3-D
// greys (the face grey becomes the system's face colour) with a dark-edged shape per button.
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "platform/frame/ToolBar.h"
#include "res/Resource.h"
#include "res/ToolBarPictures.h"

namespace {

constexpr UINT kEndTurn[] = {ID_END_TURN};
constexpr UINT kFind[] = {ID_FIND_KING, ID_FIND_CAPITAL, ID_FIND_IDLE_UNIT};
constexpr UINT kMapView[] = {ID_VIEW_SMALL_MAP,     ID_VIEW_MIDDLE_MAP,      ID_VIEW_UNITS,
                             ID_VIEW_OWN_TERRITORY, ID_VIEW_OTHER_TERRITORY, ID_VIEW_ROADS};
constexpr UINT kInfo[] = {ID_LIST_NATIONS, ID_LIST_CITIES,        ID_LIST_GENERALS, ID_LIST_CONSORTS,
                          ID_LIST_UNITS,   ID_LIST_CULTURE_ITEMS, ID_LIST_PRODUCTS};
constexpr UINT kSubordinates[] = {ID_OWN_GENERALS, ID_OWN_UNITS};
constexpr UINT kBookmarks[] = {ID_BOOKMARK1_GO, ID_BOOKMARK2_GO, ID_BOOKMARK3_GO, ID_BOOKMARK4_GO};
constexpr UINT kExtra[] = {ID_CHRONICLE, ID_EVALUATION};
constexpr UINT kWarWait[] = {ID_WAR_WAIT};
constexpr UINT kWarInfo[] = {ID_WAR_CORPS_LIST, ID_WAR_SITUATION};
constexpr UINT kWarMapView[] = {ID_WAR_SHOW_SOLDIERS, ID_WAR_SHOW_MOVE_RANGE, ID_WAR_SHOW_FIRE_RANGE};
// Separators take a place in the item list but get no picture. These eleven items hold three
// separators, so the strip has eight pictures and is 256 pixels wide.
constexpr UINT kWarCommands[] = {ID_WAR_ACTING_CORPS, ID_SEPARATOR,    ID_WAR_AMBUSH,     ID_SEPARATOR,
                                 ID_WAR_ENCOURAGE,    ID_WAR_CONFUSE,  ID_WAR_BETRAY,     ID_WAR_RETREAT,
                                 ID_SEPARATOR,        ID_WAR_REORGANISE, ID_WAR_GATE};

// The items argument must be the array itself, since std::size takes the count from its type and
// rejects a pointer.
#define TARVAS3_TOOLBAR(id, items) ToolBarTemplate{id, 32, 32, items, static_cast<int>(std::size(items))}
// A row's position here picks its colour and its first shape in BuildToolBarStrip, so reordering
// rows changes the pictures. kColours is matched by position too.
const ToolBarTemplate kToolBars[] = {
    TARVAS3_TOOLBAR(IDR_TB_END_TURN, kEndTurn),       TARVAS3_TOOLBAR(IDR_TB_FIND, kFind),
    TARVAS3_TOOLBAR(IDR_TB_MAP_VIEW, kMapView),       TARVAS3_TOOLBAR(IDR_TB_INFO, kInfo),
    TARVAS3_TOOLBAR(IDR_TB_SUBORDINATES, kSubordinates), TARVAS3_TOOLBAR(IDR_TB_BOOKMARKS, kBookmarks),
    TARVAS3_TOOLBAR(IDR_TB_EXTRA, kExtra),            TARVAS3_TOOLBAR(IDR_TB_WAR_WAIT, kWarWait),
    TARVAS3_TOOLBAR(IDR_TB_WAR_INFO, kWarInfo),       TARVAS3_TOOLBAR(IDR_TB_WAR_MAP_VIEW, kWarMapView),
    TARVAS3_TOOLBAR(IDR_TB_WAR_COMMANDS, kWarCommands),
};
#undef TARVAS3_TOOLBAR

struct Rgb {
  BYTE r, g, b;
};
constexpr Rgb kFace{192, 192, 192};
constexpr Rgb kEdge{0, 0, 0};
// One colour a toolbar: the strategic ones cool, the war ones warm.
constexpr Rgb kColours[] = {{0, 96, 160}, {0, 128, 64},  {32, 112, 176}, {96, 64, 160}, {0, 128, 128}, {64, 96, 32},
                            {128, 96, 0}, {176, 32, 32}, {176, 96, 0},   {160, 48, 96}, {144, 32, 0}};

// Whether a pixel (0..31 each way, from the top-left) is inside shape k.
bool Inside(int k, int x, int y) {
  // Offsets from the centre run from -16 to 15. Coordinates just outside the cell, -1 and 32, also
  // work, and the outline test may pass them.
  const int cx = x - 16, cy = y - 16;
  switch (k % 8) {
    case 0:  // a disc
      return cx * cx + cy * cy <= 121;
    case 1:  // a square
      return std::abs(cx) <= 9 && std::abs(cy) <= 9;
    case 2:  // a triangle
      // The point is at the top: at cy = -10 only cx = 0 passes, and at cy = 9 the row spans -10
      // to 10.
      return cy >= -10 && cy <= 9 && std::abs(cx) * 2 <= cy + 11;
    case 3:  // a diamond
      return std::abs(cx) + std::abs(cy) <= 12;
    case 4:  // a cross
      return (std::abs(cx) <= 3 && std::abs(cy) <= 11) || (std::abs(cy) <= 3 && std::abs(cx) <= 11);
    case 5:  // a ring
      // The squared radii are 11 and 6. The hole counts as outside, so its rim is outlined as
      // well.
      return cx * cx + cy * cy <= 121 && cx * cx + cy * cy >= 36;
    case 6:  // two bars
      return std::abs(cy) <= 10 && ((cx >= -10 && cx <= -3) || (cx >= 3 && cx <= 10));
    default:  // a flag
      return (cx >= -9 && cx <= -7 && cy >= -11 && cy <= 11) || (cx >= -7 && cx <= 9 && cy >= -11 && cy <= -1);
  }
}

}  // namespace

const ToolBarTemplate* FindToolBarTemplate(UINT id) {
  for (const ToolBarTemplate& t : kToolBars)
    if (t.id == id) return &t;
  return nullptr;
}

std::vector<BYTE> BuildToolBarStrip(UINT id) {
  int bar = -1;
  for (std::size_t i = 0; i < std::size(kToolBars); ++i)
    if (kToolBars[i].id == id) bar = static_cast<int>(i);
  if (bar < 0) return {};
  const ToolBarTemplate& t = kToolBars[bar];
  int images = 0;
  // Pictures are counted without separators, so a button's picture index can be lower than its
  // item index.
  for (int i = 0; i < t.itemCount; ++i) images += t.items[i] != ID_SEPARATOR ? 1 : 0;
  const int width = images * t.cxImage, height = t.cyImage;
  // BMP rows are padded to a multiple of four bytes. One 32-pixel picture needs 96 bytes, which
  // needs no padding.
  const int stride = (width * 3 + 3) & ~3;
  // The pixels follow the 14-byte file header and the 40-byte info header.
  const DWORD offBits = 54;
  const DWORD size = offBits + static_cast<DWORD>(stride * height);
  // The zero fill supplies the header fields not written below, among them the compression field,
  // where zero means uncompressed.
  std::vector<BYTE> bmp(size, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutBmp32(bmp, 2, size);
  PutBmp32(bmp, 10, offBits);
  PutBmp32(bmp, 14, 40);
  PutBmp32(bmp, 18, static_cast<DWORD>(width));
  // A positive height marks the rows as stored bottom-up, which the row address below relies on.
  PutBmp32(bmp, 22, static_cast<DWORD>(height));
  bmp[26] = 1;
  bmp[28] = 24;
  PutBmp32(bmp, 34, static_cast<DWORD>(stride * height));
  const Rgb ink = kColours[static_cast<std::size_t>(bar) % std::size(kColours)];
  for (int image = 0; image < images; ++image) {
    // Each bar starts three shapes after the one before. The last bar has index 10, so its eight
    // pictures use 30 to 37, which Inside reduces to 6, 7, 0 to 5, with no repeats.
    const int shape = bar * 3 + image;
    for (int y = 0; y < height; ++y) {
      // The top row, y = 0, goes last in the file: for one picture it starts 31 * 96 = 2976 bytes
      // into the pixels.
      BYTE* row = bmp.data() + offBits + static_cast<std::size_t>(stride) * static_cast<std::size_t>(height - 1 - y);
      for (int x = 0; x < t.cxImage; ++x) {
        Rgb c = kFace;
        if (Inside(shape, x, y)) {
          // The shape's outline is dark (the part a disabled button embosses).
          const bool edge = !Inside(shape, x - 1, y) || !Inside(shape, x + 1, y) || !Inside(shape, x, y - 1) ||
                            !Inside(shape, x, y + 1);
          c = edge ? kEdge : ink;
        }
        BYTE* px = row + 3 * (image * t.cxImage + x);
        // A 24-bit BMP stores blue first, the reverse of the order in Rgb.
        px[0] = c.b;
        px[1] = c.g;
        px[2] = c.r;
      }
    }
  }
  return bmp;
}
