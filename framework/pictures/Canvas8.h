// The 8-bit canvas: a rectangle of palette indexes drawn into byte by byte with the game's own
// routines (lines, rectangles, fills, copies with a transparent colour 0, 1-bit masks, pattern
// fills, dissolves, mirror images, the rounded frames with their pointers and text in the
// 16-pixel Hangul font), then shown as a picture or a visual object through MakeDIB.
//
// Every pixel written lies inside the clip rectangle and on the canvas. Copies, masks and
// pattern fills go row by row: a row whose first pixel is off the canvas or above the clip
// rectangle is left out, and the first pixel below the clip rectangle ends the work.
#pragma once
#include <cstddef>

#include "world/Values.h"

class CDIB;
class CGeneral;
class CPalette;
class CWife;

// Colours of the panels.
constexpr u8 kPanelFillColour = 184;     // inside of frames, names
constexpr u8 kPanelOutlineColour = 223;  // frame outlines, text inside frames

class CCanvas8 {
 public:
  // A canvas of its own pixels, cleared to 0. Sizes below 1 give a canvas without pixels.
  CCanvas8(s16 width, s16 height);
  // A canvas laid over a caller's buffer of rows of (width + 3) / 4 * 4 bytes, not cleared; the
  // buffer stays the caller's.
  CCanvas8(s16 width, s16 height, u8* pixels);
  ~CCanvas8();
  CCanvas8(const CCanvas8&) = delete;
  CCanvas8& operator=(const CCanvas8&) = delete;

  // The address of pixel (x, y); null when x or y, taken as unsigned, is past the edge.
  u8* PixelAddress(s16 x, s16 y) const;
  // Writes the current colour at (x, y) when the point is inside the clip rectangle; 1 then.
  int PutPixel(s16 x, s16 y);
  // Both ends included.
  void DrawLine(s16 x0, s16 y0, s16 x1, s16 y1);
  // Filled: rows y .. y + h - 1 from x to x + w - 1 (nothing when w < 1). Outlined: four lines
  // round (x, y) .. (x + w, y + h), w + 1 by h + 1 pixels.
  void DrawRect(s16 x, s16 y, s16 w, s16 h, int filled);
  // Every byte of the buffer, the row padding included; the current colour stays.
  void Fill(u8 colour);
  // A w × h image of rows of w bytes; with transparent set its 0 bytes are left out.
  void Blit(s16 x, s16 y, s16 w, s16 h, const u8* source, int transparent);
  // Copies of the image from (0, 0) over the whole canvas.
  void TileImage(s16 w, s16 h, const u8* image, int transparent);
  // A 1-bit image of h rows of (w + 7) / 8 bytes, first pixel in the top bit: set bits (every
  // bit when transparent is 0) take the current colour.
  void DrawMask(s16 x, s16 y, s16 w, s16 h, const u8* bits, int transparent);
  // An 8 × 4 pattern of 32 bytes laid from the area's own corner.
  void FillPattern(s16 x, s16 y, s16 w, s16 h, const u8* pattern, int transparent);
  // Every second pixel of each row, from column r mod 2: 0 inside the clip rectangle, 223 on
  // the canvas outside it.
  void ShadeChecker(s16 x, s16 y, s16 w, s16 h);
  // The source's pixels kept by dissolve level 0 (none) .. 5 (all; higher levels too), copied
  // transparent.
  void DissolveBlit(s16 x, s16 y, s16 w, s16 h, const u8* source, int level);
  // Mirrors the area left to right; a row only when it and both end columns are inside the clip
  // rectangle.
  void MirrorRect(s16 x, s16 y, s16 w, s16 h);
  // Turns the canvas upside down.
  void FlipVertical();

  // Single- and double-byte text in the current colour: tab to the next multiple of 64, byte 10
  // to the next line (16 pixels) at the text's start, byte 13 back to its start.
  void DrawText(s16 x, s16 y, const char* text);
  // One character (a byte, or lead byte × 256 + second byte), emboldened, at (x, y).
  void DrawGlyph(s16 x, s16 y, u16 code);
  // The text in the outline colour at the eight neighbours, then in the colour; the current
  // colour stays.
  void DrawOutlinedText(s16 x, s16 y, const char* text, u8 colour, u8 outlineColour);

  // The rounded frame of 16 × 16 tiles: (w + w mod 16) / 16 columns (a multiple of 8 rounds up
  // to whole tiles) by h / 16 rows; nothing without a column or a row.
  void DrawFrame(s16 x, s16 y, s16 w, s16 h);
  // The frame with a pointer at its left, its right or its bottom; -1 puts the pointer in the
  // middle. All frames leave the current colour at 223.
  void DrawFrameLeft(s16 x, s16 y, s16 w, s16 h, s16 pointerY);
  void DrawFrameRight(s16 x, s16 y, s16 w, s16 h, s16 pointerY);
  void DrawFrameDown(s16 x, s16 y, s16 w, s16 h, s16 pointerX);

  // A new picture (reference count 0) laid over the canvas's pixels with the palette's colours
  // (black without one); null when the canvas has no pixels. It must not outlive the canvas.
  CDIB* MakeDIB(CPalette* palette) const;

  // The name cards: a 64 × 80 face (0 transparent) and the name outlined in 184 and 223, the
  // name above the face or below it, the face mirrored when asked. The new canvas is the
  // caller's.
  static void BuildCard(CCanvas8** out, const u8* face, const char* name, int nameAbove, int mirror);
  static void BuildPersonCard(CCanvas8** out, CGeneral* person, int nameAbove, int mirror);
  static void BuildConsortCard(CCanvas8** out, CWife* consort, int nameAbove, int mirror);

  s16 m_nWidth = 0;
  s16 m_nHeight = 0;
  s16 m_nStride = 0;
  u8 m_nColor = 0;  // owners set it before drawing
  s32 m_nClipLeft = 0;
  s32 m_nClipTop = 0;
  s32 m_nClipRight = -1;
  s32 m_nClipBottom = -1;
  u8* m_pPixels = nullptr;
  u32 m_bOwned = 0;

 private:
  void Init(s16 width, s16 height);
  bool InClip(int x, int y) const;
  bool OnCanvas(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
  // The row rule of copies: 0 draw the row, 1 leave it out, 2 end the work.
  int RowRule(int x, int y) const;
};

// The 32-byte 8 × 4 checker of the colour (0 where row + column is odd); width and height are
// always 8 and 4.
void MakeCheckerPattern(int width, int height, u8* out, u8 colour);

// ---- the glyph source: the program's font for the live canvases ----

// Every canvas holds a reference from its construction to its destruction; the first one makes
// the source, the last one frees it. False when the source could not be made: text then draws
// nothing, all other drawing works, and it is tried again only after the last canvas is gone.
bool AcquireCanvasFont();
void ReleaseCanvasFont();
int CanvasFontReferences();
bool CanvasFontAvailable();
// Tests: the next making of the source fails.
void FailNextCanvasFont(bool fail);
// The character's 16 rows as the font draws it white on black: one byte a row for a single
// byte, two (the first the left half) for a double-byte character (code >= 256). False without
// the source.
bool RenderGlyph(u16 code, u8* rows);
// Each row ORed with itself one pixel to the left; the pixel shifted out is dropped.
void EmboldenGlyph(u8* rows, int bytesPerRow);
