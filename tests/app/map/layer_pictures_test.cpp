// The document's layer pictures on a small fixture world: the route line, the city map's
// mode 2, the rule map with two owners and with landmass 22, the region map's colours, and the
// sea-route squares at the map's edges kept inside the layer.
#include <gtest/gtest.h>

#include <vector>

#include "app/frame/Tarvas3Doc.h"
#include "world/Lists.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/map/MapCell.h"
#include "world/map/SeaRouteNode.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"

namespace {

class LayerPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    m_saved = g_World.DocumentField();
  }
  void TearDown() override {
    delete[] m_buffer;
    m_doc.reset();
    g_World.DocumentField() = m_saved;
    ReconstructWorld();
  }
  u8 At(int column, int row) const { return m_buffer[static_cast<std::size_t>(row) * (m_rect.right - m_rect.left) + column]; }
  // The cell's first pixel in a layer placed at (4, 4).
  u8 CellPixel(int x, int y) const { return At(2 * x + (y & 1), y); }
  void PlaceCity(u32 i, s16 x, s16 y, u32 owner, u32 area) {
    CCity* city = g_World.City(i);
    city->Position() = CMapPoint(x, y);
    city->OwnerNationField() = static_cast<u8>(owner);
    g_World.Map().CellXY(x, y).AreaAssign(area);
  }

  std::unique_ptr<CTarvas3Doc> m_doc = std::make_unique<CTarvas3Doc>();
  CTarvas3Doc* m_saved = nullptr;
  u8* m_buffer = nullptr;
  RECT m_rect{};
};

TEST(RouteLineTest, TheLineOfTheTwoCells) {
  std::vector<u8> pixels(40 * 20, 0);
  DrawRouteLine(CMapPoint(10, 10), CMapPoint(13, 11), 7, pixels.data(), 40, 20);
  std::vector<u8> expected(40 * 20, 0);
  for (int c = 20; c <= 23; ++c) expected[10 * 40 + c] = 7;
  for (int c = 24; c <= 27; ++c) expected[11 * 40 + c] = 7;
  EXPECT_EQ(pixels, expected);
  // A line running off the layer stays inside it.
  DrawRouteLine(CMapPoint(18, 18), CMapPoint(30, 25), 9, pixels.data(), 40, 20);
}

TEST_F(LayerPicturesTest, RuleMapWithTwoOwnersAndTheOcean) {
  for (u32 n : {2u, 3u}) g_World.Nation(n)->KingIdField() = static_cast<u16>(n);
  PlaceCity(0, 20, 30, 2, 7);  // area 7: two nations
  PlaceCity(1, 22, 30, 3, 7);
  PlaceCity(2, 40, 40, 2, 8);  // area 8: nation 2 alone
  g_World.Map().CellXY(60, 50).AreaAssign(9);
  g_World.Area(9)->LandmassField() = 22;
  g_World.Area(7)->LandmassField() = 1;
  g_World.Area(8)->LandmassField() = 1;
  m_doc->RenderRuleMap(&m_buffer, &m_rect);
  EXPECT_EQ(m_rect.left, 4);
  EXPECT_EQ(m_rect.right, 504);
  EXPECT_EQ(m_rect.bottom, 229);
  EXPECT_EQ(CellPixel(20, 30), 184);
  EXPECT_EQ(CellPixel(40, 40), CTarvas3Doc::NationColour(0, 2));
  EXPECT_EQ(CellPixel(60, 50), 0);
}

TEST_F(LayerPicturesTest, RegionMapColours) {
  g_World.Map().CellXY(30, 31).AreaAssign(7);
  g_World.Area(7)->LandmassField() = 3;
  m_doc->RenderRegionMap(&m_buffer, &m_rect, g_World.Area(7), 0);
  EXPECT_EQ(CellPixel(30, 31), 47);
  EXPECT_EQ(At(2 * 30 + 1 + 1, 31), 47);  // its second pixel
  EXPECT_EQ(At(2 * 30 + 1 + 2, 31), 0);  // the next cell is of another region
  m_doc->RenderRegionMap(&m_buffer, &m_rect, g_World.Area(7), 5);
  EXPECT_EQ(CellPixel(30, 31), 5);
  g_World.Area(7)->LandmassField() = 22;
  m_doc->RenderRegionMap(&m_buffer, &m_rect, g_World.Area(7), 0);
  EXPECT_EQ(CellPixel(30, 31), 150);
  m_doc->RenderRegionMap(&m_buffer, &m_rect, nullptr, 0);
  EXPECT_EQ(CellPixel(30, 31), 0);
}

TEST_F(LayerPicturesTest, CityMapModeTwoLeavesOutTheSelectedOwnedCity) {
  g_World.Nation(2)->KingIdField() = 2;
  PlaceCity(0, 20, 30, 2, 7);
  PlaceCity(1, 40, 30, kNationCount, 7);  // unowned
  m_doc->RenderCityMap(&m_buffer, &m_rect, 2, nullptr, g_World.City(0));
  EXPECT_EQ(m_rect.right, 508);
  EXPECT_EQ(m_rect.bottom, 233);
  EXPECT_EQ(At(40 + 3, 30 + 3), 0);  // city 0 is left out
  m_doc->RenderCityMap(&m_buffer, &m_rect, 2, nullptr, g_World.City(1));
  EXPECT_EQ(At(40 + 3, 30 + 3), CTarvas3Doc::NationColour(0, 2));
  EXPECT_EQ(At(80, 30), 112);      // the selected city's border
  EXPECT_EQ(At(80 + 3, 30 + 3), 184);  // unowned inside
}

TEST_F(LayerPicturesTest, SeaRouteSquaresOnTheEdgesStayInsideTheLayer) {
  const CMapPoint corners[] = {{0, 0}, {249, 0}, {0, 224}, {249, 224}};
  for (u32 i = 0; i < 4; ++i) {
    g_World.SeaRouteNode(i)->Position() = corners[i];
    g_World.SeaRouteNode(i)->SetLink(0, (i + 1) % 4);
  }
  m_doc->RenderSeaRoutes(&m_buffer, &m_rect);
  EXPECT_EQ(At(0, 0), 136);
  EXPECT_EQ(At(499, 224), 136);
  EXPECT_EQ(At(250, 0), 57);  // the line along the top edge between two plain nodes
}

}  // namespace
