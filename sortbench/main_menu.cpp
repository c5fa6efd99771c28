#include "sortbench/main_menu.h"

#include "console/cp437.h"
#include "sortbench/fill_menu.h"
#include "sortbench/frames.h"
#include "sortbench/leaving_screen.h"
#include "sortbench/size_entry.h"
#include "sortbench/sort_menu.h"

namespace sortbench {

using namespace console::literals;

// Items 2 and 3 carry help numbers 3 and 2: the help texts are numbered by topic, not
// by slot.
constinit const MenuRecord MainMenu = {
    .Title = "Fômenü"_cp437,
    .Count = 4,
    .Items = {{
        {"Paramétermegadás"_cp437, 1, EnterArraySize, 1},
        {"Feltöltés"_cp437, 1, OpenFillMenu, 3},
        {"Rendezési módszer"_cp437, 1, OpenSortMenu, 2},
        {"Vége"_cp437, 1, ShowExitScreen, 99},
        {{}, 0, NoAction, 0},
        {{}, 0, NoAction, 0},
    }},
    .X = 10,
    .Y = 5,
};

void RunSortbench(console::Console& console) {
  Workbench bench(console);
  RunWorkbench(bench);
}

void RunWorkbench(Workbench& bench) {
  console::Console& console = bench.console;
  console.ClearWindow();
  console.SeedRandomFromClock();
  bench.ElementCount = 100;
  RunMenu(bench, MainMenu);
}

// RunMenu clears the window first, so the frame drawn here is gone before the submenu
// appears; it is kept because it also resets the window to the whole screen.
void OpenFillMenu(Workbench& bench) {
  DrawActionFrame(bench.console);
  RunMenu(bench, FillMenu);
}

void OpenSortMenu(Workbench& bench) {
  DrawActionFrame(bench.console);
  RunMenu(bench, SortMenu);
}

void NoAction(Workbench&) {}

}  // namespace sortbench
