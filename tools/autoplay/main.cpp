// tarvas3-autoplay --scenario k --seed s --seasons n [--data dir] [--save-at k] [--save-every k] [--expect wars|battles] [--tally 1]
//                 [--battles n] [--created-rulers k]:
// scenario k is 0..3 ("SceDat1.zd" .. "SceDat4.zd").
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "tools/autoplay/Autoplay.h"

int main(int argc, char** argv) {
  CAutoplayOptions options;
  std::string error;
  if (!ParseAutoplayArguments(argc - 1, argv + 1, options, error)) {
    std::fprintf(stderr, "%s\nusage: %s --scenario 0..3 --seed s --seasons n [--data folder] [--save-at season] [--save-every k] [--expect wars|battles] [--tally 1] [--battles n] [--created-rulers k]\n",
                 error.c_str(), argv[0]);
    return 2;
  }
  std::string output;
  CBattleSummary battles;
  options.battles = &battles;
  u32 events = 0;
  options.eventsFired = &events;
  const int result = RunAutoplay(options, output, error);
  std::fputs(output.c_str(), stdout);
  std::fputs(error.c_str(), stderr);
  // The battles go to the error stream: the season lines stay one a season.
  std::fputs(battles.Line().c_str(), stderr);
  // So are the events fired and the peak resident memory, which differs from run to run.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::fprintf(stderr, "events fired %u\npeak memory %ld KiB\n", events, usage.ru_maxrss);
  return result;
}
