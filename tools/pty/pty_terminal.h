// A real program on a pseudo-terminal, its output read by a real terminal emulator
// (libvterm), so end-to-end tests see the screen a user would see and benchmarks can time
// it. Plain POSIX calls and openpty, so it runs on every Unix.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/pty/process_probe.h"

struct VTerm;

namespace e2e {

namespace detail {
// What the emulator tells the harness through its callbacks.
struct EmulatorEvents {
  std::string replies;  // answers to the program's queries, not yet written back
  bool cursor_visible = true;
  bool alt_screen = false;
};
}  // namespace detail

class PtyTerminal {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts `argv` (looked up in PATH like a shell would) on a new pty of `rows` x
  // `columns` with TERM=xterm-256color and LANG=C.UTF-8; its output feeds a libvterm
  // screen of the same size in UTF-8 mode. Throws std::system_error when the pty or the
  // process cannot be made; a program that cannot be executed exits with 127.
  explicit PtyTerminal(std::vector<std::string> argv, int rows = 25, int columns = 80);
  ~PtyTerminal();  // kills the child if it still runs, and reaps it
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // What the user types, written to the master side as is.
  void Send(std::string_view bytes);
  // Holds the emulator's answers to the program's questions back, as a terminal slow to
  // answer does (or one across a network), until ReleaseReplies writes them all.
  void HoldReplies() { replies_held_ = true; }
  void ReleaseReplies();
  // Send, given up when the program takes nothing for `patience` (it has ended, say);
  // whether all of `bytes` went.
  bool TrySend(std::string_view bytes, std::chrono::milliseconds patience);

  // Feeds output into the emulator until `ready` holds or `timeout` passes; returns
  // whether it held. `ready` is checked first, then after every escape sequence fed, so
  // a screen that lasts only until the next sequence (the program's last picture before
  // it restores the terminal, say) is still seen; the screen then stays at the moment
  // `ready` held, and the output after it is fed by the next wait.
  bool WaitUntil(const std::function<bool(const PtyTerminal&)>& ready,
                 std::chrono::milliseconds timeout);
  // Reads and feeds output for `duration`, whatever comes.
  void Drain(std::chrono::milliseconds duration);
  // Waits up to `timeout` for output and feeds what came; whether any did.
  bool ReadOnce(std::chrono::milliseconds timeout);

  // When the child was started, and when the last output was read: the read after which
  // a WaitUntil held, for a benchmark's timing.
  Clock::time_point Started() const { return started_; }
  Clock::time_point LastReadAt() const { return last_read_at_; }
  // When the child was seen to have ended, and the resources it used; set once
  // WaitForExit has returned its exit code.
  Clock::time_point ExitedAt() const { return exited_at_; }
  const rusage& Usage() const { return usage_; }

  // Row `row` (1-based) contains `utf8`.
  bool WaitForText(int row, std::string_view utf8, std::chrono::milliseconds timeout);

  // UTF-8 text of row `row` (1-based), one character per column, blanks as spaces.
  std::string Row(int row) const;
  // `count` cells of row `row` from column `column` (all 1-based), as in Row.
  std::string Cells(int column, int row, int count) const;
  // All rows joined with '\n', for failure messages.
  std::string Screen() const;
  bool ScreenBlank() const;

  bool Bold(int column, int row) const;
  // Bold, or a foreground from the bright half of the 16-colour palette: the two ways a
  // terminal shows the PC's intensity bit.
  bool Intense(int column, int row) const;
  std::pair<int, int> Cursor() const;  // 1-based column, row
  std::pair<int, int> Size() const;    // rows, columns
  bool CursorVisible() const;
  bool AltScreen() const;

  // Exit code of the child (128 + signal number when a signal ended it), or nullopt if it
  // is still running after `timeout`. Keeps reading its output meanwhile; once the child
  // has gone, all of its output has been fed to the emulator.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  void Signal(int sig);
  void Resize(int rows, int columns);  // the pty's window size and the emulator's
  // Closes the master side, as a terminal window closed by its user: the program's input
  // ends and, unless it ignores SIGHUP, the kernel hangs it up. The screen stays as it was
  // last fed; Send no longer works.
  void HangUp();
  // Waits until the child has taken every byte sent to it and sleeps in a poll (for a key,
  // or for a delay to pass), and feeds all it wrote before to the emulator; false if it
  // does not within `timeout`. For a program whose answer to a key depends on when it
  // comes, and for a test that a key did nothing. (Where the kernel does not say where a
  // process sleeps, any interruptible sleep counts: see SleepsWaiting.)
  bool WaitUntilPolling(std::chrono::milliseconds timeout);

  // The slave side's modes before the child started and now. The harness keeps its own
  // descriptor on the slave, so these stay readable after the child has gone.
  termios InitialModes() const { return initial_modes_; }
  termios CurrentModes() const;

  std::string RawOutput() const { return raw_output_; }  // every byte received

  // Stops and restarts the terminal's output, as XOFF does: the program's writes block
  // (or, without blocking, find no room) until it is restarted.
  void StopOutput();
  void ResumeOutput();

  // The child's peak resident memory so far (VmHWM, in KiB), while it runs; nullopt where
  // the system does not say.
  std::optional<long> PeakMemoryKiB() const { return e2e::PeakMemoryKiB(pid_); }

  pid_t Pid() const { return pid_; }

 private:
  struct VTermDeleter {
    void operator()(VTerm* vt) const;
  };

  // Reads what is available (waiting at most `timeout_ms` for the first byte) into
  // `unfed_`; returns whether anything arrived.
  bool Pump(int timeout_ms);
  // Whether bytes sent to the child wait in the slave's input queue, not yet read.
  bool InputPending() const;
  void DrainOutput();
  // Feeds `unfed_` to the emulator a piece at a time, stopping as soon as `ready` holds.
  bool FeedUntil(const std::function<bool(const PtyTerminal&)>& ready);
  void FeedAll();
  void Received(std::string_view bytes);
  bool Reap(int options);
  void WriteAll(std::string_view bytes);
  void FeedEmulator(std::string_view bytes);

  std::unique_ptr<VTerm, VTermDeleter> vterm_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  Clock::time_point started_;
  Clock::time_point last_read_at_;
  Clock::time_point exited_at_;
  rusage usage_{};
  std::optional<int> exit_code_;
  bool output_stopped_ = false;
  termios initial_modes_{};
  std::string raw_output_;
  std::string unfed_;             // read from the pty, not yet given to the emulator
  std::size_t replies_sent_ = 0;  // bytes of the emulator's answers written to the child
  detail::EmulatorEvents events_;
  bool replies_held_ = false;
};

}  // namespace e2e
