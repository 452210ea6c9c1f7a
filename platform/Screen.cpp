// The screen surface and where each window shows on it.
#include "platform/Screen.h"

#include <algorithm>

#include "platform/Internal.h"

namespace {

// Cuts r out of every rectangle of the list.
void Subtract(std::vector<RECT>& rects, const RECT& r) {
  if (IsRectEmpty(&r)) return;
  std::vector<RECT> result;
  result.reserve(rects.size() + 4);
  for (const RECT& a : rects) {
    RECT cut;
    // No overlap leaves the rectangle whole.
    if (!IntersectRect(&cut, &a, &r)) {
      result.push_back(a);
      continue;
    }
    // What remains is up to four pieces that don't overlap: full-width bands above and below the
    // cut, then the strips left and right of it. Cutting {20,30,60,50} from {0,0,100,100} leaves
    // {0,0,100,30}, {0,50,100,100}, {0,30,20,50} and {60,30,100,50}.
    if (a.top < cut.top) result.push_back(RECT{a.left, a.top, a.right, cut.top});
    if (cut.bottom < a.bottom) result.push_back(RECT{a.left, cut.bottom, a.right, a.bottom});
    if (a.left < cut.left) result.push_back(RECT{a.left, cut.top, cut.left, cut.bottom});
    if (cut.right < a.right) result.push_back(RECT{cut.right, cut.top, a.right, cut.bottom});
  }
  rects.swap(result);
}

bool ShowsItself(const WndNode* n) { return (n->style & WS_VISIBLE) != 0 && !n->iconic; }

// Swaps red and blue between the two layouts: RGB(255,128,0) is 0x000080FF as a COLORREF and
// becomes 0x00FF8000 on the screen.
DWORD ToPixel(COLORREF c) {
  return (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace

void ScreenReset(int width, int height) {
  PlatformState& s = State();
  s.screenWidth = width;
  s.screenHeight = height;
  // Widening before the multiplication keeps the pixel count from overflowing int; every pixel
  // starts at 0, black.
  s.screen.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  s.screenDirty = true;
}

// Starts from one rectangle in screen coordinates, clips it, then cuts away whatever covers it. An
// empty list means nothing shows.
void VisibleRects(const WndNode* node, bool clientArea, const RECT& limit, std::vector<RECT>& out) {
  out.clear();
  if (!NodeVisible(node)) return;
  RECT area = clientArea ? NodeClientScreenRect(node) : NodeScreenRect(node);
  if (!IntersectRect(&area, &area, &limit)) return;
  // A window shows only inside the client area of each of its ancestors.
  for (const WndNode* p = node->parent; p != nullptr; p = p->parent) {
    const RECT pc = NodeClientScreenRect(p);
    if (!IntersectRect(&area, &area, &pc)) return;
  }
  out.push_back(area);
  if (clientArea) {
    for (const WndNode* child : node->children)
      if (ShowsItself(child)) Subtract(out, NodeScreenRect(child));
  } else {
    // Without clientArea the result is the frame alone, so the window's own client area is cut
    // out.
    Subtract(out, NodeClientScreenRect(node));
  }
  // Siblings earlier in a parent's list lie in front, so the scan stops on reaching the node
  // itself. Repeating this for each ancestor also removes what covers the parents.
  for (const WndNode* n = node; n->parent != nullptr && !out.empty(); n = n->parent) {
    for (const WndNode* sibling : n->parent->children) {
      if (sibling == n) break;
      if (ShowsItself(sibling)) Subtract(out, NodeScreenRect(sibling));
    }
  }
}

void ScreenFillRects(const std::vector<RECT>& rects, COLORREF color) {
  PlatformState& s = State();
  const RECT screen{0, 0, s.screenWidth, s.screenHeight};
  const DWORD pixel = ToPixel(color);
  for (const RECT& r : rects) {
    RECT c;
    // Clipping to the screen keeps the row writes below inside the buffer; a rectangle wholly
    // outside neither paints nor marks the screen dirty.
    if (!IntersectRect(&c, &r, &screen)) continue;
    for (LONG y = c.top; y < c.bottom; ++y) {
      DWORD* row = s.screen.data() + static_cast<std::size_t>(y) * s.screenWidth;
      std::fill(row + c.left, row + c.right, pixel);
    }
    s.screenDirty = true;
  }
}

int GetScreenWidth() { return State().screenWidth; }

int GetScreenHeight() { return State().screenHeight; }

COLORREF GetScreenPixel(int x, int y) {
  const PlatformState& s = State();
  if (x < 0 || y < 0 || x >= s.screenWidth || y >= s.screenHeight || s.screen.empty()) return CLR_NONE;
  const DWORD p = s.screen[static_cast<std::size_t>(y) * s.screenWidth + x];
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

const DWORD* GetScreenBits() { return State().screen.data(); }
