// A backend on a virtual clock: keys scheduled at virtual times, and the screen kept as the
// program last showed it. Nothing here sleeps, so a program's whole run takes no real time:
// the tests, the benchmarks and the documentation's pictures run the programs on it, and so
// does the web build, which takes the first frame a page is built with from such a run.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/program.h"

namespace console {

// Thrown when the program waits for a key the script does not have.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptedBackend final : public Backend {
 public:
  // How long the program may go on without a key (polling a turning bar, say) after the
  // script's last key before the run is called stalled.
  static constexpr std::int64_t kDefaultIdleLimitMs = 120'000;

  explicit ScriptedBackend(TimeOfDay start = {12, 0, 0, 0},
                           std::uint8_t startup_attribute = kDefaultAttribute);

  // The script. Times are virtual milliseconds from the start; keys at one time arrive in
  // the order they were added.
  void KeyAt(std::int64_t ms, KeyEvent key);
  // Each byte of `cp437` as a one-code key at `ms`.
  void TypeAt(std::int64_t ms, std::string_view cp437);
  // Ctrl-Break at `ms`. Like the PC's break interrupt it is seen at once, by the next
  // write as well as by the next key read.
  void BreakAt(std::int64_t ms);
  void SetIdleLimitMs(std::int64_t ms) { idle_limit_ = ms * kMicrosPerMilli; }
  // Keeps every frame shown, for FrameAt and history(); off unless a test asks.
  void RecordHistory() { record_history_ = true; }

  // What the program last showed.
  const Frame& shown() const { return shown_; }
  // Row `row` (1..25) of the shown screen as UTF-8 text, all 80 cells.
  std::string TextRow(int row) const;
  // Row `row` as one hex digit of each cell's attribute's foreground nibble, or '*' for a
  // cell whose background is not black.
  std::string AttributeRow(int row) const;
  // Every frame shown, with the virtual time it was shown at (with RecordHistory).
  const std::vector<std::pair<Micros, Frame>>& history() const { return history_; }
  // The frame shown last at or before virtual millisecond `ms`.
  const Frame& FrameAt(std::int64_t ms) const;
  std::int64_t NowMs() const { return now_ / kMicrosPerMilli; }

  // Puts the virtual clock forward to `deadline`, as a computation that takes that long
  // would; keys due meanwhile are delivered at the next wait.
  void SleepUntil(Micros deadline) { Advance(deadline); }

  void Present(const Frame& frame) override;
  void WaitOnce(std::optional<Micros> deadline) override;
  Micros Now() override { return now_; }
  TimeOfDay ReadTimeOfDay() override;
  bool BreakSignalled() override;
  std::uint8_t StartupAttribute() override { return startup_attribute_; }

 private:
  void Advance(Micros to);
  bool KeyDue() const;

  Micros now_ = 0;
  Micros start_of_day_;
  std::uint8_t startup_attribute_;
  std::multimap<Micros, KeyEvent> script_;
  std::optional<Micros> break_at_;
  Micros last_key_at_ = 0;
  Micros idle_limit_ = kDefaultIdleLimitMs * kMicrosPerMilli;
  bool record_history_ = false;
  Frame shown_;
  std::vector<std::pair<Micros, Frame>> history_;
};

// Frames as text for comparisons: rows of UTF-8 text and of attribute digits.
std::string FrameTextRow(const Frame& frame, int row);
std::string FrameAttributeRow(const Frame& frame, int row);

// How a scripted run ended.
struct ScriptedRun {
  int exit_code = -1;  // the program's exit code, or -1 when it stalled
  std::string stall;   // why it stalled: it waited for a key the script lacks
  bool ended() const { return exit_code >= 0; }
};

// Runs `body` over `backend` to its end or until it waits for a key the script lacks.
ScriptedRun RunScripted(ScriptedBackend& backend, RandomSource& random, const ProgramBody& body);
// The same on a console the caller made over a scripted backend.
ScriptedRun RunScripted(Console& console, const ProgramBody& body);

}  // namespace console
