// The terminal's modes for a program run: termios in raw mode, autowrap off; and the
// modes as found, put back at the end (also from a signal handler).
#pragma once

#include <termios.h>

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/terminal/input_event.h"
#include "console/terminal/undo_steps.h"

namespace console {

struct WindowSize {
  int rows;
  int columns;
};

// The size of the terminal at `fd`, or nullopt when it does not say (0 x 0 included).
std::optional<WindowSize> QueryWindowSize(int fd);

class TerminalModes {
 public:
  // The modes set at the start, and what puts them back (also written by signal handlers).
  static constexpr char kStartModes[] = "\x1b[?7l";           // autowrap off
  static constexpr char kRestoreModes[] = "\x1b[0m\x1b[?7h";  // SGR 0, autowrap on
  static constexpr char kRestoreModesWrapOff[] = "\x1b[0m";   // SGR 0, autowrap left off

  // Reads the termios of `in` as found. Throws std::system_error.
  explicit TerminalModes(int in);
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // Raw mode; `undo` gets the step that puts the termios as found back.
  void EnterRaw(UndoSteps& undo);
  // How many bytes typed before raw mode were still unread as it began, when the
  // terminal as found turned the Enter among them (CR) into LF; 0 otherwise.
  std::size_t TypedAheadAsNewlines() const { return typed_ahead_as_newlines_; }
  // Raw mode again, after the process was stopped and continued.
  void ReEnterRaw();

  // Whether this process is in the terminal's foreground; one that is not leaves the
  // terminal alone. Async-signal-safe.
  bool InForeground() const;
  // The termios as found, put back. Async-signal-safe.
  void RestoreTermios() const;
  // The bytes that put the screen modes back as found. Async-signal-safe.
  std::string_view RestoreBytes() const;

  // What sets the start modes: first the question how autowrap was found (asked before
  // it is turned off, so that the answer tells how it was), then the modes.
  static std::string StartBytes();
  // Takes the terminal's answer to that question, and returns whether `reply` was it.
  // The restore then puts autowrap back as the answer said; unanswered, autowrap is taken
  // to have been on.
  bool TakeReply(const TerminalReply& reply);

 private:
  // raw_, from the modes as found and whether this process is the terminal's foreground.
  const termios& MakeRaw();

  const int in_;
  termios saved_{};
  termios raw_{};
  std::atomic<bool> autowrap_found_off_{false};
  std::size_t typed_ahead_as_newlines_ = 0;
};

}  // namespace console
