// The save and load window on slots written into the user's folder, headless.
#include <functional>
#include <string>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "platform/backend/Headless.h"
#include "platform/window/Input.h"
#include "turn/save/SaveArchive.h"
#include "turn/save/SaveSlots.h"
#include "turn/title/SerializeDlg.h"
#include "turn/title/title_fixture.h"
#include "world/Store.h"

namespace {

// Writes small slot files into the user's folder, opens the save and load window without a screen,
// and checks its rows, its result and the name it returns. PutSlot must run before Run, which
// schedules an action, opens the modal window and lets the action read rows and press buttons from
// inside. The action has to close the window, since Run returns only after that.
class SaveSlotWindowTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    ASSERT_TRUE(EnsureUserFolder());
  }
  static void PutSlot(int n, const char* headerName = nullptr, char mark = 'B') {
    char baseName[16];
    SaveSlotBaseName(n, baseName);
    CSaveSlotItem item;
    // The header carries the name without the trailing p that the file has, "User2.zd" inside
    // "User2.zdp". Passing another headerName makes a file whose header does not match it.
    StoreName(item.Header().NameField(), CSaveHeader::kNameSize, headerName ? headerName : baseName);
    item.Header().MarkField() = static_cast<u8>(mark);
    item.Header().Time().year = 1999;
    item.YearField() = 1200;
    item.SeasonField() = 1;
    std::vector<u8> bytes;
    CSaveWriter writer(bytes, g_World);
    item.Fields(writer);
    // A failed assertion leaves only this helper; the test itself goes on, with the slot absent.
    ASSERT_TRUE(WriteFileReplacingAtPath(GetUserFolder() + "/" + baseName + "p", bytes.data(), bytes.size()));
  }
  // Runs the window; what the action does inside it, then the result and the name.
  static int Run(bool load, std::string& name, const std::function<void(CSerializeDlg*)>& action) {
    // Scheduled before the window opens, because the call below blocks until it closes. The
    // references captured here stay valid, as the action runs within that call.
    HeadlessSchedule(10, [&] {
      auto* open = dynamic_cast<CSerializeDlg*>(HeadlessFindDialog(CSerializeDlg::kTemplate));
      ASSERT_NE(open, nullptr);
      action(open);
    });
    return RunSaveSlotDialog(load, name);
  }
};

TEST_F(SaveSlotWindowTest, BothModesRowsBadHeadersUnlistedAndANewSaveTakesTheGap) {
  PutSlot(1);
  PutSlot(2);
  PutSlot(4);
  // Slots 5 and 6 fail for different reasons, a foreign name and a wrong mark, and neither may
  // appear as a row.
  PutSlot(5, "User2.zd");      // a copy of slot 2
  PutSlot(6, nullptr, 'X');    // no mark
  std::vector<std::string> loadRows, saveRows;
  std::string caption;
  bool focusOnCancel = false;
  std::string name;
  EXPECT_EQ(Run(true, name,
                [&](CSerializeDlg* dlg) {
                  char text[32] = "";
                  dlg->GetWindowText(text, sizeof text);
                  caption = text;
                  for (int r = 0; r < dlg->m_list.GetItemCount(); ++r) loadRows.push_back(dlg->m_list.GetItemText(r, 0));
                  focusOnCancel = CWnd::GetFocus() == dlg->GetDlgItem(IDCANCEL);
                  HeadlessClickControl(dlg, IDCANCEL);
                }),
            0);
  EXPECT_EQ(caption, "로드");
  EXPECT_TRUE(focusOnCancel);
  EXPECT_EQ(loadRows, (std::vector<std::string>{"User1.zdp", "User2.zdp", "User4.zdp"}));
  EXPECT_EQ(Run(false, name,
                [&](CSerializeDlg* dlg) {
                  for (int r = 0; r < dlg->m_list.GetItemCount(); ++r) saveRows.push_back(dlg->m_list.GetItemText(r, 0));
                  // In save mode row 0 is the entry for a new save, placed ahead of the existing
                  // slots.
                  dlg->m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                  HeadlessClickControl(dlg, IDOK);
                }),
            1);
  EXPECT_EQ(saveRows, (std::vector<std::string>{"신규 작성", "User1.zdp", "User2.zdp", "User4.zdp"}));
  // Slots 1, 2 and 4 are taken, so the new save gets 3, the lowest free number, and not one after
  // the last.
  EXPECT_EQ(name, "User3.zd");
}

TEST_F(SaveSlotWindowTest, OverwriteDeclinedStaysOpenNoSelectionDoesNothingColumnZeroByNumber) {
  // The numbers are chosen to tell the orders apart: as text "User10" would come before "User2"
  // and "User9".
  for (int n : {9, 10, 2}) PutSlot(n);
  std::string name;
  bool openAfterDecline = false, openWithoutSelection = false;
  std::vector<std::string> sorted;
  // Without the main frame the question is answered no, as a player declining.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run(false, name,
                [&](CSerializeDlg* dlg) {
                  HeadlessClickControl(dlg, IDOK);
                  // Lets the click be handled first; otherwise the window would be found open
                  // simply because nothing had happened yet.
                  HeadlessRunUntilIdle();
                  openWithoutSelection = HeadlessFindDialog(CSerializeDlg::kTemplate) != nullptr;
                  // Row 1 is the first existing slot, below the new entry, so OK leads to the
                  // overwrite question.
                  dlg->m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
                  HeadlessClickControl(dlg, IDOK);
                  HeadlessRunUntilIdle();
                  openAfterDecline = HeadlessFindDialog(CSerializeDlg::kTemplate) != nullptr;
                  // Sorted twice on the same column; the rows are read after the second sort and
                  // must be ascending.
                  dlg->m_list.SortByColumn(0);
                  dlg->m_list.SortByColumn(0);
                  for (int r = 0; r < dlg->m_list.GetItemCount(); ++r) sorted.push_back(dlg->m_list.GetItemText(r, 0));
                  HeadlessClickControl(dlg, IDCANCEL);
                }),
            0);
  const std::string asked = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(openWithoutSelection);
  EXPECT_TRUE(openAfterDecline);
  EXPECT_NE(asked.find("User2.zdp에 겹쳐쓰겠습니다."), std::string::npos);
  // Slot 10 after slot 9, the new entry (number 0) first.
  EXPECT_EQ(sorted, (std::vector<std::string>{"신규 작성", "User2.zdp", "User9.zdp", "User10.zdp"}));
  // Neither the declined overwrite nor the cancel may leave a name behind.
  EXPECT_TRUE(name.empty());
}

}  // namespace
