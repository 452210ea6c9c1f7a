// Image lists: pictures cut from a strip with a mask colour, drawn normally, transparently and
// blended; indexes past the pictures; the objects that hold a list.
#include "platform/controls_fixture.h"
#include "platform/draw_helpers.h"
#include "platform/controls/lists/ImageList.h"

namespace {

using ImageListTest = HeadlessTest;

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kUnder = RGB(0, 0, 200);

// A 10 × 2 strip: picture 0 is red with its top-left pixel the mask colour, picture 1 green,
// and two columns left over.
void PaintStrip(DibDc& strip) {
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 10; ++x) SetPixelV(strip.dc(), x, y, x < 4 ? RGB(255, 0, 0) : x < 8 ? RGB(0, 255, 0) : RGB(9, 9, 9));
  SetPixelV(strip.dc(), 0, 0, kKey);
}

// Draws picture i on a memory surface filled with kUnder; answers its top-left two pixels.
std::pair<COLORREF, COLORREF> DrawnPixels(HIMAGELIST list, int i, UINT style, COLORREF fg = CLR_DEFAULT) {
  DibDc target(8, 4, 32);
  target.Fill(Rgb32(GetRValue(kUnder), GetGValue(kUnder), GetBValue(kUnder)));
  ImageList_DrawEx(list, i, target.dc(), 1, 1, 0, 0, CLR_DEFAULT, fg, style);
  return {GetPixel(target.dc(), 1, 1), GetPixel(target.dc(), 2, 1)};
}

TEST_F(ImageListTest, PicturesFromAStripWithAMaskColourDrawnThreeWays) {
  EXPECT_EQ(ImageList_Create(0, 2, ILC_MASK, 0, 0), nullptr);
  CImageList list;
  ASSERT_TRUE(list.Create(4, 2, ILC_COLOR24 | ILC_MASK, 2, 1));
  EXPECT_EQ(list.GetImageCount(), 0);
  DibDc strip(10, 2, 32);
  PaintStrip(strip);
  EXPECT_EQ(list.Add(CBitmap::FromHandle(strip.bitmap()), kKey), 0);
  EXPECT_EQ(list.GetImageCount(), 2);  // the two columns left over make no picture
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 4);
  EXPECT_EQ(cy, 2);
  IMAGEINFO info;
  ASSERT_TRUE(list.GetImageInfo(1, &info));
  EXPECT_EQ(info.rcImage.left, 4);
  EXPECT_EQ(info.rcImage.right, 8);
  EXPECT_FALSE(list.GetImageInfo(2, &info));

  // Normal without a background colour, and transparent: the mask colour leaves what is under it.
  EXPECT_EQ(DrawnPixels(list, 0, ILD_NORMAL), std::make_pair(kUnder, RGB(255, 0, 0)));
  EXPECT_EQ(DrawnPixels(list, 0, ILD_TRANSPARENT), std::make_pair(kUnder, RGB(255, 0, 0)));
  // With a background colour, normal fills the transparent part with it; transparent does not.
  EXPECT_EQ(list.SetBkColor(RGB(0, 0, 0)), CLR_NONE);
  EXPECT_EQ(DrawnPixels(list, 0, ILD_NORMAL).first, RGB(0, 0, 0));
  EXPECT_EQ(DrawnPixels(list, 0, ILD_TRANSPARENT).first, kUnder);
  list.SetBkColor(CLR_NONE);
  // Half and half with the blend colour, or with what is under it.
  EXPECT_EQ(DrawnPixels(list, 1, ILD_TRANSPARENT | ILD_BLEND50, RGB(0, 0, 255)).second, RGB(0, 127, 127));
  EXPECT_EQ(DrawnPixels(list, 1, ILD_BLEND50, CLR_NONE).second, RGB(0, 127, 100));
  const COLORREF hi = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(DrawnPixels(list, 0, ILD_BLEND50).second,
            RGB((255 + GetRValue(hi)) / 2, GetGValue(hi) / 2, GetBValue(hi) / 2));
  // Past the pictures: FALSE, nothing drawn.
  EXPECT_EQ(DrawnPixels(list, 2, ILD_NORMAL), std::make_pair(kUnder, kUnder));
  EXPECT_FALSE(list.Remove(2));
  EXPECT_TRUE(list.Remove(0));
  EXPECT_EQ(list.GetImageCount(), 1);
  EXPECT_EQ(DrawnPixels(list, 0, ILD_NORMAL).first, RGB(0, 255, 0));  // the green one is first now
}

TEST_F(ImageListTest, WithoutAMaskEveryPixelShowsAndAMaskBitmapWorksToo) {
  DibDc strip(10, 2, 32);
  PaintStrip(strip);
  const HIMAGELIST plain = ImageList_Create(4, 2, ILC_COLOR24, 1, 1);
  ASSERT_EQ(ImageList_AddMasked(plain, strip.bitmap(), kKey), 0);
  EXPECT_EQ(DrawnPixels(plain, 0, ILD_TRANSPARENT).first, kKey);
  ImageList_Destroy(plain);
  // A mask bitmap: its white is transparent.
  DibDc mask(8, 2, 32);
  mask.Fill(0);
  mask.Set(1, 0, Rgb32(255, 255, 255));
  const HIMAGELIST masked = ImageList_Create(4, 2, ILC_COLOR24 | ILC_MASK, 1, 1);
  ASSERT_EQ(ImageList_Add(masked, strip.bitmap(), mask.bitmap()), 0);
  EXPECT_EQ(DrawnPixels(masked, 0, ILD_NORMAL), std::make_pair(kKey, kUnder));
  EXPECT_EQ(ImageList_Add(masked, nullptr, nullptr), -1);
  ImageList_Destroy(masked);
}

TEST_F(ImageListTest, TheObjectThatHoldsAListAndTheOneItKeepsForItself) {
  const HIMAGELIST h = ImageList_Create(4, 4, ILC_MASK, 0, 0);
  CImageList* kept = CImageList::FromHandle(h);  // no object holds it yet
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->m_hImageList, h);
  EXPECT_EQ(CImageList::FromHandle(h), kept);
  {
    CImageList holder;
    ASSERT_TRUE(holder.Attach(h));
    EXPECT_EQ(CImageList::FromHandle(h), &holder);
    EXPECT_EQ(holder.Detach(), h);
  }
  EXPECT_EQ(ImageList_GetImageCount(h), 0);  // the holder let it go: it lives on
  CImageList owner;
  ASSERT_TRUE(owner.Attach(h));
  ASSERT_TRUE(ImageList_Destroy(h));
  EXPECT_EQ(owner.m_hImageList, nullptr);  // destroyed elsewhere: the holder knows
  EXPECT_FALSE(owner.DeleteImageList());
  EXPECT_EQ(CImageList::FromHandle(h), nullptr);
}

}  // namespace
