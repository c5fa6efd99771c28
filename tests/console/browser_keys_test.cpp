#include "console/web/browser_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/terminal/key_table.h"
#include "tests/support/input_printers.h"

namespace console {
namespace {

constexpr BrowserKey Plain(std::string_view key) { return {key}; }
constexpr BrowserKey Shift(std::string_view key) { return {key, true}; }
constexpr BrowserKey Alt(std::string_view key) { return {key, false, true}; }
constexpr BrowserKey Ctrl(std::string_view key) { return {key, false, false, true}; }

struct KeyCase {
  BrowserKey key;
  std::optional<KeyboardEvent> expected;
};

std::string Describe(const BrowserKey& key) {
  return std::string(key.shift ? "Shift-" : "") + (key.alt ? "Alt-" : "") +
         (key.ctrl ? "Ctrl-" : "") + (key.meta ? "Meta-" : "") + std::string(key.key);
}

TEST(KeyForBrowserKeyTest, GivesThePcCodesOfTheKeysThePagesTake) {
  const KeyCase cases[] = {
      // The scan codes the menus read as letters.
      {Plain("ArrowUp"), KeyEvent::Extended(72)},
      {Plain("ArrowDown"), KeyEvent::Extended(80)},
      {Plain("ArrowRight"), KeyEvent::Extended(77)},
      {Plain("PageUp"), KeyEvent::Extended(73)},
      {Plain("Insert"), KeyEvent::Extended(82)},
      {Plain("F1"), KeyEvent::Extended(59)},
      {Plain("F7"), KeyEvent::Extended(65)},
      {Plain("F12"), KeyEvent::Extended(134)},
      {Shift("F11"), KeyEvent::Extended(135)},
      {Shift("F3"), KeyEvent::Extended(86)},
      {Ctrl("F9"), KeyEvent::Extended(102)},
      {Alt("F9"), KeyEvent::Extended(112)},
      {Ctrl("PageDown"), KeyEvent::Extended(118)},
      {{"Home", false, true, true}, KeyEvent::Extended(151)},  // Alt beats Ctrl
      {Shift("Delete"), KeyEvent::Extended(83)},               // Shift leaves edit keys
      {Shift("Tab"), KeyEvent::Extended(15)},
      // One-code keys.
      {Plain("Tab"), KeyEvent::Code(9)},
      {Plain("Enter"), KeyEvent::Code(13)},
      {Plain("Escape"), KeyEvent::Code(27)},
      {Plain("Backspace"), KeyEvent::Code(8)},
      {Plain("x"), KeyEvent::Code('x')},
      {Shift("$"), KeyEvent::Code('$')},
      {Plain(" "), KeyEvent::Code(' ')},
      {Plain("\xC3\xB6"), KeyEvent::Code(0x94)},      // ö
      {Plain("\xC3\xA9"), KeyEvent::Code(0x82)},      // é
      {Plain("\xE2\x96\x92"), KeyEvent::Code(0xB1)},  // ▒
      {Ctrl("a"), KeyEvent::Code(1)},
      {Ctrl("S"), KeyEvent::Code(19)},
      {Ctrl("c"), BreakEvent{}},
      {Ctrl("Enter"), KeyEvent::Code(10)},
      {Ctrl("Backspace"), KeyEvent::Code(127)},
      {Ctrl("2"), KeyEvent::Extended(3)},
      {{"C", true, false, true}, BreakEvent{}},
      {Alt("q"), KeyEvent::Extended(16)},
      {Alt("M"), KeyEvent::Extended(50)},
      {Alt("0"), KeyEvent::Extended(129)},
      {Alt("]"), KeyEvent::Extended(27)},
      {Alt("Enter"), KeyEvent::Extended(28)},
      {Alt("Backspace"), KeyEvent::Extended(14)},
      {Alt("Tab"), KeyEvent::Extended(165)},
      // AltGr (Ctrl and Alt held) types the character it makes.
      {{"@", false, true, true}, KeyEvent::Code('@')},
      // Left to the browser.
      {Plain("Shift"), std::nullopt},
      {Plain("Control"), std::nullopt},
      {Plain("Dead"), std::nullopt},
      {Plain("Unidentified"), std::nullopt},
      {Plain("F11"), std::nullopt},              // the browser's full screen
      {{"V", true, false, true}, std::nullopt},  // Ctrl-Shift-V, the browser's paste
      {Ctrl("v"), KeyEvent::Code(22)},
      {Plain("\xE2\x82\xAC"), std::nullopt},  // € has no code page 437 code
      {{"w", false, false, false, true}, std::nullopt},
      {{"F5", false, false, false, true}, std::nullopt},
      {Ctrl("1"), std::nullopt},
      {Alt("\xC3\xB6"), std::nullopt},
      {Plain(""), std::nullopt},
      {Plain("\xC3"), std::nullopt},  // a cut UTF-8 sequence
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyForBrowserKey(c.key), c.expected) << Describe(c.key);
  }
}

// On a layout whose letter keys type no Latin letters, Ctrl goes by the key's place; a
// Latin layout keeps its own keys wherever they stand (AZERTY's A is on the place Q).
TEST(KeyForBrowserKeyTest, CtrlWithANonLatinLetterGoesByTheKeysPlace) {
  auto ctrl = [](std::string_view key, std::string_view code, bool shift = false) {
    return BrowserKey{key, shift, false, true, false, code};
  };
  const KeyCase cases[] = {
      {ctrl("\xD1\x81", "KeyC"), BreakEvent{}},        // Cyrillic es
      {ctrl("\xD0\xA1", "KeyC", true), BreakEvent{}},  // capital, Shift held
      {ctrl("\xD1\x84", "KeyA"), KeyEvent::Code(1)},   // Cyrillic ef
      {ctrl("\xCF\x82", "KeyW"), KeyEvent::Code(23)},  // Greek final sigma
      {ctrl("\xD1\x8F", "KeyZ"), KeyEvent::Code(26)},  // Cyrillic ya
      {ctrl("\xD0\xBC", "KeyV"), KeyEvent::Code(22)},  // Cyrillic em
      {ctrl("\xD0\x9C", "KeyV", true), std::nullopt},  // and with Shift, the paste
      {ctrl("a", "KeyQ"), KeyEvent::Code(1)},          // AZERTY
      {ctrl("\xD1\x81", "Digit1"), std::nullopt},      // not a letter's place
      {ctrl("\xD1\x81", ""), std::nullopt},            // no place reported
      {ctrl(",", "KeyM"), std::nullopt},               // AZERTY's comma is no Ctrl-M (Enter)
      {{"\xD1\x81", false, false, false, false, "KeyC"}, std::nullopt},  // no Ctrl
      {{"\xD1\x81", false, true, true, false, "KeyC"}, std::nullopt},    // AltGr types it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyForBrowserKey(c.key), c.expected) << Describe(c.key) << " at " << c.key.code;
  }
}

// The browser's names and the terminal's sequences reach the same PC codes: for every
// extended key and every mix of modifiers, the xterm form of the key decodes alike.
TEST(KeyForBrowserKeyTest, AgreesWithTheTerminalSequencesOfEveryExtendedKey) {
  struct Named {
    std::string_view name;
    std::string_view number;  // of `ESC [n;m~`, or empty for `ESC [1;m final`
    char final_byte;
  };
  const Named keys[] = {
      {"F1", "", 'P'},      {"F2", "", 'Q'},        {"F3", "", 'R'},         {"F4", "", 'S'},
      {"F5", "15", '~'},    {"F6", "17", '~'},      {"F7", "18", '~'},       {"F8", "19", '~'},
      {"F9", "20", '~'},    {"F10", "21", '~'},     {"F11", "23", '~'},      {"F12", "24", '~'},
      {"ArrowUp", "", 'A'}, {"ArrowDown", "", 'B'}, {"ArrowRight", "", 'C'}, {"ArrowLeft", "", 'D'},
      {"Home", "", 'H'},    {"End", "", 'F'},       {"Insert", "2", '~'},    {"Delete", "3", '~'},
      {"PageUp", "5", '~'}, {"PageDown", "6", '~'},
  };
  for (const auto& key : keys) {
    for (int modifiers = 0; modifiers <= 7; ++modifiers) {
      if (key.name == "F11" && modifiers == 0) continue;  // the browser's full screen
      const BrowserKey browser{key.name, (modifiers & key_table::kShift) != 0,
                               (modifiers & key_table::kAlt) != 0,
                               (modifiers & key_table::kCtrl) != 0};
      const std::string body = (key.number.empty() ? std::string("1") : std::string(key.number)) +
                               ";" + std::to_string(1 + modifiers);
      const auto scan = key_table::ScanCodeFor({key_table::Introducer::kCsi, body, key.final_byte});
      ASSERT_TRUE(scan.has_value()) << body << key.final_byte;
      EXPECT_EQ(KeyForBrowserKey(browser), KeyboardEvent(KeyEvent::Extended(*scan)))
          << Describe(browser);
    }
  }
}

}  // namespace
}  // namespace console
