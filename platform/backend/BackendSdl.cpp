// The SDL backend: one resizable desktop window shows the screen surface scaled to its size;
// the desktop's mouse, keyboard and text input become queue input. Text input, and with it the
// input method's composition, runs only while an edit has the focus.
#include <SDL.h>

#include <algorithm>
#include <climits>

#include "platform/loop/App.h"
#include "platform/Codepage.h"
#include "platform/Internal.h"
#include "platform/window/Cursor.h"

namespace {

constexpr std::uint64_t kPresentInterval = 15;  // ms between two presents of a changing screen

// Gives the virtual key for an SDL key, or 0 for one without a match, which Translate drops.
// Letters and digits go by keycode and so follow the desktop's keyboard layout.
UINT MapKey(const SDL_Keysym& keysym) {
  // SDL has no keycode names for these two keys, so they are told by their scancodes before the
  // keycode is looked at.
  if (keysym.scancode == SDL_SCANCODE_LANG1) return VK_HANGUL;
  if (keysym.scancode == SDL_SCANCODE_LANG2) return VK_HANJA;
  const SDL_Keycode key = keysym.sym;
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<UINT>(key - SDLK_F1);
  // SDL orders the keypad 1 to 9 and then 0, so 0 has its own case below. Keypad 5 gives
  // VK_NUMPAD0 + 1 + 4.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<UINT>(key - SDLK_KP_1);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return VK_MENU;
    case SDLK_PAUSE:
      return VK_PAUSE;
    case SDLK_CAPSLOCK:
      return VK_CAPITAL;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_END:
      return VK_END;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_INSERT:
      return VK_INSERT;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_KP_0:
      return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY:
      return VK_MULTIPLY;
    case SDLK_KP_PLUS:
      return VK_ADD;
    case SDLK_KP_MINUS:
      return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
      return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
      return VK_DIVIDE;
    default:
      return 0;
  }
}

// Buttons beyond the three give 0, and Translate ignores them.
UINT MapButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return VK_LBUTTON;
    case SDL_BUTTON_RIGHT:
      return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
      return VK_MBUTTON;
    default:
      return 0;
  }
}

// The window that stands for the program towards the desktop: the main window, or else the
// active one.
HWND ProgramWindow() {
  // The main window object can exist without a window handle, so both are tested. The result may
  // still be null, and callers check it.
  CWnd* pMain = AfxGetMainWnd();
  if (pMain != nullptr && pMain->m_hWnd != nullptr) return pMain->m_hWnd;
  return GetActiveWindow();
}

// Poll and Wait take events from SDL and pass them to Translate, which turns them into queue input
// or posted messages. Drawing goes the other way: `screenDirty` marks a changed screen, and
// Present uploads the screen surface, shows it and clears the mark.
class CSdlBackend : public CBackend {
 public:
  bool Open(int width, int height, const char* title) override {
    // On failure nothing was started, so this returns without Close, whose SDL_QuitSubSystem pairs
    // with a successful start.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    m_width = width;
    m_height = height;
    // SDL reads this hint when a texture is created, so it has to be set before that.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    m_window = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, SDL_WINDOW_RESIZABLE);
    if (m_window != nullptr) {
      m_renderer = SDL_CreateRenderer(m_window, -1, 0);
      // Falls back to drawing in software when no other renderer can be made.
      if (m_renderer == nullptr) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (m_renderer != nullptr) {
      // With a logical size SDL scales the picture to the window, keeps its proportions and
      // reports mouse positions in screen surface pixels.
      SDL_RenderSetLogicalSize(m_renderer, width, height);
      m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    }
    // Each step runs only if the one before it succeeded, so this one test catches a failed
    // window, renderer or texture. Close copes with whatever part was made.
    if (m_texture == nullptr) {
      Close();
      return false;
    }
    SDL_StopTextInput();  // until an edit takes the focus
    return true;
  }

  void Close() override {
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order.
    if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
    if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
    if (m_window != nullptr) {
      SDL_StopTextInput();
      SDL_DestroyWindow(m_window);
    }
    if (m_cursor != nullptr) SDL_FreeCursor(m_cursor);
    m_cursor = nullptr;
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool IsHeadless() const override { return false; }

  void SetCursor(const CursorImage* image) override {
    if (m_window == nullptr) return;
    if (image == nullptr) {
      SDL_ShowCursor(SDL_DISABLE);
      return;
    }
    SDL_Cursor* cursor = nullptr;
    if (image->pixels != nullptr) {
      // The surface only borrows the image's pixels, 4 bytes each. SDL copies them into the
      // cursor, so the surface can be freed straight after.
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image->pixels), image->width,
                                                                image->height, 32, image->width * 4,
                                                                SDL_PIXELFORMAT_ARGB8888);
      if (surface != nullptr) {
        cursor = SDL_CreateColorCursor(surface, image->hotSpot.x, image->hotSpot.y);
        SDL_FreeSurface(surface);
      }
    } else {
      cursor = SDL_CreateSystemCursor(image->systemKind == 2 ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
    }
    // If no cursor could be made, the one before stays in use.
    if (cursor == nullptr) return;
    SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
    // The old cursor is freed only now that the new one has taken its place.
    if (m_cursor != nullptr) SDL_FreeCursor(m_cursor);
    m_cursor = cursor;
  }

  void SetTextInput(bool on) override {
    if (on)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }

  // The screen rectangle in the desktop window's coordinates: the screen is scaled to fit the
  // window and centred in it.
  void SetTextInputRect(const RECT& r) override {
    // A 640x480 screen in a 1280x1024 window has scale min(2, 2.13) = 2 and offsets 0 and (1024 -
    // 960) / 2 = 32, so the point (10, 20) lands at (20, 72).
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    if (ww <= 0 || wh <= 0 || m_width <= 0 || m_height <= 0) return;
    const double scale = std::min(static_cast<double>(ww) / m_width, static_cast<double>(wh) / m_height);
    const double ox = (ww - m_width * scale) / 2, oy = (wh - m_height * scale) / 2;
    SDL_Rect rect;
    rect.x = static_cast<int>(ox + r.left * scale);
    rect.y = static_cast<int>(oy + r.top * scale);
    // A caret may scale to less than a pixel; the rectangle keeps at least one.
    rect.w = std::max(1, static_cast<int>((r.right - r.left) * scale));
    rect.h = std::max(1, static_cast<int>((r.bottom - r.top) * scale));
    SDL_SetTextInputRect(&rect);
  }

  void Poll() override {
    const std::uint64_t now = ClockNow();
    if (now != m_lastPoll) {  // at most once a millisecond
      m_lastPoll = now;
      SDL_Event e;
      while (SDL_PollEvent(&e)) Translate(e);
    }
    // A change too soon after the last present stays marked for a later call: shown at 1000 and
    // changed at 1005, the screen is presented by the first Poll from 1015 on.
    if (State().screenDirty && now - m_lastPresent >= kPresentInterval) Present();
  }

  void Wait(std::uint64_t untilMs) override {
    // The interval doesn't count here: the wait may be long, and the change would stay unseen
    // until it ended.
    if (State().screenDirty) Present();
    SDL_Event e;
    int got;
    if (untilMs == kNoDeadline) {
      got = SDL_WaitEvent(&e);
    } else {
      const std::uint64_t now = ClockNow();
      // A deadline already passed gives 0, which looks for an event without blocking. Input ends
      // the wait early, so a return doesn't mean that `untilMs` was reached.
      const std::uint64_t left = untilMs > now ? untilMs - now : 0;
      got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::uint64_t>(left, INT_MAX)));
    }
    if (got) {
      Translate(e);
      while (SDL_PollEvent(&e)) Translate(e);
    }
  }

  void SetDesktopWindow(DesktopWindow how) override {
    if (m_window == nullptr) return;
    switch (how) {
      case DesktopWindow::kMinimize:
        SDL_MinimizeWindow(m_window);
        break;
      case DesktopWindow::kRestore:
        // SDL_RestoreWindow would also undo a maximised window, so it is called only for a
        // minimised one.
        if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(m_window);
        break;
      case DesktopWindow::kBringToFront:
        if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(m_window);
        SDL_RaiseWindow(m_window);  // raises it and asks for the input focus
        break;
    }
  }

  void Present() override {
    PlatformState& s = State();
    // The pitch is a row of `m_width` DWORDs, so the screen surface has to keep the size given to
    // Open.
    SDL_UpdateTexture(m_texture, nullptr, s.screen.data(), m_width * static_cast<int>(sizeof(DWORD)));
    // Black fills the bars left beside the picture when the window has other proportions.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
    s.screenDirty = false;
    m_lastPresent = ClockNow();
  }

 private:
  void Translate(const SDL_Event& e) {
    InputEvent ev;
    switch (e.type) {
      case SDL_QUIT:
        // Closing is posted as a system command, so the program's window decides what happens.
        // Without a window the message loop is told to quit.
        if (HWND h = ProgramWindow())
          PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
        else
          PostQuitMessage(0);
        break;
      case SDL_WINDOWEVENT:
        TranslateWindowEvent(e.window);
        break;
      case SDL_MOUSEMOTION:
        ev.kind = InputEvent::kMouseMove;
        // No scaling is needed here, as the renderer's logical size has already turned the
        // position into screen coordinates.
        ev.pt = POINT{e.motion.x, e.motion.y};
        PushInput(ev);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        ev.button = MapButton(e.button.button);
        if (ev.button == 0) break;
        ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::kButtonDown : InputEvent::kButtonUp;
        ev.pt = POINT{e.button.x, e.button.y};
        PushInput(ev);
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.y == 0) break;
        ev.kind = InputEvent::kWheel;
        // A flipped wheel reports the opposite sign, which is turned back: y = -1 flipped gives
        // +WHEEL_DELTA, the same as y = 1 unflipped.
        ev.delta = e.wheel.y * WHEEL_DELTA * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
        PushInput(ev);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        ev.vk = MapKey(e.key.keysym);
        if (ev.vk == 0) break;
        ev.kind = e.type == SDL_KEYDOWN ? InputEvent::kKeyDown : InputEvent::kKeyUp;
        ev.repeat = e.key.repeat != 0;
        PushInput(ev);
        break;
      case SDL_TEXTINPUT:
        // During a composition the text is taken even with Alt held, so that the input method can
        // finish it.
        if (!State().textInput.composing && (SDL_GetModState() & KMOD_ALT))
          break;  // Alt with a key is a mnemonic (WM_SYSCHAR), not text
        PushImeCommit(Utf8ToCp949(e.text.text));
        break;
      case SDL_TEXTEDITING:
        PushImeEditing(Utf8ToCp949(e.edit.text));
        break;
      default:
        break;
    }
  }

  void TranslateWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_FOCUS_LOST: {
        const BOOL active = w.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        // The handles are copied first, because a window's handler may create or destroy top-level
        // windows and so change the list being walked.
        std::vector<HWND> tops;
        if (WndNode* desktop = State().desktop)
          for (WndNode* t : desktop->children) tops.push_back(t->hwnd);
        for (HWND h : tops) SendMessage(h, WM_ACTIVATEAPP, active, 0);
        break;
      }
      case SDL_WINDOWEVENT_MINIMIZED:
        if (HWND h = ProgramWindow()) PostMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        // SDL also reports this when a maximised window returns to its normal size, so the command
        // goes only to a program window that is minimised.
        if (HWND h = ProgramWindow(); h != nullptr && IsIconic(h)) PostMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
        State().screenDirty = true;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The surface itself hasn't changed, but the desktop window needs it drawn again; the next
        // Poll or Wait can do so.
        State().screenDirty = true;
        break;
      default:
        break;
    }
  }

  SDL_Window* m_window = nullptr;
  // Owned here and kept until another cursor replaces it or the backend closes.
  SDL_Cursor* m_cursor = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  // The size of the screen surface as given to Open, not that of the desktop window, which the
  // user can change.
  int m_width = 0;
  int m_height = 0;
  std::uint64_t m_lastPoll = 0;
  std::uint64_t m_lastPresent = 0;
};

}  // namespace

std::unique_ptr<CBackend> MakeSdlBackend() { return std::make_unique<CSdlBackend>(); }
