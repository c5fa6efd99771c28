#include "console/terminal/renderer.h"

#include <utility>

#include "console/terminal/encoder.h"
#include "console/terminal/paint_strategies.h"
#include "console/terminal/pen.h"

namespace console {

std::string SelectGraphicRendition(std::uint8_t attribute, const RenderOptions& options) {
  return SgrFromReset(attribute, options.startup_attribute);
}

std::string RenderFirstPicture(TerminalImage& shown, const RenderOptions& options) {
  shown.frame = BlankFrame(options.startup_attribute);
  shown.pen = options.startup_attribute;
  // SGR 0 first: ED (ECMA-48 8.3.39) blanks in the current background colour.
  std::string bytes = SelectGraphicRendition(options.startup_attribute, options);
  Encoder::Send(bytes, Erase{Erase::Kind::kScreen});
  return bytes + CursorPosition(1, 1);
}

std::string Render(TerminalImage& shown, const Frame& next, const RenderOptions& options) {
  Painted painted = PaintShortest(shown, next, options);
  shown = painted.image;
  if (options.synchronized_output && painted.runs > 1 &&
      painted.bytes.size() >= kSynchronizedOutputAtLeast) {
    // A frame this large may reach the terminal in more than one read, and the terminal
    // could show the first part before the rest arrives: it is held until the end mark.
    return kBeginSynchronizedUpdate + painted.bytes + kEndSynchronizedUpdate;
  }
  return painted.bytes;
}

}  // namespace console
