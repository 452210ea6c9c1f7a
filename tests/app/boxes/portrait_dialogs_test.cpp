// The portrait dialogs: the name checks, the objection, the prisoner's refusal, the keys that
// do nothing, the education left to chance; a screenshot of the name entry with Hangul typed.
#include <cstring>
#include <string>
#include <vector>

#include "app/boxes/PortraitDialogs.h"
#include "app/boxes/boxes_fixture.h"
#include "app/frame/PhaseDialogs.h"
#include "platform/controls/Edit.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "world/text/Text.h"

namespace {

// Runs the name entry, prisoner, recruit, education and tutorial dialogs over a small court that
// SetUp builds from the fixture's king, city and enemy. The rule tests call a dialog object's
// methods without opening a window. The others register a script with WhenShown and then open the
// modal dialog; that call blocks until the script presses the button or key that ends it, so the
// script has to be in place first. Results are read from the return code and from the world's
// records, which the dialogs change in place.
class PortraitDialogsTest : public BoxesTest {
 protected:
  // The base set-up comes first, because the helpers below use its m_city, m_king and m_folder. A
  // failed write of the name file ends the set-up, and the test body is then skipped.
  void SetUp() override {
    BoxesTest::SetUp();
    std::string error;
    ASSERT_TRUE(CNameFileWriter().Write(m_folder.c_str(), &error)) << error;
    g_World.ResetWives(0);
    g_World.ResetDaughters(0);
    m_general = MakeGeneral(2, m_city);
    m_general->SetName("장수");
    // The king's wife and a second consort, the general's wife, the enemy king's wife.
    m_queen = Consort(0, m_king, "왕비");
    Consort(1, m_king, "후궁");
    Consort(2, m_general, "장수부인");
    m_enemyQueen = Consort(3, g_World.General(1), "적비");
    // The consorts have to exist before their daughters, since a daughter's record stores her
    // mother's index.
    Daughter(1, m_queen, "첫공주");
    Daughter(2, m_enemyQueen, "적공주");
    m_newborn = Daughter(0, m_queen, "");
    // The elder son and the newborn one.
    m_elder = Son(11, 1180, "형");
    m_son = Son(10, 1199, "");
  }
  void TearDown() override {
    std::remove((m_folder + "/NewName.zd").c_str());
    BoxesTest::TearDown();
  }

  // Refills slot i of the world's wife table and returns a pointer into that table, so the caller
  // owns nothing. The marriage is written on the wife's side; the husband's record is not touched.
  static CWife* Consort(u8 i, CGeneral* husband, const char* name) {
    CWife* w = g_World.Wife(i);
    w->Clear();
    w->SetHusband(husband->Index());
    w->StateAssign(CWife::kStateMarried);
    w->SetOriginArea(0);
    w->SetName(name);
    return w;
  }
  // Ties the girl to a family through her mother's index alone: "첫공주" belongs to the king because
  // m_queen is his wife.
  static CDaughter* Daughter(u8 i, CWife* mother, const char* name) {
    CDaughter* d = g_World.Daughter(i);
    d->Clear();
    d->SetMother(mother->Index());
    d->StateAssign(CDaughter::kStateChild);
    d->SetName(name);
    return d;
  }
  // A son lives in the general table as a record of the child kind. The father is m_king in each
  // case, which is why this helper is not static like the two above.
  CGeneral* Son(u16 i, u16 born, const char* name) {
    CGeneral* p = g_World.General(i);
    p->Reset();
    p->KindAssign(CGeneral::kKindChild);
    p->FatherField() = m_king->Index();
    p->SetOriginArea(0);
    p->SetBirthYear(born);
    p->SetName(name);
    return p;
  }
  // The first seed whose draws of Random(100) fall below the bounds, in turn (-bound: at or
  // above it).
  static u32 SeedDrawing(std::vector<int> bounds) {
    // The search has no upper end, so the bounds must be reachable: a bound of -100 would reject
    // every draw below 100 and never return.
    for (u32 seed = 1;; ++seed) {
      SeedRandom(seed);
      bool all = true;
      for (int b : bounds) {
        const int r = Random(100);
        // With 50 a draw of 50 or more rejects the seed; with -12 a draw of 11 or less does.
        if (b > 0 ? r >= b : r < -b) all = false;
      }
      // The search has already used up this seed's draws, so a caller must pass the result to
      // SeedRandom again before the code under test draws.
      if (all) return seed;
    }
  }

  CGeneral* m_general = nullptr;
  CWife* m_queen = nullptr;
  CWife* m_enemyQueen = nullptr;
  CDaughter* m_newborn = nullptr;
  CGeneral* m_elder = nullptr;
  CGeneral* m_son = nullptr;
};

// The kind is also the index into the test's dialogs array, and message 0 means that the name is
// accepted.
struct NameCase {
  int kind;
  const char* name;
  int message;
};

TEST_F(PortraitDialogsTest, NamesAreAnsweredByKind) {
  CCity* newCity = g_World.City(5);
  CNameEntryDlg byGeneral(newCity, m_general);
  CNameEntryDlg byKing(newCity, m_king);
  CNameEntryDlg son(m_son, m_queen);
  CNameEntryDlg daughter(m_newborn, m_queen);
  // The order matters: the position of each dialog must equal its NamingKind, as the next loop
  // checks, or the cases would be put to the wrong dialog.
  CNameEntryDlg* dialogs[] = {&byGeneral, &byKing, &son, &daughter};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(dialogs[k]->NamingKind(), k);
  // The same name gets another answer by kind: "개경" is 213 when the general names the city and 211
  // when the king does. For a son the answer tells whose name is taken: 222 the king's, 221 the
  // brother's, 223 the general's, 224 the enemy king's.
  const NameCase cases[] = {
      {0, "", 216},       {0, "개경", 213},       {0, "대도", 214},   {0, "새도시", 0},
      {1, "", 215},       {1, "개경", 211},       {1, "대도", 212},   {1, "새도시", 0},
      {2, "", 230},       {2, "국왕", 222},       {2, "형", 221},     {2, "장수", 223},
      {2, "적왕", 224},   {2, "새아들", 0},
      {3, "", 230},       {3, "왕비", 226},       {3, "후궁", 229},   {3, "장수부인", 227},
      {3, "적비", 228},   {3, "첫공주", 225},     {3, "적공주", 228}, {3, "새공주", 0},
  };
  for (const NameCase& c : cases) EXPECT_EQ(dialogs[c.kind]->CheckName(c.name), c.message) << c.kind << " " << c.name;
  EXPECT_EQ(byGeneral.AnswerText(214, "대도"), "M214");
}

TEST_F(PortraitDialogsTest, AGeneralObjectsWithHalfTheChanceEachTimeTheKingNever) {
  CCity* newCity = g_World.City(5);
  CNameEntryDlg byGeneral(newCity, m_general);
  EXPECT_EQ(byGeneral.ObjectionChance(), 50);
  // The seed gives a first draw below 50 and a second below 25, so both proposals meet an
  // objection.
  SeedRandom(SeedDrawing({50, 25}));
  std::string name = "x";
  EXPECT_EQ(byGeneral.ProposeName(&name), 210);
  EXPECT_EQ(byGeneral.ObjectionChance(), 25);
  EXPECT_EQ(byGeneral.ProposeName(&name), 210);
  // Halving is done in whole numbers: 50, 25, then 12.
  EXPECT_EQ(byGeneral.ObjectionChance(), 12);
  // An objection leaves the caller's string as it was.
  EXPECT_EQ(name, "x");
  // A draw of 12 or more: a name is proposed and the objection is over.
  SeedRandom(SeedDrawing({-12}));
  EXPECT_EQ(byGeneral.ProposeName(&name), 209);
  // Once a name has been proposed the chance is 0, so later proposals by this dialog cannot be
  // refused.
  EXPECT_EQ(byGeneral.ObjectionChance(), 0);
  EXPECT_FALSE(name.empty());
  EXPECT_STREQ(newCity->Name(), "");  // the record gets it only through "결정"
  // A draw of 49 would be an objection of a general; the king takes the name.
  CNameEntryDlg byKing(newCity, m_king);
  EXPECT_EQ(byKing.ObjectionChance(), 0);
  // Twenty draws without a chosen seed: at a chance of 0 the answer must not depend on the random
  // numbers.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(byKing.ProposeName(&name), 208);
  CNameEntryDlg son(m_son, m_queen);
  SeedRandom(SeedDrawing({50}));
  // The draw is below 50, which made the general object above, yet the son's dialog still proposes
  // a name and answers 220.
  EXPECT_EQ(son.ProposeName(&name), 220);
}

TEST_F(PortraitDialogsTest, ANameIsCutToTheFieldBetweenCharacters) {
  CNameEntryDlg son(m_son, m_queen);
  EXPECT_EQ(son.NameLimit(), 16);
  CNameEntryDlg city(g_World.City(5), m_king);
  EXPECT_EQ(city.NameLimit(), 20);
  // 24 bytes typed with the edit's limit lifted: 17 would split the ninth character.
  WhenShown(IDD_PORTRAIT_NAME, [](CDialog* dlg) {
    // The edit would otherwise stop the text at its own limit, and the cut made by the dialog
    // would not be tested.
    dlg->SendDlgItemMessage(IDC_NAME_EDIT, EM_LIMITTEXT, 64, 0);
    dlg->SetDlgItemText(IDC_NAME_EDIT, "a가나다라마바사아자차카");
    HeadlessClickControl(dlg, IDOK);
  });
  EXPECT_EQ(son.DoModal(), IDOK);
  EXPECT_STREQ(m_son->Name(), "a가나다라마바사");
  // The letter takes 1 byte and each Hangul character 2, so seven of them reach 15. The eighth
  // would need bytes 16 and 17, past the limit of 16, and is dropped whole.
  EXPECT_EQ(std::strlen(m_son->Name()), 15u);
}

TEST_F(PortraitDialogsTest, AnEmptyNameIsAnsweredAndTheDialogStays) {
  bool stayed = false;
  WhenShown(IDD_PORTRAIT_NAME, [&stayed](CDialog* dlg) {
    // OK is pressed before anything is typed; neither this nor the escape key after it may close
    // the name entry.
    HeadlessClickControl(dlg, IDOK);
    HeadlessKeyPress(VK_ESCAPE);
    // The check waits 100 ms so that the click and the key are handled first. The inner script
    // copies the dlg pointer, because the outer script's parameter is gone by then.
    HeadlessSchedule(100, [&stayed, dlg] {
      // Comparing pointers shows that it is the same dialog, not one opened anew.
      stayed = HeadlessFindDialog(IDD_PORTRAIT_NAME) == dlg;
      dlg->SetDlgItemText(IDC_NAME_EDIT, "새도시");
      HeadlessClickControl(dlg, IDOK);
    });
  });
  EXPECT_EQ(AskCityName(g_World.City(5), m_king), 1);
  EXPECT_TRUE(stayed);
  EXPECT_STREQ(g_World.City(5)->Name(), "새도시");
}

// Replaces the computed refusal with a number that the test sets, so the outcome does not hang on
// the prisoner's record or on luck. The field is read at each call, so it can be changed while the
// dialog is open.
class RefusingPrisonerDlg : public CPrisonerDlg {
 public:
  using CPrisonerDlg::CPrisonerDlg;
  u16 PrisonerRefusal() const override { return m_nChance; }
  u16 m_nChance = 100;
};

TEST_F(PortraitDialogsTest, ARefusingPrisonerIsNeverRecruitedAndEscapeDoesNothing) {
  CGeneral* prisoner = g_World.General(1);
  RefusingPrisonerDlg dlg(m_city, prisoner, 0, 0, 0, &m_frame);
  std::vector<bool> stillOpen;
  WhenShown(IDD_PRISONER, [&stillOpen](CDialog* d) {
    auto* p = static_cast<RefusingPrisonerDlg*>(d);
    // Button 3 asks the prisoner to join; at a chance of 100 he refuses and the dialog stays.
    // Escape and return must not close it either.
    HeadlessClickControl(d, IDC_MESSAGE_BUTTON3);
    HeadlessKeyPress(VK_ESCAPE);
    HeadlessKeyPress(VK_RETURN);
    HeadlessSchedule(100, [&stillOpen, p] {
      stillOpen.push_back(HeadlessFindDialog(IDD_PRISONER) == p && p->Refused());
      // With a chance of 0 a new roll would recruit him, so the dialog staying open proves that
      // the first refusal stands.
      p->m_nChance = 0;  // the second press does not roll again
      HeadlessClickControl(p, IDC_MESSAGE_BUTTON3);
      HeadlessSchedule(100, [&stillOpen, p] {
        stillOpen.push_back(HeadlessFindDialog(IDD_PRISONER) == p);
        // Release is the way out that remains after a refusal; without this click DoModal would
        // not return.
        HeadlessClickControl(p, IDC_MESSAGE_BUTTON1);
      });
    });
  });
  EXPECT_EQ(dlg.DoModal(), CPrisonerDlg::kRelease);
  // Comparing the whole vector also proves that both delayed checks ran; a script that never fired
  // would leave it too short.
  EXPECT_EQ(stillOpen, (std::vector<bool>{true, true}));
  RefusingPrisonerDlg willing(m_city, prisoner, 0, 0, 0, &m_frame);
  willing.m_nChance = 0;
  WhenShown(IDD_PRISONER, [](CDialog* d) { HeadlessClickControl(d, IDC_MESSAGE_BUTTON3); });
  // The counterpart: at a chance of 0 the first press of the same button recruits him and ends the
  // dialog.
  EXPECT_EQ(willing.DoModal(), CPrisonerDlg::kRecruit);
}

TEST_F(PortraitDialogsTest, RecruitAnswers) {
  WhenShown(IDD_RECRUIT, [](CDialog* d) { HeadlessClickControl(d, IDOK); });
  EXPECT_EQ(ShowRecruitDialog(g_World.General(1), m_general, true), 1);
  // Escape closes this dialog with 0, unlike the prisoner dialog, which ignores the key.
  WhenShown(IDD_RECRUIT, [](CDialog*) { HeadlessKeyPress(VK_ESCAPE); });
  EXPECT_EQ(ShowRecruitDialog(g_World.General(1), m_general, false), 0);
}

TEST_F(PortraitDialogsTest, EducationLabelsAreTheCultureRegionsAndChanceEndsInMessage239) {
  // The father from a culture-zone-4 area, the mother from zone 0.
  g_World.Area(3)->CultureZoneField() = 4;
  // The king must get his new origin before the dialog objects are built, so that the father's
  // label comes from zone 4.
  m_king->SetOriginArea(3);
  CEducationPolicyDlg probe(m_son, m_queen);
  EXPECT_EQ(probe.FatherLabel(), "이슬람");
  EXPECT_EQ(probe.MotherLabel(), "일본");
  static std::vector<std::string> s_said;
  // The list is static and would keep its entries if the test were repeated in one run.
  s_said.clear();
  char labels[2][16] = {};
  WhenShown(IDD_EDUCATION, [&labels](CDialog* d) {
    d->GetDlgItemText(IDC_MESSAGE_BUTTON1, labels[0], sizeof labels[0]);
    d->GetDlgItemText(IDC_MESSAGE_BUTTON2, labels[1], sizeof labels[1]);
    // Escape must leave the question open: the click on button 3 after it still has to reach the
    // dialog and lead to message 239.
    HeadlessKeyPress(VK_ESCAPE);
    HeadlessClickControl(d, IDC_MESSAGE_BUTTON3);
  });
  // The message opens inside AskEducationPolicy, so its script has to be registered before that
  // call.
  WhenShown(IDD_PORTRAIT_MESSAGE, [](CDialog* d) {
    s_said.push_back(static_cast<CPortraitMessageDlg*>(d)->Text());
    HeadlessKeyPress(VK_RETURN);
  }, 400);
  AskEducationPolicy(m_son, m_queen);
  EXPECT_STREQ(labels[0], "이슬람");
  EXPECT_STREQ(labels[1], "일본");
  EXPECT_EQ(s_said, (std::vector<std::string>{"M239"}));
  // No seed is set here, so either parent's area is right: 3 from the father or 0 from the mother.
  EXPECT_TRUE(m_son->OriginAreaIndex() == 3 || m_son->OriginAreaIndex() == 0);
  // Choosing the father's culture is announced by nobody.
  s_said.clear();
  WhenShown(IDD_EDUCATION, [](CDialog* d) { HeadlessClickControl(d, IDC_MESSAGE_BUTTON1); });
  AskEducationPolicy(m_son, m_queen);
  EXPECT_EQ(m_son->OriginAreaIndex(), 3);
  // Gives a late message time to appear before the list is checked.
  HeadlessAdvanceClock(5000);
  EXPECT_TRUE(s_said.empty());
}

TEST_F(PortraitDialogsTest, TheTutorialNoticeKeepsItsCheckBox) {
  bool check = true;
  WhenShown(IDD_TUTORIAL, [](CDialog* d) {
    HeadlessClickControl(d, IDC_SHOW_NEXT_TIME);
    HeadlessKeyPress(VK_ESCAPE);
  });
  EXPECT_EQ(RunTutorialDlg(check), 0);
  // The box is written back to the caller's variable even when the notice is closed with escape.
  EXPECT_FALSE(check);
}

TEST_F(PortraitDialogsTest, ScreenshotsOfTheNameEntryWithHangulAndTheRecruit) {
  WhenShown(IDD_PORTRAIT_NAME, [this](CDialog* d) {
    HeadlessTypeText("을지문덕");
    // The picture is taken 20 ms later, so that the typed characters have reached the edit and are
    // drawn.
    HeadlessSchedule(20, [this, d] {
      EXPECT_TRUE(SaveScreenshot(ScreenshotPath("name_entry_512.bmp").c_str(), d->m_hWnd));
      HeadlessClickControl(d, IDOK);
    });
  });
  EXPECT_EQ(AskGeneralName(m_son, m_queen), 1);
  EXPECT_STREQ(m_son->Name(), "을지문덕");
  WhenShown(IDD_PRISONER, [this](CDialog* d) {
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("prisoner_519.bmp").c_str(), d->m_hWnd));
    HeadlessClickControl(d, IDC_MESSAGE_BUTTON1);
  });
  EXPECT_EQ(ShowPrisonerDialog(m_city, g_World.General(1), 0, 0, 0), CPrisonerDlg::kRelease);
}

TEST_F(PortraitDialogsTest, ScreenshotsOfTheEducationAndTheTutorial) {
  WhenShown(IDD_EDUCATION, [this](CDialog* d) {
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("education_747.bmp").c_str(), d->m_hWnd));
    HeadlessClickControl(d, IDC_MESSAGE_BUTTON2);
  });
  AskEducationPolicy(m_son, m_queen);
  bool check = true;
  WhenShown(IDD_TUTORIAL, [this](CDialog* d) {
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("tutorial_751.bmp").c_str(), d->m_hWnd));
    HeadlessKeyPress(VK_ESCAPE);
  });
  EXPECT_EQ(RunTutorialDlg(check), 0);
  // Nobody clicked the box this time, so closing the notice must leave the value true.
  EXPECT_TRUE(check);
}

}  // namespace
