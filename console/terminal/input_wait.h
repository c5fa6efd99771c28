// Waiting for input on a few descriptors until an absolute CLOCK_MONOTONIC deadline: the
// one place the terminal backend blocks.
//
// pselect waits with what is left of the deadline, computed afresh at every call: a wait
// that ends early is simply made again, so delays never drift. The same plain POSIX calls
// on every system: Linux's timerfd and ppoll measured no better.
#pragma once

#include <poll.h>
#include <time.h>  // NOLINT(modernize-deprecated-headers): POSIX's, for clock_gettime

#include <cstddef>
#include <optional>

#include "console/clock.h"

namespace console {

class InputWait {
 public:
  // The most descriptors one wait takes.
  static constexpr std::size_t kMaxDescriptors = 4;

  // Waits until one of `fds` (at most kMaxDescriptors, each polled for POLLIN) is
  // readable, or `deadline` has come (nullopt: no deadline; one already past only looks).
  // Sets their revents; returns how many are ready, 0 at the deadline, or -1 with errno
  // (EINTR when a signal came).
  int Wait(pollfd* fds, std::size_t count, std::optional<Micros> deadline);
};

// CLOCK_MONOTONIC now, in microseconds.
inline Micros MonotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return Micros{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

}  // namespace console
