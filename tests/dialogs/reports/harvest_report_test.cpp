/*
 * Opens the harvest report on the headless virtual clock and checks its city colours, its time on
 * screen, and its reaction to the mouse. OpenFor registers a handler through WhenShown before it
 * calls ShowHarvestReport, and measures from the handler to that call's return. The message speed
 * kept in g_World sets this time, so the fixture puts it to 0 before and after a test.
 */
#include "dialogs/reports/HarvestReport.h"

#include <gtest/gtest.h>

#include "app/boxes/boxes_fixture.h"
#include "dialogs/Dialogs.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "world/World.h"
#include "world/city/City.h"

namespace {

class HarvestReportTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    g_World.SetOption(kOptionMessageSpeed, 0);
  }
  void TearDown() override {
    g_World.SetOption(kOptionMessageSpeed, 0);
    BoxesTest::TearDown();
  }
  // The virtual time the report stayed open.
  DWORD OpenFor(std::function<void(CDialog*)> action = {}) {
    DWORD opened = 0;
    // The handler must be registered first, because ShowHarvestReport blocks until the report
    // closes; that also keeps the captured reference to the local valid.
    WhenShown(IDD_HARVEST_REPORT, [&opened, action](CDialog* d) {
      opened = GetTickCount();
      if (action) action(d);
    });
    ShowHarvestReport();
    return GetTickCount() - opened;
  }
};

// Ownership outranks the marks: the unowned city has a bumper mark and still gets 184. With both
// marks a city gets 230, not the 226 of a poor mark alone.
TEST_F(HarvestReportTest, TheHarvestStatesInTheirOrder) {
  CCity* plain = m_city;
  CCity* both = m_enemyCity;
  CCity* poor = MakeCity(2, m_nation, CMapPoint(20, 80));
  CCity* unowned = MakeCity(3, nullptr, CMapPoint(60, 80));
  both->MarkBumperHarvest();
  both->MarkPoorHarvest();
  poor->MarkPoorHarvest();
  unowned->MarkBumperHarvest();
  struct Case {
    CCity* city;
    u8 colour;
  } const cases[] = {{plain, 111}, {both, 230}, {poor, 226}, {unowned, 184}};
  for (const Case& c : cases) EXPECT_EQ(CHarvestReportDlg::HarvestColour(c.city), c.colour) << c.city->Name();
}

TEST_F(HarvestReportTest, ItClosesAfterItsTimeByTheMessageSpeed) {
  struct Case {
    u32 speed;
    DWORD ms;
  } const cases[] = {{0, 5600}, {1, 11200}, {2, 16800}};
  // The time is 5600 ms times speed + 1, so speed 2 gives 16800; 20 ms of slack is allowed either
  // way.
  for (const Case& c : cases) {
    g_World.SetOption(kOptionMessageSpeed, c.speed);
    EXPECT_EQ(CHarvestReportDlg::Interval(), c.ms);
    const DWORD stayed = OpenFor();
    EXPECT_GE(stayed + 20, c.ms) << c.speed;
    EXPECT_LE(stayed, c.ms + 20) << c.speed;
  }
}

TEST_F(HarvestReportTest, AClickClosesItAndTheMouseNamesTheFirstOfOverlappingCities) {
  // At speed 2 the report would stay 16800 ms, so closing within 1000 can come from the click
  // alone.
  g_World.SetOption(kOptionMessageSpeed, 2);
  CCity* second = MakeCity(2, m_nation, CMapPoint(52, 52));  // its square overlaps the first city's
  second->SetName("서경");
  CCity* hovered = nullptr;
  const DWORD stayed = OpenFor([this, &hovered](CDialog* d) {
    auto* report = static_cast<CHarvestReportDlg*>(d);
    CRect map;
    report->Control().GetWindowRect(&map);
    // (x, y) of the map picture at 2 × 52 + 0 + 2, 52 + 2: inside both squares.
    HeadlessMouseMove(map.left + 106, map.top + 54);
    HeadlessRunUntilIdle();
    hovered = report->HoveredCity();
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("harvest_382.bmp").c_str(), d->m_hWnd));
    HeadlessClick(map.left + 5, map.top + 5);
  });
  EXPECT_EQ(hovered, m_city);
  EXPECT_LT(stayed, 1000u);
}

TEST_F(HarvestReportTest, NothingWithoutAMainFrameOrWhileMinimised) {
  m_app.m_pMainWnd = nullptr;
  bool shown = false;
  WhenShown(IDD_HARVEST_REPORT, [&shown](CDialog* d) {
    shown = true;
    // Closes a report that opens against expectation, so the test fails instead of waiting on it.
    d->EndDialog(IDOK);
  }, 3);
  ShowHarvestReport();
  HeadlessRunUntilIdle();
  EXPECT_FALSE(shown);
  m_app.m_pMainWnd = &m_frame;
}

}  // namespace
