// Fills, lines and raster operations, rectangles, ellipses, rounded regions and clipping.
#include <set>
#include <utility>

#include "platform/draw_helpers.h"

namespace {

// These are pixel values, with blue in the lowest byte, not COLORREFs. RGB(255, 0, 0) is
// 0x000000FF as a COLORREF, the same number as kBlue, so these must not be passed to drawing
// calls.
constexpr DWORD kWhite = 0x00FFFFFF;
constexpr DWORD kRed = 0x00FF0000;
constexpr DWORD kBlue = 0x000000FF;

using Points = std::set<std::pair<int, int>>;

// Collects the matching coordinates as a set, so the order in which a line was drawn plays no part
// in comparisons. The caller must pass a size that fits the surface.
Points PixelsOf(const DibDc& d, int w, int h, DWORD v) {
  Points p;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (d.At(x, y) == v) p.insert({x, y});
  return p;
}

TEST(DrawFill, FillsCoverTheirRectangleWithoutItsRightAndBottomEdges) {
  DibDc d(10, 10, 32);
  CDC* dc = CDC::FromHandle(d.dc());
  const CRect r(2, 3, 5, 7);
  dc->FillSolidRect(&r, RGB(255, 0, 0));
  // Columns 2 to 4 and rows 3 to 6 are filled, 3 × 4 pixels. The right edge 5 and the bottom edge
  // 7 stay black.
  EXPECT_EQ(d.Count(kRed), 3 * 4);
  EXPECT_EQ(d.At(2, 3), kRed);
  EXPECT_EQ(d.At(4, 6), kRed);
  EXPECT_EQ(d.At(5, 6), 0u);
  EXPECT_EQ(d.At(4, 7), 0u);
  EXPECT_EQ(dc->GetBkColor(), RGB(255, 0, 0));  // FillSolidRect leaves its colour as the background

  CBrush blue(RGB(0, 0, 255));
  const CRect all(0, 0, 10, 10);
  dc->FrameRect(&all, &blue);
  // A frame one pixel wide on 10 × 10 has 4 × 10 - 4 = 36 pixels, as each corner is shared by two
  // sides.
  EXPECT_EQ(d.Count(kBlue), 36);
  EXPECT_EQ(FillRect(d.dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);  // draws nothing
  EXPECT_EQ(d.Count(kBlue), 36);
  dc->InvertRect(&r);
  // Inverting turns red, 0x00FF0000, into 0x0000FFFF.
  EXPECT_EQ(d.At(3, 4), 0x0000FFFFu);
  dc->PatBlt(0, 0, 1, 1, WHITENESS);
  EXPECT_EQ(d.At(0, 0), kWhite);
  dc->Draw3dRect(&all, RGB(255, 255, 255), RGB(0, 0, 0));
  EXPECT_EQ(d.At(5, 0), kWhite);
  EXPECT_EQ(d.At(0, 5), kWhite);
  // The top right corner belongs to the right side and takes the second colour, although the rest
  // of the top row has the first.
  EXPECT_EQ(d.At(9, 0), 0u);
  EXPECT_EQ(d.At(5, 9), 0u);
}

struct LineCase {
  POINT from, to;
  std::vector<POINT> pixels;  // the last point is left out
};

TEST(DrawLines, LinesLeaveOutTheirLastPoint) {
  // The slanted case goes six columns left and two rows down, so after k steps the row is k / 3,
  // rounded to the nearest: 0, 0, 1, 1, 1, 2. A line from a point to itself draws nothing.
  const LineCase cases[] = {
      {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {{3, 5}, {3, 2}, {{3, 5}, {3, 4}, {3, 3}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{6, 0}, {0, 2}, {{6, 0}, {5, 0}, {4, 1}, {3, 1}, {2, 1}, {1, 2}}},
      {{2, 2}, {2, 2}, {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
    DibDc d(8, 8, 32);
    CDC* dc = CDC::FromHandle(d.dc());
    dc->SelectStockObject(WHITE_PEN);
    dc->MoveTo(c.from);
    dc->LineTo(c.to);
    Points want;
    for (const POINT& p : c.pixels) want.insert({p.x, p.y});
    EXPECT_EQ(PixelsOf(d, 8, 8, kWhite), want);
    // The position moves to the end point even though its pixel is not drawn, so a following
    // LineTo starts with it.
    EXPECT_EQ(dc->GetCurrentPosition(), CPoint(c.to));
  }
}

TEST(DrawLines, TheWhiteRasterOperationDrawsWhiteWhateverThePen) {
  DibDc deep(8, 2, 32), indexed(8, 2, 8, false, GreyTable());
  for (DibDc* d : {&deep, &indexed}) {
    CDC* dc = CDC::FromHandle(d->dc());
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = dc->SelectObject(&red);
    EXPECT_EQ(old->m_hObject, GetStockObject(BLACK_PEN));
    // SetROP2 returns the mode it replaces, here the default of a new device context.
    EXPECT_EQ(dc->SetROP2(R2_WHITE), R2_COPYPEN);
    dc->MoveTo(0, 0);
    dc->LineTo(8, 0);
    dc->SetROP2(R2_COPYPEN);
    dc->MoveTo(0, 1);
    dc->LineTo(8, 1);
    // The pen is a local of the loop body, so the old one goes back before it is destroyed at the
    // end of each turn.
    dc->SelectObject(old);
  }
  EXPECT_EQ(deep.At(3, 0), kWhite);
  EXPECT_EQ(deep.At(3, 1), kRed);
  EXPECT_EQ(indexed.At(3, 0), 255u);  // all bits set: the table's white
  // For a grey g the squared distance to red is (255 - g)² + 2g², which is least at g = 255 / 3 =
  // 85.
  EXPECT_EQ(indexed.At(3, 1), 85u);   // red's nearest grey
}

TEST(DrawLines, AClosedOutlineTouchesEachPixelOnce) {
  DibDc d(8, 8, 32);
  d.Fill(kRed);
  CDC* dc = CDC::FromHandle(d.dc());
  dc->SetROP2(R2_NOT);  // a pixel drawn twice would come back
  dc->MoveTo(1, 1);
  dc->LineTo(6, 1);
  dc->LineTo(6, 6);
  dc->LineTo(1, 6);
  dc->LineTo(1, 1);
  // Each of the four sides draws 5 pixels and leaves its last point to the next side, so the
  // corners are inverted once. Red inverted is 0x0000FFFF.
  EXPECT_EQ(d.Count(0x0000FFFF), 20);
  const POINT square[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}, {1, 1}};
  dc->Polyline(square, 5);  // and back
  // The polyline touches the same 20 pixels once more and so restores them, making all 8 × 8 red
  // again.
  EXPECT_EQ(d.Count(kRed), 64);
}

TEST(DrawShapes, RectanglesAreOutlinedWithThePenAndFilledWithTheBrush) {
  DibDc d(10, 10, 32);
  CDC* dc = CDC::FromHandle(d.dc());
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CBrush blue(RGB(0, 0, 255));
  dc->SelectObject(&red);
  dc->SelectObject(&blue);
  dc->Rectangle(1, 1, 6, 5);
  // The rectangle covers columns 1 to 5 and rows 1 to 4. Its border has 2 × 5 + 2 × 2 = 14 pixels,
  // leaving 3 × 2 for the brush.
  EXPECT_EQ(d.Count(kRed), 14);  // the border of 5 × 4
  EXPECT_EQ(d.Count(kBlue), 3 * 2);
  EXPECT_EQ(d.At(6, 1), 0u);
  dc->SelectStockObject(NULL_PEN);
  dc->Rectangle(0, 6, 4, 9);  // without a pen one pixel smaller
  // The box of 4 × 3 shrinks to 3 × 2 without a pen, adding 6 blue pixels at columns 0 to 2 and
  // rows 6 and 7.
  EXPECT_EQ(d.Count(kBlue), 6 + 3 * 2);
  dc->SelectStockObject(WHITE_PEN);
  dc->SelectStockObject(HOLLOW_BRUSH);
  dc->Rectangle(0, 0, 10, 10);
  EXPECT_EQ(d.Count(kWhite), 36);
  // The white border runs over (0, 6) and (0, 7), so 12 blue pixels become 10.
  EXPECT_EQ(d.Count(kBlue), 10);  // the inside kept, but for two pixels under the border
}

TEST(DrawShapes, EllipsesFillTheirBoxSymmetricallyAndMatchTheirRegion) {
  // Odd sizes give a single middle column, 7, and a single middle row, 4, on which the ends can be
  // checked.
  constexpr int kW = 15, kH = 9;
  DibDc d(kW, kH, 32);
  CDC* dc = CDC::FromHandle(d.dc());
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CBrush blue(RGB(0, 0, 255));
  dc->SelectObject(&red);
  dc->SelectObject(&blue);
  dc->Ellipse(0, 0, kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      ASSERT_EQ(d.At(x, y), d.At(kW - 1 - x, y));
      ASSERT_EQ(d.At(x, y), d.At(x, kH - 1 - y));
    }
  EXPECT_EQ(d.At(0, 0), 0u);
  EXPECT_EQ(d.At(kW / 2, kH / 2), kBlue);
  EXPECT_EQ(d.At(0, kH / 2), kRed);  // the ends of the middle row and column
  EXPECT_EQ(d.At(kW / 2, 0), kRed);
  // Every outline pixel touches the outside; every inside pixel is surrounded by the shape.
  CRgn shape;
  shape.CreateEllipticRgn(0, 0, kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool in = shape.PtInRegion(x, y);
      ASSERT_EQ(in, d.At(x, y) != 0u) << x << "," << y;
      // A pixel counts as edge when one of its four direct neighbours is outside; diagonal ones do
      // not count. Points beyond the box are outside the region, so the shape's extreme pixels
      // qualify.
      const bool edge = !shape.PtInRegion(x - 1, y) || !shape.PtInRegion(x + 1, y) || !shape.PtInRegion(x, y - 1) ||
                        !shape.PtInRegion(x, y + 1);
      if (in) {
        ASSERT_EQ(d.At(x, y), edge ? kRed : kBlue) << x << "," << y;
      }
    }
}

TEST(DrawShapes, RoundedRegionsCutTheirCornersAndFillToAOnePixelOutline) {
  CRgn inner, outer;
  inner.CreateRoundRectRgn(10, 10, 50, 40, 20, 20);
  // The box grows by one pixel on each side and the corner ellipse by two in width and height, so
  // the gap between the regions follows the curve.
  outer.CreateRoundRectRgn(9, 9, 51, 41, 22, 22);
  // The corner circle has radius 10 around (20, 20). The centre of pixel (12, 11) is (7.5, 8.5)
  // away, and 56.25 + 72.25 = 128.5 exceeds 100. For (14, 14) below it is 30.25 + 30.25 = 60.5,
  // well inside.
  for (const POINT p : {POINT{10, 10}, POINT{49, 10}, POINT{10, 39}, POINT{49, 39}, POINT{12, 11}})
    EXPECT_FALSE(inner.PtInRegion(p)) << p.x << "," << p.y;
  for (const POINT p : {POINT{30, 10}, POINT{10, 25}, POINT{49, 25}, POINT{30, 39}, POINT{14, 14}})
    EXPECT_TRUE(inner.PtInRegion(p)) << p.x << "," << p.y;
  CRect box;
  EXPECT_EQ(inner.GetRgnBox(&box), COMPLEXREGION);
  EXPECT_EQ(box, CRect(10, 10, 50, 40));

  DibDc d(60, 50, 32);
  d.Fill(kRed);
  CDC* dc = CDC::FromHandle(d.dc());
  CBrush black(RGB(0, 0, 0)), white(RGB(255, 255, 255));
  dc->FillRgn(&outer, &black);
  // Painted after the black region, so that what remains black is the ring between the two.
  dc->FillRgn(&inner, &white);
  EXPECT_EQ(d.At(9, 25), 0u);  // the outline along the straight edges
  EXPECT_EQ(d.At(10, 25), kWhite);
  EXPECT_EQ(d.At(30, 40), 0u);
  EXPECT_EQ(d.At(30, 41), kRed);
  for (int y = 0; y < 50; ++y)  // no black pixel without a white neighbour
    for (int x = 1; x + 1 < 60; ++x)
      if (d.At(x, y) == 0u) {
        bool touches = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (y + dy >= 0 && y + dy < 50 && d.At(x + dx, y + dy) == kWhite) touches = true;
        ASSERT_TRUE(touches) << x << "," << y;
      }
}

TEST(DrawRegions, CombiningGivesTheKindAndThePoints) {
  struct Case {
    int mode, kind;
    bool inA, inBoth, inB;  // (1, 1), (5, 5), (9, 9)
  };
  // The squares cover 0 to 6 and 3 to 9. Their overlap is one rectangle and so SIMPLEREGION;
  // taking it away from the first leaves an L shape, which is COMPLEXREGION.
  const Case cases[] = {{RGN_AND, SIMPLEREGION, false, true, false},
                        {RGN_OR, COMPLEXREGION, true, true, true},
                        {RGN_XOR, COMPLEXREGION, true, false, true},
                        {RGN_DIFF, COMPLEXREGION, true, false, false},
                        {RGN_COPY, SIMPLEREGION, true, true, false}};
  CRgn a, b;
  a.CreateRectRgn(0, 0, 7, 7);
  b.CreateRectRgn(3, 3, 10, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CRgn r;
    // CombineRgn stores into an existing region, so an empty one is created first.
    r.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(r.CombineRgn(&a, &b, c.mode), c.kind);
    EXPECT_EQ(r.PtInRegion(1, 1), c.inA);
    EXPECT_EQ(r.PtInRegion(5, 5), c.inBoth);
    EXPECT_EQ(r.PtInRegion(9, 9), c.inB);
  }
  CRgn apart, empty;
  apart.CreateRectRgn(20, 20, 30, 30);
  empty.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(empty.CombineRgn(&a, &apart, RGN_AND), NULLREGION);
  EXPECT_EQ(a.OffsetRgn(20, 20), SIMPLEREGION);
  EXPECT_EQ(a.OffsetRgn(-10, -10), SIMPLEREGION);
  CRgn moved;
  moved.CreateRectRgn(10, 10, 17, 17);
  // Moving by +20 and then -10 shifts the square by 10 altogether, from (0, 0)-(7, 7) to (10,
  // 10)-(17, 17).
  EXPECT_TRUE(a.EqualRgn(&moved));
  // The first rectangle shares the single pixel (16, 16) with the region. The second starts at
  // column 17, the edge that is no longer part of it.
  const RECT touching{16, 16, 40, 40}, beside{17, 0, 40, 40};
  EXPECT_TRUE(a.RectInRegion(&touching));
  EXPECT_FALSE(a.RectInRegion(&beside));
  EXPECT_EQ(CombineRgn(nullptr, a, b, RGN_OR), ERROR);
}

TEST(DrawClip, DrawingStaysInsideTheClippingRegion) {
  DibDc d(20, 20, 32);
  CDC* dc = CDC::FromHandle(d.dc());
  CRgn round;
  round.CreateEllipticRgn(0, 0, 20, 20);
  EXPECT_EQ(dc->SelectClipRgn(&round), COMPLEXREGION);
  round.OffsetRgn(100, 100);  // the device context holds its own copy
  const CRect all(0, 0, 20, 20);
  dc->FillSolidRect(&all, RGB(255, 0, 0));
  // Brings the region back to where the copy was taken, so that the pixels can be compared with it
  // point by point.
  round.OffsetRgn(-100, -100);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(d.At(x, y) == kRed, static_cast<bool>(round.PtInRegion(x, y)));

  d.Fill(0);
  dc->SelectClipRgn(nullptr);
  EXPECT_EQ(dc->IntersectClipRect(5, 5, 15, 15), SIMPLEREGION);
  EXPECT_EQ(dc->ExcludeClipRect(8, 8, 10, 10), COMPLEXREGION);
  CRect box;
  EXPECT_EQ(dc->GetClipBox(&box), COMPLEXREGION);
  // The hole makes the clip complex but leaves its bounding box as it was.
  EXPECT_EQ(box, CRect(5, 5, 15, 15));
  dc->FillSolidRect(&all, RGB(0, 0, 255));
  // The clip of 10 × 10 lost a hole of 2 × 2.
  EXPECT_EQ(d.Count(kBlue), 100 - 4);
  EXPECT_EQ(dc->GetPixel(8, 8), CLR_INVALID);
  EXPECT_EQ(dc->SetPixel(4, 4, RGB(1, 2, 3)), CLR_INVALID);
  EXPECT_FALSE(dc->PtVisible(4, 4));

  // Logical coordinates move with the window origin; the clipping region stays on the device.
  const int saved = dc->SaveDC();
  // Logical (5, 5) is now device (0, 0), so the small rectangle lands in the surface's corner,
  // outside the clip of (5, 5)-(15, 15).
  dc->SetWindowOrg(5, 5);
  const CRect logical(5, 5, 6, 6);
  dc->FillSolidRect(&logical, RGB(255, 255, 255));
  EXPECT_EQ(d.At(0, 0), 0u);  // device (0, 0) is outside the clip
  dc->SelectClipRgn(nullptr);
  dc->FillSolidRect(&logical, RGB(255, 255, 255));
  EXPECT_EQ(d.At(0, 0), kWhite);
  EXPECT_TRUE(dc->RestoreDC(saved));
  EXPECT_EQ(dc->GetWindowOrg(), CPoint(0, 0));
  EXPECT_EQ(dc->GetClipBox(&box), COMPLEXREGION);  // the clip came back with the state
  // Restoring used up the saved state, so the same number is refused the second time.
  EXPECT_FALSE(dc->RestoreDC(saved));
}

TEST(DrawPixels, PixelsOffTheSurfaceAreRefusedAndIndexedOnesTakeTheNearestColour) {
  DibDc d(4, 4, 8, false, GreyTable());
  // The table holds greys, and the one nearest to (100, 102, 104) is the mean of the channels,
  // 102. SetPixel returns the colour really stored, not the one asked for.
  EXPECT_EQ(SetPixel(d.dc(), 1, 1, RGB(100, 102, 104)), RGB(102, 102, 102));
  EXPECT_EQ(d.At(1, 1), 102u);
  EXPECT_EQ(GetPixel(d.dc(), 1, 1), RGB(102, 102, 102));
  // Column 4 is the first one past a width of 4.
  EXPECT_EQ(SetPixel(d.dc(), 4, 0, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(d.dc(), -1, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}

}  // namespace
