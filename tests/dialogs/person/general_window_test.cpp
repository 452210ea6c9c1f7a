// The general window in a generated game with the game's frame: modeless from the frame and
// modal over it, its pages, the face change, the relatives and the biography texts.
#include "app/boxes/FaceChoiceDlg.h"
#include "dialogs/InfoWindows.h"
#include "dialogs/city/city_fixture.h"
#include "dialogs/person/GeneralDlg.h"
#include "res/Resource.h"
#include "units/Unit.h"
#include "units/command/UnitController.h"
#include "tools/datagen/MessageWriter.h"
#include "world/Queries.h"

namespace {

// The answer and the call count are static because AnswerPortrait is installed as a plain function
// and has no fixture object to reach.
class GeneralWindowTest : public CityWindowTest {
 protected:
  static inline bool s_answer = true;
  static inline int s_asked = 0;
  // Stands in for the portrait question: counts the call and returns IDOK or IDCANCEL as s_answer
  // says, so ChangeFace runs without a box waiting for input.
  static int AnswerPortrait(CGeneral*, CWife*, CDaughter*, const char*, int, int) {
    ++s_asked;
    return s_answer ? IDOK : IDCANCEL;
  }
  // The services go back to their defaults here, so a face chooser set by one test does not reach
  // the next.
  void TearDown() override {
    ResetGeneralDlgServices();
    CityWindowTest::TearDown();
  }
  // The static members outlive a test, so they are set again each time.
  void SetUp() override {
    CityWindowTest::SetUp();
    s_asked = 0;
    s_answer = true;
    g_GameMessageServices.m_portraitMessage = AnswerPortrait;
    ResetGeneralDlgServices();
    m_frame->GetDocument()->SetDisplayMode(CTarvas3Doc::kDisplayStrategic);
  }
  // A general of the player's capital who is not the king.
  CGeneral* OwnGeneral() {
    // The first match is taken. With no match the result is nullptr, which the tests assert
    // against before using it.
    for (CGeneral* p : Capital()->Persons())
      if (p->IsGeneral()) return p;
    return nullptr;
  }
  // Goes through the frame's command 156 with the person's address as the LPARAM, lets the queue
  // run empty, then reads the frame's slot. The result is therefore whatever window the frame
  // holds at that moment, or nullptr.
  CGeneralDlg* OpenWindow(CGeneral* person) {
    m_frame->SendMessage(WM_COMMAND, 156, reinterpret_cast<LPARAM>(person));
    HeadlessRunUntilIdle();
    return m_frame->Slots().generalWindow;
  }
  // A missing control gives "?", so a comparison fails with a readable text instead of following a
  // null pointer.
  static std::string Item(CWnd* w, int id) { return w->GetDlgItem(id) != nullptr ? w->GetDlgItem(id)->GetWindowText() : "?"; }
};

TEST_F(GeneralWindowTest, TheOwnGeneralsWindowShowsEveryPageAndClosesAfterHisDeath) {
  CGeneral* person = OwnGeneral();
  ASSERT_NE(person, nullptr);
  CGeneralDlg* window = OpenWindow(person);
  ASSERT_NE(window, nullptr);
  EXPECT_NE(dynamic_cast<CUserGeneralDlg*>(window), nullptr);
  EXPECT_EQ(window->GetRecord(), person);
  EXPECT_EQ(window->GetWindowText(), std::string("장군정보  : ") + person->Name());
  const char* const shots[CGeneralPage::kPageCount] = {"general_755.bmp", "general_754.bmp", "general_757.bmp",
                                                       "general_636.bmp", "general_637.bmp", "general_756.bmp"};
  for (int page = 0; page < CGeneralPage::kPageCount; ++page) {
    ASSERT_TRUE(window->SetCurrentPage(page));
    ASSERT_NE(window->Page(), nullptr);
    EXPECT_EQ(window->Page()->Index(), page);
    Shot(shots[page]);
  }
  // The loop above leaves the last page showing, and Page() gives the current one, so the page
  // with the gauges must be chosen first.
  window->SetCurrentPage(1);
  EXPECT_EQ(window->Page()->Gauge(0).GetPos(), person->Politics());
  EXPECT_EQ(window->Page()->Gauge(2).GetPos(), person->Wits());
  window->SetCurrentPage(0);
  EXPECT_EQ(Item(window->Page(), 1124), Capital()->Name());
  EXPECT_TRUE(window->Page()->GetDlgItem(1380)->IsWindowEnabled());
  Shot("general_172.bmp");
  // His death: the next refresh closes the window.
  person->KindAssign(CGeneral::kKindFreeSlot);
  // The call names only the person, not the window. The slot is read after the idle run, once the
  // closing has been handled.
  CTarvas3Frame::RefreshGeneralWindow(person);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().generalWindow, nullptr);
}

TEST_F(GeneralWindowTest, AKingShowsDashesAndAnotherNationsPersonTheReadOnlyWindow) {
  CGeneral* king = m_player->King();
  ASSERT_NE(king, nullptr);
  CGeneralDlg* window = OpenWindow(king);
  ASSERT_NE(window, nullptr);
  window->SetCurrentPage(0);
  for (int id : {1365, 1366, 1368}) EXPECT_EQ(Item(window->Page(), id), "―") << id;
  EXPECT_EQ(Item(window->Page(), 1364), "국왕");
  CCity* foreign = ForeignCity();
  ASSERT_NE(foreign, nullptr);
  ASSERT_FALSE(foreign->Persons().IsEmpty());
  window = OpenWindow(foreign->Persons().GetAt(0));
  ASSERT_NE(window, nullptr);
  // Both window kinds are handled as CGeneralDlg, so only the cast tells which one the frame
  // chose.
  EXPECT_NE(dynamic_cast<CCompGeneralDlg*>(window), nullptr);
  EXPECT_EQ(window->GetDlgItem(1103), nullptr);
  Shot("general_173.bmp");
}

TEST_F(GeneralWindowTest, ModalUseDisablesTheUnitAndFaceButtonsAndShowsDashesWithoutCityOrNation) {
  CGeneral* person = OwnGeneral();
  ASSERT_NE(person, nullptr);
  // Answers the forming step with 1 in place of a dialog, so that CreateUnit can finish and the
  // person leads a unit.
  g_FormingDialogServices.m_transport = [](CTransportUnit&, CGeneral*, CCity*) { return 1; };
  CUnit* unit = g_World.FreeUnitSlot(kUnitKindTransport);
  ASSERT_TRUE(CreateUnit(Capital(), unit, person));
  // Without a city the page has no name to show, which is what the dashes checked below stand for.
  person->SetCity(CGeneral::kNoCity);
  static bool s_unitEnabled = true, s_faceEnabled = true;
  static std::string s_city, s_nation;
  // Must be set before DoModal, which does not return until the dialog ends. The states are copied
  // while the controls exist and compared afterwards; the click on IDCANCEL is what ends the modal
  // loop.
  WhenShown(IDD_COMP_GENERAL, [](CDialog* d) {
    auto* g = static_cast<CGeneralDlg*>(d);
    s_unitEnabled = d->GetDlgItem(151)->IsWindowEnabled() != FALSE;
    s_faceEnabled = g->Page()->GetDlgItem(1380)->IsWindowEnabled() != FALSE;
    s_city = g->Page()->GetDlgItem(1124)->GetWindowText();
    HeadlessClickControl(d, IDCANCEL);
  });
  CCompGeneralDlg dlg(person, m_frame);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_FALSE(s_unitEnabled);
  EXPECT_FALSE(s_faceEnabled);
  EXPECT_EQ(s_city, "―――");
  g_World.UnitController().Cancel(true);
}

TEST_F(GeneralWindowTest, AFaceChangeAnsweredNoPutsTheOldFaceBackAndYesKeepsIt) {
  CGeneral* person = OwnGeneral();
  ASSERT_NE(person, nullptr);
  CGeneralDlg* window = OpenWindow(person);
  ASSERT_NE(window, nullptr);
  const u16 old = person->Face();
  static u16 s_new = 0;
  // The new face must differ from the old one or nothing would be asked: an old face of 40 gives
  // 41, any other gives 40. Being static, s_new can be read by the chooser below without a
  // capture.
  s_new = static_cast<u16>(old == 40 ? 41 : 40);
  // The same face again: nothing asked.
  g_GeneralDlgServices.m_chooseFace = [](CGeneral* p, bool, CWnd*) { return int{p->Face()}; };
  window->ChangeFace();
  EXPECT_EQ(s_asked, 0);
  g_GeneralDlgServices.m_chooseFace = [](CGeneral*, bool, CWnd*) { return int{s_new}; };
  // No comes first on purpose. It restores the old face, so the second round again starts from a
  // different one; after a yes the chooser would offer the face already worn and no question would
  // come.
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    s_answer = yes;
    s_asked = 0;
    window->ChangeFace();
    HeadlessRunUntilIdle();
    EXPECT_EQ(s_asked, 1);
    if (yes) {
      EXPECT_EQ(person->Face(), s_new);
    } else {
      EXPECT_EQ(person->Face(), old);
    }
  }
}

TEST_F(GeneralWindowTest, AFatherWhoIsAlsoTheFatherInLawIsListedOnceAsFather) {
  CGeneral* son = OwnGeneral();
  CGeneral* king = m_player->King();
  ASSERT_NE(son, nullptr);
  // The king is made father by index and the son is also flagged as son-in-law, so both relations
  // could apply to the same pair.
  son->FatherField() = king->Index();
  son->SetSonInLaw(true);
  ASSERT_TRUE(son->IsFather(king));
  int rank = 0;
  EXPECT_STREQ(CRelationListCtrl::RelationOf(son, king, &rank), "아버지");
  EXPECT_EQ(rank, 9);
  CGeneralDlg* window = OpenWindow(son);
  ASSERT_NE(window, nullptr);
  window->SetCurrentPage(5);
  CRelationListCtrl& list = window->Page()->Relatives();
  int rows = 0;
  for (int r = 0; r < list.GetItemCount(); ++r) {
    // Each row carries its person as item data. All rows are counted rather than stopping at the
    // first match, since a second row for the king is the error looked for.
    if (reinterpret_cast<CGeneral*>(list.GetItemData(r)) != king) continue;
    ++rows;
    EXPECT_EQ(list.GetItemText(r, 1), "아버지");
  }
  EXPECT_EQ(rows, 1);
}

TEST_F(GeneralWindowTest, BiographyNumbersAreComputedWideAndPastTheFileAreEmpty) {
  // The offset is not constant: 5 becomes 6005 by adding 6000, while 338 becomes 8000 and 65000
  // becomes 72662 by adding 7662. The last sum needs more than 16 bits; cut to a u16 it would be
  // 7126, between the numbers 7005 and 7337 checked below.
  EXPECT_EQ(BiographyMessageNumber(5), 6005u);
  EXPECT_EQ(BiographyMessageNumber(338), 8000u);
  EXPECT_EQ(BiographyMessageNumber(65000), 72662u);
  CGeneral* person = OwnGeneral();
  ASSERT_NE(person, nullptr);
  // The generator writes the stories and titles of its persons, naming the person.
  for (u32 n : {6005u, 6337u, 6338u, 6339u, 7005u, 7337u, 1164u, 1175u}) EXPECT_NE(MessageParameterKinds(n), nullptr) << n;
  EXPECT_STREQ(MessageParameterKinds(7005), "P");
  // This id leads to a number past the generated messages, so both texts must come back empty.
  person->IdField() = 65000;
  EXPECT_EQ(BiographyText(person), "");
  EXPECT_EQ(BiographyTitle(person), "");
}

}  // namespace
