// The ways of painting a change: each a whole drawing of the frame from the same start,
// ordered its own way on top of the painter's choices cell by cell; the shortest is sent.
#pragma once

#include <string>

#include "console/frame.h"
#include "console/terminal/renderer.h"

namespace console {

// A change painted: its bytes, what the terminal shows after them, and the stretches of
// cells drawn one after another (one that is more than one may be seen half drawn).
struct Painted {
  std::string bytes;
  TerminalImage image;
  int runs = 0;
};

// The shortest of the strategies that may pay for turning `shown` into `next`.
Painted PaintShortest(const TerminalImage& shown, const Frame& next, const RenderOptions& options);

}  // namespace console
