// A core file that breaks the rule: the include check must refuse it.
#pragma once

#include "console/terminal/terminal_backend.h"
