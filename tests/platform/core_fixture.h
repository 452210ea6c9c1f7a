// Helpers of the platform core tests: a headless platform per test and a window that
// records what it receives.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/loop/App.h"
#include "platform/loop/Clock.h"
#include "platform/dialog/Dialog.h"
#include "platform/window/FrameWnd.h"
#include "platform/backend/Headless.h"
#include "platform/Platform.h"
#include "platform/loop/Pump.h"
#include "platform/window/Screen.h"
#include "platform/window/Wnd.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    HeadlessRunUntilIdle();  // the desktop's first paint
  }
  void TearDown() override {
    SetDialogBuilder(nullptr);
    PlatformShutdown();
  }
};

// For tests of loops around dialogs: every template id makes an empty dialog of 320 x 200
// pixels with a caption, centred (SetDialogBuilder(BuildPlainDialog)).
inline BOOL BuildPlainDialog(CDialog& dialog, UINT, CWnd* pParentWnd) {
  static const DialogTemplate plain{0, "", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, 0, 0, 0, 160, 100, nullptr, 9,
                                    nullptr, 0};
  return BuildDialogFromTemplate(dialog, plain, pParentWnd);
}

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Records every message; a shared log shows the order across windows.
class CLogWnd : public CWnd {
 public:
  explicit CLogWnd(std::vector<Logged>* shared = nullptr) : m_shared(shared) {}
  std::vector<Logged> log;

  int Count(UINT message) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [message](const Logged& l) { return l.message == message; }));
  }
  const Logged* Last(UINT message) const {
    for (auto it = log.rbegin(); it != log.rend(); ++it)
      if (it->message == message) return &*it;
    return nullptr;
  }
  // A top-level pop-up window on the screen.
  BOOL CreatePopup(const RECT& r, DWORD style = WS_POPUP | WS_VISIBLE, CWnd* owner = nullptr) {
    return CreateEx(0, nullptr, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                    owner != nullptr ? owner->m_hWnd : nullptr, nullptr);
  }
  BOOL CreateChild(CWnd* parent, const RECT& r, UINT id, DWORD style = WS_VISIBLE) {
    return Create(nullptr, "", WS_CHILD | style, r, parent, id);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const Logged entry{m_hWnd, message, wParam, lParam};
    log.push_back(entry);
    if (m_shared != nullptr) m_shared->push_back(entry);
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  std::vector<Logged>* m_shared;
};

inline std::vector<UINT> MessagesOf(const std::vector<Logged>& log, std::initializer_list<UINT> wanted) {
  std::vector<UINT> out;
  for (const Logged& l : log)
    if (std::find(wanted.begin(), wanted.end(), l.message) != wanted.end()) out.push_back(l.message);
  return out;
}
