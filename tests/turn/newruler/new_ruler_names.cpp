// The name entry of a created ruler's parts and of a person of the running game: the conflict
// tests against the world and the store, the cut at a whole character, the empty text, "임의".
#include <cstring>
#include <string>

#include "app/boxes/boxes_fixture.h"
#include "platform/controls/Edit.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "turn/newruler/NewRulerNameDlg.h"
#include "turn/newruler/NewRulerStore.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// Holds the text of the messages the game would have put on screen; a test clears it just before
// it runs a dialog.
std::string g_shown;
// Stands in for the game's message box: the text is appended, so several messages stay readable in
// order, and 1 comes back at once without opening a window.
int RecordMessage(const char* text, int, int) {
  g_shown += text;
  return 1;
}

// Fills the world and the store with known names, so each conflict rule has one name that must
// trigger it and near misses that must not.
class NewRulerNamesTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    std::string error;
    ASSERT_TRUE(CNameFileWriter().Write(m_folder.c_str(), &error)) << error;
    LoadNumberedMessages({9120, 9121});
    m_store.Init();
    // Entry 0 is selected while the names below go to entries 1 and 2, so a clash with them is one
    // with another created ruler.
    m_store.Select(0);
    m_nation->SetName("고려");
    // A fallen nation's name and a city not on the map.
    g_World.Nation(5)->SetName("발해");
    g_World.City(7)->SetName("옛터");
    g_World.City(7)->Position() = CMapPoint(-1, -1);
    // A free person record that still carries a name.
    g_World.General(300)->SetName("무명");
    m_store.Nation(2)->SetName("신라");
    m_store.City(1)->SetName("서라벌");
    m_store.General(2, 0)->SetName("김유신");
  }
  void TearDown() override {
    std::remove((m_folder + "/NewName.zd").c_str());
    BoxesTest::TearDown();
  }
  // Asks the dialog's own check without opening the window; an empty answer means the name may be
  // used.
  std::string Refusal(int kind, const char* label, const char* text) {
    CNewRulerNameDlg dlg(kind, &m_store, label, "８", nullptr);
    return dlg.Refusal(text);
  }
  CNewRulerStore m_store;
};

// Each kind is compared with its own sort of name: "고려" is refused to a nation yet free for a
// city. Kinds 2 and 3 share the names of persons, so "김유신" is refused to both.
TEST_F(NewRulerNamesTest, ConflictsAgainstTheWorldAndTheStore) {
  struct Case {
    int kind;
    const char* text;
    bool refused;
  };
  const Case cases[] = {
      {0, "고려", true},    {0, "발해", false},  {0, "신라", true},   {0, "개경", false},
      {1, "개경", true},    {1, "옛터", false},  {1, "서라벌", true}, {1, "고려", false},
      {2, "국왕", true},    {2, "무명", true},   {2, "김유신", true}, {3, "김유신", true},
      {3, "을지문덕", false},
  };
  for (const Case& c : cases) EXPECT_EQ(!Refusal(c.kind, "도시", c.text).empty(), c.refused) << c.kind << " " << c.text;
  // The label given to the dialog is put before "이름" in both lines of the message.
  EXPECT_EQ(Refusal(1, "도시", "개경"), "그 도시이름은 이미 사용중이니\n다른 도시이름을 쓰십시오.");
}

// The limit depends on the kind: 18 bytes for 0, 20 for 1, 16 for 2, with two bytes to a Korean
// character. "a" and eight characters make 17, and a cut at 16 would halve the last one, so 15
// bytes remain.
TEST_F(NewRulerNamesTest, LongTextIsCutAtAWholeCharacter) {
  struct Case {
    int kind;
    const char* text;
    const char* cut;
  };
  const Case cases[] = {
      {2, "가나다라마바사아자차", "가나다라마바사아"},      // 20 bytes to 16
      {2, "a가나다라마바사아", "a가나다라마바사"},          // 17 bytes: the ninth character not split
      {0, "a가나다라마바사아자차", "a가나다라마바사아"},    // 18
      {1, "가나다라마바사아자차카", "가나다라마바사아자차"},  // 20
      {3, "짧은", "짧은"},
  };
  for (const Case& c : cases) EXPECT_EQ(CNewRulerNameDlg::CutName(c.kind, c.text), c.cut) << c.text;
}

TEST_F(NewRulerNamesTest, EmptyCancelsARefusalStaysAFreeNameEnds) {
  CNewRulerNameDlg empty(CNewRulerNameDlg::kKing, &m_store, "신국왕", "８", nullptr, &m_frame);
  // Queued before DoModal, which does not return until the dialog has ended.
  WhenShown(IDD_NAME_ENTRY, [](CDialog* d) { HeadlessClickControl(d, IDOK); });
  EXPECT_EQ(empty.DoModal(), IDCANCEL);

  CNewRulerNameDlg dlg(CNewRulerNameDlg::kKing, &m_store, "신국왕", "８", nullptr, &m_frame);
  bool stayed = false;
  WhenShown(IDD_NAME_ENTRY, [&stayed](CDialog* d) {
    // Raised so that the edit's own limit cannot be what shortens the 20-byte name below.
    d->SendDlgItemMessage(IDC_NAME_EDIT, EM_LIMITTEXT, 64, 0);
    d->SetDlgItemText(IDC_NAME_EDIT, "김유신");
    HeadlessClickControl(d, IDOK);
    // Looks again after the refusal: the same dialog must still be open, and only then is a free
    // name entered, which ends it.
    HeadlessSchedule(100, [&stayed, d] {
      stayed = HeadlessFindDialog(IDD_NAME_ENTRY) == d;
      d->SetDlgItemText(IDC_NAME_EDIT, "가나다라마바사아자차");
      HeadlessClickControl(d, IDOK);
    });
  });
  g_shown.clear();
  g_GameMessageServices.m_showGameMessage = RecordMessage;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ResetGameMessageServices();
  EXPECT_TRUE(stayed);
  EXPECT_NE(g_shown.find("다른 신국왕이름을 쓰십시오."), std::string::npos);
  EXPECT_STREQ(dlg.Name(), "가나다라마바사아");
}

TEST_F(NewRulerNamesTest, RandomNamesTheRecordThenLeavesItEmpty) {
  // Covers the early way out: with a null store there is no record to draw a name for.
  CNewRulerNameDlg none(CNewRulerNameDlg::kNation, nullptr, "국", "９", nullptr);
  EXPECT_EQ(none.RandomName(), "");  // without a store nothing
  m_store.City(0)->Position() = CMapPoint(40, 40);
  m_store.King(0)->OriginAreaField() = 0;
  SeedRandom(4);
  CNewRulerNameDlg city(CNewRulerNameDlg::kCity, &m_store, "도시", "１０", nullptr);
  EXPECT_FALSE(city.RandomName().empty());
  // The drawn name reaches the caller only as the return value; the record itself must be nameless
  // afterwards.
  EXPECT_STREQ(m_store.City(0)->Name(), "");
  CNewRulerNameDlg king(CNewRulerNameDlg::kKing, &m_store, "신국왕", "８", nullptr);
  EXPECT_FALSE(king.RandomName().empty());
  EXPECT_STREQ(m_store.King(0)->Name(), "");
}

TEST_F(NewRulerNamesTest, TheEventDialogTakesItsOwnNameAndRefusesAnothers) {
  CGeneral* person = g_World.General(5);
  person->SetName("장비");
  CGeneralNameDlg dlg(person, &m_frame);
  // The person already bears this name, so the comparison has to pass over his own record, while
  // "국왕" belongs to someone else.
  EXPECT_TRUE(dlg.Accepts("장비"));
  EXPECT_FALSE(dlg.Accepts("국왕"));
  EXPECT_FALSE(dlg.Accepts(""));
  bool stayed = false;
  WhenShown(IDD_GENERAL_NAME, [&stayed](CDialog* d) {
    HeadlessClickControl(d, IDOK);  // empty: ignored
    HeadlessKeyPress(VK_ESCAPE);    // no cancel
    HeadlessSchedule(100, [&stayed, d] {
      stayed = HeadlessFindDialog(IDD_GENERAL_NAME) == d;
      d->SetDlgItemText(IDC_NAME_EDIT, "장비");
      HeadlessClickControl(d, IDOK);
    });
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(stayed);
  EXPECT_STREQ(person->Name(), "장비");
}

TEST_F(NewRulerNamesTest, ScreenshotOfTheNameEntry) {
  CNewRulerNameDlg dlg(CNewRulerNameDlg::kCity, &m_store, "도시", "１０", nullptr, &m_frame);
  WhenShown(IDD_NAME_ENTRY, [this](CDialog* d) {
    // The text is typed at no particular control, so this also proves that the edit has the focus
    // when the dialog opens.
    HeadlessTypeText("한양");
    HeadlessSchedule(20, [this, d] {
      EXPECT_TRUE(SaveScreenshot(ScreenshotPath("name_entry_831.bmp").c_str(), d->m_hWnd));
      HeadlessClickControl(d, IDOK);
    });
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.Name(), "한양");
}

}  // namespace
