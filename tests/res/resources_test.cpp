// The resources: every id named in res/Resource.h has its resource, every template builds
// whole, the bitmaps load and take the 3-D colours.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/visual/VOCtrl.h"
#include "platform/dialog/Dialog.h"
#include "platform/backend/Headless.h"
#include "platform/window/Look.h"
#include "platform/Platform.h"
#include "platform/window/Resource.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/frame/ToolBar.h"
#include "platform/menus/Accelerator.h"
#include "platform/menus/Menu.h"
#include "framework/visual/VOCtrl.h"
#include "res/Resource.h"

namespace {

// These tests start the headless platform, look resources up through the id lists of
// res/Resource.h and compare what they find with fixed numbers and texts. A lookup comes first and
// is asserted before its result is used, because a null template or menu would spoil the steps
// after it. Dialogs are then built as windows, bitmaps are drawn into memory contexts and read
// back pixel by pixel, and menus are walked by position. SetUp and TearDown bracket each test, so
// windows, menus and bitmaps have to be made and released inside the test body.
class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(PlatformInit(BackendKind::Headless)); }
  void TearDown() override { PlatformShutdown(); }
};

TEST_F(ResourceTest, EveryNamedIdHasItsResource) {
  for (UINT id : kDialogResourceIds) {
    const DialogTemplate* t = FindDialogTemplate(id);
    ASSERT_NE(t, nullptr) << "dialog " << id;
    EXPECT_EQ(t->id, id);
  }
  for (UINT id : kBitmapResourceIds) {
    DWORD size = 0;
    EXPECT_NE(FindBitmapResource(id, &size), nullptr) << "bitmap " << id;
    // A BMP begins with a 14-byte file header and a 40-byte info header, 54 bytes together, so a
    // size of 54 or less would leave no room for pixels.
    EXPECT_GT(size, 54u) << "bitmap " << id;
  }
  // The size starts at 1 so that the 0 expected below can only come from the failed lookup writing
  // it.
  DWORD size = 1;
  EXPECT_EQ(FindDialogTemplate(1), nullptr);
  EXPECT_EQ(FindBitmapResource(1, &size), nullptr);
  EXPECT_EQ(size, 0u);
}

TEST_F(ResourceTest, EveryTemplateBuildsWithAllItsControls) {
  // The faces and pictures of the templates are visual-object controls.
  ASSERT_TRUE(CVOCtrl::RegisterClass());
  // A page (a child template) is made inside a pop-up.
  CDialog host(IDD_MESSAGE_BOX);
  // The host must outlive the loop, since templates with WS_CHILD take it as their parent, so it
  // is destroyed only after the last of them.
  ASSERT_TRUE(host.Create(IDD_MESSAGE_BOX));
  for (UINT id : kDialogResourceIds) {
    SCOPED_TRACE(id);
    const DialogTemplate* t = FindDialogTemplate(id);
    CDialog dlg(id);
    ASSERT_TRUE(dlg.Create(id, (t->style & WS_CHILD) != 0 ? &host : nullptr));
    for (int i = 0; i < t->itemCount; ++i) {
      const int itemId = t->items[i].id;
      // Labels share the id IDC_STATIC, so GetDlgItem could not tell one from another; they are
      // left out of the lookup and of the bounds test.
      if (itemId == IDC_STATIC) continue;
      CWnd* item = dlg.GetDlgItem(itemId);
      ASSERT_NE(item, nullptr) << "control " << itemId;
      RECT r;
      // GetWindowRect gives screen coordinates for both windows, so the two rectangles compare
      // directly. Right and bottom edges are exclusive, hence a control may touch the dialog's
      // edge and still count as inside.
      item->GetWindowRect(&r);
      RECT inside;
      dlg.GetWindowRect(&inside);
      EXPECT_TRUE(r.left >= inside.left && r.right <= inside.right && r.top >= inside.top && r.bottom <= inside.bottom)
          << "control " << itemId << " lies outside the dialog";
    }
    dlg.DestroyWindow();
  }
  host.DestroyWindow();
}

TEST_F(ResourceTest, BitmapsLoadAndTakeTheThreeDColours) {
  const HBITMAP plain = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_ROAD_ALL));
  ASSERT_NE(plain, nullptr);
  BITMAP bm;
  // GetObject returns the number of bytes it stored, and 0 means that bm was not filled.
  ASSERT_NE(GetObject(plain, sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmWidth, 40);
  EXPECT_EQ(bm.bmHeight, 24);
  const int element = COLOR_3DFACE;
  const COLORREF pink = RGB(250, 200, 210);
  // The face colour has to change before the second load, because LR_LOADMAP3DCOLORS replaces the
  // greys while loading. The bitmap already loaded keeps RGB(192, 192, 192), whereas the new one
  // gets RGB(250, 200, 210) at the same pixel.
  SetSysColors(1, &element, &pink);
  const auto mapped = static_cast<HBITMAP>(
      LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_ROAD_ALL), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  ASSERT_NE(mapped, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, plain);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(192, 192, 192));  // the corner is the face grey
  SelectObject(dc, mapped);
  EXPECT_EQ(GetPixel(dc, 0, 0), pink);
  // A bitmap still selected into a context cannot be deleted, so the context gets its first bitmap
  // back before both pictures are released.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(plain);
  DeleteObject(mapped);
  ResetSysColors();
  // A damaged file is refused.
  DWORD size = 0;
  const BYTE* bytes = FindBitmapResource(IDB_HELP_BUTTON, &size);
  // Ten bytes less cuts the end of the file, and 20 bytes stop inside its headers. The full length
  // is tried last with the same bytes, which shows that the shortened size caused the refusals.
  EXPECT_EQ(CreateBitmapFromBmp(bytes, size - 10, 0), nullptr);
  EXPECT_EQ(CreateBitmapFromBmp(bytes, 20, 0), nullptr);
  const HBITMAP whole = CreateBitmapFromBmp(bytes, size, 0);
  EXPECT_NE(whole, nullptr);
  DeleteObject(whole);
}

TEST_F(ResourceTest, ABitmapCutIntoAnImageListWithTheFaceGreyTransparent) {
  CImageList list;
  // Only whole pieces count: 40 / 16 gives 2, and the 8 columns left over make no image. The
  // height is taken from the bitmap, hence the 24 below.
  ASSERT_TRUE(list.Create(IDB_ROAD_ALL, 16, 0, RGB(192, 192, 192)));  // 40 × 24: two pieces of 16
  EXPECT_EQ(list.GetImageCount(), 2);
  IMAGEINFO info;
  ASSERT_TRUE(list.GetImageInfo(1, &info));
  EXPECT_EQ(info.rcImage.right - info.rcImage.left, 16);
  EXPECT_EQ(info.rcImage.bottom - info.rcImage.top, 24);
  HDC screen = GetDC(nullptr);
  // The bitmap is made for the screen's context because a fresh memory context holds a monochrome
  // bitmap, and one compatible with it would lose the colours read back below.
  HBITMAP target = CreateCompatibleBitmap(screen, 16, 24);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  RECT all{0, 0, 16, 24};
  // The ground is painted black first so that a pixel left out by the transparent draw differs
  // from a grey one that was drawn.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ASSERT_TRUE(ImageList_Draw(list, 0, dc, 0, 0, ILD_TRANSPARENT));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));  // the grey corner lets the black show
  EXPECT_EQ(GetPixel(dc, 15, 11), RGB(223, 223, 223));  // the light ground of the picture
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(target);
  CImageList none;
  EXPECT_FALSE(none.Create(1, 16, 0, RGB(192, 192, 192)));  // no such bitmap
}

// Every command of a menu, with its items' texts by position on the way.
void CollectCommands(HMENU menu, std::vector<UINT>& commands) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // An item that opens a sub-menu has no command id of its own, so the walk goes down into it
    // and skips the id lookup.
    if (HMENU sub = GetSubMenu(menu, i)) {
      CollectCommands(sub, commands);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    // Separators report id 0 and are dropped. A command found on several menus is collected again
    // each time, which only repeats its string lookup.
    if (id != 0) commands.push_back(id);
  }
}

std::string Text(HMENU menu, int pos) {
  char text[64];
  GetMenuString(menu, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST_F(ResourceTest, MenusTablesAndToolbarsAreThereWithAStringForEveryCommand) {
  for (UINT id : kMenuResourceIds) EXPECT_NE(FindMenuTemplate(id), nullptr) << "menu " << id;
  for (UINT id : kAcceleratorResourceIds) EXPECT_NE(LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(id)), nullptr);
  for (UINT id : kToolBarResourceIds) {
    EXPECT_NE(FindToolBarTemplate(id), nullptr) << "toolbar " << id;
    DWORD size = 0;
    // A toolbar's template and its strip of pictures share one id, so the same number must be
    // found in both tables.
    EXPECT_NE(FindBitmapResource(id, &size), nullptr) << "toolbar strip " << id;
  }
  // Every command of the menus and toolbars has "status text\ntip", and every named command
  // is on a menu or a toolbar or named by the frame.
  std::vector<UINT> commands;
  for (UINT id : kMenuResourceIds) {
    const HMENU menu = LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    ASSERT_NE(menu, nullptr) << "menu " << id;
    // Ids are copied out of the menu as plain numbers, so the menu can be destroyed before the
    // strings are looked up.
    CollectCommands(menu, commands);
    DestroyMenu(menu);
  }
  for (UINT id : kToolBarResourceIds) {
    const ToolBarTemplate* t = FindToolBarTemplate(id);
    for (int i = 0; i < t->itemCount; ++i)
      if (t->items[i] != 0) commands.push_back(t->items[i]);
  }
  for (UINT id : commands) {
    const char* text = FindStringResource(id);
    ASSERT_NE(text, nullptr) << "command " << id;
    EXPECT_NE(std::strchr(text, '\n'), nullptr) << "command " << id;
  }
  // Named commands need only have a string here; the line break before the tip is required just of
  // those collected from menus and toolbars.
  for (UINT id : kCommandIds) EXPECT_NE(FindStringResource(id), nullptr) << "command " << id;
}

TEST_F(ResourceTest, TheStrategicMenuHasItsTenItemsAndTheToolbarsTheirButtons) {
  const HMENU menu = LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
  ASSERT_NE(menu, nullptr);
  const char* top[] = {"파일(&F)", "관망(&A)", "찾기(&C)", "지도표시(&M)", "정보(&I)",
                       "부하일람(&S)", "지도이동(&U)", "도구 모음(&T)", "환경(&E)", "도움주신 분들(&H)"};
  ASSERT_EQ(GetMenuItemCount(menu), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Text(menu, i), top[i]);
  // GetMenuItemID answers -1 for an item with a sub-menu, so this also shows that the second title
  // is a direct command.
  EXPECT_EQ(GetMenuItemID(menu, 1), ID_END_TURN);
  const HMENU bookmarks = GetSubMenu(menu, 6);
  EXPECT_EQ(GetMenuItemCount(bookmarks), 4);
  // The path is the seventh title, its fourth sub-menu, then that one's second item, all counted
  // from 0.
  EXPECT_EQ(GetMenuItemID(GetSubMenu(bookmarks, 3), 1), ID_BOOKMARK4_GO);
  // A lookup by command also searches the sub-menus. A missing item would give -1, whose bits
  // include MF_GRAYED, so this line fails for an absent command as well as for a grey one.
  EXPECT_EQ(GetMenuState(menu, ID_SPEED_SLOW, MF_BYCOMMAND) & MF_GRAYED, 0u);
  DestroyMenu(menu);
  // The toolbars' buttons (separators not counted), in the frame's order.
  const UINT bars[] = {310, 236, 241, 238, 237, 503, 852, 591, 599, 593, 597};
  // The two arrays run in parallel: toolbar 310 has 1 button and toolbar 597 has 8. A new toolbar
  // needs an entry in both and a higher loop bound.
  const int buttons[] = {1, 3, 6, 7, 2, 4, 2, 1, 2, 3, 8};
  for (int i = 0; i < 11; ++i) {
    const ToolBarTemplate* t = FindToolBarTemplate(bars[i]);
    ASSERT_NE(t, nullptr);
    int count = 0;
    for (int k = 0; k < t->itemCount; ++k) count += t->items[k] != 0 ? 1 : 0;
    EXPECT_EQ(count, buttons[i]) << "toolbar " << bars[i];
    EXPECT_EQ(t->cxImage, 32);
    EXPECT_EQ(t->cyImage, 32);
  }
}

TEST_F(ResourceTest, TheWarMenusHelpPopupReadsInKorean) {
  const HMENU menu = LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_WAR_MENU));
  ASSERT_NE(menu, nullptr);
  // The help title is found by its text, and -1 stands for not found, which must stop the test
  // before the position is used.
  int help = -1;
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (Text(menu, i) == "도움말(&H)") help = i;
  ASSERT_GE(help, 0);
  const HMENU popup = GetSubMenu(menu, help);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup, 0), "해설(&E)");
  EXPECT_EQ(Text(popup, 1), "항목 검색(&S)");
  EXPECT_EQ(Text(popup, 2), "도움말 사용법(&H)");
  EXPECT_EQ(GetMenuItemID(popup, 0), ID_HELP_CONTEXT);
  EXPECT_EQ(GetMenuItemID(popup, 1), ID_HELP_CONTENTS);
  EXPECT_EQ(GetMenuItemID(popup, 2), ID_HELP_ON_HELP);
  // The war menu's sound items carry no mnemonics; the sub-menus' titles do.
  const HMENU environment = GetSubMenu(menu, 6);
  ASSERT_NE(environment, nullptr);
  EXPECT_EQ(Text(environment, 2), "ＢＧＭ(&B)");
  EXPECT_EQ(Text(GetSubMenu(environment, 2), 0), "자동");
  EXPECT_EQ(Text(menu, help + 1), "버전 정보(&A)");
  DestroyMenu(menu);
}

}  // namespace
