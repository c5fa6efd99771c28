// Turns one picture of the text screen into the next on a VT100-style terminal: a pure
// function from (what the terminal shows, the next frame) to the bytes to send.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/frame.h"
#include "console/terminal/cursor_move.h"

namespace console {

// What the terminal shows: its cells, where its cursor stands (the frame's cursor), and
// the attribute its SGR state (the "pen") draws in. A blank cell holds the attribute it
// was really drawn in, which may differ from the frame's in all but the background.
struct TerminalImage {
  Frame frame;
  std::uint8_t pen = kDefaultAttribute;
};

struct RenderOptions {
  // The attribute drawn in the terminal's own default colours (SGR 0).
  std::uint8_t startup_attribute = kDefaultAttribute;
  // Every code as its printable ASCII stand-in (console/terminal/ascii_fallback.h) instead of the
  // UTF-8 form of its glyph: for terminals that cannot show UTF-8.
  bool ascii_stand_ins = false;
  // Some terminals draw glyphs beyond ASCII (the shade block, say) two cells wide. Then
  // the cursor's column after such a glyph is not known, and the next cell is reached by
  // an absolute move, so rows stay aligned. Off, every glyph is trusted to take one cell.
  bool wide_glyphs = false;
  // Large frames that change more than one run of cells are sent between the marks of
  // synchronized output (private mode 2026); terminals without it ignore them.
  bool synchronized_output = false;
  // A glyph that the next changed cells repeat, in the same pen, goes out once and then as
  // REP (`CSI n b`, repeat the last glyph) where that is shorter: on terminals that say they
  // have it, never where glyphs may be wide.
  bool repeat_glyphs = false;
};

// The marks of synchronized output: the terminal shows nothing of what comes between.
inline constexpr char kBeginSynchronizedUpdate[] = "\x1b[?2026h";
inline constexpr char kEndSynchronizedUpdate[] = "\x1b[?2026l";
// The smallest frame worth the marks. A pseudo-terminal hands one write of up to 2048
// bytes to the terminal in one read, so the terminal has the whole frame before it draws
// any of it; longer writes may arrive in pieces (bench/tear_probe measures this), and
// a terminal could show a piece before the rest.
inline constexpr std::size_t kSynchronizedOutputAtLeast = 2049;

// How the real terminal is drawn on at first: over `startup_attribute`, with synchronized
// output off until the terminal says it has it, and glyphs trusted to be one cell wide
// until it says they are not.
inline RenderOptions TerminalRenderOptions(std::uint8_t startup_attribute) {
  return RenderOptions{.startup_attribute = startup_attribute};
}

// Bytes that clear the terminal to a blank frame in the startup attribute with the cursor
// at the top-left corner: the first picture. Sets `shown` to match.
std::string RenderFirstPicture(TerminalImage& shown, const RenderOptions& options);

// Bytes that turn `shown` into `next` in few bytes: only cells that look different are
// sent, every code as the UTF-8 form of its code page 437 glyph; runs of blanks in the
// default colours are erased (ECH, EL, ED) where that is shorter; cursor moves are relative
// (CR, LF, BS, CUF, CHA...) or rewrite the cells passed over where shorter than CUP, and
// SGR changes are made from the pen where shorter than from SGR 0; the whole drawing is
// ordered in the shortest of a few ways (console/terminal/paint_strategies.h), the whole
// screen cleared (ED 2) and drawn afresh among them; the cursor ends at `next`'s cursor. Nothing at
// all when nothing changed. Updates `shown` to match. Expects autowrap and output processing off
// (raw mode): an LF must not bring a CR with it.
std::string Render(TerminalImage& shown, const Frame& next, const RenderOptions& options);

// The SGR sequence that makes the terminal draw in `attribute`.
std::string SelectGraphicRendition(std::uint8_t attribute, const RenderOptions& options);

// Whether a cell the terminal shows as `shown` looks as `wanted` does: the same glyph in
// the same attribute, or both blank on the same background, since a blank shows neither
// its foreground nor its intensity nor blink. Such a cell is never sent again.
bool LookTheSame(const Cell& shown, const Cell& wanted);

}  // namespace console
