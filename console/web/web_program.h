// Running a program's body in a web page (the WebAssembly build's main).
#pragma once

#include "console/program.h"

namespace console {

// Runs `body` on the page's screen and keyboard, tells the page the exit code (0, or 255
// after Ctrl-C or an error) and returns it.
int RunInBrowser(const ProgramBody& body);

}  // namespace console
