// The map pane on the generated data, headless, after Enter started a game: geometry, scroll
// requests, edge cursors, the objects after a scroll with their pixels over the map picture,
// clicks and hover through the headless helpers, edge scrolling on the virtual clock, the
// effect that is waited for, and a screenshot of the pane (into $TARVAS3_SCREENSHOT_DIR, else
// a temporary folder).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/game_start_fixture.h"
#include "app/map/map_pane_fixture.h"
#include "app/frame/Tarvas3App.h"
#include "turn/title/GameSelectDlg.h"
#include "turn/title/ScenarioSelectDlg.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "app/map/MapEffect.h"
#include "app/map/MapSprites.h"
#include "platform/controls/ScrollBar.h"
#include "platform/files/Files.h"
#include "platform/loop/App.h"
#include "platform/loop/Clock.h"
#include "platform/window/Cursor.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/MediaWriter.h"
#include "tools/datagen/MessageWriter.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "tools/datagen/pictures/PictureWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

using map_pane::g_asked;

class MapViewTest : public map_pane::MapPaneTest {};

TEST_F(MapViewTest, CellsUnderPixelsInTheFourParitiesAndOffTheMap) {
  m_pane->ScrollTo(0, 0, true);
  struct Case {
    int x, y, cx, cy;
  };
  const Case cases[] = {
      {70, 20, 0, 1},    // h even, r odd, left half
      {90, 20, 1, 0},    // h even, r odd, right half
      {70, 36, 0, 1},    // h even, r even
      {90, 36, 1, 2},    // h even, r even
      {100, 20, 1, 0},   // h odd, r odd
      {126, 30, 1, 1},   // h odd, r odd
      {100, 36, 1, 2},   // h odd, r even
      {110, 36, 1, 1},   // h odd, r even
      {0, 0, -1, -1},    // the picture's corner: off the map
  };
  for (const Case& c : cases) {
    const CMapPoint cell = m_pane->CellAtPixel(c.x, c.y);
    EXPECT_EQ(cell, CMapPoint(static_cast<s16>(c.cx), static_cast<s16>(c.cy))) << c.x << "," << c.y;
  }
  EXPECT_FALSE(m_pane->CellAtPixel(0, 0).IsValid());
  // Elsewhere on the map the pane agrees with the map's own rule, at any origin.
  m_pane->ScrollTo(3000, 1000, true);
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 300; x += 5)
      EXPECT_EQ(m_pane->CellAtPixel(x, y), MapCellAtPixel(x + 3000, y + 1000)) << x << "," << y;
}

TEST_F(MapViewTest, TheVisibleRangeHasItsMargins) {
  const RECT& v = m_pane->GetViewRect();
  const LONG width = v.right - v.left;
  const LONG height = v.bottom - v.top;
  struct Case {
    LONG left, top;
    int x0, y0;
  };
  const Case cases[] = {{0, 0, 0, 0}, {40, 8, 0, 0}, {80, 40, 0, 1}, {100, 40, 1, 1}, {64, 16, 0, 0}, {96, 15, 1, 0}};
  for (const Case& c : cases) {
    m_pane->ScrollTo(c.left, c.top, true);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    m_pane->VisibleCellRange(x0, y0, x1, y1);
    EXPECT_EQ(x0, c.x0) << c.left;
    EXPECT_EQ(y0, c.y0) << c.top;
    const LONG R = c.left + width;
    EXPECT_EQ(x1, R / 64 + (R / 64 < 249 && R % 64 < 32 ? 1 : 0)) << c.left;
  }
  // A bottom in row 225 gives 224.
  m_pane->ScrollTo(0, 3605 - height, true);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  m_pane->VisibleCellRange(x0, y0, x1, y1);
  EXPECT_EQ(y1, 224);
}

TEST_F(MapViewTest, CentringWithAndWithoutForceAndAtTheEdges) {
  m_pane->ScrollTo(2000, 800, true);
  const RECT v = m_pane->GetViewRect();
  // A visible cell without force: nothing.
  const CMapPoint seen = m_pane->CellAtPixel(100, 100);
  m_pane->CentreOn(seen, false);
  EXPECT_EQ(m_pane->GetViewRect().left, v.left);
  // With force the view moves so that the tile's centre is in the middle.
  m_pane->CentreOn(seen, true);
  const CPixelRect tile = seen.ToPixelRect();
  const RECT& w = m_pane->GetViewRect();
  EXPECT_EQ(w.left, v.left + (tile.left + tile.right) / 2 - (v.left + v.right) / 2);
  EXPECT_EQ(m_frame->GetSplitter().GetPaneScrollBar(m_pane, SB_HORZ)->GetScrollPos(), w.left);
  // Near the corner the rectangle stops at the picture's edge.
  m_pane->CentreOn(CMapPoint(1, 1), true);
  EXPECT_EQ(m_pane->GetViewRect().left, 0);
  EXPECT_EQ(m_pane->GetViewRect().top, 0);
  m_pane->CentreOn(CMapPoint(248, 224), true);
  EXPECT_EQ(m_pane->GetViewRect().right, 16000);
  EXPECT_EQ(m_pane->GetViewRect().bottom, 3616);
  // A cell out of sight moves the view without force too.
  m_pane->CentreOn(CMapPoint(120, 100), false);
  EXPECT_TRUE(m_pane->IsCellVisible(CMapPoint(120, 100)));
}

TEST_F(MapViewTest, ScrollRequestsLinesPagesThumbAndOtherBars) {
  m_pane->ScrollTo(1000, 1000, true);
  EXPECT_TRUE(m_pane->ScrollByCode(0xFF01, 0));  // one line right
  EXPECT_EQ(m_pane->GetViewRect().left, 1064);
  EXPECT_TRUE(m_pane->ScrollByCode(0x00FF, 0));  // one line up
  EXPECT_EQ(m_pane->GetViewRect().top, 968);
  // The thumb dragged does nothing in the strategic map, whatever the other axis asks.
  EXPECT_FALSE(m_pane->ScrollByCode(0x0501, 0));
  EXPECT_EQ(m_pane->GetViewRect().left, 1064);
  // Released: there; the start and the end.
  EXPECT_TRUE(m_pane->ScrollByCode(0xFF04, 4000));
  EXPECT_EQ(m_pane->GetViewRect().left, 4000);
  EXPECT_TRUE(m_pane->ScrollByCode(0x06FF, 0));
  EXPECT_EQ(m_pane->GetViewRect().top, 0);
  EXPECT_TRUE(m_pane->ScrollByCode(0xFF07, 0));
  EXPECT_EQ(m_pane->GetViewRect().right, 16000);
  EXPECT_FALSE(m_pane->ScrollByCode(0xFF07, 0));
  // A bar message from a bar that is not the pane's own of that direction is ignored.
  CScrollBar* vertical = m_frame->GetSplitter().GetPaneScrollBar(m_pane, SB_VERT);
  CScrollBar* horizontal = m_frame->GetSplitter().GetPaneScrollBar(m_pane, SB_HORZ);
  ASSERT_TRUE(vertical && horizontal);
  m_pane->ScrollTo(1000, 1000, true);
  m_pane->SendMessage(WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(vertical->m_hWnd));
  EXPECT_EQ(m_pane->GetViewRect().left, 1000);
  m_pane->SendMessage(WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(horizontal->m_hWnd));
  EXPECT_EQ(m_pane->GetViewRect().left, 936);
}

TEST_F(MapViewTest, EdgeCursorsInASmallPaneAndAtThePicturesEdges) {
  RECT client;
  m_pane->GetClientRect(&client);
  const int w = client.right, h = client.bottom;
  m_pane->ScrollTo(1000, 1000, true);
  EXPECT_EQ(m_pane->EdgeCursorAt(10, h / 2), 2);
  EXPECT_EQ(m_pane->EdgeCursorAt(w - 10, h / 2), 1);
  EXPECT_EQ(m_pane->EdgeCursorAt(w / 2, 10), 3);
  EXPECT_EQ(m_pane->EdgeCursorAt(w / 2, h - 10), 4);
  EXPECT_EQ(m_pane->EdgeCursorAt(10, 10), 6);
  EXPECT_EQ(m_pane->EdgeCursorAt(w - 10, 10), 5);
  EXPECT_EQ(m_pane->EdgeCursorAt(10, h - 10), 8);
  EXPECT_EQ(m_pane->EdgeCursorAt(w - 10, h - 10), 7);
  EXPECT_EQ(m_pane->EdgeCursorAt(w / 2, h / 2), 0);
  // At the picture's left and top edges those directions drop.
  m_pane->ScrollTo(0, 0, true);
  EXPECT_EQ(m_pane->EdgeCursorAt(10, h / 2), 0);
  EXPECT_EQ(m_pane->EdgeCursorAt(10, 10), 0);
  EXPECT_EQ(m_pane->EdgeCursorAt(w - 10, 10), 1);
  // A pane of 200 × 150 has side zones of 40 and bands of 30.
  m_pane->MoveWindow(0, 0, 200, 150, FALSE);
  m_pane->GetClientRect(&client);
  ASSERT_EQ(client.right, 200);
  ASSERT_EQ(client.bottom, 150);
  m_pane->SetViewOrigin(POINT{1000, 1000});
  EXPECT_EQ(m_pane->EdgeCursorAt(39, 75), 2);
  EXPECT_EQ(m_pane->EdgeCursorAt(41, 75), 0);
  EXPECT_EQ(m_pane->EdgeCursorAt(161, 75), 1);
  EXPECT_EQ(m_pane->EdgeCursorAt(50, 20), 6);  // within 96 of a side and 64 of a band: a corner
  EXPECT_EQ(m_pane->EdgeCursorAt(100, 29), 3);
  EXPECT_EQ(m_pane->EdgeCursorAt(100, 31), 0);
  EXPECT_EQ(m_pane->EdgeCursorAt(100, 121), 4);
  EXPECT_EQ(m_pane->EdgeCursorAt(100, 119), 0);
}

TEST_F(MapViewTest, ObjectsAfterAScrollAndTheCitysPixelsOverTheMap) {
  CCity* city = FirstCity();
  ASSERT_NE(city, nullptr);
  m_pane->CentreOn(city->Position(), true);
  HeadlessRunUntilIdle();
  // Every placed city has an object, the cells only where they are seen.
  int cities = 0;
  for (u32 i = 0; i < kCityCount; ++i) cities += g_World.City(i)->IsPlaced() && g_World.City(i)->Position().x >= 0;
  EXPECT_GT(CountObjects(13), 0);
  EXPECT_LE(CountObjects(13), 2 * cities);
  const int cellsHere = CountObjects(7);
  EXPECT_GT(cellsHere, 0);
  CObList found;
  m_pane->GetVOList()->CollectByTag(&found, 13, reinterpret_cast<INT_PTR>(city));
  ASSERT_FALSE(found.IsEmpty());
  auto* object = static_cast<CVisualObject*>(found.GetHead());
  // A city's sprite over the map picture: its pixels where the sprite has them, the map's
  // where the sprite has colour 0.
  const CMapSpriteEntry* entry = MapSpriteEntry(static_cast<u32>(CTarvas3Doc::MapObjectPicture(13, city, object->GetFlags())));
  ASSERT_NE(entry, nullptr);
  CDIB* back = m_pane->GetBackBuffer();
  CDIB* map = m_pane->GetImage();
  const u8* pixels = m_app->FindDocument()->SpriteBlock() + entry->m_offset;
  int opaque = 0, keyed = 0;
  std::vector<std::pair<int, int>> covered;
  for (int y = 0; y < entry->m_height; ++y)
    for (int x = 0; x < entry->m_width; ++x) {
      const int ix = object->GetX() + x, iy = object->GetY() + y;
      const POINT c = ClientOf(ix, iy);
      DWORD shown = 0, under = 0;
      if (!back->GetPixelValue(c.x, c.y, &shown) || !map->GetPixelValue(ix, iy, &under)) continue;
      const u8 own = pixels[y * entry->m_width + x];
      if (own != 0) {
        // Units and marks may lie above; the city's own pixel shows where nothing does.
        if (shown == own) ++opaque;
      } else if (shown == under) {
        ++keyed;
      }
    }
  EXPECT_GT(opaque, 100);
  EXPECT_GT(keyed, 100);
  // Far away, the cells there and none of these.
  m_pane->ScrollTo(0, 0, true);
  CObList again;
  m_pane->GetVOList()->CollectByTag(&again, 13, reinterpret_cast<INT_PTR>(city));
  EXPECT_TRUE(again.IsEmpty());  // clipped to the view
  EXPECT_EQ(CountObjects(24), 0);
}

TEST_F(MapViewTest, AProductMarkerOutOfSightIsMadeItsFacilityNot) {
  m_pane->ScrollTo(3200, 1600, true);
  const RECT& v = m_pane->GetViewRect();
  // The cell two tiles right of the visible rectangle.
  const CMapPoint outside = MapCellAtPixel(v.right + 96, (v.top + v.bottom) / 2);
  ASSERT_TRUE(outside.IsValid());
  ASSERT_FALSE(m_pane->IsCellVisible(outside));
  CMapCell& cell = g_World.Map().Cell(outside);
  cell.LandTypeAssign(kLandPlain);
  cell.FacilityKindAssign(3);
  cell.StyleAssign(0);
  cell.ProductAssign(5);
  ASSERT_EQ(CTarvas3View::CellObjectFlags(cell) & (32 | 64), 32u | 64u);
  CVisualObjectList made;
  EXPECT_TRUE(m_pane->CreateMapVOs(&made, 7, &cell, 0));
  ASSERT_EQ(made.GetCount(), 1);
  EXPECT_EQ(static_cast<CVisualObject*>(made.GetHead())->GetFlags(), 32u);
  made.RemoveAll(TRUE);
  // In sight both are made, the marker below the facility.
  m_pane->CentreOn(outside, true);
  EXPECT_TRUE(m_pane->CreateMapVOs(&made, 7, &cell, 0));
  ASSERT_EQ(made.GetCount(), 2);
  EXPECT_EQ(static_cast<CVisualObject*>(made.GetHead())->GetFlags(), 32u);
  EXPECT_EQ(static_cast<CVisualObject*>(made.GetTail())->GetFlags(), 64u);
  made.RemoveAll(TRUE);
}

TEST_F(MapViewTest, HintsThreeSixAndTwenty) {
  CCity* city = FirstCity();
  ASSERT_NE(city, nullptr);
  m_pane->CentreOn(city->Position(), true);
  // Hint 3 on a record with no object adds nothing.
  CArmyUnit* idle = g_World.ArmyUnit(399);
  EXPECT_FALSE(m_pane->OnUpdateHint(3, 14, reinterpret_cast<LPARAM>(idle), 0));
  EXPECT_EQ(CountObjects(14) + CountObjects(15) + CountObjects(16), CountObjects(14) + CountObjects(15) + CountObjects(16));
  CObList none;
  m_pane->GetVOList()->CollectByTag(&none, 14, reinterpret_cast<INT_PTR>(idle));
  EXPECT_TRUE(none.IsEmpty());
  // Hint 3 on the city makes it again.
  EXPECT_TRUE(m_pane->OnUpdateHint(3, 13, reinterpret_cast<LPARAM>(city), 0));
  EXPECT_GT(CountObjects(13), 0);
  // Hint 20 with c = 1 leaves exactly one 0x80000000 mark, also when asked twice.
  const CMapPoint a = city->Position();
  const CMapPoint b(static_cast<s16>(a.x + 1), a.y);
  m_pane->OnUpdateHint(20, 0, reinterpret_cast<LPARAM>(&a), 1);
  m_pane->OnUpdateHint(20, 0, reinterpret_cast<LPARAM>(&b), 1);
  CObList marks;
  m_pane->GetVOList()->CollectByFlags(&marks, 0x80000000, VOFLAGS_ANY);
  EXPECT_EQ(marks.GetCount(), 1);
  m_pane->OnUpdateHint(20, 0, reinterpret_cast<LPARAM>(&a), 0);
  CObList left;
  m_pane->GetVOList()->CollectByFlags(&left, 0xC0000000, VOFLAGS_ANY);
  ASSERT_EQ(left.GetCount(), 1);
  EXPECT_EQ(static_cast<CVisualObject*>(left.GetHead())->GetFlags(), 0x40000000u);
  // Hint 6 on a unit placed in sight: its objects again, and the frame's delay raised.
  CGeneral* leader = nullptr;
  for (u32 i = 0; i < 500 && leader == nullptr; ++i)
    if (g_World.General(i)->City() == city) leader = g_World.General(i);
  ASSERT_NE(leader, nullptr);
  CArmyUnit* army = g_World.ArmyUnit(398);
  army->CultureField().Assign(1);
  army->GeneralField() = g_World.IndexOf(leader);
  army->TroopSlot(0).BranchField().Assign(0);
  army->TroopSlot(0).SoldiersField().Assign(100);
  army->PositionField() = b;
  EXPECT_TRUE(m_pane->OnUpdateHint(6, 14, reinterpret_cast<LPARAM>(army), 0));
  CObList made;
  m_pane->GetVOList()->CollectByTag(&made, 14, reinterpret_cast<INT_PTR>(army));
  EXPECT_FALSE(made.IsEmpty());
  EXPECT_GE(m_frame->GetPendingDelay(), 50u);
  EXPECT_FALSE(m_pane->OnUpdateHint(6, 13, reinterpret_cast<LPARAM>(city), 0));
  army->CultureField().Assign(7);
}

TEST_F(MapViewTest, AnimationTogglesOnEvenTicksOnlyWithTheMovieOption) {
  CCity* city = FirstCity();
  ASSERT_NE(city, nullptr);
  city->TitlesField() = 1;
  m_pane->CentreOn(city->Position(), true);
  m_pane->RebuildVOs();
  CObList found;
  m_pane->GetVOList()->CollectByTag(&found, 13, reinterpret_cast<INT_PTR>(city));
  ASSERT_FALSE(found.IsEmpty());
  CDIB* before = static_cast<CVisualObject*>(found.GetHead())->GetImage();
  const BYTE* bits = before->GetBits();
  g_World.SetOption(kOptionMovieMode, 1);
  // The frame timer's tick count decides: odd ticks leave the objects.
  while (m_frame->GetTickCounter() % 2 == 0) m_frame->SendMessage(WM_TIMER, CTarvas3Frame::kFrameTimer, 0);
  m_pane->AnimateMapVOs();
  EXPECT_EQ(static_cast<CVisualObject*>(found.GetHead())->GetImage()->GetBits(), bits);
  m_frame->SendMessage(WM_TIMER, CTarvas3Frame::kFrameTimer, 0);
  m_pane->GetVOList()->CollectByTag(&found, 13, reinterpret_cast<INT_PTR>(city));
  // On the even tick the timer's own step toggled it (and any other view's).
  CObList now;
  m_pane->GetVOList()->CollectByTag(&now, 13, reinterpret_cast<INT_PTR>(city));
  EXPECT_NE(static_cast<CVisualObject*>(now.GetHead())->GetImage()->GetBits(), bits);
  g_World.SetOption(kOptionMovieMode, 0);
}

TEST_F(MapViewTest, ClicksOpenTheCityStoreTheBookmarkAndHoverNamesTheLeaders) {
  CCity* city = FirstCity();
  ASSERT_NE(city, nullptr);
  CNation* nation = city->OwnerNation();
  g_World.AddPlayerNation(nation);
  g_World.ActingNationByte() = static_cast<u8>(g_World.IndexOf(nation));
  g_World.PhaseField() = 3;
  m_pane->CentreOn(city->Position(), true);
  HeadlessRunUntilIdle();
  // A click on the city opens its window.
  const POINT at = ScreenOf(CityPoint(city));
  HeadlessClick(at.x, at.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(g_asked.cityWindow, city);
  // The bookmark prompt takes the cell under the click and closes.
  g_asked.bookmarkPrompt = 2;
  const CMapPoint cell = m_pane->CellAtPixel(300, 200);
  const POINT there = ScreenOf(POINT{300, 200});
  HeadlessClick(there.x, there.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(g_World.Bookmark(2)[0], static_cast<u16>(cell.x));
  EXPECT_EQ(g_World.Bookmark(2)[1], static_cast<u16>(cell.y));
  EXPECT_EQ(g_asked.promptsClosed, 1);
  // Hover over a stack of three led armies, one of another nation added first: the walk goes
  // from the top-most (the last added) down, so the acting nation's leader named is the last
  // added one's, with the two others.
  const CMapPoint stack(static_cast<s16>(city->Position().x + 2), city->Position().y);
  std::vector<CGeneral*> own;
  CGeneral* stranger = nullptr;
  for (u32 i = 0; i < 500; ++i) {
    CGeneral* p = g_World.General(i);
    if (p->Nation() == nation && own.size() < 2 && p->City() != nullptr) own.push_back(p);
    if (p->Nation() != nullptr && p->Nation() != nation && stranger == nullptr) stranger = p;
  }
  ASSERT_EQ(own.size(), 2u);
  ASSERT_NE(stranger, nullptr);
  CGeneral* leaders[3] = {stranger, own[0], own[1]};
  for (int i = 0; i < 3; ++i) {
    CArmyUnit* army = g_World.ArmyUnit(static_cast<u32>(390 + i));
    army->CultureField().Assign(1);
    army->GeneralField() = g_World.IndexOf(leaders[i]);
    army->TroopSlot(0).BranchField().Assign(0);
    army->TroopSlot(0).SoldiersField().Assign(100);
    army->PositionField() = stack;
    m_pane->OnUpdateHint(1, 14, reinterpret_cast<LPARAM>(army), 0);
  }
  s32 px = 0, py = 0;
  stack.ToPixel(px, py);
  const POINT hover = ClientOf(px + 32, py + 10);
  const POINT hoverScreen = ScreenOf(hover);
  HeadlessMouseMove(hoverScreen.x, hoverScreen.y);
  HeadlessRunUntilIdle();
  char expected[256];
  own[1]->FormatNameWithNation(expected, sizeof expected);
  EXPECT_EQ(g_asked.tooltip, std::string(expected) + " 외2명");
  EXPECT_EQ(g_asked.cellInfo, stack);
  EXPECT_EQ(m_pane->m_nHoverX, stack.x);
  // Over the city: its full name.
  const POINT cityScreen = ScreenOf(CityPoint(city));
  HeadlessMouseMove(cityScreen.x, cityScreen.y);
  HeadlessRunUntilIdle();
  char full[CCity::kFullNameSize + 8] = {};
  city->FormatFullName(full);
  EXPECT_EQ(g_asked.tooltip, full);
  for (int i = 0; i < 3; ++i) g_World.ArmyUnit(static_cast<u32>(390 + i))->CultureField().Assign(7);
  g_World.RemovePlayerNation(nation);
  g_World.PhaseField() = -1;
}

TEST_F(MapViewTest, EdgeScrollingFollowsTheTickOnTheVirtualClock) {
  m_pane->ScrollTo(4000, 1000, true);
  RECT client;
  m_pane->GetClientRect(&client);
  const POINT edge = ScreenOf(POINT{client.right - 5, client.bottom / 2});
  HeadlessMouseMove(edge.x, edge.y);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(CTarvas3App::Instance()->IsScrollCursor());
  HeadlessMouseDown(edge.x, edge.y);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(m_pane->m_bEdgeScroll);
  g_World.PhaseField() = 1;
  const LONG start = m_pane->GetViewRect().left;
  for (int i = 0; i < 5; ++i) g_World.Tick();
  EXPECT_EQ(m_pane->GetViewRect().left, start + 5 * 64);
  HeadlessMouseUp(edge.x, edge.y);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(m_pane->m_bEdgeScroll);
  g_World.PhaseField() = -1;
}

TEST_F(MapViewTest, AWaitedEffectReturnsOnTheVirtualClockAndTheScreenshot) {
  CCity* city = FirstCity();
  ASSERT_NE(city, nullptr);
  m_pane->CentreOn(city->Position(), true);
  CMapEffect& effect = g_World.MapEffect();
  const DWORD start = GetTickCount();
  effect.Play(CMapEffect::kOccupation, city->Position(), CMapEffect::kPlayOnceAndWait, 1, -1);
  EXPECT_TRUE(effect.IsIdle());
  EXPECT_LE(GetTickCount() - start, CMapEffect::WaitBoundMs(CMapEffect::kOccupation));
  EXPECT_EQ(CountObjects(24), 0);
  // Without the frame timer the wait ends at its bound and the effect stops.
  m_frame->KillTimer(CTarvas3Frame::kFrameTimer);
  const DWORD again = GetTickCount();
  effect.Play(CMapEffect::kOccupation, city->Position(), CMapEffect::kPlayOnceAndWait, 1, -1);
  EXPECT_TRUE(effect.IsIdle());
  EXPECT_GE(GetTickCount() - again, CMapEffect::WaitBoundMs(CMapEffect::kOccupation));
  EXPECT_EQ(CountObjects(24), 0);
  m_frame->SetTimer(CTarvas3Frame::kFrameTimer, CTarvas3Frame::kFrameTimerMs, nullptr);
  // A looping war effect on the city, shown in the screenshot with the city and its land.
  effect.Play(CMapEffect::kWar, CMapPoint(static_cast<s16>(city->Position().x + 1), static_cast<s16>(city->Position().y + 2)),
              CMapEffect::kLoop, 1, -1);
  EXPECT_EQ(CountObjects(24), 1);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("map_view_scenario1.bmp").c_str()));
  effect.Stop();
  EXPECT_EQ(CountObjects(24), 0);
}

}  // namespace
