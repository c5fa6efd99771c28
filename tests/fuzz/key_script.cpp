#include "tests/fuzz/key_script.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string_view>

#include "console/pc_keys.h"

namespace fuzz {
namespace {

using console::KeyEvent;
namespace keys = console::keys;

constexpr KeyEvent Code(char c) { return KeyEvent::Code(static_cast<std::uint8_t>(c)); }
constexpr KeyEvent Ext(std::uint8_t scan) { return KeyEvent::Extended(scan); }

// The keys the two programs give meaning to, and their neighbours: menu movement, hot
// keys in both cases, what the size entry reads and edits with, and extended keys whose
// scan codes happen to be hot-key letters.
// clang-format off
constexpr std::array kCommonKeys = {
    Code('\r'), Code('\r'), Code('\r'), KeyEvent::Code(keys::kEsc), Ext(keys::kUp),
    Ext(keys::kDown), Ext(keys::kDown), Ext(keys::kF1), KeyEvent::Code(keys::kBackspace),
    Code('0'), Code('1'), Code('2'), Code('3'), Code('4'), Code('5'), Code('6'), Code('7'),
    Code('8'), Code('9'), Code('$'), Code('+'), Code('-'), Code(' '), Code('e'), Code('F'),
    Code('P'), Code('p'), Code('F'), Code('f'), Code('R'), Code('r'), Code('V'), Code('v'),
    Code('N'), Code('n'), Code('C'), Code('c'), Code('A'), Code('a'), Code('L'), Code('l'),
    Code('M'), Code('m'), Code('E'), Code('B'), Code('b'), Code('J'), Code('I'), Code('i'),
    Code('x'), Code('\t'), Code('\x01'), Code('\x04'), Code('\x06'), Code('\x13'),
    Code('\x1a'), KeyEvent::Code(0x82), KeyEvent::Code(0x94), Ext(keys::kLeft),
    Ext(keys::kRight), Ext(keys::kPageUp), Ext(keys::kPageDown), Ext(keys::kInsert),
    Ext(keys::kDelete), Ext(keys::kHome), Ext(keys::kEnd), Ext(65) /* F7 */,
    Ext(66) /* F8 */, Ext(67) /* F9 */, Ext(86) /* Shift-F3 */, Ext(102) /* Ctrl-F9 */,
    Ext(112) /* Alt-F9 */, Ext(118) /* Ctrl-Page Down */, Ext(15) /* Shift-Tab */,
};
// clang-format on

// Every scan code the PC keyboard gives after a 0, ascending: each extended key with each
// set of modifiers, and every Alt key.
const std::vector<std::uint8_t>& AllScanCodes() {
  namespace pc = console::pc_keys;
  static const std::vector<std::uint8_t> codes = [] {
    std::bitset<256> given;
    for (int key = 0; key < pc::kKeyCount; ++key) {
      for (int modifiers = 0; modifiers <= (pc::kShift | pc::kAlt | pc::kCtrl); ++modifiers) {
        given.set(pc::PcCode(static_cast<pc::Key>(key), modifiers));
      }
    }
    for (int c = 0; c < 128; ++c) {
      if (const auto code = pc::AltKeyScanCode(static_cast<char>(c))) given.set(*code);
    }
    // The enhanced keyboard's own codes for keys that otherwise type a control code:
    // Alt-Esc, Alt-Backspace, Shift-Tab, Alt-Enter and Alt-Tab; and Ctrl-2's 3.
    for (const int code : {1, 3, 14, 15, 28, 165}) given.set(static_cast<std::size_t>(code));
    std::vector<std::uint8_t> out;
    for (std::size_t code = 0; code < given.size(); ++code) {
      if (given.test(code)) out.push_back(static_cast<std::uint8_t>(code));
    }
    return out;
  }();
  return codes;
}

std::uint8_t ScanCode(std::uint8_t pick) {
  const auto& codes = AllScanCodes();
  return codes[pick % codes.size()];
}

// Whole entries for the size prompt: valid sizes, their edges, and numbers that are not.
constexpr std::string_view kEntries[] = {
    "100\r",    "1000\r", "500\r", "99\r",    "1001\r",
    "$3E8\r",   "$64\r",  "-5\r",  "250 7\r", "+300\r",
    "32768\r",  "$\r",    "\r",    "  777\r", "00000000000000000000000000000500\r",
    "-32768\r",
};

// Delays: mostly a fast typist, sometimes a pause long enough for a turning bar or a
// listing, rarely a long wait.
std::int64_t Delay(std::uint8_t d) {
  if (d < 128) return d * 4;
  if (d < 240) return (d - 128) * 50;
  return (d - 240) * 1000;
}

}  // namespace

bool IsPcScanCode(std::uint8_t scan) {
  const auto& codes = AllScanCodes();
  return std::binary_search(codes.begin(), codes.end(), scan);
}

void DecodeStep(ByteReader& in, std::int64_t& now_ms, std::vector<TimedKey>& out, bool breaks) {
  now_ms += Delay(in.Next());
  const std::uint8_t kind = in.Next();
  if (kind < 200) {
    out.push_back({now_ms, kCommonKeys[kind % kCommonKeys.size()]});
  } else if (kind < 230) {
    // Any one-code key; 0 is not one (a PC gives it only before a scan code).
    const std::uint8_t code = in.Next();
    out.push_back({now_ms, KeyEvent::Code(code == 0 ? keys::kEnter : code)});
  } else if (kind < 245) {
    out.push_back({now_ms, Ext(ScanCode(in.Next()))});
  } else if (kind < 255) {
    for (const char c : kEntries[in.Next() % std::size(kEntries)]) out.push_back({now_ms, Code(c)});
  } else if (in.Next() == 0xFF && breaks) {
    out.push_back({now_ms, console::BreakEvent{}});
  } else {
    out.push_back({now_ms, Code('\r')});
  }
}

std::vector<TimedKey> DecodeScript(std::span<const std::uint8_t> bytes,
                                   const ScriptLimits& limits) {
  ByteReader in(bytes);
  std::vector<TimedKey> script;
  std::int64_t now_ms = 0;
  while (!in.empty() && script.size() < limits.max_keys) {
    DecodeStep(in, now_ms, script, limits.breaks);
    if (now_ms > limits.max_ms) break;
  }
  while (!script.empty() && script.back().at_ms > limits.max_ms) script.pop_back();
  if (script.size() > limits.max_keys) script.resize(limits.max_keys);
  return script;
}

void Schedule(console::ScriptedBackend& backend, const std::vector<TimedKey>& keys) {
  for (const TimedKey& k : keys) {
    if (std::holds_alternative<console::BreakEvent>(k.key)) {
      backend.BreakAt(k.at_ms);
    } else {
      backend.KeyAt(k.at_ms, std::get<KeyEvent>(k.key));
    }
  }
}

}  // namespace fuzz
