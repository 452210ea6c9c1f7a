// The prompt bars in the frame's prompt slot over the strategic map, headless: the stage
// prompts and buttons of the road and wall bars, their refusals and messages, "뒤로", "결정"
// handing the record to the unit window, the bookmark and new-city bars' "중지".
// Screenshots go to $TARVAS3_SCREENSHOT_DIR when it is set.
#include "units/command/prompt_bars_fixture.h"

namespace {

using namespace promptbars;

// Picks road and wall courses through the bar in the frame's prompt slot and checks the course,
// the messages and the record that result. The bars are not modal: tests open one through the
// frame, call AddPoint or click its buttons directly, and see that it has ended by the slot
// becoming null. The course being picked lies in the map's highlight list, and the road or wall
// passed at opening is filled only when the course is accepted. Ending a bar by accepting or
// stopping clears the highlights and the picking display bit and refreshes the unit window once.
const CMapPoint kStart(30, 30);
const CMapPoint kNext(32, 30);
const CMapPoint kThird(34, 30);

TEST_F(PromptBarsTest, TheRoadBarsStagesPromptsAndButtons) {
  CTarvas3Frame::OpenRoadTargetPrompt(g_World.Road(4));
  ASSERT_NE(Bar(), nullptr);
  EXPECT_EQ(Bar()->GetTemplateID(), 316u);
  EXPECT_EQ(PromptLine(), "가도의 시작을 정해주세요.");
  EXPECT_FALSE(Enabled(IDOK));
  EXPECT_FALSE(Enabled(3));
  EXPECT_EQ(CWnd::GetFocus(), Bar()->GetDlgItem(IDCANCEL));
  ASSERT_TRUE(Bar()->AddPoint(kStart));
  // The stage counts the points chosen so far, and the prompt and buttons follow it: 0 asks for
  // the start, 1 and up ask how far to extend.
  EXPECT_EQ(Bar()->Stage(), 1);
  EXPECT_EQ(PromptLine(), "가도를 어디까지 연장합니까?");
  EXPECT_TRUE(Enabled(3));
  EXPECT_FALSE(Enabled(IDOK));  // a road piece joins two cells
  EXPECT_EQ(g_hints.back(), std::make_tuple(1u, 23u, CUnitController::kMarkRoutePlan));
  // The last cell again does nothing, and says nothing.
  EXPECT_FALSE(Bar()->AddPoint(kStart));
  // The result is false as for a refusal, but a repeated point is not reported as an error to the
  // player.
  EXPECT_TRUE(g_messages.empty());
  ASSERT_TRUE(Bar()->AddPoint(kNext));
  EXPECT_EQ(Bar()->Stage(), 2);
  EXPECT_TRUE(Enabled(IDOK));
  // Only the end points were picked, two columns apart; the bar fills in the cells between them.
  ASSERT_GE(Course().size(), 3u);
  EXPECT_EQ(Course().front(), kStart);
  EXPECT_EQ(Course().back(), kNext);
  // WayPoint(n) is the length of the course when n points had been chosen. After the first point
  // that was one cell, and this is where \"뒤로\" would cut.
  EXPECT_EQ(Bar()->WayPoint(1), 1);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("target_road_316.bmp").c_str(), nullptr));
  // The wall bar: its own prompts; "결정" from the first point.
  CTarvas3Frame::OpenWallTargetPrompt(g_World.Wall(2));
  // The highlight list is shared by the bars, so it is emptied to keep the road's cells out of the
  // wall's course.
  Map().Highlights().RemoveAll();
  EXPECT_EQ(PromptLine(), "방벽의 시작을 정해주세요.");
  ASSERT_TRUE(Bar()->AddPoint(kStart));
  EXPECT_EQ(PromptLine(), "방벽을 어디까지 연장합니까?");
  EXPECT_TRUE(Enabled(IDOK));
}

TEST_F(PromptBarsTest, RefusalsLeaveTheCourseAndShowTheirMessages) {
  const CMapPoint mountain(33, 33), far(36, 30), island(60, 30), otherLand(40, 30);
  At(mountain).LandTypeAssign(kLandMountains);
  // An ocean column from the top row to the bottom cuts the map in two, so the island cell at
  // column 60 is good land that no course from column 30 can reach.
  for (s16 y = 0; y < kMapHeight; ++y) At(55, y).LandTypeAssign(kLandOcean);  // nothing crosses
  At(far).AreaAssign(3);                                                     // a region not bordering
  At(otherLand).AreaAssign(4);                                               // another landmass
  const std::string road1012 = MessageText(1012), no1049 = MessageText(1049), no1050 = MessageText(1050);
  struct Case {
    const char* what;
    CMapPoint cell;
    std::string message;
  };
  // The first three cells are bad in themselves and share one message. The next two are refused
  // for their area numbers, and the last only because no course leads there.
  const Case cases[] = {
      {"mountains", mountain, road1012},
      {"ocean", CMapPoint(55, 30), road1012},
      {"off the map", CMapPoint(-1, 3), road1012},
      {"another landmass", otherLand, no1050},
      {"a region not bordering", far, no1049},
      {"no course", island, "가도를 연장할수 없습니다"},
  };
  CTarvas3Frame::OpenRoadTargetPrompt(g_World.Road(0));
  ASSERT_TRUE(Bar()->AddPoint(kStart));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_messages.clear();
    EXPECT_FALSE(Bar()->AddPoint(c.cell));
    EXPECT_EQ(g_messages, std::vector<std::string>{c.message});
    // A refusal adds no partial leg, so each case starts from the same single cell and the order
    // of the cases does not matter.
    EXPECT_EQ(Course(), std::vector<CMapPoint>{kStart});
    EXPECT_EQ(Bar()->Stage(), 1);
  }
  // Sea-route nodes of the nation in both regions open the leg to the far region, even on
  // one landmass; one in a single region does not.
  maptest::CConstructionTest::PlaceNode(0, CMapPoint(31, 32), {});
  At(CMapPoint(31, 32)).TerritoryCityAssign(0);
  g_messages.clear();
  // Only the start's region has a node so far, so the leg is still refused.
  EXPECT_FALSE(Bar()->AddPoint(far));
  EXPECT_EQ(g_messages, std::vector<std::string>{no1049});
  maptest::CConstructionTest::PlaceNode(1, CMapPoint(35, 28), {});
  // Moves the second node's cell into region 3, the region of the far cell, and the next line
  // gives it to city 0. Now both ends have a node of the nation.
  At(CMapPoint(35, 28)).AreaAssign(3);
  At(CMapPoint(35, 28)).TerritoryCityAssign(0);
  EXPECT_TRUE(Bar()->AddPoint(far));
  // The wall bar refuses a cell no wall may stand on with the same message.
  CTarvas3Frame::OpenWallTargetPrompt(g_World.Wall(0));
  g_messages.clear();
  EXPECT_FALSE(Bar()->AddPoint(mountain));
  EXPECT_EQ(g_messages, std::vector<std::string>{road1012});
}

TEST_F(PromptBarsTest, BackRemovesTheLastLegAndItsPlannedRoadBits) {
  CTarvas3Frame::OpenRoadTargetPrompt(g_World.Road(0));
  ASSERT_TRUE(Bar()->AddPoint(kStart));
  ASSERT_TRUE(Bar()->AddPoint(kNext));
  ASSERT_TRUE(Bar()->AddPoint(kThird));
  const std::vector<CMapPoint> two = Course();
  // Marks the whole course with a recognisable value, so that the check below can tell cells that
  // were cleared from cells that were left alone.
  for (const CMapPoint& p : two) At(p).PlannedRoadDirectionsAssign(5);
  // The part that must survive: WayPoint(2) is the course length before the third point was added.
  const std::vector<CMapPoint> kept(two.begin(), two.begin() + Bar()->WayPoint(2));
  g_hints.clear();
  Click(Bar(), 3);
  EXPECT_EQ(Bar()->Stage(), 2);
  EXPECT_EQ(Course(), kept);
  EXPECT_EQ(g_hints, (std::vector<std::tuple<u32, u32, u32>>{{5, 23, CUnitController::kMarkRoutePlan}}));
  // Cells before the cut keep their 5; those of the removed leg must be back to 0.
  for (std::size_t i = 0; i < two.size(); ++i)
    EXPECT_EQ(At(two[i]).PlannedRoadDirectionsValue(), i < kept.size() ? 5u : 0u) << i;
  Click(Bar(), 3);
  Click(Bar(), 3);
  // Three points take three clicks to undo, the stage going 3, 2, 1, 0.
  EXPECT_EQ(Bar()->Stage(), 0);
  EXPECT_TRUE(Course().empty());
  EXPECT_FALSE(Enabled(IDOK));
  EXPECT_FALSE(Enabled(3));
  EXPECT_EQ(PromptLine(), "가도의 시작을 정해주세요.");
  // The last click removes the start as well, so its planned bits go too, although it was never
  // part of a leg's tail.
  EXPECT_EQ(At(kStart).PlannedRoadDirectionsValue(), 0u);
}

TEST_F(PromptBarsTest, DecideHandsTheUnitWindowARoadOfTheNation) {
  CRoad* road = g_World.Road(3);
  CTarvas3Frame::OpenRoadTargetPrompt(road);
  ASSERT_TRUE(Bar()->AddPoint(kStart));
  // One cell: the bar and its course stay.
  Bar()->OnOK();
  // OnOK is called directly because the button is disabled with one cell, and the handler checks
  // the length itself.
  EXPECT_EQ(g_messages, std::vector<std::string>{"가도는 두 칸 이상\n이어야 합니다."});
  ASSERT_NE(Bar(), nullptr);
  EXPECT_FALSE(road->InUse());
  ASSERT_TRUE(Bar()->AddPoint(kNext));
  // Copied before deciding, because an accepted course is removed from the highlights.
  const std::vector<CMapPoint> course = Course();
  Click(Bar(), IDOK);
  EXPECT_EQ(m_frame->Slots().prompt, nullptr);
  // The unit window receives the very record passed at opening, now owned by nation 0 and holding
  // the course cell by cell from its start.
  EXPECT_EQ(m_window.road, road);
  EXPECT_EQ(m_window.refreshes, 1);
  EXPECT_EQ(road->Owner(), 0);
  ASSERT_EQ(road->CellCount(), course.size());
  EXPECT_EQ(road->Cell(0)->position, kStart);
  EXPECT_TRUE(Map().Highlights().IsEmpty());
  EXPECT_FALSE(Map().IsDisplayBit2Set());
}

TEST_F(PromptBarsTest, BuiltAndDuplicateCoursesAreRefused) {
  // The same course planned already by the nation.
  CTarvas3Frame::OpenRoadTargetPrompt(g_World.Road(1));
  ASSERT_TRUE(Bar()->AddPoint(kStart));
  ASSERT_TRUE(Bar()->AddPoint(kNext));
  // Plans the bar's own course as a road of the nation, so the next decision meets an identical
  // plan.
  MakeRoad(0, 0, Course());
  Bar()->OnOK();
  EXPECT_EQ(g_messages.back(), "지정된 구간은\n가도의 건설 예정지 입니다.\n그곳에는 더 이상\n연장할 수 없습니다.");
  EXPECT_FALSE(g_World.Road(1)->InUse());
  ASSERT_NE(Bar(), nullptr);
  // Every cell already built.
  BuildRoad(Course());
  // Drops the planned duplicate, so that the refusal that follows comes from the cells being built
  // and not from the plan.
  g_World.Road(0)->Reset();
  Bar()->OnOK();
  EXPECT_EQ(g_messages.back(), "지정된 구간에\n이미 가도가\n존재합니다.");
  EXPECT_FALSE(g_World.Road(1)->InUse());
  ASSERT_NE(Bar(), nullptr);
  // The wall bar: a wall of the nation on the same cells.
  CTarvas3Frame::OpenWallTargetPrompt(g_World.Wall(1));
  Map().Highlights().RemoveAll();
  ASSERT_TRUE(Bar()->AddPoint(kStart));
  ASSERT_TRUE(Bar()->AddPoint(kNext));
  // SetPath returns 1 when it has taken the path; wall 0 now covers exactly the cells being
  // picked.
  ASSERT_EQ(g_World.Wall(0)->SetPath(g_World.Nation(0), Map().Highlights()), 1);
  Bar()->OnOK();
  EXPECT_EQ(g_messages.back(), "지정된 구간은\n방벽이 건설되기로\n예정된 곳입니다.");
  EXPECT_FALSE(g_World.Wall(1)->InUse());
  g_World.Wall(0)->Reset();
  // The refused course was kept, so once wall 0 is reset the same cells are accepted without being
  // picked again.
  Click(Bar(), IDOK);
  EXPECT_EQ(m_window.wall, g_World.Wall(1));
  EXPECT_EQ(g_World.Wall(1)->Owner(), 0);
}

TEST_F(PromptBarsTest, TheHundredthPointFinishesTheBar) {
  CTarvas3Frame::OpenWallTargetPrompt(g_World.Wall(0));
  CMapPoint p(10, 10);
  ASSERT_TRUE(Bar()->AddPoint(p));
  for (int stage = 1; stage < CTargetRouteDlg::kMaxStage; ++stage) {
    // Each point is one row further down, with the column alternating between 11 and 10: (11, 11),
    // (10, 12), (11, 13) and so on. No point repeats the one before, which would be refused.
    p = CMapPoint(static_cast<s16>(10 + (stage % 2)), static_cast<s16>(10 + stage));
    ASSERT_TRUE(Bar()->AddPoint(p)) << stage;
    // The last point closes the bar inside AddPoint, so the bar is expected to exist only before
    // that.
    if (stage + 1 < CTargetRouteDlg::kMaxStage) {
      ASSERT_NE(Bar(), nullptr);
    }
  }
  // Nothing clicked the decide button; reaching kMaxStage points accepted the course by itself.
  EXPECT_EQ(m_frame->Slots().prompt, nullptr);
  EXPECT_EQ(m_window.wall, g_World.Wall(0));
  EXPECT_TRUE(g_World.Wall(0)->InUse());
}

TEST_F(PromptBarsTest, StopEndsThePickingAndCreationFailureToo) {
  CTarvas3Frame::OpenRoadTargetPrompt(g_World.Road(0));
  ASSERT_TRUE(Bar()->AddPoint(kStart));
  ASSERT_TRUE(Bar()->AddPoint(kNext));
  Click(Bar(), IDCANCEL);
  EXPECT_EQ(m_frame->Slots().prompt, nullptr);
  EXPECT_TRUE(Map().Highlights().IsEmpty());
  EXPECT_FALSE(Map().IsDisplayBit2Set());
  EXPECT_FALSE(g_World.Road(0)->InUse());
  EXPECT_EQ(m_window.refreshes, 1);
  // A bar that cannot be made ends the picking as well.
  Map().DisplayStateField() |= CWorldMap::kDisplayPicking;
  CTargetDlg::s_bFailCreate = true;
  CTarvas3Frame::OpenWallTargetPrompt(g_World.Wall(0));
  EXPECT_EQ(m_frame->Slots().prompt, nullptr);
  EXPECT_FALSE(Map().IsDisplayBit2Set());
  CTarvas3Frame::OpenTargetPrompt("도시를 선택하십시오.");
  // One refresh from the stop above and one from each of the two failed openings.
  EXPECT_EQ(m_window.refreshes, 3);
  // The switch is static and would make later openings fail too if it stayed on.
  CTargetDlg::s_bFailCreate = false;
  CTarvas3Frame::OpenTargetPrompt("도시를 선택하십시오.");
  ASSERT_NE(m_frame->Slots().prompt, nullptr);
  EXPECT_EQ(m_frame->Slots().prompt->GetTemplateID(), 245u);
  char text[64] = {};
  m_frame->Slots().prompt->GetDlgItemText(1601, text, sizeof text);
  EXPECT_STREQ(text, "도시를 선택하십시오.");
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("target_245.bmp").c_str(), m_frame->Slots().prompt->m_hWnd));
  // Key presses go to the window with the focus, so the bar needs it before Escape can stop it.
  m_frame->Slots().prompt->SetFocus();
  HeadlessKeyPress(VK_ESCAPE);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().prompt, nullptr);
}

TEST_F(PromptBarsTest, TheBookmarkBarsStopChangesNoBookmark) {
  u16* mark = CTarvas3Frame::BookmarkPosition(1);
  // Values that are easily recognised; stopping must leave both numbers of the bookmark as they
  // are.
  mark[0] = 7;
  mark[1] = 9;
  CTarvas3Frame::OpenBookmarkPrompt(1);
  ASSERT_NE(m_frame->Slots().prompt, nullptr);
  EXPECT_EQ(CTarvas3Frame::BookmarkPromptNumber(), 1u);
  EXPECT_EQ(m_frame->Slots().prompt->GetTemplateID(), 516u);
  Click(m_frame->Slots().prompt, IDCANCEL);
  EXPECT_EQ(m_frame->Slots().prompt, nullptr);
  EXPECT_EQ(mark[0], 7);
  EXPECT_EQ(mark[1], 9);
}

TEST_F(PromptBarsTest, TheNewCityBarsStopGoesBackToTheTitle) {
  CNewRulerStore* store = g_World.NewRulerStore();
  ASSERT_NE(store, nullptr);
  store->Select(1);
  // With entry 1 selected, the stop must free the seat holding 10001 and leave the one holding
  // 10000.
  store->SeatField(3) = 10001;
  store->SeatField(4) = 10000;
  // Starts from a phase other than 0, so that the return to phase 0 can be seen.
  g_World.SetPhase(11);
  CTarvas3Frame::OpenNewCityPrompt();
  CTargetDlg* bar = m_frame->Slots().prompt;
  ASSERT_NE(bar, nullptr);
  char caption[64] = {};
  bar->GetWindowText(caption, sizeof caption);
  EXPECT_STREQ(caption, "신도시 건설지를 설정");
  EXPECT_EQ(bar->Prompt(), "도시를 배치할 장소를 정해주십시오.");
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("new_city_516.bmp").c_str(), bar->m_hWnd));
  Click(bar, IDCANCEL);
  EXPECT_EQ(m_frame->Slots().prompt, nullptr);
  EXPECT_EQ(store->SeatField(3), CNewRulerStore::kSeatFree);
  EXPECT_EQ(store->SeatField(4), 10000u);
  EXPECT_EQ(store->Selected(), -1);
  EXPECT_EQ(g_World.Phase(), 0);
}

}  // namespace
