// A key as the PC keyboard gives it: one code, or an extended key (0, then a scan code);
// and the break, which is no key.
#pragma once

#include <cstdint>
#include <variant>

namespace console {

struct KeyEvent {
  enum class Kind : std::uint8_t {
    kCode,      // one code: an ASCII control code or a code page 437 character
    kExtended,  // read as 0, then `code` (the scan code)
  };
  Kind kind = Kind::kCode;
  std::uint8_t code = 0;

  static constexpr KeyEvent Code(std::uint8_t c) { return {Kind::kCode, c}; }
  static constexpr KeyEvent Extended(std::uint8_t scan) { return {Kind::kExtended, scan}; }
  bool operator==(const KeyEvent&) const = default;
};

// Ctrl-Break (Ctrl-C on a terminal or in a page): an event of its own, never a key. No
// queue holds it; a backend notes it, and the program ends at its next write or read.
struct BreakEvent {
  bool operator==(const BreakEvent&) const = default;
};

// What a keyboard gives: a key, or the break.
using KeyboardEvent = std::variant<KeyEvent, BreakEvent>;

// Scan codes and codes the programs and tests name.
namespace keys {
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
}  // namespace keys

}  // namespace console
