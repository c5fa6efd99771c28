// What terminals send for the PC's extended keys (their scan codes are in
// console/pc_keys.h). The decoder finds where a sequence ends; this file says what a
// finished one means.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/key_event.h"
#include "console/pc_keys.h"

namespace console::key_table {

// How a sequence began.
enum class Introducer : std::uint8_t {
  kCsi,            // ESC [
  kSs3,            // ESC O
  kLinuxFunction,  // ESC [ [ (the Linux console's F1..F5)
};

using pc_keys::AltKeyScanCode;
using pc_keys::kAlt;
using pc_keys::kCtrl;
using pc_keys::kShift;

// A complete sequence, split the generic way: what came between the introducer and the
// final byte, and the final byte itself.
struct Sequence {
  Introducer introducer = Introducer::kCsi;
  std::string_view body;  // parameter and intermediate bytes
  char final_byte = 0;
  int extra_modifiers = 0;  // kAlt when rxvt doubled the leading Esc
};

// The scan code of the key `sequence` stands for; nullopt for a sequence no key sends.
std::optional<std::uint8_t> ScanCodeFor(const Sequence& sequence);

// The key `sequence` stands for: an extended key as ScanCodeFor gives it, or any key in
// the two forms that send every key as a character code and modifiers, kitty's keyboard
// protocol (`CSI code u`, `CSI code;m u`, with its sub-parameters) and xterm's
// modifyOtherKeys (`CSI 27;m;code ~`). A program before us may have left either on.
// nullopt for a sequence no key sends, a key the PC has no code for, or a key's release.
std::optional<KeyboardEvent> KeyFor(const Sequence& sequence);

// The key a character code with `modifiers` held stands for, as the PC gives it: Ctrl
// with a letter its control code (Ctrl-C the break), Alt its extended key, Esc, Enter,
// Tab and Backspace their codes; nullopt when the PC has no code for it.
std::optional<KeyboardEvent> CodePointKey(char32_t code, int modifiers);

// A byte below 0x80 (but Esc) that is a whole key by itself: Enter 13, Tab 9, the
// Ctrl-letters, ASCII; 3 is the break, 127 most terminals' Backspace, 0 the PC's Ctrl-2
// (extended, scan code 3).
std::optional<KeyboardEvent> SingleByteKey(unsigned char byte);

}  // namespace console::key_table
