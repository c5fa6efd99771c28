// One frame of the text screen as an SVG picture: 80 x 25 cells on black, each cell's code
// page 437 glyph in a monospace font, the bright attribute drawn white and bold so it
// stands apart from the dim light grey. Pure and deterministic: the same frame always
// gives the same bytes, so committed pictures can be compared byte for byte.
#pragma once

#include <string>
#include <string_view>

#include "console/frame.h"

namespace screen_svg {

// Size of one cell in SVG user units (pixels at 100 % zoom).
inline constexpr int kCellWidth = 10;
inline constexpr int kCellHeight = 20;

// `title` becomes the picture's <title>, the text a browser shows on hover and a screen
// reader reads; UTF-8.
std::string FrameToSvg(const console::Frame& frame, std::string_view title);

// The CSS colour of a PC colour number 0..15 (the VGA text-mode palette).
std::string_view PcColour(int colour);

}  // namespace screen_svg
