// The whole movecount experiment: two fixed runs, 150 random ones, a report after each.
#pragma once

#include "console/console.h"

namespace movecount {

// The program's body. Returns normally at the end (exit code 0); a Ctrl-Break ends it
// through console::ProgramExit.
void RunExperiment(console::Console& console);

}  // namespace movecount
