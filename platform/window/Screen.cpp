// The screen surface and where each window shows on it.
#include "platform/window/Screen.h"

#include <algorithm>

#include "platform/files/Files.h"
#include "platform/Internal.h"

namespace {

// Cuts r out of every rectangle of the list.
void Subtract(std::vector<RECT>& rects, const RECT& r) {
  if (IsRectEmpty(&r)) return;
  std::vector<RECT> result;
  result.reserve(rects.size() + 4);
  for (const RECT& a : rects) {
    RECT cut;
    if (!IntersectRect(&cut, &a, &r)) {
      result.push_back(a);
      continue;
    }
    // What remains around the cut: bands of full width above and below, then side pieces only as
    // high as the cut, so that no two overlap. Cutting (10,10,20,20) out of (0,0,30,30) leaves
    // (0,0,30,10), (0,20,30,30), (0,10,10,20) and (20,10,30,20).
    if (a.top < cut.top) result.push_back(RECT{a.left, a.top, a.right, cut.top});
    if (cut.bottom < a.bottom) result.push_back(RECT{a.left, cut.bottom, a.right, a.bottom});
    if (a.left < cut.left) result.push_back(RECT{a.left, cut.top, cut.left, cut.bottom});
    if (cut.right < a.right) result.push_back(RECT{cut.right, cut.top, a.right, cut.bottom});
  }
  rects.swap(result);
}

// Looks at the window's own state only; NodeVisible takes in the ancestors too.
bool ShowsItself(const WndNode* n) { return (n->style & WS_VISIBLE) != 0 && !n->iconic; }

// A COLORREF has red in its low byte, a screen pixel has blue there: 0x030201 becomes 0x010203.
DWORD ToPixel(COLORREF c) {
  return (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace

// Refills the surface with black. A pointer got earlier from GetScreenBits may no longer be valid
// afterwards.
void ScreenReset(int width, int height) {
  PlatformState& s = State();
  s.screenWidth = width;
  s.screenHeight = height;
  s.screen.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  s.screenDirty = true;
}

// Starts with one screen rectangle, clipped to the limit and to the client area of each ancestor,
// then cuts out what covers it. The pieces do not overlap; out is empty when nothing shows.
void VisibleRects(const WndNode* node, bool clientArea, const RECT& limit, std::vector<RECT>& out) {
  out.clear();
  if (!NodeVisible(node)) return;
  RECT area = clientArea ? NodeClientScreenRect(node) : NodeScreenRect(node);
  if (!IntersectRect(&area, &area, &limit)) return;
  for (const WndNode* p = node->parent; p != nullptr; p = p->parent) {
    const RECT pc = NodeClientScreenRect(p);
    if (!IntersectRect(&area, &area, &pc)) return;
  }
  out.push_back(area);
  // Windows with WS_EX_TRANSPARENT (group boxes, frames) draw only outlines: what lies under
  // them shows through and is not cut out.
  if (clientArea) {
    for (const WndNode* child : node->children)
      if (ShowsItself(child) && !(child->exStyle & WS_EX_TRANSPARENT)) Subtract(out, NodeScreenRect(child));
  } else {
    // For the frame, the window's own client area is cut out, which leaves the border parts.
    Subtract(out, NodeClientScreenRect(node));
  }
  // Children are listed topmost first, so the siblings before n lie over it. Going up the tree
  // also cuts what lies over each ancestor.
  for (const WndNode* n = node; n->parent != nullptr && !out.empty(); n = n->parent) {
    for (const WndNode* sibling : n->parent->children) {
      if (sibling == n) break;
      if (ShowsItself(sibling) && !(sibling->exStyle & WS_EX_TRANSPARENT)) Subtract(out, NodeScreenRect(sibling));
    }
  }
}

void ScreenFillRects(const std::vector<RECT>& rects, COLORREF color) {
  PlatformState& s = State();
  const RECT screen{0, 0, s.screenWidth, s.screenHeight};
  const DWORD pixel = ToPixel(color);
  for (const RECT& r : rects) {
    RECT c;
    // Clipping to the screen keeps the row writes inside the surface; a rectangle wholly outside
    // does not mark it dirty.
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

namespace {

// Writes the lowest bytes of v, low byte first; out must already reach past at + bytes.
void PutLe(std::vector<BYTE>& out, std::size_t at, DWORD v, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
}

}  // namespace

BOOL SaveScreenshot(const char* path, HWND window) {
  const PlatformState& s = State();
  if (!PlatformReady() || path == nullptr || path[0] == '\0' || s.screen.empty()) return FALSE;
  RECT area{0, 0, s.screenWidth, s.screenHeight};
  if (window != nullptr) {
    const WndNode* n = NodeOf(window);
    if (n == nullptr) return FALSE;
    const RECT wr = NodeScreenRect(n);
    if (!IntersectRect(&area, &area, &wr)) return FALSE;
  }
  const int w = area.right - area.left, h = area.bottom - area.top;
  // BMP rows are padded to four bytes: 5 pixels take 15 bytes, rounded up to 16.
  const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
  const std::size_t header = 14 + 40;
  // The zero fill supplies the row padding and the header fields not set below, among them the
  // compression (0, none).
  std::vector<BYTE> file(header + stride * static_cast<std::size_t>(h), 0);
  file[0] = 'B';
  file[1] = 'M';
  PutLe(file, 2, static_cast<DWORD>(file.size()), 4);
  PutLe(file, 10, static_cast<DWORD>(header), 4);
  PutLe(file, 14, 40, 4);
  PutLe(file, 18, static_cast<DWORD>(w), 4);
  PutLe(file, 22, static_cast<DWORD>(h), 4);
  PutLe(file, 26, 1, 2);
  PutLe(file, 28, 24, 2);
  PutLe(file, 34, static_cast<DWORD>(stride * static_cast<std::size_t>(h)), 4);
  PutLe(file, 38, 3780, 4);  // 96 pixels an inch
  PutLe(file, 42, 3780, 4);
  for (int y = 0; y < h; ++y) {  // bottom row first
    // A positive height in the header means bottom-up rows, so screen row y goes to file row h - 1
    // - y.
    BYTE* row = file.data() + header + stride * static_cast<std::size_t>(h - 1 - y);
    const DWORD* src = s.screen.data() + static_cast<std::size_t>(area.top + y) * s.screenWidth + area.left;
    for (int x = 0; x < w; ++x) {
      // The file wants blue, green, red, which are the pixel's bytes from the lowest up.
      row[3 * x] = static_cast<BYTE>(src[x]);
      row[3 * x + 1] = static_cast<BYTE>(src[x] >> 8);
      row[3 * x + 2] = static_cast<BYTE>(src[x] >> 16);
    }
  }
  return WriteFileReplacingAtPath(path, file.data(), file.size());
}
