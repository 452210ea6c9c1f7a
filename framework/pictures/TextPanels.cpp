// The framed text panels and the name cards.
#include "framework/pictures/TextPanels.h"

#include <cstring>
#include <vector>

#include "app/frame/Tarvas3Doc.h"
#include "events/Events.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/text/Text.h"
#include "world/World.h"

namespace {

constexpr int kFaceWidth = 64;
constexpr int kFaceHeight = 80;
constexpr u32 kDefaultPanelPicture = 26;
constexpr u8 kTextBoxOutlineColour = 137;

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

// The length is in bytes, so a two-byte character counts as 16 pixels. A null name has width 0.
int NameWidth(const char* name) { return 8 * static_cast<int>(std::strlen(OrEmpty(name))); }

// A width in pixels raised to a multiple of 16 the panels' way (widths are multiples of 8).
int RoundTo16(int width) { return width % 16 != 0 ? width + width % 16 : width; }

// Both values are narrowed to s16, the type of the panel sizes, before they are compared.
s16 Larger(int a, int b) {
  const s16 sa = static_cast<s16>(a);
  const s16 sb = static_cast<s16>(b);
  return sa > sb ? sa : sb;
}

// The text wrapped into a scratch buffer of twice its length.
class CWrapped {
 public:
  // The extra byte holds the terminator, so even an empty or null text has a valid buffer.
  CWrapped(const char* text, u32 wrapWidth) : m_text(2 * std::strlen(OrEmpty(text)) + 1) {
    WrapText(OrEmpty(text), m_text.data(), m_text.size(), wrapWidth > 255 ? 255 : wrapWidth);
  }
  // The pointer is good only as long as this object lives, so the builders keep it in a local
  // until the text is drawn.
  const char* Text() const { return m_text.data(); }

 private:
  std::vector<char> m_text;
};

void LayBackground(CCanvas8* canvas, u8 shadeColour, CPanelBackground* background) {
  // The background goes down first because the checker is laid over it. Without a background, the
  // checker goes onto the new canvas directly.
  if (background != nullptr) CopyPanelBackground(canvas, background);
  if (shadeColour != 0) {
    // One byte for each pixel of the 8 by 4 tile.
    u8 pattern[32];
    MakeCheckerPattern(8, 4, pattern, shadeColour);
    canvas->TileImage(8, 4, pattern, 1);
  }
}

}  // namespace

// ---- the speech panel ----

void SpeechPanelSize(CPanelSize* out, const char* wrapped, const char* name) {
  if (out == nullptr) return;
  const int lines = static_cast<int>(CountLines(OrEmpty(wrapped)));
  // A longest line of 21 bytes is 168 pixels and is raised to 176.
  const int text = RoundTo16(8 * static_cast<int>(LongestLineLength(OrEmpty(wrapped))));
  // The 128 pixels beside the text are 72 for the face and its margin, 8 at the far side, and 48
  // within the frame around the text. 176 pixels of text give a panel 304 wide, unless the name
  // with 16 pixels of margin is wider.
  out->cx = Larger(text + 128, NameWidth(name) + 16);
  // Five lines give 80 + 50 = 130. Three would give 98, so the minimum of 114 applies: it keeps
  // the face, which starts 107 above the bottom edge, inside the canvas.
  out->cy = Larger(16 * lines + 50, 114);
}

void MeasureSpeechPanel(CPanelSize* out, const char* text, u32 wrapWidth, const char* name) {
  // Wraps just as BuildSpeechPanel does and uses the same size function, so equal arguments give
  // the size of the canvas that will be built.
  const CWrapped wrapped(text, wrapWidth);
  SpeechPanelSize(out, wrapped.Text(), name);
}

void BuildSpeechPanel(CCanvas8** out, const u8* face, const char* name, const char* text, u32 wrapWidth,
                      int faceSide, u8 shadeColour, CPanelBackground* background) {
  if (out == nullptr) return;
  const CWrapped wrapped(text, wrapWidth);
  CPanelSize size;
  SpeechPanelSize(&size, wrapped.Text(), name);
  const int w = size.cx;
  const int h = size.cy;
  // The caller receives the canvas through out and owns it from then on.
  auto* canvas = new CCanvas8(size.cx, size.cy);
  *out = canvas;
  LayBackground(canvas, shadeColour, background);

  const int lines = static_cast<int>(CountLines(wrapped.Text()));
  // One line more than the text has, which leaves 8 pixels above and below it, as the text starts
  // at blockTop + 8.
  const int blockHeight = 16 * (lines + 1);
  // Centred in the height less 18: five lines give (130 - 96 - 18) / 2 = 8.
  const int blockTop = (h - blockHeight - 18) / 2;
  const int nameWidth = NameWidth(name);
  // Centres a short name under the 64 pixel face that starts at x 8: a name of 40 pixels begins at
  // 12 + 8 = 20. A name as wide as the face or wider starts at 8.
  const int nameX = nameWidth >= 64 ? 8 : (64 - nameWidth) / 2 + 8;
  // In the lowest panel, 114 high, the face covers rows 7 to 86 and the name starts at row 89.
  const s16 faceTop = static_cast<s16>(h - 107);
  const s16 nameTop = static_cast<s16>(h - 25);
  if (faceSide != 0) {
    // The frame begins at 72, where the face ends, and stops 8 pixels short of the right edge.
    canvas->DrawFrameLeft(72, static_cast<s16>(blockTop), static_cast<s16>(w - 80), static_cast<s16>(blockHeight), -1);
    canvas->m_nColor = kPanelOutlineColour;
    canvas->DrawText(104, static_cast<s16>(blockTop + 8), wrapped.Text());
    if (face != nullptr) canvas->Blit(8, faceTop, kFaceWidth, kFaceHeight, face, 1);
    canvas->m_nColor = kPanelFillColour;
    canvas->DrawText(static_cast<s16>(nameX), nameTop, OrEmpty(name));
  } else {
    // The mirrored layout: the frame runs from 8 to w - 72, which is where the face begins.
    canvas->DrawFrameRight(8, static_cast<s16>(blockTop), static_cast<s16>(w - 80), static_cast<s16>(blockHeight), -1);
    canvas->m_nColor = kPanelOutlineColour;
    canvas->DrawText(24, static_cast<s16>(blockTop + 8), wrapped.Text());
    const s16 faceLeft = static_cast<s16>(w - 72);
    if (face != nullptr) canvas->Blit(faceLeft, faceTop, kFaceWidth, kFaceHeight, face, 1);
    // Works on the canvas area, so it has to follow the Blit that puts the face there.
    canvas->MirrorRect(faceLeft, faceTop, kFaceWidth, kFaceHeight);
    canvas->m_nColor = kPanelFillColour;
    canvas->DrawText(static_cast<s16>(w - nameWidth - 8 - nameX), nameTop, OrEmpty(name));
  }
}

// ---- the text box ----

void TextBoxSize(CPanelSize* out, const char* wrapped) {
  if (out == nullptr) return;
  // The 16 pixels are a margin of 8 on either side. A longest line of 21 bytes gives 168 + 16 =
  // 184, raised to 192.
  out->cx = static_cast<s16>(RoundTo16(8 * static_cast<int>(LongestLineLength(OrEmpty(wrapped))) + 16));
  out->cy = static_cast<s16>(16 * (static_cast<int>(CountLines(OrEmpty(wrapped))) + 1));
}

void MeasureTextBox(CPanelSize* out, const char* text, u32 wrapWidth) {
  // The same wrapping and size function as in BuildTextBox, so the two agree for equal arguments.
  const CWrapped wrapped(text, wrapWidth);
  TextBoxSize(out, wrapped.Text());
}

void BuildTextBox(CCanvas8** out, const char* text, u32 wrapWidth, u8 shadeColour, CPanelBackground* background) {
  if (out == nullptr) return;
  const CWrapped wrapped(text, wrapWidth);
  CPanelSize size;
  TextBoxSize(&size, wrapped.Text());
  auto* canvas = new CCanvas8(size.cx, size.cy);
  *out = canvas;
  // Laid before the text, which would otherwise be covered.
  LayBackground(canvas, shadeColour, background);
  canvas->DrawOutlinedText(8, 8, wrapped.Text(), kPanelFillColour, kTextBoxOutlineColour);
}

// ---- the balloon ----

void BalloonSize(CPanelSize* out, const char* wrapped) {
  if (out == nullptr) return;
  // The margins are 32 on the pointer's side and 16 on the other, as BuildBalloon places the text.
  // 21 bytes give 168 + 48 = 216, raised to 224.
  out->cx = static_cast<s16>(RoundTo16(8 * static_cast<int>(LongestLineLength(OrEmpty(wrapped))) + 48));
  out->cy = static_cast<s16>(16 * (static_cast<int>(CountLines(OrEmpty(wrapped))) + 1));
}

void MeasureBalloon(CPanelSize* out, const char* text, u32 wrapWidth) {
  const CWrapped wrapped(text, wrapWidth);
  BalloonSize(out, wrapped.Text());
}

void BuildBalloon(CCanvas8** out, const char* text, u32 wrapWidth, int pointerSide, s16 pointerY) {
  if (out == nullptr) return;
  const CWrapped wrapped(text, wrapWidth);
  CPanelSize size;
  BalloonSize(&size, wrapped.Text());
  // No background is laid here: the balloon is just the frame and its text on a new canvas.
  auto* canvas = new CCanvas8(size.cx, size.cy);
  *out = canvas;
  if (pointerSide != 0) {
    canvas->DrawFrameLeft(0, 0, size.cx, size.cy, pointerY);
    canvas->m_nColor = kPanelOutlineColour;
    // Starts 32 in, past the pointer at the left. With the pointer at the right, 16 is enough.
    canvas->DrawText(32, 8, wrapped.Text());
  } else {
    canvas->DrawFrameRight(0, 0, size.cx, size.cy, pointerY);
    canvas->m_nColor = kPanelOutlineColour;
    canvas->DrawText(16, 8, wrapped.Text());
  }
}

// ---- the name cards ----

void CardSize(CPanelSize* out, const char* name) {
  if (out == nullptr) return;
  out->cx = Larger(64, NameWidth(name));
  // The face's 80 rows and 18 for the name. With the name above, the face starts at row 18; with
  // it below, the name starts at row 82 and its 16 rows end at 98.
  out->cy = 98;
}

void CCanvas8::BuildCard(CCanvas8** out, const u8* face, const char* name, int nameAbove, int mirror) {
  if (out == nullptr) return;
  CPanelSize size;
  CardSize(&size, name);
  auto* canvas = new CCanvas8(size.cx, size.cy);
  *out = canvas;
  const int w = size.cx;
  const int nameWidth = NameWidth(name);
  if (nameAbove) {
    // Centred over the face at the left edge: a name of 40 pixels starts at 12. A name wider than
    // the face gives a negative x and starts at 0.
    const int x = (64 - nameWidth) / 2;
    canvas->DrawOutlinedText(static_cast<s16>(x > 0 ? x : 0), 0, OrEmpty(name), kPanelFillColour, kPanelOutlineColour);
    if (face != nullptr) canvas->Blit(0, 18, kFaceWidth, kFaceHeight, face, 1);
    if (mirror) canvas->MirrorRect(0, 18, kFaceWidth, kFaceHeight);
  } else {
    // Centred on the whole card: on a card 64 wide, a name of 40 pixels starts at 64 - 12 - 40 =
    // 12. The face goes to the right edge, which differs from the name's centre when the name is
    // wider than 64.
    canvas->DrawOutlinedText(static_cast<s16>(w - (w - nameWidth) / 2 - nameWidth), 82, OrEmpty(name),
                             kPanelFillColour, kPanelOutlineColour);
    const s16 faceLeft = static_cast<s16>(w - kFaceWidth);
    if (face != nullptr) canvas->Blit(faceLeft, 0, kFaceWidth, kFaceHeight, face, 1);
    if (mirror) canvas->MirrorRect(faceLeft, 0, kFaceWidth, kFaceHeight);
  }
}

void CCanvas8::BuildPersonCard(CCanvas8** out, CGeneral* person, int nameAbove, int mirror) {
  // Starts as all zeros, the transparent value, so without a document the card shows just the
  // name. BuildCard copies the face, so the buffer may go when this returns.
  std::vector<u8> face(kFaceWidth * kFaceHeight, 0);
  if (CTarvas3Doc* doc = g_World.DocumentField()) doc->ReadFaceCell(person, face.data());
  BuildCard(out, face.data(), person != nullptr ? person->Name() : "", nameAbove, mirror);
}

void CCanvas8::BuildConsortCard(CCanvas8** out, CWife* consort, int nameAbove, int mirror) {
  // Zeros are transparent here too, in case there is no document to read the face from.
  std::vector<u8> face(kFaceWidth * kFaceHeight, 0);
  if (CTarvas3Doc* doc = g_World.DocumentField()) doc->ReadWomanFaceCell(consort, face.data());
  BuildCard(out, face.data(), consort != nullptr ? consort->Name() : "", nameAbove, mirror);
}

// ---- backgrounds ----

void CopyPanelBackground(CCanvas8* canvas, CPanelBackground* background) {
  if (canvas == nullptr || background == nullptr) return;
  // 255 stands for 0, both for a plain panel and for the part a small picture leaves open.
  const u8 plain = background->plainColour == 255 ? 0 : background->plainColour;
  if (background->pixels == nullptr) {
    canvas->Fill(plain);
    return;
  }
  const int width = canvas->m_nWidth;
  const int height = canvas->m_nHeight;
  // References into the caller's struct, so the corrected offsets are still there for the next
  // panel built with it.
  s32& x = background->xOffset;
  s32& y = background->yOffset;
  // Added in 64 bits so that a large offset cannot overflow. A canvas 304 wide on a picture 640
  // wide moves an offset of 400 back to 336.
  if (static_cast<long long>(x) + width > background->width) x = background->width - width;
  if (static_cast<long long>(y) + height > background->height) y = background->height - height;
  // Must follow the step above, which yields a negative offset when the picture is narrower than
  // the canvas.
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  // A background smaller than the canvas covers what it reaches; the plain colour the rest.
  const int across = background->width - x < width ? background->width - x : width;
  const int down = background->height - y < height ? background->height - y : height;
  // The fill is skipped when the picture covers the whole canvas.
  if (across < width || down < height) canvas->Fill(plain);
  if (across <= 0) return;
  for (int r = 0; r < down; ++r) {
    // The picture's rows follow each other without padding, so its width is also the step from row
    // to row.
    const u8* from = background->pixels + (static_cast<std::size_t>(y) + r) * static_cast<std::size_t>(background->width) +
                     static_cast<std::size_t>(x);
    // Row by row, because the canvas is usually not as wide as the picture.
    std::memcpy(canvas->PixelAddress(0, static_cast<s16>(r)), from, static_cast<std::size_t>(across));
  }
}

bool LoadDefaultPanelBackground(u8* destination) {
  // A null destination answers false before any loading is tried.
  return destination != nullptr && LoadSceneBackground(kDefaultPanelPicture, destination);
}
