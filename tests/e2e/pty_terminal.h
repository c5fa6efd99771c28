// The pseudo-terminal driver the end-to-end tests and the benchmarks share lives in pty/.
#pragma once

#include "pty/pty_terminal.h"
