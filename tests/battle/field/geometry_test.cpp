// The field's geometry: steps, distances, directions, the flank factor, the projection
// between cells and picture pixels, the screen helpers.
#include <gtest/gtest.h>

#include "battle/field/WarGeometry.h"

namespace {

CMapPoint P(int x, int y) { return CMapPoint(static_cast<s16>(x), static_cast<s16>(y)); }

}  // namespace

TEST(WarGeometry, SteppingOffEachEdgeAndBadDirectionsLeaveThePosition) {
  struct Case {
    CMapPoint from;
    u32 direction;
    bool moves;
    CMapPoint to;
  };
  const Case cases[] = {
      {P(3, 0), kWarNorth, false, P(3, 0)},  {P(14, 3), kWarEast, false, P(14, 3)},
      {P(3, 14), kWarSouth, false, P(3, 14)}, {P(0, 3), kWarWest, false, P(0, 3)},
      {P(3, 1), kWarNorth, true, P(3, 0)},   {P(13, 3), kWarEast, true, P(14, 3)},
      {P(3, 13), kWarSouth, true, P(3, 14)}, {P(1, 3), kWarWest, true, P(0, 3)},
      {P(7, 7), 4, false, P(7, 7)},          {P(7, 7), 255, false, P(7, 7)},
      {P(7, 7), 0x100, true, P(7, 6)},  // only the low byte counts: north
      {P(7, 7), 0x103, true, P(6, 7)},
  };
  for (const Case& c : cases) {
    CMapPoint p = c.from;
    EXPECT_EQ(CanStepWarCell(c.from, c.direction), c.moves) << c.from.x << "," << c.from.y << " d" << c.direction;
    EXPECT_EQ(StepWarCell(p, c.direction), c.moves) << c.from.x << "," << c.from.y << " d" << c.direction;
    EXPECT_EQ(p, c.to) << c.from.x << "," << c.from.y << " d" << c.direction;
  }
  EXPECT_EQ(NextWarDirection(3), 0);
  EXPECT_EQ(NextWarDirection(1), 2);
  EXPECT_EQ(OppositeWarDirection(1), 3);
  EXPECT_EQ(OppositeWarDirection(2), 0);
  EXPECT_TRUE(IsInsideWarField(P(0, 14)));
  EXPECT_FALSE(IsInsideWarField(P(15, 0)));
  EXPECT_FALSE(IsInsideWarField(P(0, -1)));
  EXPECT_EQ(WarCellDistance(P(2, 9), P(5, 4)), 8);
  EXPECT_EQ(WarCellDistance(P(-32768, 0), P(0, 0)), 32768);
}

TEST(WarGeometry, DirectionsTowardACell) {
  struct Case {
    CMapPoint a;
    CMapPoint b;
    u8 four;
    u8 eight;
  };
  const Case cases[] = {
      {P(5, 5), P(7, 3), kWarNorth, kWarNorthEast},  // an exact diagonal: north in four ways
      {P(5, 5), P(8, 4), kWarEast, kWarEast},
      {P(5, 5), P(5, 5), kWarSameCell, kWarSameCell8},
      {P(5, 5), P(3, 7), kWarSouth, kWarSouthWest},
      {P(5, 5), P(7, 7), kWarSouth, kWarSouthEast},
      {P(5, 5), P(3, 3), kWarNorth, kWarNorthWest},
      {P(5, 5), P(5, 0), kWarNorth, kWarNorth},
      {P(5, 5), P(5, 9), kWarSouth, kWarSouth},
      {P(5, 5), P(0, 5), kWarWest, kWarWest},
      {P(5, 5), P(1, 7), kWarWest, kWarWest},
      {P(5, 5), P(6, 9), kWarSouth, kWarSouth},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WarDirectionTo(c.a, c.b), c.four) << c.b.x << "," << c.b.y;
    EXPECT_EQ(WarDirection8To(c.a, c.b), c.eight) << c.b.x << "," << c.b.y;
  }
}

TEST(WarGeometry, AttackFromBehindTheSideOrTheFront) {
  // The attacker stands south of the target, so it looks north at it.
  EXPECT_EQ(AttackAngleFactor(P(7, 8), P(7, 7), kWarNorth), 2);  // the target faces away
  EXPECT_EQ(AttackAngleFactor(P(7, 8), P(7, 7), kWarSouth), 0);  // face to face
  EXPECT_EQ(AttackAngleFactor(P(7, 8), P(7, 7), kWarEast), 1);
  EXPECT_EQ(AttackAngleFactor(P(7, 8), P(7, 7), kWarWest), 1);
  EXPECT_EQ(AttackAngleFactor(P(2, 7), P(7, 7), kWarEast), 2);
  EXPECT_EQ(AttackAngleFactor(P(2, 7), P(7, 7), 9), 1);  // a facing out of range reads nothing past the table
}

TEST(WarGeometry, ProjectionCornersAndTheRoundTripOverEveryCell) {
  const struct {
    CMapPoint cell;
    CMapPoint screen;
  } corners[] = {{P(0, 0), P(768, 48)}, {P(14, 0), P(1440, 384)}, {P(0, 14), P(96, 384)}, {P(14, 14), P(768, 720)}};
  for (const auto& c : corners) EXPECT_EQ(CellToScreenPoint(c.cell), c.screen) << c.cell.x << "," << c.cell.y;

  s32 x = 816;
  s32 y = 48;
  ASSERT_TRUE(ScreenToCell(x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  x = 0;
  y = 0;
  EXPECT_FALSE(ScreenToCell(x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  x = 1632;
  y = 408;
  EXPECT_FALSE(ScreenToCell(x, y));
  EXPECT_EQ(x, 1632);
  x = 0x7FFFFFFF;
  y = -0x7FFFFFFF;
  EXPECT_FALSE(ScreenToCell(x, y));

  for (int i = 0; i < kWarCellCount; ++i) {
    const CMapPoint cell = WarCellPoint(i);
    ASSERT_EQ(WarCellIndex(cell), i);
    const CMapPoint box = CellToScreenPoint(cell);
    auto mapsTo = [](s32 sx, s32 sy, const CMapPoint& expected) {
      s32 cx = sx;
      s32 cy = sy;
      if (!ScreenToCell(cx, cy)) return !IsInsideWarField(expected);
      return cx == expected.x && cy == expected.y;
    };
    // The centre and the top vertex are the cell's; the left vertex is its southern and the
    // right vertex its eastern neighbour's (off the field on the last row and column).
    EXPECT_TRUE(mapsTo(box.x + 48, box.y + 24, cell)) << i;
    EXPECT_TRUE(mapsTo(box.x + 48, box.y, cell)) << i;
    EXPECT_TRUE(mapsTo(box.x + 47, box.y + 1, cell)) << i;
    EXPECT_TRUE(mapsTo(box.x + 48, box.y + 47, cell)) << i;
    EXPECT_TRUE(mapsTo(box.x, box.y + 24, P(cell.x, cell.y + 1))) << i;
    EXPECT_TRUE(mapsTo(box.x + 96, box.y + 24, P(cell.x + 1, cell.y))) << i;
  }
}

TEST(WarGeometry, CentringRectanglesAndDrawKeys) {
  RECT reference{0, 0, 101, 51};
  RECT rect{10, 10, 30, 20};
  CenterRectOn(reference, rect);
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right, 60);
  EXPECT_EQ(rect.bottom, 30);
  RECT negative{-101, -51, 0, 0};  // centre (-50, -25): truncated toward zero
  RECT small{0, 0, 2, 2};
  CenterRectOn(negative, small);
  EXPECT_EQ(small.left, -51);
  EXPECT_EQ(small.top, -26);

  s32 key = 7;
  EXPECT_EQ(MakeDrawKey(key, 1000, 40), 1023);
  EXPECT_EQ(key, 1023);
  EXPECT_EQ(MakeDrawKey(key, 1000, 3), 995);
  EXPECT_EQ(MakeDrawKey(key, 64, -1), 64 + 31);  // a negative sub-order is a large unsigned one
  EXPECT_EQ(MakeDrawKey(key, -5, 3), -1);
  EXPECT_EQ(key, 64 + 31);
}
