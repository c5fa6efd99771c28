// Asking for the number of array elements.
#pragma once

#include "sortbench/workbench.h"

namespace sortbench {

void EnterArraySize(Workbench& bench);

}  // namespace sortbench
