// The same frames drawn through ncurses, for a byte count to set beside the renderer's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/frame.h"

namespace bench {

// Bytes ncurses (newterm on a file, TERM=xterm-256color, UTF-8 locale) sends to turn a
// screen showing `from` into each of `frames` in turn, refreshing once per frame.
// `from` is drawn and refreshed first and is not counted.
std::size_t NcursesBytes(const console::Frame& from, const std::vector<console::Frame>& frames);

}  // namespace bench
