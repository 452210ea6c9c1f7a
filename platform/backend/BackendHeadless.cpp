// The headless backend: no device; waiting moves the virtual clock.
#include "platform/Internal.h"

namespace {

class CHeadlessBackend : public CBackend {
 public:
  bool Open(int, int, const char*) override { return true; }
  void Close() override {}
  bool IsHeadless() const override { return true; }
  void Poll() override {}
  void Wait(std::uint64_t untilMs) override {
    // A wait without a deadline returns at once and leaves the clock alone, as there is no time to
    // move it to.
    if (untilMs != kNoDeadline) ClockAdvanceTo(untilMs);
  }
  void Present() override { State().screenDirty = false; }
  void SetDesktopWindow(DesktopWindow how) override {
    HeadlessDesktopState& d = State().headlessDesktop;
    // Restoring and bringing to front both clear the minimised state; only the latter is counted.
    d.minimized = how == DesktopWindow::kMinimize;
    if (how == DesktopWindow::kBringToFront) ++d.broughtToFront;
  }
};

}  // namespace

std::unique_ptr<CBackend> MakeHeadlessBackend() { return std::make_unique<CHeadlessBackend>(); }
