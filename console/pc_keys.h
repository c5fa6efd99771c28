// The PC keyboard's codes for its extended keys, as both backends need them: the scan code
// each key gives with each modifier, and the Alt keys. A terminal's sequences
// (console/terminal/key_table.h) and a browser's key names (console/web/browser_keys.h)
// are read into these.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace console::pc_keys {

// Modifier bits as terminals count them: a terminal's parameter m is 1 + their sum.
inline constexpr int kShift = 1;
inline constexpr int kAlt = 2;
inline constexpr int kCtrl = 4;

// clang-format off
enum class Key : std::uint8_t {
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kHome, kUp, kPageUp, kLeft, kRight, kEnd, kDown, kPageDown, kInsert, kDelete,
  kBackTab,
};
// clang-format on
inline constexpr int kKeyCount = static_cast<int>(Key::kBackTab) + 1;

// The scan code `key` gives with `modifiers` held, as the PC keyboard BIOS gives it: with
// several held, Alt beats Ctrl and Ctrl beats Shift.
std::uint8_t PcCode(Key key, int modifiers);

// Alt with a letter (either case), a digit, punctuation, Enter, Backspace or Tab, which
// terminals send as Esc + the character; nullopt for a character no Alt key sends.
std::optional<std::uint8_t> AltKeyScanCode(char c);

// The scan code of the extended key named `name` (the names of the UI Events standard that
// browsers give as KeyboardEvent.key: "F1".."F12", "ArrowUp", "PageDown", "Insert", ...,
// and "Tab", which is extended only with Shift) with `modifiers` (kShift, kAlt, kCtrl)
// held; nullopt for a name that is no extended key.
std::optional<std::uint8_t> NamedKeyScanCode(std::string_view name, int modifiers);

}  // namespace console::pc_keys
