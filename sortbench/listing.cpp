#include "sortbench/listing.h"

#include "sortbench/frames.h"

namespace sortbench {

void ShowArray(Workbench& bench, std::string_view title) {
  console::Console& console = bench.console;
  console.SetWindow(1, 1, 80, 25);
  // On the top border of the action frame, roughly centred.
  const int titleColumn = (80 - static_cast<int>(title.size())) / 2 + 2;
  console.MoveCursor(static_cast<std::uint8_t>(titleColumn), 1);
  console.BrightText();
  console.WriteText(title);
  console.DimText();
  SetInnerWindow(console);
  // Each entry is 11 columns, so seven fill a 77-column row and the cursor wraps on its own.
  for (int i = 1; i <= bench.ElementCount; ++i) {
    console.NormalText();
    console.WriteText(console::Number{i, 5}, ':');
    console.BrightText();
    console.WriteText(console::Number{bench.Work[i], 5});
  }
}

}  // namespace sortbench
