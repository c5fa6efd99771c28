// The Linux build of InputWait: a timerfd armed at the deadline, waited on by ppoll.
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

#include "console/terminal/input_wait.h"

namespace console {

InputWait::InputWait() : timer_fd_(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {
  if (timer_fd_ < 0) throw std::system_error(errno, std::generic_category(), "timerfd_create");
}

InputWait::~InputWait() { close(timer_fd_); }

int InputWait::Wait(pollfd* fds, std::size_t count, std::optional<Micros> deadline) {
  // Setting the timer also clears an expiry nobody read.
  itimerspec when{};
  if (deadline) {
    // An all-zero it_value would disarm the timer: a deadline at 0 is one long past.
    const Micros at = *deadline > 0 ? *deadline : 1;
    when.it_value.tv_sec = static_cast<time_t>(at / 1'000'000);
    when.it_value.tv_nsec = static_cast<long>(at % 1'000'000) * 1000;
  }
  timerfd_settime(timer_fd_, TFD_TIMER_ABSTIME, &when, nullptr);

  pollfd all[kMaxDescriptors + 1];
  for (std::size_t i = 0; i < count; ++i) all[i] = fds[i];
  all[count] = {timer_fd_, POLLIN, 0};
  int ready = ppoll(all, count + 1, nullptr, nullptr);
  if (ready < 0) return ready;
  for (std::size_t i = 0; i < count; ++i) fds[i].revents = all[i].revents;
  if (all[count].revents != 0) --ready;
  return ready;
}

}  // namespace console
