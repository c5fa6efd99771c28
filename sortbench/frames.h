// The shade-character frame every screen opens with, and the key wait that ends a screen.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace sortbench {

inline constexpr std::uint8_t ShadeChar = 177;

// Opens the window (x, y)-(x + w, y + h), clears it and draws an h-row, w-column frame
// of ShadeChar in its top-left part.
void DrawFrame(console::Console& console, std::uint8_t x, std::uint8_t y, std::uint8_t h,
               std::uint8_t w);
// The full-screen frame of an action screen.
inline void DrawActionFrame(console::Console& console) { DrawFrame(console, 1, 1, 24, 79); }
// The window just inside the action frame.
inline void SetInnerWindow(console::Console& console) { console.SetWindow(2, 2, 78, 23); }

// Turns a bar at (40, 24) until a key is waiting, reads one code and clears the screen.
void WaitForKey(console::Console& console);

}  // namespace sortbench
