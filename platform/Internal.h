// The platform's shared state and the functions its own files share. Nothing outside
// platform/ includes this header.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/loop/Pump.h"
#include "platform/window/Wnd.h"

constexpr std::uint64_t kNoDeadline = UINT64_MAX;

// What a window class keeps for each of its windows (a control's state); it goes with the window.
struct WndState {
  virtual ~WndState() = default;
};

// A scroll bar's values: the window's own bars and the scroll-bar controls keep these.
struct ScrollData {
  int min = 0;
  int max = 100;
  int page = 0;
  int pos = 0;
  int trackPos = 0;
  bool tracking = false;   // the thumb is being dragged: it shows trackPos
  UINT disabledArrows = 0;  // ESB_ bits
  int pressedPart = 0;      // the part held down (drawn pressed), 0 for none
};

// One window of the tree.
struct WndNode {
  HWND hwnd = nullptr;
  CWnd* pWnd = nullptr;  // the attached object; null once detached
  std::string className;
  UINT classStyle = 0;
  WNDPROC classProc = nullptr;  // the class's window procedure; null: DefWindowProc
  std::unique_ptr<WndState> state;
  HFONT font = nullptr;         // WM_SETFONT
  ScrollData hscroll;           // the window's own bars
  ScrollData vscroll;
  COLORREF background = CLR_NONE;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT_PTR id = 0;
  WndNode* parent = nullptr;          // the desktop for top-level windows; null for the desktop
  HWND owner = nullptr;               // top-level windows only
  std::vector<WndNode*> children;     // z order, topmost first
  RECT rect;                          // in the parent's client coordinates
  RECT client;                        // the client area in the window's own coordinates
  RECT update;                        // invalid part of the client area (client coordinates)
  bool erase = false;                 // the invalid part wants WM_ERASEBKGND
  bool ncDirty = false;               // the frame wants WM_NCPAINT
  bool destroying = false;
  bool iconic = false;
  bool zoomed = false;
  RECT restore;                       // the rectangle to restore after minimising or maximising
  HMENU menu = nullptr;               // top-level windows: the menu bar
  HMENU sysMenu = nullptr;            // top-level windows: their copy of the system menu

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  bool IsTopLevel() const { return parent != nullptr && parent->parent == nullptr; }
};

struct TimerEntry {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  TIMERPROC proc = nullptr;
  std::uint64_t due = 0;
};

// Device input waiting in the queue; its target window is found when it is taken.
struct InputEvent {
  // kIme*: the input method's composition (start, the text being composed, the committed text,
  // end), for the focus window.
  enum Kind { kMouseMove, kButtonDown, kButtonUp, kWheel, kKeyDown, kKeyUp, kChar, kImeStart, kImeCompose, kImeResult, kImeEnd } kind = kMouseMove;
  POINT pt;         // screen position (mouse)
  UINT button = 0;  // VK_LBUTTON, VK_RBUTTON, VK_MBUTTON
  UINT vk = 0;      // key code, or the character byte
  int delta = 0;    // wheel
  bool repeat = false;
  DWORD time = 0;
  std::string text;  // the input method's text (code page 949)
};

struct ScheduledAction {
  std::uint64_t due = 0;
  std::function<void()> action;
};

// The frame's own mouse work while a button is held: moving or sizing a window, a pressed
// caption button, a window's own scroll bar. It takes the mouse until the button comes up.
struct FrameTrack {
  enum Kind { kNone, kMove, kSize, kClose, kScroll } kind = kNone;
  HWND hwnd = nullptr;
  int edge = 0;       // WMSZ_ side of a size; the bar (SB_HORZ, SB_VERT) of a scroll
  POINT start;        // the screen point where it began
  RECT startRect;     // the window rectangle then (screen or parent coordinates, as SetWindowPos)
  bool inside = false;  // a caption button: the mouse is over it (drawn pressed)
  int part = 0;         // a scroll: the part held
  int thumbOffset = 0;  // a scroll: where on the thumb it was taken
};

// What the headless backend was asked to do with the desktop window (Headless.h).
struct HeadlessDesktopState {
  bool minimized = false;
  int broughtToFront = 0;
};

struct PlatformState {
  std::unique_ptr<CBackend> backend;
  int screenWidth = 800;
  int screenHeight = 600;
  int reportedDepth = 32;  // the bits a pixel GetDeviceCaps reports (HeadlessSetScreenDepth)
  std::vector<DWORD> screen;  // 0x00RRGGBB, rows top down
  bool screenDirty = true;
  bool paintPending = false;  // some window may want painting

  std::unordered_map<std::uintptr_t, std::unique_ptr<WndNode>> windows;
  std::uintptr_t nextHandle = 0x100;
  WndNode* desktop = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND active = nullptr;

  struct ClassEntry {
    std::string name;
    WNDCLASSINFO info;
  };
  std::vector<std::unique_ptr<ClassEntry>> classes;

  std::deque<MSG> posted;
  bool quit = false;
  int quitCode = 0;
  std::deque<InputEvent> input;
  std::vector<TimerEntry> timers;
  UINT_PTR nextTimerId = 0x7000;
  DWORD lastMessageTime = 0;
  POINT lastMessagePos;  // screen coordinates

  BYTE keyState[256] = {};       // as of the message taken last
  BYTE asyncKeyState[256] = {};  // now
  POINT cursor;
  struct LastClick {
    HWND hwnd = nullptr;
    UINT button = 0;
    DWORD time = 0;
    POINT pt;
  } lastClick;

  FrameTrack track;

  // The desktop's text input: which edit takes it, where its caret is, and the input method's
  // composition as pushed (composing) and as the message being handled last sees it.
  struct TextInput {
    HWND owner = nullptr;
    RECT caret;       // screen coordinates
    bool composing = false;
    std::string compStr;
    std::string resultStr;
  } textInput;

  int loopDepth = 0;
  bool inBackendPoll = false;
  bool altTapped = false;  // Alt went down and nothing else since: its release opens the menu bar
  std::vector<ScheduledAction> actions;  // headless only, in due order
  HeadlessDesktopState headlessDesktop;
};

PlatformState& State();
bool PlatformReady();

// Windows.
WndNode* NodeOf(HWND hWnd);  // null for a handle that names no live window
LRESULT CallWindowProcOf(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendToNode(WndNode* node, UINT message, WPARAM wParam, LPARAM lParam);
void DetachDestroyedWindow(CWnd* pWnd);
void DestroyAllWindows();
void RegisterBuiltInClasses();  // and makes the desktop window
bool NodeVisible(const WndNode* node);  // itself and every ancestor visible
bool NodeEnabled(const WndNode* node);
RECT NodeScreenRect(const WndNode* node);        // the window rectangle on the screen
RECT NodeClientScreenRect(const WndNode* node);  // the client area on the screen
WndNode* TopLevelOf(WndNode* node);
WndNode* HitTestPoint(POINT screenPoint, LRESULT* pHit = nullptr);  // as WindowFromPoint, and the hit code
bool NodeNeedsPaint(const WndNode* node);
void PaintWindow(WndNode* node);  // WM_PAINT now; the area counts as painted afterwards
WndNode* FindWindowToPaint(HWND filter);
void InvalidateScreenArea(const RECT& screenRect);  // every window showing there repaints it
void ActivateTopLevel(WndNode* node, WORD how);
// The state a class keeps for a window, of the class's own type (null when it has none yet).
template <class T>
T* StateOf(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  return n != nullptr ? dynamic_cast<T*>(n->state.get()) : nullptr;
}
// Gives a window its class's state (replacing any).
template <class T>
T* MakeState(HWND hWnd) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr) return nullptr;
  auto state = std::make_unique<T>();
  T* p = state.get();
  n->state = std::move(state);
  return p;
}
// The bytes of the text's first len bytes that fit in room bytes without cutting a
// double-byte character.
std::size_t FitTextBytes(const char* text, std::size_t len, std::size_t room);
// The frame and the window's own scroll bars (NonClient.cpp).
void NcCalcSize(const WndNode* node, RECT* rect);  // window rectangle (0-based) to client
void NcPaint(WndNode* node);
LRESULT NcHitTest(const WndNode* node, POINT screenPoint);
void NcButtonDown(HWND hWnd, LRESULT hit, POINT screenPoint);
void NcSysCommand(HWND hWnd, WPARAM command, POINT screenPoint);
// Mouse and key input while a frame track runs: TRUE when the track took it.
bool FrameTrackInput(const InputEvent& ev);
void EndFrameTrack(bool cancel);
// The parts of a window's own scroll bar on the screen; false when it has none on that side.
bool NcScrollBarRect(const WndNode* node, int bar, RECT* screenRect);
// The controls of hCtl's group among its siblings (from the one with WS_GROUP at or before it
// up to the next one with WS_GROUP), in order.
std::vector<HWND> ControlGroupOf(HWND hCtl);
// A window's focus moved inside a dialog: the default button's look follows (Dialog.cpp).
void DialogFocusChanged(HWND hOldFocus, HWND hNewFocus);
void RegisterDialogClass();
void RegisterControlClasses();  // controls/
void RegisterFrameClasses();    // frame/: the bars' and the splitter's classes

// Screen.
void ScreenReset(int width, int height);
// The parts of a screen rectangle where a window shows (its client area, or only its frame),
// as disjoint rectangles: clipped by its ancestors, without its children and windows above.
void VisibleRects(const WndNode* node, bool clientArea, const RECT& limit, std::vector<RECT>& out);
void ScreenFillRects(const std::vector<RECT>& rects, COLORREF color);

// Queue.
bool PeekQueue(MSG* pMsg, HWND hWnd, UINT filterMin, UINT filterMax, UINT flags);
bool QueueHasWork();
std::uint64_t NextTimerDue();  // kNoDeadline when no timer runs
void KillWindowTimers(HWND hWnd);
void PollBackend();
// Waits until something is to be done or the clock reaches the deadline. Headless, it runs a
// due scheduled action or jumps the clock; when nothing can ever come it answers false.
bool WaitForWork(std::uint64_t deadline);
void ResetQueue();
bool TakeInput(MSG* pMsg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
void PushInput(const InputEvent& ev);
bool RunDueAction();  // headless: runs the first scheduled action that is due
// The input method's events (code page 949 text): the text being composed (empty: the
// composition is given up) and text committed, which without a composition is typed characters.
void PushImeEditing(const std::string& text);
void PushImeCommit(const std::string& text);
// Text input runs while an edit has the focus (hEdit takes it or lets it go); the edit tells
// where its caret stands (client coordinates).
void TextInputFocus(HWND hEdit, bool on);
bool TextInputRunning();
void TextInputSetCaret(HWND hEdit, const RECT& clientRect);

// Movies: every open device is closed (the platform stops).
void CloseAllMovieDevices();

// Clock.
std::uint64_t ClockNow();
bool ClockIsVirtual();
void ClockUseVirtual(bool bVirtual);  // the virtual clock restarts at its fixed start
void ClockAdvanceTo(std::uint64_t ms);

