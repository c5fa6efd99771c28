// Running a program's body on a console: the one place where its end becomes an exit code.
#pragma once

#include <functional>

#include "console/backend.h"
#include "console/console.h"
#include "console/random_source.h"

namespace console {

using ProgramBody = std::function<void(Console&)>;

// Runs `body` on a console over `backend` and returns the exit code: 0 when the body
// returns, the code of a ProgramExit that ends it. The last picture is shown either way.
int RunProgram(Backend& backend, RandomSource& random, const ProgramBody& body);

// The same on a console the caller made (a test's, which looks at it between operations).
int RunProgramOn(Console& console, const ProgramBody& body);

}  // namespace console
