// The framed text panels drawn on 8-bit canvases: the speech panel (a frame with a pointer, a
// face and a name), the plain text box, the balloon without a face, and the name cards
// (CCanvas8::BuildCard). Each builder makes a new canvas of the panel's size and hands it to
// the caller, who deletes it; the Measure functions give that size beforehand.
//
// Texts are code page 949 bytes, 8 pixels a byte and 16 pixels a line; wrap widths count
// bytes (2 to 255: smaller widths are taken as 2, larger ones as 255). Faces are 64 × 80 bytes,
// row by row, 0 transparent; the builders copy them.
#pragma once
#include "framework/pictures/Canvas8.h"

struct CPanelSize {
  s16 cx = 0;
  s16 cy = 0;
};

// What a panel is laid on: a picture of width × height bytes seen from (x offset, y offset),
// or, without pixels, a plain colour (255 stands for 0).
struct CPanelBackground {
  const u8* pixels = nullptr;
  s32 width = 0;
  s32 height = 0;
  u8 plainColour = 0;
  s32 xOffset = 0;
  s32 yOffset = 0;
};

// The see-through shades behind persons' and consorts' speech.
constexpr u8 kPersonShadeColour = 137;
constexpr u8 kConsortShadeColour = 168;

// The speech panel: the wrapped text in a frame pointing at the face, the face and the name
// under it at the left (face side not 0) or at the right; behind them the background, then a
// checker of the shade colour (0: none).
void MeasureSpeechPanel(CPanelSize* out, const char* text, u32 wrapWidth, const char* name);
void SpeechPanelSize(CPanelSize* out, const char* wrapped, const char* name);
void BuildSpeechPanel(CCanvas8** out, const u8* face, const char* name, const char* text, u32 wrapWidth,
                      int faceSide, u8 shadeColour, CPanelBackground* background);

// The text box: the text outlined, without a frame, over the background and the shade.
void MeasureTextBox(CPanelSize* out, const char* text, u32 wrapWidth);
void TextBoxSize(CPanelSize* out, const char* wrapped);
void BuildTextBox(CCanvas8** out, const char* text, u32 wrapWidth, u8 shadeColour, CPanelBackground* background);

// The balloon: the text in a frame with its pointer at the left (pointer side not 0) or at the
// right, at pointer y (-1: the middle).
void MeasureBalloon(CPanelSize* out, const char* text, u32 wrapWidth);
void BalloonSize(CPanelSize* out, const char* wrapped);
void BuildBalloon(CCanvas8** out, const char* text, u32 wrapWidth, int pointerSide, s16 pointerY);

// The size of a name card.
void CardSize(CPanelSize* out, const char* name);

// Lays the background on the canvas. A picture is seen from its offsets, moved back so that
// the canvas fits inside it (the offsets written back, never below 0); where a picture smaller
// than the canvas does not reach, the canvas takes the plain colour.
void CopyPanelBackground(CCanvas8* canvas, CPanelBackground* background);
// The panels' background picture (64 × 64) of the scene backgrounds into the destination;
// false when it could not be unpacked.
bool LoadDefaultPanelBackground(u8* destination);
