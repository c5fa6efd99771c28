// The leaving screen: the "Vége" item of every menu shows it for a second.
#pragma once

#include "sortbench/workbench.h"

namespace sortbench {

void ShowExitScreen(Workbench& bench);

}  // namespace sortbench
