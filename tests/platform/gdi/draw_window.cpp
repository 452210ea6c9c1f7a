// Drawing on windows: at any moment through a client device context, while painting through
// BeginPaint, scrolling, blits between windows and memory, the next present, screenshots.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/core_fixture.h"
#include "platform/draw_helpers.h"

namespace {

using DrawWindowTest = HeadlessTest;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Paints its client area in one colour; remembers what each paint and erase was given.
class CPaintWnd : public CWnd {
 public:
  COLORREF color = kRed;
  int paints = 0;
  CRect lastPaint, eraseClip;
  bool eraseHadDc = false;

  BOOL CreatePopup(const RECT& r, DWORD style = WS_POPUP | WS_VISIBLE) {
    return CreateEx(0, nullptr, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr);
  }

 protected:
  void OnPaint() {
    CPaintDC dc(this);
    ++paints;
    lastPaint = dc.m_ps.rcPaint;
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, color);
  }
  BOOL OnEraseBkgnd(CDC* pDC) {
    eraseHadDc = pDC != nullptr;
    if (pDC != nullptr) pDC->GetClipBox(&eraseClip);
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST_F(DrawWindowTest, AClientDeviceContextDrawsAtOnceOnlyWhereTheWindowShows) {
  CLogWnd a, child, b;
  ASSERT_TRUE(a.CreatePopup(RECT{0, 0, 200, 200}));
  ASSERT_TRUE(child.CreateChild(&a, RECT{10, 10, 50, 50}, 1));
  child.SetBackgroundColor(kGreen);
  ASSERT_TRUE(b.CreatePopup(RECT{100, 100, 300, 300}));
  b.SetBackgroundColor(kBlue);
  HeadlessRunUntilIdle();
  const int paints = a.Count(WM_PAINT);
  {
    CClientDC dc(&a);  // no paint message: the screen has it now
    dc.FillSolidRect(-50, -50, 400, 400, kRed);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(0, 0, 200, 200));
  }
  EXPECT_EQ(a.Count(WM_PAINT), paints);
  EXPECT_EQ(GetScreenPixel(5, 5), kRed);
  EXPECT_EQ(GetScreenPixel(20, 20), kGreen);   // not over the child
  EXPECT_EQ(GetScreenPixel(150, 150), kBlue);  // nor over the window above
  EXPECT_EQ(GetScreenPixel(250, 50), kBlack);  // nor outside

  a.MoveWindow(300, 300, 100, 100);  // the device context follows the window
  HeadlessRunUntilIdle();
  CDC* dc = a.GetDC();
  ASSERT_NE(dc, nullptr);
  dc->SetPixel(0, 0, kRed);
  EXPECT_EQ(GetScreenPixel(300, 300), kRed);
  EXPECT_EQ(dc->GetPixel(0, 0), kRed);
  a.ShowWindow(SW_HIDE);
  EXPECT_EQ(dc->SetPixel(1, 1, kRed), CLR_INVALID);  // a hidden window draws nothing
  EXPECT_EQ(a.ReleaseDC(dc), 1);
}

TEST_F(DrawWindowTest, AWindowDeviceContextReachesTheFrame) {
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{10, 10, 110, 110}, WS_POPUP | WS_VISIBLE | WS_CAPTION));
  HeadlessRunUntilIdle();
  CRect client;
  w.GetClientRect(&client);
  CPoint origin(0, 0);
  w.ClientToScreen(&origin);
  CWindowDC whole(&w);
  whole.SetPixel(0, 0, kRed);
  EXPECT_EQ(GetScreenPixel(10, 10), kRed);
  CClientDC inside(&w);
  inside.SetPixel(0, 0, kBlue);
  EXPECT_EQ(GetScreenPixel(origin.x, origin.y), kBlue);
  EXPECT_EQ(inside.SetPixel(-1, -1, kBlue), CLR_INVALID);  // the frame is not the client area's
}

TEST_F(DrawWindowTest, PaintingDrawsOnlyTheInvalidAreaAndErasesThroughThePaintDeviceContext) {
  CPaintWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 100, 100}));
  HeadlessRunUntilIdle();
  EXPECT_EQ(w.paints, 1);
  EXPECT_EQ(GetScreenPixel(50, 50), kRed);
  EXPECT_TRUE(w.eraseHadDc);
  w.color = kBlue;
  const CRect part(10, 20, 30, 40);
  w.InvalidateRect(&part);
  HeadlessRunUntilIdle();
  EXPECT_EQ(w.paints, 2);
  EXPECT_EQ(w.lastPaint, part);
  EXPECT_EQ(w.eraseClip, part);
  EXPECT_EQ(GetScreenPixel(10, 20), kBlue);
  EXPECT_EQ(GetScreenPixel(29, 39), kBlue);
  EXPECT_EQ(GetScreenPixel(30, 39), kRed);  // the paint drew the whole client area, the screen took the part
  EXPECT_EQ(GetScreenPixel(50, 50), kRed);
}

TEST_F(DrawWindowTest, ScrollingMovesWhatShowsAndInvalidatesWhatCameToLight) {
  CPaintWnd w, cover;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 100, 100}));
  HeadlessRunUntilIdle();
  auto ramp = [](int x) { return RGB(static_cast<BYTE>(x), 0, 0); };
  {
    CClientDC dc(&w);
    for (int x = 0; x < 100; ++x) dc.FillSolidRect(x, 0, 1, 100, ramp(x));
  }
  RECT update;
  CRgn rgn;
  rgn.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(w.ScrollWindowEx(-10, 0, nullptr, nullptr, &rgn, &update, SW_INVALIDATE), SIMPLEREGION);
  EXPECT_EQ(CRect(update), CRect(90, 0, 100, 100));
  EXPECT_EQ(GetScreenPixel(0, 50), ramp(10));
  EXPECT_EQ(GetScreenPixel(89, 50), ramp(99));
  EXPECT_TRUE(rgn.PtInRegion(95, 5));
  const int paints = w.paints;
  HeadlessRunUntilIdle();
  EXPECT_EQ(w.paints, paints + 1);
  EXPECT_EQ(w.lastPaint, CRect(90, 0, 100, 100));

  // What a window above hid is not moved: it is painted again.
  ASSERT_TRUE(cover.CreatePopup(RECT{0, 0, 30, 100}));
  cover.color = kGreen;
  HeadlessRunUntilIdle();
  {
    CClientDC dc(&w);
    for (int x = 0; x < 100; ++x) dc.FillSolidRect(x, 0, 1, 100, ramp(x));
  }
  const CRect clip(0, 0, 100, 50);
  w.ScrollWindow(10, 0, nullptr, &clip);
  EXPECT_EQ(GetScreenPixel(45, 10), ramp(35));
  EXPECT_EQ(GetScreenPixel(45, 60), ramp(45));  // outside the clip rectangle
  EXPECT_EQ(GetScreenPixel(20, 10), kGreen);    // the window above stays
  HeadlessRunUntilIdle();
  EXPECT_EQ(w.lastPaint, CRect(0, 0, 40, 50));  // the strip and what was under the cover
}

TEST_F(DrawWindowTest, PicturesBlitOntoWindowsAndWindowsIntoPictures) {
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{50, 50, 150, 150}));
  HeadlessRunUntilIdle();
  DibDc pic(8, 8, 8, false, GreyTable());
  pic.Fill(77);
  pic.Set(0, 0, 200);
  CClientDC dc(&w);
  ASSERT_TRUE(BitBlt(dc, 10, 10, 8, 8, pic.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(GetScreenPixel(60, 60), RGB(200, 200, 200));
  EXPECT_EQ(GetScreenPixel(61, 61), RGB(77, 77, 77));
  DibDc copy(4, 4, 32);
  ASSERT_TRUE(BitBlt(copy.dc(), 0, 0, 4, 4, dc, 9, 9, SRCCOPY));  // what the screen shows there
  EXPECT_EQ(copy.At(0, 0), 0u);
  EXPECT_EQ(copy.At(1, 1), Rgb32(200, 200, 200));
}

// A 24-bit BMP file read back: its size and the colour of a pixel (x, y from the top).
struct Bmp {
  explicit Bmp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(f), {});
  }
  DWORD Field(std::size_t at, int bytes) const {
    DWORD v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<BYTE>(data[at + static_cast<std::size_t>(i)]);
    return v;
  }
  int Width() const { return static_cast<int>(Field(18, 4)); }
  int Height() const { return static_cast<int>(Field(22, 4)); }
  COLORREF Pixel(int x, int y) const {
    const std::size_t stride = (static_cast<std::size_t>(Width()) * 3 + 3) & ~std::size_t{3};
    const std::size_t at = Field(10, 4) + stride * static_cast<std::size_t>(Height() - 1 - y) + 3 * x;
    return RGB(static_cast<BYTE>(data[at + 2]), static_cast<BYTE>(data[at + 1]), static_cast<BYTE>(data[at]));
  }
  std::string data;
};

TEST_F(DrawWindowTest, ScreenshotsOfTheScreenAndOfAWindowReadBack) {
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{700, 500, 900, 700}));  // partly off the screen
  w.SetBackgroundColor(kBlue);
  HeadlessRunUntilIdle();
  CClientDC(&w).SetPixel(3, 2, kRed);
  const std::string dir = testing::TempDir();
  const std::string screen = dir + "draw_screen.bmp", window = dir + "draw_window.bmp";
  ASSERT_TRUE(SaveScreenshot(screen.c_str()));
  ASSERT_TRUE(SaveScreenshot(window.c_str(), w.m_hWnd));
  const Bmp s(screen), win(window);
  ASSERT_EQ(s.data.substr(0, 2), "BM");
  EXPECT_EQ(s.Field(28, 2), 24u);
  EXPECT_EQ(s.Width(), 800);
  EXPECT_EQ(s.Height(), 600);
  EXPECT_EQ(s.data.size(), 54u + 800 * 3 * 600);
  EXPECT_EQ(s.Pixel(703, 502), kRed);
  EXPECT_EQ(s.Pixel(10, 10), kBlack);
  EXPECT_EQ(win.Width(), 100);
  EXPECT_EQ(win.Height(), 100);
  EXPECT_EQ(win.Pixel(3, 2), kRed);
  EXPECT_EQ(win.Pixel(99, 99), kBlue);
  EXPECT_FALSE(SaveScreenshot((dir + "gone.bmp").c_str(), reinterpret_cast<HWND>(1)));
  std::remove(screen.c_str());
  std::remove(window.c_str());
  PlatformShutdown();
  EXPECT_FALSE(SaveScreenshot(screen.c_str()));
}

// The SDL backend on SDL's dummy video driver shows what was drawn at its next present.
class DrawSdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override { PlatformShutdown(); }
};

Uint32 PresentedPixel(int x, int y) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) window = w;
  SDL_Renderer* renderer = window != nullptr ? SDL_GetRenderer(window) : nullptr;
  Uint32 pixel = 0;
  const SDL_Rect r{x, y, 1, 1};
  if (renderer == nullptr || SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return 1;
  return pixel & 0x00FFFFFF;
}

TEST_F(DrawSdlTest, DrawingAtAnyMomentShowsAtTheNextPresent) {
  ASSERT_TRUE(PlatformInit(BackendKind::Sdl));
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 800, 600}));
  PumpWait(50);
  for (const COLORREF c : {kRed, kBlue}) {
    CClientDC(&w).FillSolidRect(10, 10, 20, 20, c);
    PumpWait(50);  // a present comes within the backend's interval
    EXPECT_EQ(PresentedPixel(15, 15), (DWORD{GetRValue(c)} << 16) | (DWORD{GetGValue(c)} << 8) | GetBValue(c));
  }
}

}  // namespace
