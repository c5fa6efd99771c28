// The array listing that every fill and every sort run ends with.
#pragma once

#include <string_view>

#include "sortbench/workbench.h"

namespace sortbench {

// Lists Work[1..ElementCount] under `title` (code page 437) inside the action frame.
void ShowArray(Workbench& bench, std::string_view title);

}  // namespace sortbench
