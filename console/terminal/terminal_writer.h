// Output to the terminal through a descriptor of its own, non-blocking, so that no write,
// in a signal handler or after a break, waits forever on a terminal that reads nothing.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "console/clock.h"
#include "console/terminal/undo_steps.h"

namespace console {

class TerminalWriter {
 public:
  // How long writes wait for a terminal that reads no output once the program is ending
  // (after a break, in a handler). Then the rest is given up.
  static constexpr Micros kStalledOutputPatience = 300 * kMicrosPerMilli;

  // Writes to the terminal at `out`, whose input is `in`; `break_signalled` says whether
  // the program is ending on a break.
  TerminalWriter(int in, int out, const std::atomic<bool>& break_signalled);
  TerminalWriter(const TerminalWriter&) = delete;
  TerminalWriter& operator=(const TerminalWriter&) = delete;

  // Opens the descriptor of our own; `undo` gets the step that closes it.
  void Open(UndoSteps& undo);

  // Writes all of `bytes` to the terminal, through partial writes and interruptions,
  // waiting while the terminal reads nothing. After a break that wait is bounded by
  // kStalledOutputPatience, and once given up the output is dropped from then on.
  // Throws std::system_error when the terminal is gone.
  void WriteAll(const std::string& bytes);

  // Writes `bytes`, waiting no longer than kStalledOutputPatience for room; for the last
  // words from a handler or an undo step. Async-signal-safe.
  void WriteLast(std::string_view bytes) const;

  // Whether output was given up after a break.
  bool abandoned() const { return output_abandoned_; }

  // What reads the terminal's input when it has bytes while a write waits for room (so a
  // Ctrl-C that arrives as a byte still breaks); it returns false once input has ended.
  // Empty: input is left alone while writing.
  void SetInputReader(std::function<bool()> read_input) { read_input_ = std::move(read_input); }

 private:
  bool break_signalled() const { return break_signalled_.load(std::memory_order_relaxed); }

  const int in_;
  const int out_;
  const std::atomic<bool>& break_signalled_;
  // Where output goes: a descriptor of our own on the same terminal, non-blocking (its
  // flags are ours alone, unlike `out_`'s, which the shell shares); `out_` itself when the
  // terminal has no name to open it by.
  int write_fd_ = -1;
  bool write_fd_blocks_ = true;
  // Set once output was given up after a break.
  bool output_abandoned_ = false;
  std::function<bool()> read_input_;
};

}  // namespace console
