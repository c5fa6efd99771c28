// The signals of a terminal program run, each handler using only async-signal-safe calls:
// - every signal whose default action ends the process (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,
//   SIGALRM, SIGPIPE, the crash signals, ...) gives the terminal back and then ends the
//   process as it would have, core dump included;
// - SIGTSTP (sent from outside: the terminal's suspend key is off, Ctrl-Z is a key)
//   gives the terminal back and stops the process; SIGCONT, SIGWINCH and SIGINT (also
//   Ctrl-C on the controlling terminal, however SIGINT was inherited) only set a flag and
//   wake whoever waits on wake_fd(): re-entering raw mode, redrawing and ending on a break
//   happen outside the handlers;
// - a signal that cannot be handled (valgrind keeps one for itself) is left as it is.
// One set of handlers at a time: a second Install while the first is in place fails.
#pragma once

#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX's, for sigaction
#include <sys/types.h>

#include <atomic>
#include <memory>

#include "console/terminal/undo_steps.h"

namespace console {

class TerminalSignals {
 public:
  // What gives the terminal back from a handler; async-signal-safe.
  class Restorer {
   public:
    virtual void RestoreFromHandler() const = 0;

   protected:
    ~Restorer() = default;
  };

  explicit TerminalSignals(const Restorer& restorer) : restorer_(restorer) {}
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // The wake-up pipe, the handlers' stack and the handlers; `undo` gets the steps that
  // put back what was there. Throws std::system_error, EBUSY when another set is in place.
  void Install(UndoSteps& undo);

  // Readable after a signal the main loop must see; DrainWakeups empties it.
  int wake_fd() const { return wake_read_; }
  void DrainWakeups();

  bool break_signalled() const { return break_signalled_.load(std::memory_order_relaxed); }
  const std::atomic<bool>& break_flag() const { return break_signalled_; }
  void SignalBreak() { break_signalled_.store(true, std::memory_order_relaxed); }

  // Whether a SIGWINCH / SIGCONT has come since the last call. Cost no system call.
  bool TakeResized() { return resized_.exchange(false, std::memory_order_relaxed); }
  bool TakeContinued() { return continued_.exchange(false, std::memory_order_relaxed); }

  // The child process a guarded call runs in (0: none), ended with the program when a
  // signal ends it.
  void SetChild(pid_t child) { child_.store(child, std::memory_order_relaxed); }

  // Gives the terminal back through the installed handlers' restorer, if there is one,
  // from wherever the process is about to end (a sanitizer's report, say).
  // Async-signal-safe.
  static void RestoreActive();

 private:
  void MakeWakePipe(UndoSteps& undo);
  void MakeSignalStack(UndoSteps& undo);
  void InstallHandlers(UndoSteps& undo);
  // Whether a signal found ignored stays ignored (nohup, a background job).
  enum class KeepIgnored : bool { kNo, kYes };
  void Handle(UndoSteps& undo, int signal, void (*handler)(int),
              KeepIgnored keep_ignored = KeepIgnored::kYes);

  // Sets one of the flags below and wakes the main loop; async-signal-safe.
  static void RaiseFlag(std::atomic<bool> TerminalSignals::*flag);
  static void OnInterrupt(int signal);
  static void OnResize(int signal);
  static void OnContinue(int signal);
  static void OnTermination(int signal);
  static void OnStop(int signal);
  void Wake() const;

  const Restorer& restorer_;
  int wake_read_ = -1;
  int wake_write_ = -1;
  std::atomic<bool> break_signalled_{false};
  std::atomic<bool> resized_{false};
  std::atomic<bool> continued_{false};
  std::atomic<pid_t> child_{0};
  // The stack the handlers run on, so that a crash from a stack overflow can still give
  // the terminal back.
  std::unique_ptr<char[]> signal_stack_;
};

}  // namespace console
