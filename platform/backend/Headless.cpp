// Scripted input and clock control for tests and tools.
#include "platform/backend/Headless.h"

#include <algorithm>

#include "platform/dialog/Dialog.h"
#include "platform/Internal.h"
#include "platform/loop/Pump.h"
#include "platform/frame/ToolBar.h"
#include "platform/menus/MenuInternal.h"

namespace {

// Turns scripted gestures into events on the platform's input queue and drives the pump and clock
// that consume them. The input helpers only queue, so nothing reacts until a loop pumps, be it
// HeadlessRunUntilIdle, HeadlessAdvanceClock or a modal loop. Work that must wait for earlier
// input goes into State().actions, a list kept sorted by due time. Menu paths use both: a step
// queues mouse input, then schedules the next step, which measures its item only after the pop-up
// has opened.
void PushMouse(InputEvent::Kind kind, int x, int y, UINT button) {
  InputEvent ev;
  ev.kind = kind;
  ev.pt = POINT{x, y};
  ev.button = button;
  PushInput(ev);
}

void PushKey(InputEvent::Kind kind, UINT vk) {
  InputEvent ev;
  ev.kind = kind;
  ev.vk = vk;
  PushInput(ev);
}

WndNode* FindDescendant(WndNode* n, UINT nID) {
  // Depth first: a child's whole subtree is searched before its next sibling, so with duplicate
  // ids the first in that order wins. The starting node itself is not tested.
  for (WndNode* c : n->children) {
    if (c->IsChild() && c->id == nID) return c;
    if (WndNode* found = FindDescendant(c, nID)) return found;
  }
  return nullptr;
}

}  // namespace

void HeadlessMouseMove(int x, int y) { PushMouse(InputEvent::kMouseMove, x, y, 0); }

void HeadlessMouseDown(int x, int y, UINT button) { PushMouse(InputEvent::kButtonDown, x, y, button); }

void HeadlessMouseUp(int x, int y, UINT button) { PushMouse(InputEvent::kButtonUp, x, y, button); }

void HeadlessClick(int x, int y, UINT button) {
  HeadlessMouseMove(x, y);
  HeadlessMouseDown(x, y, button);
  HeadlessMouseUp(x, y, button);
}

void HeadlessDoubleClick(int x, int y) {
  HeadlessClick(x, y);
  // The second press is queued as an ordinary button-down; pairing the two is left to whatever
  // takes the events.
  HeadlessMouseDown(x, y, VK_LBUTTON);
  HeadlessMouseUp(x, y, VK_LBUTTON);
}

BOOL HeadlessClickControl(CWnd* pParent, UINT nID) {
  WndNode* parent = pParent != nullptr ? NodeOf(pParent->m_hWnd) : nullptr;
  WndNode* ctrl = parent != nullptr ? FindDescendant(parent, nID) : nullptr;
  if (ctrl == nullptr || !NodeVisible(ctrl)) return FALSE;
  const RECT r = NodeScreenRect(ctrl);
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // The click must reach the control (or, when it is disabled, the window under it).
  WndNode* hit = HitTestPoint(centre);
  // Walking up from the hit window also accepts a hit on a descendant of the control.
  bool reaches = false;
  for (WndNode* n = hit; n != nullptr; n = n->parent)
    if (n == ctrl) reaches = true;
  // An enabled control covered by another window gets no click. For a disabled one TRUE means only
  // that the click was queued.
  if (!reaches && NodeEnabled(ctrl)) return FALSE;
  HeadlessClick(centre.x, centre.y);
  return TRUE;
}

void HeadlessKeyDown(UINT vk) { PushKey(InputEvent::kKeyDown, vk); }

void HeadlessKeyUp(UINT vk) { PushKey(InputEvent::kKeyUp, vk); }

void HeadlessKeyPress(UINT vk) {
  HeadlessKeyDown(vk);
  HeadlessKeyUp(vk);
}

void HeadlessTypeText(LPCSTR lpszText) {
  // The cast keeps bytes above 0x7F from being sign-extended where char is signed: 0xB0 must not
  // become 0xFFFFFFB0. A double-byte character goes out as two events.
  for (const char* p = lpszText; p != nullptr && *p != '\0'; ++p) PushKey(InputEvent::kChar, static_cast<BYTE>(*p));
}

void HeadlessCompose(LPCSTR lpszComposing) { PushImeEditing(lpszComposing != nullptr ? lpszComposing : ""); }

void HeadlessCommit(LPCSTR lpszText) { PushImeCommit(lpszText != nullptr ? lpszText : ""); }

BOOL HeadlessTextInputRunning() { return TextInputRunning(); }

BOOL HeadlessTextInputRect(RECT* pRect) {
  if (!TextInputRunning()) return FALSE;
  if (pRect != nullptr) *pRect = State().textInput.caret;
  return TRUE;
}

int HeadlessRunUntilIdle() {
  int count = 0;
  for (;;) {
    const PumpResult r = PumpOneMessage();
    if (r == PumpResult::Dispatched) {
      ++count;
      continue;
    }
    // The queue is empty here. An action that ran may have queued input, so the loop starts over;
    // actions are not counted.
    if (r == PumpResult::Quit || !RunDueAction()) return count;
  }
}

void HeadlessAdvanceClock(DWORD ms) {
  PlatformState& s = State();
  const std::uint64_t target = ClockNow() + ms;
  for (;;) {
    HeadlessRunUntilIdle();
    if (s.quit) break;
    std::uint64_t next = NextTimerDue();
    // The front action is the earliest, thanks to the sorted insert in HeadlessSchedule.
    if (!s.actions.empty()) next = std::min(next, s.actions.front().due);
    // Something due exactly at the target still runs. From 1000 with ms 500 and a timer due every
    // 200, the clock stops at 1200 and 1400, then goes to 1500.
    if (next > target) break;
    ClockAdvanceTo(next);
  }
  ClockAdvanceTo(target);
  HeadlessRunUntilIdle();
}

void HeadlessSchedule(DWORD delayMs, std::function<void()> action) {
  auto& actions = State().actions;
  const std::uint64_t due = ClockNow() + delayMs;
  // upper_bound inserts behind equal times, so actions due at the same moment keep the order in
  // which they were scheduled.
  auto pos = std::upper_bound(actions.begin(), actions.end(), due,
                              [](std::uint64_t d, const ScheduledAction& a) { return d < a.due; });
  actions.insert(pos, ScheduledAction{due, std::move(action)});
}

CDialog* HeadlessFindDialog(UINT nIDTemplate) {
  WndNode* desktop = State().desktop;
  if (desktop == nullptr) return nullptr;
  for (WndNode* top : desktop->children) {
    auto* dlg = dynamic_cast<CDialog*>(top->pWnd);
    if (dlg != nullptr && dlg->GetTemplateID() == nIDTemplate && NodeVisible(top)) return dlg;
  }
  return nullptr;
}

void HeadlessSetScreenDepth(int nBitsPerPixel) {
  if (PlatformReady()) State().reportedDepth = nBitsPerPixel >= 1 && nBitsPerPixel <= 8 ? nBitsPerPixel : 32;
}
BOOL HeadlessDesktopWindowMinimized() { return State().headlessDesktop.minimized; }

int HeadlessDesktopWindowBroughtToFront() { return State().headlessDesktop.broughtToFront; }

namespace {

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// One step of a menu path inside the loop: moves to item `step` of the deepest level, then the
// next step follows once the pop-up it opens shows.
void MenuStep(std::vector<std::string> path, std::size_t step, bool pick, std::function<void()> whileOpen) {
  RECT r;
  // The item is sought in the deepest open level. When it is missing the menu is ended, so its
  // loop does not wait on, and whileOpen does not run.
  if (!OpenMenuItemRect(OpenMenuDepth() - 1, path[step].c_str(), &r)) {
    EndMenu();
    return;
  }
  const POINT c = Centre(r);
  if (step + 1 == path.size() && pick) {
    HeadlessClick(c.x, c.y);
    return;
  }
  HeadlessMouseMove(c.x, c.y);
  if (step + 1 == path.size()) {
    HeadlessSchedule(0, [whileOpen] {
      if (whileOpen) whileOpen();
    });
    return;
  }
  // Captured by value, since this call has returned by the time the action runs.
  HeadlessSchedule(0, [path, step, pick, whileOpen] { MenuStep(path, step + 1, pick, whileOpen); });
}

BOOL StartMenuPath(CWnd* pWnd, const std::vector<std::string>& path, bool pick, std::function<void()> whileOpen) {
  RECT r;
  if (pWnd == nullptr || path.empty() || !MenuBarItemScreenRect(pWnd->m_hWnd, path[0].c_str(), &r)) return FALSE;
  const POINT c = Centre(r);
  HeadlessMouseMove(c.x, c.y);
  HeadlessMouseDown(c.x, c.y);
  HeadlessMouseUp(c.x, c.y);
  // The bar item path[0] is clicked above, so MenuStep goes on from index 1.
  if (path.size() > 1)
    HeadlessSchedule(0, [path, pick, whileOpen] { MenuStep(path, 1, pick, whileOpen); });
  else if (whileOpen)
    HeadlessSchedule(0, whileOpen);
  return TRUE;
}

}  // namespace

BOOL HeadlessMenuPick(CWnd* pWnd, const std::vector<std::string>& path) { return StartMenuPath(pWnd, path, true, nullptr); }

BOOL HeadlessMenuOpen(CWnd* pWnd, const std::vector<std::string>& path, std::function<void()> whileOpen) {
  return StartMenuPath(pWnd, path, false, std::move(whileOpen));
}

BOOL HeadlessMenuBarItemRect(CWnd* pWnd, LPCSTR label, RECT* pRect) {
  return pWnd != nullptr && pRect != nullptr && MenuBarItemScreenRect(pWnd->m_hWnd, label, pRect);
}

BOOL HeadlessMenuItemRect(int level, LPCSTR label, RECT* pRect) {
  // A negative level is refused before the cast, which would turn it into a huge index.
  return level >= 0 && pRect != nullptr && OpenMenuItemRect(static_cast<std::size_t>(level), label, pRect);
}

BOOL HeadlessPressToolBarButton(CToolBar* pBar, UINT nID) {
  if (pBar == nullptr || pBar->m_hWnd == nullptr || !pBar->IsWindowVisible()) return FALSE;
  const int index = pBar->CommandToIndex(nID);
  if (index < 0) return FALSE;
  RECT r;
  pBar->GetItemRect(index, &r);
  if (IsRectEmpty(&r)) return FALSE;
  CPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // The item's rectangle is in the bar's client coordinates, while queued input takes screen
  // coordinates.
  pBar->ClientToScreen(&c);
  HeadlessClick(c.x, c.y);
  return TRUE;
}

void HeadlessDrag(int x0, int y0, int x1, int y1, int steps) {
  HeadlessMouseMove(x0, y0);
  HeadlessMouseDown(x0, y0);
  steps = steps < 1 ? 1 : steps;
  // Multiplying before dividing keeps the steps even: 0 to 10 in 4 steps gives 2, 5, 7, 10. The
  // last move lands exactly on the end point.
  for (int i = 1; i <= steps; ++i) HeadlessMouseMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
  HeadlessMouseUp(x1, y1);
}
