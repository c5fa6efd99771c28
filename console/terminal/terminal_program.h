// Running a program on the real terminal it was started from.
#pragma once

#include "console/program.h"

namespace console {

// Takes over the controlling terminal (raw mode, cleared screen), runs `body` on it and
// restores the terminal exactly as found on every way out. Returns the exit code: 0, or
// 255 after Ctrl-Break; 255 with a message on standard error when standard input or
// output is not a terminal.
int RunOnTerminal(const ProgramBody& body);

}  // namespace console
