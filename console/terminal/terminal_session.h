// Taking over the controlling terminal for a program run, and giving it back exactly as
// found: termios, modes, signal handlers, the wake-up pipe.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/clock.h"

namespace console {

// Every setup step pushes its undo; the destructor (or a failed setup) runs them in
// reverse, so the terminal comes back as found on every way out but a SIGKILL.
// Signals, each handler using only async-signal-safe calls:
// - every signal whose default action ends the process (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,
//   SIGALRM, SIGPIPE, the crash signals, ...) restores the terminal and then ends the
//   process as it would have, core dump included;
// - SIGTSTP (sent from outside: the terminal's suspend key is off, Ctrl-Z is a key)
//   restores the terminal and stops the process; SIGCONT, SIGWINCH and SIGINT (also
//   Ctrl-C on the controlling terminal, however SIGINT was inherited) only set a flag and
//   wake whoever waits on wake_fd(): re-entering raw mode, redrawing and ending on a break
//   happen outside the handlers;
// - a signal that cannot be handled (valgrind keeps one for itself) is left as it is.
// A process that is not in the terminal's foreground (a background job, or one stopped and
// then killed) leaves the terminal alone: it was given back at the stop, and touching it
// from there would only stop the process again.
// Output goes through a descriptor of its own, non-blocking, so that no write, in a
// handler or after a break, waits forever on a terminal that reads nothing.
// One session at a time: a second one while the first is active fails to start.
class TerminalSession {
 public:
  struct WindowSize {
    int rows;
    int columns;
  };

  // How long writes wait for a terminal that reads no output once the program is ending
  // (after a break, in a handler). Then the rest is given up; the modes still come back.
  static constexpr Micros kStalledOutputPatience = 300 * kMicrosPerMilli;

  // Takes over `in` and `out`, which must be the same terminal. Throws std::system_error
  // when a step fails, after undoing the steps done.
  TerminalSession(int in, int out);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int in() const { return in_; }
  int out() const { return out_; }
  // Readable after a signal the main loop must see; DrainWakeups empties it.
  int wake_fd() const { return wake_read_; }
  void DrainWakeups();

  bool break_signalled() const { return break_signalled_.load(std::memory_order_relaxed); }
  void SignalBreak() { break_signalled_.store(true, std::memory_order_relaxed); }

  // Whether a SIGWINCH / SIGCONT has come since the last call. Cost no system call.
  bool TakeResized() { return resized_.exchange(false, std::memory_order_relaxed); }
  bool TakeContinued() { return continued_.exchange(false, std::memory_order_relaxed); }

  // The child process a guarded call runs in (0: none), ended with the program when a
  // signal ends it.
  void SetChild(pid_t child) { child_.store(child, std::memory_order_relaxed); }

  // Gives the terminal of the active session back, if there is one, from wherever the
  // process is about to end (a sanitizer's report, say). Async-signal-safe.
  static void RestoreActive();

  // The terminal's size, or nullopt when it does not say (a size of 0 x 0 included).
  std::optional<WindowSize> QueryWindowSize() const;

  // Raw mode and the start modes again, after the process was stopped and continued.
  void ReEnterRawMode();

  // Writes all of `bytes` to the terminal, through partial writes and interruptions,
  // waiting while the terminal reads nothing. After a break that wait is bounded by
  // kStalledOutputPatience, and once given up the output is dropped from then on.
  // Throws std::system_error when the terminal is gone.
  void WriteAll(const std::string& bytes);

  // What reads the terminal's input when it has bytes while a write waits for room (so a
  // Ctrl-C that arrives as a byte still breaks); it returns false once input has ended.
  // Empty: input is left alone while writing.
  void SetInputReader(std::function<bool()> read_input) { read_input_ = std::move(read_input); }

  // What the terminal said autowrap was when the program started (it is turned off for
  // the run): what the restore puts back. Unanswered, autowrap is taken to have been on.
  void SetAutowrapFound(bool on) { autowrap_found_off_.store(!on, std::memory_order_relaxed); }

  // The modes set at the start, and what puts them back (also written by signal handlers).
  static constexpr char kStartModes[] = "\x1b[?7l";           // autowrap off
  static constexpr char kRestoreModes[] = "\x1b[0m\x1b[?7h";  // SGR 0, autowrap on
  static constexpr char kRestoreModesWrapOff[] = "\x1b[0m";   // SGR 0, autowrap left off

 private:
  class Undo {
   public:
    void Push(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void RunAll() noexcept;
    ~Undo() { RunAll(); }

   private:
    std::vector<std::function<void()>> steps_;
  };

  void OpenOutput();
  void MakeWakePipe();
  void MakeSignalStack();
  void InstallSignalHandlers();
  // Whether a signal found ignored stays ignored (nohup, a background job).
  enum class KeepIgnored : bool { kNo, kYes };
  void Handle(int signal, void (*handler)(int), KeepIgnored keep_ignored = KeepIgnored::kYes);
  void EnterRawMode();
  // raw_, from the modes as found and whether this process is the terminal's foreground.
  const termios& MakeRaw();
  void StartModes();

  // Sets one of the flags below and wakes the main loop; async-signal-safe.
  static void RaiseFlag(std::atomic<bool> TerminalSession::*flag);
  static void OnInterrupt(int signal);
  static void OnResize(int signal);
  static void OnContinue(int signal);
  static void OnTermination(int signal);
  static void OnStop(int signal);
  // The terminal as found: termios and modes. Async-signal-safe, and never blocks for
  // longer than kStalledOutputPatience.
  void RestoreFromHandler() const;
  void WriteRestoreModes() const;
  bool InForeground() const;
  void Wake() const;

  const int in_;
  const int out_;
  // Where output goes: a descriptor of our own on the same terminal, non-blocking (its
  // flags are ours alone, unlike `out_`'s, which the shell shares); `out_` itself when the
  // terminal has no name to open it by.
  int write_fd_ = -1;
  bool write_fd_blocks_ = true;
  // Set once output was given up after a break.
  bool output_abandoned_ = false;
  std::function<bool()> read_input_;
  termios saved_{};
  termios raw_{};
  int wake_read_ = -1;
  int wake_write_ = -1;
  std::atomic<bool> break_signalled_{false};
  std::atomic<bool> resized_{false};
  std::atomic<bool> continued_{false};
  std::atomic<bool> autowrap_found_off_{false};
  std::atomic<pid_t> child_{0};
  // The stack the handlers run on, so that a crash from a stack overflow can still give
  // the terminal back.
  std::unique_ptr<char[]> signal_stack_;
  // Declared last: destroyed first, so the undo steps still see the members above.
  Undo undo_;
};

}  // namespace console
