// What an xterm sends for a key named as a journey names it (the browser's names,
// modifiers as "Control+c", "Shift+F3").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace journeys {

// The bytes, or nullopt for a name this table lacks.
std::optional<std::string> TerminalBytes(std::string_view name);

}  // namespace journeys
