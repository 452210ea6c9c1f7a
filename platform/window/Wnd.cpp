// The window tree: creation, destruction, geometry, visibility, activation, focus, painting,
// and the platform's default window procedure.
#include "platform/window/Wnd.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <strings.h>

#include "platform/loop/App.h"
#include "platform/gdi/Font.h"
#include "platform/window/FrameWnd.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/window/Ime.h"
#include "platform/Internal.h"
#include "platform/window/Look.h"
#include "platform/menus/MenuInternal.h"

namespace {

// The message being handled, for CWnd::Default.
struct CurrentMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // The message whose handling led to this one; it becomes current again when the inner call
  // returns.
  const CurrentMessage* prev;
};
// Points into the stack frame of the innermost CallWindowProcOf, and is null while none runs.
const CurrentMessage* g_current = nullptr;

// The object behind the desktop node, which is held here because the desktop is not made through
// CreateNode.
std::unique_ptr<CWnd> g_desktopWnd;

// With activateOther false, hiding the active window leaves it the active one.
void ShowNode(WndNode* n, bool show, bool activateOther = true);

// A handle is a counted number and the key into the window map, not a pointer to the node. A
// handle of a destroyed window is therefore just not found.
HWND HandleFromNumber(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }
std::uintptr_t NumberOf(HWND h) { return reinterpret_cast<std::uintptr_t>(h); }

bool ShowsItself(const WndNode* n) { return (n->style & WS_VISIBLE) != 0 && !n->iconic; }

// The client rectangle is kept relative to the window's corner; this is the same size moved to (0,
// 0), the coordinates that update uses.
RECT ClientSize(const WndNode* n) { return RECT{0, 0, n->client.right - n->client.left, n->client.bottom - n->client.top}; }

bool IsMainWindow(HWND h) {
  const CWnd* pMain = AfxGetMainWnd();
  return pMain != nullptr && pMain->m_hWnd == h;
}

// The root counts as inside itself; a handle without a node is inside nothing.
bool InSubtree(const WndNode* root, HWND h) {
  for (const WndNode* n = NodeOf(h); n != nullptr; n = n->parent)
    if (n == root) return true;
  return false;
}

// Takes n out of its parent's list but leaves n->parent set, so a caller that moves the node must
// set the new parent.
void Unlink(WndNode* n) {
  if (n->parent == nullptr) return;
  auto& siblings = n->parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), n), siblings.end());
}

// Marks a window and every window inside it as wholly invalid.
void InvalidateSubtree(WndNode* n) {
  n->update = ClientSize(n);
  n->erase = true;
  n->ncDirty = true;
  // Without this flag FindWindowToPaint returns at once and the marks set here would wait unseen.
  State().paintPending = true;
  for (WndNode* child : n->children) InvalidateSubtree(child);
}

// The client area that WM_NCCALCSIZE leaves inside the window rectangle.
void RecalcClient(WndNode* n) {
  RECT r{0, 0, n->rect.right - n->rect.left, n->rect.bottom - n->rect.top};
  SendToNode(n, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
  // A window smaller than its frame gets an empty client area instead of an inverted one.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  n->client = r;
  RECT size = ClientSize(n);
  // Drops invalid parts that now lie outside the client area. Newly exposed parts are not added
  // here.
  IntersectRect(&n->update, &n->update, &size);
}

// Puts a top-level window where it belongs among the top-level windows: under the topmost
// windows unless it is one, and its owned windows over it.
void BringToTop(WndNode* n) {
  WndNode* parent = n->parent;
  if (parent == nullptr) return;
  auto& siblings = parent->children;
  // The old position is compared at the end, so a window that did not move is not painted again.
  const auto before = std::find(siblings.begin(), siblings.end(), n) - siblings.begin();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), n), siblings.end());
  auto pos = siblings.begin();
  // The list runs from topmost to bottom. Raising N in [T1, T2, A, N], with T1 and T2 topmost,
  // gives [T1, T2, N, A].
  if (n->IsTopLevel() && (n->exStyle & WS_EX_TOPMOST) == 0)
    while (pos != siblings.end() && ((*pos)->exStyle & WS_EX_TOPMOST) != 0) ++pos;
  // Taken before the insertion, which makes pos invalid.
  const auto after = pos - siblings.begin();
  siblings.insert(pos, n);
  if (n->IsTopLevel()) {
    // Collected first, because the recursive calls reorder the very list being searched.
    std::vector<WndNode*> owned;
    for (WndNode* s : siblings)
      if (s->owner == n->hwnd) owned.push_back(s);
    // From the lowest owned window to the highest: each one raised goes above the one before, so
    // their order among themselves is kept.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) BringToTop(*it);
  }
  if (before != after && NodeVisible(n)) InvalidateSubtree(n);  // parts that were covered show now
}

// Another top-level window to activate when the active one goes: its owner when it can be,
// otherwise the topmost visible and enabled one.
void ActivateOther(WndNode* leaving) {
  PlatformState& s = State();
  WndNode* next = nullptr;
  WndNode* owner = NodeOf(leaving->owner);
  if (owner != nullptr && !owner->destroying && NodeVisible(owner) && NodeEnabled(owner)) next = owner;
  if (next == nullptr && s.desktop != nullptr)
    for (WndNode* t : s.desktop->children)
      if (t != leaving && !t->destroying && NodeVisible(t) && NodeEnabled(t)) {
        next = t;
        break;
      }
  if (next != nullptr) {
    ActivateTopLevel(next, WA_ACTIVE);
  } else {
    // With nothing left to activate, both are cleared directly and no message is sent.
    s.active = nullptr;
    s.focus = nullptr;
  }
}

// Focus inside a child goes to its top-level window; focus inside a top-level window goes to none.
// Capture inside the subtree is released. Both send messages, so handlers run here.
void MoveFocusOutOf(WndNode* n) {
  PlatformState& s = State();
  if (s.focus != nullptr && InSubtree(n, s.focus)) {
    WndNode* top = TopLevelOf(n);
    ::SetFocus(n->IsChild() && top != nullptr && top != n ? top->hwnd : nullptr);
  }
  if (s.capture != nullptr && InSubtree(n, s.capture)) ReleaseCapture();
}

void SendDestroy(HWND h) {
  WndNode* n = NodeOf(h);
  if (n == nullptr) return;
  // Handles are copied before the parent hears of its destruction, since its handler may destroy
  // children; SendDestroy passes over those that are gone. Parents get WM_DESTROY before their
  // children.
  std::vector<HWND> children;
  for (WndNode* c : n->children) children.push_back(c->hwnd);
  SendToNode(n, WM_DESTROY, 0, 0);
  for (HWND c : children) SendDestroy(c);
}

// WM_NCDESTROY children first; then the node goes and its object is detached.
void FinishDestroy(HWND h) {
  // Starts again from the handle after each child, because the handlers may have changed the list
  // or removed this window too.
  for (;;) {
    WndNode* n = NodeOf(h);
    if (n == nullptr) return;
    if (n->children.empty()) break;
    FinishDestroy(n->children.front()->hwnd);
  }
  KillWindowTimers(h);
  SendToNode(NodeOf(h), WM_NCDESTROY, 0, 0);
  for (;;) {  // windows its handlers made meanwhile go too
    WndNode* n = NodeOf(h);
    if (n == nullptr) return;
    if (n->children.empty()) break;
    FinishDestroy(n->children.front()->hwnd);
  }
  WndNode* n = NodeOf(h);
  PlatformState& s = State();
  // The menus are taken off the node while it exists; they are destroyed after the node is gone.
  const HMENU menu = n->menu, sysMenu = n->sysMenu;
  n->menu = n->sysMenu = nullptr;
  Unlink(n);
  if (s.focus == h) s.focus = nullptr;
  if (s.capture == h) s.capture = nullptr;
  if (s.active == h) s.active = nullptr;
  CWnd* pWnd = n->pWnd;
  // The map owns the node, so this frees it and n must not be used afterwards. That is why pWnd
  // was read before.
  s.windows.erase(NumberOf(h));
  DestroyMenu(menu);  // a window's menu bar and system menu go with it
  DestroyMenu(sysMenu);
  if (pWnd != nullptr) DetachDestroyedWindow(pWnd);
}

BOOL DestroyNode(WndNode* n) {
  PlatformState& s = State();
  // The destroying test makes a second DestroyWindow from a WM_DESTROY handler fail instead of
  // running the destruction twice.
  if (n == nullptr || n == s.desktop || n->destroying) return FALSE;
  const HWND h = n->hwnd;
  if (n->IsTopLevel()) {
    // Owned windows go first. Their handles are collected because each destruction runs handlers
    // that may destroy others of them, or this window itself.
    std::vector<HWND> owned;
    for (WndNode* t : s.desktop->children)
      if (t->owner == h) owned.push_back(t->hwnd);
    for (HWND o : owned) DestroyNode(NodeOf(o));
    n = NodeOf(h);
    if (n == nullptr) return TRUE;
  }
  // Visibility and place are read while the window still shows, to know what to repaint later.
  const bool wasVisible = NodeVisible(n);
  const RECT area = NodeScreenRect(n);
  MoveFocusOutOf(n);
  // A frame drag in progress on this window or inside it ends with it.
  if (s.track.kind != FrameTrack::kNone && InSubtree(n, s.track.hwnd)) s.track = FrameTrack();
  // Marks the whole subtree before any WM_DESTROY goes out. SetFocus, ShowWindow and
  // ActivateTopLevel refuse marked windows, so a handler cannot bring them back.
  std::vector<WndNode*> stack{n};
  while (!stack.empty()) {
    WndNode* m = stack.back();
    stack.pop_back();
    m->destroying = true;
    for (WndNode* c : m->children) stack.push_back(c);
  }
  // Hidden without WM_SHOWWINDOW. This has to come before the invalidation, which then passes over
  // the window and marks what lay under it.
  n->style &= ~WS_VISIBLE;
  if (wasVisible) InvalidateScreenArea(area);
  if (s.active == h) ActivateOther(n);
  SendDestroy(h);
  FinishDestroy(h);
  return TRUE;
}

// The position is relative to the parent's client area, which for a top-level window is the
// desktop. Applies geometry, then order, then visibility, then repainting, and sends WM_SIZE and
// WM_MOVE last.
BOOL SetWindowPosNode(WndNode* n, WndNode* after, bool toBottom, int x, int y, int cx, int cy, UINT flags) {
  const RECT oldArea = NodeScreenRect(n);
  const bool wasVisible = NodeVisible(n);
  RECT r = n->rect;
  if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
  if (!(flags & SWP_NOSIZE)) {
    // Negative sizes become 0, so the rectangle is never inverted.
    r.right = r.left + std::max(cx, 0);
    r.bottom = r.top + std::max(cy, 0);
  }
  const bool moved = r.left != n->rect.left || r.top != n->rect.top;
  const bool sized = (r.right - r.left) != (n->rect.right - n->rect.left) ||
                     (r.bottom - r.top) != (n->rect.bottom - n->rect.top);
  n->rect = r;
  // The client area must be new before WM_SIZE below, whose lParam carries its size.
  if (sized || (flags & SWP_FRAMECHANGED)) RecalcClient(n);
  bool reordered = false;
  if (!(flags & SWP_NOZORDER) && n->parent != nullptr) {
    auto& siblings = n->parent->children;
    if (toBottom) {
      siblings.erase(std::remove(siblings.begin(), siblings.end(), n), siblings.end());
      siblings.push_back(n);
      reordered = true;
    } else if (after == nullptr) {
      BringToTop(n);
      reordered = true;
    } else if (after != n && after->parent == n->parent) {
      // n is removed before after is looked for, because the removal shifts positions: in [A, B,
      // N], placing N after A gives [A, N, B].
      siblings.erase(std::remove(siblings.begin(), siblings.end(), n), siblings.end());
      siblings.insert(std::find(siblings.begin(), siblings.end(), after) + 1, n);
      reordered = true;
    }
  }
  if (flags & SWP_SHOWWINDOW) ::ShowWindow(n->hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if ((flags & SWP_HIDEWINDOW) && NodeOf(n->hwnd) != nullptr) ShowNode(n, false, !(flags & SWP_NOACTIVATE));
  n = NodeOf(n->hwnd);
  if (n == nullptr) return TRUE;
  // The old area brings back what the window uncovered; the window itself is painted whole at its
  // new place.
  if (!(flags & SWP_NOREDRAW) && (moved || sized || reordered || (flags & SWP_FRAMECHANGED))) {
    if (wasVisible) InvalidateScreenArea(oldArea);
    if (NodeVisible(n)) InvalidateSubtree(n);
  }
  const HWND h = n->hwnd;
  if (sized)
    SendToNode(n, WM_SIZE, n->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED,
               MAKELPARAM(static_cast<WORD>(n->client.right - n->client.left),
                          static_cast<WORD>(n->client.bottom - n->client.top)));
  // Looked up again because the WM_SIZE handler may have destroyed the window. WM_MOVE gives the
  // client corner in the parent's client area: a window at 10 with a frame of 4 reports 14.
  if (moved && (n = NodeOf(h)) != nullptr)
    SendToNode(n, WM_MOVE, 0,
               MAKELPARAM(static_cast<WORD>(n->rect.left + n->client.left), static_cast<WORD>(n->rect.top + n->client.top)));
  return TRUE;
}

void ShowNode(WndNode* n, bool show, bool activateOther) {
  const bool was = (n->style & WS_VISIBLE) != 0;
  // Asking for the state the window already has sends no message and paints nothing.
  if (show == was) return;
  const HWND h = n->hwnd;
  // This can differ from was: a window with WS_VISIBLE under a hidden parent is not on the screen
  // and leaves nothing to repaint.
  const bool wasOnScreen = NodeVisible(n);
  const RECT area = NodeScreenRect(n);
  SendToNode(n, WM_SHOWWINDOW, show, 0);
  if ((n = NodeOf(h)) == nullptr) return;
  if (show) {
    n->style |= WS_VISIBLE;
    if (NodeVisible(n)) InvalidateSubtree(n);
  } else {
    // Focus and capture leave before the flag is cleared; their handlers may destroy the window,
    // hence the new lookup.
    MoveFocusOutOf(n);
    if ((n = NodeOf(h)) == nullptr) return;
    n->style &= ~WS_VISIBLE;
    if (wasOnScreen) InvalidateScreenArea(area);
    if (State().active == h && activateOther) ActivateOther(n);
  }
}

MINMAXINFO DefaultMinMax() {
  // A maximised window reaches past the screen by its frame on each side: with a screen 800 wide
  // and a frame of 4 it is 808 wide and starts at -4.
  MINMAXINFO mmi{};
  const int border = GetSystemMetrics(SM_CXFRAME);
  mmi.ptMaxSize = POINT{State().screenWidth + 2 * border, State().screenHeight + 2 * border};
  mmi.ptMaxPosition = POINT{-border, -border};
  mmi.ptMinTrackSize = POINT{112, 27};
  mmi.ptMaxTrackSize = mmi.ptMaxSize;
  return mmi;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Handles, classes, the desktop.

void PaintWindow(WndNode* n) {
  // Kept because the WM_PAINT handler may destroy the window, and n with it.
  const HWND h = n->hwnd;
  SendToNode(n, WM_PAINT, 0, 0);
  if (WndNode* after = NodeOf(h)) {  // a handler that did not paint gets no second call
    SetRectEmpty(&after->update);
    after->erase = false;
    after->ncDirty = false;
  }
}

// Answers null for a null handle and for a window that is gone. The pointer lasts only as long as
// the window, so code that sends a message keeps the handle and asks again afterwards.
WndNode* NodeOf(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  auto& windows = State().windows;
  auto it = windows.find(NumberOf(hWnd));
  return it == windows.end() ? nullptr : it->second.get();
}

BOOL RegisterWindowClass(const WNDCLASSINFO& info) {
  if (!PlatformReady() || info.lpszClassName == nullptr || info.lpszClassName[0] == '\0') return FALSE;
  // Names are compared without regard to case, and a second registration under the same name fails
  // and leaves the first.
  if (FindWindowClass(info.lpszClassName) != nullptr) return FALSE;
  // The entry keeps its own copy of the name, and info is pointed at that copy, so the caller's
  // string need not outlive the call. Held by pointer, the entry stays at its address when the
  // list grows.
  auto entry = std::make_unique<PlatformState::ClassEntry>();
  entry->name = info.lpszClassName;
  entry->info = info;
  entry->info.lpszClassName = entry->name.c_str();
  State().classes.push_back(std::move(entry));
  return TRUE;
}

const WNDCLASSINFO* FindWindowClass(LPCSTR lpszClassName) {
  if (lpszClassName == nullptr) return nullptr;
  for (const auto& entry : State().classes)
    if (strcasecmp(entry->name.c_str(), lpszClassName) == 0) return &entry->info;
  return nullptr;
}

void RegisterBuiltInClasses() {
  RegisterWindowClass(WNDCLASSINFO{kDefaultWndClass, CS_DBLCLKS, CLR_NONE, [] { return new CWnd; }});
  RegisterDialogClass();
  RegisterControlClasses();
  RegisterMenuClass();
  RegisterFrameClasses();
  // The desktop: the screen, black where no window shows.
  PlatformState& s = State();
  // The desktop node is built by hand and gets no creation messages. It has no parent, which is
  // what ends the walks up the tree.
  auto node = std::make_unique<WndNode>();
  node->hwnd = HandleFromNumber(s.nextHandle++);
  node->className = "#32769";
  node->background = RGB(0, 0, 0);
  node->style = WS_VISIBLE;
  node->rect = RECT{0, 0, s.screenWidth, s.screenHeight};
  node->client = node->rect;
  node->update = node->rect;
  node->erase = true;
  s.paintPending = true;
  g_desktopWnd = std::make_unique<CWnd>();
  g_desktopWnd->m_hWnd = node->hwnd;
  node->pWnd = g_desktopWnd.get();
  // The raw pointer is taken before the map receives the node; the node itself does not move.
  s.desktop = node.get();
  s.windows.emplace(NumberOf(node->hwnd), std::move(node));
}

void DestroyAllWindows() {
  PlatformState& s = State();
  if (s.desktop == nullptr) return;
  // Reads the front of the list afresh each time, since one destruction can take owned windows
  // along and its handlers can change the list.
  while (!s.desktop->children.empty()) {
    WndNode* top = s.desktop->children.front();
    if (top->destroying) {  // cannot happen outside a destruction; drop it to end the loop
      Unlink(top);
      continue;
    }
    DestroyNode(top);
  }
  // The desktop does not go through FinishDestroy, so its object is detached from the handle here.
  if (g_desktopWnd) g_desktopWnd->m_hWnd = nullptr;
  s.windows.clear();
  s.desktop = nullptr;
  g_desktopWnd.reset();
}

// ---------------------------------------------------------------------------------------
// Queries of the tree.

bool NodeVisible(const WndNode* n) {
  // True only when the window and each ancestor up to the desktop has WS_VISIBLE and is not
  // minimised.
  for (; n != nullptr; n = n->parent)
    if (!ShowsItself(n)) return false;
  return true;
}

// A disabled parent disables the controls in it. The climb ends at the first window that is not a
// child, so an owner's state does not count.
bool NodeEnabled(const WndNode* n) {
  for (; n != nullptr; n = n->parent) {
    if (n->style & WS_DISABLED) return false;
    if (!n->IsChild()) break;
  }
  return true;
}

// rect is relative to the parent's client area: with that area at (100, 50), a child at (10, 5) is
// at (110, 55) on the screen. This function and NodeClientScreenRect call each other up to the
// desktop.
RECT NodeScreenRect(const WndNode* n) {
  RECT r = n->rect;
  if (n->parent != nullptr) {
    const RECT pc = NodeClientScreenRect(n->parent);
    OffsetRect(&r, pc.left, pc.top);
  }
  return r;
}

RECT NodeClientScreenRect(const WndNode* n) {
  const RECT w = NodeScreenRect(n);
  return RECT{w.left + n->client.left, w.top + n->client.top, w.left + n->client.right, w.top + n->client.bottom};
}

// Climbs until the parent is the desktop. Null and the desktop itself come back unchanged.
WndNode* TopLevelOf(WndNode* n) {
  while (n != nullptr && n->parent != nullptr && n->parent->parent != nullptr) n = n->parent;
  return n;
}

// Goes down one level at a time. Among the windows under the point, the topmost that does not
// answer HTTRANSPARENT is taken, and the search enters its children only when it answered
// HTCLIENT.
WndNode* HitTestPoint(POINT pt, LRESULT* pHit) {
  WndNode* n = State().desktop;
  if (pHit != nullptr) *pHit = HTNOWHERE;
  if (n == nullptr) return nullptr;
  LRESULT code = HTCLIENT;
  for (;;) {
    if (code != HTCLIENT) break;  // on the frame
    WndNode* hit = nullptr;
    // Handles are gathered before any is asked, since a WM_NCHITTEST handler may change the list
    // of children.
    std::vector<HWND> under;
    for (WndNode* c : n->children) {
      const RECT r = NodeScreenRect(c);
      if (!ShowsItself(c) || !PtInRect(&r, pt)) continue;
      // A disabled child is passed over, so the point falls to what lies under it. A disabled
      // top-level window still takes the hit.
      if (c->IsChild() && (c->style & WS_DISABLED)) continue;
      under.push_back(c->hwnd);
    }
    for (HWND h : under) {
      WndNode* c = NodeOf(h);
      if (c == nullptr) continue;
      const LRESULT r = SendToNode(c, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
      if (r == HTTRANSPARENT || (c = NodeOf(h)) == nullptr) continue;
      hit = c;
      code = r;
      break;
    }
    if (hit == nullptr) break;
    n = hit;
  }
  // Over the bare desktop the desktop node is returned, but with the code HTNOWHERE.
  if (pHit != nullptr) *pHit = n == State().desktop ? HTNOWHERE : code;
  return n;
}

// A frame that needs drawing is enough, even when the client area is valid.
bool NodeNeedsPaint(const WndNode* n) { return NodeVisible(n) && (!IsRectEmpty(&n->update) || n->ncDirty); }

WndNode* FindWindowToPaint(HWND filter) {
  PlatformState& s = State();
  if (!s.paintPending) return nullptr;
  WndNode* root = filter != nullptr ? NodeOf(filter) : s.desktop;
  if (root == nullptr) return nullptr;
  std::vector<WndNode*> stack{root};
  while (!stack.empty()) {
    WndNode* n = stack.back();
    stack.pop_back();
    // Nothing inside a hidden or minimised window shows, so its whole subtree is skipped.
    if (!ShowsItself(n)) continue;
    if (NodeNeedsPaint(n)) return n;
    // Pushed from the bottom up, so the topmost child is popped next. A parent is found before its
    // children.
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(*it);
  }
  if (filter == nullptr) s.paintPending = false;  // nothing anywhere: no need to look again until something is invalidated
  return nullptr;
}

void InvalidateScreenArea(const RECT& area) {
  if (IsRectEmpty(&area) || State().desktop == nullptr) return;
  std::vector<WndNode*> stack{State().desktop};
  while (!stack.empty()) {
    WndNode* n = stack.back();
    stack.pop_back();
    if (!ShowsItself(n)) continue;
    const RECT wr = NodeScreenRect(n);
    RECT hit;
    // Children show only inside their parent, so a window outside the area is skipped with all it
    // holds.
    if (!IntersectRect(&hit, &wr, &area)) continue;
    const RECT cr = NodeClientScreenRect(n);
    RECT inClient;
    State().paintPending = true;
    // When the two rectangles are equal there is no frame to draw. Otherwise the frame is marked
    // whole, even if the area touches only part of the window.
    if (!EqualRect(&wr, &cr)) n->ncDirty = true;
    if (IntersectRect(&inClient, &cr, &area)) {
      // From screen to client coordinates, the ones update is kept in.
      OffsetRect(&inClient, -cr.left, -cr.top);
      UnionRect(&n->update, &n->update, &inClient);
      n->erase = true;
    }
    for (WndNode* c : n->children) stack.push_back(c);
  }
}

// Accepts any window of the tree and activates the top-level one that holds it.
void ActivateTopLevel(WndNode* n, WORD how) {
  n = TopLevelOf(n);
  PlatformState& s = State();
  if (n == nullptr || n == s.desktop || n->destroying) return;
  const HWND h = n->hwnd;
  const HWND old = s.active;
  BringToTop(n);
  // A window that is already active is still raised, but gets no second WM_ACTIVATE.
  if (old == h) return;
  // Set before the messages go out, so that both handlers already see the new active window.
  s.active = h;
  if (WndNode* o = NodeOf(old)) {
    o->ncDirty = true;
    s.paintPending = true;
    SendToNode(o, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, o->iconic ? 1 : 0), reinterpret_cast<LPARAM>(h));
  }
  // The old window's handler may have destroyed the new one or activated another; the activation
  // is then dropped.
  if ((n = NodeOf(h)) == nullptr || s.active != h) return;
  n->ncDirty = true;
  s.paintPending = true;
  // The high word says whether the window is minimised; DefWindowProc takes the focus only when it
  // is 0.
  SendToNode(n, WM_ACTIVATE, MAKEWPARAM(how, n->iconic ? 1 : 0), reinterpret_cast<LPARAM>(old));
}

// ---------------------------------------------------------------------------------------
// Calling window procedures.

LRESULT CallWindowProcOf(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The record lives on this stack frame and links to the outer one. When a handler of message A
  // sends B, Default means B until that call returns, then A again. The destructor puts the link
  // back on any way out.
  CurrentMessage current{message, wParam, lParam, g_current};
  g_current = &current;
  struct Restore {
    const CurrentMessage* prev;
    ~Restore() { g_current = prev; }
  } restore{current.prev};
  return pWnd->WindowProc(message, wParam, lParam);
}

LRESULT SendToNode(WndNode* n, UINT message, WPARAM wParam, LPARAM lParam) {
  if (n == nullptr) return 0;
  // A window without an object is served by its class procedure, and by DefWindowProc when the
  // class has none.
  if (n->pWnd == nullptr) return CallWindowProc(n->classProc, n->hwnd, message, wParam, lParam);
  return CallWindowProcOf(n->pWnd, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (lpPrevWndFunc != nullptr) return lpPrevWndFunc(hWnd, message, wParam, lParam);
  return DefWindowProc(hWnd, message, wParam, lParam);
}

void DetachDestroyedWindow(CWnd* pWnd) {
  pWnd->m_hWnd = nullptr;
  CWinApp* app = AfxGetApp();
  // Losing the main window ends the program. The pointer is cleared first, so it does not refer to
  // a window that is gone.
  if (app != nullptr && app->m_pMainWnd == pWnd) {
    app->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
  // Comes last because PostNcDestroy may delete the object.
  pWnd->PostNcDestroy();
}

// ---------------------------------------------------------------------------------------
// Creation.

namespace {

// pMadeWindow tells the caller who disposes of pWnd after a failure. While it is false no window
// was made and the object is still the caller's; once true, the window's destruction deals with
// the object.
bool CreateNode(CWnd* pWnd, CREATESTRUCT& cs, bool* pMadeWindow) {
  *pMadeWindow = false;
  PlatformState& s = State();
  if (!PlatformReady() || pWnd->m_hWnd != nullptr) return false;
  const WNDCLASSINFO* cls = FindWindowClass(cs.lpszClass != nullptr ? cs.lpszClass : kDefaultWndClass);
  if (cls == nullptr) return false;
  WndNode* parent = s.desktop;
  HWND owner = nullptr;
  const DWORD style = static_cast<DWORD>(cs.style);
  // A child needs a live parent other than the desktop. For any other window hwndParent names an
  // owner, and the owner becomes the top-level window that holds it.
  if (style & WS_CHILD) {
    parent = NodeOf(cs.hwndParent);
    if (parent == nullptr || parent == s.desktop || parent->destroying) return false;
  } else if (WndNode* o = NodeOf(cs.hwndParent); o != nullptr && o != s.desktop) {
    owner = TopLevelOf(o)->hwnd;
  }
  const bool topLevel = parent == s.desktop;
  // CW_USEDEFAULT in x or cx decides for y or cy as well, whatever those hold.
  if (cs.x == CW_USEDEFAULT) cs.x = cs.y = 0;
  if (cs.cx == CW_USEDEFAULT) {
    cs.cx = topLevel ? s.screenWidth : 0;
    cs.cy = topLevel ? s.screenHeight : 0;
  }
  auto node = std::make_unique<WndNode>();
  WndNode* n = node.get();
  n->hwnd = HandleFromNumber(s.nextHandle++);
  n->className = cls->lpszClassName;
  n->classStyle = cls->style;
  n->classProc = cls->lpfnWndProc;
  n->background = cls->crBackground;
  // WS_VISIBLE is held back until the creation messages are done; ShowWindow at the end sets it,
  // with the messages that go with showing.
  n->style = style & ~WS_VISIBLE;
  n->exStyle = cs.dwExStyle;
  // The same parameter carries the control id for a child and the menu bar for other windows.
  n->id = (style & WS_CHILD) ? reinterpret_cast<UINT_PTR>(cs.hMenu) : 0;
  if (!(style & WS_CHILD) && IsMenu(cs.hMenu)) n->menu = cs.hMenu;
  n->parent = parent;
  n->owner = owner;
  n->rect = RECT{cs.x, cs.y, cs.x + std::max(cs.cx, 0), cs.y + std::max(cs.cy, 0)};
  // Provisional, the whole window, until RecalcClient asks with WM_NCCALCSIZE.
  n->client = RECT{0, 0, n->rect.right - n->rect.left, n->rect.bottom - n->rect.top};
  n->pWnd = pWnd;
  // A new top-level window starts in front, and BringToTop then puts it under the topmost ones. A
  // new child goes under its existing siblings.
  if (topLevel)
    parent->children.insert(parent->children.begin(), n);
  else
    parent->children.push_back(n);
  // Only the owning pointer moves into the map, so n still points to the node.
  s.windows.emplace(NumberOf(n->hwnd), std::move(node));
  const HWND h = n->hwnd;
  pWnd->m_hWnd = h;
  *pMadeWindow = true;
  if (topLevel) BringToTop(n);

  // Sent before the client area is worked out; DefWindowProc stores the title here. An answer of 0
  // cancels the creation. DestroyNode accepts null when the handler already destroyed the window.
  if (!SendToNode(n, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || (n = NodeOf(h)) == nullptr) {
    DestroyNode(NodeOf(h));
    return false;
  }
  RecalcClient(n);
  // An answer of -1 from WM_CREATE cancels the creation and destroys the window.
  if (SendToNode(n, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || (n = NodeOf(h)) == nullptr) {
    DestroyNode(NodeOf(h));
    return false;
  }
  SendToNode(n, WM_SIZE, SIZE_RESTORED,
             MAKELPARAM(static_cast<WORD>(n->client.right - n->client.left),
                        static_cast<WORD>(n->client.bottom - n->client.top)));
  if ((n = NodeOf(h)) == nullptr) return false;
  SendToNode(n, WM_MOVE, 0,
             MAKELPARAM(static_cast<WORD>(n->rect.left + n->client.left), static_cast<WORD>(n->rect.top + n->client.top)));
  if ((n = NodeOf(h)) == nullptr) return false;
  if (style & WS_VISIBLE) ::ShowWindow(h, SW_SHOW);
  // Showing runs handlers too, so success means that the window still exists now.
  return NodeOf(h) != nullptr;
}

}  // namespace

HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, LPVOID lpParam) {
  if (!PlatformReady()) return nullptr;
  const WNDCLASSINFO* cls = FindWindowClass(lpClassName != nullptr ? lpClassName : kDefaultWndClass);
  if (cls == nullptr || cls->pfnCreate == nullptr) return nullptr;
  // The class factory makes the object, and with m_bAutoDelete set it goes with its window instead
  // of belonging to the caller.
  CWnd* pWnd = cls->pfnCreate();
  if (pWnd == nullptr) return nullptr;
  pWnd->m_bAutoDelete = TRUE;
  // The members run backwards: parameter, menu, parent, then height before width and y before x.
  CREATESTRUCT cs{lpParam, hMenu, hWndParent, nHeight, nWidth, y, x, static_cast<LONG>(dwStyle), lpWindowName,
                  cls->lpszClassName, dwExStyle};
  bool made = false;
  // No window exists yet, so nothing else would delete the object.
  if (!pWnd->PreCreateWindow(cs)) {
    delete pWnd;
    return nullptr;
  }
  if (!CreateNode(pWnd, cs, &made)) {
    if (!made) delete pWnd;  // otherwise destroying the window deleted it
    return nullptr;
  }
  return pWnd->m_hWnd;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  CREATESTRUCT cs{lpParam, nIDorHMenu, hWndParent, nHeight, nWidth, y, x, static_cast<LONG>(dwStyle), lpszWindowName,
                  lpszClassName, dwExStyle};
  // The object belongs to the caller here and is not deleted on failure, unlike in CreateWindowEx.
  if (!PlatformReady() || m_hWnd != nullptr || !PreCreateWindow(cs)) return FALSE;
  bool made = false;
  return CreateNode(this, cs, &made) ? TRUE : FALSE;
}

// WS_CHILD is added whatever the style says, so a missing parent makes the creation fail. The id
// travels in the menu parameter, where CreateNode reads it for children.
BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, LPVOID lpParam) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) cs.lpszClass = kDefaultWndClass;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// The Windows functions over the tree.

BOOL DestroyWindow(HWND hWnd) { return DestroyNode(NodeOf(hWnd)); }

BOOL IsWindow(HWND hWnd) { return NodeOf(hWnd) != nullptr; }

HWND GetDesktopWindow() { return State().desktop != nullptr ? State().desktop->hwnd : nullptr; }

HWND GetParent(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr || n->parent == nullptr) return nullptr;
  // A child answers its parent, any other window its owner, which is null when it has none.
  return n->IsChild() ? n->parent->hwnd : n->owner;
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr) return nullptr;
  // Children are kept topmost first, so front is the highest child and GW_HWNDNEXT goes downwards.
  if (uCmd == GW_CHILD) return n->children.empty() ? nullptr : n->children.front()->hwnd;
  if (uCmd == GW_OWNER) return n->owner;
  if (n->parent == nullptr) return nullptr;
  const auto& siblings = n->parent->children;
  const auto it = std::find(siblings.begin(), siblings.end(), n);
  switch (uCmd) {
    case GW_HWNDFIRST:
      return siblings.front()->hwnd;
    case GW_HWNDLAST:
      return siblings.back()->hwnd;
    case GW_HWNDNEXT:
      return it + 1 == siblings.end() ? nullptr : (*(it + 1))->hwnd;
    case GW_HWNDPREV:
      return it == siblings.begin() ? nullptr : (*(it - 1))->hwnd;
    default:
      return nullptr;
  }
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
  // Climbs through WS_CHILD links only: a window is not its own child, and an owned window is not
  // a child of its owner.
  WndNode* n = NodeOf(hWnd);
  while (n != nullptr && n->IsChild()) {
    n = n->parent;
    if (n != nullptr && n->hwnd == hWndParent) return TRUE;
  }
  return FALSE;
}

// Answers whether WS_VISIBLE was set before the call, not whether the call worked.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr || n == State().desktop || n->destroying) return FALSE;
  const BOOL wasVisible = (n->style & WS_VISIBLE) != 0;
  const bool wasIconic = n->iconic;
  const HWND h = hWnd;
  switch (nCmdShow) {
    case SW_HIDE:
      ShowNode(n, false);
      return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      if (!n->iconic) {
        const bool wasOnScreen = NodeVisible(n);
        const RECT area = NodeScreenRect(n);
        // Once iconic is set the window counts as not showing, so the invalidation below reaches
        // what lay under it.
        n->iconic = true;
        n->style |= WS_MINIMIZE;
        MoveFocusOutOf(n);
        if ((n = NodeOf(h)) == nullptr) return wasVisible;
        if (wasOnScreen) InvalidateScreenArea(area);
        SendToNode(n, WM_SIZE, SIZE_MINIMIZED, 0);
      }
      // A minimised window still gets WS_VISIBLE; iconic is what keeps it off the screen.
      if ((n = NodeOf(h)) != nullptr) ShowNode(n, true);
      if (!wasIconic && IsMainWindow(h)) State().backend->SetDesktopWindow(CBackend::DesktopWindow::kMinimize);
      return wasVisible;
    case SW_MAXIMIZE: {
      MINMAXINFO mmi = DefaultMinMax();
      SendToNode(n, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
      if ((n = NodeOf(h)) == nullptr) return wasVisible;
      // The normal place is saved only from the normal state, so maximising twice does not replace
      // it with the maximised one.
      if (!n->zoomed && !n->iconic) n->restore = n->rect;
      n->iconic = false;
      n->style &= ~WS_MINIMIZE;
      n->zoomed = true;
      n->style |= WS_MAXIMIZE;
      ShowNode(n, true);
      if ((n = NodeOf(h)) == nullptr) return wasVisible;
      // The largest tracking size limits the maximised window too.
      SetWindowPosNode(n, nullptr, false, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y,
                       std::min(mmi.ptMaxSize.x, mmi.ptMaxTrackSize.x), std::min(mmi.ptMaxSize.y, mmi.ptMaxTrackSize.y),
                       SWP_NOZORDER | SWP_FRAMECHANGED);
      break;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      // Leaving the minimised state keeps zoomed: a window that was maximised before is maximised
      // again, and a second restore gives it its normal size.
      if (n->iconic) {
        n->iconic = false;
        n->style &= ~WS_MINIMIZE;
        ShowNode(n, true);
        if ((n = NodeOf(h)) == nullptr) return wasVisible;
        // ShowNode does nothing when WS_VISIBLE was already set, so the repaint is asked for here.
        if (NodeVisible(n)) InvalidateSubtree(n);
        SendToNode(n, WM_SIZE, n->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED,
                   MAKELPARAM(static_cast<WORD>(n->client.right - n->client.left),
                              static_cast<WORD>(n->client.bottom - n->client.top)));
      } else if (n->zoomed) {
        n->zoomed = false;
        n->style &= ~WS_MAXIMIZE;
        ShowNode(n, true);
        if ((n = NodeOf(h)) == nullptr) return wasVisible;
        const RECT r = n->restore;
        // SWP_FRAMECHANGED has the client area worked out again even when the size stays the same.
        SetWindowPosNode(n, nullptr, false, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_FRAMECHANGED);
      } else {
        ShowNode(n, true);
      }
      break;
    default:  // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE
      ShowNode(n, true);
      break;
  }
  n = NodeOf(h);
  if (n != nullptr && wasIconic && !n->iconic && IsMainWindow(h))  // the desktop window follows
    State().backend->SetDesktopWindow(CBackend::DesktopWindow::kRestore);
  // The minimising commands and SW_HIDE returned earlier, so these two are the ones left that must
  // not activate.
  const bool activate = nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE;
  if (n != nullptr && activate && n->IsTopLevel() && NodeVisible(n)) ActivateTopLevel(n, WA_ACTIVE);
  return wasVisible;
}

BOOL IsWindowVisible(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  return n != nullptr && NodeVisible(n);
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr) return FALSE;
  const BOOL wasDisabled = (n->style & WS_DISABLED) != 0;
  if (bEnable && wasDisabled) {
    n->style &= ~WS_DISABLED;
    SendToNode(n, WM_ENABLE, TRUE, 0);
  } else if (!bEnable && !wasDisabled) {
    n->style |= WS_DISABLED;
    PlatformState& s = State();
    // Focus and capture leave the window and its children before WM_ENABLE is sent. Their handlers
    // may destroy it, hence the lookup after.
    if (s.focus != nullptr && InSubtree(n, s.focus)) ::SetFocus(nullptr);
    if (s.capture != nullptr && InSubtree(n, s.capture)) ReleaseCapture();
    if ((n = NodeOf(hWnd)) != nullptr) SendToNode(n, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

// Looks at the window's own flag only; a control in a disabled dialog still counts as enabled
// here, but not for NodeEnabled.
BOOL IsWindowEnabled(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  return n != nullptr && (n->style & WS_DISABLED) == 0;
}

BOOL IsIconic(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  return n != nullptr && n->iconic;
}

BOOL IsZoomed(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  return n != nullptr && n->zoomed;
}

BOOL UpdateWindow(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr) return FALSE;
  // Paints this window at once if it needs it; its children wait for the loop that uses
  // FindWindowToPaint.
  if (NodeNeedsPaint(n)) PaintWindow(n);
  return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* pRect, BOOL bErase) {
  if (hWnd == nullptr) {
    InvalidateScreenArea(RECT{0, 0, State().screenWidth, State().screenHeight});
    return TRUE;
  }
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr) return FALSE;
  const RECT size = ClientSize(n);
  RECT r = size;
  if (pRect != nullptr && !IntersectRect(&r, pRect, &size)) return TRUE;
  if (IsRectEmpty(&r)) return TRUE;
  // The invalid part is one rectangle around everything: (0,0,10,10) and (90,90,100,100) make
  // (0,0,100,100).
  UnionRect(&n->update, &n->update, &r);
  // A later call without erase does not take back an erase asked for before.
  if (bErase) n->erase = true;
  State().paintPending = true;
  // Transparent children draw over what their parent paints there: they paint again after it.
  for (WndNode* c : n->children) {
    if (!(c->exStyle & WS_EX_TRANSPARENT) || !ShowsItself(c)) continue;
    const RECT cr = c->rect;
    RECT hit;
    if (!IntersectRect(&hit, &cr, &r)) continue;
    // From this window's client coordinates to the child's: with the child at 20 and its client
    // area 2 inside, 30 becomes 8.
    OffsetRect(&hit, -cr.left - c->client.left, -cr.top - c->client.top);
    InvalidateRect(c->hwnd, &hit, bErase);
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, RECT* pRect, BOOL) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr) return FALSE;
  if (pRect != nullptr) *pRect = n->update;
  return !IsRectEmpty(&n->update);
}

BOOL ValidateRect(HWND hWnd, const RECT* pRect) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr) return FALSE;
  RECT inside;
  // Since the invalid part is one rectangle, it is validated only when pRect covers all of it; a
  // partial cover changes nothing. The frame's mark stays.
  if (pRect == nullptr || (IntersectRect(&inside, &n->update, pRect) && EqualRect(&inside, &n->update))) {
    SetRectEmpty(&n->update);
    n->erase = false;
  }
  return TRUE;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* pPaint) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr || pPaint == nullptr) return nullptr;
  const HDC hdc = MakeDc(DcObject::kPaint, hWnd);
  // The area to paint is fixed now, before the frame and background handlers run.
  FindDc(hdc)->paintArea = n->update;
  pPaint->hdc = hdc;
  pPaint->rcPaint = n->update;
  pPaint->fErase = FALSE;
  // The frame is drawn first, then the background. Either handler may destroy the window, so the
  // node is looked up after each.
  if (n->ncDirty) {
    n->ncDirty = false;
    SendToNode(n, WM_NCPAINT, 1, 0);
    n = NodeOf(hWnd);
  }
  if (n != nullptr && n->erase) {
    n->erase = false;
    // WM_ERASEBKGND answering 0 means that nobody filled the background; fErase then tells the
    // painter to do it.
    pPaint->fErase = SendToNode(n, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
    n = NodeOf(hWnd);
  }
  if (n == nullptr) {  // destroyed meanwhile
    DestroyDc(hdc);
    pPaint->hdc = nullptr;
    return nullptr;
  }
  SetRectEmpty(&n->update);
  return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* pPaint) {
  if (pPaint == nullptr) return FALSE;
  const DcObject* dc = FindDc(pPaint->hdc);
  // Frees only a paint DC made for this very window; a structure with another DC is left alone.
  if (dc != nullptr && dc->kind == DcObject::kPaint && dc->hwnd == hWnd) DestroyDc(pPaint->hdc);
  return TRUE;
}

HWND SetActiveWindow(HWND hWnd) {
  const HWND old = State().active;
  WndNode* n = NodeOf(hWnd);
  if (n != nullptr) ActivateTopLevel(n, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() { return State().active; }

BOOL SetForegroundWindow(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr || n == State().desktop) return FALSE;
  ActivateTopLevel(n, WA_ACTIVE);
  State().backend->SetDesktopWindow(CBackend::DesktopWindow::kBringToFront);  // the program comes forward
  return TRUE;
}

BOOL BringWindowToTop(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr || n == State().desktop) return FALSE;
  // A top-level window is activated as well as raised; a child is only raised among its siblings.
  if (n->IsTopLevel())
    ActivateTopLevel(n, WA_ACTIVE);
  else
    BringToTop(n);
  return TRUE;
}

HWND WindowFromPoint(POINT point) {
  WndNode* n = HitTestPoint(point);
  return n != nullptr ? n->hwnd : nullptr;
}

HWND SetFocus(HWND hWnd) {
  PlatformState& s = State();
  WndNode* n = NodeOf(hWnd);
  // A null handle is a valid request for no focus; a handle that has no window, the desktop or a
  // window being destroyed is refused.
  if (hWnd != nullptr && (n == nullptr || n == s.desktop || n->destroying)) return nullptr;
  if (n != nullptr) {
    WndNode* top = TopLevelOf(n);
    // The window's top level is made active first. Its WM_ACTIVATE handler may itself set the
    // focus, which is why old is read after this.
    if (top->hwnd != s.active) ActivateTopLevel(top, WA_ACTIVE);
  }
  const HWND old = s.focus;
  if (old == hWnd) return old;
  if (old != nullptr) SendToNode(NodeOf(old), WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  // The WM_KILLFOCUS handler may have destroyed the window that was to get the focus.
  if (hWnd != nullptr && NodeOf(hWnd) == nullptr) return old;
  // Set before WM_SETFOCUS, so GetFocus in the handler already gives the new window.
  s.focus = hWnd;
  if (hWnd != nullptr) SendToNode(NodeOf(hWnd), WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  // Passes the current s.focus rather than hWnd, since the WM_SETFOCUS handler may have moved it
  // on.
  DialogFocusChanged(old, s.focus);
  return old;
}

HWND GetFocus() { return State().focus; }

HWND SetCapture(HWND hWnd) {
  PlatformState& s = State();
  const HWND old = s.capture;
  // An unknown or null handle leaves the capture as it is; ReleaseCapture is the way to end it.
  if (NodeOf(hWnd) == nullptr) return old;
  s.capture = hWnd;
  if (old != nullptr && old != hWnd) SendToNode(NodeOf(old), WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return old;
}

BOOL ReleaseCapture() {
  PlatformState& s = State();
  const HWND old = s.capture;
  // Cleared before the message, so a handler that releases again finds no capture and sends
  // nothing more.
  s.capture = nullptr;
  if (old != nullptr) SendToNode(NodeOf(old), WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return State().capture; }

int GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return State().screenWidth;
    case SM_CYSCREEN:
      return State().screenHeight;
    case SM_CYFULLSCREEN:
      // The screen less one caption of 19 pixels: 600 gives 581.
      return State().screenHeight - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 16;
    case SM_CYCAPTION:
    case SM_CYMENU:
      return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return 16;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return 18;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 27;
    default:
      return 0;
  }
}

BOOL SystemParametersInfo(UINT uiAction, UINT, void* pvParam, UINT) {
  if (uiAction != SPI_GETWORKAREA || pvParam == nullptr) return FALSE;
  *static_cast<RECT*>(pvParam) = RECT{0, 0, State().screenWidth, State().screenHeight};
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// The platform's default window procedure.

std::size_t FitTextBytes(const char* text, std::size_t len, std::size_t room) {
  // Counts how many bytes of whole characters fit into room. With two 2-byte characters and room
  // for 3, the first fits and the second would need 4, so the answer is 2. The max with 1 keeps
  // the loop moving if FontCharBytes answers 0.
  std::size_t fit = 0;
  while (text != nullptr && fit < len) {
    const int bytes = std::max(1, FontCharBytes(text + fit, static_cast<int>(std::min<std::size_t>(len - fit, 2))));
    if (fit + static_cast<std::size_t>(bytes) > room) break;
    fit += static_cast<std::size_t>(bytes);
  }
  return fit;
}

// Gives each message its standard effect on the node; messages not listed, and handles without a
// window, answer 0.
LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr) return 0;
  switch (message) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      n->text = cs != nullptr && cs->lpszName != nullptr ? cs->lpszName : "";
      // TRUE lets the creation go on; a handler that does not pass WM_NCCREATE here must answer
      // nonzero and leaves the title unset.
      return TRUE;
    }
    case WM_NCCALCSIZE:
      NcCalcSize(n, reinterpret_cast<RECT*>(lParam));
      return 0;
    case WM_SETTEXT:
      n->text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
      n->ncDirty = true;
      State().paintPending = true;
      return TRUE;
    case WM_GETTEXT: {
      // wParam counts the terminator too, so 0 is refused before wParam - 1 could wrap around.
      if (wParam == 0 || lParam == 0) return 0;
      const std::size_t len = FitTextBytes(n->text.data(), n->text.size(), wParam - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), n->text.data(), len);
      reinterpret_cast<char*>(lParam)[len] = '\0';
      return static_cast<LRESULT>(len);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(n->text.size());
    case WM_SETFONT:
      n->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0) InvalidateRect(hWnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(n->font);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Beginning and ending is enough by itself: BeginPaint sends for the frame and background
      // and empties the invalid area.
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_NCPAINT:
      NcPaint(n);
      return 0;
    case WM_NCHITTEST:
      return NcHitTest(n, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN:
      NcButtonDown(hWnd, static_cast<LRESULT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_ERASEBKGND: {
      // A class without a background answers 0, which BeginPaint passes on as fErase.
      if (n->background == CLR_NONE) return 0;
      const HDC hdc = reinterpret_cast<HDC>(wParam);
      // With a DC, an empty opaque text fills the client area in the background colour, and the
      // DC's own colour is put back.
      if (FindDc(hdc) != nullptr) {
        const RECT client = ClientSize(n);
        const COLORREF old = SetBkColor(hdc, n->background);
        ExtTextOut(hdc, 0, 0, ETO_OPAQUE, &client, "", 0, nullptr);
        SetBkColor(hdc, old);
        return 1;
      }
      // Without a DC the fill goes straight to the screen surface. The invalid area is moved to
      // screen coordinates, and VisibleRects leaves out what covers the window.
      RECT limit = n->update;
      const RECT cr = NodeClientScreenRect(n);
      OffsetRect(&limit, cr.left, cr.top);
      std::vector<RECT> rects;
      VisibleRects(n, true, limit, rects);
      ScreenFillRects(rects, n->background);
      return 1;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      const HDC hdc = reinterpret_cast<HDC>(wParam);
      if (message == WM_CTLCOLORSCROLLBAR) {
        SetBkColor(hdc, GetSysColor(COLOR_3DHILIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_3DFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
      }
      // Edit fields and list boxes get the window colour; the other kinds here get the dialog
      // face. The text background matches the returned brush, so text blends in.
      const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
      SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(hdc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_3DFACE));
    }
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits carry a detail such as the part that was hit: 0xF012 masked gives
      // 0xF010, SC_MOVE.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          // Goes through WM_CLOSE rather than destroying directly, so the window's handler can ask
          // or refuse.
          SendMessage(hWnd, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(hWnd, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          ShowWindow(hWnd, SW_MAXIMIZE);
          break;
        case SC_RESTORE:
          ShowWindow(hWnd, SW_RESTORE);
          break;
        case SC_MOVE:
        case SC_SIZE:
        case SC_VSCROLL:
        case SC_HSCROLL:
          NcSysCommand(hWnd, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
          break;
        case SC_MOUSEMENU:
          if (!n->IsChild()) MenuBarLoopByMouse(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
          break;
        case SC_KEYMENU:
          if (n->IsChild()) break;
          // A space opens the system menu. Other keys reach the menu bar in lower case, 'F' as
          // 'f'; 0, sent after Alt alone or F10, names no letter.
          if (lParam == ' ')
            SystemMenuLoop(hWnd, POINT{}, true);
          else
            MenuBarLoopByKey(hWnd, static_cast<char>(lParam >= 'A' && lParam <= 'Z' ? lParam - 'A' + 'a' : lParam));
          break;
        default:
          break;
      }
      return 0;
    case WM_SYSCHAR:  // Alt with a key: the menu's mnemonic, Alt+Space the system menu
      // A child hands the key up until it reaches a window that is not a child, where the menus
      // are.
      if (n->IsChild()) return SendMessage(n->parent->hwnd, message, wParam, lParam);
      SendMessage(hWnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam & 0xFF));
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (GetKeyState(VK_MENU) & 0x8000) != 0) {
        WndNode* top = TopLevelOf(n);
        if (top != nullptr) SendMessage(top->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSKEYUP:  // Alt pressed and let go alone, or F10: the menu bar in keyboard mode
      if ((wParam == VK_MENU && State().altTapped) || wParam == VK_F10) {
        // Cleared before the menu opens, so one press of Alt opens it once.
        State().altTapped = false;
        WndNode* top = TopLevelOf(n);
        if (top != nullptr) SendMessage(top->hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_NCRBUTTONUP:  // the system menu from the caption
      if (wParam == static_cast<WPARAM>(HTCAPTION) && !n->IsChild())
        SystemMenuLoop(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, false);
      return 0;
    case WM_ACTIVATE:
      // Takes the focus when the window is activated and not minimised, unless the focus is
      // already inside it, so a control that has it keeps it.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0 &&
          (State().focus == nullptr || !InSubtree(n, State().focus)))
        SetFocus(hWnd);
      return 0;
    case WM_MOUSEACTIVATE:
      if (n->IsChild()) {
        // The parents are asked first, and their nonzero answer decides.
        const LRESULT r = SendMessage(n->parent->hwnd, WM_MOUSEACTIVATE, wParam, lParam);
        if (r != 0) return r;
      }
      return MA_ACTIVATE;
    case WM_MOUSEWHEEL:
      return n->IsChild() ? SendMessage(n->parent->hwnd, WM_MOUSEWHEEL, wParam, lParam) : 0;
    case WM_IME_COMPOSITION: {  // committed text, for a window that takes no composition: characters
      if (!(static_cast<DWORD>(lParam) & GCS_RESULTSTR)) return 0;
      // A copy, because the handlers called in the loop may change the text input state.
      const std::string text = State().textInput.resultStr;
      for (std::size_t at = 0; at < text.size();) {
        const BYTE b = static_cast<BYTE>(text[at]);
        // A byte from 0x81 to 0xFE with another after it makes one character: B0 A1 is sent as
        // 0xB0A1. Such a byte at the end of the text is sent alone.
        const bool wide = b >= 0x81 && b <= 0xFE && at + 1 < text.size();
        const WPARAM ch = wide ? (static_cast<WPARAM>(b) << 8) | static_cast<BYTE>(text[at + 1]) : b;
        at += wide ? 2 : 1;
        if (!IsWindow(hWnd)) break;
        SendMessage(hWnd, WM_IME_CHAR, ch, 1);
      }
      return 0;
    }
    case WM_IME_CHAR:
      // A 2-byte character becomes two WM_CHAR messages, the high byte first: 0xB0A1 gives B0,
      // then A1. The first may destroy the window, hence the test before the second.
      if (wParam > 0xFF) SendMessage(hWnd, WM_CHAR, (wParam >> 8) & 0xFF, lParam);
      if (IsWindow(hWnd)) SendMessage(hWnd, WM_CHAR, wParam & 0xFF, lParam);
      return 0;
    default:
      return 0;
  }
}

BOOL AdjustWindowRectEx(RECT* lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  if (lpRect == nullptr) return FALSE;
  // A node outside the tree, which only carries the styles that NcCalcSize is to measure.
  WndNode probe;
  probe.style = dwStyle;
  probe.exStyle = dwExStyle;
  // The insets of a large window of that style, added around the rectangle.
  RECT window{0, 0, 10000, 10000};
  RECT client = window;
  NcCalcSize(&probe, &client);
  // If NcCalcSize leaves (4,23,9996,9996), the rectangle (0,0,100,50) grows to (-4,-23,104,54).
  lpRect->left -= client.left;
  lpRect->top -= client.top;
  lpRect->right += window.right - client.right;
  lpRect->bottom += window.bottom - client.bottom;
  if (bMenu) lpRect->top -= GetSystemMetrics(SM_CYMENU);  // one row of a menu bar
  return TRUE;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
  WndNode* n = NodeOf(hWndChild);
  WndNode* parent = NodeOf(hWndNewParent);
  if (n == nullptr || !n->IsChild() || parent == nullptr || parent == State().desktop || parent->destroying) return nullptr;
  for (WndNode* p = parent; p != nullptr; p = p->parent)
    if (p == n) return nullptr;  // not into itself
  WndNode* old = n->parent;
  // The parent is already the wanted one: the order among the siblings stays and nothing is
  // painted.
  if (old == parent) return old->hwnd;
  const bool wasVisible = NodeVisible(n);
  const RECT area = NodeScreenRect(n);
  Unlink(n);
  // rect is left as it is, so the window keeps the same offset, now within the new parent's client
  // area. It goes under the children already there.
  n->parent = parent;
  parent->children.push_back(n);
  if (wasVisible) InvalidateScreenArea(area);
  if (NodeVisible(n)) InvalidateSubtree(n);
  return old->hwnd;
}

namespace {
// The arguments of one postponed SetWindowPos. Windows are kept as handles, because they may be
// destroyed before the batch runs.
struct DeferredPos {
  HWND hwnd;
  HWND after;
  int x, y, cx, cy;
  UINT flags;
};
// The open batches, by the number of their handle. A batch leaves the map when it runs or when a
// bad window spoils it.
std::unordered_map<std::uintptr_t, std::vector<DeferredPos>> g_deferred;
std::uintptr_t g_nextDefer = 0x300000;
}  // namespace

HDWP BeginDeferWindowPos(int nNumWindows) {
  if (nNumWindows < 0) return nullptr;
  const HDWP h = reinterpret_cast<HDWP>(g_nextDefer++);
  // The count only reserves room; more windows than announced may be added.
  g_deferred[reinterpret_cast<std::uintptr_t>(h)].reserve(static_cast<std::size_t>(nNumWindows));
  return h;
}

HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags) {
  auto it = g_deferred.find(reinterpret_cast<std::uintptr_t>(hWinPosInfo));
  if (it == g_deferred.end()) return nullptr;
  if (NodeOf(hWnd) == nullptr) {
    // One window that does not exist discards the whole batch, and a later EndDeferWindowPos with
    // its handle answers FALSE.
    g_deferred.erase(it);
    return nullptr;
  }
  it->second.push_back(DeferredPos{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags});
  return hWinPosInfo;
}

BOOL EndDeferWindowPos(HDWP hWinPosInfo) {
  auto it = g_deferred.find(reinterpret_cast<std::uintptr_t>(hWinPosInfo));
  if (it == g_deferred.end()) return FALSE;
  // Moved out and erased before it runs, since the handlers that SetWindowPos calls may open
  // batches and change the map.
  const std::vector<DeferredPos> batch = std::move(it->second);
  g_deferred.erase(it);
  // Applied one after another in the order added. An earlier change may have destroyed a later
  // window, which is then passed over.
  for (const DeferredPos& p : batch)
    if (IsWindow(p.hwnd)) SetWindowPos(p.hwnd, p.after, p.x, p.y, p.cx, p.cy, p.flags);
  return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, POINT* lpPoints, UINT cPoints) {
  // A null or unknown handle stands for the screen, with its origin at (0, 0).
  POINT from{}, to{};
  if (WndNode* f = NodeOf(hWndFrom)) {
    const RECT c = NodeClientScreenRect(f);
    from = POINT{c.left, c.top};
  }
  if (WndNode* t = NodeOf(hWndTo)) {
    const RECT c = NodeClientScreenRect(t);
    to = POINT{c.left, c.top};
  }
  // From a client area at (100, 50) to one at (30, 20) the shift is (70, 30), so the point (5, 5)
  // becomes (75, 35). The answer packs the low 16 bits of both shifts.
  const LONG dx = from.x - to.x, dy = from.y - to.y;
  for (UINT i = 0; lpPoints != nullptr && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

int GetDlgCtrlID(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  return n != nullptr && n->IsChild() ? static_cast<int>(n->id) : 0;
}

LRESULT CWnd::Default() {
  if (g_current == nullptr) return 0;
  // Uses the message as it arrived, so changes a handler made to its own decoded arguments have no
  // effect here.
  return DefWindowProc(g_current->message, g_current->wParam, g_current->lParam);
}

namespace {
// The request being handled goes back to its control first, else to the default.
LRESULT ReflectOrDefault(CWnd* pWnd) {
  // Outside a message there is nothing to repeat, so the answer is 0.
  if (g_current == nullptr) return 0;
  LRESULT result = 0;
  if (pWnd->ReflectChildNotify(g_current->message, g_current->wParam, g_current->lParam, &result)) return result;
  return pWnd->Default();
}
}  // namespace

// The arguments are not used, because the message is taken again from g_current; the result
// travels back as the brush.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) {
  return reinterpret_cast<HBRUSH>(ReflectOrDefault(this));
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { ReflectOrDefault(this); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { ReflectOrDefault(this); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { ReflectOrDefault(this); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { ReflectOrDefault(this); }

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr || n == State().desktop) return FALSE;
  const bool toBottom = hWndInsertAfter == HWND_BOTTOM;
  // HWND_TOP has no node either, so after is null for it and SetWindowPosNode brings the window to
  // the top.
  WndNode* after = toBottom ? nullptr : NodeOf(hWndInsertAfter);
  // An insert-after window that does not exist is an error only when the order is to change.
  if (!(uFlags & SWP_NOZORDER) && !toBottom && hWndInsertAfter != HWND_TOP && after == nullptr) return FALSE;
  SetWindowPosNode(n, after, toBottom, x, y, cx, cy, uFlags);
  WndNode* top = NodeOf(hWnd);
  // Placing a visible top-level window at the top also activates it, unless the flags forbid
  // activation or leave the order alone.
  if (top != nullptr && !(uFlags & (SWP_NOACTIVATE | SWP_NOZORDER)) && top->IsTopLevel() && hWndInsertAfter == HWND_TOP &&
      NodeVisible(top))
    ActivateTopLevel(top, WA_ACTIVE);
  return TRUE;
}
