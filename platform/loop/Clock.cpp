// The one clock: real milliseconds since boot on a screen, virtual milliseconds headless.
#include "platform/loop/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

#include "platform/Internal.h"

namespace {

// The virtual clock starts away from 0, so that no tick count of a run is 0.
constexpr std::uint64_t kVirtualStart = 0x10000;

// Atomic, so the clock can be read and advanced from several threads without a lock.
std::atomic<bool> g_virtual{false};
std::atomic<std::uint64_t> g_virtualNow{kVirtualStart};

// The local time of the virtual clock, and the one chosen by SetFixedLocalTime.
constexpr SYSTEMTIME kVirtualLocalTime = {2000, 1, 6, 1, 0, 0, 0, 0};
// Guards the two variables below together, so that a reader cannot pair the flag with a time that
// is half written.
std::mutex g_localTimeLock;
bool g_localTimeFixed = false;
SYSTEMTIME g_fixedLocalTime = kVirtualLocalTime;

// Uses the steady clock, which does not jump when the machine's date is changed.
std::uint64_t RealNow() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

std::uint64_t ClockNow() { return g_virtual ? g_virtualNow.load() : RealNow(); }

bool ClockIsVirtual() { return g_virtual; }

void ClockUseVirtual(bool bVirtual) {
  // The time is reset before the mode is switched, so a reader that sees virtual mode does not get
  // a time left from an earlier run.
  g_virtualNow = kVirtualStart;
  g_virtual = bVirtual;
}

void ClockAdvanceTo(std::uint64_t ms) {
  std::uint64_t now = g_virtualNow.load();
  // Moves forward only: at 100, a request for 50 changes nothing. When another thread gets in
  // first, the failed exchange reloads now and the test is repeated.
  while (ms > now && !g_virtualNow.compare_exchange_weak(now, ms)) {
  }
}

// Keeps the low 32 bits, so the count wraps after about 49.7 days; compare times by unsigned
// difference.
DWORD GetTickCount() { return static_cast<DWORD>(ClockNow()); }

DWORD timeGetTime() { return GetTickCount(); }

void Sleep(DWORD ms) {
  if (g_virtual) {
    ClockAdvanceTo(g_virtualNow.load() + ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

void GetLocalTime(SYSTEMTIME* time) {
  if (time == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(g_localTimeLock);
    // A fixed time takes precedence over both clocks, hence the check before the mode is looked
    // at.
    if (g_localTimeFixed) {
      *time = g_fixedLocalTime;
      return;
    }
  }
  if (g_virtual) {
    *time = kVirtualLocalTime;
    return;
  }
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // The reentrant form fills a local struct instead of a buffer shared between threads.
  localtime_r(&seconds, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  time->wYear = static_cast<WORD>(local.tm_year + 1900);
  time->wMonth = static_cast<WORD>(local.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time->wDay = static_cast<WORD>(local.tm_mday);
  time->wHour = static_cast<WORD>(local.tm_hour);
  time->wMinute = static_cast<WORD>(local.tm_min);
  // A leap second may be reported as 60, and is held at 59.
  time->wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
  time->wMilliseconds = static_cast<WORD>(ms);
}

void SetFixedLocalTime(const SYSTEMTIME* time) {
  std::lock_guard<std::mutex> lock(g_localTimeLock);
  g_localTimeFixed = time != nullptr;
  g_fixedLocalTime = time != nullptr ? *time : kVirtualLocalTime;
}
