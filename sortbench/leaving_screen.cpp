/*
 * Shows a framed farewell and clears it; RunMenu ends its own loop once this returns.
 */
#include "sortbench/leaving_screen.h"

#include "console/cp437.h"
#include "sortbench/frames.h"

namespace sortbench {

using namespace console::literals;

void ShowExitScreen(Workbench& bench) {
  console::Console& console = bench.console;
  DrawActionFrame(console);
  console.MoveCursor(38, 12);
  console.WriteLine("Vége"_cp437);
  console.MoveCursor(1, 24);
  // A fixed wait: no key is read here.
  console.DelayMs(1000);
  console.ClearWindow();
}

}  // namespace sortbench
