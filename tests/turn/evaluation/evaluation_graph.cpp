// The evaluation graph's tables and pixels, and the last year's panels on small worlds.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "framework/pictures/Canvas8.h"
#include "platform/controls/ScrollBar.h"
#include "turn/evaluation/EvaluationGraph.h"
#include "turn/PlayerSlot.h"
#include "world/city/city_fixture.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

// Checks the evaluation code from the inside out: first the plain arithmetic of scale, height and
// scrolling, then the graph drawn on a canvas and read back pixel by pixel, then the picks and
// panels for a small world. Colours are compared as palette indices. The panel fixture replaces
// the global picture services with ones that fill a picture with a single index, so one pixel
// tells which service was asked. These services and the remembered category and view are shared
// state, and are put back after use.
u8 Pixel(const CCanvas8& canvas, int x, int y) { return *canvas.PixelAddress(static_cast<s16>(x), static_cast<s16>(y)); }

// Both ends of the range count. It serves for slanted lines, where the exact row a line takes in a
// column is left open.
bool ColumnHas(const CCanvas8& canvas, int x, int y0, int y1, u8 colour) {
  for (int y = y0; y <= y1; ++y)
    if (Pixel(canvas, x, y) == colour) return true;
  return false;
}

// The corners are inclusive, and a negative right or bottom edge means the canvas's last column or
// row, so the defaults count over the whole canvas.
int CountColour(const CCanvas8& canvas, u8 colour, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
  if (x1 < 0) x1 = canvas.m_nWidth - 1;
  if (y1 < 0) y1 = canvas.m_nHeight - 1;
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += Pixel(canvas, x, y) == colour ? 1 : 0;
  return n;
}

// The years follow one another from the first: three values give 1200, 1201 and 1202.
std::vector<CGraphPoint> Points(std::initializer_list<u32> values, u16 firstYear = 1200) {
  std::vector<CGraphPoint> points;
  u16 year = firstYear;
  for (u32 v : values) points.push_back({year++, v});
  return points;
}

}  // namespace

TEST(EvaluationGraph, TheScaleAtEachStepAndAboveTheLast) {
  // The scale is the first step not below the value, so 50 stays at 50 and 51 goes to 100. Above
  // 200000 it is the next multiple of 10000: 200001 gives 210000. The largest 32-bit value gives
  // 4294970000, which no longer fits 32 bits, hence the 64-bit table.
  const std::uint64_t cases[][2] = {
      {0, 50},         {1, 50},         {50, 50},         {51, 100},        {100, 100},       {101, 200},
      {200, 200},      {201, 400},      {999, 1000},      {1000, 1000},     {1001, 2000},     {8001, 10000},
      {10000, 10000},  {10001, 20000},  {20001, 40000},   {199999, 200000}, {200000, 200000}, {200001, 210000},
      {210000, 210000}, {4294967295u, 4294970000u},
  };
  for (const auto& c : cases) EXPECT_EQ(EvaluationScale(c[0]), c[1]) << c[0];
}

TEST(EvaluationGraph, HeightsInSixtyFourBitsAndNeverBelowTwo) {
  struct Case {
    std::uint64_t value, scale;
    int height;
  };
  // The height is value × 320 / scale, rounded down: 1 of 50 gives 6. A value above zero is raised
  // to at least 2, so 1 of 50000 still shows, while zero stays 0.
  const Case cases[] = {{0, 50, 0},       {1, 50000, 2},     {1, 50, 6},         {25, 50, 160},
                        {50, 50, 320},    {15000000, 20000000, 240},            // value × 320 past 32 bits
                        {4294967295u, 4294970000u, 319}};
  for (const Case& c : cases) EXPECT_EQ(EvaluationHeight(c.value, c.scale), c.height) << c.value << "/" << c.scale;
}

TEST(EvaluationGraph, ScrollRangePageAndLastPosition) {
  struct Case {
    int points, max, page, last;
  };
  // The range ends at points − 1 and the page is the number of points held between 1 and 22. The
  // last position is points − 22, not below 0: 23 points can move by 1, 50 by 28.
  const Case cases[] = {{0, 0, 1, 0}, {1, 0, 1, 0}, {22, 21, 22, 0}, {23, 22, 22, 1}, {30, 29, 22, 8}, {50, 49, 22, 28}};
  for (const Case& c : cases) {
    const CEvaluationScroll s = EvaluationScrollFor(c.points);
    EXPECT_EQ(s.max, c.max) << c.points;
    EXPECT_EQ(s.page, c.page) << c.points;
    EXPECT_EQ(s.last, c.last) << c.points;
  }
}

TEST(EvaluationGraph, ScrollCodesStayWithinTheEnds) {
  const CEvaluationScroll s = EvaluationScrollFor(30);
  struct Case {
    int from;
    UINT code;
    int thumb, to;
  };
  // With 30 points the last position is 8. A page to the right from 3 would pass it and stops at
  // 8, a page to the left from 5 stops at 0. Thumb tracking, the end of scrolling and SB_TOP leave
  // the position as it was.
  const Case cases[] = {{0, SB_LINELEFT, 0, 0},       {3, SB_LINELEFT, 0, 2},      {8, SB_LINERIGHT, 0, 8},
                        {7, SB_LINERIGHT, 0, 8},      {5, SB_PAGELEFT, 0, 0},      {3, SB_PAGERIGHT, 0, 8},
                        {0, SB_THUMBPOSITION, 20, 8}, {0, SB_THUMBPOSITION, 4, 4}, {2, SB_THUMBTRACK, 6, 2},
                        {2, SB_ENDSCROLL, 6, 2},      {2, SB_TOP, 0, 2}};
  for (const Case& c : cases) EXPECT_EQ(EvaluationScrollTo(s, c.from, c.code, c.thumb), c.to) << c.from << " " << c.code;
  // Five points fit on one page, so there is nowhere to scroll.
  EXPECT_EQ(EvaluationScrollTo(EvaluationScrollFor(5), 0, SB_PAGERIGHT, 0), 0);
}

TEST(EvaluationGraph, GridLinesPointsAndFrame) {
  CCanvas8 canvas(kGraphWidth, kGraphHeight);
  // Point i stands at x = 12 + 24 × i and y = 362 − height. The three points are therefore centred
  // at (12, 298), (36, 42) and (60, 362).
  DrawEvaluationGraph(&canvas, Points({10, 50, 0}), 0, 50, 0, "Title");
  // These columns lie to the right of the last point and away from the decade lines at 12 and 252,
  // so they show the bare grid: the top and base lines two pixels thick, the middle line at 202
  // and the background between them.
  for (int x : {100, 300, 500}) {
    EXPECT_EQ(Pixel(canvas, x, 40), 223);
    EXPECT_EQ(Pixel(canvas, x, 41), 223);
    EXPECT_EQ(Pixel(canvas, x, 362), 223);
    EXPECT_EQ(Pixel(canvas, x, 363), 223);
    EXPECT_EQ(Pixel(canvas, x, 202), 223);
    EXPECT_EQ(Pixel(canvas, x, 300), 68);
    EXPECT_EQ(Pixel(canvas, x, 369), 184);
    EXPECT_EQ(Pixel(canvas, x, 0), 223);
  }
  EXPECT_EQ(Pixel(canvas, 527, 100), 184);
  EXPECT_EQ(Pixel(canvas, 0, 100), 223);
  // Value 10 of 50 rises 64 pixels: its 3 × 3 dot at (12, 298).
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(Pixel(canvas, 12 + dx, 298 + dy), 226) << dx << "," << dy;
  EXPECT_EQ(Pixel(canvas, 36, 42), 226);      // 50 reaches the top
  EXPECT_EQ(Pixel(canvas, 60, 361), 226);     // 0 sits on the base line's dot
  // Column 24 is halfway between the first two points, so only the line joining them can colour
  // it.
  EXPECT_TRUE(ColumnHas(canvas, 24, 42, 298, 226));   // joined
  EXPECT_FALSE(ColumnHas(canvas, 5, 42, 361, 226));   // nothing before the first point
  EXPECT_EQ(Pixel(canvas, 252, 100), 223);    // 1210 has its column line at the eleventh place
  EXPECT_EQ(Pixel(canvas, 12, 100), 223);     // and so has 1200
  EXPECT_EQ(Pixel(canvas, 36, 100), 68);
  // The lower bound proves that text was drawn without fixing the font's shapes; the next check
  // keeps the title's colour out of the graph below.
  EXPECT_GT(CountColour(canvas, 137, 2, 2, 120, 18), 20);  // the title
  EXPECT_EQ(CountColour(canvas, 137, 0, 19, 527, 369), 0);
  EXPECT_EQ(CountColour(canvas, 145), 0);

  CCanvas8 other(kGraphWidth, kGraphHeight);
  // View 1 draws the same points in colour 145 in place of 226, and neither view may use the
  // other's colour.
  DrawEvaluationGraph(&other, Points({10, 50, 0}), 0, 50, 1, "Title");
  EXPECT_EQ(Pixel(other, 12, 298), 145);
  EXPECT_EQ(CountColour(other, 226), 0);
}

TEST(EvaluationGraph, AScrolledGraphStartsFromThePointLeftOfIt) {
  // Only points 4 and 5 differ from the rest, which makes the segment at the left edge steep and
  // easy to tell from a level line.
  std::vector<u32> values(30, 25);
  values[4] = 0;
  values[5] = 50;
  std::vector<CGraphPoint> points;
  for (u16 i = 0; i < 30; ++i) points.push_back({static_cast<u16>(1203 + i), values[i]});
  CCanvas8 canvas(kGraphWidth, kGraphHeight);
  DrawEvaluationGraph(&canvas, points, 5, 50, 0, "");
  EXPECT_EQ(Pixel(canvas, 12, 42), 226);  // point 5 at the first place
  // The segment from (-12, 362) to (12, 42) crosses the canvas's first columns.
  EXPECT_TRUE(ColumnHas(canvas, 5, 125, 145, 226));
  // The segment climbs 320 pixels over 24 columns, about 13.3 a column. At x = 5 it is near y =
  // 135 and at x = 2 near 175, and the ranges allow 10 rows either way.
  EXPECT_TRUE(ColumnHas(canvas, 2, 165, 185, 226));
  // The first year shown is 1208: 1210 stands in the third column.
  EXPECT_EQ(Pixel(canvas, 60, 100), 223);
  EXPECT_EQ(Pixel(canvas, 12, 100), 68);
  CCanvas8 unscrolled(kGraphWidth, kGraphHeight);
  DrawEvaluationGraph(&unscrolled, points, 0, 50, 0, "");
  // Unscrolled, the first point has no predecessor, so the columns to its left stay empty.
  EXPECT_FALSE(ColumnHas(unscrolled, 5, 42, 361, 226));
}

TEST(EvaluationGraph, WithoutPointsOnlyTheGridAndTitle) {
  CCanvas8 canvas(kGraphWidth, kGraphHeight);
  DrawEvaluationGraph(&canvas, {}, 0, 50, 0, "T");
  EXPECT_EQ(CountColour(canvas, 226), 0);
  // Decade lines follow the points' years, so without points this column is background, while the
  // horizontal lines remain.
  EXPECT_EQ(Pixel(canvas, 12, 100), 68);
  EXPECT_EQ(Pixel(canvas, 100, 202), 223);
}

TEST(EvaluationGraph, RememberedCategoryAndViewOutOfRangeReadZero) {
  // Values other than zero go in first, so the zeros read below cannot be left over from the
  // start. The valid ranges are 0 to 5 for the category and 0 to 1 for the view.
  RememberEvaluation(4, 1);
  EXPECT_EQ(RememberedEvaluationCategory(), 4);
  EXPECT_EQ(RememberedEvaluationView(), 1);
  RememberEvaluation(6, 2);
  EXPECT_EQ(RememberedEvaluationCategory(), 0);
  EXPECT_EQ(RememberedEvaluationView(), 0);
  RememberEvaluation(-1, -1);
  EXPECT_EQ(RememberedEvaluationCategory(), 0);
  EXPECT_EQ(RememberedEvaluationView(), 0);
  // The remembered pair outlives the test, so it is put back to zero for those that follow.
  RememberEvaluation(0, 0);
}

namespace {

// A nation with two cities, one general and no player slot. The stubs give each kind of picture
// its own colour: 9 for a person's face, 8 for a face asked for without a person, 7 for a consort,
// 10 for an item and 11 for a product. Faces are 64 × 80 and the others 80 × 80, and a stub must
// fill just that many bytes.
class EvaluationPanelTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    ResetEvaluationPictureServices();
    g_World.ResetWives(0);
    g_World.ClearPlayerNations();
    for (u32 i = 0; i < kPlayerCount; ++i) g_World.ResetPlayerSlot(i);
    m_nation = MakeNation(0);
    m_nation->SetName("Kor");
    m_capital = MakeCity(0, m_nation, CMapPoint(30, 30));
    MakeGeneral(0, m_capital);
    m_second = MakeCity(1, m_nation, CMapPoint(70, 30));
    g_EvaluationPictureServices.m_face = [](CGeneral* p, u8* pixels) {
      std::fill(pixels, pixels + 64 * 80, static_cast<u8>(p ? 9 : 8));
      return true;
    };
    g_EvaluationPictureServices.m_consortFace = [](CWife*, u8* pixels) {
      std::fill(pixels, pixels + 64 * 80, static_cast<u8>(7));
      return true;
    };
    g_EvaluationPictureServices.m_item = [](CCultureItem*, u8* pixels) {
      std::fill(pixels, pixels + 80 * 80, static_cast<u8>(10));
      return true;
    };
    g_EvaluationPictureServices.m_product = [](CProduct*, u8* pixels) {
      std::fill(pixels, pixels + 80 * 80, static_cast<u8>(11));
      return true;
    };
  }
  void TearDown() override {
    // The services are global, so the stubs would otherwise stay in place for later tests.
    ResetEvaluationPictureServices();
    g_World.ClearPlayerNations();
    CityTest::TearDown();
  }
  // Clears the record first, so nothing from earlier use remains. Husband 0 is the number SetUp
  // gave to its general in the capital.
  CWife* Consort(u8 i, u16 marriedIn) {
    CWife* consort = g_World.Wife(i);
    consort->Clear();
    consort->StateAssign(CWife::kStateMarried);
    consort->SetHusband(0);
    consort->SetOriginArea(0);
    consort->MarriageYearField().Assign(marriedIn);
    return consort;
  }
  CNation* m_nation = nullptr;
  CCity* m_capital = nullptr;
  CCity* m_second = nullptr;
};

}  // namespace

TEST_F(EvaluationPanelTest, ItemsOwnedAndNone) {
  // A nation that owns nothing gets item 0, not null.
  EXPECT_EQ(EvaluationItem(m_nation), g_World.CultureItem(0));
  m_nation->GiveCultureItem(5);
  m_nation->GiveCultureItem(9);
  std::set<CCultureItem*> seen;
  // The pick varies between calls, so one call proves little. Forty calls must yield both owned
  // items and nothing else; with even chances, one would be missed about twice in 2^40 runs.
  for (int i = 0; i < 40; ++i) seen.insert(EvaluationItem(m_nation));
  EXPECT_EQ(seen, (std::set<CCultureItem*>{g_World.CultureItem(5), g_World.CultureItem(9)}));
}

TEST_F(EvaluationPanelTest, TheConsortMarriedLongestAndNone) {
  EXPECT_EQ(EvaluationConsort(m_nation), nullptr);
  Consort(0, 1195);
  // The longest marriage has the middle index, so taking simply the first or the last consort
  // would fail.
  CWife* longest = Consort(1, 1180);
  Consort(2, 1199);
  EXPECT_EQ(EvaluationConsort(m_nation), longest);
  g_World.Wife(1)->Clear();
  g_World.Wife(0)->Clear();
  g_World.Wife(2)->Clear();
  EXPECT_EQ(EvaluationConsort(m_nation), nullptr);
}

TEST_F(EvaluationPanelTest, ProductsAtSupplyFortyInTwoCitiesAndNone) {
  EXPECT_EQ(EvaluationProduct(m_nation), g_World.Product(0));
  // The limit is inclusive: 40 counts and 39 does not. The second city's product shows that the
  // search goes beyond the capital.
  m_capital->SetProductSupply(3, 40);
  m_capital->SetProductSupply(8, 39);
  m_second->SetProductSupply(7, 40);
  std::set<CProduct*> seen;
  for (int i = 0; i < 40; ++i) seen.insert(EvaluationProduct(m_nation));
  EXPECT_EQ(seen, (std::set<CProduct*>{g_World.Product(3), g_World.Product(7)}));
}

TEST_F(EvaluationPanelTest, PanelPicturesAndValuesEndingAtTheirColumn) {
  MakePlayer(m_nation);
  CPlayerSlot* slot = g_World.PlayerSlotOf(m_nation);
  ASSERT_NE(slot, nullptr);
  // The current year's record does not exist until the year is opened, and the value below is
  // written into it.
  slot->OpenYear();
  ASSERT_NE(slot->CurrentYear(), nullptr);
  slot->CurrentYear()->ValueField(3) = 1234567;
  struct Case {
    int category;
    u8 colour;  // of the picture at (20, 20)
  };
  // Category 5 expects 8 because the nation has no consort yet, so the face service is asked
  // without a person. Once one is married, further down, the same panel shows 7.
  const Case cases[] = {{1, 9}, {3, 10}, {4, 11}, {5, 8}};
  for (const Case& c : cases) {
    CCanvas8 panel(kPanelWidth, kPanelHeight);
    DrawEvaluationPanel(&panel, m_nation, c.category, nullptr, nullptr);
    EXPECT_EQ(Pixel(panel, 20, 20), c.colour) << c.category;
    EXPECT_EQ(Pixel(panel, 4, 4), 0) << c.category;
    EXPECT_GT(CountColour(panel, 184, 96, 8, 160, 24), 10) << c.category;  // the category's name
    // Starts at −1 so that a panel without value text fails the lower bound. The rightmost text
    // pixel must lie in columns 224 to 231 for each category, whatever the length of its number.
    int right = -1;
    for (int y = 40; y < 88; ++y)
      for (int x = 0; x < kPanelWidth; ++x)
        if (Pixel(panel, x, y) == 184) right = std::max(right, x);
    EXPECT_LE(right, 231) << c.category;
    EXPECT_GE(right, 224) << c.category;
  }
  Consort(0, 1190);
  CCanvas8 kin(kPanelWidth, kPanelHeight);
  DrawEvaluationPanel(&kin, m_nation, 5, nullptr, nullptr);
  EXPECT_EQ(Pixel(kin, 20, 20), 7);
}

TEST_F(EvaluationPanelTest, WithoutASlotNoValues) {
  CCanvas8 panel(kPanelWidth, kPanelHeight);
  DrawEvaluationPanel(&panel, m_nation, 2, nullptr, nullptr);
  // The category's name is still drawn without a slot; the value rows below it stay free of text.
  EXPECT_EQ(CountColour(panel, 184, 0, 40, 239, 95), 0);
  EXPECT_GT(CountColour(panel, 184, 96, 8, 160, 24), 10);
  EXPECT_TRUE(EvaluationPoints(nullptr, 0, 0).empty());
}
