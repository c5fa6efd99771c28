#include "console/key_table.h"

#include <algorithm>
#include <array>
#include <bitset>

#include "console/key_event.h"

namespace console::key_table {
namespace {

// clang-format off
enum class Key : std::uint8_t {
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kHome, kUp, kPageUp, kLeft, kRight, kEnd, kDown, kPageDown, kInsert, kDelete,
  kBackTab,
};
// clang-format on

// The scan codes the PC keyboard BIOS gives, by which modifier wins: with several held,
// Alt beats Ctrl and Ctrl beats Shift. Shift alone leaves the cursor and edit keys as
// they are. Shift-Tab is one code whatever else is held.
struct PcCodes {
  Key key;
  std::uint8_t normal, shift, ctrl, alt;
};
// clang-format off
constexpr std::array<PcCodes, 23> kPcCodes = {{
    {Key::kF1, keys::kF1, 84, 94, 104},  {Key::kF2, 60, 85, 95, 105},
    {Key::kF3, 61, 86, 96, 106},         {Key::kF4, 62, 87, 97, 107},
    {Key::kF5, 63, 88, 98, 108},         {Key::kF6, 64, 89, 99, 109},
    {Key::kF7, 65, 90, 100, 110},        {Key::kF8, 66, 91, 101, 111},
    {Key::kF9, 67, 92, 102, 112},        {Key::kF10, 68, 93, 103, 113},
    {Key::kF11, 133, 135, 137, 139},     {Key::kF12, 134, 136, 138, 140},
    {Key::kHome, keys::kHome, keys::kHome, 119, 151},
    {Key::kUp, keys::kUp, keys::kUp, 141, 152},
    {Key::kPageUp, keys::kPageUp, keys::kPageUp, 132, 153},
    {Key::kLeft, keys::kLeft, keys::kLeft, 115, 155},
    {Key::kRight, keys::kRight, keys::kRight, 116, 157},
    {Key::kEnd, keys::kEnd, keys::kEnd, 117, 159},
    {Key::kDown, keys::kDown, keys::kDown, 145, 160},
    {Key::kPageDown, keys::kPageDown, keys::kPageDown, 118, 161},
    {Key::kInsert, keys::kInsert, keys::kInsert, 146, 162},
    {Key::kDelete, keys::kDelete, keys::kDelete, 147, 163},
    {Key::kBackTab, 15, 15, 15, 15},
}};
// clang-format on

// Every family's sequences in one place. `number` is the first parameter; for letter
// finals a missing one counts as 1 (its usual default), so `ESC [A` and `ESC [1;5A` both
// match the row (kCsi, 1, 'A'). `modifiers` are those the sequence itself implies.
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

// The first two parameters of `body`; a missing one is 0. Only digits and ';' belong to
// a key: private markers, sub-parameters, intermediates or a third parameter mean a
// report or a key we do not know.
struct Parameters {
  int number = 0;
  int modifier = 0;
};
std::optional<Parameters> ParseParameters(std::string_view body) {
  int values[2] = {0, 0};
  int index = 0;
  for (const char c : body) {
    if (c == ';') {
      if (++index >= 2) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      values[index] = std::min(values[index] * 10 + (c - '0'), 9999);
    } else {
      return std::nullopt;
    }
  }
  return Parameters{values[0], values[1]};
}

// The modifier bits of the parameter m = 1 + bits. Bits beyond Ctrl (Meta, Super in
// some terminals) have no PC meaning and are ignored.
int ModifierBits(int m) { return m >= 1 ? (m - 1) & (kShift | kAlt | kCtrl) : 0; }

std::uint8_t PcCode(Key key, int modifiers) {
  const auto& row = *std::find_if(kPcCodes.begin(), kPcCodes.end(),
                                  [key](const PcCodes& r) { return r.key == key; });
  if (modifiers & kAlt) return row.alt;
  if (modifiers & kCtrl) return row.ctrl;
  if (modifiers & kShift) return row.shift;
  return row.normal;
}

}  // namespace

std::optional<std::uint8_t> ScanCodeFor(const Sequence& sequence) {
  const auto parameters = ParseParameters(sequence.body);
  if (!parameters) return std::nullopt;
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
  for (const auto& row : kSequences) {
    if (row.introducer == sequence.introducer && row.number == number &&
        row.final_byte == final_byte) {
      return PcCode(row.key, modifiers | row.modifiers);
    }
  }
  return std::nullopt;
}

std::optional<std::uint8_t> AltKeyScanCode(char c) {
  // The letter rows of the PC keyboard and the scan code each row starts at.
  struct LetterRow {
    std::string_view letters;
    std::uint8_t first_scan;
  };
  static constexpr LetterRow kRows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  // The enhanced keyboard's Alt with punctuation and with the keys that send a control code.
  struct OtherKey {
    char c;
    std::uint8_t scan;
  };
  // clang-format off
  static constexpr OtherKey kOthers[] = {
      {'[', 26},  {']', 27},  {'\r', 28}, {';', 39},   {'\'', 40},   {'`', 41},  {'\\', 43},
      {',', 51},  {'.', 52},  {'/', 53},  {'-', 130},  {'=', 131},  {'\x7f', 14}, {'\b', 14},
      {'\t', 165},
  };
  // clang-format on
  for (const auto& other : kOthers) {
    if (other.c == c) return other.scan;
  }
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
  if (c == '0') return std::uint8_t{129};
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const auto& row : kRows) {
    const auto at = row.letters.find(c);
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first_scan + at);
  }
  return std::nullopt;
}

std::optional<std::uint8_t> NamedKeyScanCode(std::string_view name, int modifiers) {
  struct NamedKey {
    std::string_view name;
    Key key;
  };
  // clang-format off
  static constexpr NamedKey kNames[] = {
      {"F1", Key::kF1},           {"F2", Key::kF2},         {"F3", Key::kF3},
      {"F4", Key::kF4},           {"F5", Key::kF5},         {"F6", Key::kF6},
      {"F7", Key::kF7},           {"F8", Key::kF8},         {"F9", Key::kF9},
      {"F10", Key::kF10},         {"F11", Key::kF11},       {"F12", Key::kF12},
      {"Home", Key::kHome},       {"ArrowUp", Key::kUp},    {"PageUp", Key::kPageUp},
      {"ArrowLeft", Key::kLeft},  {"ArrowRight", Key::kRight}, {"End", Key::kEnd},
      {"ArrowDown", Key::kDown},  {"PageDown", Key::kPageDown}, {"Insert", Key::kInsert},
      {"Delete", Key::kDelete},
  };
  // clang-format on
  // A plain Tab is the one-code key 9; only Shift makes it the extended back-tab.
  if (name == "Tab") {
    if ((modifiers & kShift) == 0) return std::nullopt;
    return PcCode(Key::kBackTab, modifiers);
  }
  for (const auto& named : kNames) {
    if (named.name == name) return PcCode(named.key, modifiers);
  }
  return std::nullopt;
}

const std::vector<std::uint8_t>& AllScanCodes() {
  static const std::vector<std::uint8_t> codes = [] {
    std::bitset<256> given;
    for (const PcCodes& row : kPcCodes) {
      for (const std::uint8_t code : {row.normal, row.shift, row.ctrl, row.alt}) given.set(code);
    }
    for (int c = 0; c < 128; ++c) {
      if (const auto code = AltKeyScanCode(static_cast<char>(c))) given.set(*code);
    }
    std::vector<std::uint8_t> out;
    for (std::size_t code = 0; code < given.size(); ++code) {
      if (given.test(code)) out.push_back(static_cast<std::uint8_t>(code));
    }
    return out;
  }();
  return codes;
}

}  // namespace console::key_table
