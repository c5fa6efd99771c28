/*
 * Reads the system's real-time clock and breaks it into local hours, minutes, seconds and whole
 * hundredths.
 */
#include <ctime>

#include "console/clock.h"

namespace console {

TimeOfDay LocalTimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                   static_cast<int>(now.tv_nsec / 10'000'000)};
}

}  // namespace console
