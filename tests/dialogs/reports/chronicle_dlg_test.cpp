/*
 * Checks the chronicle window, the lines it shows, and the export of a nation's histories to a
 * text file. Events and reigns are put into the global world's store, which the tests share and
 * therefore clear. From there they pass through the line builder into the window, or through the
 * text writer into a file in the user's folder. The fixture replaces messages and the file chooser
 * with stubs, and Run drives the modal window from inside. The last tests cover failed writes and
 * the save dialog itself.
 */
#include "dialogs/reports/ChronicleDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/boxes/boxes_fixture.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/lists/ListBox.h"
#include "platform/window/Screen.h"
#include "platform/files/Files.h"
#include "platform/file_size_limit.h"
#include "res/Resource.h"
#include "tools/datagen/pictures/ReportWriter.h"
#include "world/World.h"
#include "world/nation/Nation.h"

namespace {

CChronicle& Store() { return g_World.Chronicle(); }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The date takes 12 bytes, the season padded with blanks. A second event of the same season gets
// 12 blanks instead, an empty line separates two years, and the unknown season 9 leaves its place
// blank.
TEST(ChronicleLines, DatesBlanksAndYearGaps) {
  CChronicle& c = Store();
  c.Clear();
  c.StoreEvent(1200, 1, kChronicleWorld, "가", 255);
  c.StoreEvent(1200, 1, kChronicleWorld, "나", 255);
  c.StoreEvent(1200, 2, kChronicleWorld, "다", 255);
  c.StoreEvent(1201, 0, kChronicleWorld, "라", 255);
  c.StoreEvent(1201, 9, kChronicleWorld, "마", 255);  // a season from a damaged save
  // A text that fills its field without a terminator ends at the field.
  CChronicleEvent* raw = c.Event(4);
  // Overwrites the whole field, terminator included, so only the field's size can end the text.
  std::memset(raw->TextField(), 'x', CChronicleEvent::kTextSize);
  CChronicleEventList events;
  c.CollectWorldEvents(events);
  std::vector<std::string> lines;
  BuildChronicleLines(events, &lines);
  const std::vector<std::string> expected = {
      "1200년 봄   가", std::string(12, ' ') + "나", "1200년 여름 다", "", "1201년 새봄 라",
      "1201년      " + std::string(CChronicleEvent::kTextSize, 'x')};
  EXPECT_EQ(lines, expected);
  // The vector still holds the lines from above, so this also shows that old lines are removed.
  BuildChronicleLines(CChronicleEventList{}, &lines);
  EXPECT_TRUE(lines.empty());
  c.Clear();
}

TEST(ChronicleFileName, CharactersNoFileNameHoldsBecomeUnderscores) {
  struct Case {
    const char* name;
    const char* file;
  } const cases[] = {{"고려", "고려#1.txt"}, {"a/b", "a_b#1.txt"}, {"..", "_..#1.txt"},
                     {"x:y*z?\"<>|\\", "x_y_z______#1.txt"}, {"", "_#1.txt"}};
  g_World.SetOption(kOptionScenario, 0);
  // The number in the name is the scenario option plus one: 0 gives #1, 2 gives #3. A name of dots
  // gets an underscore in front, and an empty one becomes a single underscore.
  for (const Case& c : cases) {
    g_World.Nation(3)->SetName(c.name);
    EXPECT_EQ(ChronicleFileName(g_World.Nation(3)), c.file) << c.name;
  }
  g_World.SetOption(kOptionScenario, 2);
  g_World.Nation(3)->SetName("몽골");
  EXPECT_EQ(ChronicleFileName(g_World.Nation(3)), "몽골#3.txt");
  // The world is shared with the other tests, so the option is put back.
  g_World.SetOption(kOptionScenario, 0);
}

// Messages are collected in s_messages and the file chooser always answers s_file. Both are static
// because the stubs are plain functions without a fixture object.
class ChronicleDlgTest : public BoxesTest {
 protected:
  static inline std::vector<std::string> s_messages;
  static inline std::string s_file = "out.txt";
  static int Record(const char* text, int, int) {
    s_messages.push_back(text);
    return 1;
  }
  static bool Choose(CWnd*, const std::string&, std::string* name) {
    *name = s_file;
    return true;
  }
  // The folder variables must be set before a window opens or a file is exported, since the
  // pictures are written to the same root that TARVAS3_DATA names.
  void SetUp() override {
    BoxesTest::SetUp();
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    setenv("TARVAS3_DATA", m_root.c_str(), 1);
    ASSERT_TRUE(WriteReportPictures(m_root));
    m_nation->SetName("고려");
    m_nation->CodeField() = 7;
    Store().Clear();
    s_messages.clear();
    g_GameMessageServices.m_showGameMessage = Record;
    g_ChronicleExportServices.m_chooseFile = Choose;
  }
  // Undoes what outlives the fixture: the export service, the shared store, the environment and
  // the files written under the root.
  void TearDown() override {
    ResetChronicleExportServices();
    Store().Clear();
    std::error_code ignored;
    std::filesystem::remove_all(m_root + "/tarvas3", ignored);
    unsetenv("XDG_DATA_HOME");
    unsetenv("TARVAS3_DATA");
    std::remove((m_root + "/CHRONICL.bmp").c_str());
    BoxesTest::TearDown();
  }
  // Reign i runs five years from 1190 + 5 * i, so the second lasts from 1195 to 1200. Numbering
  // starts at 0 on every call, so a second call adds reigns with repeated numbers. The summary has
  // two lines to exercise the line breaks of the export.
  void AddReigns(int count) {
    for (int i = 0; i < count; ++i) {
      CChronicleReign& r = Store().TakeReignSlot();
      r.NationCodeField() = m_nation->Code();
      r.ReignNumberField() = static_cast<u8>(i);
      r.SetName(i == 0 ? "태조" : i == 1 ? "혜종" : "정종");
      r.AccessionYearField() = static_cast<u16>(1190 + 5 * i);
      r.EndYearField() = static_cast<u16>(1195 + 5 * i);
      r.EndReasonField() = 1;
      r.SetSummary("첫줄\n둘째줄");
    }
  }
  // Opens the window, runs the action inside it, then closes it.
  void Run(const std::function<void(CChronicleDlg*)>& action) {
    CChronicleDlg dlg(m_nation, &m_frame);
    // Registered before DoModal, which blocks until the closing click at the end of this action.
    // An action that leaves early by a failed ASSERT returns only from itself, so the window is
    // still closed.
    WhenShown(IDD_CHRONICLE, [&action](CDialog* d) {
      action(static_cast<CChronicleDlg*>(d));
      HeadlessClickControl(d, IDC_CHRONICLE_CLOSE);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  // The idle run lets everything the click set off finish before the caller looks at the window.
  static void Click(CDialog* d, int id) {
    EXPECT_TRUE(HeadlessClickControl(d, static_cast<UINT>(id))) << id;
    HeadlessRunUntilIdle();
  }
  static CScrollBar* Scroll(CDialog* d) { return static_cast<CScrollBar*>(d->GetDlgItem(IDC_CHRONICLE_SCROLL)); }
};

// The window shows 23 lines, so with 24 the last position is 24 - 23 = 1. The bar's range is 0 to
// 23, and with a page of 23 its thumb also stops at 23 - 23 + 1 = 1.
TEST_F(ChronicleDlgTest, TwentyFourLinesScrollZeroToOneAndStop) {
  for (int i = 0; i < 24; ++i) Store().StoreEvent(1200, 1, kChronicleWorld, "사건", 255);
  Run([this](CChronicleDlg* d) {
    EXPECT_EQ(d->CurrentHistory(), 0);
    ASSERT_EQ(d->Lines().size(), 24u);
    int minimum = -1, maximum = -1;
    Scroll(d)->GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 23);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    Scroll(d)->GetScrollInfo(&info, SIF_ALL);
    EXPECT_EQ(info.nPage, 23u);
    struct Step {
      UINT code, pos;
      // Each entry gives the position expected after the message, so the order matters. The second
      // line down stops at 1, the thumb position 9 is cut to 1, and thumb tracking to 0 changes
      // nothing.
      int position;
    } const steps[] = {{SB_LINEDOWN, 0, 1}, {SB_LINEDOWN, 0, 1}, {SB_PAGEUP, 0, 0}, {SB_PAGEDOWN, 0, 1},
                       {SB_LINEUP, 0, 0},   {SB_THUMBPOSITION, 9, 1}, {SB_THUMBTRACK, 0, 1}, {SB_LINEUP, 0, 0}};
    for (const Step& s : steps) {
      d->SendMessage(WM_VSCROLL, MAKEWPARAM(s.code, s.pos), reinterpret_cast<LPARAM>(Scroll(d)->m_hWnd));
      EXPECT_EQ(d->Position(), s.position) << s.code;
    }
    EXPECT_TRUE(d->GetDlgItem(IDC_CHRONICLE_KINGS)->IsWindowVisible() == FALSE);  // no reign recorded
    // The empty war history: no lines, range 0..0.
    Click(d, IDC_CHRONICLE_FIRST + 2);
    EXPECT_EQ(d->CurrentHistory(), 2);
    EXPECT_TRUE(d->Lines().empty());
    Scroll(d)->GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(maximum, 0);
  });
}

TEST_F(ChronicleDlgTest, OneReignCannotPageAndThreeWrapAround) {
  AddReigns(1);
  Run([](CChronicleDlg* d) {
    EXPECT_TRUE(d->GetDlgItem(IDC_CHRONICLE_KINGS)->IsWindowVisible());
    Click(d, IDC_CHRONICLE_KINGS);
    EXPECT_EQ(d->CurrentHistory(), kChronicleKings);
    // With a single reign there is nowhere to page to. The kings' history is turned by buttons, so
    // the scroll bar is hidden.
    EXPECT_FALSE(d->GetDlgItem(IDC_CHRONICLE_NEXT)->IsWindowEnabled());
    EXPECT_FALSE(d->GetDlgItem(IDC_CHRONICLE_SCROLL)->IsWindowVisible());
    EXPECT_EQ(d->GetDlgItem(IDC_CHRONICLE_PAGE_NO)->GetWindowText(), "페이지 1/1");
  });
  // The store is not cleared in between, so these two join the first reign and make three.
  AddReigns(2);
  Run([this](CChronicleDlg* d) {
    EXPECT_EQ(d->ReignCount(), 3);
    Click(d, IDC_CHRONICLE_KINGS);
    EXPECT_TRUE(d->GetDlgItem(IDC_CHRONICLE_NEXT)->IsWindowEnabled());
    // Forward goes 1, 2 and back to 0; backward from 0 goes to 2, shown as page 3 of 3.
    const int steps[][2] = {{IDC_CHRONICLE_NEXT, 1}, {IDC_CHRONICLE_NEXT, 2}, {IDC_CHRONICLE_NEXT, 0},
                            {IDC_CHRONICLE_PREVIOUS, 2}};
    for (const auto& s : steps) {
      Click(d, s[0]);
      EXPECT_EQ(d->Position(), s[1]);
    }
    EXPECT_EQ(d->GetDlgItem(IDC_CHRONICLE_PAGE_NO)->GetWindowText(), "페이지 3/3");
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("chronicle_851_kings.bmp").c_str(), d->m_hWnd));
    // Going back to an event history must bring the scroll bar back.
    Click(d, IDC_CHRONICLE_FIRST);
    EXPECT_TRUE(d->GetDlgItem(IDC_CHRONICLE_SCROLL)->IsWindowVisible());
  });
}

TEST_F(ChronicleDlgTest, ScreenshotOfTheWorldHistory) {
  const char* texts[] = {"고려가 건국되었습니다", "몽골이 침공했습니다", "개경에 학교가 세워졌습니다"};
  // Thirty events, four to a year, fall in 1200 to 1207, enough to fill the window and show year
  // gaps; i % 6 runs through six seasons.
  for (int i = 0; i < 30; ++i)
    Store().StoreEvent(static_cast<u16>(1200 + i / 4), static_cast<u8>(i % 6), kChronicleWorld | kChronicleNation, texts[i % 3],
                       m_nation->Code());
  Run([this](CChronicleDlg* d) {
    EXPECT_EQ(d->GetWindowText(), "고려견문록");
    EXPECT_TRUE(d->GetDlgItem(IDC_CHRONICLE_EXPORT)->IsWindowVisible());
    EXPECT_TRUE(d->GetDlgItem(IDC_CHRONICLE_EXPORT)->IsWindowEnabled());
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("chronicle_851.bmp").c_str(), d->m_hWnd));
  });
}

// The text of a nation with two events and one reign, as the file holds it.
TEST_F(ChronicleDlgTest, TheExportWritesTheGoldenTextAndSaysSo) {
  // The kind bits decide the sections: the first event appears under world and nation, the second
  // under world and war, the third under culture alone. The heading of the kings is written even
  // without a reign.
  Store().StoreEvent(1200, 1, kChronicleWorld | kChronicleNation, "건국", m_nation->Code());
  Store().StoreEvent(1200, 1, kChronicleWorld | kChronicleWar, "전쟁", m_nation->Code());
  Store().StoreEvent(1201, 3, kChronicleCulture, "학교", m_nation->Code());
  std::string text;
  WriteChronicleText(Store(), m_nation, kChronicleAllHistories, &text);
  const std::string golden =
      "고려견문록\r\n"
      "          (시나리오 )\r\n"
      "\r\n세계사\r\n----------------------------------------\r\n"
      "1200년 봄     건국\r\n"
      "              전쟁\r\n"
      "\r\n자국사\r\n----------------------------------------\r\n"
      "1200년 봄     건국\r\n"
      "\r\n전쟁사\r\n----------------------------------------\r\n"
      "1200년 봄     전쟁\r\n"
      "\r\n문화사\r\n----------------------------------------\r\n"
      "1201년 늦여름   학교\r\n"
      "\r\n국왕사\r\n----------------------------------------\r\n";
  EXPECT_EQ(text, golden);
  std::string one;
  // A single history number gives the title lines and that one section, here the wars.
  WriteChronicleText(Store(), m_nation, 2, &one);
  EXPECT_EQ(one, "고려견문록\r\n          (시나리오 )\r\n\r\n전쟁사\r\n----------------------------------------\r\n"
                 "1200년 봄     전쟁\r\n");
  ASSERT_TRUE(ExportChronicle(Store(), &m_frame, m_nation, kChronicleAllHistories));
  // The name comes from the Choose stub and is placed in the user's folder. The file must match
  // the text byte for byte, including its CR LF line ends.
  EXPECT_EQ(ReadAll(GetUserFolder() + "/out.txt"), golden);
  EXPECT_EQ(s_messages, std::vector<std::string>{"텍스트 출력 종료"});
}

TEST_F(ChronicleDlgTest, AnExportOfNoEventsWritesTheFiveHeadersAndAReignBody) {
  AddReigns(1);
  std::string text;
  WriteChronicleText(Store(), m_nation, kChronicleAllHistories, &text);
  const CChronicleReign& r = *Store().Reign(0);
  // The expected body is built from the record's own texts with plain line feeds. The loop below
  // turns each into CR LF, as the writer does.
  std::string reign = std::string(r.Title()) + "\n\n\n\n" + r.EndLine() + "\n" + r.SuccessionLine() + "\n\n" +
                      r.SummaryForFile() + "\n\n";
  std::string crlf;
  for (char c : reign) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string dashes = "----------------------------------------\r\n";
  EXPECT_EQ(text, "고려견문록\r\n          (시나리오 )\r\n\r\n세계사\r\n" + dashes + "\r\n자국사\r\n" + dashes +
                      "\r\n전쟁사\r\n" + dashes + "\r\n문화사\r\n" + dashes + "\r\n국왕사\r\n" + dashes + crlf);
  // In the file, the summary's line break is preceded by two tabs.
  EXPECT_NE(text.find("첫줄\t\t\r\n둘째줄"), std::string::npos);
}

TEST_F(ChronicleDlgTest, AFailedExportKeepsTheOlderFileAndNamesThePath) {
  // Eighty letters alone exceed the 64 bytes allowed below, so the write must fail partway.
  Store().StoreEvent(1200, 1, kChronicleWorld, std::string(80, 'y').c_str(), 255);
  ASSERT_TRUE(MakeFolders(GetUserFolder()));
  const std::string path = GetUserFolder() + "/out.txt";
  std::ofstream(path, std::ios::binary) << "older";
  std::string shown;
  WhenShown(IDD_MESSAGE_BOX, [&shown](CDialog* d) {
    shown = d->GetDlgItem(IDC_STATIC) != nullptr ? "" : "";
    HeadlessKeyPress(VK_RETURN);
  });
  testing::internal::CaptureStderr();
  // Starts as true so that the check below can pass only through the call's own result.
  bool exported = true;
  {
    // The limit lasts only for this block; it must be gone before other files are written.
    CFileSizeLimit limit(64);  // the text is longer
    m_app.m_pMainWnd = nullptr;  // the box writes its text instead of showing it
    exported = ExportChronicle(Store(), nullptr, m_nation, kChronicleAllHistories);
    m_app.m_pMainWnd = &m_frame;
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(exported);
  EXPECT_NE(err.find(path), std::string::npos) << err;
  // The failed export must leave the earlier contents as they were, neither shortened nor partly
  // overwritten.
  EXPECT_EQ(ReadAll(path), "older");
  EXPECT_TRUE(s_messages.empty());  // no end notice
  // The user's folder replaced by a file: nothing can be written there at all.
  std::error_code ignored;
  std::filesystem::remove_all(GetUserFolder(), ignored);
  // A plain file now has the folder's name, so no file can be opened beneath it.
  std::ofstream(GetUserFolder(), std::ios::binary) << "x";
  testing::internal::CaptureStderr();
  m_app.m_pMainWnd = nullptr;
  EXPECT_FALSE(ExportChronicle(Store(), nullptr, m_nation, kChronicleAllHistories));
  m_app.m_pMainWnd = &m_frame;
  EXPECT_NE(testing::internal::GetCapturedStderr().find("が開けません"), std::string::npos);
  // Removes the blocking file so that the folder can be made again.
  std::remove(GetUserFolder().c_str());
}

TEST_F(ChronicleDlgTest, TheFileDialogOffersTheNameAndListsTheTexts) {
  // Takes out the Choose stub set by SetUp, so the export services are the default ones here.
  ResetChronicleExportServices();
  ASSERT_TRUE(MakeFolders(GetUserFolder()));
  // Two files are made but only the .txt may be listed, hence the count of one below.
  std::ofstream(GetUserFolder() + "/old.txt") << "1";
  std::ofstream(GetUserFolder() + "/save.zd") << "1";
  std::string name;
  WhenShown(IDD_CHRONICLE_SAVE, [this](CDialog* d) {
    EXPECT_EQ(d->GetDlgItem(IDC_SAVE_NAME)->GetWindowText(), "고려#1.txt");
    auto* files = static_cast<CListBox*>(d->GetDlgItem(IDC_SAVE_FILES));
    ASSERT_EQ(files->GetCount(), 1);
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("chronicle_save_853.bmp").c_str(), d->m_hWnd));
    // A path is refused and the dialog stays; a bare name without extension gets ".txt".
    d->SetDlgItemText(IDC_SAVE_NAME, "../x.txt");
    HeadlessClickControl(d, IDOK);
    // The check is delayed so that the refused name is dealt with first. Finding the same dialog
    // shows it stayed open, and only then is a good name entered.
    HeadlessSchedule(50, [d] {
      EXPECT_EQ(HeadlessFindDialog(IDD_CHRONICLE_SAVE), d);
      d->SetDlgItemText(IDC_SAVE_NAME, "new");
      HeadlessClickControl(d, IDOK);
    });
  });
  EXPECT_TRUE(RunChronicleSaveDialog(&m_frame, ChronicleFileName(m_nation), &name));
  EXPECT_EQ(name, "new.txt");
  // The single message is the refusal of the path; accepting "new" adds none.
  EXPECT_EQ(s_messages.size(), 1u);
  // An existing file is replaced only when the player says so.
  static int asked = 0;
  // Answers no each time and counts the question. The counter is static because the function has
  // no captures.
  g_GameMessageServices.m_askYesNo = [](const char*) {
    ++asked;
    return false;
  };
  WhenShown(IDD_CHRONICLE_SAVE, [](CDialog* d) {
    d->SetDlgItemText(IDC_SAVE_NAME, "old.txt");
    HeadlessClickControl(d, IDOK);
    // After the no, the dialog is still open and has to be cancelled, or the call below would
    // never return. The cancel makes its result false.
    HeadlessSchedule(50, [d] { HeadlessClickControl(d, IDCANCEL); });
  });
  EXPECT_FALSE(RunChronicleSaveDialog(&m_frame, "x.txt", &name));
  EXPECT_EQ(asked, 1);
}

}  // namespace
