/*
 * Builds expected rows by repeating text or spaces, and searches a single row of the terminal for
 * a substring.
 */
#include "tests/e2e/screen_text.h"

namespace e2e {

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string Blanks(int count) { return std::string(count, ' '); }

bool RowHas(const PtyTerminal& t, int row, std::string_view text) {
  return t.Row(row).find(text) != std::string::npos;
}

}  // namespace e2e
