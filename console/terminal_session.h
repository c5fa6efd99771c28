// Taking over the controlling terminal for a program run, and giving it back exactly as
// found: termios, modes, signal handlers, the wake-up pipe.
#pragma once

#include <signal.h>
#include <termios.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace console {

// Every setup step pushes its undo; the destructor (or a failed setup) runs them in
// reverse, so the terminal comes back as found on every way out but a SIGKILL.
// Signals, each handler using only async-signal-safe calls:
// - SIGTERM, SIGHUP, SIGQUIT and the crash signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
//   SIGILL) restore the terminal and then end the process as they would have, core dump
//   included;
// - SIGTSTP restores the terminal and stops the process; SIGCONT, SIGWINCH and SIGINT only
//   set a flag and wake whoever waits on wake_fd(): re-entering raw mode, redrawing and
//   ending on a break happen outside the handlers.
// One session at a time: a second one while the first is active fails to start.
class TerminalSession {
 public:
  struct WindowSize {
    int rows;
    int columns;
  };

  // Takes over `in` and `out`, which must be the same terminal. Throws std::system_error
  // when a step fails, after undoing the steps done.
  TerminalSession(int in, int out);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int in() const { return in_; }
  int out() const { return out_; }
  // Readable after a SIGINT; DrainWakeups empties it.
  int wake_fd() const { return wake_read_; }
  void DrainWakeups();

  bool break_signalled() const { return break_signalled_.load(std::memory_order_relaxed); }
  void SignalBreak() { break_signalled_.store(true, std::memory_order_relaxed); }

  // Whether a SIGWINCH / SIGCONT has come since the last call. Cost no system call.
  bool TakeResized() { return resized_.exchange(false, std::memory_order_relaxed); }
  bool TakeContinued() { return continued_.exchange(false, std::memory_order_relaxed); }

  // The terminal's size, or nullopt when it does not say (a size of 0 x 0 included).
  std::optional<WindowSize> QueryWindowSize() const;

  // Raw mode and the start modes again, after the process was stopped and continued.
  void ReEnterRawMode();

  // Writes all of `bytes` to the terminal, through partial writes and interruptions.
  // Throws std::system_error when the terminal is gone.
  void WriteAll(const std::string& bytes) const;

  // The modes set at the start, and what puts them back (also written by signal handlers).
  static constexpr char kStartModes[] = "\x1b[?7l";               // autowrap off
  static constexpr char kRestoreModes[] = "\x1b[0m\x1b[?7h\x1b[?25h";  // SGR 0, autowrap, cursor

 private:
  class Undo {
   public:
    void Push(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void RunAll() noexcept;
    ~Undo() { RunAll(); }

   private:
    std::vector<std::function<void()>> steps_;
  };

  void MakeWakePipe();
  void MakeSignalStack();
  void InstallSignalHandlers();
  void EnterRawMode();
  void StartModes();
  void SharpenTimers();

  // Sets one of the flags below and wakes the main loop; async-signal-safe.
  static void RaiseFlag(std::atomic<bool> TerminalSession::*flag);
  static void OnInterrupt(int signal);
  static void OnResize(int signal);
  static void OnContinue(int signal);
  static void OnTermination(int signal);
  static void OnStop(int signal);
  // The terminal as found: termios and modes. Async-signal-safe.
  void RestoreFromHandler() const;
  void Wake() const;

  const int in_;
  const int out_;
  termios saved_{};
  termios raw_{};
  int wake_read_ = -1;
  int wake_write_ = -1;
  std::atomic<bool> break_signalled_{false};
  std::atomic<bool> resized_{false};
  std::atomic<bool> continued_{false};
  // The stack the handlers run on, so that a crash from a stack overflow can still give
  // the terminal back.
  std::unique_ptr<char[]> signal_stack_;
  // Declared last: destroyed first, so the undo steps still see the members above.
  Undo undo_;
};

}  // namespace console
