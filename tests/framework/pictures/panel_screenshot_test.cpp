// The panels as a scene shows them: two speech panels (the face at either side), a balloon, a
// text box over its shade and two name cards, laid on a stage canvas that a visual-object
// window shows through a picture over its pixels; read back from the screen and saved as a
// screenshot (into $TARVAS3_SCREENSHOT_DIR, else a temporary folder):
//   TARVAS3_SCREENSHOT_DIR=/tmp/shots build/test/tests/test_framework --gtest_filter='PanelScreenshot*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "framework/pictures/TextPanels.h"
#include "framework/visual/vo_fixture.h"

namespace {

constexpr int kStageWidth = 640;
constexpr int kStageHeight = 440;

// The colours of the panels and of the pictures drawn here; a grey ramp elsewhere.
std::vector<BYTE> PaletteInfo() {
  std::vector<BYTE> info(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(info.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  for (int i = 0; i < 256; ++i) lp->palPalEntry[i] = PALETTEENTRY{BYTE(i), BYTE(i), BYTE(i), 0};
  auto set = [lp](int i, BYTE r, BYTE g, BYTE b) { lp->palPalEntry[i] = PALETTEENTRY{r, g, b, 0}; };
  set(0, 0, 0, 0);
  set(1, 232, 188, 140);  // skin
  set(2, 40, 28, 20);     // hair
  set(3, 20, 20, 40);     // eyes
  set(4, 150, 30, 40);    // a red robe
  set(5, 40, 90, 150);    // a blue robe
  set(6, 180, 60, 60);    // lips
  set(10, 70, 100, 70);   // the stage's ground
  set(11, 90, 125, 85);
  set(137, 48, 64, 112);
  set(168, 128, 48, 88);
  set(184, 244, 232, 196);
  set(223, 72, 40, 24);
  return info;
}

// A 64 × 80 face drawn with the canvas's own routines; a lock of hair at its left shows which
// way it looks.
std::vector<u8> DrawFace(u8 robe) {
  CCanvas8 c(64, 80);
  for (int y = 8; y <= 60; ++y) {
    const double dy = (y - 34) / 26.0;
    const int half = static_cast<int>(20 * std::sqrt(std::max(0.0, 1 - dy * dy)));
    c.m_nColor = y < 20 ? 2 : 1;
    c.DrawLine(static_cast<s16>(32 - half), static_cast<s16>(y), static_cast<s16>(32 + half), static_cast<s16>(y));
  }
  c.m_nColor = 2;
  c.DrawRect(10, 18, 6, 30, 1);
  c.m_nColor = 3;
  c.DrawRect(23, 31, 4, 3, 1);
  c.DrawRect(37, 31, 4, 3, 1);
  c.m_nColor = 6;
  c.DrawLine(27, 48, 37, 48);
  c.m_nColor = robe;
  for (int y = 61; y < 80; ++y)
    c.DrawLine(static_cast<s16>(20 - (y - 61)), static_cast<s16>(y), static_cast<s16>(44 + (y - 61)), static_cast<s16>(y));
  return std::vector<u8>(c.m_pPixels, c.m_pPixels + 64 * 80);
}

class PanelScreenshotTest : public VOTest {
 protected:
  std::unique_ptr<CCanvas8> m_stage;  // outlives the picture laid over it
};

TEST_F(PanelScreenshotTest, ScenePanelsOnTheScreen) {
  const std::vector<u8> man = DrawFace(4);
  const std::vector<u8> woman = DrawFace(5);
  m_stage = std::make_unique<CCanvas8>(kStageWidth, kStageHeight);
  u8 ground[32];
  for (int i = 0; i < 32; ++i) ground[i] = (i / 8 + i % 8) % 3 == 0 ? 11 : 10;
  m_stage->FillPattern(0, 0, kStageWidth, kStageHeight, ground, 0);

  std::vector<std::unique_ptr<CCanvas8>> panels;
  auto place = [&](CCanvas8* panel, int x, int y) {
    m_stage->Blit(static_cast<s16>(x), static_cast<s16>(y), panel->m_nWidth, panel->m_nHeight, panel->m_pPixels, 1);
    panels.emplace_back(panel);
    return panel;
  };
  CCanvas8* p = nullptr;
  BuildSpeechPanel(&p, man.data(), "홍길동", "오늘은 날씨가 참 좋구나.\n함께 사냥이나 나가 보세.", 26, 1,
                   kPersonShadeColour, nullptr);
  CCanvas8* first = place(p, 16, 16);
  BuildSpeechPanel(&p, woman.data(), "연화 부인", "전하, 부디 옥체를 보중하소서.", 20, 0, kConsortShadeColour,
                   nullptr);
  CCanvas8* second = place(p, kStageWidth - p->m_nWidth - 16, 16 + first->m_nHeight + 12);
  const int row = 16 + first->m_nHeight + 12 + second->m_nHeight + 12;
  BuildBalloon(&p, "어서 오시오! 먼 길 오느라 수고하였소.", 20, 1, -1);
  CCanvas8* balloon = place(p, 16, row);
  BuildTextBox(&p, "그해 겨울, 북방의 초원에 큰 눈이 내렸다.", 24, 223, nullptr);
  place(p, 16 + balloon->m_nWidth + 24, row);
  CCanvas8::BuildCard(&p, man.data(), "홍길동", 1, 0);
  place(p, kStageWidth - 176, 16);
  CCanvas8::BuildCard(&p, woman.data(), "연화 부인", 0, 1);
  place(p, kStageWidth - 96, 16);

  const std::vector<BYTE> info = PaletteInfo();
  CPalette palette;
  ASSERT_TRUE(palette.CreatePalette(reinterpret_cast<LOGPALETTE*>(const_cast<BYTE*>(info.data()))));
  CDIB* picture = m_stage->MakeDIB(&palette);
  ASSERT_NE(picture, nullptr);
  m_parent->MoveWindow(0, 0, kStageWidth + 32, kStageHeight + 32);
  CVOWindow* w = MakeWindow(400, RECT{16, 16, 16 + kStageWidth, 16 + kStageHeight}, picture);
  w->RedrawAll();
  HeadlessRunUntilIdle();

  // Every pixel on the screen is the palette's colour of the stage's pixel.
  const auto* lp = reinterpret_cast<const LOGPALETTE*>(info.data());
  int wrong = 0;
  for (int y = 0; y < kStageHeight; ++y)
    for (int x = 0; x < kStageWidth; ++x) {
      const PALETTEENTRY& e = lp->palPalEntry[At(*m_stage, x, y)];
      if (At(w, x, y) != RGB(e.peRed, e.peGreen, e.peBlue) && ++wrong <= 5)
        ADD_FAILURE() << "screen differs at " << x << "," << y;
    }
  EXPECT_EQ(wrong, 0);
  // The first panel's frame, text and name stand where it placed them.
  EXPECT_EQ(At(*m_stage, 16 + 88 + 4, 16 + (first->m_nHeight - 16 * 3 - 18) / 2), 223);

  const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
  std::string path = dir != nullptr && *dir != '\0' ? std::string(dir) + "/" : ::testing::TempDir();
  path += "text_panels.bmp";
  ASSERT_TRUE(SaveScreenshot(path.c_str(), m_parent->m_hWnd)) << path;
  std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace
