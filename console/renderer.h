// Turns one picture of the text screen into the next on a VT100-style terminal: a pure
// function from (what the terminal shows, the next frame) to the bytes to send.
#pragma once

#include <cstdint>
#include <optional>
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
  // Every code as its printable ASCII stand-in (console/ascii_fallback.h) instead of the
  // UTF-8 form of its glyph: for terminals that cannot show UTF-8.
  bool ascii_stand_ins = false;
  // The fewest bytes: cursor moves relative (CR, LF, BS, CUF, CHA...) where shorter than
  // CUP, and SGR changes made from the pen where shorter than from SGR 0. Needs output
  // processing off (raw mode). Off, every move is a CUP and every SGR starts from 0.
  bool terse = false;
  // Some terminals draw glyphs beyond ASCII (the shade block, say) two cells wide. Then
  // the cursor's column after such a glyph is not known, and the next cell is reached by
  // an absolute move, so rows stay aligned. Off, every glyph is trusted to take one cell.
  bool wide_glyphs = true;
  // Frames that change more than one run of cells are sent between the marks of
  // synchronized output (private mode 2026); terminals without it ignore them.
  bool synchronized_output = false;
};

// The marks of synchronized output: the terminal shows nothing of what comes between.
inline constexpr char kBeginSynchronizedUpdate[] = "\x1b[?2026h";
inline constexpr char kEndSynchronizedUpdate[] = "\x1b[?2026l";

// How the real terminal is drawn on: in the fewest bytes, over `startup_attribute`, with
// synchronized output off until the terminal says it has it, and glyphs trusted to be one
// cell wide until it says they are not.
inline RenderOptions TerminalRenderOptions(std::uint8_t startup_attribute) {
  return RenderOptions{.startup_attribute = startup_attribute,
                       .ascii_stand_ins = false,
                       .terse = true,
                       .wide_glyphs = false,
                       .synchronized_output = false};
}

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
