// Waiting for input on a few descriptors until an absolute CLOCK_MONOTONIC deadline: the
// one place the terminal backend blocks.
//
// Two builds, chosen at configure time. On Linux a timerfd fires on the deadline itself
// (a poll's own timeout may end up to 0.1 % of its length late, to batch wake-ups) and
// ppoll waits on it with the descriptors. Everywhere else, and on Linux with
// CONSOLE_POSIX_ONLY, pselect waits with what is left of the deadline, computed afresh at
// every call: a wait that ends early is simply made again, so delays never drift.
#pragma once

#include <poll.h>
#include <time.h>

#include <cstddef>
#include <optional>

#include "console/clock.h"

namespace console {

class InputWait {
 public:
  // The most descriptors one wait takes.
  static constexpr std::size_t kMaxDescriptors = 4;

  InputWait();  // throws std::system_error when no timer can be had
  ~InputWait();
  InputWait(const InputWait&) = delete;
  InputWait& operator=(const InputWait&) = delete;

  // Waits until one of `fds` (at most kMaxDescriptors, each polled for POLLIN) is
  // readable, or `deadline` has come (nullopt: no deadline; one already past only looks).
  // Sets their revents; returns how many are ready, 0 at the deadline, or -1 with errno
  // (EINTR when a signal came).
  int Wait(pollfd* fds, std::size_t count, std::optional<Micros> deadline);

 private:
  int timer_fd_ = -1;  // the timerfd build's timer
};

// CLOCK_MONOTONIC now, in microseconds.
inline Micros MonotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return Micros{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

}  // namespace console
