// The pseudo-terminal driver the end-to-end tests and the benchmarks share lives in tools/pty/.
#pragma once

#include "tools/pty/pty_terminal.h"
