#include "console/web/browser_keys.h"

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace console {
namespace {

std::optional<std::uint8_t> OneCode(std::string_view name) {
  if (name == "Enter") return keys::kEnter;
  if (name == "Backspace") return keys::kBackspace;
  if (name == "Escape") return keys::kEsc;
  if (name == "Tab") return std::uint8_t{9};
  return std::nullopt;
}

// Enter, Backspace, Tab and Esc; with Alt alone the first three are the enhanced
// keyboard's extended keys, as on the terminal, and with Ctrl alone Enter is 10 and
// Backspace 127, as the PC gives them.
std::optional<KeyEvent> OneCodeKey(const BrowserKey& key) {
  const auto code = OneCode(key.key);
  if (!code) return std::nullopt;
  if (key.alt && !key.ctrl) {
    if (const auto scan = pc_keys::AltKeyScanCode(static_cast<char>(*code))) {
      return KeyEvent::Extended(*scan);
    }
  }
  if (key.ctrl && !key.alt) {
    if (*code == keys::kEnter) return KeyEvent::Code(10);
    if (*code == keys::kBackspace) return KeyEvent::Code(127);
  }
  return KeyEvent::Code(*code);
}

// The one character `text` holds, if it holds exactly one; names such as "Shift" or
// "Dead" are not characters.
std::optional<char32_t> SingleCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (text.size() != length) return std::nullopt;
  if (length == 1) return lead;
  char32_t cp = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
  }
  return cp;
}

bool LatinLetter(char32_t cp) { return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'); }

// The letter of a "KeyA" ... "KeyZ" place.
std::optional<char32_t> LetterOfPlace(std::string_view code) {
  if (code.size() != 4 || code.substr(0, 3) != "Key" || !LatinLetter(code[3])) {
    return std::nullopt;
  }
  return code[3];
}

std::optional<KeyboardEvent> CharacterKey(char32_t cp, const BrowserKey& key) {
  // Only a character beyond ASCII: a Latin layout's digits and punctuation keep their own
  // meaning wherever they stand (AZERTY's comma on the place M is no Ctrl-M).
  if (key.ctrl && !key.alt && cp > 0x7F) {
    if (const auto place = LetterOfPlace(key.code)) cp = *place;
  }
  const bool letter = LatinLetter(cp);
  // Ctrl and Alt together is AltGr on many layouts: the character it typed counts.
  if (key.ctrl && !key.alt) {
    if (cp == '2') return KeyEvent::Extended(3);  // the PC's Ctrl-2
    if (!letter) return std::nullopt;
    // Ctrl-Shift-V pastes, as in a terminal window; Ctrl-V alone gives the PC's code 22.
    if (key.shift && (cp | 0x20) == 'v') return std::nullopt;
    const auto code = static_cast<std::uint8_t>((cp | 0x20) - 'a' + 1);
    // Ctrl-C is the PC's Ctrl-Break, as on the terminal.
    if (code == 3) return BreakEvent{};
    return KeyEvent::Code(code);
  }
  if (key.alt && !key.ctrl) {
    if (cp > 0x7F) return std::nullopt;
    const auto scan = pc_keys::AltKeyScanCode(static_cast<char>(cp));
    if (!scan) return std::nullopt;
    return KeyEvent::Extended(*scan);
  }
  const auto code = UnicodeToCp437(cp);
  if (!code) return std::nullopt;
  return KeyEvent::Code(*code);
}

}  // namespace

std::optional<KeyboardEvent> KeyForBrowserKey(const BrowserKey& key) {
  if (key.meta) return std::nullopt;
  if (key.key == "F11" && !key.shift && !key.alt && !key.ctrl) return std::nullopt;
  const int modifiers = (key.shift ? pc_keys::kShift : 0) | (key.alt ? pc_keys::kAlt : 0) |
                        (key.ctrl ? pc_keys::kCtrl : 0);
  if (const auto scan = pc_keys::NamedKeyScanCode(key.key, modifiers)) {
    return KeyEvent::Extended(*scan);
  }
  if (const auto one = OneCodeKey(key)) return one;
  if (const auto cp = SingleCharacter(key.key)) return CharacterKey(*cp, key);
  return std::nullopt;
}

}  // namespace console
