// What the end-to-end tests compare a terminal's screen with: how long to wait for a
// picture, and the text of its cells.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "tests/e2e/pty_terminal.h"

namespace e2e {

// How long a test waits for a screen, or for a program to end.
inline constexpr std::chrono::seconds kPatience{5};

// The shade block the programs draw their frames with.
inline constexpr std::string_view kShade = "\u2592";

// `text` `times` over.
std::string Repeat(std::string_view text, int times);
// `count` spaces.
std::string Blanks(int count);

// Row `row` (1-based) contains `text`.
bool RowHas(const PtyTerminal& t, int row, std::string_view text);

}  // namespace e2e
