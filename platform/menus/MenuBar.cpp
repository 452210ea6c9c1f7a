// The menu bar in a window's frame: its rows, its items' places and its drawing.
#include <algorithm>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"
#include "platform/window/Look.h"
#include "platform/menus/MenuInternal.h"

namespace {

// Lays a menu bar out afresh from its items' texts on each request and keeps no result, so
// measuring, painting and finding an item agree as long as they are given the same width. One
// helper breaks the items into rows from (0, 0), and the callers shift its rectangles into their
// band. Painting asks the menu loop which item is selected and whether its pop-up is open.
constexpr int kBarItemPad = 6;  // blank on each side of a bar item's text

// The items' rectangles from (0, 0) in rows of at most width pixels.
std::vector<RECT> LayOut(const MenuData& m, int width, int* pHeight) {
  std::vector<RECT> rects;
  const int row = GetSystemMetrics(SM_CYMENU);
  int x = 0, y = 0;
  for (const MenuItem& item : m.items) {
    const int w = MenuTextWidth(MenuLabel(item.text)) + 2 * kBarItemPad;
    // The x > 0 test keeps an over-wide item from leaving an empty row before it. In a width of
    // 100, items of 60, 50 and 120 pixels land in rows 0, 1 and 2, the last one sticking out on
    // the right.
    if (x > 0 && (x + w > width || (item.flags & MF_MENUBARBREAK))) {
      x = 0;
      y += row;
    }
    rects.push_back(RECT{x, y, x + w, y + row});
    x += w;
  }
  *pHeight = m.items.empty() ? row : y + row;
  return rects;
}

}  // namespace

int MenuTextWidth(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Skips the mark and takes the character after it as it is, so "&&" measures as one "&"; a
    // lone "&" at the very end is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return FontTextWidth(shown.data(), static_cast<int>(shown.size()));
}

int MenuBarHeight(HMENU hMenu, int width) {
  const MenuData* m = MenuOf(hMenu);
  // No menu takes no height, while a menu without items still takes one row.
  if (m == nullptr) return 0;
  int height = 0;
  LayOut(*m, width, &height);
  return height;
}

std::vector<RECT> MenuBarItemRects(HMENU hMenu, const RECT& band) {
  const MenuData* m = MenuOf(hMenu);
  if (m == nullptr) return {};
  int height = 0;
  std::vector<RECT> rects = LayOut(*m, band.right - band.left, &height);
  for (RECT& r : rects) OffsetRect(&r, band.left, band.top);
  return rects;
}

void PaintMenuBar(HDC hdc, const WndNode* n, const RECT& band) {
  const MenuData* m = MenuOf(n->menu);
  FillRect(hdc, &band, GetSysColorBrush(COLOR_MENU));
  if (m == nullptr) return;
  bool open = false;
  const int selected = MenuBarSelection(n->hwnd, &open);
  const std::vector<RECT> rects = MenuBarItemRects(n->menu, band);
  const int mode = SetBkMode(hdc, TRANSPARENT);
  const COLORREF color = SetTextColor(hdc, GetSysColor(COLOR_MENUTEXT));
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const MenuItem& item = m->items[i];
    RECT r = rects[i];
    if (static_cast<int>(i) == selected) {
      RECT edge = r;
      DrawEdge(hdc, &edge, open ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
      // The open item's text moves a pixel right and down with the sunken edge; r is a copy, so
      // the layout is untouched.
      if (open) OffsetRect(&r, 1, 1);
    }
    const std::string label = MenuLabel(item.text);
    DrawTextState(hdc, label.data(), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER,
                  !item.IsEnabled());
  }
  SetTextColor(hdc, color);
  SetBkMode(hdc, mode);
}

bool MenuLabelMatches(const std::string& text, const char* label) {
  if (label == nullptr) return false;
  const std::string full = MenuLabel(text);
  std::string plain;
  for (std::size_t k = 0; k < full.size(); ++k) {
    if (full[k] == '&' && k + 1 < full.size()) ++k;
    plain += full[k];
  }
  // For "&Open\tCtrl+O" this accepts "&Open", "Open" and the whole text.
  return full == label || plain == label || text == label;
}

bool MenuBarItemScreenRect(HWND hWnd, const char* label, RECT* screenRect) {
  const WndNode* n = NodeOf(hWnd);
  const MenuData* m = n != nullptr ? MenuOf(n->menu) : nullptr;
  if (m == nullptr) return false;
  RECT band = MenuBarBand(n);
  const RECT wr = NodeScreenRect(n);
  OffsetRect(&band, wr.left, wr.top);
  const std::vector<RECT> rects = MenuBarItemRects(n->menu, band);
  for (std::size_t i = 0; i < m->items.size(); ++i)
    if (MenuLabelMatches(m->items[i].text, label)) {
      *screenRect = rects[i];
      return true;
    }
  return false;
}
