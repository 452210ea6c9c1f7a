// The document's layer pictures of the middle map and the map popups: the rule, region and city
// maps, the city marker, the roads, the walls and the sea-route network, drawn from the world
// into 8-bit buffers at two pixels per cell (row y, columns 2x + y mod 2 and the next).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "app/frame/Tarvas3Doc.h"
#include "framework/pictures/DIB.h"
#include "framework/visual/VOWindow.h"
#include "world/Lists.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/map/MapCell.h"
#include "world/map/Road.h"
#include "world/map/SeaRouteNode.h"
#include "world/map/Wall.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"

namespace {

// The row is picked by scenario & 1, the column by nation. The rows agree for nations 0 to 11 and
// then part: nation 12 is 145 in the first and 182 in the second.
constexpr u8 kNationColours[2][80] = {
    {227, 225, 224, 229, 228, 164, 158, 153, 209, 205, 149, 230, 145, 133, 128, 126, 108, 111, 98,  71,
     63,  74,  49,  42,  38,  84,  87,  17,  16,  15,  25,  151, 113, 169, 124, 70,  155, 94,  147, 238,
     115, 27,  102, 132, 245, 185, 29,  170, 78,  136, 181, 243, 157, 242, 166, 114, 34,  55,  159, 65,
     221, 58,  62,  161, 75,  122, 160, 240, 177, 182, 201, 231, 47,  79,  156, 13,  234, 241, 11,  142},
    {227, 225, 224, 229, 228, 164, 158, 153, 209, 205, 149, 230, 182, 145, 126, 128, 74,  63,  98,  71,
     38,  108, 111, 87,  84,  17,  16,  49,  133, 42,  242, 25,  151, 113, 169, 124, 70,  155, 94,  147,
     238, 115, 27,  102, 132, 245, 185, 29,  170, 78,  136, 181, 243, 157, 15,  166, 114, 34,  55,  159,
     65,  221, 58,  62,  161, 75,  122, 160, 240, 177, 201, 231, 47,  79,  156, 13,  234, 241, 11,  142},
};

// Serves as the border of a highlighted city too, so an unowned city that is highlighted shows as
// a plain square without a visible edge.
constexpr u8 kNoOwnerColour = 184;
constexpr u8 kBorderColour = 10;
constexpr u8 kSelectedBorder = 112;
constexpr u8 kOceanLandmass = 22;

int Scenario() { return static_cast<int>(g_World.Option(kOptionScenario)); }

// A new zero-filled buffer for the rectangle, its right edge moved to a multiple of 4 wide;
// the row length.
int NewLayer(u8** buffer, RECT* rect, RECT place) {
  // A width of 500 stays 500, while 501 would become 504. The returned length is the row stride,
  // so callers must index with it and not with the width they asked for.
  place.right = place.left + ((place.right - place.left + 3) & ~3);
  const int length = std::max<int>(place.right - place.left, 0);
  const int height = std::max<int>(place.bottom - place.top, 0);
  // The old layer is freed here, so *buffer must be null or come from new[]; the new one belongs
  // to the caller. The extra byte keeps the array from having no elements when the rectangle is
  // empty.
  if (buffer != nullptr) {
    delete[] *buffer;
    *buffer = new u8[static_cast<std::size_t>(length) * height + 1]();
  }
  if (rect != nullptr) *rect = place;
  return length;
}

// Odd rows sit one pixel further right: cell (3, 4) starts at column 6, cell (3, 5) at column 7.
int Column(s16 x, s16 y) { return 2 * x + (y & 1); }

// Sets the pixel when it lies inside the layer.
void Put(u8* pixels, int length, int height, int column, int row, u8 colour) {
  // The column needs its own check because one past the row's end would land in the next row: in a
  // layer 500 wide, column 500 of row 0 is the first byte of row 1.
  if (column >= 0 && column < length && row >= 0 && row < height) pixels[static_cast<std::size_t>(row) * length + column] = colour;
}

// Each map cell's two pixels in the colour the function gives (0 leaves them).
template <class Colour>
void DrawCells(u8** buffer, RECT* rect, Colour colour) {
  // The layer is 500 by 225 pixels, but Put clips to kMapHeight below, so kMapHeight must not
  // exceed 225.
  const int length = NewLayer(buffer, rect, RECT{4, 4, 504, 229});
  if (buffer == nullptr) return;
  for (s16 y = 0; y < kMapHeight; ++y)
    for (s16 x = 0; x < kMapWidth; ++x) {
      if ((y & 1) != 0 && x == kMapWidth - 1) continue;  // odd rows hold 249 cells
      const u8 c = colour(g_World.Map().CellXY(x, y));
      if (c == 0) continue;
      Put(*buffer, length, kMapHeight, Column(x, y), y, c);
      Put(*buffer, length, kMapHeight, Column(x, y) + 1, y, c);
    }
}

}  // namespace

u8 CTarvas3Doc::NationColour(int scenario, u32 nation) {
  return nation < 80 ? kNationColours[scenario & 1][nation] : kNoOwnerColour;
}

// Steps along the longer axis and moves the shorter one whenever its running sum overtakes the
// other. Both lengths count the end pixels, so a and b are drawn, and equal points give one pixel.
// For a pixel distance of (4, 1), lx is 5 and ly is 2: ey runs 2, 4, 6 and passes ex = 5 on the
// second step, which gives (0, 0), (1, 0), (2, 1), (3, 1), (4, 1).
void DrawRouteLine(const CMapPoint& a, const CMapPoint& b, u8 colour, u8* pixels, int rowLength, int height) {
  if (pixels == nullptr) return;
  int px = Column(a.x, a.y), py = a.y;
  const int dx = Column(b.x, b.y) - px, dy = b.y - py;
  const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
  const int lx = std::abs(dx) + 1, ly = std::abs(dy) + 1;
  const int n = std::max(lx, ly);
  int ex = lx, ey = ly;
  for (int i = 0; i < n; ++i) {
    Put(pixels, rowLength, height, px, py, colour);
    if (ly < lx) {
      px += sx;
      ey += ly;
      if (ey > ex) {
        py += sy;
        ex += lx;
      }
    } else {
      py += sy;
      ex += lx;
      if (ex > ey) {
        px += sx;
        ey += ly;
      }
    }
  }
}

void CTarvas3Doc::RenderRuleMap(u8** buffer, RECT* rect) {
  const int scenario = Scenario();
  // The colour follows from the cell's area alone, so an area is painted in one colour throughout.
  // Ocean cells and area values outside the table stay 0.
  DrawCells(buffer, rect, [scenario](const CMapCell& cell) -> u8 {
    const u8 index = cell.AreaValue();
    if (index >= kAreaCount) return 0;
    const CArea* area = g_World.Area(index);
    if (area->Landmass() == kOceanLandmass) return 0;
    u8 owner = 0;
    area->SoleOwnerNation(owner);
    return owner >= 80 ? kNoOwnerColour : NationColour(scenario, owner);
  });
}

void CTarvas3Doc::RenderRegionMap(u8** buffer, RECT* rect, CArea* region, u8 colour) {
  // Without a region the caller still gets a zeroed layer of the usual size, so an earlier picture
  // does not linger in the buffer.
  if (region == nullptr) {
    NewLayer(buffer, rect, RECT{4, 4, 504, 229});
    return;
  }
  const u8 index = g_World.IndexOf(region);
  // A colour of 0 asks for the default, since DrawCells treats 0 as nothing to draw. A land region
  // with index 7 gets 47.
  const u8 c = colour != 0 ? colour : region->Landmass() == kOceanLandmass ? u8{150} : static_cast<u8>(40 + index);
  DrawCells(buffer, rect, [index, c](const CMapCell& cell) -> u8 { return cell.AreaValue() == index ? c : u8{0}; });
}

void CTarvas3Doc::RenderCityMap(u8** buffer, RECT* rect, int mode, CCityList* highlight, CCity* selected) {
  RenderCitySquares(Scenario(), g_World.City(0), kCityCount, buffer, rect, mode, highlight, selected);
}

void CTarvas3Doc::RenderCitySquares(int scenario, CCity* first, int count, u8** buffer, RECT* rect, int mode,
                                    CCityList* highlight, CCity* selected) {
  // Eight pixels larger each way than the cell layers and placed at (0, 0) instead of (4, 4), so
  // the squares lie around their cells and fit at the right and bottom edges. A city at (10, 20)
  // covers columns 20 to 27, while the cell layers show that cell at 24 and 25 once their offset
  // is added.
  constexpr int kWidth = 508, kHeight = 233;
  const int length = NewLayer(buffer, rect, RECT{0, 0, kWidth, kHeight});
  if (buffer == nullptr || first == nullptr) return;
  // The records from the first on; the world's table ends at its last city.
  const CCity* table = g_World.City(0);
  // A first record inside the world's table limits the count: starting three before the end, 10
  // becomes 3. Records from another array keep the count given. std::less is used because a plain
  // < between unrelated arrays has no specified result.
  if (!std::less<const CCity*>()(first, table) && std::less<const CCity*>()(first, table + kCityCount))
    count = std::min<int>(count, static_cast<int>(table + kCityCount - first));
  for (int i = 0; i < count; ++i) {
    CCity* city = first + i;
    if (!city->IsPlaced()) continue;
    u8 fill = kNoOwnerColour;
    if (!city->IsUnowned()) {
      // Mode 2 leaves out the selected city only if it has an owner; an unowned one is still
      // drawn.
      if (mode == 2 && city == selected) continue;
      if (mode == 1) {
        // A bumper cell wins over a blighted one when a city has both. These three colours match
        // those of CreateLegendMarker and must change together with them.
        fill = city->HasBumperCell() ? u8{230} : city->HasBlightedCell() ? u8{226} : u8{111};
      } else {
        fill = NationColour(scenario, city->OwnerIndex());
      }
    }
    const bool highlighted = highlight != nullptr && highlight->Find(city) >= 0;
    // Highlighting takes precedence over selection, so a selected city that is also in the list
    // does not get the selected border.
    const u8 border = highlighted ? kNoOwnerColour : city == selected ? kSelectedBorder : kBorderColour;
    const CMapPoint at = city->Position();
    const int c = Column(at.x, at.y);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        const bool edge = row == 0 || row == 7 || col == 0 || col == 7;
        Put(*buffer, length, kHeight, c + col, at.y + row, edge ? border : fill);
      }
  }
}

void CTarvas3Doc::RenderCityMarker(u8** buffer, RECT* rect, CCity* city) {
  // Here a null city leaves both the buffer and the rectangle as they were, unlike RenderRegionMap
  // with a null region.
  if (city == nullptr) return;
  const CMapPoint at = city->Position();
  const int c = Column(at.x, at.y);
  // The place is in the same coordinates as the layer of RenderCitySquares, so the marker falls
  // exactly on the city's square there.
  const int length = NewLayer(buffer, rect, RECT{c, at.y, c + 8, at.y + 8});
  if (buffer == nullptr) return;
  const u8 fill = city->IsUnowned() ? kNoOwnerColour : NationColour(Scenario(), city->OwnerIndex());
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      Put(*buffer, length, 8, col, row, row == 0 || row == 7 || col == 0 || col == 7 ? kBorderColour : fill);
}

void CTarvas3Doc::RenderAllRoads(u8** buffer, RECT* rect) {
  DrawCells(buffer, rect, [](const CMapCell& cell) -> u8 { return cell.FacilityKindValue() != 0 && cell.HasRoad() ? u8{230} : u8{0}; });
}

void CTarvas3Doc::RenderAllWalls(u8** buffer, RECT* rect) {
  DrawCells(buffer, rect, [](const CMapCell& cell) -> u8 { return cell.FacilityKindValue() == kFacilityWall ? u8{226} : u8{0}; });
}

void CTarvas3Doc::RenderSeaRoutes(u8** buffer, RECT* rect) {
  const int length = NewLayer(buffer, rect, RECT{4, 4, 504, 229});
  if (buffer == nullptr) return;
  const CWorldMap& map = g_World.Map();
  for (u32 i = 0; i < kSeaRouteNodeCount; ++i) {
    const CSeaRouteNode* node = g_World.SeaRouteNode(i);
    if (!node->IsPlaced()) continue;
    const u8 fa = map.FacilityKindAt(node->Position());
    CNation* na = map.TerritoryNationAt(node->Position());
    for (u32 j = 0; j < 4; ++j) {
      const CSeaRouteNode* other = node->LinkedNode(j);
      if (other == nullptr || !other->IsPlaced()) continue;
      const u8 fb = map.FacilityKindAt(other->Position());
      CNation* nb = map.TerritoryNationAt(other->Position());
      // A route is open only between two ports, and a port outside any nation's territory counts
      // as not hostile.
      const bool open = fa == kFacilityPort && fb == kFacilityPort && (na == nullptr || nb == nullptr || !na->IsHostileTo(nb));
      DrawRouteLine(node->Position(), other->Position(), open ? u8{226} : u8{57}, *buffer, length, kMapHeight);
    }
  }
  // The node squares over the lines, clipped to the layer.
  for (u32 i = 0; i < kSeaRouteNodeCount; ++i) {
    const CSeaRouteNode* node = g_World.SeaRouteNode(i);
    if (!node->IsPlaced()) continue;
    const CMapPoint at = node->Position();
    const u8 colour = map.FacilityKindAt(at) == kFacilityPort ? u8{112} : u8{136};
    // Takes the parity of the row above the node. In C++ -1 % 2 is -1, so 2 is added to get 1 for
    // a node in row 0; the square's row -1 is then dropped by Put.
    const int m = 2 * at.x + (((at.y - 1) % 2 + 2) % 2);
    for (int row = at.y - 1; row <= at.y + 1; ++row)
      for (int col = m - 1; col <= m + 1; ++col) Put(*buffer, length, kMapHeight, col, row, colour);
  }
}

CDIB* CTarvas3Doc::CreateLegendMarker(int kind) {
  auto* view = dynamic_cast<CVOWindow*>(GetMainView());
  auto image = std::make_unique<CDIB>();
  // The palette comes from the main view, so there is no marker without one of this class. The
  // unique_ptr frees the image on this exit.
  if (view == nullptr || !image->CreateWithPalette(view->GetPalette(), 8, -8, 0)) return nullptr;
  const u8 fill = kind == 0 ? u8{230} : kind == 1 ? u8{226} : u8{111};
  u8* bits = image->GetBits();
  const int stride = image->GetStride();
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) bits[row * stride + col] = row == 0 || row == 7 || col == 0 || col == 7 ? kBorderColour : fill;
  // Ownership leaves the unique_ptr before the reference is taken for the caller; otherwise the
  // image would be deleted on return.
  CDIB* made = image.release();
  made->AddRef();
  return made;
}

// ---- the construction lists' roads and walls ----

namespace {

constexpr u8 kPlannedColour = 249, kBuiltColour = 230;
constexpr u8 kSelectedPlannedColour = 252, kSelectedBuiltColour = 227;

// Each point's two pixels: built ones in the built colour when they are shown.
template <class Built>
void DrawPoints(u8** buffer, RECT* rect, const std::vector<CMapPoint>& points, bool selected, bool showBuilt, Built built) {
  const int length = NewLayer(buffer, rect, RECT{4, 4, 504, 229});
  if (buffer == nullptr) return;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const CMapPoint& p = points[i];
    // Skipping a point leaves i in step with the list, so built is still asked about the right
    // cell.
    if (!IsMapPointInMap(p)) continue;
    const bool done = showBuilt && built(i);
    const u8 c = selected ? (done ? kSelectedBuiltColour : kSelectedPlannedColour) : (done ? kBuiltColour : kPlannedColour);
    Put(*buffer, length, kMapHeight, Column(p.x, p.y), p.y, c);
    Put(*buffer, length, kMapHeight, Column(p.x, p.y) + 1, p.y, c);
  }
}

}  // namespace

void CTarvas3Doc::RenderRoad(u8** buffer, RECT* rect, const CRoad* road, bool selected, bool showBuilt) {
  std::vector<CMapPoint> points;
  if (road != nullptr)
    for (u32 i = 0; i < road->CellCount(); ++i) points.push_back(road->Cell(i)->position);
  // A null road gives an empty list, so the function that dereferences it is not called and the
  // layer stays zeroed. Points are added one per cell in order, which makes i the road's own cell
  // index.
  DrawPoints(buffer, rect, points, selected, showBuilt, [road](std::size_t i) { return road->IsCellBuilt(static_cast<u32>(i)); });
}

void CTarvas3Doc::RenderWall(u8** buffer, RECT* rect, const CWall* wall, bool selected, bool showBuilt) {
  std::vector<CMapPoint> points;
  if (wall != nullptr)
    for (const CMapPoint& p : *wall) points.push_back(p);
  // Built state is looked up by map position here, not by index in the wall.
  DrawPoints(buffer, rect, points, selected, showBuilt, [&points](std::size_t i) { return IsWallCellBuilt(points[i]); });
}
