// The start's environment check on given values, the cursors and their directions, and the
// idle loop's rest.
#include <gtest/gtest.h>

#include <string>

#include "app/app_fixture.h"
#include "app/frame/Tarvas3App.h"
#include "platform/window/Cursor.h"
#include "res/Resource.h"
#include "world/World.h"

namespace {

// Judges machines made up in a table, then the screen the test really runs on, and ends with the
// application's cursors. Each table row goes through Env into JudgeEnvironment, whose verdict
// carries a pass flag and the messages to show. The cursor tests build on the AppTest fixture: one
// selects the application's cursors slot by slot and reads the scroll direction back, the other
// compares the cursor resources with the images loaded from them.
constexpr unsigned long long kMB = 1048576;

// The flag and the message are independent: a memory shortage still passes but shows a warning, so
// a message alone does not mean refusal.
struct EnvironmentCase {
  const char* what;
  CEnvironment environment;
  bool pass;
  const char* message;  // the one message shown, or null
};

// Memory is given in bytes, so that a case can sit one byte past a limit, as 22 * kMB + 1 does.
CEnvironment Env(DWORD platform, DWORD major, int palette, int colours, int w, int h, unsigned long long memory) {
  CEnvironment e;
  e.platformId = platform;
  e.majorVersion = major;
  e.paletteSize = palette;
  e.colours = colours;
  e.screenWidth = w;
  e.screenHeight = h;
  e.totalPhysical = memory;
  return e;
}

// Cases sit on both sides of a limit: 800 x 600 passes while one pixel less either way is refused,
// and exactly 22 MB warns while one byte more is silent. The palette case passes with 20 colours,
// so a small colour count is not refused by itself.
const EnvironmentCase kCases[] = {
    {"true colour", Env(2, 4, 0, -1, 800, 600, 64 * kMB), true, nullptr},
    {"an 8-bit palette", Env(2, 4, 256, 20, 800, 600, 64 * kMB), true, nullptr},
    {"sixteen colours", Env(2, 4, 0, 16, 800, 600, 64 * kMB), false,
     "「tarvas3」は１６色モ―ドでは動作しません。\n畵面を２５６色以上に設定してから再起動してください"},
    {"a screen 800 x 599", Env(2, 4, 0, -1, 800, 599, 64 * kMB), false,
     "「tarvas3」をプレイするには、\n８００×６００ドット以上の畵面解像度が必要です"},
    {"a screen 799 x 600", Env(2, 4, 0, -1, 799, 600, 64 * kMB), false,
     "「tarvas3」をプレイするには、\n８００×６００ドット以上の畵面解像度が必要です"},
    {"NT with 22 MB", Env(2, 4, 0, -1, 800, 600, 22 * kMB), true,
     "メモリが不足しています。\n「tarvas3」をプレイするには、\n２４ＭＢ以上の實裝メモリが必要です（推奬：３２ＭＢ）"},
    {"NT with 22 MB and a byte", Env(2, 4, 0, -1, 800, 600, 22 * kMB + 1), true, nullptr},
    {"the 95 family with 14 MB", Env(1, 4, 0, -1, 800, 600, 14 * kMB), true,
     "メモリが不足しています。\n「tarvas3」をプレイするには、\n１６ＭＢ以上の實裝メモリが必要です（推奬：２４ＭＢ）"},
    {"NT 3", Env(2, 3, 0, -1, 800, 600, 64 * kMB), false,
     "「tarvas3」をプレイするには、\nWindows 95 もしくは Windows NT 4.00 以上が必要です"},
};

class EnvironmentCheckTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(EnvironmentCheckTest, RefusesOrWarnsAsTheMachineIs) {
  const EnvironmentCase& c = GetParam();
  const CEnvironmentVerdict verdict = JudgeEnvironment(c.environment, "tarvas3");
  // The case's text is streamed because the generated test names carry just an index.
  EXPECT_EQ(verdict.pass, c.pass) << c.what;
  if (c.message == nullptr) {
    EXPECT_TRUE(verdict.messages.empty()) << c.what;
  } else {
    // Must stop the test here, since messages[0] below needs an element.
    ASSERT_EQ(verdict.messages.size(), 1u) << c.what;
    EXPECT_EQ(verdict.messages[0], c.message) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Machines, EnvironmentCheckTest, ::testing::ValuesIn(kCases));

class CursorTest : public AppTest {};

TEST_F(CursorTest, TheHeadlessScreenPassesTheCheck) {
  // The fixture's screen: 800 x 600 in true colour.
  const CEnvironment e = ReadEnvironment();
  EXPECT_EQ(e.screenWidth, 800);
  EXPECT_EQ(e.screenHeight, 600);
  // The same value as in the table's true colour cases.
  EXPECT_EQ(e.colours, -1);
  EXPECT_GT(e.totalPhysical, 0u);
  EXPECT_TRUE(JudgeEnvironment(e, "tarvas3").pass);
}

TEST_F(CursorTest, TheEdgeCursorsPointWhereTheyScroll) {
  CTarvas3App app;
  // The cursors load first; without data the start then ends at the message file.
  app.OnStart();
  // The last four entries are sums of two single directions: 6 = 4 + 2, 5 = 4 + 1, 10 = 8 + 2, 9 =
  // 8 + 1.
  static const int kDirections[9] = {0, 2, 1, 4, 8, 6, 5, 10, 9};
  for (int slot = 0; slot < CTarvas3App::kCursorCount; ++slot) {
    // Without this, two null handles would compare equal below.
    ASSERT_NE(app.GetCursorHandle(slot), nullptr) << slot;
    EXPECT_EQ(app.SetGameCursor(slot), app.GetCursorHandle(slot));
    EXPECT_EQ(GetCursor(), app.GetCursorHandle(slot));
    EXPECT_EQ(app.GetScrollDirection(), kDirections[slot]) << slot;
    EXPECT_EQ(app.IsScrollCursor(), slot != 0) << slot;
  }
  // A cursor the application did not load scrolls nowhere.
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  // The direction follows the cursor now in force, not the slot last set through SetGameCursor.
  EXPECT_EQ(app.GetScrollDirection(), 0);
  EXPECT_FALSE(app.IsScrollCursor());
  EXPECT_EQ(app.GetCursorHandle(9), nullptr);
  g_World.SetPhase(-1);
  app.OnExit();
}

TEST_F(CursorTest, EachEdgeArrowHasItsHotSpotOnItsTip) {
  struct Tip {
    UINT id;
    int dx, dy;
  };
  // Screen coordinates: y grows downward, so up is -1.
  const Tip tips[] = {{IDC_EDGE_RIGHT, 1, 0},     {IDC_EDGE_LEFT, -1, 0},   {IDC_EDGE_UP, 0, -1},
                      {IDC_EDGE_DOWN, 0, 1},      {IDC_EDGE_UP_RIGHT, 1, -1}, {IDC_EDGE_UP_LEFT, -1, -1},
                      {IDC_EDGE_DOWN_RIGHT, 1, 1}, {IDC_EDGE_DOWN_LEFT, -1, 1}};
  for (const Tip& t : tips) {
    const CursorResource* r = FindCursorResource(t.id);
    ASSERT_NE(r, nullptr) << t.id;
    // For a width of 32 the middle is 15.5: pixels 15 and 16 count as 0, 14 as -1 and 17 as 1. The
    // width serves both axes, which suits a square cursor.
    const double c = (r->width - 1) / 2.0;
    // The hot spot lies from the middle toward the arrow's edge, on a drawn pixel.
    auto side = [c](int v) { return v > c + 0.5 ? 1 : v < c - 0.5 ? -1 : 0; };
    EXPECT_EQ(side(r->hotSpot.x), t.dx) << t.id;
    EXPECT_EQ(side(r->hotSpot.y), t.dy) << t.id;
    // Rows are indexed by y first; a space is an undrawn pixel.
    EXPECT_NE(r->rows[r->hotSpot.y][r->hotSpot.x], ' ') << t.id;
    HCURSOR h = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(t.id));
    CursorImage image;
    ASSERT_TRUE(GetCursorImage(h, &image));
    EXPECT_EQ(image.hotSpot.x, r->hotSpot.x);
    ASSERT_NE(image.pixels, nullptr);
    // Pixels lie row by row from the top, and the high byte is the alpha, so the hot spot must be
    // fully opaque.
    EXPECT_EQ(image.pixels[static_cast<std::size_t>(r->hotSpot.y * r->width + r->hotSpot.x)] >> 24, 0xFFu);
  }
  for (UINT id : kCursorResourceIds) EXPECT_NE(FindCursorResource(id), nullptr) << id;
  EXPECT_EQ(FindCursorResource(811), nullptr);
}

}  // namespace
