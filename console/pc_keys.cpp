#include "console/pc_keys.h"

#include <algorithm>
#include <array>

#include "console/key_event.h"

namespace console::pc_keys {
namespace {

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

}  // namespace

std::uint8_t PcCode(Key key, int modifiers) {
  const auto& row = *std::find_if(kPcCodes.begin(), kPcCodes.end(),
                                  [key](const PcCodes& r) { return r.key == key; });
  if (modifiers & kAlt) return row.alt;
  if (modifiers & kCtrl) return row.ctrl;
  if (modifiers & kShift) return row.shift;
  return row.normal;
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

}  // namespace console::pc_keys
