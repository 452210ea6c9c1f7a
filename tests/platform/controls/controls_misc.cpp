// Progress bars, statics and the runtime classes of the class library.
#include "platform/controls_fixture.h"
#include "platform/Object.h"

namespace {

using ProgressTest = HeadlessTest;
using StaticTest = HeadlessTest;

// Each mutator here returns the value it replaced, so one call checks both the old state and,
// through the next getter, the new one.
TEST_F(ProgressTest, ThePositionIsClampedToTheRange) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  CProgressCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 30}, &host, 5));
  int lo = -1, hi = -1;
  bar.GetRange(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);
  EXPECT_EQ(bar.SetPos(150), 0);  // answers the old position
  EXPECT_EQ(bar.GetPos(), 100);
  bar.SetPos(-5);
  EXPECT_EQ(bar.GetPos(), 0);
  // The message packs both limits into 16-bit words, minimum in the low word, and answers the old
  // range packed the same way.
  EXPECT_EQ(SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(10, 20)), MAKELONG(0, 100));
  EXPECT_EQ(bar.GetPos(), 10);  // the position moves into the new range
  // 10 + 100 would be 110; the offset is clamped like SetPos, so the bar stops at 20.
  EXPECT_EQ(bar.OffsetPos(100), 10);
  EXPECT_EQ(bar.GetPos(), 20);
  // The 10 answered is the step a new bar starts with.
  EXPECT_EQ(bar.SetStep(4), 10);
  bar.SetPos(18);
  // 18 + 4 = 22 overshoots the maximum by 2, and that excess is carried on from the minimum: 10 +
  // 2 = 12, not a plain reset to 10.
  EXPECT_EQ(bar.StepIt(), 18);
  EXPECT_EQ(bar.GetPos(), 12);  // past the end it starts over from the beginning
  PBRANGE range;
  // TRUE selects the low limit as the return value; the structure receives both limits either way.
  EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 10);
  EXPECT_EQ(range.iHigh, 20);
  // Position 0 is the midpoint of -50..50. The idle run must come before the pixel reads, since
  // painting happens there.
  bar.SetRange32(-50, 50);
  bar.SetPos(0);
  HeadlessRunUntilIdle();
  // Half the bar is filled, in the highlight colour, from the left.
  const RECT r = ScreenRectOf(bar);
  EXPECT_EQ(GetScreenPixel(r.left + 4, (r.top + r.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(GetScreenPixel(r.right - 5, (r.top + r.bottom) / 2), GetSysColor(COLOR_3DFACE));
}

TEST_F(StaticTest, ClicksPassThroughUnlessTheStaticAsksForThem) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  const HWND plain = host.Add("Static", "plain", SS_LEFT, RECT{10, 10, 110, 30}, 1);
  const HWND notify = host.Add("Static", "notify", SS_LEFT | SS_NOTIFY, RECT{10, 40, 110, 60}, 2);
  ClickAt(CentreOf(plain));
  HeadlessRunUntilIdle();
  EXPECT_EQ(host.Received(WM_LBUTTONDOWN), 1);  // the window under the static got it
  ClickAt(CentreOf(notify));
  HeadlessAdvanceClock(GetDoubleClickTime() + 1);
  // Still 1: the notifying static kept this click and turned it into STN_CLICKED for its parent.
  EXPECT_EQ(host.Received(WM_LBUTTONDOWN), 1);
  EXPECT_EQ(host.Count(2, STN_CLICKED), 1);
  EXPECT_EQ(WindowFromPoint(CentreOf(plain)), host.m_hWnd);
}

TEST_F(StaticTest, APictureStaticLoadsItsBitmapAndTakesItsSize) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  // A "#" followed by a number names a resource by its ordinal. The 190 by 190 rectangle is only
  // provisional, as the loaded bitmap sets the size.
  const HWND pic = host.Add("Static", "#752", SS_BITMAP, RECT{10, 10, 200, 200}, 1);
  ASSERT_NE(pic, nullptr);
  BITMAP bm;
  // The handle is borrowed: the static still owns the bitmap, so the test must not delete it.
  const auto image = reinterpret_cast<HBITMAP>(SendMessage(pic, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(image, nullptr);
  ASSERT_NE(GetObject(image, sizeof bm, &bm), 0);
  const RECT r = ScreenRectOf(pic);
  EXPECT_EQ(r.right - r.left, bm.bmWidth);
  EXPECT_EQ(r.bottom - r.top, bm.bmHeight);
  // A picture given replaces the one it loaded (which it deletes: it is its own).
  const HBITMAP given = CreateBitmap(30, 20, 1, 32, nullptr);
  // Answers 0 rather than the old handle, which is already deleted and must not reach the caller.
  EXPECT_EQ(SendMessage(pic, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(given)), 0);
  EXPECT_EQ(GetObjectType(image), 0u);
  EXPECT_EQ(ScreenRectOf(pic).right - ScreenRectOf(pic).left, 30);
  DestroyWindow(pic);
  EXPECT_EQ(GetObjectType(given), static_cast<DWORD>(OBJ_BITMAP));  // the caller's stays
  DeleteObject(given);
}

TEST_F(StaticTest, TextIsAlignedAndDisabledTextEmbossed) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  const HWND right = host.Add("Static", "ab", SS_RIGHT, RECT{10, 10, 210, 30}, 1);
  const HWND grey = host.Add("Static", "ab", SS_LEFT | WS_DISABLED, RECT{10, 40, 210, 60}, 2);
  HeadlessRunUntilIdle();
  // Finds the first and last columns, relative to the window's left edge, holding a pixel of
  // exactly this colour; both are -1 if there is none. Scanning column by column lets the latest
  // hit serve as the last.
  auto inkColumns = [](HWND h, COLORREF ink) {
    const RECT r = ScreenRectOf(h);
    LONG first = -1, last = -1;
    for (LONG x = r.left; x < r.right; ++x)
      for (LONG y = r.top; y < r.bottom; ++y)
        if (GetScreenPixel(x, y) == ink) {
          if (first < 0) first = x - r.left;
          last = x - r.left;
        }
    return std::make_pair(first, last);
  };
  const auto [rFirst, rLast] = inkColumns(right, RGB(0, 0, 0));
  // Two characters of 8 pixels take 16, so right-aligned text in 200 pixels starts at column 184
  // or later.
  EXPECT_GE(rFirst, 200 - 16);
  EXPECT_LE(rLast, 199);
  EXPECT_EQ(inkColumns(grey, RGB(0, 0, 0)).first, -1);  // no black: shadow and highlight instead
  EXPECT_GE(inkColumns(grey, GetSysColor(COLOR_3DSHADOW)).first, 0);
  EXPECT_GE(inkColumns(grey, GetSysColor(COLOR_3DHILIGHT)).first, 0);
  // "&" underlines the next character, unless SS_NOPREFIX shows it as it is.
  const HWND prefixed = host.Add("Static", "&a", SS_LEFT, RECT{10, 70, 210, 90}, 3);
  const HWND plain = host.Add("Static", "&a", SS_LEFT | SS_NOPREFIX, RECT{10, 100, 210, 120}, 4);
  HeadlessRunUntilIdle();
  EXPECT_EQ(inkColumns(prefixed, RGB(0, 0, 0)).second, 7);   // one character, underlined
  // Control coordinates serve directly as screen coordinates here, which holds only while the
  // host's client area starts at the screen's origin.
  EXPECT_EQ(GetScreenPixel(10 + 3, 70 + 15), RGB(0, 0, 0));
  // The visible "&" fills columns 0 to 7, pushing the "a" to column 8 or beyond.
  EXPECT_GE(inkColumns(plain, RGB(0, 0, 0)).second, 8);      // two characters
  // Frames draw their outline only, letting what is under them show.
  const HWND frame = host.Add("Static", "", SS_BLACKFRAME, RECT{220, 10, 300, 60}, 5);
  const HWND under = host.Add("Static", "", SS_WHITERECT, RECT{240, 20, 280, 40}, 6);
  HeadlessRunUntilIdle();
  const RECT f = ScreenRectOf(frame);
  EXPECT_EQ(GetScreenPixel(f.left, f.top + 20), GetSysColor(COLOR_3DDKSHADOW));
  // Column 250 and row 30 lie inside both statics, so a frame that filled its interior would hide
  // this colour.
  EXPECT_EQ(GetScreenPixel(f.left + 30, f.top + 20), GetSysColor(COLOR_3DHILIGHT));  // the rectangle beneath it
  EXPECT_NE(under, nullptr);
}

// Runtime classes.
class CAnimal : public CObject {
  // Gives the class a runtime record for type queries, but no way to create objects from it.
  DECLARE_DYNAMIC(CAnimal)
};
IMPLEMENT_DYNAMIC(CAnimal, CObject)

class CDog : public CAnimal {
  // Adds creation through the record, which needs a default constructor.
  DECLARE_DYNCREATE(CDog)
 public:
  int legs = 4;
};
// The base named here links the records into the chain that IsKindOf and IsDerivedFrom follow.
IMPLEMENT_DYNCREATE(CDog, CAnimal)

TEST(RuntimeClassTest, ClassesMakeObjectsByTheirRecordAndAnswerWhatTheyAre) {
  const CRuntimeClass* dogClass = RUNTIME_CLASS(CDog);
  EXPECT_STREQ(dogClass->m_lpszClassName, "CDog");
  // The object is on the heap and belongs to the caller, hence the delete below.
  CObject* made = dogClass->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CDog)));
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CAnimal)));
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
  // The initialiser's value shows that the constructor really ran.
  EXPECT_EQ(static_cast<CDog*>(made)->legs, 4);
  delete made;
  EXPECT_EQ(RUNTIME_CLASS(CAnimal)->CreateObject(), nullptr);  // dynamic, not made by name
  EXPECT_TRUE(RUNTIME_CLASS(CButton)->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
  EXPECT_TRUE(RUNTIME_CLASS(CDialog)->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));
  CObject* wnd = RUNTIME_CLASS(CWnd)->CreateObject();
  ASSERT_NE(wnd, nullptr);
  // Records are compared by address, as each class has a single one.
  EXPECT_EQ(wnd->GetRuntimeClass(), RUNTIME_CLASS(CWnd));
  delete wnd;
  CCreateContext context;
  context.m_pNewViewClass = dogClass;
  EXPECT_EQ(context.m_pCurrentDoc, nullptr);
}

}  // namespace
