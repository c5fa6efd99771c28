/*
 * Checks the modes first, then the cursor, then what the raw output last said about autowrap and
 * attributes, and returns the first failure it meets.
 */
#include "tests/support/terminal_restored.h"

#include <regex>
#include <string>

#include "tests/support/terminal_modes.h"

namespace test_support {

::testing::AssertionResult TerminalRestored(const e2e::PtyTerminal& terminal) {
  if (auto modes = ModesRestored(terminal.InitialModes(), terminal.CurrentModes()); !modes) {
    return modes;
  }
  if (!terminal.CursorVisible()) return ::testing::AssertionFailure() << "the cursor is hidden";
  const std::string raw = terminal.RawOutput();
  // The last switch in each direction decides: on, off, on passes, and on, off fails. Output that
  // never switches autowrap off must still switch it on.
  const auto autowrap_on = raw.rfind("\x1b[?7h");
  if (autowrap_on == std::string::npos) {
    return ::testing::AssertionFailure() << "autowrap is never switched on";
  }
  const auto autowrap_off = raw.rfind("\x1b[?7l");
  if (autowrap_off != std::string::npos && autowrap_off > autowrap_on) {
    return ::testing::AssertionFailure() << "autowrap is left off";
  }
  std::string last_sgr;
  const std::regex sgr("\x1b\\[[0-9;]*m");
  for (std::sregex_iterator it(raw.begin(), raw.end(), sgr), end; it != end; ++it) {
    last_sgr = it->str();
  }
  // Both spellings reset the attributes, as a missing parameter counts as 0.
  if (last_sgr != "\x1b[0m" && last_sgr != "\x1b[m") {
    return ::testing::AssertionFailure() << "the attributes are left at " << last_sgr.substr(1);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace test_support
