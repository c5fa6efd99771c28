// Keys as a web browser reports them, read as the PC keyboard would give them.
#pragma once

#include <optional>
#include <string_view>

#include "console/key_event.h"

namespace console {

// One keydown: KeyboardEvent.key (UTF-8), the modifier keys held with it, and
// KeyboardEvent.code (the key's place on a US keyboard, such as "KeyC").
struct BrowserKey {
  std::string_view key;
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  bool meta = false;
  std::string_view code = {};
};

// The key the programs see for `key`, or nullopt for one the PC keyboard has no code for
// (a modifier alone, a dead key, a character outside code page 437, anything with the
// system's own Meta/Command key), which the page then leaves to the browser. Plain F11
// is left to the browser too: it is the browser's full screen, and no program uses it;
// so is Ctrl-Shift-V, the browser's paste (the page types what it pastes).
// Ctrl with a key that types no Latin letter (a Cyrillic or Greek layout) counts as Ctrl
// with the letter of the key's place, so every layout has Ctrl-A ... Ctrl-Z and the break.
std::optional<KeyboardEvent> KeyForBrowserKey(const BrowserKey& key);

}  // namespace console
