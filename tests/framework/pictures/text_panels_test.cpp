// The framed text panels: their sizes and places, the frames against the masks, the cards and
// the backgrounds they are laid on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/Tarvas3Doc.h"
#include "canvas_fixture.h"
#include "framework/pictures/TextPanels.h"
#include "tools/datagen/pictures/SheetWriter.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/World.h"

namespace {

// A 64 × 80 face: its left half colour 1, its right half 2, its first column transparent.
std::vector<u8> Face() {
  // One byte a pixel, with rows of 64 bytes and no padding. The halves differ, so a mirrored face
  // can be told from a plain one.
  std::vector<u8> f(64 * 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 64; ++x) f[y * 64 + x] = x == 0 ? 0 : x < 32 ? 1 : 2;
  return f;
}

// The builders hand over a new canvas that the caller must delete. Each result is wrapped before
// the same raw pointer is passed to the next builder, which would otherwise lose it.
std::unique_ptr<CCanvas8> Own(CCanvas8* c) { return std::unique_ptr<CCanvas8>(c); }

// Rows first .. last of both canvases, which have the same width.
void ExpectRows(const CCanvas8& a, const CCanvas8& b, int first, int last) {
  // A fatal check in a helper ends the helper and not the test that called it. The width is
  // compared first because the loop reads both canvases by the width of one.
  ASSERT_EQ(a.m_nWidth, b.m_nWidth);
  for (int y = first; y <= last; ++y)
    for (int x = 0; x < a.m_nWidth; ++x) ASSERT_EQ(At(a, x, y), At(b, x, y)) << "at " << x << "," << y;
}

// One expected size. The function pointer lets three measuring functions share a table, so all of
// them must have the same signature.
struct SizeCase {
  const char* name;
  void (*measure)(CPanelSize*, const char*, u32);
  std::string text;
  u32 wrap;
  int w, h;
};

// The speech panel also needs a name, which these two wrappers fix: one of 2 bytes and one of 20,
// long enough to decide the width.
void Speech(CPanelSize* s, const char* text, u32 wrap) { MeasureSpeechPanel(s, text, wrap, "AB"); }
void LongName(CPanelSize* s, const char* text, u32 wrap) { MeasureSpeechPanel(s, text, wrap, "ABCDEFGHIJKLMNOPQRST"); }

TEST(TextPanelsTest, Sizes) {
  // Text counts 8 pixels a byte. Speech raises it to a multiple of 16 and adds 128, so 3 bytes
  // give 32 + 128 = 160; a balloon adds 48 in the same way. A text box adds 16 before it rounds,
  // so 31 bytes give 264 and then 272. Boxes and balloons are 16 high for each line plus 16, while
  // speech is at least 114 high and grows with the fifth line.
  const SizeCase cases[] = {
      {"speech of one two-byte character, short name", Speech, "가", 20, 144, 114},
      {"speech with a name wider than the text", LongName, "가", 20, 176, 114},
      {"speech of three bytes rounds the text up to 32", Speech, "abc", 20, 160, 114},
      {"speech of five lines", Speech, "a\nb\nc\nd\ne", 20, 144, 130},
      {"speech without text", Speech, "", 20, 128, 114},
      {"speech wrapped to four bytes a line", Speech, "abcdefghij", 4, 160, 114},
      {"text box of 30 bytes", MeasureTextBox, std::string(30, 'a'), 40, 256, 32},
      {"text box of 31 bytes", MeasureTextBox, std::string(31, 'a'), 40, 272, 32},
      {"text box of 32 bytes", MeasureTextBox, std::string(32, 'a'), 40, 272, 32},
      {"text box of two lines", MeasureTextBox, "ab\nabc", 40, 48, 48},
      {"text box wrapped at 2 for a width of 1", MeasureTextBox, "abcd", 1, 32, 48},
      {"balloon of one byte", MeasureBalloon, "a", 20, 64, 32},
      {"balloon of three bytes", MeasureBalloon, "abc", 20, 80, 32},
      {"balloon of two lines", MeasureBalloon, "가나다라", 4, 80, 48},
  };
  for (const SizeCase& t : cases) {
    CPanelSize s;
    t.measure(&s, t.text.c_str(), t.wrap);
    EXPECT_EQ(s.cx, t.w) << t.name;
    EXPECT_EQ(s.cy, t.h) << t.name;
  }
  CPanelSize card;
  // A card is 8 pixels wide for each byte of the name but no narrower than the face's 64. The
  // height is the face's 80 plus 18 for the name.
  CardSize(&card, "ABCDEFGHIJ");
  EXPECT_EQ(card.cx, 80);
  EXPECT_EQ(card.cy, 98);
  CardSize(&card, "AB");
  EXPECT_EQ(card.cx, 64);
}

// A width of 256 or more wraps at 255 bytes, not at its low 8 bits.
TEST(TextPanelsTest, WrapWidthAbove255IsTakenAs255) {
  const std::string text(300, 'a');
  // Cut to 8 bits, 256 would become 0 and 300 would become 44. The 300 bytes must instead break
  // after 255, leaving 45 for a second line.
  for (u32 wrap : {255u, 256u, 300u, 511u}) {
    CPanelSize s;
    MeasureTextBox(&s, text.c_str(), wrap);
    EXPECT_EQ(s.cx, 2064) << wrap;  // 8 × 255 + 16, raised to a multiple of 16
    EXPECT_EQ(s.cy, 48) << wrap;    // two lines
    MeasureSpeechPanel(&s, text.c_str(), wrap, "");
    EXPECT_EQ(s.cx, 2176) << wrap;  // 8 × 255 + 8 + 128
  }
  CCanvas8* raw = nullptr;
  BuildBalloon(&raw, text.c_str(), 256, 1, -1);
  // The 2040 pixels of text are raised to 2048, and 48 are added.
  EXPECT_EQ(raw->m_nWidth, 2096);
  EXPECT_EQ(raw->m_nHeight, 48);
  delete raw;
}

TEST(TextPanelsTest, BuiltPanelsHaveTheMeasuredSize) {
  const std::string text = "가나다라마바사아자차카타파하 abc";
  CPanelSize measured;
  CCanvas8* c = nullptr;
  MeasureSpeechPanel(&measured, text.c_str(), 10, "NAME");
  // The face may be null; the panel keeps its full size without it.
  BuildSpeechPanel(&c, nullptr, "NAME", text.c_str(), 10, 1, 0, nullptr);
  EXPECT_EQ(c->m_nWidth, measured.cx);
  EXPECT_EQ(c->m_nHeight, measured.cy);
  // Deleted before the next builder writes a new canvas into the same pointer.
  delete c;
  MeasureTextBox(&measured, text.c_str(), 10);
  BuildTextBox(&c, text.c_str(), 10, 0, nullptr);
  EXPECT_EQ(c->m_nWidth, measured.cx);
  EXPECT_EQ(c->m_nHeight, measured.cy);
  delete c;
  MeasureBalloon(&measured, text.c_str(), 10);
  BuildBalloon(&c, text.c_str(), 10, 0, -1);
  EXPECT_EQ(c->m_nWidth, measured.cx);
  EXPECT_EQ(c->m_nHeight, measured.cy);
  delete c;
}

// The speech panel of the one-line text "가": 144 × 114, its text block 32 high from y = 32.
TEST(TextPanelsTest, SpeechPanelWithTheFaceAtTheLeft) {
  const std::vector<u8> face = Face();
  CCanvas8* raw = nullptr;
  BuildSpeechPanel(&raw, face.data(), "ABCD", "가", 20, 1, 0, nullptr);
  auto panel = Own(raw);
  ASSERT_EQ(panel->m_nWidth, 144);
  ASSERT_EQ(panel->m_nHeight, 114);

  // The frame (72 + 16, 32, 48, 32) and its pointer at (72, 32 + 16 - 8), from the masks; the
  // text at (104, 40) in 223.
  Expected e(144, 114);
  // The frame is given in cells of 16 pixels: 3 by 2 make 48 x 32. The pointer and the text are
  // painted after it and so lie on top.
  PaintFrame(e, 88, 32, 3, 2);
  e.Paint(72, 40, LeftPointer());
  PaintBoldGlyph(e, 104, 40, "가", 2, 223);
  // Colour 0 is transparent in the face, so the expected picture leaves those pixels as they were.
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 64; ++x)
      if (face[y * 64 + x] != 0) e.Put(8 + x, 7 + y, face[y * 64 + x]);  // 114 - 107
  // The name of 4 bytes centred under the face: x = 24, y = 114 - 25.
  for (int i = 0; i < 4; ++i) PaintBoldGlyph(e, 24 + 8 * i, 89, "ABCD" + i, 1, 184);
  ExpectPixels(*panel, e);

  // A name of 8 bytes or more starts at the face's left edge.
  BuildSpeechPanel(&raw, face.data(), "ABCDEFGH", "가", 20, 1, 0, nullptr);
  auto longName = Own(raw);
  CCanvas8 name(144, 114);
  name.m_nColor = 184;
  name.DrawText(8, 89, "ABCDEFGH");
  // The face covers rows 7 to 86, so from row 88 down the panel holds nothing but the name, and a
  // canvas with the name alone can stand for it.
  ExpectRows(*longName, name, 88, 113);
}

TEST(TextPanelsTest, SpeechPanelWithTheFaceAtTheRightIsMirrored) {
  const std::vector<u8> face = Face();
  CCanvas8* raw = nullptr;
  BuildSpeechPanel(&raw, face.data(), "AB", "가", 20, 0, 0, nullptr);
  auto panel = Own(raw);
  ASSERT_EQ(panel->m_nWidth, 144);
  Expected e(144, 114);
  // With the face at the right the frame starts 8 pixels from the left edge and ends at 56, and
  // the face begins at 72.
  PaintFrame(e, 8, 32, 3, 2);
  const auto left = LeftPointer();
  e.Paint(40, 40, {left.first.Mirrored(), left.second.Mirrored()});  // max(8 + 64 - 16, 0) - 16
  PaintBoldGlyph(e, 24, 40, "가", 2, 223);
  // The columns are read backwards, which puts the face's transparent first column at the right
  // edge. Writing its 0 changes nothing on an empty picture.
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 64; ++x) e.Put(72 + x, 7 + y, face[y * 64 + (63 - x)]);
  // 144 - 16 - 8 - ((64 - 16) / 2 + 8)
  PaintBoldGlyph(e, 88, 89, "A", 1, 184);
  PaintBoldGlyph(e, 96, 89, "B", 1, 184);
  ExpectPixels(*panel, e);
}

TEST(TextPanelsTest, SpeechPanelOverItsBackgroundAndShade) {
  CPanelBackground plain;
  // No picture is given, only a colour, so the whole panel gets this colour before the shade.
  plain.plainColour = 3;
  CCanvas8* raw = nullptr;
  BuildSpeechPanel(&raw, nullptr, "AB", "가", 20, 1, 137, &plain);
  auto panel = Own(raw);
  // Where nothing else stands: the shade where x + y is even, the background elsewhere.
  EXPECT_EQ(At(*panel, 0, 0), 137);
  // The sums decide: 1 + 0 is odd and shows the background, 143 + 1 is even and shows the shade,
  // and 143 + 112 is odd again.
  EXPECT_EQ(At(*panel, 1, 0), 3);
  EXPECT_EQ(At(*panel, 143, 1), 137);
  EXPECT_EQ(At(*panel, 143, 112), 3);
  // The frame stands over both.
  EXPECT_EQ(At(*panel, 92, 32), 223);
  EXPECT_EQ(At(*panel, 100, 40), 184);
}

TEST(TextPanelsTest, TextBoxIsOutlinedTextWithoutAFrame) {
  CCanvas8* raw = nullptr;
  BuildTextBox(&raw, "가a", 20, 223, nullptr);
  auto box = Own(raw);
  ASSERT_EQ(box->m_nWidth, 48);
  ASSERT_EQ(box->m_nHeight, 32);
  CCanvas8 e(48, 32);
  u8 pattern[32];
  // The reference is made in the order the box needs: first an 8 x 4 checker tiled over the
  // canvas, then the outlined text, which covers the shade.
  MakeCheckerPattern(8, 4, pattern, 223);
  e.TileImage(8, 4, pattern, 1);
  e.DrawOutlinedText(8, 8, "가a", 184, 137);
  EXPECT_EQ(Picture(*box), Picture(e));
  EXPECT_EQ(At(*box, 0, 0), 223);  // no frame corner
  EXPECT_EQ(At(*box, 1, 0), 0);
}

TEST(TextPanelsTest, BalloonsPointingLeftAndRight) {
  CCanvas8* raw = nullptr;
  BuildBalloon(&raw, "가", 20, 1, -1);
  auto left = Own(raw);
  Expected e(64, 32);
  // The frame starts at 16 to leave room for the pointer at its left. A position of -1 centres the
  // pointer on the 32-pixel height: 16 - 8 = 8.
  PaintFrame(e, 16, 0, 3, 2);
  e.Paint(0, 8, LeftPointer());
  PaintBoldGlyph(e, 32, 8, "가", 2, 223);
  ExpectPixels(*left, e);

  BuildBalloon(&raw, "가", 20, 0, 2);
  auto right = Own(raw);
  Expected f(64, 32);
  PaintFrame(f, 0, 0, 3, 2);
  const auto pointer = LeftPointer();
  // The 2 passed to the builder becomes the pointer's top edge instead of the centred 8. Its left
  // edge lies 16 pixels inside the frame, which ends at 48.
  f.Paint(32, 2, {pointer.first.Mirrored(), pointer.second.Mirrored()});
  PaintBoldGlyph(f, 16, 8, "가", 2, 223);
  ExpectPixels(*right, f);
}

TEST(TextPanelsTest, CardsWithTheNameAboveAndBelow) {
  const std::vector<u8> face = Face();
  CCanvas8* raw = nullptr;
  // A name of 10 bytes: 80 × 98; below, the face stands at x = 16.
  CCanvas8::BuildCard(&raw, face.data(), "ABCDEFGHIJ", 0, 0);
  auto below = Own(raw);
  // The name is wider than the face here, so the 64-pixel face is pushed to the right: 80 - 64 =
  // 16.
  ASSERT_EQ(below->m_nWidth, 80);
  ASSERT_EQ(below->m_nHeight, 98);
  EXPECT_EQ(At(*below, 16, 0), 0);  // the face's transparent first column
  EXPECT_EQ(At(*below, 17, 0), 1);
  EXPECT_EQ(At(*below, 79, 79), 2);
  EXPECT_EQ(At(*below, 15, 40), 0);
  CCanvas8 name(80, 98);
  name.DrawOutlinedText(0, 82, "ABCDEFGHIJ", 184, 223);
  ExpectRows(*below, name, 81, 97);

  // Above, mirrored: the name at the top, the face from y = 18 turned round.
  CCanvas8::BuildCard(&raw, face.data(), "AB", 1, 1);
  auto above = Own(raw);
  ASSERT_EQ(above->m_nWidth, 64);
  // Mirroring brings the half of colour 2 to the left and the transparent column to x = 63.
  EXPECT_EQ(At(*above, 0, 18), 2);
  EXPECT_EQ(At(*above, 62, 97), 1);
  EXPECT_EQ(At(*above, 63, 97), 0);
  CCanvas8 top(64, 98);
  // Two bytes are 16 pixels wide, centred at (64 - 16) / 2 = 24.
  top.DrawOutlinedText(24, 0, "AB", 184, 223);
  ExpectRows(*above, top, 0, 17);
}

// The person's and the consort's cards take their faces from the document's sheets (those of
// the generator, whose cells are each filled with their own colour).
TEST(TextPanelsTest, PersonAndConsortCardsReadTheirFacesThroughTheDocument) {
  // A writable array is needed because mkdtemp replaces the six X characters in place.
  char root[] = "/tmp/tarvas3-cards-XXXXXX";
  ASSERT_NE(mkdtemp(root), nullptr);
  const std::string folder = root;
  ASSERT_TRUE(WriteSheets(folder));
  // The folder has to be named before the document opens its picture files.
  setenv("TARVAS3_DATA", root, 1);
  setenv("XDG_DATA_HOME", root, 1);
  // The cards find the document through this global, so its old value is kept and put back before
  // the checks.
  CTarvas3Doc* const before = g_World.DocumentField();
  auto doc = std::make_unique<CTarvas3Doc>();
  // The result is only remembered here. Asserting at once could end the test with the variables,
  // the global pointer and the folder still changed.
  const bool opened = doc->OpenPictureFiles();
  CGeneral person;
  person.SetName("홍길동");
  person.FaceField() = 5;
  CWife consort;
  consort.SetName("연화");
  consort.FaceField() = 3;
  CCanvas8* raw = nullptr;
  CCanvas8::BuildPersonCard(&raw, &person, 0, 0);
  auto man = Own(raw);
  CCanvas8::BuildConsortCard(&raw, &consort, 1, 0);
  auto woman = Own(raw);
  CCanvas8::BuildPersonCard(&raw, nullptr, 0, 0);
  auto nobody = Own(raw);
  // With the pointer cleared, the card is built for a person but has no document to take the face
  // from.
  g_World.DocumentField() = nullptr;
  CCanvas8::BuildPersonCard(&raw, &person, 0, 0);
  auto noDocument = Own(raw);
  doc.reset();
  g_World.DocumentField() = before;
  unsetenv("TARVAS3_DATA");
  unsetenv("XDG_DATA_HOME");
  std::filesystem::remove_all(folder);

  ASSERT_TRUE(opened);
  // The person's faces come from sheet 0 and the consort's from sheet 1. Each cell is filled with
  // its own colour, so one pixel tells which cell was read; the consort's lies 18 lower because
  // her name stands above the face.
  EXPECT_EQ(At(*man, 2, 2), SheetCellBackground(0, 5));
  EXPECT_EQ(At(*woman, 2, 18 + 2), SheetCellBackground(1, 3));
  EXPECT_EQ(At(*nobody, 2, 2), SheetCellBackground(0, 617));  // no person: face 617
  // Without a document the face area stays empty, and building the card still succeeds.
  EXPECT_EQ(At(*noDocument, 2, 2), 0);
  CCanvas8 name(64, 98);
  name.DrawOutlinedText(8, 82, "홍길동", 184, 223);  // 64 - (64 - 48) / 2 - 48
  ExpectRows(*man, name, 81, 97);
  CCanvas8 nameless(64, 98);
  // Where there is no person, the name rows stay blank although a face is drawn.
  ExpectRows(*nobody, nameless, 81, 97);
}

// ---- backgrounds ----

std::vector<u8> Numbered(int w, int h) {
  std::vector<u8> p(static_cast<std::size_t>(w) * h);
  // Counting from 1 keeps 0 out of these small pictures, so a copied pixel cannot be mistaken for
  // an empty one.
  for (int i = 0; i < w * h; ++i) p[i] = static_cast<u8>(i + 1);
  return p;
}

TEST(TextPanelsTest, BackgroundSeenFromItsOffsetsMovedBackInside) {
  const std::vector<u8> bg = Numbered(10, 8);
  CPanelBackground b;
  b.pixels = bg.data();
  b.width = 10;
  b.height = 8;
  b.xOffset = 8;
  b.yOffset = 7;
  CCanvas8 c(4, 3);
  CopyPanelBackground(&c, &b);
  // From 8, four columns would run past a width of 10, so the offset moves back to 10 - 4 = 6, and
  // likewise 8 - 3 = 5 for the rows. The corrected values are written into the caller's structure.
  EXPECT_EQ(b.xOffset, 6);
  EXPECT_EQ(b.yOffset, 5);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(c, x, y), bg[(5 + y) * 10 + 6 + x]) << x << "," << y;
  b.xOffset = -3;  // never seen from left of or above the picture
  b.yOffset = -1;
  CopyPanelBackground(&c, &b);
  EXPECT_EQ(b.xOffset, 0);
  EXPECT_EQ(b.yOffset, 0);
  EXPECT_EQ(At(c, 0, 0), 1);
  EXPECT_EQ(At(c, 3, 2), bg[2 * 10 + 3]);
}

TEST(TextPanelsTest, BackgroundSmallerThanTheCanvasCoversWhatItReaches) {
  struct Case {
    u8 plain;
    u8 rest;
  };
  // A plain colour of 255 means that there is none, and what the picture does not reach becomes 0.
  // Any other value, here 7, fills it.
  for (const Case t : {Case{255, 0}, Case{7, 7}}) {
    const std::vector<u8> bg = Numbered(3, 2);
    CPanelBackground b;
    b.pixels = bg.data();
    b.width = 3;
    b.height = 2;
    b.plainColour = t.plain;
    b.xOffset = 2;
    b.yOffset = 1;
    CCanvas8 c(5, 4);
    // Old content of 9 shows that the uncovered part is really overwritten and not just left
    // alone.
    c.Fill(9);
    CopyPanelBackground(&c, &b);
    // Moving back would give 3 - 5 = -2, so the offset stops at 0 and the picture lies in the
    // top-left corner.
    EXPECT_EQ(b.xOffset, 0);
    EXPECT_EQ(b.yOffset, 0);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(At(c, x, y), x < 3 && y < 2 ? bg[y * 3 + x] : t.rest) << x << "," << y;
  }
}

TEST(TextPanelsTest, PlainBackgroundFillsTheWholeBuffer) {
  CCanvas8 c(5, 2);
  c.Fill(9);
  CPanelBackground b;
  b.plainColour = 255;
  CopyPanelBackground(&c, &b);
  // The canvas has only 10 pixels, but 16 bytes are checked: the fill also reaches the buffer's
  // bytes after the last pixel.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(c.m_pPixels[i], 0);
  b.plainColour = 12;
  CopyPanelBackground(&c, &b);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(c.m_pPixels[i], 12);
}

TEST(TextPanelsTest, DefaultBackgroundWithoutTheSceneArchive) {
  std::vector<u8> destination(64 * 64, 5);
  // With no archive to read, the loader reports failure through its result, for a real destination
  // as for a null one.
  EXPECT_FALSE(LoadDefaultPanelBackground(destination.data()));
  EXPECT_FALSE(LoadDefaultPanelBackground(nullptr));
}

}  // namespace
