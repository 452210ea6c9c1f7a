// The menu loop: the bar's selection, the pop-up windows, and the mouse and keys while a menu
// is open.
#include <algorithm>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"
#include "platform/window/Look.h"
#include "platform/loop/Pump.h"
#include "platform/menus/MenuInternal.h"

namespace {

// Runs a modal loop over a stack of levels: level 0 is the bar or the first pop-up, and each
// further level is the sub-menu opened from the item selected in the level before. An entry
// function builds a Loop on its own stack, announces it to the owner, opens the first level and
// hands over to RunLoop, which turns mouse and key messages into selecting, opening, closing and
// choosing. The helpers reach the state through g_loop, so it must point at the Loop whenever they
// are called. Choosing or cancelling only marks the Loop as done; the remaining windows are
// destroyed and the command is delivered afterwards.
constexpr const char* kMenuClass = "#32768";
constexpr int kPopupBorder = 3;
constexpr int kSeparatorHeight = 9;
constexpr int kCheckColumn = 18;  // the tick's column on the left of a pop-up's items
constexpr int kArrowColumn = 16;  // the sub-menu arrow's column on the right
constexpr int kKeyGap = 16;       // between an item's label and its key text

int ItemHeight() { return GetSystemMetrics(SM_CYMENU); }

// One open menu. The rectangles run in step with the menu's items, separators included, so
// items[i] belongs to item i; sel is -1 when nothing is selected.
struct Level {
  HMENU menu = nullptr;
  HWND wnd = nullptr;       // the pop-up's window; null for the bar
  RECT rect{};              // on the screen
  std::vector<RECT> items;  // on the screen
  int sel = -1;
};

struct Loop {
  HWND owner = nullptr;
  bool bar = false;        // levels[0] is the owner's menu bar
  bool system = false;     // the system menu: its commands are WM_SYSCOMMAND
  bool popupCall = false;  // TrackPopupMenu
  UINT flags = 0;          // TrackPopupMenu's
  bool done = false;
  // Kept apart from command, because an id of 0 could not be told from no choice.
  bool chose = false;
  UINT command = 0;
  bool buttonDown = false;  // a button went down inside the loop (or began it on the bar)
  bool moved = false;
  POINT start{};
  POINT lastPoint{};
  std::vector<Level> levels;
};

// Null when no menu is open; Begin refuses to start a loop while it is set.
Loop* g_loop = nullptr;

bool Selectable(const MenuItem& item) { return !item.IsSeparator(); }

// The answer points into the menu's own vector, so it must be fetched again after anything that
// may change the items, such as a message sent to the owner.
const MenuItem* ItemAt(const Level& level, int index) {
  const MenuData* m = MenuOf(level.menu);
  if (m == nullptr || index < 0 || static_cast<std::size_t>(index) >= m->items.size()) return nullptr;
  return &m->items[static_cast<std::size_t>(index)];
}

int ItemCount(const Level& level) {
  const MenuData* m = MenuOf(level.menu);
  return m != nullptr ? static_cast<int>(m->items.size()) : 0;
}

void Repaint(const Level& level, HWND owner) {
  if (level.wnd != nullptr) {
    InvalidateRect(level.wnd, nullptr, FALSE);
  } else if (WndNode* n = NodeOf(owner)) {
    // The bar has no window of its own, so the owner's frame is marked for painting instead.
    n->ncDirty = true;
    State().paintPending = true;
  }
}

// The bar's items on the screen.
void LayOutBar(Level& level, HWND owner) {
  level.items.clear();
  WndNode* n = NodeOf(owner);
  if (n == nullptr) return;
  // The band is in window coordinates, but hit testing works with screen points, so it is shifted
  // by the window's place first.
  RECT band = MenuBarBand(n);
  const RECT wr = NodeScreenRect(n);
  OffsetRect(&band, wr.left, wr.top);
  level.rect = band;
  level.items = MenuBarItemRects(level.menu, band);
}

// A pop-up's size and its items' places from its top-left corner.
SIZE LayOutPopup(HMENU hMenu, std::vector<RECT>* items) {
  const MenuData* m = MenuOf(hMenu);
  int label = 0, key = 0;
  if (m != nullptr)
    for (const MenuItem& item : m->items) {
      if (item.IsSeparator()) continue;
      label = std::max(label, MenuTextWidth(MenuLabel(item.text)));
      key = std::max(key, MenuTextWidth(MenuKeyText(item.text)));
    }
  // A label of 60 and a key text of 40 give 6 + 18 + 60 + 16 + 40 + 16 = 156 pixels; without any
  // key text the gap goes too and the width is 100.
  const int width = std::max(2 * kPopupBorder + kCheckColumn + label + (key > 0 ? kKeyGap + key : 0) + kArrowColumn, 48);
  int y = kPopupBorder;
  if (m != nullptr)
    for (const MenuItem& item : m->items) {
      const int h = item.IsSeparator() ? kSeparatorHeight : ItemHeight();
      items->push_back(RECT{kPopupBorder, y, width - kPopupBorder, y + h});
      y += h;
    }
  // Without items y is still 3, so the second term applies and the box is 10 pixels high.
  return SIZE{width, std::max(y + kPopupBorder, 2 * kPopupBorder + 4)};
}

void SendSelect(const Level& level, bool mouse) {
  const MenuItem* item = ItemAt(level, level.sel);
  // Clearing a selection (-1) finds no item here, so it sends nothing.
  if (item == nullptr || !IsWindow(g_loop->owner)) return;
  UINT flags = (item->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR)) | MF_HILITE;
  if (mouse) flags |= MF_MOUSESELECT;
  if (g_loop->system) flags |= MF_SYSMENU;
  // A pop-up has no command to report, so its position in the menu goes out instead.
  const UINT which = item->IsPopup() ? static_cast<UINT>(level.sel) : item->id;
  SendMessage(g_loop->owner, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(which), static_cast<WORD>(flags)),
              reinterpret_cast<LPARAM>(level.menu));
}

void Select(std::size_t depth, int index, bool mouse) {
  Level& level = g_loop->levels[depth];
  // Mouse moves within one item stop here, so the owner gets one WM_MENUSELECT for each change and
  // not one for each move.
  if (level.sel == index) return;
  level.sel = index;
  Repaint(level, g_loop->owner);
  SendSelect(level, mouse);
}

void CloseDeeperThan(std::size_t depth) {
  // Level depth itself stays: with three levels open, depth 0 closes levels 2 and 1 and keeps 0.
  // Level 0 can't be closed this way; RunLoop does that at the end.
  while (g_loop->levels.size() > depth + 1) {
    const HWND w = g_loop->levels.back().wnd;
    // The level leaves the list before its window is destroyed, so nothing run by DestroyWindow
    // finds a level with a dying window. The handle is copied first because pop_back ends the
    // Level.
    g_loop->levels.pop_back();
    if (w != nullptr) DestroyWindow(w);
  }
}

int FirstSelectable(const Level& level, int from, int step) {
  const int count = ItemCount(level);
  for (int k = 0; k < count; ++k) {
    // The remainder of a negative number is negative in C++, hence the second one. With 4 items,
    // from -1 and step -1 try 3, 2, 1, 0, and from 4 with step 1 starts again at 0. An empty menu
    // never gets here, so count is not zero.
    const int i = ((from + step * k) % count + count) % count;
    if (const MenuItem* item = ItemAt(level, i); item != nullptr && Selectable(*item)) return i;
  }
  return -1;
}

// Opens a pop-up window for the menu at a place computed from the anchor: under a bar item,
// beside a pop-up's item, or at a point for TrackPopupMenu.
enum class Anchor { kBelow, kBeside, kPoint };

void Place(Level& level, Anchor anchor, const RECT& from, const RECT& parent, POINT point, UINT flags) {
  std::vector<RECT> items;
  const SIZE size = LayOutPopup(level.menu, &items);
  const int sw = State().screenWidth, sh = State().screenHeight;
  int x = 0, y = 0;
  switch (anchor) {
    case Anchor::kBelow:
      x = from.left;
      y = from.bottom;
      // Flips above the bar item only when there is room: on a screen 600 high, an item from 560
      // to 580 with a pop-up of 100 opens at 460. Otherwise the limits below push it up.
      if (y + size.cy > sh && from.top - size.cy >= 0) y = from.top - size.cy;
      break;
    case Anchor::kBeside:
      // The pop-up overlaps its parent by the border, and starts a border higher than the item so
      // that its own first item lines up with it.
      x = parent.right - kPopupBorder;
      y = from.top - kPopupBorder;
      if (x + size.cx > sw) x = parent.left - size.cx + kPopupBorder;
      break;
    case Anchor::kPoint:
      x = point.x;
      y = point.y;
      // Left and top alignment are zero and can't be tested as bits; they are what remains when
      // neither of the other flags is set.
      if (flags & TPM_CENTERALIGN)
        x -= size.cx / 2;
      else if (flags & TPM_RIGHTALIGN)
        x -= size.cx;
      if (flags & TPM_VCENTERALIGN)
        y -= size.cy / 2;
      else if (flags & TPM_BOTTOMALIGN)
        y -= size.cy;
      else if (y + size.cy > sh && y - size.cy >= 0)
        y -= size.cy;
      break;
  }
  // The upper limit is applied first and zero last, so a pop-up larger than the screen keeps its
  // top-left corner visible.
  x = std::max(0, std::min(x, sw - size.cx));
  y = std::max(0, std::min(y, sh - size.cy));
  level.rect = RECT{x, y, x + size.cx, y + size.cy};
  level.items = items;
  for (RECT& r : level.items) OffsetRect(&r, x, y);
}

bool OpenPopup(HMENU hMenu, int index, Anchor anchor, const RECT& from, const RECT& parent, POINT point) {
  Loop* loop = g_loop;
  if (MenuOf(hMenu) == nullptr) return false;
  // Sent before the layout, because the owner may change the items or their texts in its handler
  // and the size must follow from the result.
  if (!(loop->popupCall && (loop->flags & TPM_NONOTIFY)))
    SendMessage(loop->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu),
                MAKELPARAM(static_cast<WORD>(index), static_cast<WORD>(loop->system ? 1 : 0)));
  // The handler may also have ended the loop or destroyed the owner or the menu, so all of it is
  // checked again before a window is made.
  if (g_loop != loop || loop->done || !IsWindow(loop->owner) || MenuOf(hMenu) == nullptr) return false;
  Level level;
  level.menu = hMenu;
  Place(level, anchor, from, parent, point, loop->flags);
  level.wnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuClass, "", WS_POPUP, level.rect.left,
                             level.rect.top, level.rect.right - level.rect.left, level.rect.bottom - level.rect.top,
                             loop->owner, nullptr, nullptr);
  if (level.wnd == nullptr) return false;
  // Listed before it is shown, since PaintPopup finds its level by the window handle and would
  // otherwise draw an empty box.
  loop->levels.push_back(level);
  // Shown without activation, so the owner stays the active window.
  ShowWindow(level.wnd, SW_SHOWNA);
  return true;
}

// Opens the sub-menu of the selected item at depth (a bar item or a pop-up's item).
bool OpenSelected(std::size_t depth, bool selectFirst) {
  // At most one sub-menu hangs from a level, so the one open now goes first, even when the
  // selected item turns out to open nothing.
  CloseDeeperThan(depth);
  const Level& level = g_loop->levels[depth];
  const MenuItem* item = ItemAt(level, level.sel);
  if (item == nullptr || !item->IsPopup() || !item->IsEnabled()) return false;
  // OpenPopup adds to the levels, which may move them in memory; neither level nor item may be
  // used after that call.
  const RECT from = level.items[static_cast<std::size_t>(level.sel)];
  const bool bar = depth == 0 && g_loop->bar;
  if (!OpenPopup(item->sub, level.sel, bar ? Anchor::kBelow : Anchor::kBeside, from, level.rect, POINT{}))
    return false;
  // The keyboard needs a starting item in the new pop-up; the mouse callers pass false and leave
  // it without a selection.
  if (selectFirst) Select(g_loop->levels.size() - 1, FirstSelectable(g_loop->levels.back(), 0, 1), false);
  return true;
}

void Choose(const MenuItem& item) {
  // A greyed command is ignored and the menu stays open.
  if (!item.IsEnabled() || item.IsPopup() || item.IsSeparator()) return;
  g_loop->chose = true;
  g_loop->command = item.id;
  g_loop->done = true;
}

// Leaves chose alone, so the loop answers 0 unless a command was already chosen.
void Cancel() { g_loop->done = true; }

// Where a screen point is: the deepest level and its item (-1 between items); false when the
// point is on no menu.
bool HitTest(POINT pt, std::size_t* pDepth, int* pIndex) {
  // Goes from the deepest level up, because a pop-up lies over the edge of its parent and must win
  // there.
  for (std::size_t d = g_loop->levels.size(); d-- > 0;) {
    const Level& level = g_loop->levels[d];
    if (!PtInRect(&level.rect, pt)) continue;
    *pDepth = d;
    *pIndex = -1;
    for (std::size_t i = 0; i < level.items.size(); ++i)
      if (PtInRect(&level.items[i], pt)) {
        const MenuItem* item = ItemAt(level, static_cast<int>(i));
        // A separator leaves the index at -1 but still counts as being on the menu, so a click on
        // it does not close the menu.
        if (item != nullptr && Selectable(*item)) *pIndex = static_cast<int>(i);
      }
    return true;
  }
  return false;
}

// The bar's item moves (and its pop-up opens in its place when one was open).
void MoveOnBar(int step) {
  Level& bar = g_loop->levels[0];
  // Noted before the pop-ups are closed, since afterwards the bar is the only level left.
  const bool open = g_loop->levels.size() > 1;
  // Stepping past an end wraps: with 5 items, 4 + 1 becomes 0 and 0 - 1 becomes 4.
  const int next = FirstSelectable(bar, (bar.sel < 0 ? 0 : bar.sel) + step, step);
  if (next < 0) return;
  CloseDeeperThan(0);
  Select(0, next, false);
  if (open) OpenSelected(0, true);
}

// A move selects and opens sub-menus, a press opens a bar item or selects a pop-up's item, and a
// release chooses a command.
void OnMouse(UINT message, POINT pt, UINT button) {
  Loop* loop = g_loop;
  if (message == WM_MOUSEMOVE) {
    // Remembered for the release: once the pointer has left its starting place, letting go over a
    // command counts as a choice.
    if (pt.x != loop->start.x || pt.y != loop->start.y) loop->moved = true;
    std::size_t depth = 0;
    int index = -1;
    if (!HitTest(pt, &depth, &index)) return;
    const bool onBar = depth == 0 && loop->bar;
    if (onBar) {
      // Over the bar the selection follows only while a pop-up of it is open (or the mouse began it).
      if (index < 0 || (loop->levels.size() < 2 && !loop->buttonDown) || index == loop->levels[0].sel) return;
      CloseDeeperThan(0);
      Select(0, index, true);
      OpenSelected(0, false);
      return;
    }
    if (index < 0) return;
    if (loop->levels.size() > depth + 1 && loop->levels[depth].sel == index) {
      CloseDeeperThan(depth + 1);  // back on the item whose sub-menu is open
      // The sub-menu stays open but loses its own selection, as the pointer is no longer in it.
      // With levels 0 to 3 open and the pointer back on level 1, level 3 closes and level 2 is
      // cleared.
      Select(depth + 1, -1, true);
      return;
    }
    CloseDeeperThan(depth);
    Select(depth, index, true);
    // Does nothing for a plain or disabled item, so the kind of item needs no test here.
    OpenSelected(depth, false);
    return;
  }
  const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN;
  std::size_t depth = 0;
  int index = -1;
  const bool hit = HitTest(pt, &depth, &index);
  if (down) {
    if (!hit) {
      Cancel();  // a click beside the menu closes it and is spent
      return;
    }
    loop->buttonDown = true;
    if (depth == 0 && loop->bar) {
      if (index < 0) return;
      if (index == loop->levels[0].sel && loop->levels.size() > 1) {
        Cancel();  // the open item clicked again
        return;
      }
      CloseDeeperThan(0);
      Select(0, index, true);
      OpenSelected(0, false);
    } else if (index >= 0) {
      // Only selects; the release that follows chooses the command or opens the sub-menu.
      Select(depth, index, true);
    }
    return;
  }
  // A button let go: over a command it is chosen, when the mouse was on the menu for it.
  const bool allowed = button == VK_LBUTTON || !loop->popupCall || (loop->flags & TPM_RIGHTBUTTON);
  // The button that brought up a TrackPopupMenu is often let go after the menu has opened. With no
  // press inside the loop and no movement, that release is ignored, so the menu doesn't choose or
  // close at once.
  if (!hit || index < 0 || !allowed || !(loop->buttonDown || loop->moved)) return;
  const MenuItem* item = ItemAt(loop->levels[depth], index);
  if (item == nullptr) return;
  if (item->IsPopup()) {
    // Letting go over a bar item leaves its pop-up as the press left it, so click and release
    // keeps the menu open.
    if (!(depth == 0 && loop->bar) && loop->levels.size() == depth + 1) OpenSelected(depth, false);
    return;
  }
  Choose(*item);
}

// The item of the level whose mnemonic is the key: chosen or opened when it is the only one,
// else the next one is selected.
void OnMnemonic(std::size_t depth, char key) {
  Level& level = g_loop->levels[depth];
  std::vector<int> matches;
  for (int i = 0; i < ItemCount(level); ++i)
    if (const MenuItem* item = ItemAt(level, i); item != nullptr && Selectable(*item) && MenuMnemonic(item->text) == key)
      matches.push_back(i);
  if (matches.empty()) return;
  // The next match below the selection is taken, or the first one again when there is none: with
  // matches 1 and 4, selection 1 goes to 4 and 4 goes back to 1.
  int pick = matches.front();
  for (int m : matches)
    if (m > level.sel) {
      pick = m;
      break;
    }
  Select(depth, pick, false);
  // An ambiguous key only moves the selection; Enter has to confirm it.
  if (matches.size() > 1) return;
  const MenuItem* item = ItemAt(level, pick);
  if (item->IsPopup())
    OpenSelected(depth, true);
  else
    Choose(*item);
}

void OnKey(UINT vk) {
  Loop* loop = g_loop;
  // Keys act on the deepest level. Level 0 stays open as long as the loop runs, so this
  // subtraction can't wrap.
  const std::size_t deepest = loop->levels.size() - 1;
  Level& level = loop->levels[deepest];
  const bool barOnly = loop->bar && deepest == 0;
  switch (vk) {
    case VK_ESCAPE:
      // Closes one level at a time: from a pop-up under the bar, the first Escape leaves the bar's
      // item selected and the second ends the loop.
      if (deepest == 0)
        Cancel();
      else
        CloseDeeperThan(deepest - 1);
      return;
    case VK_MENU:
    case VK_F10:
      Cancel();
      return;
    case VK_LEFT:
    case VK_RIGHT: {
      const int step = vk == VK_RIGHT ? 1 : -1;
      if (barOnly) {
        MoveOnBar(step);
        return;
      }
      if (step > 0) {
        const MenuItem* item = ItemAt(level, level.sel);
        // Right goes into an enabled sub-menu; on any other item it moves to the next item of the
        // bar, or does nothing when the loop has no bar.
        if (item != nullptr && item->IsPopup() && item->IsEnabled()) {
          OpenSelected(deepest, true);
          return;
        }
        if (loop->bar) MoveOnBar(1);
        return;
      }
      // From the first pop-up under the bar, Left moves to the neighbouring bar item; from deeper
      // levels it only goes back to the parent. A lone first pop-up stays open.
      if (loop->bar && deepest == 1)
        MoveOnBar(-1);
      else if (deepest > 0)
        CloseDeeperThan(deepest - 1);
      return;
    }
    case VK_UP:
    case VK_DOWN:
      // With only the bar active, both Up and Down open the selected item's pop-up at its first
      // item.
      if (barOnly) {
        OpenSelected(0, true);
        return;
      }
      // Without a selection Down starts at 0 and Up at -1, which wraps to the last item;
      // separators are stepped over.
      Select(deepest, FirstSelectable(level, level.sel < 0 ? (vk == VK_DOWN ? 0 : -1) : level.sel + (vk == VK_DOWN ? 1 : -1),
                                      vk == VK_DOWN ? 1 : -1),
             false);
      return;
    case VK_RETURN: {
      const MenuItem* item = ItemAt(level, level.sel);
      if (item == nullptr) return;
      if (item->IsPopup())
        OpenSelected(deepest, true);
      else
        Choose(*item);
      return;
    }
    default:
      // Letters are turned to lower case because MenuMnemonic answers them so: 'F' is looked up as
      // 'f'. Digits pass unchanged and other keys have no effect.
      if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        OnMnemonic(deepest, static_cast<char>(vk >= 'A' && vk <= 'Z' ? vk - 'A' + 'a' : vk));
      return;
  }
}

// Runs the loop until a command is chosen or the menu is closed; answers the command (0 for none).
UINT RunLoop(Loop& loop) {
  CLoopScope scope;
  Loop* outer = g_loop;
  g_loop = &loop;
  const HWND owner = loop.owner;
  POINT cursor;
  GetCursorPos(&cursor);
  loop.start = loop.lastPoint = cursor;
  // With the capture on the owner, mouse messages keep coming wherever the pointer is, over the
  // pop-ups or outside the program's windows. Losing it also ends the loop, as tested below.
  const HWND oldCapture = SetCapture(owner);
  (void)oldCapture;
  while (!loop.done) {
    MSG msg;
    if (!PeekQueue(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Sleeps until there is something to do; the continue then looks at done again, which
      // EndMenu may have set meanwhile.
      WaitForWork(kNoDeadline);
      if (!IsWindow(owner)) Cancel();
      continue;
    }
    if (msg.message == WM_QUIT) {
      // Posted again so that the message loop outside this one sees the request to quit as well.
      PostQuitMessage(static_cast<int>(msg.wParam));
      Cancel();
      break;
    }
    const UINT m = msg.message;
    if ((m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONDBLCLK)) {
      // The frame's mouse messages run in the same order as the client ones at a fixed distance,
      // so one offset turns WM_NCLBUTTONDOWN into WM_LBUTTONDOWN and so on. A press on the bar,
      // which lies in the frame, is then handled like any other.
      UINT client = m >= WM_MOUSEFIRST ? m : m + (WM_MOUSEMOVE - WM_NCMOUSEMOVE);
      // The second click of a quick pair counts as an ordinary press, otherwise it would be lost.
      if (client == WM_LBUTTONDBLCLK) client = WM_LBUTTONDOWN;
      if (client == WM_RBUTTONDBLCLK) client = WM_RBUTTONDOWN;
      const UINT button = (client == WM_RBUTTONDOWN || client == WM_RBUTTONUP) ? VK_RBUTTON : VK_LBUTTON;
      if (client == WM_MOUSEMOVE || client == WM_LBUTTONDOWN || client == WM_LBUTTONUP || client == WM_RBUTTONDOWN ||
          client == WM_RBUTTONUP)
        OnMouse(client, msg.pt, button);
    } else if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
      OnKey(static_cast<UINT>(msg.wParam));
    } else if (m == WM_KEYUP || m == WM_SYSKEYUP || m == WM_CHAR || m == WM_SYSCHAR) {
      // the menu's own
    } else {
      // Paints, timers and the rest still reach their windows, so the program goes on drawing
      // under the open menu. Mouse and key messages don't get here.
      DispatchMessage(&msg);
    }
    // Tested after each message, because a handler may have destroyed the owner or moved the
    // capture elsewhere.
    if (!IsWindow(owner) || GetCapture() != owner) Cancel();
  }
  // Must come before g_loop is put back, as it works on the current loop; it leaves level 0, whose
  // window is destroyed next.
  CloseDeeperThan(0);
  if (!loop.levels.empty() && loop.levels[0].wnd != nullptr) {
    DestroyWindow(loop.levels[0].wnd);
    loop.levels[0].wnd = nullptr;
  }
  // Only marks the area, so the bar is painted after g_loop has changed and shows no selection.
  if (!loop.levels.empty()) Repaint(loop.levels[0], owner);
  // The capture is released only when the owner still has it, so another window that has taken it
  // keeps it.
  if (GetCapture() == owner) ReleaseCapture();
  // Put back before the closing messages, so their handlers no longer find this menu open.
  g_loop = outer;
  if (!IsWindow(owner)) return 0;
  SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  SendMessage(owner, WM_EXITMENULOOP, loop.popupCall ? TRUE : FALSE, 0);
  if (!loop.chose) return 0;
  // The caller gets the command as the answer and nothing is posted, with either of these flags.
  if (loop.popupCall && (loop.flags & (TPM_RETURNCMD | TPM_NONOTIFY))) return loop.command;
  // Posted and not sent, so the command runs after this loop and its callers have returned, and
  // may open a menu or a dialog itself.
  if (loop.system)
    PostMessage(owner, WM_SYSCOMMAND, loop.command,
                MAKELPARAM(static_cast<WORD>(loop.lastPoint.x), static_cast<WORD>(loop.lastPoint.y)));
  else
    PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(loop.command), 0), 0);
  return loop.command;
}

bool Begin(Loop& loop, HWND hWnd) {
  // Only one menu loop runs at a time; a second request is turned down before any message is sent.
  if (g_loop != nullptr || NodeOf(hWnd) == nullptr) return false;
  loop.owner = hWnd;
  EndFrameTrack(true);
  SendMessage(hWnd, WM_ENTERMENULOOP, loop.popupCall ? TRUE : FALSE, 0);
  // The handler of WM_ENTERMENULOOP may have destroyed the window.
  return IsWindow(hWnd) != FALSE;
}

// The bar as level 0 of a loop on the window; false without a bar.
bool BeginBar(Loop& loop, HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  // Child windows and bars without items are refused here, before the owner hears of a menu loop.
  if (n == nullptr || n->IsChild() || MenuOf(n->menu) == nullptr || GetMenuItemCount(n->menu) <= 0) return false;
  if (!Begin(loop, hWnd)) return false;
  SendMessage(hWnd, WM_INITMENU, reinterpret_cast<WPARAM>(NodeOf(hWnd) != nullptr ? NodeOf(hWnd)->menu : nullptr), 0);
  // Looked up again, since the WM_INITMENU handler may have destroyed the window or given it
  // another menu. The layout is made only now, so it shows what the handler changed.
  n = NodeOf(hWnd);
  if (n == nullptr || MenuOf(n->menu) == nullptr) return false;
  loop.bar = true;
  Level bar;
  bar.menu = n->menu;
  LayOutBar(bar, hWnd);
  loop.levels.push_back(bar);
  return true;
}

// The standard items of the system menu greyed as the window's state asks.
void UpdateSystemMenu(HWND hWnd, HMENU hMenu) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr) return;
  // For a maximised window with all its boxes, Restore and Minimise stay enabled while Move, Size
  // and Maximise are greyed.
  const bool iconic = n->iconic, zoomed = n->zoomed;
  const bool sizable = (n->style & WS_THICKFRAME) != 0;
  const auto set = [hMenu](WPARAM command, bool enabled) {
    EnableMenuItem(hMenu, static_cast<UINT>(command), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  };
  set(SC_RESTORE, iconic || zoomed);
  set(SC_MOVE, !zoomed && !iconic);
  set(SC_SIZE, sizable && !zoomed && !iconic);
  set(SC_MINIMIZE, (n->style & WS_MINIMIZEBOX) != 0 && !iconic);
  set(SC_MAXIMIZE, (n->style & WS_MAXIMIZEBOX) != 0 && !zoomed);
}

void PaintPopup(HWND hWnd, HDC hdc) {
  const WndNode* node = NodeOf(hWnd);
  if (node == nullptr) return;
  RECT client{0, 0, node->client.right - node->client.left, node->client.bottom - node->client.top};
  FillRect(hdc, &client, GetSysColorBrush(COLOR_MENU));
  RECT edge = client;
  DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
  // Without a loop there is no level to draw from, so only the background and the edge appear.
  if (g_loop == nullptr) return;
  const Level* level = nullptr;
  for (const Level& l : g_loop->levels)
    if (l.wnd == hWnd) level = &l;
  if (level == nullptr) return;
  const int mode = SetBkMode(hdc, TRANSPARENT);
  for (std::size_t i = 0; i < level->items.size(); ++i) {
    const MenuItem* item = ItemAt(*level, static_cast<int>(i));
    if (item == nullptr) continue;
    RECT r = level->items[i];
    // The rectangles are kept in screen coordinates, while painting starts at the window's own
    // corner.
    OffsetRect(&r, -level->rect.left, -level->rect.top);
    if (item->IsSeparator()) {
      // In a height of 9 the line's box runs from 3 to 5 below the top, which puts it in the
      // middle.
      RECT line{r.left + 1, r.top + kSeparatorHeight / 2 - 1, r.right - 1, r.top + kSeparatorHeight / 2 + 1};
      DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    const bool selected = static_cast<int>(i) == level->sel;
    const bool enabled = item->IsEnabled();
    if (selected) FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    const COLORREF ink = selected ? GetSysColor(enabled ? COLOR_HIGHLIGHTTEXT : COLOR_GRAYTEXT) : GetSysColor(COLOR_MENUTEXT);
    const COLORREF old = SetTextColor(hdc, ink);
    // A disabled item is drawn embossed only while unselected; on the highlight it gets plain grey
    // text instead.
    const bool embossed = !enabled && !selected;
    if (item->flags & MF_CHECKED) {
      RECT tick{r.left, r.top, r.left + kCheckColumn, r.bottom};
      if (embossed) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
      DrawFrameControl(hdc, &tick, DFC_MENU, DFCS_MENUCHECK);
      // Back to the item's own ink, because the label is drawn after the tick.
      SetTextColor(hdc, ink);
    }
    // Label and key text share this box, one from the left and one from the right; LayOutPopup
    // made it wide enough for both and the gap.
    RECT text{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
    const std::string label = MenuLabel(item->text);
    const std::string key = MenuKeyText(item->text);
    DrawTextState(hdc, label.data(), static_cast<int>(label.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT, embossed);
    if (!key.empty())
      DrawTextState(hdc, key.data(), static_cast<int>(key.size()), &text,
                    DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX, embossed);
    if (item->IsPopup()) {
      RECT arrow{r.right - kArrowColumn, r.top, r.right, r.bottom};
      if (embossed) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
      DrawFrameControl(hdc, &arrow, DFC_MENU, DFCS_MENUARROW);
    }
    SetTextColor(hdc, old);
  }
  SetBkMode(hdc, mode);
}

LRESULT MenuWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (const HDC hdc = BeginPaint(hWnd, &ps)) PaintPopup(hWnd, hdc);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased, since PaintPopup fills the whole client area; a separate
      // erase would only flicker.
      return 1;
    case WM_MOUSEACTIVATE:
      // A click in a pop-up must not take the activation away from the owner.
      return MA_NOACTIVATE;
    case WM_NCHITTEST:
      return HTCLIENT;
    default:
      return DefWindowProc(hWnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterMenuClass() {
  RegisterWindowClass(WNDCLASSINFO{kMenuClass, CS_DBLCLKS, CLR_NONE, [] { return new CWnd; }, MenuWndProc});
}

int MenuBarSelection(HWND hWnd, bool* pOpen) {
  // Set first, so the early return below also leaves a defined answer.
  if (pOpen != nullptr) *pOpen = false;
  if (g_loop == nullptr || !g_loop->bar || g_loop->owner != hWnd || g_loop->levels.empty()) return -1;
  if (pOpen != nullptr) *pOpen = g_loop->levels.size() > 1;
  return g_loop->levels[0].sel;
}

HWND GetMenuLoopOwner() { return g_loop != nullptr ? g_loop->owner : nullptr; }

BOOL EndMenu() {
  // Only sets the flag: the windows go when control comes back to RunLoop, so this may be called
  // from a handler running inside the loop.
  if (g_loop == nullptr) return FALSE;
  g_loop->done = true;
  return TRUE;
}

void MenuBarLoopByMouse(HWND hWnd, POINT pt) {
  Loop loop;
  if (!BeginBar(loop, hWnd)) return;
  // HitTest, Select and OpenSelected need g_loop before RunLoop sets it. It goes back to null each
  // time, as RunLoop remembers the value it finds and restores it at the end.
  g_loop = &loop;
  std::size_t depth = 0;
  int index = -1;
  const bool hit = HitTest(pt, &depth, &index);
  g_loop = nullptr;
  // The click fell on a blank part of the bar. The owner has already had WM_ENTERMENULOOP, so the
  // matching exit is sent.
  if (!hit || index < 0) {
    SendMessage(hWnd, WM_EXITMENULOOP, FALSE, 0);
    return;
  }
  loop.buttonDown = true;  // the click on the bar began it
  g_loop = &loop;
  Select(0, index, true);
  OpenSelected(0, false);
  g_loop = nullptr;
  RunLoop(loop);
}

void MenuBarLoopByKey(HWND hWnd, char mnemonic) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr || MenuOf(n->menu) == nullptr) return;
  if (mnemonic != 0) {  // only when the bar has that mnemonic
    bool found = false;
    // Checked before BeginBar, so a key that fits no item sends the owner no menu messages. The
    // mnemonic must come in lower case.
    for (const MenuItem& item : MenuOf(n->menu)->items) found = found || MenuMnemonic(item.text) == mnemonic;
    if (!found) return;
  }
  Loop loop;
  if (!BeginBar(loop, hWnd)) return;
  g_loop = &loop;
  if (mnemonic == 0)
    Select(0, FirstSelectable(loop.levels[0], 0, 1), false);
  else
    OnMnemonic(0, mnemonic);
  g_loop = nullptr;
  // A bar item that is itself a command may already have been chosen by its mnemonic. The loop
  // body is then skipped, but RunLoop still has to clean up and post the command.
  RunLoop(loop);
}

void SystemMenuLoop(HWND hWnd, POINT pt, bool keyboard) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr || n->IsChild() || !(n->style & WS_SYSMENU)) return;
  const HMENU menu = GetSystemMenu(hWnd, FALSE);
  Loop loop;
  loop.system = true;
  if (!Begin(loop, hWnd)) return;
  // Comes before WM_INITMENU, so the owner's handler has the last word on the items' states.
  UpdateSystemMenu(hWnd, menu);
  SendMessage(hWnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  if (keyboard) {  // under the caption's left end
    const RECT wr = NodeScreenRect(NodeOf(hWnd));
    pt = POINT{wr.left + GetSystemMetrics(SM_CXFRAME), wr.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION)};
  }
  g_loop = &loop;
  // At a point anchor the two empty rectangles are not used.
  const bool opened = OpenPopup(menu, 0, Anchor::kPoint, RECT{}, RECT{}, pt);
  // Opened by key, the menu starts on its first item; opened by mouse, it starts without a
  // selection.
  if (opened && keyboard) Select(0, FirstSelectable(loop.levels[0], 0, 1), false);
  g_loop = nullptr;
  if (!opened) {
    SendMessage(hWnd, WM_EXITMENULOOP, FALSE, 0);
    return;
  }
  RunLoop(loop);
}

UINT PopupMenuLoop(HMENU hMenu, UINT flags, POINT point, HWND owner) {
  Loop loop;
  // Set before Begin, which passes it to the owner in WM_ENTERMENULOOP.
  loop.popupCall = true;
  loop.flags = flags;
  if (!Begin(loop, owner)) return 0;
  g_loop = &loop;
  const bool opened = OpenPopup(hMenu, 0, Anchor::kPoint, RECT{}, RECT{}, point);
  g_loop = nullptr;
  // Nothing opened, for instance because the handler of WM_INITMENUPOPUP destroyed the menu; the
  // owner still gets the exit message to match the entry.
  if (!opened) {
    SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    return 0;
  }
  return RunLoop(loop);
}

// What the headless helpers need: where an open menu's items are.
bool OpenMenuItemRect(std::size_t depth, const char* label, RECT* screenRect) {
  if (g_loop == nullptr || depth >= g_loop->levels.size()) return false;
  const Level& level = g_loop->levels[depth];
  for (int i = 0; i < ItemCount(level); ++i) {
    const MenuItem* item = ItemAt(level, i);
    // Separators are passed over, so an empty label can't match one.
    if (item == nullptr || item->IsSeparator()) continue;
    if (MenuLabelMatches(item->text, label)) {
      *screenRect = level.items[static_cast<std::size_t>(i)];
      return true;
    }
  }
  return false;
}

std::size_t OpenMenuDepth() { return g_loop != nullptr ? g_loop->levels.size() : 0; }
