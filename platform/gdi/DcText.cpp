// Text on a device context with the program's font.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/Font.h"
#include "platform/gdi/GdiInternal.h"

namespace {

constexpr int kAscent = 14;   // rows above the baseline
constexpr int kTabStop = 64;  // eight single bytes

// A null text has length 0 whatever the count says, and a negative count means the text ends at
// its null byte.
int LengthOf(LPCSTR text, int c) {
  if (text == nullptr) return 0;
  if (c < 0) return static_cast<int>(std::strlen(text));
  return c;
}

// One piece of text to draw: its bytes, where its top-left lies (surface coordinates), and the
// columns to underline.
struct Underline {
  // Half-open: from is the first underlined column and to is one past the last.
  int from, to;  // pixels from the run's left
};

// Draws a run in the text colour, the glyph cells in the background colour first when opaque;
// limit (surface coordinates) cuts it further when given.
void DrawRun(const DcObject& dc, DrawTarget& t, LONG x, LONG y, const char* text, int len, const RECT* limit,
             const std::vector<Underline>& underlines, bool opaque) {
  const int width = FontTextWidth(text, len);
  // A copy, so that narrowing it to the limit does not change the target for later runs.
  Region clip = t.clip;
  if (limit != nullptr) clip = clip.Intersect(*limit);
  if (clip.IsEmpty() || width <= 0) return;
  if (opaque) {
    const Region cells = Region::Combine(Region(RECT{x, y, x + width, y + kFontHeight}), clip, RGN_AND);
    PaintRegionValue(*t.surface, cells, ResolveValue(dc, *t.surface, dc.state.bkColor), R2_COPYPEN);
  }
  std::vector<POINT> pixels;
  // The box is just the outer bounds of the clip. Pixels inside the box but outside an irregular
  // clip are removed by the RGN_AND below.
  FontForEachPixel(x, y, text, len, clip.Box(), [&](int px, int py) { pixels.push_back(POINT{px, py}); });
  // The underline fills the bottom row of the cell and is joined to the glyph pixels, so both are
  // clipped and painted together.
  for (const Underline& u : underlines)
    for (int c = u.from; c < u.to; ++c) pixels.push_back(POINT{x + c, y + kFontHeight - 1});
  const Region ink = Region::Combine(Region::FromPoints(std::move(pixels)), clip, RGN_AND);
  PaintRegionValue(*t.surface, ink, ResolveValue(dc, *t.surface, dc.state.textColor), R2_COPYPEN);
}

// A line of DrawText: its bytes after prefixes and tabs were worked out, and what to underline.
struct Line {
  std::string text;
  std::vector<Underline> underlines;
  // In pixels, and must stay in step with text: wrapping, alignment and the underline positions
  // rely on it.
  int width = 0;
};

// Splits the text into lines (at line feeds unless single-line), takes the prefix marks out and
// expands tabs; breaks lines wider than wrapWidth when it is not negative.
std::vector<Line> LayOut(const char* text, int len, UINT format, int wrapWidth) {
  // Starts with one line, so empty text still has the height of a line, and text ending in a line
  // feed gets an empty line after it.
  std::vector<Line> lines(1);
  const bool single = (format & DT_SINGLELINE) != 0;
  const bool prefixes = (format & DT_NOPREFIX) == 0;
  bool underlineNext = false;
  for (int pos = 0; pos < len;) {
    const int bytes = std::max(1, FontCharBytes(text + pos, len - pos));
    const char ch = text[pos];
    Line& line = lines.back();
    if (!single && (ch == '\n' || ch == '\r')) {
      // A carriage return followed by a line feed is one break; either of them alone is a break
      // too.
      pos += (ch == '\r' && pos + 1 < len && text[pos + 1] == '\n') ? 2 : 1;
      lines.emplace_back();
      underlineNext = false;
      continue;
    }
    if (prefixes && ch == '&' && !underlineNext) {
      if (pos + 1 < len && text[pos + 1] == '&') {
        pos += 1;  // the next '&' is drawn as itself
      } else {
        // The mark itself is dropped and the next character gets the underline. A mark at the very
        // end of the text leaves nothing behind.
        underlineNext = true;
        pos += 1;
        continue;
      }
    }
    if (ch == '\t' && (format & DT_EXPANDTABS)) {
      // Moves to the next stop, even when already on one: width 24 goes to 64, and 64 goes to 128.
      // The gap is filled with spaces, five of them in the first case. Without DT_EXPANDTABS a tab
      // is laid out as an ordinary byte.
      const int next = (line.width / kTabStop + 1) * kTabStop;
      line.text.append(static_cast<std::size_t>((next - line.width) / kFontByteWidth), ' ');
      line.width = next;
      pos += 1;
      continue;
    }
    const int w = FontTextWidth(text + pos, bytes);
    if (underlineNext) line.underlines.push_back(Underline{line.width, line.width + w});
    underlineNext = false;
    line.text.append(text + pos, static_cast<std::size_t>(bytes));
    line.width += w;
    pos += bytes;
  }
  if (wrapWidth < 0 || single) return lines;
  // Breaking: at the last space that fits, else between the last double-byte characters that
  // fit, else after the last character that fits.
  std::vector<Line> wrapped;
  for (Line& line : lines) {
    // Each pass cuts one piece off the front and goes on with the rest until that fits. Every cut
    // takes at least one character, so the loop ends even with a width of 0.
    while (line.width > wrapWidth && !line.text.empty()) {
      const int n = static_cast<int>(line.text.size());
      int pos = 0, width = 0, space = -1, wide = -1, lastFit = 0;
      bool previousWide = false;
      while (pos < n) {
        const int bytes = std::max(1, FontCharBytes(line.text.data() + pos, n - pos));
        // Noted before the width test, so a break just in front of the character that no longer
        // fits is allowed. Position 0 is left out because it would give an empty piece.
        if ((bytes == 2 || previousWide) && pos > 0) wide = pos;  // a double-byte character on either side
        // A space may itself lie past the edge, since it is dropped at the break. With room for
        // five single bytes, "hello world" breaks at the space in position 5 into "hello" and
        // "world".
        if (line.text[static_cast<std::size_t>(pos)] == ' ' && pos > 0) space = pos;
        const int w = FontTextWidth(line.text.data() + pos, bytes);
        if (width + w > wrapWidth) break;
        width += w;
        pos += bytes;
        lastFit = pos;
        previousWide = bytes == 2;
      }
      int breakAt, resumeAt;
      if (space > 0) {
        breakAt = space;
        // The space at the break belongs to neither line. A space wins over a double-byte break
        // even if that one lies further right.
        resumeAt = space + 1;
      } else if (wide > 0) {
        breakAt = resumeAt = wide;
      } else {
        // lastFit is 0 when even the first character is too wide; that character is then taken
        // whole, so a double-byte pair is not split.
        breakAt = resumeAt = std::max(lastFit, std::max(1, FontCharBytes(line.text.data(), n)));
      }
      Line head;
      head.text = line.text.substr(0, static_cast<std::size_t>(breakAt));
      head.width = FontTextWidth(head.text.data(), static_cast<int>(head.text.size()));
      const int resumeWidth = FontTextWidth(line.text.data(), resumeAt);
      Line rest;
      rest.text = line.text.substr(static_cast<std::size_t>(resumeAt));
      rest.width = line.width - resumeWidth;
      // An underline covers one character, so it falls wholly in the head or in the rest, where it
      // is shifted to the new left edge. One on the dropped space is lost with it.
      for (const Underline& u : line.underlines) {
        if (u.to <= head.width)
          head.underlines.push_back(u);
        else if (u.from >= resumeWidth)
          rest.underlines.push_back(Underline{u.from - resumeWidth, u.to - resumeWidth});
      }
      wrapped.push_back(std::move(head));
      line = std::move(rest);
    }
    wrapped.push_back(std::move(line));
  }
  return wrapped;
}

// Cuts a line to the width with "..." at its end.
void EndEllipsis(Line& line, int width) {
  if (line.width <= width) return;
  const int dots = 3 * kFontByteWidth;
  std::string kept;
  int w = 0;
  for (int pos = 0; pos < static_cast<int>(line.text.size());) {
    const int n = static_cast<int>(line.text.size());
    const int bytes = std::max(1, FontCharBytes(line.text.data() + pos, n - pos));
    const int cw = FontTextWidth(line.text.data() + pos, bytes);
    // Keeps a character only if the dots still fit after it. With 8-pixel single bytes and a width
    // of 80, "hello world" keeps 56 pixels and becomes "hello w...". A width too small for the
    // dots still gives the dots alone.
    if (w + cw + dots > width) break;
    kept.append(line.text, static_cast<std::size_t>(pos), static_cast<std::size_t>(bytes));
    w += cw;
    pos += bytes;
  }
  // Underlines of characters that were cut off would otherwise be drawn beneath the dots or past
  // them.
  line.underlines.erase(
      std::remove_if(line.underlines.begin(), line.underlines.end(), [w](const Underline& u) { return u.to > w; }),
      line.underlines.end());
  line.text = kept + "...";
  line.width = w + dots;
}

}  // namespace

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const int* lpDx) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return FALSE;
  // Without a string the length counts as 0, but the opaque rectangle below is still filled.
  const int len = lpString != nullptr ? static_cast<int>(c) : 0;
  DrawTarget t;
  // Having nothing to draw on counts as success; the current position is not moved in that case.
  if (!ResolveTarget(*dc, t)) return TRUE;
  // Where logical (0, 0) lies on the surface. Adding it is the whole conversion for the rectangle
  // and the text below.
  const POINT shift = LogicalToSurface(*dc, t, 0, 0);
  RECT box{};
  if (lprect != nullptr) {
    // Puts swapped edges in order, so that a rectangle given from right to left still fills and
    // clips.
    box = RECT{std::min(lprect->left, lprect->right), std::min(lprect->top, lprect->bottom),
               std::max(lprect->left, lprect->right), std::max(lprect->top, lprect->bottom)};
    OffsetRect(&box, shift.x, shift.y);
  }
  if ((options & ETO_OPAQUE) && lprect != nullptr)
    PaintRegionValue(*t.surface, t.clip.Intersect(box), ResolveValue(*dc, *t.surface, dc->state.bkColor), R2_COPYPEN);
  if (len > 0) {
    const UINT align = dc->state.textAlign;
    POINT at{x, y};
    // With TA_UPDATECP the text starts at the current position and the x and y arguments are
    // ignored.
    if (align & TA_UPDATECP) at = dc->state.position;
    int width = 0;
    if (lpDx != nullptr)
      for (int i = 0; i < len; ++i) width += lpDx[i];
    else
      width = FontTextWidth(lpString, len);
    LONG left = at.x;
    // TA_CENTER contains the bit of TA_RIGHT, so it is compared as a whole and tested first;
    // otherwise centred text would be set as right-aligned. TA_BASELINE and TA_BOTTOM below are
    // related in the same way.
    if ((align & TA_CENTER) == TA_CENTER)
      left -= width / 2;
    else if (align & TA_RIGHT)
      left -= width;
    LONG top = at.y;
    if ((align & TA_BASELINE) == TA_BASELINE)
      top -= kAscent;
    else if (align & TA_BOTTOM)
      top -= kFontHeight;
    const RECT* limit = (options & ETO_CLIPPED) && lprect != nullptr ? &box : nullptr;
    const bool opaque = dc->state.bkMode == OPAQUE;
    const LONG sx = left + shift.x, sy = top + shift.y;
    if (lpDx == nullptr) {
      DrawRun(*dc, t, sx, sy, lpString, len, limit, {}, opaque);
    } else {
      LONG pen = sx;
      for (int pos = 0; pos < len;) {
        const int bytes = std::max(1, FontCharBytes(lpString + pos, len - pos));
        DrawRun(*dc, t, pen, sy, lpString + pos, bytes, limit, {}, opaque);
        // lpDx has one entry per byte, so a double-byte character moves the pen by the sum of its
        // two entries.
        for (int i = 0; i < bytes; ++i) pen += lpDx[pos + i];
        pos += bytes;
      }
    }
    if (align & TA_UPDATECP) {
      if (align & TA_RIGHT)
        dc->state.position.x -= width;
      else
        dc->state.position.x += width;
    }
  }
  if (t.screen) MarkScreenDirty();
  return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR lpString, int c) {
  // A negative count would turn into a huge one in the cast to UINT.
  if (c < 0) return FALSE;
  return ExtTextOut(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

int DrawText(HDC hdc, LPCSTR lpchText, int cchText, RECT* lprc, UINT format) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || lprc == nullptr) return 0;
  const int len = LengthOf(lpchText, cchText);
  // Copied because lprc is written to under DT_CALCRECT; the layout works from the values as
  // passed in.
  const RECT rc = *lprc;
  const int width = rc.right - rc.left;
  const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
  // A rectangle with negative width is wrapped at 0, one character to a line, because a negative
  // width tells LayOut not to wrap.
  std::vector<Line> lines = LayOut(lpchText != nullptr ? lpchText : "", len, format, wrap ? std::max(width, 0) : -1);
  // Left out when measuring, so that DT_CALCRECT reports the room the full text needs.
  if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT))
    for (Line& line : lines) EndEllipsis(line, width);
  const int height = static_cast<int>(lines.size()) * kFontHeight;
  // Measures without drawing: only the right and bottom edges change, to the widest line and the
  // number of lines.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    lprc->right = lprc->left + widest;
    lprc->bottom = lprc->top + height;
    return height;
  }
  LONG top = rc.top;
  // Vertical placement applies to single-line text; several lines start at the top of the
  // rectangle.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = rc.top + (rc.bottom - rc.top - kFontHeight) / 2;
    else if (format & DT_BOTTOM)
      top = rc.bottom - kFontHeight;
  }
  DrawTarget t;
  if (ResolveTarget(*dc, t)) {
    const POINT shift = LogicalToSurface(*dc, t, 0, 0);
    RECT box = rc;
    OffsetRect(&box, shift.x, shift.y);
    const RECT* limit = (format & DT_NOCLIP) ? nullptr : &box;
    LONG y = top;
    for (const Line& line : lines) {
      LONG x = rc.left;
      if (format & DT_CENTER)
        x = rc.left + (width - line.width) / 2;
      else if (format & DT_RIGHT)
        x = rc.right - line.width;
      DrawRun(*dc, t, x + shift.x, y + shift.y, line.text.data(), static_cast<int>(line.text.size()), limit,
              line.underlines, dc->state.bkMode == OPAQUE);
      y += kFontHeight;
    }
    if (t.screen) MarkScreenDirty();
  }
  // For vertically placed text the result runs from the rectangle's top to the bottom of the text.
  // With DT_BOTTOM in a rectangle 100 high that is 100, not the height of the line.
  return (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? top - rc.top + height : height;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR lpString, int c, SIZE* psizl) {
  // A null string is accepted with a count of 0 and measures as zero wide and one line high.
  if (FindDc(hdc) == nullptr || psizl == nullptr || c < 0 || (lpString == nullptr && c > 0)) return FALSE;
  psizl->cx = FontTextWidth(lpString, c);
  psizl->cy = kFontHeight;
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* lptm) {
  const DcObject* dc = FindDc(hdc);
  if (dc == nullptr || lptm == nullptr) return FALSE;
  TEXTMETRIC tm;
  tm.tmHeight = kFontHeight;
  tm.tmAscent = kAscent;
  tm.tmDescent = kFontHeight - kAscent;
  tm.tmAveCharWidth = kFontByteWidth;
  tm.tmMaxCharWidth = kFontWideWidth;
  const FontObject* font = FindFont(dc->state.font);
  // The weight is the one metric here taken from the selected font; a weight of 0 or no font
  // reports FW_NORMAL.
  tm.tmWeight = font != nullptr && font->logFont.lfWeight != 0 ? font->logFont.lfWeight : FW_NORMAL;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = '?';
  tm.tmBreakChar = ' ';
  tm.tmPitchAndFamily = 0x30;  // fixed pitch, modern
  tm.tmCharSet = HANGUL_CHARSET;
  *lptm = tm;
  return TRUE;
}
