// The wrappers and the launchers: answers, the minimised rule, the notices of empty lists and
// the texts the wrappers build.
#include <cstring>
#include <string>
#include <vector>

#include "app/boxes/MessageBoxDlg.h"
#include "app/boxes/boxes_fixture.h"
#include "res/Resource.h"
#include "units/army/ArmyUnit.h"
#include "world/Lists.h"
#include "world/text/Text.h"

namespace {

// Records what the launchers would have shown, so that their texts and answers can be checked
// without opening a box. A test puts Record or a lambda into g_GameMessageServices, calls a
// launcher and reads s_shown. Other tests leave the services alone and answer the real dialogs
// through WhenShown. The record is shared by the tests and has to be emptied before each one.
struct ShownBox {
  std::string text;
  int kind;
};
std::vector<ShownBox> s_shown;

// Answers 1, the value of IDOK, so the launcher goes on as if the box had been shown and closed.
int Record(const char* text, int kind, int) {
  s_shown.push_back({text, kind});
  return 1;
}

class LaunchersTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    s_shown.clear();
  }
};

// Every character of the text is whole.
bool WholeCharacters(const std::string& text) {
  // A lead byte takes the next byte with it, and a lead byte with nothing after it is half a
  // character. An \"a\" and one two-byte character pass at 3 bytes and fail when cut to 2.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (IsLeadByte(static_cast<u8>(text[i]))) {
      if (i + 1 >= text.size()) return false;
      ++i;
    }
  return true;
}

// The answer is true only for the first button: the No button and Escape are both false, as Escape
// is for OK and Cancel.
TEST_F(LaunchersTest, NoAndEscapeAreBothNo) {
  WhenShown(IDD_MESSAGE_BOX, [](CDialog* dlg) { HeadlessClickControl(dlg, IDC_MESSAGE_BUTTON2); });
  EXPECT_FALSE(GameAskYesNo("%s?", "전쟁"));
  WhenShown(IDD_MESSAGE_BOX, [](CDialog*) { HeadlessKeyPress(VK_ESCAPE); });
  EXPECT_FALSE(GameAskYesNo("전쟁?"));
  WhenShown(IDD_MESSAGE_BOX, [](CDialog* dlg) { HeadlessClickControl(dlg, IDC_MESSAGE_BUTTON1); });
  EXPECT_TRUE(GameAskYesNo("전쟁?"));
  WhenShown(IDD_MESSAGE_BOX, [](CDialog*) { HeadlessKeyPress(VK_ESCAPE); });
  EXPECT_FALSE(GameAskOkCancel("실행?"));
  WhenShown(IDD_MESSAGE_BOX, [](CDialog* dlg) { HeadlessClickControl(dlg, IDC_MESSAGE_BUTTON1); });
  EXPECT_TRUE(GameAskRetryCancel("다시?"));
}

TEST_F(LaunchersTest, MinimisedTheFrameTakesInformingBoxesAtOnceButStillAsks) {
  m_frame.ShowWindow(SW_MINIMIZE);
  HeadlessRunUntilIdle();
  ASSERT_TRUE(GameMainFrameMinimised());
  bool opened = false;
  // Only 5 retries: the looks are over after about 60 ms, within the 200 ms advanced below. With
  // the default 200 this watcher would live for two seconds and could close the question box of
  // the second half.
  WhenShown(IDD_MESSAGE_BOX, [&opened](CDialog* dlg) {
    opened = true;
    dlg->EndDialog(IDOK);
  }, 5);
  const DWORD start = GetTickCount();
  EXPECT_EQ(GameMessage("알림"), 1);
  EXPECT_EQ(GameMessageOk("알림"), 1);
  EXPECT_EQ(ShowGameMessage("알림", 6, -1), 1);
  // The virtual clock moves while a modal loop waits, so no elapsed time means that none of the
  // three calls waited for a box.
  EXPECT_EQ(GetTickCount() - start, 0u);
  HeadlessAdvanceClock(200);
  EXPECT_FALSE(opened);
  bool asked = false;
  WhenShown(IDD_MESSAGE_BOX, [&asked](CDialog* dlg) {
    asked = true;
    HeadlessClickControl(dlg, IDC_MESSAGE_BUTTON1);
  });
  EXPECT_TRUE(GameAskYesNo("묻기"));
  EXPECT_TRUE(asked);
}

// Nothing is scheduled to close a box here, so a call that opened a waiting one would not come
// back. Each question gives the Escape result of its kind: Cancel for 3, Ignore for 2, No for 4.
TEST_F(LaunchersTest, WithoutAMainFrameABoxInformsAtOnceAndAQuestionTakesItsEscapeAnswer) {
  m_app.m_pMainWnd = nullptr;
  EXPECT_EQ(GameMessage("알림"), 1);
  EXPECT_EQ(GameMessageWait("알림"), 1);
  EXPECT_FALSE(GameAskYesNo("묻기"));
  EXPECT_EQ(ShowGameMessage("q", 3, -1), IDCANCEL);
  EXPECT_EQ(ShowGameMessage("q", 2, -1), IDIGNORE);
  EXPECT_EQ(ShowPersonMessage(m_king, "q", 4, -1), IDNO);
  EXPECT_EQ(ShowConsortMessage(nullptr, "q", 8, -1), 1);
}

TEST_F(LaunchersTest, EmptyListsShowTheirNoticesAndChooseNothing) {
  g_GameMessageServices.m_showGameMessage = Record;
  CCityList cities;
  CNationList nations;
  CUnitList units;
  CGeneralList generals;
  CDaughterList daughters;
  EXPECT_EQ(ChooseCity(cities, nullptr, "목표", 0, true), nullptr);
  EXPECT_EQ(ChooseNation(nations, "목표", nullptr, false), nullptr);
  EXPECT_EQ(ShowNationList(nations, nullptr, true), nullptr);
  EXPECT_EQ(ShowUnitChoiceDialog(units, true), nullptr);
  EXPECT_EQ(ShowGeneralList(generals, true, 0), nullptr);
  EXPECT_EQ(ShowDaughterList(daughters, true), nullptr);
  // The seventh call adds no notice. Seven launchers answer null, but only six texts are expected,
  // ending with the daughters'.
  EXPECT_EQ(ChooseUnitFromList(units, true), nullptr);
  const char* const expected[] = {"도시가 없습니다.", "국가가 없습니다", "국가가 없습니다", "유닛이 없습니다.",
                                  "장군이 없습니다", "공주가 없습니다"};
  // A fatal check, because the loop indexes expected by the number of boxes shown.
  ASSERT_EQ(s_shown.size(), std::size(expected));
  for (std::size_t i = 0; i < s_shown.size(); ++i) {
    EXPECT_EQ(s_shown[i].text, expected[i]);
    EXPECT_EQ(s_shown[i].kind, 8);
  }
}

TEST_F(LaunchersTest, OneUnitIsChosenWithoutADialog) {
  // Static because the hook's lambda captures nothing, and set to 0 by hand because a static keeps
  // its count if the test is repeated.
  static int s_dialogs;
  s_dialogs = 0;
  g_GameMessageServices.m_unitChoice = [](CUnitList& list, bool) -> CUnit* {
    ++s_dialogs;
    // Picks the second unit, so the last result can come only from the hook and not from a rule
    // that takes the first.
    return list.GetAt(1);
  };
  CUnitList units;
  units.AddTail(g_World.ArmyUnit(0));
  EXPECT_EQ(ChooseUnitFromList(units, true), g_World.ArmyUnit(0));
  EXPECT_EQ(s_dialogs, 0);
  units.AddTail(g_World.ArmyUnit(1));
  EXPECT_EQ(ChooseUnitFromList(units, true), g_World.ArmyUnit(1));
  EXPECT_EQ(s_dialogs, 1);
}

TEST_F(LaunchersTest, ATextWithoutArgumentsIsShownAsItStands) {
  g_GameMessageServices.m_showGameMessage = Record;
  // Without arguments the percent signs are plain text. With an argument the same launcher
  // formats, and %% becomes a single percent sign.
  GameMessage("금 100%를 %s 바칩니다 %d");
  GameMessage("%d%%", 50);
  ASSERT_EQ(s_shown.size(), 2u);
  EXPECT_EQ(s_shown[0].text, "금 100%를 %s 바칩니다 %d");
  EXPECT_EQ(s_shown[1].text, "50%");
}

TEST_F(LaunchersTest, ALongTextIsCutBetweenCharactersAt255Bytes) {
  g_GameMessageServices.m_showGameMessage = Record;
  std::string hangul = "a";  // the 256th byte would be the first half of a character
  while (hangul.size() < 400) hangul += "가";
  // The literal text, the formatted text and one built from two strings must all obey the same
  // limit. One byte and 127 two-byte characters make exactly 255.
  GameMessage(hangul.c_str());
  GameMessage("%s", hangul.c_str());
  GameMessageOk("%s%s", hangul.c_str(), hangul.c_str());
  ASSERT_EQ(s_shown.size(), 3u);
  for (const ShownBox& s : s_shown) {
    EXPECT_EQ(s.text.size(), 255u);
    EXPECT_TRUE(WholeCharacters(s.text));
    EXPECT_EQ(s.text, hangul.substr(0, 255));
  }
  std::string even = "가";
  while (even.size() < 400) even += "가";
  GameMessage(even.c_str());
  // With two-byte characters alone, 255 would split the 128th, so the cut falls back to 127 * 2 =
  // 254.
  EXPECT_EQ(s_shown.back().text.size(), 254u);
  EXPECT_TRUE(WholeCharacters(s_shown.back().text));
}

TEST_F(LaunchersTest, BoxesOpenedFromADisabledFrameGoOverItsLastPopup) {
  EXPECT_EQ(GameDialogParent(), &m_frame);
  // Kind 7 does not close by itself, so the box is still up when the lambda looks for the parent
  // and ends it.
  CMessageBoxDlg outer("outer", 7, -1, &m_frame);
  CWnd* parentOfInner = nullptr;
  WhenShown(IDD_MESSAGE_BOX, [&](CDialog* dlg) {
    parentOfInner = GameDialogParent();
    EXPECT_EQ(parentOfInner, dlg);
    dlg->EndDialog(IDOK);
  });
  outer.DoModal();
  EXPECT_NE(parentOfInner, nullptr);
}

TEST_F(LaunchersTest, TheEducationLeftToChanceIsAnnouncedWithMessage239) {
  // The prefix W: shows that the mother was passed along as the speaker, which the text alone
  // would not tell.
  g_GameMessageServices.m_portraitMessage = [](CGeneral*, CWife* consort, CDaughter*, const char* text, int kind,
                                               int) {
    s_shown.push_back({std::string(consort ? "W:" : "") + text, kind});
    return 1;
  };
  // A policy of 0 leaves the education to chance and brings the announcement. The second call,
  // with policy 1, must add nothing, so the count stays at 1.
  g_GameMessageServices.m_educationPolicy = [](CGeneral*, CWife*) { return 0; };
  CWife* mother = g_World.Wife(0);
  mother->Clear();
  mother->SetHusband(m_king->Index());
  CGeneral* child = g_World.General(5);
  child->SetName("아들");
  AskEducationPolicy(child, mother);
  ASSERT_EQ(s_shown.size(), 1u);
  EXPECT_EQ(s_shown[0].text, "W:M239");
  EXPECT_EQ(s_shown[0].kind, 0);
  g_GameMessageServices.m_educationPolicy = [](CGeneral*, CWife*) { return 1; };
  AskEducationPolicy(child, mother);
  EXPECT_EQ(s_shown.size(), 1u);
}

}  // namespace
