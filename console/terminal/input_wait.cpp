// InputWait: pselect with what is left of the deadline.
#include "console/terminal/input_wait.h"

#include <sys/select.h>
#include <time.h>  // NOLINT(modernize-deprecated-headers): POSIX's, for clock_gettime
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/terminal/posix_only.h"  // last: it forbids what the headers above may declare

namespace console {

namespace {

// How far before the deadline the select stops. A select's timeout may end late by a
// share of its length (Linux: 0.1 %, 0.3 ms of a 300 ms delay); the last stretch is slept
// to the deadline itself instead, where only the timer's own slack (tens of microseconds)
// is added. It is longer than the select's lateness can be, so that never passes the
// deadline.
Micros FinalStretch(Micros remaining) { return std::max<Micros>(2'000, remaining / 500); }

void SleepTo(Micros deadline) {
#if defined(_POSIX_TIMERS) && _POSIX_TIMERS > 0 && !defined(__APPLE__)
  timespec at{};
  at.tv_sec = static_cast<time_t>(deadline / 1'000'000);
  at.tv_nsec = static_cast<long>(deadline % 1'000'000) * 1000;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
#else
  // macOS has no clock_nanosleep: the same, relative.
  for (Micros left = deadline - MonotonicMicros(); left > 0; left = deadline - MonotonicMicros()) {
    timespec span{static_cast<time_t>(left / 1'000'000),
                  static_cast<long>(left % 1'000'000) * 1000};
    nanosleep(&span, nullptr);
  }
#endif
}

}  // namespace

int InputWait::Wait(pollfd* fds, std::size_t count, std::optional<Micros> deadline) {
  if (deadline) {
    const Micros remaining = *deadline - MonotonicMicros();
    if (remaining > 0 && remaining <= FinalStretch(remaining)) {
      // Keys that come meanwhile wait the few milliseconds in the terminal's buffer.
      SleepTo(*deadline);
      deadline = MonotonicMicros();  // then only look
    } else if (remaining > 0) {
      deadline = *deadline - FinalStretch(remaining);
    }
  }
  fd_set readable;
  FD_ZERO(&readable);
  int highest = -1;
  for (std::size_t i = 0; i < count; ++i) {
    FD_SET(fds[i].fd, &readable);
    highest = std::max(highest, fds[i].fd);
  }
  timespec left{};
  if (deadline) {
    const Micros remaining = std::max<Micros>(*deadline - MonotonicMicros(), 0);
    left.tv_sec = static_cast<time_t>(remaining / 1'000'000);
    left.tv_nsec = static_cast<long>(remaining % 1'000'000) * 1000;
  }
  const int ready =
      pselect(highest + 1, &readable, nullptr, nullptr, deadline ? &left : nullptr, nullptr);
  if (ready < 0) return ready;
  for (std::size_t i = 0; i < count; ++i) {
    fds[i].revents = FD_ISSET(fds[i].fd, &readable) ? POLLIN : 0;
  }
  return ready;
}

}  // namespace console
