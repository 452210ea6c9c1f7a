// The road shape dialog on the headless platform: the buttons' enabling over the selected
// unit's cell, "결정" without a shape, the chosen bits and "중지".
#include <string>
#include <vector>

#include "app/boxes/boxes_fixture.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "units/command/RoadShapeDlg.h"
#include "units/command/UnitController.h"
#include "units/work/WorkUnit.h"

namespace {

// Runs the modal road shape dialog for worker 0 standing on one fixed cell and checks what it
// offers and returns. SetUp begins the worker's command, which makes that cell the dialog's
// subject, and collects game messages in g_shown; TearDown ends the selection again. Each test
// arms its action with WhenShown before calling RunRoadShapeDialog, because that call returns only
// once the action has closed the dialog.
std::vector<std::string> g_shown;

class RoadShapeDlgTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    g_shown.clear();
    g_GameMessageServices.m_showGameMessage = [](const char* text, int, int) {
      g_shown.emplace_back(text);
      return 1;
    };
    CWorkUnit* worker = g_World.WorkUnit(0);
    worker->CultureField().Assign(0);
    worker->GeneralField() = 0;
    worker->PositionField() = m_cell;
    g_World.UnitController().BeginCommand(worker, 0);
  }
  void TearDown() override {
    g_World.UnitController().EndSelection(false, false, 0, false);
    BoxesTest::TearDown();
  }
  const CMapPoint m_cell{52, 51};
};

TEST_F(RoadShapeDlgTest, TheShapesThatKeepTheCellsRoadsAreEnabled) {
  struct Case {
    u8 roads;
    std::vector<u8> enabled;  // by button
  };
  // The flags follow the order of kRoadShapeButtons. With road bits 1, buttons 1, 3, 4 and 8 are
  // off; with no road only the last one is.
  const Case cases[] = {
      {1, {1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1}},  // north-east only
      {0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},  // no road
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roads);
    g_World.Map().Cell(m_cell).RoadDirectionsAssign(c.roads);
    std::vector<u8> seen;
    // Capturing locals by reference works because RunRoadShapeDialog, called below, is still
    // running when the action executes.
    WhenShown(IDD_ROAD_SHAPE, [&seen, this, &c](CDialog* dlg) {
      for (const CRoadShapeButton& b : kRoadShapeButtons) seen.push_back(dlg->GetDlgItem(b.id)->IsWindowEnabled() ? 1 : 0);
      EXPECT_EQ(CWnd::GetFocus(), dlg->GetDlgItem(IDCANCEL));
      if (c.roads == 1) {
        HeadlessRunUntilIdle();
        EXPECT_TRUE(SaveScreenshot(ScreenshotPath("road_shape_dlg_240.bmp").c_str(), dlg->m_hWnd));
      }
      HeadlessClickControl(dlg, IDCANCEL);
    });
    EXPECT_EQ(RunRoadShapeDialog(), kRoadShapeCancelled);
    EXPECT_EQ(seen, c.enabled);
  }
}

TEST_F(RoadShapeDlgTest, DecideWantsAShapeThenGivesItsBits) {
  g_World.Map().Cell(m_cell).RoadDirectionsAssign(1);
  WhenShown(IDD_ROAD_SHAPE, [](CDialog* dlg) {
    HeadlessClickControl(dlg, IDOK);
    HeadlessRunUntilIdle();
    EXPECT_EQ(g_shown, std::vector<std::string>{"가도 형태를\n지정해 주십시오."});
    EXPECT_NE(HeadlessFindDialog(IDD_ROAD_SHAPE), nullptr);
    HeadlessClickControl(dlg, 1747);  // all but south-west
    HeadlessRunUntilIdle();
    HeadlessClickControl(dlg, IDOK);
  });
  // 11 is 1 + 2 + 8, so the shape still contains bit 1 of the road already on the cell.
  EXPECT_EQ(RunRoadShapeDialog(), 11);
}

}  // namespace
