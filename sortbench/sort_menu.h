// The sort menu and the timed runs of its methods.
#pragma once

#include <cstdint>
#include <string_view>

#include "sortbench/menu.h"

namespace sortbench {

extern const MenuRecord SortMenu;

// Hundredths of a second since midnight.
std::int32_t ReadClock(console::Console& console);
void StartClock(Workbench& bench);
void StopClock(Workbench& bench);
void TimedSortRun(Workbench& bench, std::string_view listingTitle);
void ShowElapsed(Workbench& bench, std::string_view listingTitle);

}  // namespace sortbench
