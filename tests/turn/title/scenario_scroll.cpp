// The scenario dialog's scroll: its height, the rows the view shows, the restart, the featured
// persons' texts as the program carries them, and the view after ticks of the dialog's timer.
#include <cstring>
#include <string>

#include "platform/backend/Headless.h"
#include "turn/title/ScenarioScroll.h"
#include "turn/title/ScenarioSelectDlg.h"
#include "turn/title/title_fixture.h"

namespace {

TEST(ScenarioScroll, HeightAndTheThreeCopyCases) {
  EXPECT_EQ(CScenarioScroll::ScrollHeight(3), 16 * 3 + 1176);
  const int H = CScenarioScroll::ScrollHeight(3);
  struct Case {
    int position, source, target, count;
  };
  // Entering from the bottom, filling the view, leaving at the top.
  for (const Case& c : {Case{1, 0, 161, 1}, Case{100, 0, 62, 100}, Case{162, 0, 0, 162}, Case{500, 338, 0, 162},
                        Case{H, H - 162, 0, 162}, Case{H + 1, H + 1 - 162, 0, 161}, Case{H + 162, H, 0, 0}}) {
    const CScenarioScroll::CCopy copy = CScenarioScroll::CopyAt(c.position, H);
    EXPECT_EQ(copy.source, c.source) << c.position;
    EXPECT_EQ(copy.target, c.target) << c.position;
    EXPECT_EQ(copy.count, c.count) << c.position;
  }
}

TEST(ScenarioScroll, RestartsAfterViewPlusScrollHeightSteps) {
  CScenarioScroll scroll;
  scroll.Build("한 줄\n두 줄", 0);
  const int H = scroll.Height();
  EXPECT_EQ(H, CScenarioScroll::ScrollHeight(2));
  EXPECT_EQ(scroll.Position(), 0);
  for (int i = 0; i < 162 + H; ++i) scroll.Step();
  EXPECT_EQ(scroll.Position(), 162 + H);
  scroll.Step();
  EXPECT_EQ(scroll.Position(), 0);
}

TEST(ScenarioScroll, TheFeaturedPersonsAsCarriedWithTheirBlanksAndCarriageReturn) {
  EXPECT_STREQ(kFeaturedPersons[0][0].name, "타르바스");
  EXPECT_EQ(kFeaturedPersons[0][0].face, 17);
  EXPECT_STREQ(kFeaturedPersons[1][1].name, "바얀  ");
  EXPECT_STREQ(kFeaturedPersons[1][11].name, "루돌프  1 세");
  EXPECT_STREQ(kFeaturedPersons[2][0].epithet, "술을 좋아하던 제 2대 칸 ");
  EXPECT_STREQ(kFeaturedPersons[2][3].epithet, "유달리 원칙에 엄격했던 칸 \r");
  EXPECT_STREQ(kFeaturedPersons[3][8].name, "카를 4세  ");
  EXPECT_EQ(kFeaturedPersons[3][17].face, 636);
}

using ScenarioScrollDialogTest = TitleTest;

TEST_F(ScenarioScrollDialogTest, TheTimerRaisesTheStoryIntoTheView) {
  CScenarioSelectDlg dlg(nullptr);
  int before = -1, after = -1;
  bool lit = false;
  HeadlessSchedule(5, [&] { before = dlg.Scroll().Position(); });
  // 40 ticks of 110 ms: the story's first line is 40 rows into the view from the bottom.
  HeadlessSchedule(5 + 40 * CScenarioSelectDlg::kScrollMs + 50, [&] {
    after = dlg.Scroll().Position();
    CCanvas8* view = dlg.Scroll().View();
    for (s16 y = 122; y < 158 && !lit; ++y)
      for (s16 x = 0; x < CScenarioScroll::kWidth && !lit; ++x) lit = *view->PixelAddress(x, y) == CScenarioScroll::kTextColour;
    dlg.EndDialog(-1);
  });
  dlg.DoModal();
  EXPECT_EQ(before, 0);
  EXPECT_GE(after, 40);
  EXPECT_LE(after, 41);
  EXPECT_TRUE(lit);
}

}  // namespace
