#include "tests/journeys/terminal_keys.h"

#include <array>
#include <cctype>
#include <utility>

#include "tools/journeys/journey.h"

namespace journeys {
namespace {

// xterm's keys: the letter or number that ends a CSI or SS3 sequence for the key, and
// whether a modifier turns its SS3 into a CSI 1;m form (F1..F4) or adds ;m to a CSI n~.
struct Sequence {
  std::string_view name;
  std::string_view plain;   // sent without modifiers
  std::string_view prefix;  // with modifier m: prefix + m + suffix
  std::string_view suffix;
};

constexpr std::array kSequences = {
    Sequence{"ArrowUp", "\x1b[A", "\x1b[1;", "A"},
    Sequence{"ArrowDown", "\x1b[B", "\x1b[1;", "B"},
    Sequence{"ArrowRight", "\x1b[C", "\x1b[1;", "C"},
    Sequence{"ArrowLeft", "\x1b[D", "\x1b[1;", "D"},
    Sequence{"Home", "\x1b[H", "\x1b[1;", "H"},
    Sequence{"End", "\x1b[F", "\x1b[1;", "F"},
    Sequence{"Insert", "\x1b[2~", "\x1b[2;", "~"},
    Sequence{"Delete", "\x1b[3~", "\x1b[3;", "~"},
    Sequence{"PageUp", "\x1b[5~", "\x1b[5;", "~"},
    Sequence{"PageDown", "\x1b[6~", "\x1b[6;", "~"},
    Sequence{"F1", "\x1bOP", "\x1b[1;", "P"},
    Sequence{"F2", "\x1bOQ", "\x1b[1;", "Q"},
    Sequence{"F3", "\x1bOR", "\x1b[1;", "R"},
    Sequence{"F4", "\x1bOS", "\x1b[1;", "S"},
    Sequence{"F5", "\x1b[15~", "\x1b[15;", "~"},
    Sequence{"F6", "\x1b[17~", "\x1b[17;", "~"},
    Sequence{"F7", "\x1b[18~", "\x1b[18;", "~"},
    Sequence{"F8", "\x1b[19~", "\x1b[19;", "~"},
    Sequence{"F9", "\x1b[20~", "\x1b[20;", "~"},
    Sequence{"F10", "\x1b[21~", "\x1b[21;", "~"},
    Sequence{"F11", "\x1b[23~", "\x1b[23;", "~"},
    Sequence{"F12", "\x1b[24~", "\x1b[24;", "~"},
};

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kCodes = {
    {{"Enter", "\r"}, {"Escape", "\x1b"}, {"Backspace", "\x7f"}, {"Tab", "\t"}}};

}  // namespace

std::optional<std::string> TerminalBytes(std::string_view name) {
  const KeyName key = SplitKeyName(name);
  const int m = 1 + (key.shift ? 1 : 0) + (key.alt ? 2 : 0) + (key.ctrl ? 4 : 0);
  for (const Sequence& s : kSequences) {
    if (s.name != key.key) continue;
    if (m == 1) return std::string(s.plain);
    return std::string(s.prefix) + std::to_string(m) + std::string(s.suffix);
  }
  std::string bytes;
  for (const auto& [code_name, code] : kCodes) {
    if (code_name == key.key && !key.ctrl && !key.shift) bytes = code;
  }
  // A character: Ctrl with a letter its control code, Alt an Esc before it.
  if (bytes.empty() && Characters(key.key).size() == 1) {
    bytes = key.key;
    if (key.ctrl) {
      if (bytes.size() != 1 || !std::isalpha(static_cast<unsigned char>(bytes[0])))
        return std::nullopt;
      bytes = std::string(1, static_cast<char>(bytes[0] & 0x1F));
    }
  }
  if (bytes.empty()) return std::nullopt;
  return key.alt ? "\x1b" + bytes : bytes;
}

}  // namespace journeys
