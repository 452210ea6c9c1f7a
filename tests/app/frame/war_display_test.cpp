// The main frame's pane switched to the battle field: the field picture as the pane's image,
// the field's objects as visual objects drawn on their cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/app_fixture.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Bar.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/field/WarGeometry.h"
#include "battle/screen/WarGraphics.h"
#include "battle/screen/WarMapView.h"
#include "framework/visual/VisualObject.h"
#include "platform/backend/Headless.h"
#include "platform/loop/App.h"
#include "tools/datagen/pictures/SheetWriter.h"
#include "tools/datagen/battle/WarMapWriter.h"
#include "tools/datagen/battle/WarPackWriter.h"
#include "world/World.h"

namespace {

const char* const kFiles[] = {"WarMap.zd", "WLandCG.zd", "WHurdCG.zd", "WInstCG.zd", "WMarkCG.zd", "WCorpsCG.zd"};

class WarDisplayTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    setenv("TARVAS3_DATA", m_root.c_str(), 1);
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    ASSERT_TRUE(WriteWarMap(m_root));
    ASSERT_TRUE(WriteWarPicturePacks(m_root));
    ASSERT_TRUE(WriteSheets(m_root));  // a new document opens the picture sheets
    ReconstructWorld();
  }
  void TearDown() override {
    if (m_frame != nullptr && CTarvas3Frame::Main() == m_frame) m_frame->DestroyWindow();
    HeadlessRunUntilIdle();
    m_app.reset();
    CBattle& battle = g_World.Battle();
    if (battle.GraphicsField()) battle.GraphicsField()->Release();
    battle.GraphicsField() = nullptr;
    battle.FieldField() = nullptr;
    for (const char* f : kFiles) std::remove((m_root + "/" + f).c_str());
    for (const CSheetSpec& sheet : kGeneratedSheets) std::remove((m_root + "/" + sheet.name).c_str());
    std::remove((m_root + "/MainCG.zd").c_str());
    unsetenv("TARVAS3_DATA");
    AppTest::TearDown();
  }
  void OpenFrame() {
    m_app = std::make_unique<CTarvas3App>();
    m_app->AddDocTemplates();
    POSITION pos = m_app->GetFirstDocTemplatePosition();
    ASSERT_NE(pos, nullptr);
    m_doc = dynamic_cast<CTarvas3Doc*>(m_app->GetNextDocTemplate(pos)->OpenDocumentFile(nullptr));
    ASSERT_NE(m_doc, nullptr);
    m_frame = CTarvas3Frame::Main();
    ASSERT_NE(m_frame, nullptr);
    HeadlessRunUntilIdle();
  }

  std::unique_ptr<CTarvas3App> m_app;
  CTarvas3Doc* m_doc = nullptr;
  CTarvas3Frame* m_frame = nullptr;
  CWarField m_field;
};

TEST_F(WarDisplayTest, ThePaneShowsTheFieldPictureWithTheFieldsObjects) {
  OpenFrame();
  // A plain field with one stone obstacle in its middle.
  std::vector<u8> layout(kWarLayoutSize, 0);
  layout[4 * (7 * kWarFieldSize + 7) + 2] = 1;
  m_field.BuildFromLayout(layout.data(), CWarFieldChoice{});
  CBattle& battle = g_World.Battle();
  battle.FieldField() = &m_field;
  auto* graphics = new CWarGraphics;
  graphics->AddRef();
  battle.GraphicsField() = graphics;
  ASSERT_TRUE(graphics->BuildFieldPicture());
  battle.StateField() = kBattleDayStart;
  ASSERT_TRUE(m_doc->EnterWarDisplay());
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_doc->DisplayMode(), CTarvas3Doc::kDisplayBattle);
  EXPECT_FALSE(m_doc->EnterWarDisplay());  // already there
  CTarvas3View* pane = m_frame->GetSplitter().GetPaneSafe(0, 0);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetImage(), graphics);
  // The pane looks at the field's middle.
  RECT client{};
  pane->GetClientRect(&client);
  const RECT& view = pane->GetViewRect();
  EXPECT_EQ(view.left, std::max<LONG>(0, kWarPictureWidth / 2 - client.right / 2)) << client.right;
  // The battle toolbars come back after the scroll: the height shrinks by a bar's rows.
  EXPECT_NEAR(view.top + client.bottom / 2, kWarPictureHeight / 2, 32) << client.bottom;
  // The obstacle stands on its cell, in the pane's list.
  CVisualObjectList* list = pane->GetVOList();
  ASSERT_NE(list, nullptr);
  int obstacles = 0;
  for (CWarObstacle* o : m_field.Obstacles()) {
    CVisualObject* vo = FindWarVO(list, kWarVOObstacle, reinterpret_cast<INT_PTR>(o));
    ASSERT_NE(vo, nullptr);
    EXPECT_EQ(vo->GetX(), o->PicturePosition().x);
    EXPECT_EQ(vo->GetY(), o->PicturePosition().y);
    ++obstacles;
  }
  EXPECT_EQ(obstacles, static_cast<int>(m_field.Obstacles().GetCount()));
  battle.StateField() = kBattleIdle;
}

TEST_F(WarDisplayTest, TheStatusBarNamesTheCellOrObjectUnderTheMouse) {
  OpenFrame();
  std::vector<u8> layout(kWarLayoutSize, 0);
  layout[4 * (7 * kWarFieldSize + 7) + 2] = 1;  // a tree on cell (7, 7)
  m_field.BuildFromLayout(layout.data(), CWarFieldChoice{});
  CBattle& battle = g_World.Battle();
  battle.FieldField() = &m_field;
  auto* graphics = new CWarGraphics;
  graphics->AddRef();
  battle.GraphicsField() = graphics;
  ASSERT_TRUE(graphics->BuildFieldPicture());
  CTarvas3Bar& bar = m_frame->GetStatusBar();
  bar.SetPaneText(2, "old");
  battle.StateField() = kBattleDayStart;
  ASSERT_TRUE(m_doc->EnterWarDisplay());
  HeadlessRunUntilIdle();
  // The three battle panes, empty: the day, the acting corps, the stretching cell pane.
  const struct {
    UINT id;
    UINT style;
  } kPanes[] = {{221, SBPS_NORMAL}, {223, SBPS_NORMAL}, {222, SBPS_STRETCH}};
  int widths[3] = {};
  for (int i = 0; i < 3; ++i) {
    UINT id = 0, style = 0;
    bar.GetPaneInfo(i, id, style, widths[i]);
    EXPECT_EQ(id, kPanes[i].id) << i;
    EXPECT_EQ(style & SBPS_STRETCH, kPanes[i].style & SBPS_STRETCH) << i;
    EXPECT_EQ(bar.GetPaneText(i), "") << i;
  }
  EXPECT_GT(widths[0], 0);
  EXPECT_GT(widths[1], widths[0]);  // the corps sample is the longer text
  CTarvas3View* pane = m_frame->GetSplitter().GetPaneSafe(0, 0);
  ASSERT_NE(pane, nullptr);
  const POINT origin = pane->GetViewOrigin();
  // A point of the tree's picture that hits it, and the middle of a plain cell.
  CWarObstacle* tree = m_field.Obstacles().GetAt(0);
  CVisualObject* vo = FindWarVO(pane->GetVOList(), kWarVOObstacle, reinterpret_cast<INT_PTR>(tree));
  ASSERT_NE(vo, nullptr);
  RECT r{};
  vo->GetRect(&r);
  POINT onTree{-1, -1};
  for (int y = r.top; y < r.bottom && onTree.x < 0; ++y)
    for (int x = r.left; x < r.right && onTree.x < 0; ++x)
      if (vo->HitTest(x, y)) onTree = POINT{x, y};
  ASSERT_GE(onTree.x, 0);
  const CMapPoint plain = CellToScreenPoint(CMapPoint(3, 3));
  const struct {
    const char* name;
    POINT picture;  // in the field picture
    std::string expected;
  } kCases[] = {
      {"the tree's picture", onTree, "나무  "},
      {"a plain cell", POINT{plain.x, plain.y}, "평지   이동:"},
      {"off the field", POINT{origin.x, origin.y}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CTarvas3Bar::FormatCellInfo(bar, *pane, c.picture.x - origin.x, c.picture.y - origin.y);
    const std::string text = bar.GetPaneText(2);
    EXPECT_EQ(text.substr(0, c.expected.size()), c.expected) << text;
    if (c.expected.empty()) {
      EXPECT_EQ(text, "");
    }
  }
  // The bar's timer names the cell under the cursor while the battle runs, not while it is idle.
  RECT client{};
  pane->GetClientRect(&client);
  POINT cursor{onTree.x - origin.x, onTree.y - origin.y};
  ASSERT_TRUE(cursor.x >= 0 && cursor.y >= 0 && cursor.x < client.right && cursor.y < client.bottom);
  pane->ClientToScreen(&cursor);
  HeadlessMouseMove(cursor.x, cursor.y);
  HeadlessRunUntilIdle();
  const struct {
    u8 state;
    const char* expected;
  } kStates[] = {{kBattleIdle, "kept"}, {kBattleFinish, "kept"}, {kBattleDayStart, "나무  "}};
  for (const auto& c : kStates) {
    bar.SetPaneText(2, "kept");
    battle.StateField() = c.state;
    HeadlessAdvanceClock(CTarvas3Bar::kHoverMs);
    EXPECT_EQ(bar.GetPaneText(2), c.expected) << static_cast<int>(c.state);
  }
  battle.StateField() = kBattleIdle;
}

}  // namespace
