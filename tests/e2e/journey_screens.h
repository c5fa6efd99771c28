// The screens the end-to-end tests wait for are the journeys' own (tests/journeys/*.screens),
// read by the journeys' reader and compared as the journeys' real-time runners compare
// them: every cell's text, its intensity where a glyph shows, the cursor, and the cells a
// screen marks as varying left out. What this adds is a libvterm screen read into that
// form, and the waits.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "tests/e2e/patience.h"
#include "tests/e2e/pty_terminal.h"
#include "tools/journeys/journey.h"

namespace e2e {

using ScreenCheck = std::function<bool(const PtyTerminal&)>;

// The terminal's screen in the journeys' form: its text, 'F' for a cell shown intense and
// '7' for any other, and its cursor.
journeys::Screen ScreenOf(const PtyTerminal& t);

// The screen of that name in tests/journeys/*.screens; throws std::out_of_range if no file
// has one.
const journeys::ExpectedScreen& NamedScreen(std::string_view name);

// `expected` in the top-left corner of a window of `rows` x `columns`, blank beyond it: a
// picture on a terminal larger than the programs draw for.
journeys::ExpectedScreen InLargerWindow(journeys::ExpectedScreen expected, int rows, int columns);

// Whether the terminal shows the screen whole.
ScreenCheck Shows(journeys::ExpectedScreen expected);
ScreenCheck Shows(std::string_view name);

// Success if the terminal shows the screen now; otherwise the rows that differ, and what it
// shows as a block for a screens file (for a new screen, once read and found right).
::testing::AssertionResult ShowsNow(const PtyTerminal& t, const journeys::ExpectedScreen& expected);
::testing::AssertionResult ShowsNow(const PtyTerminal& t, std::string_view name);

// Feeds the program's output until it shows the screen, for up to `patience`; then as
// ShowsNow.
::testing::AssertionResult WaitToShow(PtyTerminal& t, const journeys::ExpectedScreen& expected,
                                      std::chrono::milliseconds patience = kPatience);
::testing::AssertionResult WaitToShow(PtyTerminal& t, std::string_view name,
                                      std::chrono::milliseconds patience = kPatience);

}  // namespace e2e
