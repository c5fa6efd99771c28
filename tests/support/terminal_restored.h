// The terminal as a program found it, once the program has gone: the one check every
// end-to-end way out of a program ends with.
#pragma once

#include <gtest/gtest.h>

#include "tests/e2e/pty_terminal.h"

namespace test_support {

// The modes as found, a visible cursor, and, last in the output, autowrap switched back on
// and the attributes reset: a shell prompt after the program looks as it did before.
::testing::AssertionResult TerminalRestored(const e2e::PtyTerminal& terminal);

}  // namespace test_support
