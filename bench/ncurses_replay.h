// The same frames drawn through ncurses, for byte counts to set beside the renderer's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bench/journeys.h"

namespace bench {

// Which terminfo entry ncurses draws with.
enum class Terminfo {
  kStock,  // the system's xterm-256color
  // xterm-256color with SGR 0 as a bare `ESC [m`: no `ESC ( B` (select G0 = ASCII) in
  // sgr0 and sgr, which a UTF-8 terminal has no use for. Compiled with tic into a
  // private directory and found through TERMINFO.
  kLean,
};

// Bytes ncurses (newterm on a file, 80 x 25, UTF-8 locale) sends for each change of `journey`,
// refreshing once per frame, the terminal showing a blank screen before the first.
std::vector<std::size_t> NcursesBytes(const Journey& journey, Terminfo terminfo);

}  // namespace bench
