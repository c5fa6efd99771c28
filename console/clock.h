// Time as the console counts it.
#pragma once

#include <cstdint>

namespace console {

// Microseconds on a monotonic clock; only differences mean anything.
using Micros = std::int64_t;
inline constexpr Micros kMicrosPerMilli = 1000;

// The wall clock as a PC's BIOS reports it.
struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
  bool operator==(const TimeOfDay&) const = default;
};

}  // namespace console
