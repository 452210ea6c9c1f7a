// The facility choice in a generated game with the game's frame: the kinds offered and their
// order, the refusal without a selection, the check box, cancelling.
#include <vector>

#include "dialogs/FacilityChoiceDlg.h"
#include "dialogs/city/city_fixture.h"
#include "platform/controls/lists/ListBox.h"
#include "res/Resource.h"
#include "units/command/UnitController.h"
#include "units/work/WorkUnit.h"

namespace {

// Checks that the facility choice offers what the work unit may build where it stands, and that
// its modal run returns the chosen kind. SetUp puts a unit led by a person of the capital on or
// near the city, and the tests share that leader and unit. Static queries are compared first
// without a window. The modal test then drives the dialog from callbacks while DoModal runs, and
// needs the unit selected beforehand.
class FacilityChoiceDlgTest : public CityWindowTest {
 protected:
  void SetUp() override {
    CityWindowTest::SetUp();
    ResetFacilityChoiceServices();
    CCity* city = Capital();
    ASSERT_FALSE(city->Persons().IsEmpty());
    m_leader = city->Persons().GetAt(0);
    m_work = g_World.WorkUnit(0);
    m_work->CUnit::Launch(city->Position(), m_leader);
    // A cell beside the city where some facility may be built, when there is one.
    for (s16 dy = -3; dy <= 3; ++dy)
      for (s16 dx = -3; dx <= 3; ++dx) {
        // The test comes before the move, so the launch cell is tried first and the unit stays on
        // the first cell that offers something.
        if (!CFacilityChoiceDlg::OfferedKinds(m_work, 1).empty()) return;
        m_work->PositionField() = CMapPoint(static_cast<s16>(city->Position().x + dx), static_cast<s16>(city->Position().y + dy));
      }
  }
  CGeneral* m_leader = nullptr;
  CWorkUnit* m_work = nullptr;
};

TEST_F(FacilityChoiceDlgTest, TheKindsRunFromTwelveDownAndOnlyThoseTheUnitMayBuild) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    const std::vector<int> kinds = CFacilityChoiceDlg::OfferedKinds(m_work, mode);
    std::vector<int> expected;
    // The work code is the kind plus 3: kind 12 asks about 15, kind 1 about 4. Mode 0 passes true
    // as the last argument, mode 1 false.
    for (int kind = 12; kind >= 1; --kind)
      if (m_work->CanWorkAt(m_work->Position(), static_cast<u32>(kind + 3), mode == 0)) expected.push_back(kind);
    EXPECT_EQ(kinds, expected);
    for (std::size_t i = 1; i < kinds.size(); ++i) EXPECT_GT(kinds[i - 1], kinds[i]);
  }
  EXPECT_TRUE(CFacilityChoiceDlg::OfferedKinds(nullptr, 0).empty());
}

TEST_F(FacilityChoiceDlgTest, ThePreviewPictures) {
  struct Case {
    int kind, culture;
    bool second, third;
    int picture;
  } cases[] = {{1, 0, false, false, 46}, {1, 3, true, false, 49},  {2, 0, false, true, 58}, {3, 0, false, false, 64},
               {3, 2, false, false, 68}, {11, 1, false, false, 178}, {12, 5, true, true, 190}, {0, 0, false, false, -1}};
  // For kind 3 the picture moves from 64 to 68 as the culture goes from 0 to 2; kind 0 has no
  // picture and gives -1.
  for (const Case& c : cases) EXPECT_EQ(CFacilityChoiceDlg::PreviewPicture(c.kind, c.culture, c.second, c.third), c.picture) << c.kind;
}

TEST_F(FacilityChoiceDlgTest, OkWithoutASelectionIsRefusedAndTheCheckBoxIsRead) {
  g_World.UnitController().Select(m_work, true);
  const std::vector<int> kinds = CFacilityChoiceDlg::OfferedKinds(m_work, 1);
  if (kinds.empty()) GTEST_SKIP() << "the capital's site offers no facility";
  // Static because the callback captures nothing; it is set again below so a repeated run starts
  // from -1.
  static int s_rows = -1;
  s_rows = -1;
  WhenShown(IDD_FACILITY_CHOICE, [](CDialog* d) {
    auto* list = static_cast<CListBox*>(d->GetDlgItem(CFacilityChoiceDlg::kListId));
    s_rows = list->GetCount();
    HeadlessClickControl(d, IDOK);  // nothing selected
    // Scheduled after the first OK, so the refusal has been handled by the time the dialog is
    // looked up again.
    HeadlessSchedule(20, [d, list] {
      EXPECT_NE(HeadlessFindDialog(IDD_FACILITY_CHOICE), nullptr);
      list->SetCurSel(0);
      d->CheckDlgButton(CFacilityChoiceDlg::kCheckId, BST_CHECKED);
      HeadlessClickControl(d, IDOK);
    });
  });
  CFacilityChoiceDlg dlg(m_leader, 1, m_frame);
  // Row 0 was selected, so the result is the first offered kind, the highest one, and not IDOK.
  EXPECT_EQ(dlg.DoModal(), kinds[0]);
  EXPECT_TRUE(dlg.IsChecked());
  EXPECT_EQ(s_rows, static_cast<int>(kinds.size()));
  EXPECT_EQ(s_messages, std::vector<std::string>{"시설을\n선택해 주십시오."});
  // Cancelled: 14.
  WhenShown(IDD_FACILITY_CHOICE, [](CDialog* d) { HeadlessClickControl(d, IDCANCEL); });
  CFacilityChoiceDlg again(m_leader, 1, m_frame);
  EXPECT_EQ(again.DoModal(), CFacilityChoiceDlg::kCancelled);
  g_World.UnitController().Cancel(true);
}

}  // namespace
