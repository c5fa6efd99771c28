#include "console/terminal/terminal_writer.h"

#include <fcntl.h>
#include <limits.h>  // NOLINT(modernize-deprecated-headers): POSIX's, for PATH_MAX
#include <sys/select.h>
#include <time.h>  // NOLINT(modernize-deprecated-headers): POSIX's, for clock_gettime
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "console/terminal/input_wait.h"
#include "console/terminal/system_call.h"

#include "console/terminal/posix_only.h"  // last: it forbids what the headers above may declare

namespace console {
namespace {

// What a wait for room to write saw.
struct RoomWait {
  bool in_time = true;       // false once the deadline had passed
  bool input_ready = false;  // `input` (when watched) has bytes to read
};

// Waits a little for room to write on `fd`, and for input on `input` (-1: none); nullopt
// deadline: none. select, not poll: macOS's poll does not take terminal devices.
// Async-signal-safe.
RoomWait WaitForRoom(int fd, std::optional<Micros> deadline, int input = -1) {
  constexpr Micros kSlice = 50 * kMicrosPerMilli;
  Micros wait = kSlice;
  if (deadline) {
    const Micros left = *deadline - MonotonicMicros();
    if (left <= 0) return {.in_time = false};
    wait = std::min(wait, left);
  }
  timeval timeout{static_cast<time_t>(wait / 1'000'000),
                  static_cast<suseconds_t>(wait % 1'000'000)};
  if (fd >= FD_SETSIZE || input >= FD_SETSIZE) {
    // A descriptor select cannot take: wait the slice out, then try the write again.
    select(0, nullptr, nullptr, nullptr, &timeout);
    return {};
  }
  fd_set writable;
  fd_set readable;
  FD_ZERO(&writable);
  FD_ZERO(&readable);
  FD_SET(fd, &writable);
  if (input >= 0) FD_SET(input, &readable);
  if (select(std::max(fd, input) + 1, &readable, &writable, nullptr, &timeout) <= 0) return {};
  return {.input_ready = input >= 0 && FD_ISSET(input, &readable)};
}

// Writes `bytes` to the non-blocking `fd`, waiting for room until `deadline`; gives the
// rest up then, or when the terminal is gone. Async-signal-safe.
void WriteBounded(int fd, const char* bytes, std::size_t size, Micros deadline) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    // Two branches go on alike: an interrupted write at once, a full one once its
    // condition has waited for room.
    // NOLINTBEGIN(bugprone-branch-clone)
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
               WaitForRoom(fd, deadline).in_time) {
      continue;
    } else {
      return;
    }
    // NOLINTEND(bugprone-branch-clone)
  }
}

}  // namespace

TerminalWriter::TerminalWriter(int in, int out, const std::atomic<bool>& break_signalled)
    : in_(in), out_(out), break_signalled_(break_signalled), write_fd_(out) {}

void TerminalWriter::Open(UndoSteps& undo) {
  write_fd_ = out_;
  char name[PATH_MAX];
  if (ttyname_r(out_, name, sizeof name) != 0) return;
  const int fd = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  write_fd_ = fd;
  write_fd_blocks_ = false;
  undo.Push([fd] { close(fd); });
}

void TerminalWriter::WriteAll(const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  std::optional<Micros> give_up_at;
  while (size > 0 && !output_abandoned_) {
    const ssize_t n = write(write_fd_, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR && !break_signalled()) continue;
    if (n == 0) errno = EIO;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      FailSystemCall("write to terminal");
    }
    // The terminal reads nothing. That is waited for, but a break must still end the
    // program: from then on the wait has a limit.
    if (break_signalled() && !give_up_at) {
      give_up_at = MonotonicMicros() + kStalledOutputPatience;
    }
    // A blocking descriptor cannot wait with a limit: a break that interrupts it ends the
    // output at once.
    if (write_fd_blocks_) {
      if (break_signalled()) output_abandoned_ = true;
      continue;
    }
    // Input is read meanwhile: where Ctrl-C is not a signal it is a byte, and the break
    // must be seen while the terminal reads nothing.
    const RoomWait room = WaitForRoom(write_fd_, give_up_at, read_input_ ? in_ : -1);
    if (!room.in_time) output_abandoned_ = true;
    if (room.input_ready && !read_input_()) read_input_ = nullptr;
  }
}

void TerminalWriter::WriteLast(std::string_view bytes) const {
  // A descriptor the shell shares is made non-blocking only for this write.
  const int flags = write_fd_blocks_ ? fcntl(write_fd_, F_GETFL) : -1;
  if (flags != -1) fcntl(write_fd_, F_SETFL, flags | O_NONBLOCK);
  WriteBounded(write_fd_, bytes.data(), bytes.size(), MonotonicMicros() + kStalledOutputPatience);
  if (flags != -1) fcntl(write_fd_, F_SETFL, flags);
}

}  // namespace console
