// What the terminal's setup does with a system call that fails or is interrupted.
#pragma once

#include <cerrno>
#include <system_error>

namespace console {

[[noreturn]] inline void FailSystemCall(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// A terminal call that a signal may interrupt (a continue after a stop, say), made again
// until it is not interrupted.
template <class Call>
int Retried(Call call) {
  int result;
  do {
    result = call();
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace console
