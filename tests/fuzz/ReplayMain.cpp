// Replays inputs through a fuzz target without fuzzing: every file named, and every file in
// every folder named, in name order. Built by the ordinary sanitizer build, so CI replays the
// corpora without clang. An input that runs longer than the time limit ends the run. One program
// holds every target; the first argument names the one to run.
//
//   fuzz_replay <target> [-timeout=<seconds>] <file or folder>...
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/fuzz/ReplayTargets.h"

namespace {

char s_current[4096] = "";

void OnAlarm(int) {
  const char text[] = "replay: input ran past its time limit: ";
  (void)!write(2, text, sizeof text - 1);
  (void)!write(2, s_current, std::strlen(s_current));
  (void)!write(2, "\n", 1);
  _exit(70);
}

}  // namespace

int main(int argc, char** argv) {
  const CReplayTarget* target = nullptr;
  for (std::size_t i = 0; argc > 1 && i < kReplayTargetCount; ++i)
    if (std::strcmp(kReplayTargets[i].name, argv[1]) == 0) target = &kReplayTargets[i];
  if (target == nullptr) {
    std::fprintf(stderr, "usage: fuzz_replay <target> [-timeout=<seconds>] <file or folder>...\ntargets:");
    for (std::size_t i = 0; i < kReplayTargetCount; ++i) std::fprintf(stderr, " %s", kReplayTargets[i].name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  unsigned timeout = 60;
  std::vector<std::filesystem::path> inputs;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-timeout=", 0) == 0) {
      timeout = static_cast<unsigned>(std::strtoul(arg.c_str() + 9, nullptr, 10));
      continue;
    }
    std::error_code error;
    if (std::filesystem::is_directory(arg, error)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(arg, error)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      inputs.insert(inputs.end(), files.begin(), files.end());
    } else if (std::filesystem::is_regular_file(arg, error)) {
      inputs.emplace_back(arg);
    } else {
      std::fprintf(stderr, "replay: %s: no such file or folder\n", arg.c_str());
      return 2;
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "replay: no inputs\n");
    return 2;
  }
  std::signal(SIGALRM, OnAlarm);
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::snprintf(s_current, sizeof s_current, "%s", path.c_str());
    alarm(timeout);
    target->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    alarm(0);
  }
  std::printf("replayed %zu inputs\n", inputs.size());
  return 0;
}
