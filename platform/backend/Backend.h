// The small interface behind which the headless and the SDL backend live (platform use only).
#pragma once
#include <cstdint>
#include <memory>

#include "platform/WinTypes.h"

struct CursorImage;

class CBackend {
 public:
  virtual ~CBackend() = default;
  virtual bool Open(int width, int height, const char* title) = 0;
  virtual void Close() = 0;
  virtual bool IsHeadless() const = 0;
  // Turns the device's pending input into queue input and shows the screen when it is due.
  virtual void Poll() = 0;
  // Waits for device input until the clock reaches untilMs (headless: moves the clock there).
  virtual void Wait(std::uint64_t untilMs) = 0;
  // Shows the screen surface now.
  virtual void Present() = 0;
  // The desktop's text input and its input method, which run while an edit has the focus; the
  // rectangle (screen coordinates) is where the edit's caret stands, for the candidate window.
  virtual void SetTextInput(bool /*on*/) {}
  virtual void SetTextInputRect(const RECT& /*screenRect*/) {}
  // The desktop window that shows the screen follows the program's main window: minimised,
  // restored, or restored, raised and given the input focus (brought to the front).
  enum class DesktopWindow { kMinimize, kRestore, kBringToFront };
  // The mouse cursor the desktop window shows (null: none).
  virtual void SetCursor(const CursorImage* /*image*/) {}
  virtual void SetDesktopWindow(DesktopWindow how) = 0;
};

std::unique_ptr<CBackend> MakeHeadlessBackend();
std::unique_ptr<CBackend> MakeSdlBackend();
