// The battle field's visual objects on a shown battle: draw keys, the corps' body on its cell,
// banners by side, soldier labels, the hidden-corps rule, weather patterns and the hints.
#include <gtest/gtest.h>

#include "battle/field/WarGeometry.h"
#include "battle/flow/flow_fixture.h"
#include "battle/screen/WarMapView.h"
#include "framework/visual/VisualObject.h"
#include "tools/datagen/battle/WarPackWriter.h"

namespace {

// Starts a small field battle on an open display and checks the visual objects built for it: where
// they stand, in which order they draw, which flags they carry and how many there are.
// CreateWarVOs adds objects to m_list under a kind and an owner's address, and FindWarVO gets them
// back by the same pair. The key test needs no battle, while the fixture's tests rely on SetUp
// having reached the start of a battle day. A second fixture at the end starts its own battle
// because its picture file has to be gone beforehand.
class WarMapViewTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    OpenDisplay();
    g_World.AddPlayerNation(m_nation);
    ASSERT_TRUE(BeginField({{0, 500}, {0, 300}}, {{0, 400}}));
    ASSERT_TRUE(TickUntil(kBattleDayStart));
    // A fatal failure in SetUp makes gtest skip the test body, so the tests may use the battle
    // without checking again that it is shown.
    ASSERT_TRUE(g_World.Battle().IsShown());
    ASSERT_NE(g_World.Battle().GraphicsField(), nullptr);
  }
  void TearDown() override {
    // The objects are keyed by the addresses of corps and obstacles, so they go before the base
    // class takes its own state down.
    m_list.RemoveAll(TRUE);
    g_World.RemovePlayerNation(m_nation);
    FlowTest::TearDown();
  }
  static INT_PTR Data(const void* p) { return reinterpret_cast<INT_PTR>(p); }
  // CObList holds bare pointers and does not delete them, so dropping the temporary list leaves
  // the objects in m_list intact.
  int Count(int tag) const {
    CObList found;
    m_list.CollectByTag(&found, tag, 0);
    return static_cast<int>(found.GetCount());
  }

  CVisualObjectList m_list;
};

TEST(WarDrawKeys, CellAndFineKeysPackLevelRowAndDiagonal) {
  struct Case {
    CMapPoint p;
    u32 level;
    // The sum x + y goes in from bit 16 up, a byte made from x in bits 8 to 15, and the level in
    // the low five bits. (3, 4) has the odd sum 7 and carries x itself, 3; (2, 4) has the even sum
    // 6 and carries 255 - 2 = 253. Level 40 does not fit in five bits and is held at 31.
    s32 key;
  } const cases[] = {
      {CMapPoint(0, 0), 7, (255 << 8) | 7}, {CMapPoint(3, 4), 12, (7 << 16) | (3 << 8) | 12},
      {CMapPoint(2, 4), 40, (6 << 16) | (253 << 8) | 31}, {CMapPoint(14, 14), 0, (28 << 16) | (241 << 8)},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeCellDrawKey(c.p, c.level), c.key) << c.p.x << "," << c.p.y;
  // A fine key counts in quarter cells: (1, 2) with the offset (-3, 0) becomes (1 * 4 - 3, 2 * 4 +
  // 0) = (1, 8).
  EXPECT_EQ(MakeFineDrawKey(CMapPoint(1, 2), 11, CMapPoint(-3, 0)), MakeCellDrawKey(CMapPoint(1, 8), 11));
  // Nearer cells (a larger diagonal) draw later.
  EXPECT_LT(MakeFineDrawKey(CMapPoint(5, 5), 31), MakeFineDrawKey(CMapPoint(5, 6), 0));
}

TEST_F(WarMapViewTest, ACorpsBodyStandsOnItsCellWithBannerAndSoldiers) {
  CWarCorps* corps = Main(kSideAttackers)->Corps(0);
  ASSERT_TRUE(corps->IsOnField());
  ASSERT_TRUE(CreateWarVOs(&m_list, kWarVOBody, Data(corps), 0));
  CVisualObject* body = FindWarVO(&m_list, kWarVOBody, Data(corps));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetX(), corps->PicturePosition().x);
  EXPECT_EQ(body->GetY(), corps->PicturePosition().y);
  // Level 7 for the body lies under the banner's level 9 below, so on equal upper bits the banner
  // draws over the body.
  EXPECT_EQ(body->GetZ(), MakeFineDrawKey(corps->Position(), 7));
  // Its pixels fall inside its cell's box (drawn 32 pixels above it).
  const CMapPoint cell = CellToScreenPoint(corps->Position());
  RECT r;
  body->GetRect(&r);
  EXPECT_GE(r.left, cell.x);
  EXPECT_LE(r.right, cell.x + kWarCellWidth);
  EXPECT_GE(r.top, cell.y - 32);
  EXPECT_LE(r.bottom, cell.y + kWarCellHeight);

  ASSERT_TRUE(CreateWarVOs(&m_list, kWarVOBanner, Data(corps), 0));
  CVisualObject* banner = FindWarVO(&m_list, kWarVOBanner, Data(corps));
  ASSERT_NE(banner, nullptr);
  // The mask lets the banner carry further flags; the label's flags further down are compared
  // whole.
  EXPECT_EQ(banner->GetFlags() & kWarVOFlagBanner, kWarVOFlagBanner);
  EXPECT_EQ(banner->GetZ() & 31, 9);
  ASSERT_TRUE(CreateWarVOs(&m_list, kWarVOLabel, Data(corps), 0));
  CVisualObject* label = FindWarVO(&m_list, kWarVOLabel, Data(corps));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetX(), corps->PicturePosition().x + 38);
  EXPECT_EQ(label->GetFlags(), kWarVOFlagNumber | kWarVOFlagSoldiers);
  // Kind 3 is refused with FALSE when asked for with a corps.
  EXPECT_FALSE(CreateWarVOs(&m_list, 3, Data(corps), 0));
}

TEST_F(WarMapViewTest, AHiddenCorpsIsSeenOnlyByItsSide) {
  CWarCorps* enemy = Main(kSideDefenders)->Corps(0);
  CWarCorps* own = Main(kSideAttackers)->Corps(0);
  // Both corps are hidden, so a difference in visibility can come from their sides alone.
  enemy->SetFlag(CWarCorps::kHiddenMask, 1);
  own->SetFlag(CWarCorps::kHiddenMask, 1);
  g_World.Battle().CurrentCorpsField() = own;
  EXPECT_FALSE(IsCorpsVisible(enemy));  // one side of players: the computer's ambush stays unseen
  EXPECT_TRUE(IsCorpsVisible(own));
  // Creation succeeds for an unseen corps too; the negative draw key is what marks its body as not
  // to be shown.
  ASSERT_TRUE(CreateWarVOs(&m_list, kWarVOBody, Data(enemy), 0));
  EXPECT_LT(FindWarVO(&m_list, kWarVOBody, Data(enemy))->GetZ(), 0);
  EXPECT_EQ(enemy->DisplayKey(), -1);
  EXPECT_TRUE(CreateWarVOs(&m_list, kWarVOCover, Data(own), 0));
  EXPECT_EQ(Count(kWarVOCover), 2);
  // Players on both sides: only the current corps' side sees its hidden corps.
  g_World.AddPlayerNation(m_enemy);
  EXPECT_FALSE(IsCorpsVisible(enemy));
  g_World.Battle().CurrentCorpsField() = enemy;
  EXPECT_TRUE(IsCorpsVisible(enemy));
  EXPECT_FALSE(IsCorpsVisible(own));
  // TearDown takes back m_nation alone, so the second player nation has to be removed here.
  g_World.RemovePlayerNation(m_enemy);
}

TEST_F(WarMapViewTest, RainAndSnowCoverTheWholeFieldPicture) {
  for (u32 weather : {2u, 3u}) {
    // Weather 2 asks for pattern 0 and weather 3 for pattern 1.
    ASSERT_TRUE(CreateWarVOs(&m_list, kWarVOWeather, 0, weather - 2));
    // Tiles are 256 pixels square and a partly covered one counts whole: a width of 600 would give
    // (600 + 255) / 256 = 3 columns.
    const int tiles = (kWarPictureWidth + 255) / 256 * ((kWarPictureHeight + 255) / 256);
    EXPECT_EQ(Count(kWarVOWeather), tiles);
    CVisualObject* first = FindWarVO(&m_list, kWarVOWeather, 0);
    EXPECT_EQ(first->GetZ(), kWarVOTop);
    EXPECT_EQ(first->GetFlags(), kWarVOFlagAnimated | kWarVOFlagWeather);
    // Without this the second pass would count the first pass's tiles as well.
    m_list.RemoveAll(TRUE);
  }
}

TEST_F(WarMapViewTest, InstallationsAndObstaclesOfTheFieldHaveTheirPictures) {
  CWarField* field = g_World.Battle().FieldField();
  ASSERT_NE(field, nullptr);
  int obstacles = 0;
  for (CWarObstacle* o : field->Obstacles()) obstacles += CreateWarVOs(&m_list, kWarVOObstacle, Data(o), 0) ? 1 : 0;
  EXPECT_EQ(obstacles, static_cast<int>(field->Obstacles().GetCount()));
  // Obstacles use level 12, above the body's 7 and the banner's 9 on the same cell.
  for (CWarObstacle* o : field->Obstacles()) EXPECT_EQ(o->DisplayKey(), MakeFineDrawKey(o->Position(), 12));
}

}  // namespace

namespace {

// Derives from FlowTest directly, since WarMapViewTest would have begun the battle before the file
// could be removed.
class UnseenBattleTest : public FlowTest {};

// A shown battle whose field picture cannot be composed goes on unseen after the one message.
TEST_F(UnseenBattleTest, AFieldPictureNotComposedLeavesTheBattleUnseen) {
  OpenDisplay();
  g_World.AddPlayerNation(m_nation);
  // The file must be gone before BeginField.
  std::remove((m_folder + "/WLandCG.zd").c_str());
  testing::internal::CaptureStderr();
  ASSERT_TRUE(BeginField({{0, 500}}, {{0, 400}}));
  ASSERT_TRUE(TickUntil(kBattleDayStart));
  const std::string messages = testing::internal::GetCapturedStderr();
  CBattle& battle = g_World.Battle();
  EXPECT_FALSE(battle.IsShown());
  EXPECT_EQ(battle.GraphicsField(), nullptr);
  EXPECT_EQ(battle.AnimatorField(), nullptr);
  // With nothing on screen to give orders from, the corps of both sides are expected to be
  // delegated.
  for (CWarCorps* corps : *battle.CorpsField()) EXPECT_TRUE(corps->IsDelegated());
  const std::string text = "WLandCG.zdがありません";
  const std::size_t first = messages.find(text);
  EXPECT_NE(first, std::string::npos) << messages;
  // Searching from one past the first hit proves that the message was not repeated.
  EXPECT_EQ(messages.find(text, first + 1), std::string::npos) << messages;
  g_World.RemovePlayerNation(m_nation);
}

}  // namespace
