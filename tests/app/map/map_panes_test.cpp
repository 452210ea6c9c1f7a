// The map splitter of the main frame on the generated data, headless, after Enter started a
// game: every pane's own bars and their ids, a bar moving its pane alone, rows deleted and
// renumbered, a split by the split box whose new pane shows the same cells, the locked
// splitter; the status bar's texts and the hover on the bar's timer; a screenshot of a 2 × 2
// frame (into $TARVAS3_SCREENSHOT_DIR, else a temporary folder).
#include <algorithm>
#include <cstdlib>
#include <cstring>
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
#include "dialogs/city/CityDlg.h"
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
#include "units/command/UnitController.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3Bar.h"
#include "app/map/LargeMapWnd.h"
#include "app/map/MapPopups.h"
#include "platform/controls/TabCtrl.h"
#include "res/Resource.h"
#include "app/map/MapWindows.h"
#include "app/boxes/GameMessages.h"
#include "world/map/Area.h"
#include "world/map/WorldMap.h"
#include "platform/backend/Headless.h"
#include "world/map/Area.h"
#include "world/city/Product.h"

namespace {

using map_pane::g_asked;

// Adds nothing to MapPaneTest itself. The splitter, small-map, popup and middle-map fixtures
// derive from it and StatusTextTest is an alias of it, so a helper placed here reaches those
// suites; the plain TEST of the small map's frame does without it.
class MapPanesTest : public map_pane::MapPaneTest {};

class MapSplitterTest : public MapPanesTest {
 protected:
  // The splitter belongs to the main frame, so the tests reach it anew through m_frame instead of
  // keeping a pointer.
  CLargeMapWnd& Splitter() { return m_frame->GetSplitter(); }
  // Two rows and two columns, split in the middle.
  void SplitTwoByTwo() {
    // SplitRow and SplitColumn take a position in the splitter's client coordinates. The ASSERT
    // lines return from this helper alone: after a failed split the calling test still runs on,
    // and Pane() may then give null.
    CRect client;
    Splitter().GetClientRect(&client);
    ASSERT_TRUE(Splitter().SplitRow(client.Height() / 2));
    ASSERT_TRUE(Splitter().SplitColumn(client.Width() / 2));
    ASSERT_EQ(Splitter().GetRowCount(), 2);
    ASSERT_EQ(Splitter().GetColumnCount(), 2);
  }
  CTarvas3View* Pane(int row, int col) { return Splitter().GetPaneSafe(row, col); }
};

// An id is a base plus 2 * row + col, with 59904 for the horizontal and 59920 for the vertical
// bars: row 1, column 0 gives 59906 and 59922. Nothing is split here, so the ids have to come from
// the numbers and not from existing bars.
TEST_F(MapSplitterTest, BarIdsArePlainArithmetic) {
  struct Case {
    int row, col, h, v;
  };
  const Case cases[] = {{0, 0, 59904, 59920}, {0, 1, 59905, 59921}, {1, 0, 59906, 59922}, {1, 1, 59907, 59923}};
  for (const Case& c : cases) {
    EXPECT_EQ(Splitter().HScrollBarId(c.row, c.col), c.h) << c.row << "," << c.col;
    EXPECT_EQ(Splitter().VScrollBarId(c.row, c.col), c.v) << c.row << "," << c.col;
  }
}

// The panes are first brought to one common position, so that a later step of one bar shows up as
// a difference from the other three. Both directions are tried on different panes of the lower
// row.
TEST_F(MapSplitterTest, EveryPaneOfATwoByTwoSplitHasItsOwnBarsAndABarMovesOnlyItsPane) {
  SplitTwoByTwo();
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) {
      CTarvas3View* pane = Pane(row, col);
      ASSERT_NE(pane, nullptr);
      // Pane ids step by 16 for a row where the bar ids step by 2: the pane at row 1, column 1 has
      // 59648 + 16 + 1 = 59665, while its horizontal bar has 59907.
      EXPECT_EQ(pane->GetDlgCtrlID(), 59648 + 16 * row + col);
      CScrollBar* h = pane->GetScrollBarCtrl(SB_HORZ);
      CScrollBar* v = pane->GetScrollBarCtrl(SB_VERT);
      ASSERT_NE(h, nullptr);
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(h->GetDlgCtrlID(), 59904 + 2 * row + col);
      EXPECT_EQ(v->GetDlgCtrlID(), 59920 + 2 * row + col);
      // The bars lie along the pane's own bottom and right.
      CRect p, hr, vr;
      pane->GetWindowRect(&p);
      h->GetWindowRect(&hr);
      v->GetWindowRect(&vr);
      // The bars lie outside the pane's window rectangle, below and to the right of it. Along its
      // length a bar may run past the pane's corner by up to 4 pixels.
      EXPECT_GE(hr.top, p.bottom);
      EXPECT_LE(hr.right, p.right + 4);
      EXPECT_GE(vr.left, p.right);
      EXPECT_LE(vr.bottom, p.bottom + 4);
      // 1000 and 500 are the start values for the single steps below; a pane that wrongly followed
      // another's bar would no longer stand on them.
      pane->ScrollTo(1000, 500, true);
    }
  EXPECT_NE(Splitter().GetDlgItem(CLargeMapWnd::kSizeBoxId), nullptr);
  CScrollBar* bar = Pane(1, 1)->GetScrollBarCtrl(SB_HORZ);
  ASSERT_EQ(bar->GetDlgCtrlID(), 59907);
  // Sent the way Windows reports a scroll bar control: to the parent, with the bar's handle in
  // lParam. The splitter must find the pane from that handle. One line to the right is 64 pixels,
  // so 1000 becomes 1064.
  Splitter().SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), reinterpret_cast<LPARAM>(bar->m_hWnd));
  HeadlessRunUntilIdle();
  EXPECT_EQ(Pane(1, 1)->GetViewRect().left, 1064);
  EXPECT_EQ(Pane(1, 0)->GetViewRect().left, 1000);
  EXPECT_EQ(Pane(0, 1)->GetViewRect().left, 1000);
  EXPECT_EQ(Pane(0, 0)->GetViewRect().left, 1000);
  CScrollBar* vbar = Pane(1, 0)->GetScrollBarCtrl(SB_VERT);
  ASSERT_EQ(vbar->GetDlgCtrlID(), 59922);
  // One line down is 32 pixels, from 500 to 532. The neighbour in the same row has to stay at 500,
  // since the panes of a row do not scroll together here.
  Splitter().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(vbar->m_hWnd));
  HeadlessRunUntilIdle();
  EXPECT_EQ(Pane(1, 0)->GetViewRect().top, 532);
  EXPECT_EQ(Pane(1, 1)->GetViewRect().top, 500);
  EXPECT_EQ(Pane(0, 0)->GetViewRect().top, 500);
  // Four views of the land around the first city.
  const CMapPoint home = FirstCity()->Position();
  // The index runs through the panes row by row: i = 3 is row 1, column 1, centred 4 columns and 8
  // rows away from the city. The offsets make the four pictures differ while staying near it.
  for (int i = 0; i < 4; ++i)
    Pane(i / 2, i % 2)->CentreOn(CMapPoint(static_cast<s16>(home.x + 4 * (i % 2)), static_cast<s16>(home.y + 8 * (i / 2))), true);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("map_panes_2x2.bmp").c_str()));
}

TEST_F(MapSplitterTest, DeletingRowZeroRenumbersTheLowerPanesAndTheirBars) {
  SplitTwoByTwo();
  // The pointers are taken before the row goes, so that the checks can tell a renumbered pane or
  // bar from a newly made one.
  CTarvas3View* lowerLeft = Pane(1, 0);
  CTarvas3View* lowerRight = Pane(1, 1);
  // The order, both horizontal bars and then both vertical ones, must match that of ids below.
  CScrollBar* bars[4] = {lowerLeft->GetScrollBarCtrl(SB_HORZ), lowerRight->GetScrollBarCtrl(SB_HORZ),
                         lowerLeft->GetScrollBarCtrl(SB_VERT), lowerRight->GetScrollBarCtrl(SB_VERT)};
  // Deleting the upper row moves the lower panes to row 0: the left one goes from 59664 to 59648
  // and its bars from 59906 and 59922 to 59904 and 59920. m_pane was the upper left pane, so the
  // rest of this test uses just the pointers taken above.
  Splitter().DeleteRow(0);
  ASSERT_EQ(Splitter().GetRowCount(), 1);
  EXPECT_EQ(Pane(0, 0), lowerLeft);
  EXPECT_EQ(Pane(0, 1), lowerRight);
  EXPECT_EQ(lowerLeft->GetDlgCtrlID(), 59648);
  EXPECT_EQ(lowerRight->GetDlgCtrlID(), 59649);
  const int ids[4] = {59904, 59905, 59920, 59921};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bars[i]->GetDlgCtrlID(), ids[i]) << i;
  EXPECT_EQ(lowerLeft->GetScrollBarCtrl(SB_HORZ), bars[0]);
  EXPECT_EQ(lowerRight->GetScrollBarCtrl(SB_VERT), bars[3]);
  // The ids of row 1 must be free again; a leftover bar would share its id with one made by the
  // next split.
  for (int gone : {59906, 59907, 59922, 59923}) EXPECT_EQ(Splitter().GetDlgItem(gone), nullptr) << gone;
  // Collapsing keeps the pane at row 0, column 0, which is the former lower left one, and takes
  // away column 1 together with its bar 59905.
  Splitter().CollapseToOnePane();
  EXPECT_EQ(Splitter().GetColumnCount(), 1);
  EXPECT_EQ(Pane(0, 0), lowerLeft);
  EXPECT_EQ(Splitter().GetDlgItem(59905), nullptr);
}

TEST_F(MapSplitterTest, DraggingTheSplitBoxMakesAPaneThatShowsTheSameCellsAndTooSmallASplitIsRefused) {
  // Well away from the map's corner, so that a new pane starting at the origin would not pass for
  // one that continues the old view.
  m_pane->ScrollTo(1200, 600, true);
  HeadlessRunUntilIdle();
  // A copy, since the comparison needs the position from before the split.
  const RECT before = m_pane->GetViewRect();
  CPoint paneTop(0, 0);
  m_pane->ClientToScreen(&paneTop);
  CRect client;
  Splitter().GetClientRect(&client);
  // The box for a new row sits at the splitter's top right corner: 4 pixels in from the right edge
  // and 3 down. The mouse helpers work in screen coordinates, hence the conversion.
  CPoint box(client.right - 4, client.top + 3);
  Splitter().ClientToScreen(&box);
  // Too near the top: refused.
  HeadlessDrag(box.x, box.y, box.x, box.y + 6);
  HeadlessRunUntilIdle();
  EXPECT_EQ(Splitter().GetRowCount(), 1);
  // The same start point as the refused drag, so the distance alone decides: 6 pixels leave the
  // single row, 250 make a second one.
  HeadlessDrag(box.x, box.y, box.x, box.y + 250);
  HeadlessRunUntilIdle();
  ASSERT_EQ(Splitter().GetRowCount(), 2);
  CTarvas3View* made = Pane(1, 0);
  ASSERT_NE(made, nullptr);
  CPoint madeTop(0, 0);
  made->ClientToScreen(&madeTop);
  // The new pane shows the map where the old pane showed it on the screen.
  EXPECT_EQ(made->GetViewRect().left, before.left + (madeTop.x - paneTop.x));
  // Map and screen pixels are one to one. If the new pane's client area begins 260 pixels below
  // the old one's, its view has to begin at 600 + 260 = 860, so that the land does not jump under
  // the user.
  EXPECT_EQ(made->GetViewRect().top, before.top + (madeTop.y - paneTop.y));
  EXPECT_EQ(m_pane->GetViewRect().left, before.left);
  EXPECT_EQ(m_pane->GetViewRect().top, before.top);
  EXPECT_EQ(made->GetScrollBarCtrl(SB_VERT)->GetDlgCtrlID(), 59922);
  // A split too near the far edge is refused too.
  CRect cell;
  made->GetWindowRect(&cell);
  Splitter().ScreenToClient(&cell);
  // A new column here would be just 10 pixels wide at most. The call reports the refusal by
  // returning false and leaves the column count at 1.
  EXPECT_FALSE(Splitter().SplitColumn(client.right - 10));
  EXPECT_EQ(Splitter().GetColumnCount(), 1);
}

TEST_F(MapSplitterTest, ALockedSplitterHasNoHitAndNoKeyboardSplit) {
  SplitTwoByTwo();
  // Locking also collapses: the four panes from the split above must be down to one before any hit
  // is tested.
  Splitter().LockSinglePane();
  EXPECT_EQ(Splitter().GetRowCount(), 1);
  EXPECT_EQ(Splitter().GetColumnCount(), 1);
  CRect client;
  Splitter().GetClientRect(&client);
  // The same two points are tested again after unlocking, where they hit the boxes. That second
  // check proves that the points are right and that the lock alone hides them.
  EXPECT_EQ(Splitter().HitTest(CPoint(client.right - 4, client.top + 3)), CSplitterWnd::noHit);
  EXPECT_EQ(Splitter().HitTest(CPoint(client.left + 3, client.bottom - 4)), CSplitterWnd::noHit);
  EXPECT_FALSE(Splitter().DoKeyboardSplit());
  CPoint box(client.right - 4, client.top + 3);
  Splitter().ClientToScreen(&box);
  // The drag that makes a second row in an unlocked splitter; here it must leave the row count at
  // 1.
  HeadlessDrag(box.x, box.y, box.x, box.y + 250);
  HeadlessRunUntilIdle();
  EXPECT_EQ(Splitter().GetRowCount(), 1);
  Splitter().AllowSplitting();
  EXPECT_EQ(Splitter().HitTest(CPoint(client.right - 4, client.top + 3)), CSplitterWnd::vSplitterBox);
  EXPECT_EQ(Splitter().HitTest(CPoint(client.left + 3, client.bottom - 4)), CSplitterWnd::hSplitterBox);
}

// ---- the status bar ----

using StatusTextTest = MapPanesTest;

// The formatters get no buffer size, so the buffer must hold kTextSize bytes. It is not
// initialised either: a formatter with nothing to show must still write the terminator, as the
// empty name texts below rely on.
std::string Format(void (*format)(char*)) {
  char text[CTarvas3Bar::kTextSize];
  format(text);
  return text;
}

// Gives the first existing nation, in index order, that a player leads, or null if there is none;
// the callers check for that before using it.
CNation* PlayerNation() {
  for (u32 i = 0; i < kNationCount; ++i)
    if (g_World.Nation(i)->Exists() && g_World.Nation(i)->IsPlayer()) return g_World.Nation(i);
  return nullptr;
}

TEST_F(StatusTextTest, PricesDateAndNames) {
  struct PriceCase {
    u8 rate;
    const char* text;
  };
  // The rate counts tenths: buying costs rate / 10, selling brings half of that, and both are cut
  // off after one decimal. 15 buys at 1.5 and sells at 0.75, shown as 0.7; 37 sells at 1.85, shown
  // as 1.8; 1 sells at 0.05, shown as 0.0.
  const PriceCase prices[] = {{15, "매각: 0.7 구입: 1.5"}, {1, "매각: 0.0 구입: 0.1"}, {0, "매각: 0.0 구입: 0.0"},
                              {200, "매각: 10.0 구입: 20.0"}, {37, "매각: 1.8 구입: 3.7"}};
  for (const PriceCase& c : prices) {
    g_World.MarketRateField() = c.rate;
    EXPECT_EQ(Format(CTarvas3Bar::FormatPrices), c.text) << int(c.rate);
  }
  // The loop left the rate at 37, its last case, so the bar must show that pair.
  StatusShowMarketRate();
  EXPECT_EQ(m_frame->GetStatusBar().GetPaneText(2), "매각: 1.8 구입: 3.7");
  g_World.YearField() = 1200;
  g_World.SeasonField() = 0;
  EXPECT_EQ(Format(CTarvas3Bar::FormatDate), "1200년 새봄");
  // A year below 1000 is padded to four places, which gives the leading blank in the expected
  // text.
  g_World.YearField() = 987;
  g_World.SeasonField() = 4;
  StatusShowDate();
  EXPECT_EQ(m_frame->GetStatusBar().GetPaneText(0), " 987년 가을");
  CNation* nation = PlayerNation();
  ASSERT_NE(nation, nullptr);
  ASSERT_NE(nation->King(), nullptr);
  // FormatNames takes no nation; it works from the acting nation's index and the phase in the
  // world. Both must therefore be set before the text is asked for, and the cases below spoil
  // first one and then the other.
  g_World.ActingNationByte() = g_World.IndexOf(nation);
  g_World.PhaseField() = 3;
  char expected[80];
  // The two names go into fields of 18 each. printf widths count bytes, not characters, so a
  // Korean name uses up its field faster than its length suggests.
  std::snprintf(expected, sizeof expected, "%-18s%-18s", nation->King()->Name(), nation->Name());
  EXPECT_EQ(Format(CTarvas3Bar::FormatNames), expected);
  StatusShowNation(nation);
  EXPECT_EQ(m_frame->GetStatusBar().GetPaneText(1), expected);
  StatusClearMessage();
  EXPECT_EQ(m_frame->GetStatusBar().GetPaneText(1), "");
  g_World.PhaseField() = 4;  // no command phase: no names
  EXPECT_EQ(Format(CTarvas3Bar::FormatNames), "");
  g_World.PhaseField() = 3;
  // One past the last valid nation index, so there is no nation to look up and the text must come
  // out empty.
  g_World.ActingNationByte() = kNationCount;
  EXPECT_EQ(Format(CTarvas3Bar::FormatNames), "");
  g_World.PhaseField() = -1;
}

TEST_F(StatusTextTest, TheCellTexts) {
  CCity* city = FirstCity();
  ASSERT_NE(city, nullptr);
  CWorldMap& map = g_World.Map();
  // A land cell away from the city.
  CMapPoint cell(static_cast<s16>(city->Position().x + 3), city->Position().y);
  // A reference to the map's own cell: the assignments below change the world that FormatCellInfo
  // reads. A copy would leave the text unchanged.
  CMapCell& c = map.Cell(cell);
  const CArea* area = map.AreaAt(cell);
  // A cell may lie in no area; the name is then empty, but its 15 places are still filled with
  // blanks.
  const char* areaName = area != nullptr ? area->Name() : "";
  char text[CTarvas3Bar::kTextSize];
  char expected[CTarvas3Bar::kTextSize];
  // A mountain with a road and nothing else.
  c.LandTypeAssign(kLandMountains);
  // The generated cell may hold a facility or a product already, and either would show in the
  // text. Both are cleared so that the road is the one thing left to report.
  c.FacilityKindAssign(kFacilityNone);
  c.ProductAssign(kProductNone);
  c.RoadDirectionsAssign(1);
  CTarvas3Bar::FormatCellInfo(text, cell);
  // The line is an area name in 15 places, the terrain in 5, then the road mark or seven blanks,
  // then a detail field of 22. The detail is empty here, so it is 22 blanks.
  std::snprintf(expected, sizeof expected, "%-15s%-5s(가도) %22s", areaName, LandTypeName(kLandMountains), "");
  EXPECT_STREQ(text, expected);
  // A river without a road, with a product.
  c.LandTypeAssign(9);
  // Land type 9 puts its river word into the detail field where a facility would otherwise stand.
  // Without a road seven blanks replace the mark, and the product's name follows the 22 places.
  c.RoadDirectionsAssign(0);
  c.ProductAssign(3);
  CTarvas3Bar::FormatCellInfo(text, cell);
  std::snprintf(expected, sizeof expected, "%-15s%-5s       %-22s%s", areaName, LandTypeName(9), "하천",
                g_World.Product(3)->Name());
  EXPECT_STREQ(text, expected);
  // A facility with its level.
  c.ProductAssign(kProductNone);
  c.LandTypeAssign(kLandPlain);
  c.FacilityKindAssign(2);
  // The level appears as a full-width digit, so level 2 is not the plain character 2 in the
  // expected text.
  c.FacilityLevelAssign(2);
  CTarvas3Bar::FormatCellInfo(text, cell);
  char facility[64];
  std::snprintf(facility, sizeof facility, "%s (레벨 :  ２) ", c.FacilityName());
  std::snprintf(expected, sizeof expected, "%-15s%-5s       %-22s", areaName, LandTypeName(kLandPlain), facility);
  EXPECT_STREQ(text, expected);
  // A wall.
  c.FacilityKindAssign(kFacilityWall);
  CTarvas3Bar::FormatCellInfo(text, cell);
  // The test does not clear the level assigned above, yet a wall's text shows the name alone.
  std::snprintf(facility, sizeof facility, "%s ", c.FacilityName());
  std::snprintf(expected, sizeof expected, "%-15s%-5s       %-22s", areaName, LandTypeName(kLandPlain), facility);
  EXPECT_STREQ(text, expected);
  // The city: its owner and name, never a product.
  const CMapCell& home = map.Cell(city->Position());
  // The city branch of the text depends on this facility kind in the cell, so the test stops if
  // the generated map lacks it.
  ASSERT_EQ(home.FacilityKindValue(), kFacilityCitySite);
  CTarvas3Bar::FormatCellInfo(text, city->Position());
  const CArea* cityArea = map.AreaAt(city->Position());
  // Owner and city name follow each other with one blank and are not padded to 22 as the other
  // details are. FirstCity() skips unowned cities, so there is an owner to name.
  std::snprintf(expected, sizeof expected, "%-15s%-5s       %s %s", cityArea != nullptr ? cityArea->Name() : "",
                LandTypeName(home.LandTypeValue()), city->OwnerNation()->Name(), city->Name());
  EXPECT_STREQ(text, expected);
  // Shown only while the player may look.
  m_frame->GetStatusBar().SetPaneText(1, "kept");
  // In phase 4 the call must leave the pane's text as it is, not empty it; in phase 11 the same
  // call writes the text.
  g_World.PhaseField() = 4;
  CTarvas3Bar::ShowCellInfo(city->Position());
  EXPECT_EQ(m_frame->GetStatusBar().GetPaneText(1), "kept");
  g_World.PhaseField() = 11;
  CTarvas3Bar::ShowCellInfo(city->Position());
  EXPECT_EQ(m_frame->GetStatusBar().GetPaneText(1), expected);
  g_World.PhaseField() = -1;
}

TEST_F(StatusTextTest, TheBarsTimerRefreshesTheHoverOverAPane) {
  CNation* nation = PlayerNation();
  ASSERT_NE(nation, nullptr);
  CPoint middle(200, 150);
  m_pane->ClientToScreen(&middle);
  HeadlessMouseMove(middle.x, middle.y);
  HeadlessRunUntilIdle();
  // The mouse move above may already have reported a cell. Clearing the record and the pane's
  // hover position makes the timer the one source of the next report.
  g_asked.cellInfo = CMapPoint();
  m_pane->m_nHoverX = m_pane->m_nHoverY = -1;
  // Outside a command phase the timer leaves the pane alone.
  HeadlessAdvanceClock(600);
  EXPECT_FALSE(g_asked.cellInfo.IsValid());
  g_World.ActingNationByte() = g_World.IndexOf(nation);
  g_World.PhaseField() = 3;
  // The mouse does not move in these 500 ms, so the cell recorded for client point (200, 150) has
  // to come from the bar's timer.
  HeadlessAdvanceClock(500);
  g_World.PhaseField() = -1;
  EXPECT_EQ(g_asked.cellInfo, m_pane->CellAtPixel(200, 150));
  // Over something else the names come back.
  g_World.PhaseField() = 3;
  HeadlessMouseMove(2, 2);
  // A marker text, so that the timer's own writing of the names can be told from names that were
  // simply still there.
  m_frame->GetStatusBar().SetPaneText(1, "cell");
  HeadlessAdvanceClock(500);
  g_World.PhaseField() = -1;
  char expected[80];
  std::snprintf(expected, sizeof expected, "%-18s%-18s", nation->King()->Name(), nation->Name());
  EXPECT_EQ(m_frame->GetStatusBar().GetPaneText(1), expected);
}

// ---- the small map ----

TEST(SmallMapFrameTest, TheFrameOfAVisibleRectangle) {
  // One small-map pixel stands for 64 by 32 map pixels. The frame holds the first and the last
  // visible pixel, both divided and rounded down: a view from 63 to 129 gives 63 / 64 = 0 and 128
  // / 64 = 2. For 0 to 640 the right side is 639 / 64 = 9, not 10. No pane is needed for this
  // arithmetic.
  struct Case {
    RECT view;
    RECT frame;
  };
  const Case cases[] = {{{0, 0, 640, 480}, {0, 0, 9, 14}},
                        {{64, 32, 128, 64}, {1, 1, 1, 1}},
                        {{63, 31, 129, 65}, {0, 0, 2, 2}},
                        {{15360, 3136, 16000, 3616}, {240, 98, 249, 112}}};
  for (const Case& c : cases) {
    CViewInfo info(nullptr);
    info.m_rcView = c.view;
    const CRect f = info.FrameRect();
    EXPECT_EQ(f, CRect(c.frame)) << c.view.left << "," << c.view.top;
  }
}

class SmallMapTest : public MapSplitterTest {
 protected:
  // Returns the window from the frame's slot once the messages have run, or null if it did not
  // open. The slot goes back to null when the window closes, so a pointer from here must not be
  // used after that.
  CSmallMapWnd* Open() {
    CTarvas3Frame::OpenSmallMap();
    HeadlessRunUntilIdle();
    return m_frame->Slots().smallMap;
  }
  // The screen point of a small-map client point.
  static POINT Screen(CWnd* wnd, POINT p) {
    wnd->ClientToScreen(&p);
    return p;
  }
};

TEST_F(SmallMapTest, ADragPastTheEdgeStaysOnTheMapAndItsReleaseScrollsThePaneExactly) {
  CSmallMapWnd* map = Open();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->IsWindowVisible());
  m_pane->ScrollTo(3200, 1600, true);
  HeadlessRunUntilIdle();
  // The map's own record of the pane's view. The test keeps the pointer and reads it again after
  // each mouse step, so it sees the values change. 3200 / 64 and 1600 / 32 both give 50 for the
  // frame's corner.
  const CViewInfo* info = map->InfoOf(m_pane);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_rcView.left, 3200);
  const CRect frame = info->FrameRect();
  EXPECT_EQ(frame.left, 50);
  EXPECT_EQ(frame.top, 50);
  const POINT from = Screen(map, POINT{frame.left + 2, frame.top + 2});
  CRect window;
  map->GetWindowRect(&window);
  HeadlessMouseMove(from.x, from.y);
  HeadlessMouseDown(from.x, from.y);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(map->IsDragging());
  // m_ptDrag holds where inside the frame it was grabbed, 2 pixels from its left side here, and -1
  // while nothing is dragged.
  EXPECT_EQ(info->m_ptDrag.x, 2);
  // The pointer ends far outside the window. The map must go on following the drag there and stop
  // the frame at the edge of the land.
  HeadlessMouseMove(window.right + 300, window.bottom + 200);
  HeadlessRunUntilIdle();
  // The frame moved to the map's corner; the pane did not move yet.
  const RECT& view = m_pane->GetViewRect();
  // The size of the view, needed for the furthest position: the left side can go no further than
  // the map's width less the view's width.
  const LONG w = view.right - view.left, h = view.bottom - view.top;
  EXPECT_EQ(info->m_rcView.left, kMapPixelWidth - w);
  EXPECT_EQ(info->m_rcView.top, kMapPixelHeight - h);
  EXPECT_EQ(m_pane->GetViewRect().left, 3200);
  HeadlessMouseUp(window.right + 300, window.bottom + 200);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(map->IsDragging());
  EXPECT_EQ(info->m_ptDrag.x, -1);
  // The pane must end on the very pixel in m_rcView. A position worked back from the frame would
  // be rounded down to steps of 64 by 32.
  EXPECT_EQ(m_pane->GetViewRect().left, info->m_rcView.left);
  EXPECT_EQ(m_pane->GetViewRect().top, info->m_rcView.top);
  EXPECT_EQ(m_pane->GetViewRect().left, kMapPixelWidth - w);
}

TEST_F(SmallMapTest, OverlappingFramesGiveTheFirstAttachedADoubleClickAtTheEdgeAndEscape) {
  CSmallMapWnd* map = Open();
  ASSERT_NE(map, nullptr);
  SplitTwoByTwo();
  HeadlessRunUntilIdle();
  // The map was opened with one pane; the three made by the split attach themselves while it is
  // open, and the original pane stays first.
  ASSERT_EQ(map->AttachedViews().size(), 4u);
  EXPECT_EQ(map->AttachedViews().front(), Pane(0, 0));
  for (int i = 0; i < 4; ++i) Pane(i / 2, i % 2)->ScrollTo(1280, 640, true);
  HeadlessRunUntilIdle();
  // All four frames lie on one another: the first attached is grabbed.
  const CRect frame = map->InfoOf(Pane(1, 1))->FrameRect();
  const POINT at = Screen(map, POINT{frame.left + 1, frame.top + 1});
  HeadlessMouseMove(at.x, at.y);
  HeadlessMouseDown(at.x, at.y);
  HeadlessRunUntilIdle();
  // Exactly one record may take the grab. The others keep -1, so the frames below the first one do
  // not move with it.
  EXPECT_EQ(map->InfoOf(Pane(0, 0))->m_ptDrag.x, 1);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(map->InfoOf(Pane(i / 2, i % 2))->m_ptDrag.x, -1) << i;
  HeadlessMouseUp(at.x, at.y);
  HeadlessRunUntilIdle();
  // Frames apart, one to each pane's colour, for the picture.
  Pane(0, 1)->ScrollTo(6400, 320, true);
  Pane(1, 0)->ScrollTo(2000, 2200, true);
  Pane(1, 1)->ScrollTo(9600, 1800, true);
  HeadlessRunUntilIdle();
  EXPECT_EQ(map->InfoOf(Pane(1, 1))->m_rcView.left, 9600);
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("small_map_four_frames.bmp").c_str()));
  // A double click at the right edge centres the first pane's frame as far as the map goes.
  CRect client;
  map->GetClientRect(&client);
  // Centring on the last column would put half the view beyond the map, so the pane is held back
  // until its right side meets the map's width.
  const POINT edge = Screen(map, POINT{client.right - 1, 40});
  HeadlessDoubleClick(edge.x, edge.y);
  HeadlessRunUntilIdle();
  const RECT& v = Pane(0, 0)->GetViewRect();
  EXPECT_EQ(v.right, kMapPixelWidth);
  EXPECT_EQ(map->InfoOf(Pane(0, 0))->m_rcView.left, v.left);
  // A pane deleted is detached.
  Splitter().DeleteRow(1);
  EXPECT_EQ(map->AttachedViews().size(), 2u);
  // Escape closes the window through the frame.
  map->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().smallMap, nullptr);
}

TEST_F(SmallMapTest, HidingTheWindowEndsTheDragWithoutScrolling) {
  CSmallMapWnd* map = Open();
  ASSERT_NE(map, nullptr);
  m_pane->ScrollTo(3200, 1600, true);
  HeadlessRunUntilIdle();
  const CViewInfo* info = map->InfoOf(m_pane);
  const POINT from = Screen(map, POINT{info->FrameRect().left + 1, info->FrameRect().top + 1});
  HeadlessMouseMove(from.x, from.y);
  HeadlessMouseDown(from.x, from.y);
  // 30 small-map pixels stand for 30 * 64 = 1920 map pixels, so the dragged rectangle has clearly
  // left 3200 while the pane itself has not moved.
  HeadlessMouseMove(from.x + 30, from.y + 10);
  HeadlessRunUntilIdle();
  EXPECT_NE(info->m_rcView.left, 3200);
  // Hiding drops the drag where a release would carry it out: the record returns to the pane's
  // rectangle and the pane does not scroll.
  map->ShowWindow(SW_HIDE);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(map->IsDragging());
  EXPECT_EQ(info->m_rcView.left, 3200);  // back on the pane's real rectangle
  EXPECT_EQ(m_pane->GetViewRect().left, 3200);
  // The simulated button is still down after the drag was dropped, so it is let go before the
  // window closes.
  HeadlessMouseUp(from.x + 30, from.y + 10);
  map->SendMessage(WM_CLOSE);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().smallMap, nullptr);
}

// ---- the region and city popups ----

class MapPopupTest : public MapPanesTest {
 protected:
  // Higher values keep the popups up longer; the tests use 0 to 2. The popup calls return after
  // the popup has closed, so whatever has to happen while it is open must be scheduled beforehand.
  void SetSpeed(u32 speed) { g_World.SetOption(kOptionMessageSpeed, speed); }
  static CCityMapPopup* CityPopup() { return dynamic_cast<CCityMapPopup*>(HeadlessFindDialog(IDD_CITY_MAP_POPUP)); }
  // The screen point of a miniature point.
  static POINT OnMiniature(CMiniMapPopup* popup, int x, int y) {
    POINT p{x, y};
    popup->Control().ClientToScreen(&p);
    return p;
  }
  static POINT SquareCentre(const CCity* city) {
    const CMapPoint at = city->Position();
    return POINT{2 * at.x + (at.y & 1) + 4, at.y + 4};
  }
};

TEST_F(MapPopupTest, TheCityPopupBlinksAndClosesOnTheClockAtEachSpeed) {
  CCity* city = FirstCity();
  ASSERT_NE(city, nullptr);
  for (u32 speed = 0; speed < 3; ++speed) {
    SetSpeed(speed);
    // The multiplier of both the blinking time and the whole stay: speeds 0, 1 and 2 give 1, 2 and
    // 3.
    const u32 m = speed + 1;
    // Static because the scheduled callback captures nothing. It therefore outlives a pass of the
    // loop and has to be cleared for the next one.
    static std::vector<int> seen;
    seen.clear();
    // Marker states between the ticks: after tick 0 (off), tick 1 (on), tick 2 (off), the
    // last blink (on) and well after it (still on).
    for (DWORD at : {300u, 500u, 700u, 2000 * m + 100, 2000 * m + 1100})
      HeadlessSchedule(at, [] {
        // -1 records that no popup was found, which keeps a popup closed too early apart from one
        // whose marker is just off.
        CCityMapPopup* popup = CityPopup();
        seen.push_back(popup == nullptr ? -1 : popup->IsMarkerShown() ? 1 : 0);
      });
    // Ticks come every 200 ms and the popup closes on tick 20 * m, counted from 0, so after (20 *
    // m + 1) * 200 ms: 4200, 8200 and 12200 for the three speeds.
    const DWORD start = GetTickCount();
    ShowCityMapPopup(city, "도시 알림\n둘째 줄", "알림");
    // The last tick closes it; the launcher's drain afterwards takes a moment more.
    EXPECT_GE(GetTickCount() - start, (20 * m + 1) * 200) << speed;
    EXPECT_LT(GetTickCount() - start, (20 * m + 1) * 200 + 50) << speed;
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1, 1})) << speed;
  }
  SetSpeed(0);
}

TEST_F(MapPopupTest, TheRegionPopupStaysItsTimeAndAClickClosesEither) {
  CArea* region = g_World.Map().AreaAt(FirstCity()->Position());
  ASSERT_NE(region, nullptr);
  for (u32 speed = 0; speed < 3; ++speed) {
    SetSpeed(speed);
    const DWORD start = GetTickCount();
    ShowAreaMapPopup(region, "지역 알림", "지역", 0);
    // The region popup stays 4000 ms times the multiplier: 4, 8 and 12 seconds.
    EXPECT_GE(GetTickCount() - start, 4000 * (speed + 1)) << speed;
    EXPECT_LT(GetTickCount() - start, 4000 * (speed + 1) + 50) << speed;
  }
  // At this speed a popup left alone stays 12 seconds or more, so a return within one second can
  // be put down to the click.
  SetSpeed(2);
  HeadlessSchedule(300, [] {
    CDialog* popup = HeadlessFindDialog(IDD_AREA_MAP_POPUP);
    // An ASSERT in a callback leaves the callback alone. The popup would then run its full time,
    // and the check of the elapsed time would fail as well.
    ASSERT_NE(popup, nullptr);
    CRect r;
    popup->GetWindowRect(&r);
    HeadlessClick(r.left + 20, r.bottom - 12);
  });
  DWORD start = GetTickCount();
  ShowAreaMapPopup(region, "지역 알림", "지역", 0);
  EXPECT_LT(GetTickCount() - start, 1000u);
  HeadlessSchedule(300, [] {
    CCityMapPopup* popup = CityPopup();
    ASSERT_NE(popup, nullptr);
    const POINT p = OnMiniature(popup, 250, 120);
    // This click lands on the miniature inside the dialog, not on the dialog's own surface as
    // above; both have to close the popup.
    HeadlessClick(p.x, p.y);
  });
  start = GetTickCount();
  ShowCityMapPopup(FirstCity(), "도시 알림", "알림");
  EXPECT_LT(GetTickCount() - start, 1000u);
  SetSpeed(0);
}

TEST_F(MapPopupTest, TheHoverNamesAPlacedCityIgnoresAHeldButtonAndAnEmptySlot) {
  CCity* city = FirstCity();
  ASSERT_NE(city, nullptr);
  // Two placed cities whose squares overlap; an empty slot whose square would lie at the edge.
  std::vector<CCity*> placed;
  CCity* empty = nullptr;
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* c = g_World.City(i);
    if (c->IsPlaced() && placed.size() < 2) placed.push_back(c);
    if (!c->IsPlaced() && empty == nullptr) empty = c;
  }
  ASSERT_EQ(placed.size(), 2u);
  // A square starts at 2 * x, plus 1 on an odd row, and at y: (10, 20) gives (20, 20) and (11, 21)
  // gives (23, 21). Point (24, 23) lies in both, and the city with the lower index wins; (29, 27)
  // is right of the first square, and 19 is left of both.
  placed[0]->Position() = CMapPoint(10, 20);
  placed[1]->Position() = CMapPoint(11, 21);
  EXPECT_EQ(CityOnMiniature(24, 23), placed[0]);
  EXPECT_EQ(CityOnMiniature(29, 27), placed[1]);
  EXPECT_EQ(CityOnMiniature(19, 23), nullptr);
  if (empty == nullptr) {
    empty = g_World.City(kCityCount - 1);
    // If the data fills all slots, the last city is made an empty one: as a signed 16-bit value
    // 0xFFFF is -1, which counts as not placed.
    empty->Position() = CMapPoint(static_cast<s16>(0xFFFF), 0);
  }
  // With x = -1 on this even row the square would start at 2 * -1 = -2, so pixel (1, 202) would
  // fall inside it. The lookup must skip the slot because it is not placed.
  const s16 emptyY = 200;
  empty->Position().y = emptyY;
  ASSERT_FALSE(empty->IsPlaced());
  EXPECT_EQ(CityOnMiniature(1, emptyY + 2), nullptr);
  // In the popup: over the first city, then with a button held over the second.
  static CCity* first = nullptr;
  // Static because the callback captures the file name alone. The results are compared after the
  // popup has closed, once the callback has run.
  static CCity* afterHeld = nullptr;
  static CCity* afterRelease = nullptr;
  static CCity* second = nullptr;
  first = placed[0];
  second = placed[1];
  afterHeld = afterRelease = nullptr;
  const std::string shot = ScreenshotPath("city_map_popup.bmp");
  HeadlessSchedule(300, [shot] {
    CCityMapPopup* popup = CityPopup();
    ASSERT_NE(popup, nullptr);
    // (21, 21) lies left of the second square, which starts at 23, so just the first city can be
    // meant.
    POINT p = OnMiniature(popup, 21, 21);
    HeadlessMouseMove(p.x, p.y);
    HeadlessRunUntilIdle();
    EXPECT_EQ(popup->HoveredCity(), first);
    HeadlessMouseDown(p.x, p.y, 0x02);
    p = OnMiniature(popup, 29, 27);
    HeadlessMouseMove(p.x, p.y);
    HeadlessRunUntilIdle();
    afterHeld = popup->HoveredCity();
    HeadlessMouseUp(p.x, p.y, 0x02);
    // The hover is read after one more move, a single pixel down and still on the second city's
    // square, so it follows the mouse again once the button is up.
    HeadlessMouseMove(p.x, p.y + 1);
    HeadlessRunUntilIdle();
    afterRelease = popup->HoveredCity();
    EXPECT_TRUE(SaveScreenshot(shot.c_str()));
  });
  ShowCityMapPopup(city, "첫째 줄의 알림\n둘째 줄\n셋째 줄", "알림");
  EXPECT_EQ(afterHeld, first);
  EXPECT_EQ(afterRelease, second);
}

TEST_F(MapPopupTest, ScreenshotOfTheRegionPopup) {
  CArea* region = g_World.Map().AreaAt(FirstCity()->Position());
  const std::string shot = ScreenshotPath("area_map_popup.bmp");
  HeadlessSchedule(300, [shot] { EXPECT_TRUE(SaveScreenshot(shot.c_str())); });
  ShowAreaMapPopup(region, "지역 알림", "지역", 0);
}

// ---- the middle map ----

class MiddleMapTest : public MapPanesTest {
 protected:
  // Like the small map's Open(): runs the messages, then reads the frame's slot, which becomes
  // null again when the dialog closes.
  CMiddleMapDlg* Open() {
    CTarvas3Frame::OpenMiddleMap();
    HeadlessRunUntilIdle();
    return m_frame->Slots().middleMap;
  }
  // The window's client point of a point relative to the page's map control.
  static CPoint OnMap(CMiddleMapDlg* dlg, int x, int y) {
    // The dialog's lookups take its own client coordinates, while the test tables count from the
    // map control. The point goes through screen coordinates from one window to the other.
    CPoint p(x, y);
    dlg->Page()->m_ctrl.ClientToScreen(&p);
    dlg->ScreenToClient(&p);
    return p;
  }
  static std::vector<int> LayerOrder(CMiddleMapPage* page) {
    std::vector<int> tags;
    // GetNext returns the entry and moves pos on, leaving it null after the last one. The tags
    // come out in list order, which is what the layer tests compare.
    for (POSITION pos = page->m_objects.GetHeadPosition(); pos != nullptr;) {
      auto* object = static_cast<CVisualObject*>(page->m_objects.GetNext(pos));
      tags.push_back(object->GetTag(nullptr));
    }
    return tags;
  }
};

TEST_F(MiddleMapTest, MapPointsAtTheMarginAndOnOddRows) {
  CMiddleMapDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  ASSERT_NE(dlg->Page(), nullptr);
  struct Case {
    int x, y, cx, cy;
  };
  // Row is y - 4 and column is (x - 4 - (row & 1)) / 2: (300, 228) gives row 224 and 296 / 2 =
  // 148. (503, 5) gives 498 / 2 = 249, one past the last column of an odd row. Since -1 / 2
  // truncates to 0, pixel 3 must be refused by the margin, not by the division.
  const Case cases[] = {
      {2, 10, -1, -1},  // the left margin
      {3, 4, -1, -1},   // the pixel before the first cell
      {10, 2, -1, -1},  // the top margin
      {4, 4, 0, 0},     {5, 4, 0, 0},    {6, 4, 1, 0},
      {5, 5, 0, 1},     {6, 5, 0, 1},    {7, 5, 1, 1},   // odd row: one pixel further right
      {4, 5, 0, 1},     // ... the halving truncates toward zero
      {503, 4, 249, 0}, {503, 5, -1, -1},  // the odd rows hold 249 cells
      {300, 228, 148, 224}, {300, 229, -1, -1},
  };
  for (const Case& c : cases) {
    const CPoint p = OnMap(dlg, c.x, c.y);
    const CMapPoint cell = dlg->MapPointAt(p.x, p.y);
    // A negative column in the table stands for no cell; such a point must not yield an area
    // either.
    if (c.cx < 0) {
      EXPECT_FALSE(cell.IsValid()) << c.x << "," << c.y;
      EXPECT_EQ(dlg->AreaAt(p.x, p.y), nullptr) << c.x << "," << c.y;
    } else {
      EXPECT_EQ(cell, CMapPoint(static_cast<s16>(c.cx), static_cast<s16>(c.cy))) << c.x << "," << c.y;
    }
  }
  // Outside the control: nothing.
  EXPECT_FALSE(dlg->MapPointAt(1, 1).IsValid());
  EXPECT_EQ(dlg->CityAt(1, 1), nullptr);
}

TEST_F(MiddleMapTest, AnUnownedCityIsNotHitAndTheDoubleClickCentresOnTheCell) {
  CMiddleMapDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  CCity* city = FirstCity();
  ASSERT_NE(city, nullptr);
  const CMapPoint at = city->Position();
  // Adding 4 both ways gives the square's middle, which maps back to the city's own cell. For a
  // city at (10, 21) left is 21 and the point (25, 25): row 21, column (25 - 4 - 1) / 2 = 10.
  const int left = 2 * at.x + (at.y & 1);
  const CPoint square = OnMap(dlg, left + 4, at.y + 4);
  EXPECT_EQ(dlg->CityAt(square.x, square.y), city);
  // Unowned, it is not hit.
  city->OwnerNationField() = CCity::kNoNation;
  EXPECT_EQ(dlg->CityAt(square.x, square.y), nullptr);
  // The pane is moved to the map's corner first and the cell checked to be out of sight; otherwise
  // the double click could seem to work without scrolling.
  m_pane->ScrollTo(0, 0, true);
  HeadlessRunUntilIdle();
  const CMapPoint cell = dlg->MapPointAt(square.x, square.y);
  ASSERT_TRUE(cell.IsValid());
  ASSERT_FALSE(m_pane->IsCellVisible(cell));
  CPoint screen = square;
  dlg->ClientToScreen(&screen);
  HeadlessDoubleClick(screen.x, screen.y);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(m_pane->IsCellVisible(cell));
  EXPECT_EQ(g_asked.cityWindow, nullptr);
}

TEST_F(MiddleMapTest, ADoubleClickOnACityOpensItsWindowWhenNoUnitCanBeCommanded) {
  CMiddleMapDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  CCity* city = FirstCity();
  // The double click opens the city's window when no unit can be commanded, so that state is
  // checked before the click.
  ASSERT_FALSE(g_World.UnitController().CanCommand());
  const CMapPoint at = city->Position();
  CPoint screen = OnMap(dlg, 2 * at.x + (at.y & 1) + 4, at.y + 4);
  dlg->ClientToScreen(&screen);
  HeadlessDoubleClick(screen.x, screen.y);
  HeadlessRunUntilIdle();
  ASSERT_NE(m_frame->Slots().cityWindow, nullptr);
  EXPECT_EQ(m_frame->Slots().cityWindow->GetCity(), city);
}

TEST_F(MiddleMapTest, TheHoverNamesTheRegionAndTheCity) {
  CMiddleMapDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  CCity* city = FirstCity();
  const CMapPoint at = city->Position();
  const CPoint square = OnMap(dlg, 2 * at.x + (at.y & 1) + 4, at.y + 4);
  CPoint screen = square;
  dlg->ClientToScreen(&screen);
  HeadlessMouseMove(screen.x, screen.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(dlg->HoveredCity(), city);
  ASSERT_NE(dlg->RegionShown(), nullptr);
  // The hover and the direct lookup must agree on the region for the same point.
  EXPECT_EQ(dlg->RegionShown(), dlg->AreaAt(square.x, square.y));
  char text[64] = {};
  dlg->GetDlgItemText(IDC_REGION_NAME, text, sizeof text);
  EXPECT_STREQ(text, dlg->RegionShown()->Name());
  // Over the margin: no region, no city.
  const CPoint margin = OnMap(dlg, 1, 1);
  screen = margin;
  dlg->ClientToScreen(&screen);
  HeadlessMouseMove(screen.x, screen.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(dlg->HoveredCity(), nullptr);
  EXPECT_EQ(dlg->RegionShown(), nullptr);
}

TEST_F(MiddleMapTest, TheAreaPageWithEverySwitchOffAndTheCitiesSwitchedOffAndOn) {
  // The dialog reads these switches when it opens, so they have to be written before Open().
  for (const char* key : {"CTS", "RDS", "SRS", "SWS"}) CTarvas3App::WriteSettingInt(key, 0);
  CMiddleMapDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  EXPECT_FALSE(dlg->IsDlgButtonChecked(IDC_SHOW_CITIES));
  ASSERT_TRUE(dlg->SetCurrentPage(1));
  ASSERT_NE(dynamic_cast<CAreaPage*>(dlg->Page()), nullptr);
  // With the switches off the area page still has two layers of its own, tags 0 and 3; the
  // switched layers come after them.
  EXPECT_EQ(LayerOrder(dlg->Page()), (std::vector<int>{0, 3}));
  // Roads, walls and sea routes on, then the cities: each by its box.
  for (int id : {IDC_SHOW_ROADS, IDC_SHOW_WALLS, IDC_SHOW_SEA_ROUTES, IDC_SHOW_CITIES}) {
    ASSERT_TRUE(HeadlessClickControl(dlg, static_cast<UINT>(id)));
    HeadlessRunUntilIdle();
  }
  EXPECT_TRUE(dlg->m_bCities && dlg->m_bRoads && dlg->m_bWalls && dlg->m_bSeaRoutes);
  // The order is fixed by the layers, not by the clicks: the roads were switched on first but
  // stand behind the sea routes, and the cities, switched on last, stand before the walls. Cities
  // have tag 2, roads 4, walls 5 and sea routes 6.
  EXPECT_EQ(LayerOrder(dlg->Page()), (std::vector<int>{0, 3, 6, 4, 2, 5}));
  // "도시" off takes only the city layer; on again puts it back between roads and walls.
  ASSERT_TRUE(HeadlessClickControl(dlg, IDC_SHOW_CITIES));
  HeadlessRunUntilIdle();
  EXPECT_EQ(LayerOrder(dlg->Page()), (std::vector<int>{0, 3, 6, 4, 5}));
  ASSERT_TRUE(HeadlessClickControl(dlg, IDC_SHOW_CITIES));
  HeadlessRunUntilIdle();
  EXPECT_EQ(LayerOrder(dlg->Page()), (std::vector<int>{0, 3, 6, 4, 2, 5}));
  // Closing writes the switches; opening again reads them.
  ASSERT_TRUE(HeadlessClickControl(dlg, IDC_SHOW_ROADS));
  HeadlessRunUntilIdle();
  EXPECT_FALSE(dlg->m_bRoads);
  // Closing destroys the dialog, so dlg is not used again until Open() has given a new one.
  dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().middleMap, nullptr);
  // The default passed in is the opposite of the value expected, so a switch that was not written
  // at all fails the check.
  EXPECT_EQ(CTarvas3App::GetSettingInt("CTS", 0), 1);
  EXPECT_EQ(CTarvas3App::GetSettingInt("RDS", 1), 0);
  EXPECT_EQ(CTarvas3App::GetSettingInt("SWS", 0), 1);
  EXPECT_EQ(CTarvas3App::GetSettingInt("SRS", 0), 1);
  dlg = Open();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsDlgButtonChecked(IDC_SHOW_WALLS));
  EXPECT_FALSE(dlg->IsDlgButtonChecked(IDC_SHOW_ROADS));
  // The page shown last comes back.
  EXPECT_EQ(dlg->GetCurrentPage(), 1);
}

TEST_F(MiddleMapTest, EveryTab) {
  // Roads and sea routes are switched on here; the other two switches stay at their defaults. The
  // three extra layers counted below mean that cities are on and walls off by default.
  CTarvas3App::WriteSettingInt("RDS", 1);
  CTarvas3App::WriteSettingInt("SRS", 1);
  CMiddleMapDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(dlg->IsWindowVisible());
  auto* tabs = dynamic_cast<CTabCtrl*>(dlg->GetDlgItem(IDC_MIDDLE_MAP_TABS));
  ASSERT_NE(tabs, nullptr);
  const char* names[4] = {"middle_map_land.bmp", "middle_map_area.bmp", "middle_map_rule.bmp", "middle_map_blank.bmp"};
  // From the last tab down to the first, so that the loop ends on tab 0, the page whose type is
  // checked right after it.
  for (int tab = 3; tab >= 0; --tab) {
    // The tab clicked.
    RECT r{};
    ASSERT_TRUE(tabs->GetItemRect(tab, &r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    tabs->ClientToScreen(&p);
    HeadlessClick(p.x, p.y);
    HeadlessRunUntilIdle();
    EXPECT_EQ(dlg->GetCurrentPage(), tab);
    ASSERT_NE(dlg->Page(), nullptr);
    EXPECT_FALSE(dlg->SetCurrentPage(tab));  // already shown
    // Pages 1 and 2 have two layers of their own and pages 0 and 3 none, so the counts are 5 and
    // 3.
    const int base = tab == 1 || tab == 2 ? 2 : 0;
    EXPECT_EQ(static_cast<int>(dlg->Page()->m_objects.GetCount()), base + 3) << tab;  // cities, roads, sea routes
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath(names[tab]).c_str()));
  }
  EXPECT_NE(dynamic_cast<CLandTypePage*>(dlg->Page()), nullptr);
  // The pages are numbered 0 to 3; a number beyond them is refused and the shown page stays.
  EXPECT_FALSE(dlg->SetCurrentPage(4));
  dlg->SetCurrentPage(2);
  EXPECT_NE(dynamic_cast<CRulePage*>(dlg->Page()), nullptr);
  dlg->SetCurrentPage(3);
  EXPECT_NE(dynamic_cast<CBlankPage*>(dlg->Page()), nullptr);
  // Refreshing must keep the current page and must not add the three switched layers a second
  // time.
  dlg->Refresh();
  EXPECT_EQ(dlg->GetCurrentPage(), 3);
  EXPECT_EQ(static_cast<int>(dlg->Page()->m_objects.GetCount()), 3);
}

}  // namespace
