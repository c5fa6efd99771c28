/*
 * Time moves only when the program waits or the caller uses SleepUntil: WaitOnce jumps the virtual
 * clock to the next scripted event or deadline through Advance, then delivers the keys now due.
 * Present keeps the shown frame and, when asked, a history stamped with that clock. RunScripted
 * reports a ScriptExhausted as a stall instead of letting it escape.
 */
#include "console/scripted/scripted_backend.h"

#include <algorithm>

#include "console/cp437.h"

namespace console {
namespace {
constexpr Micros kMicrosPerHundredth = 10 * kMicrosPerMilli;
constexpr Micros kMicrosPerDay = Micros{kHundredthsPerDay} * kMicrosPerHundredth;
}  // namespace

ScriptedBackend::ScriptedBackend(TimeOfDay start, std::uint8_t startup_attribute)
    : start_of_day_(Micros{HundredthsSinceMidnight(start)} * kMicrosPerHundredth),
      startup_attribute_(startup_attribute),
      shown_(BlankFrame(startup_attribute)) {}

void ScriptedBackend::KeyAt(std::int64_t ms, KeyEvent key) {
  script_.emplace(ms * kMicrosPerMilli, key);
  last_key_at_ = std::max(last_key_at_, ms * kMicrosPerMilli);
}

void ScriptedBackend::BreakAt(std::int64_t ms) {
  const Micros when = ms * kMicrosPerMilli;
  // Only the earliest break counts, and it is never cleared, so BreakSignalled stays true from
  // that time on.
  if (!break_at_ || when < *break_at_) break_at_ = when;
  last_key_at_ = std::max(last_key_at_, when);
}

void ScriptedBackend::TypeAt(std::int64_t ms, std::string_view cp437) {
  // A multimap keeps equal keys in insertion order, so the text arrives as typed although its
  // bytes share one time.
  for (char c : cp437) KeyAt(ms, KeyEvent::Code(static_cast<std::uint8_t>(c)));
}

std::string FrameTextRow(const Frame& frame, int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    AppendCp437AsUtf8(text, frame.at(column, row).code);
  }
  return text;
}

std::string FrameAttributeRow(const Frame& frame, int row) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  for (int column = 1; column <= kColumns; ++column) {
    const std::uint8_t attribute = frame.at(column, row).attribute;
    // The mask leaves out bit 7: 0x1E gives '*', while 0x0E and 0x8E both give 'E'.
    digits += (attribute & 0x70) != 0 ? '*' : kHex[attribute & 0x0F];
  }
  return digits;
}

std::string ScriptedBackend::TextRow(int row) const { return FrameTextRow(shown_, row); }
std::string ScriptedBackend::AttributeRow(int row) const { return FrameAttributeRow(shown_, row); }

const Frame& ScriptedBackend::FrameAt(std::int64_t ms) const {
  const Micros when = ms * kMicrosPerMilli;
  const Frame* found = nullptr;
  // The clock never runs back, so entries are in time order and the first later one ends the
  // search.
  for (const auto& [time, frame] : history_) {
    if (time > when) break;
    found = &frame;
  }
  static const Frame kBlank = BlankFrame(kDefaultAttribute);
  return found ? *found : kBlank;
}

void ScriptedBackend::Present(const Frame& frame) {
  shown_ = frame;
  if (!record_history_) return;
  // Frames shown at one instant collapse into the last of them; at a new time an unchanged frame
  // adds no entry.
  if (!history_.empty() && history_.back().first == now_) {
    history_.back().second = frame;
  } else if (history_.empty() || history_.back().second != frame) {
    history_.emplace_back(now_, frame);
  }
}

bool ScriptedBackend::KeyDue() const { return !script_.empty() && script_.begin()->first <= now_; }

void ScriptedBackend::Advance(Micros to) {
  // Checked before the clock moves, so the message gives the time reached so far. With the last
  // key at 5000 ms and the default limit, 125000 ms is still allowed.
  if (to > last_key_at_ + idle_limit_) {
    throw ScriptExhausted("the program went on waiting " + std::to_string(idle_limit_ / 1000) +
                          " ms past the script's last key, at virtual time " +
                          std::to_string(now_ / kMicrosPerMilli) + " ms");
  }
  now_ = std::max(now_, to);
}

void ScriptedBackend::WaitOnce(std::optional<Micros> deadline) {
  // A break that has come ends a wait without a deadline at once, as a real backend's
  // wake-up would; a wait with one goes on to its deadline or the next key.
  if (!KeyDue() && !(BreakSignalled() && !deadline)) {
    // A break still to come wakes the wait as a key would.
    std::optional<Micros> next = BreakSignalled() ? std::nullopt : break_at_;
    if (!script_.empty()) {
      next = next ? std::min(*next, script_.begin()->first) : script_.begin()->first;
    }
    if (!next && !deadline) {
      throw ScriptExhausted("the program waits for a key at virtual time " +
                            std::to_string(now_ / kMicrosPerMilli) +
                            " ms, and the script has no more keys");
    }
    // The earliest event wins: with a deadline at 500 ms, a key at 300 and a break at 200, the
    // clock stops at 200 and no key is delivered.
    Advance(deadline && next ? std::min(*deadline, *next) : next ? *next : *deadline);
  }
  while (KeyDue()) {
    Deliver(script_.begin()->second);
    script_.erase(script_.begin());
  }
}

TimeOfDay ScriptedBackend::ReadTimeOfDay() {
  // Wraps at midnight: a start of 23:59:59.50 plus one second reads 0:00:00.50.
  const Micros hundredths = ((start_of_day_ + now_) % kMicrosPerDay) / kMicrosPerHundredth;
  return TimeOfDayAt(static_cast<std::int32_t>(hundredths));
}

bool ScriptedBackend::BreakSignalled() { return break_at_ && *break_at_ <= now_; }

namespace {

// A stall skips RunProgramOn's last Present, so the backend still shows the frame presented before
// it, and exit_code stays -1.
template <class Run>
ScriptedRun RunUntilStalled(const Run& run_program) {
  ScriptedRun run;
  try {
    run.exit_code = run_program();
  } catch (const ScriptExhausted& stalled) {
    run.stall = stalled.what();
  }
  return run;
}

}  // namespace

ScriptedRun RunScripted(ScriptedBackend& backend, RandomSource& random, const ProgramBody& body) {
  return RunUntilStalled([&] { return RunProgram(backend, random, body); });
}

ScriptedRun RunScripted(Console& console, const ProgramBody& body) {
  return RunUntilStalled([&] { return RunProgramOn(console, body); });
}

}  // namespace console
