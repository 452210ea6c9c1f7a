// The strategic map's objects on a small world with the real sprite table and the generator's
// sprite block: pictures and depths of the edge cases, two-frame objects, pictures that the
// data cannot name, and the map effect player's frames and rewards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/map/MainVO.h"
#include "app/map/MapEffect.h"
#include "app/map/MapSprites.h"
#include "app/frame/Tarvas3View.h"
#include "tools/datagen/pictures/SpriteWriter.h"
#include "units/army/ArmyUnit.h"
#include "world/city/city_fixture.h"
#include "world/map/Area.h"

namespace {

const std::vector<u8>& Block() {
  static const std::vector<u8> block = MapSpritePixels();
  return block;
}
const u8* GeneratedBlock() { return Block().data(); }

class MapObjectsTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
    g_SpriteBlockServices.m_spriteBlock = GeneratedBlock;
    g_World.SetOption(kOptionRoads, 0);
    g_World.SetOption(kOptionMovieMode, 0);
  }
  void TearDown() override {
    ResetSpriteBlockServices();
    unsetenv("XDG_CONFIG_HOME");
    CityTest::TearDown();
  }
  static const CMapCell* CellRecord(const CMapPoint& p) { return &g_World.Map().Cell(p); }
};

TEST(MapSpriteTable, TheGivenRowsHoldAndTheEntriesFillTheBlock) {
  const CMapSpriteEntry* e0 = MapSpriteEntry(0);
  const CMapSpriteEntry* e1 = MapSpriteEntry(1);
  const CMapSpriteEntry* last = MapSpriteEntry(498);
  ASSERT_TRUE(e0 && e1 && last);
  EXPECT_EQ((std::vector<int>{e0->m_x, e0->m_y, e0->m_width, e0->m_height, static_cast<int>(e0->m_offset)}),
            (std::vector<int>{27, 5, 24, 13, 0}));
  EXPECT_EQ((std::vector<int>{e1->m_x, e1->m_y, e1->m_width, e1->m_height, static_cast<int>(e1->m_offset)}),
            (std::vector<int>{26, 12, 28, 14, 312}));
  EXPECT_EQ((std::vector<int>{last->m_x, last->m_y, last->m_width, last->m_height, static_cast<int>(last->m_offset)}),
            (std::vector<int>{1, -9, 56, 36, 989028}));
  for (u32 n : {452u, 453u, 454u, 455u, 459u, 460u, 441u}) {
    const CMapSpriteEntry* e = MapSpriteEntry(n);
    EXPECT_EQ((std::vector<int>{e->m_x, e->m_y, e->m_width, e->m_height}), (std::vector<int>{0, 0, 64, 32})) << n;
  }
  EXPECT_EQ(last->m_offset + 56u * 36u, kMapSpriteBlockSize);
  EXPECT_EQ(MapSpriteEntry(499), nullptr);
  EXPECT_EQ(Block().size(), kMapSpriteBlockSize);
}

TEST_F(MapObjectsTest, PicturesAndDepthsOfTheEdgeCases) {
  // Farmland in a region of the second picture set with a poor harvest: 51, never animated.
  const CMapPoint farm(10, 20);
  g_World.Area(0)->CultureZoneField() = 2;
  At(farm).FacilityKindAssign(1);
  At(farm).SetPoorHarvestMark(true);
  EXPECT_EQ(CTarvas3Doc::MapObjectPicture(7, CellRecord(farm), 64), 51);
  EXPECT_FALSE(CTarvas3Doc::IsAnimatedObject(7, CellRecord(farm), 64));
  // A pasture (facility 2) animates.
  At(farm).FacilityKindAssign(2);
  EXPECT_TRUE(CTarvas3Doc::IsAnimatedObject(7, CellRecord(farm), 64));

  // With roads shown a road piece of row y lies above the facilities two rows below, under
  // the city of its row.
  g_World.SetOption(kOptionRoads, 1);
  const CMapPoint road(10, 40), below(10, 42);
  At(road).FacilityKindAssign(3);
  At(road).RoadDirectionsAssign(5);
  At(below).FacilityKindAssign(3);
  CNation* nation = MakeNation(0);
  CCity* city = MakeCity(0, nation, CMapPoint(12, 40), 450);
  EXPECT_EQ(CTarvas3Doc::MapObjectPicture(7, CellRecord(road), 1), 4);
  EXPECT_EQ(CTarvas3Doc::ObjectZ(7, CellRecord(road), 1), 15 * 40 + 38);
  EXPECT_GT(CTarvas3Doc::ObjectZ(7, CellRecord(road), 1), CTarvas3Doc::ObjectZ(7, CellRecord(below), 64));
  EXPECT_LT(CTarvas3Doc::ObjectZ(7, CellRecord(road), 1), CTarvas3Doc::ObjectZ(13, city, 0x1000));
  g_World.SetOption(kOptionRoads, 0);
  EXPECT_EQ(CTarvas3Doc::ObjectZ(7, CellRecord(road), 1), 15 * 40);

  // A city of zone 3 and defence 450 (scale 5): 198 + 18 + 2; plain without facility bits.
  city->StyleField() = 3;
  EXPECT_EQ(CTarvas3Doc::MapObjectPicture(13, city, 0x1000), 218);
  EXPECT_FALSE(CTarvas3Doc::IsAnimatedObject(13, city, 0x1000));
  city->TitlesField() = 1u << 4;
  EXPECT_TRUE(CTarvas3Doc::IsAnimatedObject(13, city, 0x1000));

  // An envoy on an army's cell is drawn above it.
  CUnit* army = g_World.ArmyUnit(0);
  CUnit* envoy = g_World.FreeUnitSlot(kUnitKindEnvoy);
  ASSERT_NE(envoy, nullptr);
  army->PositionField() = envoy->PositionField() = CMapPoint(20, 50);
  EXPECT_EQ(CTarvas3Doc::ObjectZ(14, army, 0x4000), 15 * 50 + 13);
  EXPECT_EQ(CTarvas3Doc::ObjectZ(17, envoy, 0x4000), 15 * 50 + 14);
  // The marks above every row.
  EXPECT_EQ(CTarvas3Doc::ObjectZ(7, CellRecord(road), 0x80000000), 3428);
}

TEST_F(MapObjectsTest, NumbersTheDataCannotNameMakeNoObject) {
  CTarvas3Doc doc;
  const CMapPoint p(30, 30);
  struct Case {
    const char* what;
    void (*make)(CMapCell&);
    u32 flags;
  };
  const Case cases[] = {
      {"road bits 0", [](CMapCell& c) { c.FacilityKindAssign(3); c.RoadDirectionsAssign(0); }, 1},
      {"a port off the bays", [](CMapCell& c) { c.LandTypeAssign(kLandPlain); c.FacilityKindAssign(kFacilityPort); }, 64},
      {"a styled facility without a style", [](CMapCell& c) { c.FacilityKindAssign(11); c.StyleAssign(7); }, 64},
      {"no product", [](CMapCell& c) { c.ProductAssign(31); }, 32},
  };
  for (const Case& c : cases) {
    CMapCell& cell = At(p);
    cell = CMapCell();
    cell.LandTypeAssign(kLandPlain);
    c.make(cell);
    EXPECT_EQ(CTarvas3Doc::MapObjectPicture(7, &cell, c.flags), -1) << c.what;
    EXPECT_EQ(doc.CreateMapObjectVO(CTarvas3Doc::MapObjectPicture(7, &cell, c.flags), 7, &cell, c.flags, p, -1, false),
              nullptr)
        << c.what;
  }
  // A port on the last bay takes 196 and its second frame 197.
  At(p).LandTypeAssign(62);
  At(p).FacilityKindAssign(kFacilityPort);
  EXPECT_EQ(CTarvas3Doc::MapObjectPicture(7, CellRecord(p), 64), 196);
  // An army whose first troop branch has a kind past the seven.
  CGeneral* leader = g_World.General(5);
  CArmyUnit* army = MakeArmy(3, leader, 100, 2);
  g_World.TroopBranch(2)->KindField() = 40;
  EXPECT_EQ(CTarvas3Doc::MapObjectPicture(14, army, 0x4000), -1);
  g_World.TroopBranch(2)->KindField() = 3;
  EXPECT_EQ(CTarvas3Doc::MapObjectPicture(14, army, 0x4000), 255 + 6);
  // Numbers outside the table, and the last entry as a first frame, make nothing.
  EXPECT_EQ(doc.CreateMapObjectVO(499, 22, &p, 0, p, -1, false), nullptr);
  EXPECT_EQ(doc.CreateMapObjectVO(498, 7, CellRecord(p), 64, p, -1, false), nullptr);  // animated: 499 missing
  std::unique_ptr<CVisualObject> plain(doc.CreateMapObjectVO(498, 22, &p, 0, p, -1, false));
  EXPECT_NE(plain, nullptr);
}

TEST_F(MapObjectsTest, ATwoFrameObjectTogglesInPlaceOverTheBlock) {
  CTarvas3Doc doc;
  CNation* nation = MakeNation(0);
  CCity* city = MakeCity(0, nation, CMapPoint(40, 41), 100);
  city->TitlesField() = 1;
  std::unique_ptr<CVisualObject> object(doc.CreateMapObjectVO(198, 13, city, 0x1000, city->Position(), -1, false));
  auto* animated = dynamic_cast<CMainVO*>(object.get());
  ASSERT_NE(animated, nullptr);
  s32 px = 0, py = 0;
  city->Position().ToPixel(px, py);
  EXPECT_EQ(object->GetX(), px + MapSpriteEntry(198)->m_x);
  EXPECT_EQ(object->GetY(), py + MapSpriteEntry(198)->m_y);
  EXPECT_EQ(object->GetZ(), 41 * 15 + 8);
  EXPECT_EQ(object->GetImage()->GetPixelAddress(0, 0) != nullptr, true);
  const BYTE* before = object->GetImage()->GetBits();
  ASSERT_TRUE(animated->ToggleFrame(doc.SpriteBlock()));
  EXPECT_EQ(animated->Frame(), 1);
  EXPECT_EQ(object->GetImage()->GetBits(), Block().data() + MapSpriteEntry(199)->m_offset);
  EXPECT_NE(object->GetImage()->GetBits(), before);
  ASSERT_TRUE(animated->ToggleFrame(doc.SpriteBlock()));
  EXPECT_EQ(animated->Frame(), 0);
  // Without a block there is no object.
  g_SpriteBlockServices.m_spriteBlock = [] { return static_cast<const u8*>(nullptr); };
  EXPECT_EQ(doc.CreateMapObjectVO(198, 13, city, 0x1000, city->Position(), -1, false), nullptr);
}

TEST_F(MapObjectsTest, AnEffectOfAKindAlreadyPlayingStaysAndAKindPlayedToItsEndGoesIdle) {
  CMapEffect& effect = g_World.MapEffect();
  effect.Play(2, CMapPoint(5, 5), CMapEffect::kPlayOnce, 0, -1);
  EXPECT_EQ(effect.Kind(), 2u);
  effect.Advance();
  effect.Play(2, CMapPoint(9, 9), CMapEffect::kPlayOnce, 0, -1);
  EXPECT_EQ(effect.Position(), CMapPoint(5, 5));
  EXPECT_EQ(effect.Frame(), 1u);
  effect.Play(3, CMapPoint(9, 9), CMapEffect::kPlayOnce, 0, -1);
  EXPECT_EQ(effect.Position(), CMapPoint(9, 9));
  EXPECT_EQ(effect.Frame(), 0u);
  effect.Stop();
  // Kind 5 plays 14 frames, then stops; a looping war starts again.
  effect.Play(5, CMapPoint(9, 9), CMapEffect::kPlayOnce, 0, -1);
  int advanced = 0;
  while (effect.Advance()) ++advanced;
  EXPECT_EQ(advanced, 13);
  EXPECT_TRUE(effect.IsIdle());
  EXPECT_STREQ(CMapEffect().Name(), "");
  effect.Play(0, CMapPoint(9, 9), CMapEffect::kLoop, 1, -1);
  EXPECT_TRUE(effect.Advance());
  EXPECT_TRUE(effect.Advance());
  EXPECT_EQ(effect.Frame(), 0u);
  EXPECT_FALSE(effect.IsIdle());
  effect.Stop();
  EXPECT_TRUE(effect.IsIdle());
}

TEST_F(MapObjectsTest, TheEffectsObjectTakesTheNextFrameAndTheEndOfAListThatDoesNotLoop) {
  CTarvas3Doc doc;
  CMapEffect& effect = g_World.MapEffect();
  effect.Play(3, CMapPoint(20, 20), CMapEffect::kPlayOnce, 0, -1);
  std::unique_ptr<CVisualObject> object(
      doc.CreateMapObjectVO(CTarvas3Doc::MapObjectPicture(24, &effect, 0x400000), 24, &effect, 0x400000, effect.Position(), -1, false));
  ASSERT_NE(object, nullptr);
  for (int frame = 1; frame < 4; ++frame) {
    ASSERT_TRUE(effect.UpdateVO(object.get())) << frame;
    EXPECT_EQ(object->GetImage()->GetBits(), Block().data() + MapSpriteEntry(478 + frame)->m_offset);
    effect.Advance();
  }
  EXPECT_FALSE(effect.UpdateVO(object.get()));
  effect.Stop();
}

// The single human player's king's city, with the stocks given.
class SeaCreatureTest : public MapObjectsTest {
 protected:
  void SetUp() override {
    MapObjectsTest::SetUp();
    nation = MakeNation(0);
    MakePlayer(nation);
    city = MakeCity(0, nation, CMapPoint(30, 30));
    MakeGeneral(0, city);
    g_World.PhaseField() = 1;
  }
  bool Click(u32 kind) {
    CMapEffect effect;
    effect.Play(kind, CMapPoint(3, 3), CMapEffect::kPlayOnce, 0, -1);
    CTarvas3View view;
    return view.OnSeaCreatureClick(&effect);
  }
  CNation* nation = nullptr;
  CCity* city = nullptr;
};

TEST_F(SeaCreatureTest, TheRewardsFollowTheSettingAndTheStocks) {
  city->FoodRef() = 5000;
  city->GoldField() = 49990;
  // A whale before the first mullet or marlin does nothing.
  EXPECT_FALSE(Click(2));
  EXPECT_EQ(city->Food(), 5000);
  // A mullet at 49990 gold gains exactly 10 and sets the setting.
  SeedRandom(7);
  EXPECT_TRUE(Click(3));
  EXPECT_EQ(city->Gold(), 50000);
  EXPECT_EQ(CTarvas3App::GetSettingInt("FSH", 0), 1);
  // Now a whale takes the whole 5000 (100 + up to 99 is below 200).
  EXPECT_TRUE(Click(2));
  EXPECT_EQ(city->Food(), 0);
  // A marlin: food / 80 but at least 60, plus up to as much again, from the seeded generator.
  city->FoodRef() = 8000;
  SeedRandom(11);
  const u16 draw = [] { SeedRandom(11); return Random(100); }();
  SeedRandom(11);
  EXPECT_TRUE(Click(4));
  EXPECT_EQ(city->Food(), 8000 + 100 + draw);
  // In a battle, or with a king without a city, nothing.
  g_World.PhaseField() = 6;
  EXPECT_FALSE(Click(3));
  g_World.PhaseField() = 1;
  g_World.General(0)->SetCity(kCityCount);
  const u16 gold = city->Gold();
  EXPECT_FALSE(Click(3));
  EXPECT_EQ(city->Gold(), gold);
}

}  // namespace
