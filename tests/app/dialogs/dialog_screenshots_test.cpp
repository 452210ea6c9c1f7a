// Templates 831 and 240 on the screen, read back and saved as screenshots (into
// $TARVAS3_SCREENSHOT_DIR, else a temporary folder):
//   TARVAS3_SCREENSHOT_DIR=/tmp/shots build/test/tests/test_app --gtest_filter='DialogScreenshot*'
#include <cstring>
#include <vector>

#include "app/dialogs/Tarvas3Dlg.h"
#include "app/app_fixture.h"
#include "platform/window/Screen.h"
#include "platform/controls/Button.h"
#include "res/Resource.h"

namespace {

using DialogScreenshotTest = AppTest;

TEST_F(DialogScreenshotTest, NameEntryWithTypedKorean) {
  CTarvas3Dlg dlg(IDD_NAME_ENTRY);
  // Create opens the dialog without a modal loop, so the test itself must run the queue and
  // destroy the window at the end.
  ASSERT_TRUE(dlg.Create(IDD_NAME_ENTRY));
  dlg.SetWindowText("신국왕명변경");
  dlg.SetDlgItemText(IDC_NAME_PROMPT, "새 국왕의 이름을 입력하십시오.");
  dlg.SetDlgItemText(IDC_NAME_HINT, "(８글자 이내)");
  dlg.ShowWindow(SW_SHOW);
  // Typed text goes to the window with the focus, so the edit must have it first.
  dlg.GetDlgItem(IDC_NAME_EDIT)->SetFocus();
  HeadlessTypeText("을지문덕 Eulji");
  HeadlessRunUntilIdle();
  // Room for eight characters of two bytes and the closing zero.
  char name[17];
  // Four Hangul characters make 8 bytes, the space 1 and "Eulji" 5.
  EXPECT_EQ(dlg.GetDlgItemText(IDC_NAME_EDIT, name, sizeof name), 14);
  EXPECT_STREQ(name, "을지문덕 Eulji");
  EXPECT_NE(dlg.SendDlgItemMessage(IDC_HELP_BUTTON, BM_GETIMAGE, IMAGE_BITMAP), 0);
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("name_entry_831.bmp").c_str(), dlg.m_hWnd));
  dlg.DestroyWindow();
}

TEST_F(DialogScreenshotTest, RoadShapesWithPictureButtonsDisabled) {
  CTarvas3Dlg dlg(IDD_ROAD_SHAPE);
  ASSERT_TRUE(dlg.Create(IDD_ROAD_SHAPE));
  // A cell with a road to the north-east: the shapes that would not keep it are disabled.
  const UINT bitmaps[] = {IDB_ROAD_NE_SW, IDB_ROAD_SE_NW, IDB_ROAD_NE_SE, IDB_ROAD_SE_SW, IDB_ROAD_SW_NW, IDB_ROAD_NE_NW,
                          IDB_ROAD_NOT_SW, IDB_ROAD_NOT_NW, IDB_ROAD_NOT_NE, IDB_ROAD_NOT_SE, IDB_ROAD_ALL, IDB_ROAD_NONE};
  // Each entry gives the roads of the bitmap at the same index: 1 north-east, 2 south-east, 4
  // south-west, 8 north-west. "All but south-west" is 1 + 2 + 8 = 11.
  const int bits[] = {5, 10, 3, 6, 12, 9, 11, 7, 14, 13, 15, 0};
  std::vector<HBITMAP> pictures;
  for (int i = 0; i < 12; ++i) {
    pictures.push_back(static_cast<HBITMAP>(
        LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(bitmaps[i]), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS)));
    ASSERT_NE(pictures.back(), nullptr);
    dlg.SendDlgItemMessage(IDC_ROAD_SHAPE_FIRST + i, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(pictures.back()));
    // A shape fits if it has bit 1 or no road at all: 11 stays enabled, 10 is disabled, 0 stays
    // enabled.
    const bool fits = bits[i] != 1 && (bits[i] == 0 || (bits[i] & 1) == 1);
    dlg.GetDlgItem(IDC_ROAD_SHAPE_FIRST + i)->EnableWindow(fits);
  }
  dlg.ShowWindow(SW_SHOW);
  dlg.GetDlgItem(IDCANCEL)->SetFocus();
  HeadlessClickControl(&dlg, IDC_ROAD_SHAPE_FIRST + 6);  // "all but south-west" pressed in
  HeadlessRunUntilIdle();
  EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ROAD_SHAPE_FIRST + 6), BST_CHECKED);
  EXPECT_FALSE(dlg.GetDlgItem(IDC_ROAD_SHAPE_FIRST + 1)->IsWindowEnabled());
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("road_shape_240.bmp").c_str(), dlg.m_hWnd));
  dlg.DestroyWindow();
  // The buttons merely borrow the pictures, so these are freed here, after the window is gone.
  for (HBITMAP b : pictures) DeleteObject(b);
}

}  // namespace
