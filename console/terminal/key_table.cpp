#include "console/terminal/key_table.h"

#include <algorithm>
#include <array>

#include "console/cp437.h"
#include "console/key_event.h"

namespace console::key_table {
namespace {

using pc_keys::Key;
using pc_keys::PcCode;

// Every family's sequences in one place. `number` is the first parameter; for letter
// finals a missing one counts as 1 (its usual default), so `ESC [A` and `ESC [1;5A` both
// match the row (kCsi, 1, 'A'); a kBare row matches only a sequence with no parameters,
// and wins over such a row. `modifiers` are those the sequence itself implies.
constexpr int kBare = -1;
struct SequenceRow {
  Introducer introducer;
  int number;
  char final_byte;
  Key key;
  int modifiers;
};
constexpr SequenceRow kSequences[] = {
    // xterm and its followers, tmux, screen: cursor keys and Home/End, CSI and SS3 forms.
    {Introducer::kCsi, 1, 'A', Key::kUp, 0},
    {Introducer::kCsi, 1, 'B', Key::kDown, 0},
    {Introducer::kCsi, 1, 'C', Key::kRight, 0},
    {Introducer::kCsi, 1, 'D', Key::kLeft, 0},
    {Introducer::kCsi, 1, 'H', Key::kHome, 0},
    {Introducer::kCsi, 1, 'F', Key::kEnd, 0},
    {Introducer::kSs3, 1, 'A', Key::kUp, 0},
    {Introducer::kSs3, 1, 'B', Key::kDown, 0},
    {Introducer::kSs3, 1, 'C', Key::kRight, 0},
    {Introducer::kSs3, 1, 'D', Key::kLeft, 0},
    {Introducer::kSs3, 1, 'H', Key::kHome, 0},
    {Introducer::kSs3, 1, 'F', Key::kEnd, 0},
    // F1..F4: SS3 plain (and older VTE's `ESC O 1;m P`), CSI when modified.
    {Introducer::kSs3, 1, 'P', Key::kF1, 0},
    {Introducer::kSs3, 1, 'Q', Key::kF2, 0},
    {Introducer::kSs3, 1, 'R', Key::kF3, 0},
    {Introducer::kSs3, 1, 'S', Key::kF4, 0},
    {Introducer::kCsi, 1, 'P', Key::kF1, 0},
    {Introducer::kCsi, 1, 'Q', Key::kF2, 0},
    {Introducer::kCsi, 1, 'R', Key::kF3, 0},
    {Introducer::kCsi, 1, 'S', Key::kF4, 0},
    {Introducer::kCsi, 1, 'Z', Key::kBackTab, 0},
    // Numbered keys `ESC [n~` (rxvt's `$ ^ @` finals are folded into `~` below).
    {Introducer::kCsi, 1, '~', Key::kHome, 0},  // tmux, screen, Linux console
    {Introducer::kCsi, 2, '~', Key::kInsert, 0},
    {Introducer::kCsi, 3, '~', Key::kDelete, 0},
    {Introducer::kCsi, 4, '~', Key::kEnd, 0},  // tmux, screen, Linux console
    {Introducer::kCsi, 5, '~', Key::kPageUp, 0},
    {Introducer::kCsi, 6, '~', Key::kPageDown, 0},
    {Introducer::kCsi, 7, '~', Key::kHome, 0},  // rxvt
    {Introducer::kCsi, 8, '~', Key::kEnd, 0},   // rxvt
    {Introducer::kCsi, 11, '~', Key::kF1, 0},   // rxvt
    {Introducer::kCsi, 12, '~', Key::kF2, 0},   // rxvt
    {Introducer::kCsi, 13, '~', Key::kF3, 0},   // rxvt; kitty's modified F3
    {Introducer::kCsi, 14, '~', Key::kF4, 0},   // rxvt
    {Introducer::kCsi, 15, '~', Key::kF5, 0},
    {Introducer::kCsi, 17, '~', Key::kF6, 0},
    {Introducer::kCsi, 18, '~', Key::kF7, 0},
    {Introducer::kCsi, 19, '~', Key::kF8, 0},
    {Introducer::kCsi, 20, '~', Key::kF9, 0},
    {Introducer::kCsi, 21, '~', Key::kF10, 0},
    {Introducer::kCsi, 23, '~', Key::kF11, 0},  // also rxvt/Linux Shift-F1: read as F11
    {Introducer::kCsi, 24, '~', Key::kF12, 0},  // also rxvt/Linux Shift-F2: read as F12
    // Linux console and rxvt Shift-F3..F10; xterm never sends these numbers.
    {Introducer::kCsi, 25, '~', Key::kF3, kShift},
    {Introducer::kCsi, 26, '~', Key::kF4, kShift},
    {Introducer::kCsi, 28, '~', Key::kF5, kShift},
    {Introducer::kCsi, 29, '~', Key::kF6, kShift},
    {Introducer::kCsi, 31, '~', Key::kF7, kShift},
    {Introducer::kCsi, 32, '~', Key::kF8, kShift},
    {Introducer::kCsi, 33, '~', Key::kF9, kShift},
    {Introducer::kCsi, 34, '~', Key::kF10, kShift},
    // Linux console F1..F5.
    {Introducer::kLinuxFunction, 1, 'A', Key::kF1, 0},
    {Introducer::kLinuxFunction, 1, 'B', Key::kF2, 0},
    {Introducer::kLinuxFunction, 1, 'C', Key::kF3, 0},
    {Introducer::kLinuxFunction, 1, 'D', Key::kF4, 0},
    {Introducer::kLinuxFunction, 1, 'E', Key::kF5, 0},
    // st in its normal keypad mode sends the edit keys as the editing functions they are
    // named after (ECMA-48's IRM, DCH, DL, IL, EL, ED); Home and End, Page Up and Page
    // Down as xterm does, and Shift-Insert is its paste. Ctrl-Delete's `ESC [M` is also
    // the start of an X10 mouse report, which the decoder tells apart.
    {Introducer::kCsi, 4, 'h', Key::kInsert, 0},
    {Introducer::kCsi, 4, 'l', Key::kInsert, kShift},
    {Introducer::kCsi, kBare, 'L', Key::kInsert, kCtrl},
    {Introducer::kCsi, kBare, 'P', Key::kDelete, 0},
    {Introducer::kCsi, 2, 'K', Key::kDelete, kShift},
    {Introducer::kCsi, kBare, 'M', Key::kDelete, kCtrl},
    {Introducer::kCsi, 2, 'J', Key::kHome, kShift},
    {Introducer::kCsi, kBare, 'K', Key::kEnd, kShift},
    {Introducer::kCsi, kBare, 'J', Key::kEnd, kCtrl},
    // rxvt Shift-arrows and Ctrl-arrows.
    {Introducer::kCsi, 1, 'a', Key::kUp, kShift},
    {Introducer::kCsi, 1, 'b', Key::kDown, kShift},
    {Introducer::kCsi, 1, 'c', Key::kRight, kShift},
    {Introducer::kCsi, 1, 'd', Key::kLeft, kShift},
    {Introducer::kSs3, 1, 'a', Key::kUp, kCtrl},
    {Introducer::kSs3, 1, 'b', Key::kDown, kCtrl},
    {Introducer::kSs3, 1, 'c', Key::kRight, kCtrl},
    {Introducer::kSs3, 1, 'd', Key::kLeft, kCtrl},
};

// rxvt marks modifiers on numbered keys by the final byte instead of a parameter.
struct FinalAlias {
  char final_byte;
  int modifiers;
};
constexpr FinalAlias kRxvtFinals[] = {
    {'$', kShift},
    {'^', kCtrl},
    {'@', kCtrl | kShift},
};

// The parameters of a key's sequence: up to three fields separated by ';', each up to
// three numbers separated by ':' (kitty's sub-parameters); a missing number is 0. Any
// other byte (a private marker, an intermediate) means a report or a key we do not know.
struct Fields {
  int value[3][3] = {};
  int count = 1;
  bool has_sub[3] = {};
};
std::optional<Fields> ParseFields(std::string_view body) {
  Fields fields;
  int sub = 0;
  for (const char c : body) {
    if (c == ';') {
      if (fields.count == 3) return std::nullopt;
      ++fields.count;
      sub = 0;
    } else if (c == ':') {
      if (++sub == 3) return std::nullopt;
      fields.has_sub[fields.count - 1] = true;
    } else if (c >= '0' && c <= '9') {
      int& value = fields.value[fields.count - 1][sub];
      value = std::min(value * 10 + (c - '0'), 9'999'999);
    } else {
      return std::nullopt;
    }
  }
  return fields;
}

// kitty reports a key's press (1), repeat (2) and, when asked, its release (3) as a
// sub-parameter of the modifiers; a release is no key.
constexpr int kReleaseEvent = 3;

// The first two parameters of a function or cursor key's `body`; a missing one is 0. A
// third parameter, or sub-parameters anywhere but kitty's event type, mean a key we do not
// know.
struct Parameters {
  int number = 0;
  int modifier = 0;
  bool release = false;
};
std::optional<Parameters> ParseParameters(std::string_view body) {
  const auto fields = ParseFields(body);
  if (!fields || fields->count > 2 || fields->has_sub[0] || fields->value[1][2] != 0) {
    return std::nullopt;
  }
  return Parameters{fields->value[0][0], fields->value[1][0], fields->value[1][1] == kReleaseEvent};
}

// The modifier bits of the parameter m = 1 + bits. Bits beyond Ctrl (Meta, Super in
// some terminals) have no PC meaning and are ignored.
int ModifierBits(int m) { return m >= 1 ? (m - 1) & (kShift | kAlt | kCtrl) : 0; }

// Keys whose character code is a control code, as the two protocols send them, by which
// modifier wins (Alt beats Ctrl beats Shift): the PC's own code (Alt-Esc, Alt-Enter,
// Shift-Tab, Alt-Tab, Alt-Backspace extended keys; Ctrl-Enter 10, Ctrl-Backspace 127),
// otherwise what the key gives alone. Backspace comes as 127 or 8, as the terminal sends
// it bare; Ctrl-H is its letter's code with Ctrl, never 8 itself.
struct ControlKey {
  char32_t code;
  KeyEvent normal, shift, ctrl, alt;
};
// clang-format off
constexpr ControlKey kControlKeys[] = {
    {27,  KeyEvent::Code(keys::kEsc), KeyEvent::Code(keys::kEsc), KeyEvent::Code(keys::kEsc), KeyEvent::Extended(1)},
    {13,  KeyEvent::Code(keys::kEnter), KeyEvent::Code(keys::kEnter), KeyEvent::Code(10), KeyEvent::Extended(28)},
    {9,   KeyEvent::Code(9), KeyEvent::Extended(15), KeyEvent::Code(9), KeyEvent::Extended(165)},
    {127, KeyEvent::Code(keys::kBackspace), KeyEvent::Code(keys::kBackspace), KeyEvent::Code(127), KeyEvent::Extended(14)},
    {8,   KeyEvent::Code(keys::kBackspace), KeyEvent::Code(keys::kBackspace), KeyEvent::Code(127), KeyEvent::Extended(14)},
};
// clang-format on

// kitty's codes for the keypad (in Unicode's private use area): a character, as the key
// types with Num Lock on, or a cursor or edit key.
struct KeypadKey {
  char32_t code;
  char character;  // 0 for a cursor or edit key
  Key key;
};
// clang-format off
constexpr KeypadKey kKeypadKeys[] = {
    {57399, '0', {}}, {57400, '1', {}}, {57401, '2', {}}, {57402, '3', {}}, {57403, '4', {}},
    {57404, '5', {}}, {57405, '6', {}}, {57406, '7', {}}, {57407, '8', {}}, {57408, '9', {}},
    {57409, '.', {}}, {57410, '/', {}}, {57411, '*', {}}, {57412, '-', {}}, {57413, '+', {}},
    {57414, '\r', {}}, {57415, '=', {}},
    {57417, 0, Key::kLeft}, {57418, 0, Key::kRight}, {57419, 0, Key::kUp},
    {57420, 0, Key::kDown}, {57421, 0, Key::kPageUp}, {57422, 0, Key::kPageDown},
    {57423, 0, Key::kHome}, {57424, 0, Key::kEnd}, {57425, 0, Key::kInsert},
    {57426, 0, Key::kDelete},
};
// clang-format on

// An ASCII character from a space up with `modifiers`: Alt gives its extended key, Ctrl
// the control code of `@`..`_` and the letters, Shift a letter's capital.
std::optional<KeyboardEvent> AsciiKey(char c, int modifiers) {
  if (modifiers & kAlt) {
    if (c == ' ') return KeyEvent::Code(' ');  // Alt-Space: the PC gives a plain space
    const auto scan = AltKeyScanCode(c);
    return scan ? std::optional(KeyEvent::Extended(*scan)) : std::nullopt;
  }
  if (modifiers & kCtrl) {
    if (c == '2') return SingleByteKey(0);        // the PC's Ctrl-2, as the NUL byte
    if (c < '@' || c > '~') return std::nullopt;  // Ctrl-Space, Ctrl-1: no PC code
    return SingleByteKey(static_cast<unsigned char>(c & 0x1F));
  }
  if ((modifiers & kShift) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return SingleByteKey(static_cast<unsigned char>(c));
}

// modifyOtherKeys' form: `CSI 27;m;code ~`.
std::optional<KeyboardEvent> ModifyOtherKeysKey(const Fields& fields, int extra_modifiers) {
  if (fields.count != 3 || fields.value[0][0] != 27) return std::nullopt;
  return CodePointKey(static_cast<char32_t>(fields.value[2][0]),
                      ModifierBits(fields.value[1][0]) | extra_modifiers);
}

// kitty's form: `CSI code[:shifted[:base]] [; m[:event] [; text]] u`.
std::optional<KeyboardEvent> KittyKey(const Fields& fields, int extra_modifiers) {
  constexpr int kCapsLock = 64;
  if (fields.value[1][1] == kReleaseEvent) return std::nullopt;
  const int m = fields.value[1][0];
  int modifiers = ModifierBits(m) | extra_modifiers;
  auto code = static_cast<char32_t>(fields.value[0][0]);
  const auto shifted = static_cast<char32_t>(fields.value[0][1]);
  if ((modifiers & kShift) && shifted != 0) {
    code = shifted;
    modifiers &= ~kShift;
  }
  // The key's code is its unshifted letter; Caps Lock, like Shift, makes it a capital.
  const bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
  if (m >= 1 && ((m - 1) & kCapsLock) && letter) modifiers ^= kShift;
  return CodePointKey(code, modifiers);
}

}  // namespace

std::optional<std::uint8_t> ScanCodeFor(const Sequence& sequence) {
  const auto parameters = ParseParameters(sequence.body);
  if (!parameters || parameters->release) return std::nullopt;
  char final_byte = sequence.final_byte;
  int modifiers = sequence.extra_modifiers | ModifierBits(parameters->modifier);
  if (sequence.introducer == Introducer::kCsi) {
    for (const auto& alias : kRxvtFinals) {
      if (alias.final_byte == final_byte) {
        final_byte = '~';
        modifiers |= alias.modifiers;
      }
    }
  }
  int number = parameters->number;
  if (sequence.introducer == Introducer::kSs3 && sequence.body.find(';') == sequence.body.npos &&
      number > 1) {
    // konsole's modified F1..F4: `ESC O m P`, the modifier as the only parameter.
    modifiers |= ModifierBits(number);
    number = 1;
  }
  if (number == 0 && final_byte != '~') number = 1;
  const bool bare = sequence.body.empty();
  const SequenceRow* found = nullptr;
  for (const auto& row : kSequences) {
    if (row.introducer != sequence.introducer || row.final_byte != final_byte) continue;
    if (row.number == kBare && bare) {
      found = &row;
      break;
    }
    if (row.number == number && found == nullptr) found = &row;
  }
  if (found == nullptr) return std::nullopt;
  return PcCode(found->key, modifiers | found->modifiers);
}

std::optional<KeyboardEvent> KeyFor(const Sequence& sequence) {
  if (sequence.introducer == Introducer::kCsi &&
      (sequence.final_byte == 'u' || sequence.final_byte == '~')) {
    const auto fields = ParseFields(sequence.body);
    if (fields && sequence.final_byte == 'u') return KittyKey(*fields, sequence.extra_modifiers);
    if (fields && fields->count == 3) return ModifyOtherKeysKey(*fields, sequence.extra_modifiers);
  }
  const auto scan = ScanCodeFor(sequence);
  return scan ? std::optional(KeyEvent::Extended(*scan)) : std::nullopt;
}

std::optional<KeyboardEvent> CodePointKey(char32_t code, int modifiers) {
  for (const auto& row : kControlKeys) {
    if (row.code != code) continue;
    if (modifiers & kAlt) return row.alt;
    if (modifiers & kCtrl) return row.ctrl;
    if (modifiers & kShift) return row.shift;
    return row.normal;
  }
  for (const auto& row : kKeypadKeys) {
    if (row.code != code) continue;
    if (row.character == 0) return KeyEvent::Extended(PcCode(row.key, modifiers));
    return CodePointKey(static_cast<unsigned char>(row.character), modifiers);
  }
  if (code >= 0x20 && code < 0x7F) return AsciiKey(static_cast<char>(code), modifiers);
  // Any other character: typed as itself when code page 437 has it, and only unmodified.
  if (code < 0xA0 || (modifiers & (kCtrl | kAlt)) != 0) return std::nullopt;
  const auto cp437 = UnicodeToCp437(code);
  return cp437 ? std::optional(KeyEvent::Code(*cp437)) : std::nullopt;
}

std::optional<KeyboardEvent> SingleByteKey(unsigned char byte) {
  if (byte >= 0x80) return std::nullopt;
  // Terminals send NUL for Ctrl-2, Ctrl-Space and Ctrl-@: the PC's Ctrl-2 is 0, then 3.
  if (byte == 0) return KeyEvent::Extended(3);
  if (byte == 3) return BreakEvent{};  // Ctrl-C in raw mode is our Ctrl-Break
  if (byte == 0x7F) return KeyEvent::Code(keys::kBackspace);
  return KeyEvent::Code(byte);
}

}  // namespace console::key_table
