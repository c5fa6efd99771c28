#include "sortbench/sort_menu.h"

#include <span>

#include "console/clock.h"
#include "console/cp437.h"
#include "sortbench/frames.h"
#include "sortbench/leaving_screen.h"
#include "sortbench/listing.h"
#include "sortbench/sort_method_unit.h"

namespace sortbench {
namespace {

using namespace console::literals;

constexpr std::uint8_t kScreenTitleRow = 12;

// The functions come from the methods' own unit (sort_method_unit.h), so this file is not
// rebuilt when a student edits a method.
const SortMethod kSimpleExchange{"Egyszerü cserés rendezés"_cp437, 28, "Egyszerü cserés"_cp437,
                                 ProgramSortFunctions()[0]};
const SortMethod kMinimumSelection{"Minimumkiválasztásos rendezés"_cp437, 26,
                                   "Minimumkiválasztásos"_cp437, ProgramSortFunctions()[1]};
const SortMethod kBubble{"Buborék"_cp437, 36, "Buborék"_cp437, ProgramSortFunctions()[2]};
const SortMethod kImprovedBubble{"Javított buborék"_cp437, 32, "Javított buborék"_cp437,
                                 ProgramSortFunctions()[3]};
const SortMethod kInsertion{"Beillesztéses"_cp437, 36, "Beillesztéses"_cp437,
                            ProgramSortFunctions()[4]};

std::span<std::byte> AsBytes(std::int32_t& value) {
  return std::as_writable_bytes(std::span(&value, 1));
}

// One parameterless menu action per method.
template <const SortMethod& Method>
void SortActionScreen(Workbench& bench) {
  sortbench::SortActionScreen(bench, Method);
}

}  // namespace

const MenuRecord SortMenu{
    "Rendezések"_cp437,
    6,
    {{
        {"Egyszerü cserés"_cp437, 1, SortActionScreen<kSimpleExchange>, 4},
        {"Minimumkiválasztásos"_cp437, 1, SortActionScreen<kMinimumSelection>, 5},
        {"Buborék"_cp437, 1, SortActionScreen<kBubble>, 6},
        {"Javított buborék"_cp437, 1, SortActionScreen<kImprovedBubble>, 7},
        {"Beillesztéses"_cp437, 3, SortActionScreen<kInsertion>, 8},
        {"Vége"_cp437, 1, ShowExitScreen, 99},
    }},
    10,
    5,
};

void SortActionScreen(Workbench& bench, const SortMethod& method) {
  console::Console& console = bench.console;
  DrawActionFrame(console);
  console.MoveCursor(method.ScreenTitleColumn, kScreenTitleRow);
  console.WriteLine(method.ScreenTitle);
  SetInnerWindow(console);
  TimedSortRun(bench, method.Sort, method.ListingTitle);
  WaitForKey(console);
}

std::int32_t ReadClock(console::Console& console) {
  return console::HundredthsSinceMidnight(console.ReadTimeOfDay());
}

void StartClock(Workbench& bench) { bench.StartTime = ReadClock(bench.console); }

void StopClock(Workbench& bench) {
  bench.EndTime = ReadClock(bench.console);
  bench.ElapsedTime = bench.EndTime - bench.StartTime;
  // The clock starts again from 0 at midnight; a run can never take a day or more.
  if (bench.ElapsedTime < 0) bench.ElapsedTime += console::kHundredthsPerDay;
}

void TimedSortRun(Workbench& bench, SortFunction<ProgramElement> sort,
                  std::string_view listingTitle) {
  // The console shows the screen only when the program waits, and a sort never waits:
  // shown here, outside the timed span, the method's name stays up for the whole run.
  bench.console.Present();
  // The method is a student's: it may never return, crash or print. Guarded, none of that
  // can take the program down, and the clock is read immediately around the call.
  bench.console.RunGuarded(
      {listingTitle,
       [&bench, sort] {
         StartClock(bench);
         sort(bench.Work.data(), bench.ElementCount);
         StopClock(bench);
       },
       {std::as_writable_bytes(std::span(bench.Work)), AsBytes(bench.StartTime),
        AsBytes(bench.EndTime), AsBytes(bench.ElapsedTime)}});
  ShowElapsed(bench, listingTitle);
  bench.Work = bench.Master;
}

void ShowElapsed(Workbench& bench, std::string_view listingTitle) {
  console::Console& console = bench.console;
  console.ClearWindow();
  ShowArray(bench, listingTitle);
  console.WriteLine();
  console.WriteText("Eltelt idô:"_cp437, console::Number{bench.ElapsedTime},
                    " századmásodperc."_cp437);
  console.WriteLine();
}

}  // namespace sortbench
