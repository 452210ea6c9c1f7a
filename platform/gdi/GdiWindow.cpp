// Drawing that belongs to windows: scrolling a window's contents on the screen.
#include "platform/gdi/GdiInternal.h"
#include "platform/Internal.h"

// Shifts the showing pixels of a client area on the shared screen surface and works out which part
// of the scrolled area got no pixels from the move. Visible rectangles arrive in screen
// coordinates, are turned into client coordinates for the region arithmetic, and are turned back
// for the blit. The region left over goes out through the region handle, its box and the return
// value, and is invalidated when the flags ask for it.
int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                   RECT* prcUpdate, UINT flags) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr) return ERROR;
  const RECT client{0, 0, n->client.right - n->client.left, n->client.bottom - n->client.top};
  RECT scroll = client, clipRect = client;
  if (prcScroll != nullptr) IntersectRect(&scroll, prcScroll, &client);
  if (prcClip != nullptr) IntersectRect(&clipRect, prcClip, &client);

  // Client coordinates: what shows now, and where showing pixels land inside the clip rectangle.
  Surface screen = ScreenSurface();
  Region visible;
  const RECT origin = NodeClientScreenRect(n);
  if (screen.Valid()) {
    std::vector<RECT> rects;
    VisibleRects(n, true, screen.Bounds(), rects);
    for (RECT r : rects) {
      OffsetRect(&r, -origin.left, -origin.top);
      visible = Region::Combine(visible, Region(r), RGN_OR);
    }
  }
  Region moved = visible.Intersect(scroll);
  moved.Offset(dx, dy);
  // Cutting by the visible region again keeps moved pixels from landing on windows that cover this
  // one.
  const Region landed = Region::Combine(moved.Intersect(clipRect), visible, RGN_AND);
  if (!landed.IsEmpty() && (dx != 0 || dy != 0)) {
    Region onScreen = landed;
    onScreen.Offset(origin.left, origin.top);
    const RECT box = landed.Box();
    BlitSurface(
        screen, onScreen, &screen,
        BlitSpec{box.left + origin.left, box.top + origin.top, box.right - box.left, box.bottom - box.top,
                 box.left - dx + origin.left, box.top - dy + origin.top, box.right - box.left, box.bottom - box.top});
    MarkScreenDirty();
  }
  RECT affected;
  IntersectRect(&affected, &scroll, &clipRect);
  // With a fully visible 100 by 100 client and dy = -10, rows 0 to 90 receive pixels and rows 90
  // to 100 remain to be repainted. Covered parts of the area count as needing repaint too.
  const Region update = Region::Combine(Region(affected), landed, RGN_DIFF);
  if (RegionObject* r = FindRegion(hrgnUpdate)) r->region = update;
  if (prcUpdate != nullptr) *prcUpdate = update.Box();
  if (flags & SW_INVALIDATE)
    update.ForEachRect([&](const RECT& r) { InvalidateRect(hWnd, &r, (flags & SW_ERASE) != 0); });
  return update.Kind();
}
