// The one clock: real milliseconds since boot on a screen, virtual milliseconds headless.
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Internal.h"

namespace {

// The virtual clock starts away from 0, so that no tick count of a run is 0.
constexpr std::uint64_t kVirtualStart = 0x10000;

std::atomic<bool> g_virtual{false};
std::atomic<std::uint64_t> g_virtualNow{kVirtualStart};

std::uint64_t RealNow() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

std::uint64_t ClockNow() { return g_virtual ? g_virtualNow.load() : RealNow(); }

bool ClockIsVirtual() { return g_virtual; }

void ClockUseVirtual(bool bVirtual) {
  g_virtualNow = kVirtualStart;
  g_virtual = bVirtual;
}

void ClockAdvanceTo(std::uint64_t ms) {
  std::uint64_t now = g_virtualNow.load();
  while (ms > now && !g_virtualNow.compare_exchange_weak(now, ms)) {
  }
}

DWORD GetTickCount() { return static_cast<DWORD>(ClockNow()); }

DWORD timeGetTime() { return GetTickCount(); }

void Sleep(DWORD ms) {
  if (g_virtual) {
    ClockAdvanceTo(g_virtualNow.load() + ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}
