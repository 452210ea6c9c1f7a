// The fuzz targets the replay program holds: each target's entry under its own name, in a table
// that the build generates from tests/fuzz/targets/.
#pragma once
#include <cstddef>
#include <cstdint>

struct CReplayTarget {
  const char* name;
  int (*run)(const std::uint8_t* data, std::size_t size);
};

extern const CReplayTarget kReplayTargets[];
extern const std::size_t kReplayTargetCount;
