// A timer that a poll can wait on, firing at an absolute CLOCK_MONOTONIC time.
//
// A poll's own timeout is not precise: Linux lets it end up to 0.1 % of its length late
// (0.3 ms of a 300 ms delay) to batch wake-ups. A timerfd fires on its deadline, so waits
// poll on one of these with no timeout of their own.
#pragma once

#include <optional>

#include "console/clock.h"

namespace console {

class DeadlineTimer {
 public:
  DeadlineTimer();  // throws std::system_error when no timer can be had
  ~DeadlineTimer();
  DeadlineTimer(const DeadlineTimer&) = delete;
  DeadlineTimer& operator=(const DeadlineTimer&) = delete;

  // Fires at `deadline` (CLOCK_MONOTONIC microseconds; at once when already past), or
  // never with nullopt. Any earlier firing not yet taken is forgotten.
  void Arm(std::optional<Micros> deadline);
  // Readable once the deadline has come.
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace console
