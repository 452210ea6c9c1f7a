// Korean text on a window laid out like one of the game's dialogs, read back from the screen
// and saved as a screenshot (into $TARVAS3_SCREENSHOT_DIR, else the test's temporary folder).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core_fixture.h"
#include "platform/Codepage.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"

namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kCaption = RGB(0, 0, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr int kLeft = 20;  // the window on the screen
constexpr int kTop = 30;
constexpr int kWidth = 360;
constexpr int kHeight = 208;

struct Label {
  int x, y;
  std::string text;  // code page 949
};

// A person's page: caption, labelled values, a paragraph broken into lines, two buttons.
class CPersonPanel : public CWnd {
 public:
  CPersonPanel()
      : m_caption(Utf8ToCp949("장수 정보 - 을지문덕")),
        m_labels{{16, 32, Utf8ToCp949("이름: 을지문덕 (乙支文德)")},
                 {16, 52, Utf8ToCp949("나이: 45세   무력: 92   지력: 98")},
                 {16, 72, Utf8ToCp949("소속: 고구려 평양성")}},
        m_story(Utf8ToCp949("살수에서 수나라의 대군을 물리친 명장이다. 그의 시는 지금도 전한다.")) {}

  const std::string m_caption;
  const Label m_labels[3];
  const std::string m_story;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    dc.FillSolidRect(0, 0, kWidth, kHeight, kFace);
    dc.FillSolidRect(0, 0, kWidth, 20, kCaption);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kWhite);
    dc.TextOut(6, 2, m_caption.data(), static_cast<int>(m_caption.size()));
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kFace);
    dc.SetTextColor(kInk);
    for (const Label& l : m_labels) dc.TextOut(l.x, l.y, l.text.data(), static_cast<int>(l.text.size()));
    dc.SetBkMode(TRANSPARENT);  // the frames' fills change the background colour
    RECT story{16, 96, kWidth - 16, 150};
    dc.Draw3dRect(story.left - 2, story.top - 2, story.right - story.left + 4, story.bottom - story.top + 4, kShadow,
                  kWhite);
    dc.DrawText(m_story.data(), static_cast<int>(m_story.size()), &story, DT_WORDBREAK);
    Button(dc, RECT{kWidth - 176, 168, kWidth - 96, 192}, Utf8ToCp949("확인"));
    Button(dc, RECT{kWidth - 88, 168, kWidth - 8, 192}, Utf8ToCp949("취소"));
    return 0;
  }

 private:
  static void Button(CDC& dc, RECT r, const std::string& text) {
    dc.Draw3dRect(r.left, r.top, r.right - r.left, r.bottom - r.top, kWhite, kShadow);
    dc.DrawText(text.data(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
};

using FontWindowTest = HeadlessTest;

TEST_F(FontWindowTest, KoreanTextShowsOnTheScreenGlyphForGlyphAndIsSaved) {
  CPersonPanel panel;
  ASSERT_TRUE(panel.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, kLeft, kTop, kWidth, kHeight, nullptr, nullptr));
  HeadlessRunUntilIdle();

  // Every label, pixel by pixel: ink where its glyphs have a pixel, the face colour elsewhere.
  for (const Label& l : panel.m_labels) {
    const int len = static_cast<int>(l.text.size());
    int pen = kLeft + l.x;
    for (int pos = 0; pos < len;) {
      const FontGlyph g = FontGlyphAt(l.text.data() + pos, len - pos);
      for (int r = 0; r < kFontHeight; ++r)
        for (int c = 0; c < g.width; ++c)
          ASSERT_EQ(GetScreenPixel(pen + c, kTop + l.y + r), g.Pixel(c, r) ? kInk : kFace)
              << l.text << " byte " << pos << " at " << c << "," << r;
      pen += g.width;
      pos += g.bytes;
    }
    EXPECT_EQ(pen - kLeft - l.x, FontTextWidth(l.text.data(), len));
  }
  // The caption's first syllable, 장, in white on the caption bar.
  const FontGlyph jang = FontGlyphAt(panel.m_caption.data(), 2);
  ASSERT_EQ(jang.width, 16);
  for (int r = 0; r < kFontHeight; ++r)
    for (int c = 0; c < 16; ++c)
      ASSERT_EQ(GetScreenPixel(kLeft + 6 + c, kTop + 2 + r), jang.Pixel(c, r) ? kWhite : kCaption) << c << "," << r;

  const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
  std::string path = dir != nullptr && *dir != '\0' ? std::string(dir) + "/" : ::testing::TempDir();
  path += "font_window.bmp";
  ASSERT_TRUE(SaveScreenshot(path.c_str(), panel.m_hWnd)) << path;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  EXPECT_EQ(size, 54 + ((kWidth * 3 + 3) / 4 * 4) * kHeight);  // 24-bit rows, no colour table
  std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace
