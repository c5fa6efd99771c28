// Turns one picture of the text screen into the next on a VT100-style terminal: a pure
// function from (what the terminal shows, the next frame) to the bytes to send.
#pragma once

#include <cstdint>
#include <string>

#include "console/frame.h"

namespace console {

// What the terminal shows: its cells, where its cursor stands (the frame's cursor), and
// the attribute its SGR state (the "pen") draws in.
struct TerminalImage {
  Frame frame;
  std::uint8_t pen = kDefaultAttribute;
};

struct RenderOptions {
  // The attribute drawn in the terminal's own default colours (SGR 0).
  std::uint8_t startup_attribute = kDefaultAttribute;
};

// Bytes that clear the terminal to a blank frame in the startup attribute with the cursor
// at the top-left corner: the first picture. Sets `shown` to match.
std::string RenderFirstPicture(TerminalImage& shown, const RenderOptions& options);

// Bytes that turn `shown` into `next`: only changed cells are sent, every code as the UTF-8
// form of its code page 437 glyph, and the cursor ends at `next`'s cursor. Nothing at all
// when nothing changed. Updates `shown` to match. Expects autowrap to be off.
std::string Render(TerminalImage& shown, const Frame& next, const RenderOptions& options);

// The SGR sequence that makes the terminal draw in `attribute`.
std::string SelectGraphicRendition(std::uint8_t attribute, const RenderOptions& options);

// The CUP sequence that puts the cursor at screen `column`, `row` (1-based).
std::string CursorPosition(int column, int row);

}  // namespace console
