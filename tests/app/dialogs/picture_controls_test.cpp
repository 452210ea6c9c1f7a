// The picture controls, read back from the screen: the gauge's shades and width, the picture
// static aligned over what shows under it, the picture button's look by its state.
#include <memory>
#include <vector>

#include "app/app_fixture.h"
#include "app/dialogs/PictureControls.h"
#include "framework/pictures/DIB.h"
#include "platform/gdi/Dc.h"
#include "platform/window/Screen.h"
#include "tools/datagen/pictures/PictureWriter.h"

namespace {

// A window that paints itself one colour.
class CColourWnd : public CWnd {
 public:
  COLORREF colour = RGB(200, 40, 40);

 protected:
  BOOL OnEraseBkgnd(CDC* pDC) {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, colour);
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CColourWnd, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class PictureControlsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, nullptr, nullptr));
    HeadlessRunUntilIdle();
  }
  void TearDown() override {
    m_parent.DestroyWindow();
    AppTest::TearDown();
  }
  // A screen pixel of a client point of the window.
  static COLORREF At(const CWnd& w, int x, int y) {
    CPoint p(x, y);
    w.ClientToScreen(&p);
    return GetScreenPixel(p.x, p.y);
  }
  CColourWnd m_parent;
};

TEST_F(PictureControlsTest, TheGaugeFillsItsShareInBlueShadedFromItsEdgesToItsMiddle) {
  CGaugeCtrl gauge;
  ASSERT_TRUE(gauge.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 19), &m_parent, 1));
  gauge.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 200));
  EXPECT_EQ(gauge.GetMinimum(), 0);
  EXPECT_EQ(gauge.GetMaximum(), 200);
  gauge.SendMessage(PBM_SETPOS, 50);
  m_parent.UpdateWindow();
  HeadlessRunUntilIdle();
  const BYTE kShades[9] = {128, 158, 188, 218, 224, 218, 188, 158, 128};
  for (int y = 0; y < 9; ++y) {
    EXPECT_EQ(At(gauge, 0, y), RGB(0, 0, kShades[y])) << y;
    EXPECT_EQ(At(gauge, 24, y), RGB(0, 0, kShades[y])) << y;
    EXPECT_NE(At(gauge, 25, y), RGB(0, 0, kShades[y])) << y;
  }
  gauge.SetPos(300);  // clamped to the maximum: the whole width
  EXPECT_EQ(gauge.GetPos(), 200);
  m_parent.UpdateWindow();
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(gauge, 99, 4), RGB(0, 0, 224));
  gauge.DestroyWindow();
}

TEST_F(PictureControlsTest, ShadesOfGaugesOfOtherHeights) {
  EXPECT_EQ(CGaugeCtrl::ShadeOfRow(0, 1), 224);  // no half: one colour
  EXPECT_EQ(CGaugeCtrl::ShadeOfRow(0, 2), 128);
  EXPECT_EQ(CGaugeCtrl::ShadeOfRow(1, 2), 128);
  EXPECT_EQ(CGaugeCtrl::ShadeOfRow(1, 3), 224);
  EXPECT_EQ(CGaugeCtrl::ShadeOfRow(29, 60), 224);  // 128 + 4 × 29 capped
  EXPECT_EQ(CGaugeCtrl::ShadeOfRow(10, 60), 168);
}

TEST_F(PictureControlsTest, APictureOverTheScreenIsAlignedOnWhatShowsUnderIt) {
  // A 20 x 10 picture of one green, centred (15) in a 40 x 30 control at (10, 10).
  std::vector<CMapPictureColour> palette(256, CMapPictureColour{0, 0, 0});
  palette[1] = {20, 180, 60};
  palette[2] = {200, 40, 40};  // the parent's colour: the screen under the control is read in the picture's palette
  const std::vector<u8> bmp = Bmp8Image(20, 10, std::vector<u8>(200, 1), palette);
  auto* image = new CDIB;
  ASSERT_TRUE(image->LoadFromMemory(bmp.data(), static_cast<DWORD>(bmp.size())));
  image->AddRef();
  CDIBStatic picture;
  ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 40), &m_parent, 2));
  picture.SetMode(CDIBStatic::kModeOverScreen);
  EXPECT_TRUE(picture.SetImage(image, nullptr, 15));
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(picture, 10, 10), RGB(20, 180, 60));
  EXPECT_EQ(At(picture, 29, 19), RGB(20, 180, 60));
  EXPECT_EQ(At(picture, 9, 10), m_parent.colour);
  EXPECT_EQ(At(picture, 30, 19), m_parent.colour);
  EXPECT_EQ(At(picture, 15, 20), m_parent.colour);
  // Mode 2 draws at the corner.
  picture.SetMode(2);
  picture.RedrawInParent();
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(picture, 0, 0), RGB(20, 180, 60));
  EXPECT_EQ(At(picture, 19, 9), RGB(20, 180, 60));
  picture.DestroyWindow();
}

TEST(PictureAlignTest, TheCodeMovesEachAxis) {
  const RECT bounds{0, 0, 40, 30};
  struct Case {
    int align;
    RECT want;
  };
  const Case cases[] = {{0, {3, 4, 23, 14}}, {5, {0, 0, 20, 10}}, {10, {20, 20, 40, 30}}, {15, {10, 10, 30, 20}},
                        {3, {10, 4, 30, 14}}, {12, {3, 10, 23, 20}}};
  for (const Case& c : cases) {
    RECT r{3, 4, 23, 14};
    CDIBStatic::AlignRectIn(&r, bounds, c.align);
    EXPECT_TRUE(EqualRect(&r, &c.want)) << c.align;
  }
}

TEST(PictureButtonTest, TheLookFollowsTheState) {
  struct Case {
    UINT state;
    int column;
  };
  const Case cases[] = {{0, 0}, {ODS_SELECTED | ODS_FOCUS, 1}, {ODS_FOCUS, 2}, {ODS_DISABLED, 3}, {ODS_SELECTED, 1},
                        {ODS_FOCUS | ODS_DISABLED, 2}};
  CDIBButton button;
  for (const Case& c : cases) {
    DRAWITEMSTRUCT item;
    item.itemState = c.state;
    int row = 7, column = -1;
    EXPECT_TRUE(button.GetPhase(&item, &row, &column));
    EXPECT_EQ(column, c.column) << c.state;
    EXPECT_EQ(row, 7);
  }
}

}  // namespace
