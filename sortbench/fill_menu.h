// The fill menu and its five fills, each listed as it is made.
#pragma once

#include "sortbench/menu.h"

namespace sortbench {

extern const MenuRecord FillMenu;

void FillAscending(Workbench& bench);
void FillDescending(Workbench& bench);
void FillIdentical(Workbench& bench);
void FillRandom(Workbench& bench);
void FillNearlySorted(Workbench& bench);

}  // namespace sortbench
