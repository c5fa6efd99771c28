#include "console/deadline_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace console {

DeadlineTimer::DeadlineTimer() : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "timerfd_create");
}

DeadlineTimer::~DeadlineTimer() { close(fd_); }

void DeadlineTimer::Arm(std::optional<Micros> deadline) {
  // Setting the timer also clears an expiry nobody read.
  itimerspec when{};
  if (deadline) {
    // An all-zero it_value would disarm the timer: a deadline at 0 is one long past.
    const Micros at = *deadline > 0 ? *deadline : 1;
    when.it_value.tv_sec = static_cast<time_t>(at / 1'000'000);
    when.it_value.tv_nsec = static_cast<long>(at % 1'000'000) * 1000;
  }
  timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr);
}

}  // namespace console
