/*
 * Runs the screens that refill the workbench's data, and holds the menu that leads to them. Each
 * fill passes RunFill a generator and a code page 437 title; RunFill does the drawing, filling and
 * waiting, so the fills differ in nothing else. The last menu entry leads to the exit screen
 * instead.
 */
#include "sortbench/fill_menu.h"

#include <cstdint>

#include "console/cp437.h"
#include "sortbench/fill_patterns.h"
#include "sortbench/frames.h"
#include "sortbench/leaving_screen.h"
#include "sortbench/listing.h"

namespace sortbench {
namespace {

using namespace console::literals;

// The screen every fill shares: frame, pattern, copy into Work, listing, key wait.
void RunFill(Workbench& bench, FillPattern pattern, std::string_view title) {
  DrawActionFrame(bench.console);
  pattern(bench, bench.ElementCount);
  // Copied only once the pattern is complete, so Work equals the new Master and its former
  // contents are lost.
  bench.Work = bench.Master;
  ShowArray(bench, title);
  // Clears the screen after the key, so the listing is gone on return.
  WaitForKey(bench.console);
}

}  // namespace

void FillAscending(Workbench& bench) {
  RunFill(bench, AscendingPattern, "Föltöltés növekedve"_cp437);
}
void FillDescending(Workbench& bench) {
  RunFill(bench, DescendingPattern, "Föltöltés csökkenve"_cp437);
}
void FillIdentical(Workbench& bench) {
  RunFill(bench, IdenticalPattern, "Föltöltés azonosakkal"_cp437);
}
void FillRandom(Workbench& bench) {
  RunFill(bench, RandomPattern, "Föltöltés véletlenekkel"_cp437);
}
void FillNearlySorted(Workbench& bench) {
  RunFill(bench, NearlySortedPattern, "Föltöltés majdnem rendezve"_cp437);
}

const MenuRecord FillMenu{
    "Föltöltések"_cp437,
    6,
    {{
        {"Növekedôen"_cp437, 1, FillAscending, 7},
        {"Csökkenôen"_cp437, 1, FillDescending, 8},
        {"Azonosakkal"_cp437, 1, FillIdentical, 9},
        {"Véletlennel"_cp437, 3, FillRandom, 10},
        {"Majdnem rendezve"_cp437, 1, FillNearlySorted, 11},
        {"Vége"_cp437, 1, ShowExitScreen, 99},
    }},
    10,
    5,
};

}  // namespace sortbench
