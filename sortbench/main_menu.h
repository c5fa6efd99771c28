// The program's start, its main menu, and the actions shared by every menu.
#pragma once

#include "console/console.h"
#include "sortbench/menu.h"

namespace sortbench {

extern const MenuRecord MainMenu;

// The whole program: start-up, the main menu until it is left, then the end.
void RunSortbench(console::Console& console);
// The same on a workbench made by the caller, who can then look at it while it runs.
void RunWorkbench(Workbench& bench);

void OpenFillMenu(Workbench& bench);
void OpenSortMenu(Workbench& bench);
void NoAction(Workbench& bench);

}  // namespace sortbench
