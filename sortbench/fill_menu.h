// The fill menu, the five fill patterns and the array listing.
#pragma once

#include <string_view>

#include "sortbench/menu.h"

namespace sortbench {

extern const MenuRecord FillMenu;

void FillAscending(Workbench& bench);
void FillDescending(Workbench& bench);
void FillIdentical(Workbench& bench);
void FillRandom(Workbench& bench);
void FillNearlySorted(Workbench& bench);

// Lists Work[1..ElementCount] under `title` (code page 437) inside the action frame.
void ShowArray(Workbench& bench, std::string_view title);

}  // namespace sortbench
