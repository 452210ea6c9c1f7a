// The resources: every id named in res/Resource.h has its resource, every template builds
// whole, the bitmaps load and take the 3-D colours.
#include <gtest/gtest.h>

#include "platform/Dialog.h"
#include "platform/Headless.h"
#include "platform/Look.h"
#include "platform/Platform.h"
#include "platform/Resource.h"
#include "platform/controls/ImageList.h"
#include "res/Resource.h"

namespace {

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
    EXPECT_GT(size, 54u) << "bitmap " << id;
  }
  DWORD size = 1;
  EXPECT_EQ(FindDialogTemplate(1), nullptr);
  EXPECT_EQ(FindBitmapResource(1, &size), nullptr);
  EXPECT_EQ(size, 0u);
}

TEST_F(ResourceTest, EveryTemplateBuildsWithAllItsControls) {
  for (UINT id : kDialogResourceIds) {
    SCOPED_TRACE(id);
    CDialog dlg(id);
    ASSERT_TRUE(dlg.Create(id));
    const DialogTemplate* t = FindDialogTemplate(id);
    for (int i = 0; i < t->itemCount; ++i) {
      const int itemId = t->items[i].id;
      if (itemId == IDC_STATIC) continue;
      CWnd* item = dlg.GetDlgItem(itemId);
      ASSERT_NE(item, nullptr) << "control " << itemId;
      RECT r;
      item->GetWindowRect(&r);
      RECT inside;
      dlg.GetWindowRect(&inside);
      EXPECT_TRUE(r.left >= inside.left && r.right <= inside.right && r.top >= inside.top && r.bottom <= inside.bottom)
          << "control " << itemId << " lies outside the dialog";
    }
    dlg.DestroyWindow();
  }
}

TEST_F(ResourceTest, BitmapsLoadAndTakeTheThreeDColours) {
  const HBITMAP plain = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_ROAD_ALL));
  ASSERT_NE(plain, nullptr);
  BITMAP bm;
  ASSERT_NE(GetObject(plain, sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmWidth, 40);
  EXPECT_EQ(bm.bmHeight, 24);
  const int element = COLOR_3DFACE;
  const COLORREF pink = RGB(250, 200, 210);
  SetSysColors(1, &element, &pink);
  const auto mapped = static_cast<HBITMAP>(
      LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_ROAD_ALL), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  ASSERT_NE(mapped, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, plain);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(192, 192, 192));  // the corner is the face grey
  SelectObject(dc, mapped);
  EXPECT_EQ(GetPixel(dc, 0, 0), pink);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(plain);
  DeleteObject(mapped);
  ResetSysColors();
  // A damaged file is refused.
  DWORD size = 0;
  const BYTE* bytes = FindBitmapResource(IDB_HELP_BUTTON, &size);
  EXPECT_EQ(CreateBitmapFromBmp(bytes, size - 10, 0), nullptr);
  EXPECT_EQ(CreateBitmapFromBmp(bytes, 20, 0), nullptr);
  const HBITMAP whole = CreateBitmapFromBmp(bytes, size, 0);
  EXPECT_NE(whole, nullptr);
  DeleteObject(whole);
}

TEST_F(ResourceTest, ABitmapCutIntoAnImageListWithTheFaceGreyTransparent) {
  CImageList list;
  ASSERT_TRUE(list.Create(IDB_ROAD_ALL, 16, 0, RGB(192, 192, 192)));  // 40 × 24: two pieces of 16
  EXPECT_EQ(list.GetImageCount(), 2);
  IMAGEINFO info;
  ASSERT_TRUE(list.GetImageInfo(1, &info));
  EXPECT_EQ(info.rcImage.right - info.rcImage.left, 16);
  EXPECT_EQ(info.rcImage.bottom - info.rcImage.top, 24);
  HDC screen = GetDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(screen, 16, 24);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  RECT all{0, 0, 16, 24};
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

}  // namespace
