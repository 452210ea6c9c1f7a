// The map grid's geometry: rows, steps, neighbours, distance, directions, packed points and
// the pixel extent of cells.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "world/map/WorldMap.h"

namespace {

CMapPoint P(int x, int y) { return CMapPoint(static_cast<s16>(x), static_cast<s16>(y)); }

CMapPoint Stepped(CMapPoint p, u32 d) {
  StepMapPoint(p, d);
  return p;
}

}  // namespace

TEST(MapGrid, OddRowsHold249Cells) {
  const struct {
    int x, y;
    bool in;
  } cases[] = {
      {249, 0, true},  {249, 1, false}, {248, 1, true},  {0, 0, true},    {-1, 0, false},
      {0, -1, false},  {0, 224, true},  {0, 225, false}, {249, 224, true}, {248, 223, true},
      {249, 223, false}, {250, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsMapXYInMap(static_cast<s16>(c.x), static_cast<s16>(c.y)), c.in) << c.x << "," << c.y;
}

TEST(MapGrid, StepsFollowTheStartRowsParity) {
  // d: 0 north-east, 1 south-east, 2 south-west, 3 north-west
  const struct {
    int x, y;
    u32 d;
    int tx, ty;
  } cases[] = {
      {10, 4, 0, 10, 3}, {10, 4, 1, 10, 5}, {10, 4, 2, 9, 5},  {10, 4, 3, 9, 3},
      {10, 5, 0, 11, 4}, {10, 5, 1, 11, 6}, {10, 5, 2, 10, 6}, {10, 5, 3, 10, 4},
      {0, 4, 2, -1, 5},  // off the map
      {10, 4, 4, 10, 3},      // the direction is taken modulo 4
      {10, 4, 0x105, 10, 5},  // of its low byte
  };
  for (const auto& c : cases) {
    s16 x = static_cast<s16>(c.x);
    s16 y = static_cast<s16>(c.y);
    StepMapXY(x, y, c.d);
    EXPECT_EQ(P(x, y), P(c.tx, c.ty)) << c.x << "," << c.y << " d" << c.d;
    EXPECT_EQ(Stepped(P(c.x, c.y), c.d), P(c.tx, c.ty));
  }
  // A step and its reverse come back, from every cell of a few rows of each parity.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < kMapWidth; ++x)
      for (u32 d = 0; d < 4; ++d) ASSERT_EQ(Stepped(Stepped(P(x, y), d), ReverseDirection(d)), P(x, y));
}

TEST(MapGrid, NeighboursAtTheMapsEdges) {
  // The neighbours in directions 0..3 that lie inside the map.
  const struct {
    int x, y;
    bool in[4];
  } cases[] = {
      {0, 0, {false, true, false, false}},   // top-left corner
      {249, 0, {false, false, true, false}},  // (249, 1) lies outside: odd rows end at 248
      {248, 1, {true, true, true, true}},     // the last cell of an odd row touches x = 249 of the even rows
      {0, 1, {true, true, true, true}},       // odd rows are shifted right: x = 0 has both western neighbours
      {0, 2, {true, true, false, false}},
      {125, 224, {true, false, false, true}},  // bottom row
      {249, 224, {false, false, false, true}},
  };
  for (const auto& c : cases)
    for (u32 d = 0; d < 4; ++d) EXPECT_EQ(IsMapPointInMap(Stepped(P(c.x, c.y), d)), c.in[d]) << c.x << "," << c.y << " d" << d;
}

TEST(MapGrid, DistanceCountsSteps) {
  EXPECT_EQ(MapDistance(P(10, 4), P(10, 5)), 1);
  EXPECT_EQ(MapDistance(P(10, 4), P(11, 4)), 2);
  EXPECT_EQ(MapDistance(P(10, 4), P(10, 6)), 2);
  EXPECT_EQ(MapDistance(P(10, 5), P(11, 4)), 1);  // odd rows sit half a cell to the right
  EXPECT_EQ(MapDistance(P(10, 5), P(10, 4)), 1);
  EXPECT_EQ(MapDistance(P(10, 5), P(9, 4)), 3);
  EXPECT_EQ(MapDistance(P(0, 0), P(249, 224)), 498);
  // The distance is the number of steps of a shortest walk, from centres of both parities
  // and at the edge.
  for (const CMapPoint centre : {P(120, 100), P(120, 101), P(0, 0), P(248, 223)}) {
    std::vector<int> steps(kMapCellCount, -1);
    std::deque<CMapPoint> queue{centre};
    steps[static_cast<std::size_t>(centre.x + kMapWidth * centre.y)] = 0;
    while (!queue.empty()) {
      const CMapPoint p = queue.front();
      queue.pop_front();
      const int s = steps[static_cast<std::size_t>(p.x + kMapWidth * p.y)];
      ASSERT_EQ(MapDistance(centre, p), s) << p.x << "," << p.y;
      ASSERT_EQ(MapDistance(p, centre), s);
      if (s == 14) continue;
      for (u32 d = 0; d < 4; ++d) {
        const CMapPoint n = Stepped(p, d);
        if (!IsMapPointInMap(n) || steps[static_cast<std::size_t>(n.x + kMapWidth * n.y)] >= 0) continue;
        steps[static_cast<std::size_t>(n.x + kMapWidth * n.y)] = s + 1;
        queue.push_back(n);
      }
    }
  }
}

TEST(MapGrid, DirectionsTurnAndReverse) {
  const u8 next[4] = {1, 2, 3, 0};
  const u8 previous[4] = {3, 0, 1, 2};
  const u8 reverse[4] = {2, 3, 0, 1};
  for (u32 d = 0; d < 4; ++d) {
    EXPECT_EQ(NextDirection(d), next[d]);
    EXPECT_EQ(PreviousDirection(d), previous[d]);
    EXPECT_EQ(ReverseDirection(d), reverse[d]);
  }
}

TEST(MapGrid, DirectionTowardAPoint) {
  // The first step toward a neighbour is the direction that leads to it, on both parities.
  for (const CMapPoint a : {P(10, 4), P(10, 5)})
    for (u32 d = 0; d < 4; ++d) EXPECT_EQ(DirectionToward(a, Stepped(a, d)), d) << a.y << " d" << d;
  const struct {
    CMapPoint a, b;
    u8 d;
  } cases[] = {
      {P(10, 4), P(10, 0), 0},  // straight up from an even row: x equal is not west
      {P(10, 5), P(10, 1), 3},  // from an odd row x equal is west
      {P(10, 4), P(10, 4), 1},  // the same cell: south-east
      {P(10, 4), P(3, 4), 2},   // the same row, west
      {P(10, 4), P(30, 100), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(DirectionToward(c.a, c.b), c.d) << c.a.x << "," << c.a.y;
}

TEST(MapGrid, RoughDirectionAndMovingToward) {
  const struct {
    CMapPoint a, b;
    u8 d;
  } cases[] = {
      {P(10, 5), P(9, 4), 3}, {P(10, 5), P(9, 9), 2}, {P(10, 5), P(9, 5), 2},
      {P(10, 5), P(10, 5), 1}, {P(10, 5), P(12, 9), 1}, {P(10, 5), P(10, 2), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoughDirectionToward(c.a, c.b), c.d) << c.b.x << "," << c.b.y;

  CMapPoint p = P(10, 10);
  MovePointToward(p, P(10, 20), 0);
  EXPECT_EQ(p, P(10, 10));
  // Three steps south-east from an even row: (10, 11), (11, 12), (11, 13).
  MovePointToward(p, P(30, 40), 3);
  EXPECT_EQ(p, P(11, 13));
  // Lands on the target once it is nearer than the steps still allowed.
  p = P(10, 10);
  MovePointToward(p, P(10, 12), 3);
  EXPECT_EQ(p, P(10, 12));
  // Distance 2 is not less than 2 steps: it steps south-east twice, the rough direction
  // overshooting on the odd row.
  p = P(10, 10);
  MovePointToward(p, P(10, 12), 2);
  EXPECT_EQ(p, P(11, 12));
}

TEST(MapGrid, PackedPoints) {
  EXPECT_EQ(PackMapPoint(P(3, 4)), 0x0304);
  EXPECT_EQ(PackMapPoint(P(249, 224)), 0xF9E0);
  EXPECT_EQ(PackMapPoint(P(0x1FF, 7)), 0xFF07);  // x keeps its low byte
  EXPECT_EQ(UnpackMapPoint(0xF9E0), P(249, 224));
  for (const CMapPoint p : {P(0, 0), P(248, 223), P(100, 5)}) EXPECT_EQ(UnpackMapPoint(PackMapPoint(p)), p);
}

TEST(MapGrid, PictureExtentAndClamping) {
  s32 w = 0, h = 0;
  MapPixelExtent(w, h);
  EXPECT_EQ(w, 16000);
  EXPECT_EQ(h, 3616);
  // The last cells' tiles end at the picture's edges.
  EXPECT_EQ(P(249, 0).ToPixelRect().right, 16000);
  EXPECT_EQ(P(0, 224).ToPixelRect().bottom, 3616);

  const struct {
    CPixelRect in, out;
  } cases[] = {
      {{100, 200, 740, 680}, {100, 200, 740, 680}},          // inside: unchanged
      {{-50, -10, 590, 470}, {0, 0, 640, 480}},              // moved in at the top left
      {{15800, 3500, 16440, 3980}, {15360, 3136, 16000, 3616}},  // and at the bottom right
      {{300, 20, 17300, 500}, {0, 20, 17000, 500}},          // wider than the picture: left edge 0
      {{300, 20, 800, 4000}, {300, 0, 800, 3980}},           // higher: top edge 0
  };
  for (const auto& c : cases) {
    CPixelRect r = c.in;
    ClampRectToMap(r);
    EXPECT_EQ(r.left, c.out.left);
    EXPECT_EQ(r.top, c.out.top);
    EXPECT_EQ(r.right, c.out.right);
    EXPECT_EQ(r.bottom, c.out.bottom);
  }
}

TEST(MapGrid, CellToPixelAndBack) {
  EXPECT_EQ(P(3, 4).ToPixelRect().left, 192);
  EXPECT_EQ(P(3, 5).ToPixelRect().left, 224);  // half a tile to the right
  EXPECT_EQ(P(3, 5).ToPixelRect().top, 80);
  // Every pixel strictly inside a cell's diamond gives the cell, for cells at the left and
  // right edges, the top and the bottom, on both parities.
  for (const CMapPoint c : {P(0, 0), P(0, 1), P(5, 7), P(6, 8), P(249, 0), P(248, 1), P(120, 224), P(17, 223)}) {
    const CPixelRect r = c.ToPixelRect();
    const int cx = r.left + 32, cy = r.top + 16;
    EXPECT_EQ(MapCellAtPixel(cx, cy), c);
    for (int py = r.top; py < r.bottom; ++py)
      for (int px = r.left; px < r.right; ++px) {
        const int a = (px > cx ? px - cx : cx - px) * 16 + (py > cy ? py - cy : cy - py) * 32;  // |dx|/32 + |dy|/16, × 512
        if (a < 512 - 32) {
          ASSERT_EQ(MapCellAtPixel(px, py), c) << c.x << "," << c.y << " at " << px << "," << py;
        }
      }
  }
  // Corners of the picture outside any diamond of the map give cells off the map.
  EXPECT_FALSE(IsMapPointInMap(MapCellAtPixel(0, 0)));
  EXPECT_FALSE(IsMapPointInMap(MapCellAtPixel(15999, 3615)));
  EXPECT_FALSE(IsMapPointInMap(MapCellAtPixel(-40, 20)));
}

TEST(MapGrid, RingsAroundACell) {
  CMapPointList ring;
  ring.AddCopy(P(1, 1));
  // Ring 1: the four neighbours, column by column from the smallest x, each column from the
  // smallest y.
  EXPECT_EQ(CollectMapRing(ring, P(10, 4), 1), 4);
  const CMapPoint expected[] = {P(9, 3), P(9, 5), P(10, 3), P(10, 5)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ring.GetAt(i), expected[i]) << i;
  // In the open a ring holds 4r cells, all at distance r; the rings 0..n make the disc.
  for (const CMapPoint centre : {P(120, 100), P(120, 101)}) {
    CMapPointList disc;
    disc.CollectWithin(centre, 6);
    int total = 0;
    for (int r = 0; r <= 6; ++r) {
      EXPECT_EQ(CollectMapRing(ring, centre, r), r == 0 ? 1 : 4 * r);
      for (const CMapPoint& p : ring) EXPECT_EQ(MapDistance(p, centre), r);
      total += ring.GetCount();
    }
    EXPECT_EQ(total, disc.GetCount());
  }
  // The map's edges cut it.
  EXPECT_EQ(CollectMapRing(ring, P(0, 0), 1), 1);
  EXPECT_EQ(ring.GetAt(0), P(0, 1));
  EXPECT_EQ(CollectMapRing(ring, P(249, 0), 2), 3);  // (248, 0), (249, 2) and (248, 2)
  EXPECT_EQ(CollectMapRing(ring, P(5, 5), -1), 0);
  EXPECT_EQ(CollectMapRing(ring, P(5, 5), 600), 0);
}
