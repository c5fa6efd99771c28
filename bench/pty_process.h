// A lean pseudo-terminal driver for timing the real programs: output is read as it comes
// with the monotonic time of each read, and also fed to a libvterm screen so a wait can
// ask what the terminal shows.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;

namespace bench {

using Clock = std::chrono::steady_clock;

class PtyProcess {
 public:
  // Starts `argv[0]` on a new 80 x 25 pty with TERM=xterm-256color and LANG=C.UTF-8.
  explicit PtyProcess(const std::vector<std::string>& argv);
  ~PtyProcess();  // kills the child if it still runs
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  // When fork was called: the start of the child's life as the bench sees it.
  Clock::time_point started() const { return started_; }

  void Send(std::string_view bytes);
  // Send, given up when the program takes nothing for `patience` (it has ended, say);
  // whether all of `bytes` went.
  bool TrySend(std::string_view bytes, std::chrono::milliseconds patience);

  // Waits up to `timeout` for output; reads what is there and feeds it to the screen.
  // Returns the time the read returned, or nothing when no output came.
  std::optional<Clock::time_point> ReadOnce(std::chrono::microseconds timeout);
  // Reads until `ready` holds for the screen (checked after every read) or `timeout`;
  // returns the time of the read after which it held.
  std::optional<Clock::time_point> WaitFor(const std::function<bool(const PtyProcess&)>& ready,
                                           std::chrono::milliseconds timeout);
  std::optional<Clock::time_point> WaitForText(int row, std::string_view utf8,
                                               std::chrono::milliseconds timeout);
  // Reads and throws away output for `duration`.
  void Drain(std::chrono::milliseconds duration);

  // UTF-8 text of screen row `row` (1-based), all 80 cells.
  std::string Row(int row) const;

  // CPU time the child has used so far, in microseconds.
  double CpuMicros() const;

  // The child's own peak resident set so far (VmHWM), in MiB: read while it still runs,
  // so it is the started program's figure, not that of the process forkpty made.
  double PeakResidentMiB() const;

  // Waits for the child to end while reading its output; its resource use, or nothing on
  // timeout. The time it was seen to end is in ended().
  std::optional<rusage> WaitForExit(std::chrono::milliseconds timeout);
  Clock::time_point ended() const { return ended_; }

 private:
  bool TrySendNonBlocking(std::string_view bytes, std::chrono::milliseconds patience);
  struct VTermDeleter {
    void operator()(VTerm* vt) const;
  };

  std::unique_ptr<VTerm, VTermDeleter> vterm_;
  int master_ = -1;
  int pidfd_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  Clock::time_point started_;
  Clock::time_point ended_;
};

}  // namespace bench
