// What the terminal's input stream carries once decoded: keys as the PC keyboard gives
// them, the break, and the terminal's answers to questions the backend asked.
// An answer is never a key, however it was split across reads.
#pragma once

#include <cstdint>
#include <variant>

#include "console/key_event.h"

namespace console {

struct TerminalReply {
  enum class Kind : std::uint8_t {
    kCursorPosition,  // CPR: `first` the row, `second` the column
    kMode,            // DECRQM answer: `first` the private mode, `second` its state
    kRepeat,          // XTGETTCAP answer that the terminal has REP (`rep`)
  };
  Kind kind = Kind::kCursorPosition;
  int first = 0;
  int second = 0;
  bool operator==(const TerminalReply&) const = default;
};

// The states a DECRQM answer gives a mode.
namespace mode_state {
inline constexpr int kUnknown = 0;
inline constexpr int kSet = 1;
inline constexpr int kReset = 2;
inline constexpr int kPermanentlySet = 3;
inline constexpr int kPermanentlyReset = 4;
}  // namespace mode_state

using InputEvent = std::variant<KeyEvent, BreakEvent, TerminalReply>;

// A keyboard's event as one of the input stream's.
inline InputEvent AsInput(const KeyboardEvent& event) {
  return std::visit([](const auto& e) -> InputEvent { return e; }, event);
}

}  // namespace console
