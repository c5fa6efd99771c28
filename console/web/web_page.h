// What the page's script provides to the WebAssembly build (web/console_library.js).
#pragma once

#include <cstdint>

extern "C" {
// Replaces screen row `row` (1-based): `text` is its 80 glyphs in UTF-8, `attributes`
// the 80 attribute bytes.
void web_show_row(int row, const char* text, const std::uint8_t* attributes);
void web_show_cursor(int column, int row);
// Returns when the page has handed the program a key (web_key) or after `timeout_ms`
// (negative: no limit). The only function that suspends the program.
void web_wait(double timeout_ms);
// The local time of day, in hundredths of a second since midnight.
int web_hundredths_since_midnight();
// The program has ended with `code`.
void web_program_ended(int code);
}
