// Taking over the controlling terminal for a program run, and giving it back exactly as
// found: its modes (TerminalModes), the signals (TerminalSignals), and output through a
// writer that never waits forever (TerminalWriter).
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include "console/terminal/terminal_modes.h"
#include "console/terminal/terminal_signals.h"
#include "console/terminal/terminal_writer.h"
#include "console/terminal/undo_steps.h"

namespace console {

// Every setup step pushes its undo; the destructor (or a failed setup) runs them in
// reverse, so the terminal comes back as found on every way out but a SIGKILL.
// A process that is not in the terminal's foreground (a background job, or one stopped and
// then killed) leaves the terminal alone: it was given back at the stop, and touching it
// from there would only stop the process again.
// One session at a time: a second one while the first is active fails to start.
class TerminalSession final : private TerminalSignals::Restorer {
 public:
  // Takes over `in` and `out`, which must be the same terminal. Throws std::system_error
  // when a step fails, after undoing the steps done.
  TerminalSession(int in, int out);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int in() const { return in_; }
  int out() const { return out_; }

  // The signals' flags and wake-up; see TerminalSignals.
  int wake_fd() const { return signals_.wake_fd(); }
  void DrainWakeups() { signals_.DrainWakeups(); }
  bool break_signalled() const { return signals_.break_signalled(); }
  void SignalBreak() { signals_.SignalBreak(); }
  bool TakeResized() { return signals_.TakeResized(); }
  bool TakeContinued() { return signals_.TakeContinued(); }
  void SetChild(pid_t child) { signals_.SetChild(child); }

  // Gives the terminal of the active session back, if there is one, from wherever the
  // process is about to end (a sanitizer's report, say). Async-signal-safe.
  static void RestoreActive() { TerminalSignals::RestoreActive(); }

  std::optional<WindowSize> QueryWindowSize() const { return console::QueryWindowSize(out_); }

  // Raw mode and the start modes again, after the process was stopped and continued.
  void ReEnterRawMode();

  // See TerminalWriter.
  void WriteAll(const std::string& bytes) { writer_.WriteAll(bytes); }
  void SetInputReader(std::function<bool()> read_input) {
    writer_.SetInputReader(std::move(read_input));
  }

  // Whether this process is in the terminal's foreground; see TerminalModes.
  bool InForeground() const { return modes_.InForeground(); }

  // See TerminalModes::TypedAheadAsNewlines.
  std::size_t TypedAheadAsNewlines() const { return modes_.TypedAheadAsNewlines(); }

  // Takes the terminal's answer to a question the session asked as it started (how
  // autowrap was found); returns false for any other reply, which is someone else's.
  bool TakeReply(const TerminalReply& reply) { return modes_.TakeReply(reply); }

 private:
  void StartModes();
  // The terminal as found: termios and modes, when in the foreground. Async-signal-safe,
  // and never blocks for longer than TerminalWriter::kStalledOutputPatience.
  void RestoreFromHandler() const override;

  const int in_;
  const int out_;
  TerminalModes modes_;
  TerminalSignals signals_;
  TerminalWriter writer_;
  // Declared last: destroyed first, so the undo steps still see the members above.
  UndoSteps undo_;
};

}  // namespace console
