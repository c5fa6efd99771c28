// The program's start, its main menu, and the actions shared by every menu.
#pragma once

#include "console/console.h"
#include "sortbench/menu.h"

namespace sortbench {

extern const MenuRecord MainMenu;

// The whole program: start-up, the main menu until it is left, then the end.
void RunSortbench(console::Console& console);

void OpenFillMenu(Workbench& bench);
void OpenSortMenu(Workbench& bench);
void NoAction(Workbench& bench);

}  // namespace sortbench
