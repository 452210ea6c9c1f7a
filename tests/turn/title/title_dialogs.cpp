// The scenario dialog, the ruler list and their results, headless.
#include <cstdio>
#include <cstring>
#include <vector>
#include <string>

#include "platform/backend/Headless.h"
#include "platform/controls/Button.h"
#include "platform/window/Input.h"
#include "turn/title/title_fixture.h"
#include "turn/newruler/NewRulerStore.h"
#include "turn/scenario/ScenarioFile.h"
#include "turn/title/GameSelectDlg.h"
#include "turn/title/ScenarioSelectDlg.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

// The buffer starts as an empty string, so a lookup that writes nothing gives "" instead of
// undefined bytes.
std::string ItemText(CWnd* w, int id) {
  char text[600] = "";
  w->GetDlgItemText(id, text, sizeof text);
  return text;
}

using ScenarioSelectTest = TitleTest;
using GameSelectTest = TitleTest;

TEST_F(ScenarioSelectTest, TitlesWithTheYearAfterTheStartAndTheFirstScenarioChecked) {
  // The non-empty start value gives the next check its meaning: the constructor itself has to
  // clear the caller's string, before the dialog runs.
  std::string load = "stale";
  CScenarioSelectDlg dlg(&load);
  EXPECT_TRUE(load.empty());
  std::string titles[4];
  int checked = -2, shown = -2;
  // DoModal blocks until the dialog ends, so the player's actions are queued first and run inside
  // its loop. The results go into locals that are checked after it returns; their start value -2
  // fails those checks if the callback does not run.
  HeadlessSchedule(10, [&] {
    CDialog* open = HeadlessFindDialog(CScenarioSelectDlg::kTemplate);
    ASSERT_NE(open, nullptr);
    for (int s = 0; s < 4; ++s) titles[s] = ItemText(open, CScenarioSelectDlg::kFirstRadio + s);
    checked = dlg.SelectedScenario();
    shown = dlg.ShownScenario();
    // Enter does nothing; then scenario 2 and "결정".
    HeadlessKeyPress(VK_RETURN);
    // Enter is worked off while scenario 0 is still checked, so if it did end the dialog, the
    // result could not be the expected 3.
    HeadlessRunUntilIdle();
    HeadlessClickControl(open, CScenarioSelectDlg::kFirstRadio + 2);
    HeadlessRunUntilIdle();
    HeadlessClickControl(open, CScenarioSelectDlg::kDecideId);
  });
  // The result of "결정" is the scenario index plus one: radio 2 gives 3.
  EXPECT_EQ(dlg.DoModal(), 3);
  EXPECT_EQ(checked, 0);
  EXPECT_EQ(shown, 0);
  for (u32 s = 0; s < 4; ++s) {
    std::vector<u8> image;
    ASSERT_EQ(ReadScenarioImage(s, image), 2);
    char expected[40];
    // The image starts with a 16-bit year, and the title follows from byte 2. The precision stops
    // the title at 17 bytes even without a terminator, and the year is shown one higher: a stored
    // 189 prints as "190년".
    std::snprintf(expected, sizeof expected, "%.17s %d년", reinterpret_cast<const char*>(image.data() + 2),
                  ReadU16At(image.data()) + 1);
    EXPECT_EQ(titles[s], expected) << s;
    // The description is terminated even when its 500 bytes are full.
    EXPECT_LE(std::strlen(dlg.Texts(static_cast<int>(s)).description), 500u);
  }
}

TEST_F(ScenarioSelectTest, DecideWithoutACheckDoesNothingAndEscapeStops) {
  CScenarioSelectDlg dlg(nullptr);
  bool stillOpen = false;
  HeadlessSchedule(10, [&] {
    CDialog* open = HeadlessFindDialog(CScenarioSelectDlg::kTemplate);
    ASSERT_NE(open, nullptr);
    // The checks are cleared directly, since a click on a radio button only moves the check and
    // could not reach this state.
    for (int s = 0; s < 4; ++s) open->CheckDlgButton(CScenarioSelectDlg::kFirstRadio + s, BST_UNCHECKED);
    HeadlessClickControl(open, CScenarioSelectDlg::kDecideId);
    // Pending messages run before the search, so a dialog that "결정" had closed would already be
    // gone.
    HeadlessRunUntilIdle();
    stillOpen = HeadlessFindDialog(CScenarioSelectDlg::kTemplate) != nullptr;
    HeadlessKeyPress(VK_ESCAPE);
  });
  EXPECT_EQ(dlg.DoModal(), CScenarioSelectDlg::kStopResult);
  EXPECT_TRUE(stillOpen);
}

TEST_F(ScenarioSelectTest, TheShownScenarioClickedAgainStaysAndAnUnreadableFileIsDisabled) {
  // File numbers are one-based: "SceDat2.zd" belongs to scenario 1, the radio at kFirstRadio + 1.
  // It is removed before the dialog is constructed, so no earlier read can hide the loss.
  std::remove((m_data + "/SceDat2.zd").c_str());
  CScenarioSelectDlg dlg(nullptr);
  BOOL enabled = TRUE;
  std::string title = "x";
  std::string story;
  HeadlessSchedule(10, [&] {
    CDialog* open = HeadlessFindDialog(CScenarioSelectDlg::kTemplate);
    ASSERT_NE(open, nullptr);
    enabled = open->GetDlgItem(CScenarioSelectDlg::kFirstRadio + 1)->IsWindowEnabled();
    title = ItemText(open, CScenarioSelectDlg::kFirstRadio + 1);
    // The marker shows whether the click on scenario 0, already on display, writes the story
    // again: a refill would replace it.
    open->SetDlgItemText(CScenarioSelectDlg::kPictureId, "marked");
    HeadlessClickControl(open, CScenarioSelectDlg::kFirstRadio);
    HeadlessRunUntilIdle();
    story = ItemText(open, CScenarioSelectDlg::kPictureId);
    HeadlessClickControl(open, CScenarioSelectDlg::kStopId);
  });
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_FALSE(enabled);
  EXPECT_EQ(title, "");
  EXPECT_EQ(story, "marked");  // not shown anew
  // Scenario 2 comes after the missing file, so this shows that one failed read does not end the
  // reading of the others.
  EXPECT_TRUE(dlg.Texts(2).readable);
}

TEST_F(GameSelectTest, RowsForEveryKingAndTheCreatedSlotsTwoChecksAndStart) {
  // A running game's world is not touched by the dialog.
  g_World.Nation(0)->SetName("running");
  const int nations = ScenarioNationCount(1);
  CGameSelectDlg dlg(nullptr, g_World.NewRulerStore(), 1);
  int rows = 0;
  std::string createdName, nation1;
  int refusedAtNine = -1;
  HeadlessSchedule(10, [&] {
    CDialog* open = HeadlessFindDialog(CGameSelectDlg::kTemplate);
    ASSERT_NE(open, nullptr);
    rows = dlg.m_list.GetItemCount();
    createdName = dlg.m_list.GetItemText(0, 0);
    // The three created slots first, then the kings.
    const int first = kFirstScenarioRow;
    ClickCheckBox(dlg.m_list, first);
    ClickCheckBox(dlg.m_list, first + 1);
    nation1 = dlg.m_list.GetItemText(first, 1);
    // With the two rows above this makes eight checks, rows 3 to 10. Row 11 is the ninth and must
    // stay unchecked; it exists only with at least 12 rows, that is nine nations plus the three
    // created slots. With fewer, refusedAtNine stays -1 and is not tested.
    for (int r = first + 2; r < first + 8 && r < rows; ++r) ClickCheckBox(dlg.m_list, r);
    if (rows >= first + 9) {
      ClickCheckBox(dlg.m_list, first + 8);
      refusedAtNine = dlg.m_list.IsChecked(first + 8) ? 0 : 1;
    }
    for (int r = first + 2; r < first + 8 && r < rows; ++r) ClickCheckBox(dlg.m_list, r);  // unchecked again
    HeadlessClickControl(open, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), 1);
  EXPECT_EQ(rows, nations + 3);
  EXPECT_EQ(dlg.KingCount(), nations + 3);
  EXPECT_EQ(createdName, "신국왕");
  if (nations >= 9) {
    EXPECT_EQ(refusedAtNine, 1);
  }
  ASSERT_EQ(dlg.ChosenNations().size(), 2u);
  // The chosen nations are compared through the name in column 1 of the first checked row, which
  // ties the result to the row the player saw.
  EXPECT_STREQ(dlg.NationName(dlg.ChosenNations()[0]), nation1.c_str());
  EXPECT_STREQ(g_World.Nation(0)->Name(), "running");
  EXPECT_EQ(g_World.PlayerNationCount(), 0);
}

TEST_F(GameSelectTest, CreatedRowsComeFirstInEitherDirectionBySlot) {
  CGeneral created0, created1, king;
  created0.IdField() = CGameSelectDlg::kCreatedId;
  created1.IdField() = CGameSelectDlg::kCreatedId + 1;
  king.IdField() = 5;
  for (bool direction : {false, true}) {
    for (int column = 0; column < 4; ++column) {
      // A negative result puts the first argument first. The sign has to be the same for both
      // directions and all four columns: turning the sort order round may reorder the kings but
      // not move the created rows.
      EXPECT_LT(CEmperorListCtrl::CompareRows(&created0, &king, column, direction), 0);
      EXPECT_GT(CEmperorListCtrl::CompareRows(&king, &created1, column, direction), 0);
      EXPECT_LT(CEmperorListCtrl::CompareRows(&created0, &created1, column, direction), 0);
      EXPECT_GT(CEmperorListCtrl::CompareRows(&created1, &created0, column, direction), 0);
    }
  }
}

TEST_F(GameSelectTest, MoreKingsThanNationsStopAtTheNationCount) {
  // Every person of scenario 0 made a king: only N are read, the created slots follow at N.
  std::vector<u8> image;
  ASSERT_EQ(ReadScenarioImage(0, image), 2);
  const CScenarioLayout layout = ScenarioLayout(0);
  for (int i = 0; i < ScenarioPersonCount(0); ++i) {
    // A person record is 51 bytes and its kind lies in byte 44, so person 2 is changed at
    // layout.persons + 146.
    u8* kind = image.data() + layout.persons + static_cast<std::size_t>(i) * 51 + 44;
    // Only the low three bits are replaced, by 4; the upper five belong to other data and stay.
    // For example 0xAB becomes 0xA8 | 4 = 0xAC.
    kind[0] = static_cast<u8>((kind[0] & ~7u) | 4u);
  }
  ASSERT_TRUE(WriteFileReplacingAtPath(m_data + "/SceDat1.zd", image.data(), image.size()));
  CGameSelectDlg dlg(nullptr, g_World.NewRulerStore(), 0);
  // The rulers are loaded without DoModal, so the counts come from the data alone and no list
  // window is needed. The changed file must be written before this call.
  ASSERT_TRUE(dlg.LoadScenarioRulers());
  const int n = ScenarioNationCount(0);
  EXPECT_EQ(dlg.KingCount(), n + 3);
  for (int e = 0; e < 3; ++e) {
    EXPECT_TRUE(CGameSelectDlg::IsCreated(dlg.King(n + e)));
    // A created slot has the same index as king and as nation: with n = 12, slots 0 to 2 are 12,
    // 13 and 14.
    EXPECT_EQ(dlg.NationOfKing(dlg.King(n + e)), n + e);
  }
}

}  // namespace

namespace {

TEST_F(GameSelectTest, CityAtMapPointAtTheSquaresEdgesAndAClickOnTheMapChecksItsRuler) {
  CGameSelectDlg dlg(nullptr, g_World.NewRulerStore(), 0);
  int edgeHits = 0, outside = 0, expected = -2;
  bool checkedByMap = false;
  HeadlessSchedule(10, [&] {
    auto* open = dynamic_cast<CGameSelectDlg*>(HeadlessFindDialog(CGameSelectDlg::kTemplate));
    ASSERT_NE(open, nullptr);
    // The first placed and owned city of the scenario.
    int city = -1;
    for (int i = 0; i < dlg.CityCount() && city < 0; ++i)
      if (dlg.City(i)->IsPlaced() && dlg.City(i)->OwnerIndex() < 80) city = i;
    ASSERT_GE(city, 0);
    const CMapPoint p = dlg.City(city)->Position();
    // Map columns are two pixels wide and odd rows are shifted one pixel right: the point (20, 21)
    // gives left 41 and top 21. The square is 8 by 8 pixels, so it covers x 41 to 48 and y 21 to
    // 28, both ends included.
    const int left = 2 * p.x + (p.y & 1), top = p.y;
    for (const auto& [x, y] : {std::pair{left, top}, std::pair{left + 7, top}, std::pair{left, top + 7}, std::pair{left + 7, top + 7}})
      edgeHits += dlg.CityAtMapPoint(x, y) == city ? 1 : 0;
    // Just outside: another city or none, never this one.
    for (const auto& [x, y] : {std::pair{left - 1, top}, std::pair{left + 8, top}, std::pair{left, top - 1}, std::pair{left, top + 8}})
      outside += dlg.CityAtMapPoint(x, y) == city ? 1 : 0;
    // The row is looked up before the click, so the check is expected at the ruler of exactly this
    // city.
    expected = dlg.RowOfCity(city);
    POINT click{left + 3, top + 3};
    dlg.m_map.ClientToScreen(&click);
    HeadlessClick(click.x, click.y);
    HeadlessRunUntilIdle();
    checkedByMap = expected >= 0 && dlg.m_list.IsChecked(expected);
    dlg.EndDialog(0);
  });
  dlg.DoModal();
  EXPECT_EQ(edgeHits, 4);
  EXPECT_EQ(outside, 0);
  EXPECT_GE(expected, 0);
  EXPECT_TRUE(checkedByMap);
}

}  // namespace

namespace {

TEST_F(GameSelectTest, StartWithoutARowAsks192AndANoStaysInTheDialog) {
  CGameSelectDlg dlg(nullptr, g_World.NewRulerStore(), 2);
  bool stayed = false;
  HeadlessSchedule(10, [&] {
    CDialog* open = HeadlessFindDialog(CGameSelectDlg::kTemplate);
    ASSERT_NE(open, nullptr);
    // No row has been checked, so OK leads to the question instead of a start. Cancel below then
    // ends the dialog with 0.
    HeadlessClickControl(open, IDOK);
    HeadlessRunUntilIdle();
    stayed = HeadlessFindDialog(CGameSelectDlg::kTemplate) != nullptr;
    HeadlessClickControl(open, IDCANCEL);
  });
  // Without the main frame the question is written out and answered no.
  testing::internal::CaptureStderr();
  // The whole dialog has to run between the start of the capture and its reading, since the
  // question appears on stderr while DoModal is running.
  EXPECT_EQ(dlg.DoModal(), 0);
  const std::string asked = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(stayed);
  EXPECT_NE(asked.find(MessageText(192)), std::string::npos);
  EXPECT_TRUE(dlg.ChosenNations().empty());
}

}  // namespace
