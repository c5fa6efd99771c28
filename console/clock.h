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

// The wall clock in the local time zone, as the terminal backend reads it.
TimeOfDay LocalTimeOfDay();

// The BIOS count starts again from 0 at midnight, so a span read across it comes out
// this much short.
inline constexpr std::int32_t kHundredthsPerDay = 24 * 60 * 60 * 100;

// The single number a program times with and seeds from.
constexpr std::int32_t HundredthsSinceMidnight(const TimeOfDay& t) {
  return ((std::int32_t{t.hours} * 60 + t.minutes) * 60 + t.seconds) * 100 + t.hundredths;
}

// The reading at `hundredths` (0 <= hundredths < kHundredthsPerDay) since midnight.
constexpr TimeOfDay TimeOfDayAt(std::int32_t hundredths) {
  return TimeOfDay{hundredths / 360000, hundredths / 6000 % 60, hundredths / 100 % 60,
                   hundredths % 100};
}

}  // namespace console
