#include "sortbench/frames.h"

#include <array>

namespace sortbench {

void DrawFrame(console::Console& console, std::uint8_t x, std::uint8_t y, std::uint8_t h,
               std::uint8_t w) {
  // The window is one column wider and one row taller than the frame, so the frame never
  // touches the window's bottom-right cell and drawing it never scrolls.
  console.SetWindow(x, y, static_cast<std::uint8_t>(x + w), static_cast<std::uint8_t>(y + h));
  console.ClearWindow();
  const auto shade_at = [&console](int column, int row) {
    console.MoveCursor(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row));
    console.WriteText(ShadeChar);
  };
  for (int i = 1; i <= w; ++i) {
    shade_at(i, 1);
    shade_at(i, h);
  }
  for (int i = 2; i <= h; ++i) {
    shade_at(1, i);
    shade_at(w, i);
  }
}

void WaitForKey(console::Console& console) {
  static constexpr std::array<char, 4> kBar = {'|', '/', '-', '\\'};
  console.SetWindow(1, 1, 80, 25);
  // The keyboard is looked at only after a whole turn of the bar, so a key pressed early
  // is noticed at the end of the turn.
  do {
    for (char c : kBar) {
      console.MoveCursor(40, 24);
      console.WriteText(c);
      console.DelayMs(100);
    }
  } while (!console.KeyWaiting());
  // Only the first code of an extended key is taken: its scan code stays queued for
  // whoever reads the keyboard next.
  console.ReadKeyCode();
  console.ClearWindow();
}

}  // namespace sortbench
