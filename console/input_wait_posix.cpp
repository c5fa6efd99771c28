// The portable build of InputWait: pselect with what is left of the deadline.
#include <sys/select.h>
#include <time.h>

#include <algorithm>

#include "console/input_wait.h"
#include "console/posix_only.h"  // last: it forbids what the headers above may declare

namespace console {

InputWait::InputWait() = default;
InputWait::~InputWait() = default;

int InputWait::Wait(pollfd* fds, std::size_t count, std::optional<Micros> deadline) {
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
  const int ready = pselect(highest + 1, &readable, nullptr, nullptr, deadline ? &left : nullptr,
                            nullptr);
  if (ready < 0) return ready;
  for (std::size_t i = 0; i < count; ++i) {
    fds[i].revents = FD_ISSET(fds[i].fd, &readable) ? POLLIN : 0;
  }
  return ready;
}

}  // namespace console
