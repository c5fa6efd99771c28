// The sort menu and the timed runs of its methods.
#pragma once

#include <cstdint>
#include <string_view>

#include "sortbench/menu.h"
#include "sortbench/sort_function.h"

namespace sortbench {

extern const MenuRecord SortMenu;

// What a method's screen shows: its name in the middle of the frame while it runs, and
// the title of the listing after it; and the function that sorts.
struct SortMethod {
  std::string_view ScreenTitle;
  std::uint8_t ScreenTitleColumn;
  std::string_view ListingTitle;
  SortFunction<ProgramElement> Sort;
};

// Hundredths of a second since midnight.
std::int32_t ReadClock(console::Console& console);
void StartClock(Workbench& bench);
void StopClock(Workbench& bench);
// The screen of one method's run; each item of SortMenu is this with its own method.
void SortActionScreen(Workbench& bench, const SortMethod& method);
void TimedSortRun(Workbench& bench, SortFunction<ProgramElement> sort,
                  std::string_view listingTitle);
void ShowElapsed(Workbench& bench, std::string_view listingTitle);

}  // namespace sortbench
