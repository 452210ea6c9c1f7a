// Temporary real-time clock; replaced by the platform core's clock.
#include "platform/Clock.h"

#include <chrono>
#include <thread>

static std::chrono::steady_clock::time_point StartTime() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}

DWORD GetTickCount() {
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - StartTime())
                                .count());
}

DWORD timeGetTime() { return GetTickCount(); }

void Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
