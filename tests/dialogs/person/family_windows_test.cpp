// The family windows in a generated game with the game's frame: the consort list and window
// through the frame's commands, the general window's children window and consort list beside it
// and over it, and the princess choice behind ShowDaughterList.
#include "app/boxes/GameMessages.h"
#include "dialogs/InfoWindows.h"
#include "dialogs/city/city_fixture.h"
#include "dialogs/person/ChildrenDlg.h"
#include "dialogs/person/GeneralDlg.h"
#include "dialogs/person/WifeDlg.h"
#include "framework/pictures/DIB.h"
#include "platform/controls/CommCtrl.h"
#include "res/Resource.h"
#include "world/Queries.h"
#include "world/person/Daughter.h"
#include "world/person/Wife.h"

namespace {

// Opens the consort, children and princess windows as the game does, by frame commands and button
// clicks, and checks what they show and which frame slots or owner pointers remain afterwards.
// SetUp provides a king with at least one consort, and the tests hang children on them with AddSon
// and AddDaughter. Modeless windows are driven step by step, with HeadlessRunUntilIdle between a
// click and the check of its effect. A modal window holds its caller until it closes, so its steps
// are registered with WhenShown beforehand and hand their findings back through static variables.
class FamilyWindowsTest : public CityWindowTest {
 protected:
  static inline bool s_answer = true;
  static inline int s_asked = 0;
  // Takes the place of the portrait question. The counter lets a test tell a question that was
  // never asked from one answered with no, which the returned value alone could not show.
  static int AnswerPortrait(CGeneral*, CWife*, CDaughter*, const char*, int, int) {
    ++s_asked;
    return s_answer ? IDOK : IDCANCEL;
  }
  // The base SetUp has to come first, because the steps after it already use m_frame and m_player.
  void SetUp() override {
    CityWindowTest::SetUp();
    s_asked = 0;
    s_answer = true;
    g_GameMessageServices.m_portraitMessage = AnswerPortrait;
    // Done here and again in TearDown, because a test may put its own function into m_chooseFace,
    // and one left behind would answer for the next test.
    ResetWifeDlgServices();
    m_frame->GetDocument()->SetDisplayMode(CTarvas3Doc::kDisplayStrategic);
    // A picture in the map pane gives the faces their palette.
    auto* backdrop = new CDIB;
    ASSERT_TRUE(backdrop->LoadFromFile("Products.bmp"));
    backdrop->AddRef();
    ASSERT_TRUE(m_frame->GetDocument()->SetImage(backdrop, CTarvas3Doc::kFirstPaneId));
    m_king = m_player->King();
    ASSERT_NE(m_king, nullptr);
    // A generated king may be unmarried. The assertion below needs at least one consort of his,
    // and AddDaughter later uses her as the mother.
    GivesWifeIfNone(m_king);
    CWifeList consorts;
    ASSERT_GT(consorts.Collect(kWifeQueryInUse | kWifeQueryMarried, nullptr, m_king), 0);
    m_consort = consorts.GetAt(0);
  }
  void TearDown() override {
    ResetWifeDlgServices();
    CityWindowTest::TearDown();
  }

  // A son of the king still a child, and a daughter of the king's consort, of the given names.
  CGeneral* AddSon(const char* name, u32 age) {
    // With no free slot left the result is null, which callers must check before they use the son.
    CGeneral* son = g_World.FreePersonSlot();
    if (son == nullptr) return nullptr;
    // Whether a slot is free is told by its kind, so this assignment takes it into use and a
    // second AddSon gets another record.
    son->KindAssign(CGeneral::kKindChild);
    son->FatherField() = m_king->Index();
    son->SetName(name);
    // The year of birth counts as the first year of age. In year 200 a son of age 6 is born in
    // 195, and 200 - 195 + 1 gives 6 again.
    son->SetBirthYear(g_World.Year() + 1 - age);
    return son;
  }
  CDaughter* AddDaughter(const char* name, u32 age) {
    CDaughter* daughter = g_World.FreeDaughterSlot();
    if (daughter == nullptr) return nullptr;
    daughter->StateAssign(CDaughter::kStateChild);
    // A daughter names her mother and not her father. She counts among the king's children because
    // m_consort is married to him.
    daughter->SetMother(m_consort->Index());
    daughter->SetName(name);
    daughter->BirthYearField() = static_cast<u16>(g_World.Year() + 1 - age);
    return daughter;
  }
  // Command 156 carries the person's record in its lParam. The result is read from the frame's
  // slot, so it is null when no window was opened.
  CGeneralDlg* OpenGeneralWindow(CGeneral* person) {
    m_frame->SendMessage(WM_COMMAND, 156, reinterpret_cast<LPARAM>(person));
    HeadlessRunUntilIdle();
    return m_frame->Slots().generalWindow;
  }
  // A click on the list's header, as the list reports it to its dialog.
  static void ClickColumn(CWnd* dlg, int listId, int column) {
    NMLISTVIEW nm{};
    nm.hdr.idFrom = static_cast<UINT_PTR>(listId);
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iSubItem = column;
    // Sent and not posted, so the list is already sorted when this returns and the caller can read
    // the rows at once.
    dlg->SendMessage(WM_NOTIFY, static_cast<WPARAM>(listId), reinterpret_cast<LPARAM>(&nm));
  }
  // A missing control gives "?", so the comparison fails with a readable text instead of calling
  // through a null pointer.
  static std::string Item(CWnd* w, int id) { return w->GetDlgItem(id) != nullptr ? w->GetDlgItem(id)->GetWindowText() : "?"; }
  static std::vector<std::string> Column(CListCtrl& list, int column) {
    std::vector<std::string> texts;
    for (int r = 0; r < list.GetItemCount(); ++r) texts.push_back(list.GetItemText(r, column));
    return texts;
  }

  // Both point at records that belong to the world, so nothing here deletes them.
  CGeneral* m_king = nullptr;
  CWife* m_consort = nullptr;
};

// The cell text and the compare are static functions of a record, so no window is needed. The
// changes are made on copies of the consort, which leaves the world's own record as it was.
TEST_F(FamilyWindowsTest, TheConsortColumnsAndThePregnancyMark) {
  struct Case {
    u32 counter;
    const char* mark;
    int key;  // the order against a consort who is not pregnant
  };
  // The cases sit on both sides of each edge: 0 and 1, then 4 and 5. A counter of 5 or 7 counts as
  // not pregnant again, in the mark as well as in the order.
  const Case cases[] = {{0, "×", 0}, {1, "○", 1}, {4, "○", 1}, {5, "×", 0}, {7, "×", 0}};
  CWife plain = *m_consort;
  plain.PregnancyAssign(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    CWife w = *m_consort;
    w.PregnancyAssign(c.counter);
    EXPECT_EQ(CWifeListCtrl::CellText(&w, 6), c.mark);
    // Only a positive result becomes 1, so the test does not depend on how large the compare's
    // result is.
    EXPECT_EQ(CWifeListCtrl::Compare(&w, &plain, 6) > 0 ? 1 : 0, c.key);
  }
  // Her father: the dashes without one, and one without a father sorts before one with.
  CWife orphan = *m_consort;
  orphan.FatherField() = CWife::kNoPerson;
  CWife daughter = *m_consort;
  daughter.FatherField() = m_king->Index();
  EXPECT_EQ(CWifeListCtrl::CellText(&orphan, 2), "―――");
  EXPECT_EQ(CWifeListCtrl::CellText(&daughter, 2), m_king->Name());
  EXPECT_LT(CWifeListCtrl::Compare(&orphan, &daughter, 2), 0);
  EXPECT_EQ(CWifeListCtrl::CellText(m_consort, 3), m_king->Name());
  // Culture leaning: the technology of her skill, nothing for none.
  CWife w = *m_consort;
  w.SkillField().Assign(3);
  EXPECT_EQ(CWifeListCtrl::CellText(&w, 5), TechnologyName(3));
  for (u8 skill : {CWife::kNoSkill, u8{200}}) {  // none, and a damaged save's byte
    // Ref writes the raw byte, which lets the test store 200. Such a value has to give an empty
    // text just as kNoSkill does.
    w.SkillField().Ref() = skill;
    EXPECT_EQ(CWifeListCtrl::CellText(&w, 5), "");
  }
  // The sets: every column, and the name with the years married.
  int count = 0;
  // The returned array holds column ids, while its index is the position in the header. In set 1
  // position 1 holds id 4, the years married.
  const BYTE* ids = CWifeListCtrl::SetColumns(1, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(ids[0], 0);
  EXPECT_EQ(ids[1], 4);
  CWifeListCtrl::SetColumns(0, &count);
  EXPECT_EQ(count, 7);
  // An unknown set gives null together with a count of 0, so a loop over the count never touches
  // the pointer.
  EXPECT_EQ(CWifeListCtrl::SetColumns(2, &count), nullptr);
  EXPECT_EQ(count, 0);
}

// Follows one consort through the whole chain: the command fills the frame's wifeList slot, OK on
// her row fills wifeWindow, and the two windows then close independently of each other.
TEST_F(FamilyWindowsTest, TheFramesConsortListOpensHerWindowWhichClosesWhenSheIsNoLongerMarried) {
  // A counter of 3 lies within 1 to 4, so her row must show the circle checked below.
  m_consort->PregnancyAssign(3);
  m_frame->SendMessage(WM_COMMAND, 33023, 0);
  HeadlessRunUntilIdle();
  CWifeListDlg* list = m_frame->Slots().wifeList;
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->IsWindowVisible());
  EXPECT_EQ(list->GetWindowText(), "비 일람");
  EXPECT_EQ(list->GetDlgItem(IDOK)->GetWindowText(), "상세");
  EXPECT_FALSE(list->GetDlgItem(IDC_HELP_BUTTON)->IsWindowVisible());
  CWifeList all;
  // No husband is given here, so the expected count takes in the consorts of every person and not
  // the king's alone.
  all.Collect(kWifeQueryInUse | kWifeQueryMarried);
  EXPECT_EQ(list->List().GetItemCount(), all.GetCount());
  EXPECT_EQ(list->List().GetHeaderCtrl()->GetItemCount(), 7);
  int row = -1;
  // Her position depends on the sort, so the row is found by the record pointer kept as its item
  // data.
  for (int r = 0; r < list->List().GetItemCount(); ++r)
    if (reinterpret_cast<CWife*>(list->List().GetItemData(r)) == m_consort) row = r;
  ASSERT_GE(row, 0);
  EXPECT_EQ(list->List().GetItemText(row, 6), "○");  // her pregnancy
  EXPECT_EQ(list->List().GetItemText(row, 3), m_king->Name());
  Shot("family_179.bmp");
  // Set 1, as the banquet's consort list shows it: the name and the years married.
  CWifeListDlg other(m_frame, "WL1");
  ASSERT_TRUE(other.CreateWindowFor(m_frame));
  other.List().Fill(all, 1, "WL1");
  ASSERT_EQ(other.List().GetHeaderCtrl()->GetItemCount(), 2);
  EXPECT_EQ(other.List().ColumnIdAt(1), 4);
  EXPECT_EQ(Column(other.List(), 1).size(), static_cast<std::size_t>(all.GetCount()));
  // The top row may be any consort, so the expected years come from the record behind that row.
  EXPECT_EQ(other.List().GetItemText(0, 1), std::to_string(reinterpret_cast<CWife*>(other.List().GetItemData(0))->YearsMarried()));
  other.DestroyWindow();
  // OK opens the details of the selected row, so the selection has to be made before the click.
  list->List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  Click(list, IDOK);
  HeadlessRunUntilIdle();
  CWifeDlg* window = m_frame->Slots().wifeWindow;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetRecord(), m_consort);
  EXPECT_EQ(window->GetWindowText(), std::string("비정보  : ") + m_consort->Name());
  EXPECT_EQ(Item(window, 1217), m_consort->Name());
  EXPECT_EQ(Item(window, 1320), m_king->Name());
  EXPECT_EQ(Item(window, 1112), m_player->Name());
  EXPECT_EQ(Item(window, 1369), std::to_string(m_consort->YearsMarried()));
  EXPECT_NE(window->Face().GetImage(), nullptr);
  Shot("family_160.bmp");
  // The list closes through the frame; her window stays until she is no longer married.
  Click(list, IDCANCEL);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().wifeList, nullptr);
  // She is still married, so this refresh must leave the window open. It shows that the later
  // closing comes from the changed state and not from refreshing as such.
  CTarvas3Frame::RefreshWifeWindow(m_consort);
  HeadlessRunUntilIdle();
  ASSERT_NE(m_frame->Slots().wifeWindow, nullptr);
  // State 1 makes her unmarried; the next test relies on the same value to empty the list.
  m_consort->StateAssign(1);
  CTarvas3Frame::RefreshWifeWindow(m_consort);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().wifeWindow, nullptr);
}

TEST_F(FamilyWindowsTest, WithoutConsortsTheListSaysSoAndStaysClosed) {
  // Every slot is walked and not just the king's consorts, because the frame's list would still
  // open for a consort of anyone else.
  for (u32 i = 0; i < kWifeCount; ++i)
    if (g_World.Wife(i)->IsMarried()) g_World.Wife(i)->StateAssign(1);
  m_frame->SendMessage(WM_COMMAND, 33023, 0);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().wifeList, nullptr);
  // Comparing the whole vector also proves that the message came exactly once.
  EXPECT_EQ(s_messages, std::vector<std::string>{"왕비가 없습니다"});
}

// The new face is set first and the question comes after it, so an answer of no has to restore the
// old number. Choices that change nothing must not reach the question at all.
TEST_F(FamilyWindowsTest, AFaceChangeAnsweredNoPutsHerOldFaceBackAndYesKeepsIt) {
  CTarvas3Frame::OpenWifeWindow(m_consort);
  CWifeDlg* window = m_frame->Slots().wifeWindow;
  ASSERT_NE(window, nullptr);
  const u8 old = m_consort->Face();
  // Static, so that the lambda below can read it without a capture.
  static u8 s_new = 0;
  // Any face other than the current one will do: 3 becomes 4 and everything else becomes 3. An
  // equal face would be taken as no change.
  s_new = static_cast<u8>(old == 3 ? 4 : 3);
  // Cancelled, or the same face: nothing asked.
  g_WifeDlgServices.m_chooseFace = [](CWife*, CWnd*) { return -1; };
  window->ChangeFace();
  g_WifeDlgServices.m_chooseFace = [](CWife* w, CWnd*) { return int{w->Face()}; };
  window->ChangeFace();
  EXPECT_EQ(s_asked, 0);
  g_WifeDlgServices.m_chooseFace = [](CWife*, CWnd*) { return int{s_new}; };
  // The order matters. After no the old face is back, so the second round again chooses a
  // different one; with yes first, the second round would choose the face she already has and
  // nothing would be asked.
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    s_answer = yes;
    s_asked = 0;
    Click(window, 1380);
    HeadlessRunUntilIdle();
    EXPECT_EQ(s_asked, 1);
    EXPECT_EQ(m_consort->Face(), yes ? s_new : old);
  }
}

TEST_F(FamilyWindowsTest, TheChildrenWindowListsSonsThenDaughtersAndItsFirstSexSortPutsTheSonsFirst) {
  // The names alternate between the sexes: Aa, Bb, Cc, Dd by name gives daughter, son, daughter,
  // son. That makes the order by name clearly different from the order by sex.
  CGeneral* sons[2] = {AddSon("Bb", 6), AddSon("Dd", 3)};
  CDaughter* daughters[2] = {AddDaughter("Aa", 4), AddDaughter("Cc", 9)};
  for (CGeneral* s : sons) ASSERT_NE(s, nullptr);
  for (CDaughter* d : daughters) ASSERT_NE(d, nullptr);
  CGeneral* tutor = nullptr;
  // The loop keeps the last general found; which one becomes the tutor does not matter.
  for (CGeneral* p : Capital()->Persons())
    if (p->IsGeneral()) tutor = p;
  ASSERT_NE(tutor, nullptr);
  sons[0]->SetTutor(tutor->Index());
  CGeneralDlg* general = OpenGeneralWindow(m_king);
  ASSERT_NE(general, nullptr);
  ASSERT_TRUE(general->GetDlgItem(1348)->IsWindowEnabled());
  Click(general, 1348);
  HeadlessRunUntilIdle();
  CChildrenDlg* children = general->ChildrenWindow();
  ASSERT_NE(children, nullptr);
  ASSERT_TRUE(children->IsWindowVisible());
  EXPECT_EQ(children->GetWindowText(), "아이 일람");
  CChildrenListCtrl& list = children->List();
  CGeneralList allSons;
  CDaughterList allDaughters;
  // The king may have children from the generated game too, so the expected number of rows is
  // collected and not fixed at four.
  CChildrenDlg::CollectChildren(m_king, allSons, allDaughters);
  ASSERT_EQ(list.GetItemCount(), allSons.GetCount() + allDaughters.GetCount());
  // Each row names its record, with the sex, the age, the tutor and the state image.
  for (int r = 0; r < list.GetItemCount(); ++r) {
    // The item data says which table a row belongs to: kSonBit is set for a son and clear for a
    // daughter. Reading it without testing the bit would look up the wrong kind of record.
    const DWORD_PTR data = list.GetItemData(r);
    const bool son = CChildrenListCtrl::SonOf(data) != nullptr;
    EXPECT_EQ(son, (data & CChildrenListCtrl::kSonBit) != 0);
    EXPECT_EQ(list.GetItemText(r, 1), son ? "남" : "여");
    // A list view keeps the state image index from bit 12 upward, hence the shift. Sons use image
    // 1 and daughters image 2.
    EXPECT_EQ(list.GetItemState(r, LVIS_STATEIMAGEMASK) >> 12, son ? 1u : 2u);
    if (!son) {
      EXPECT_EQ(list.GetItemText(r, 3), "");
    }
  }
  // Looks a row up by its record, since the sort decides the positions. It gives -1 when no row
  // matches.
  auto rowOf = [&list](DWORD_PTR data) {
    for (int r = 0; r < list.GetItemCount(); ++r)
      if (list.GetItemData(r) == data) return r;
    return -1;
  };
  const int tutored = rowOf(CChildrenListCtrl::SonData(sons[0]));
  ASSERT_GE(tutored, 0);
  EXPECT_EQ(list.GetItemText(tutored, 3), sons[0]->Tutor()->Name());
  // Ages are padded on the left to three characters, so 6 reads as two spaces and the digit.
  EXPECT_EQ(list.GetItemText(tutored, 2), "  6");
  EXPECT_EQ(list.GetItemText(rowOf(CChildrenListCtrl::DaughterData(daughters[1])), 2), "  9");
  // By name the sons and daughters interleave; the first sort by sex puts every son first.
  auto sexes = [&list] {
    // One letter per row from top to bottom, so the order of the sexes can be searched as text.
    // The four added children alone would give FMFM.
    std::string s;
    for (int r = 0; r < list.GetItemCount(); ++r) s += CChildrenListCtrl::SonOf(list.GetItemData(r)) != nullptr ? 'M' : 'F';
    return s;
  };
  EXPECT_NE(sexes().find("FM"), std::string::npos) << sexes();
  Shot("family_694.bmp");
  ClickColumn(children, CChildrenDlg::kListId, 1);
  const std::string sorted = sexes();
  // If any daughter stood above a son, FM would occur somewhere in the string. Its absence, with M
  // in front, means that all sons come before all daughters.
  EXPECT_EQ(sorted.find("FM"), std::string::npos) << sorted;
  EXPECT_EQ(sorted.front(), 'M');
  // Closing sends the command its owner closes it with.
  Click(children, IDCANCEL);
  HeadlessRunUntilIdle();
  EXPECT_EQ(general->ChildrenWindow(), nullptr);
  // Open again, then the children are gone: the general window's refresh closes it.
  Click(general, 1348);
  HeadlessRunUntilIdle();
  ASSERT_NE(general->ChildrenWindow(), nullptr);
  // All collected children are freed, including those the generated game gave the king; a single
  // one left would keep the window open.
  for (CGeneral* son : allSons) son->KindAssign(CGeneral::kKindFreeSlot);
  for (CDaughter* daughter : allDaughters) daughter->StateAssign(CDaughter::kStateFreeSlot);
  // Cleared so that the final check sees only what the refresh itself reports.
  s_messages.clear();
  CTarvas3Frame::RefreshGeneralWindow(m_king);
  HeadlessRunUntilIdle();
  // The same general window must still be there, since the refresh closes only the children window
  // beside it.
  ASSERT_EQ(m_frame->Slots().generalWindow, general);
  EXPECT_EQ(general->ChildrenWindow(), nullptr);
  EXPECT_EQ(s_messages, std::vector<std::string>{"아이 없습니다."});
}

// The compare is called directly with the item data of a son and a daughter, so both kinds of
// record meet in each column.
TEST_F(FamilyWindowsTest, ChildrenSortsByEveryColumnBothWays) {
  CGeneral* son = AddSon("Mm", 2);
  CDaughter* daughter = AddDaughter("Zz", 7);
  ASSERT_NE(son, nullptr);
  ASSERT_NE(daughter, nullptr);
  const DWORD_PTR s = CChildrenListCtrl::SonData(son), d = CChildrenListCtrl::DaughterData(daughter);
  struct Case {
    int column;
    int sign;  // of Compare(son, daughter)
  };
  // Mm comes before Zz, age 2 before 7, and two children without a tutor are equal. By sex the son
  // is the greater one, so putting the sons on top means showing the greater first.
  for (const Case& c : {Case{0, -1}, Case{1, 1}, Case{2, -1}, Case{3, 0}}) {
    SCOPED_TRACE(c.column);
    const int result = CChildrenListCtrl::Compare(s, d, c.column);
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
    // Swapping the two must give exactly the negated result, otherwise the order would depend on
    // which row the sort passes first.
    EXPECT_EQ(CChildrenListCtrl::Compare(d, s, c.column), -result);
  }
  // Data naming nothing: no record, no text.
  EXPECT_EQ(CChildrenListCtrl::SonOf(CChildrenListCtrl::kSonBit | 9999), nullptr);
  EXPECT_EQ(CChildrenListCtrl::DaughterOf(9999), nullptr);
  EXPECT_EQ(CChildrenListCtrl::CellText(9999, 0), "");
}

TEST_F(FamilyWindowsTest, APersonWithoutChildrenGetsTheMessageAndNoWindow) {
  CGeneral* person = nullptr;
  // Searches the capital for a general with neither sons nor daughters and keeps the last one
  // found.
  for (CGeneral* p : Capital()->Persons()) {
    CGeneralList sons;
    CDaughterList daughters;
    CChildrenDlg::CollectChildren(p, sons, daughters);
    if (p->IsGeneral() && sons.IsEmpty() && daughters.IsEmpty()) person = p;
  }
  ASSERT_NE(person, nullptr);
  CGeneralDlg* general = OpenGeneralWindow(person);
  ASSERT_NE(general, nullptr);
  // Called directly and not through button 1348, so the result does not depend on whether the
  // button is enabled.
  general->OnChildren();
  HeadlessRunUntilIdle();
  EXPECT_EQ(general->ChildrenWindow(), nullptr);
  EXPECT_EQ(s_messages, std::vector<std::string>{"아이 없습니다."});
}

// The same consort list is tested in its two uses. Beside a modeless general window it shows
// details and follows that window's visibility; over a modal one it is a choice that leads to the
// consort's window.
TEST_F(FamilyWindowsTest, TheGeneralWindowsConsortListBesideItAndTheChoiceOverItInModalUse) {
  CGeneralDlg* general = OpenGeneralWindow(m_king);
  ASSERT_NE(general, nullptr);
  ASSERT_TRUE(general->GetDlgItem(1122)->IsWindowEnabled());
  Click(general, 1122);
  HeadlessRunUntilIdle();
  CWifeListDlg* consorts = general->ConsortList();
  ASSERT_NE(consorts, nullptr);
  EXPECT_TRUE(consorts->IsWindowVisible());
  EXPECT_EQ(consorts->List().GetItemCount(), m_king->CountWives());
  // Details of a consort go through the general window to the frame.
  consorts->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  Click(consorts, IDOK);
  HeadlessRunUntilIdle();
  ASSERT_NE(m_frame->Slots().wifeWindow, nullptr);
  // The general window passes the request on, so the record ends up in the frame's wifeWindow slot
  // and has to match the selected row.
  EXPECT_EQ(m_frame->Slots().wifeWindow->GetRecord(), reinterpret_cast<CWife*>(consorts->List().GetItemData(0)));
  // Hidden and shown with the general window; closed with it.
  general->Hide();
  EXPECT_FALSE(consorts->IsWindowVisible());
  general->Show();
  EXPECT_TRUE(consorts->IsWindowVisible());
  CTarvas3Frame::CloseGeneralWindow(nullptr);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().generalWindow, nullptr);

  // Modal use: the choice, then her window over it.
  static std::string s_caption;
  static bool s_sawWindow = false;
  // Static variables keep their values when the test is repeated in one process, so they are set
  // again here.
  s_caption.clear();
  s_sawWindow = false;
  // OnConsorts does not return before the list over it has closed. Only then is the general dialog
  // cancelled, which ends DoModal below.
  WhenShown(IDD_COMP_GENERAL, [](CDialog* d) {
    static_cast<CGeneralDlg*>(d)->OnConsorts();
    HeadlessClickControl(d, IDCANCEL);
  });
  WhenShown(IDD_WIFE_LIST, [](CDialog* d) {
    auto* list = static_cast<CWifeListDlg*>(d);
    s_caption = d->GetWindowText();
    EXPECT_TRUE(list->IsChoice());
    EXPECT_EQ(d->GetDlgItem(IDOK)->GetWindowText(), "결정");
    list->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Registered before the click on OK, since that click is what leads to her window.
    WhenShown(IDD_WIFE, [](CDialog* w) {
      s_sawWindow = true;
      HeadlessClickControl(w, IDCANCEL);
    });
    HeadlessClickControl(d, IDOK);
  });
  CCompGeneralDlg dlg(m_king, m_frame);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(s_caption, "비 선택");
  EXPECT_TRUE(s_sawWindow);
}

TEST_F(FamilyWindowsTest, TheModalChildrenWindowOverAModalGeneralWindow) {
  ASSERT_NE(AddSon("Bb", 4), nullptr);
  ASSERT_NE(AddDaughter("Aa", 2), nullptr);
  // Static for the captureless lambdas. It starts at 0, so a children window that never appears
  // fails the checks at the end.
  static int s_rows = 0;
  s_rows = 0;
  WhenShown(IDD_COMP_GENERAL, [](CDialog* d) {
    // This has to be registered before OnChildren, which returns only after the children window is
    // closed.
    WhenShown(IDD_CHILDREN, [](CDialog* c) {
      s_rows = static_cast<CChildrenDlg*>(c)->List().GetItemCount();
      HeadlessClickControl(c, IDCANCEL);
    });
    static_cast<CGeneralDlg*>(d)->OnChildren();
    HeadlessClickControl(d, IDCANCEL);
  });
  CCompGeneralDlg dlg(m_king, m_frame);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  CGeneralList sons;
  CDaughterList daughters;
  CChildrenDlg::CollectChildren(m_king, sons, daughters);
  EXPECT_EQ(s_rows, sons.GetCount() + daughters.GetCount());
  // At least the two children added above, however many the generated king had already.
  EXPECT_GE(s_rows, 2);
}

// ShowDaughterList runs its own modal dialog, so both calls are prepared with WhenShown and judged
// by the daughter returned.
TEST_F(FamilyWindowsTest, ThePrincessChoiceReturnsTheChosenDaughterAndWithoutCancelOnlyAChoiceEndsIt) {
  CDaughter* first = AddDaughter("Aa", 12);
  CDaughter* second = AddDaughter("Bb", 15);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  CDaughterList list;
  list.AddTail(first);
  list.AddTail(second);
  static CDaughter* s_wanted = nullptr;
  static std::vector<std::string> s_columns;
  s_wanted = second;
  s_columns.clear();
  WhenShown(IDD_DAUGHTER_LIST, [this](CDialog* d) {
    auto* dlg = static_cast<CDaughterListDlg*>(d);
    EXPECT_EQ(d->GetWindowText(), "비선택");
    CListCtrl& rows = dlg->List();
    // Only the top row is read. Both daughters have the same mother, so columns 1 and 2 are the
    // same whichever of them stands there.
    for (int c = 0; c < 4; ++c) s_columns.push_back(rows.GetItemText(0, c));
    // OK without a selection does nothing.
    HeadlessClickControl(d, IDOK);
    for (int r = 0; r < rows.GetItemCount(); ++r)
      if (reinterpret_cast<CDaughter*>(rows.GetItemData(r)) == s_wanted) rows.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    HeadlessRunUntilIdle();
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("family_178.bmp").c_str()));
    HeadlessClickControl(d, IDOK);
  });
  EXPECT_EQ(ShowDaughterList(list, true), second);
  // Four texts also prove that the callback ran, and ran once.
  ASSERT_EQ(s_columns.size(), 4u);
  EXPECT_EQ(s_columns[2], m_consort->Name());
  EXPECT_EQ(s_columns[1], m_player->Name());
  // Without cancel: the button hidden, cancel does nothing, the choice ends it.
  static bool s_cancelShown = true;
  // The other daughter is wanted this time, so a result left over from the first call would not
  // pass.
  s_wanted = first;
  WhenShown(IDD_DAUGHTER_LIST, [](CDialog* d) {
    s_cancelShown = d->GetDlgItem(IDCANCEL)->IsWindowVisible() != FALSE;
    // The hidden button cannot be clicked by a player, so the command is sent directly. The dialog
    // has to stay open for the selection that follows.
    d->SendMessage(WM_COMMAND, IDCANCEL, 0);
    CListCtrl& rows = static_cast<CDaughterListDlg*>(d)->List();
    for (int r = 0; r < rows.GetItemCount(); ++r)
      if (reinterpret_cast<CDaughter*>(rows.GetItemData(r)) == s_wanted) rows.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    HeadlessClickControl(d, IDOK);
  });
  EXPECT_EQ(ShowDaughterList(list, false), first);
  EXPECT_FALSE(s_cancelShown);
  // An empty list: the message and none.
  CDaughterList none;
  EXPECT_EQ(ShowDaughterList(none, true), nullptr);
  EXPECT_EQ(s_messages.back(), "공주가 없습니다");
  // Ages sort as numbers, the other columns as text.
  EXPECT_LT(CDaughterListCtrl::Compare(first, second, 3), 0);
  EXPECT_LT(CDaughterListCtrl::Compare(first, second, 0), 0);
  EXPECT_EQ(CDaughterListCtrl::Compare(first, second, 2), 0);
}

}  // namespace
