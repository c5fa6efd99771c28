// The fewest bytes of a top-down encoding of a screen change with the renderer's own
// operations: cursor moves (CUP, CHA, CR, LF, BS, CUB, CUF, CUU, CUD), SGR changes, cells
// written (or rewritten) one at a time, and the erases EL, ECH and ED in the default
// attribute. A search over every way of drawing each row, rows taken top to bottom, ED
// only where all after it is blank. Each figure is a real encoding's, so an upper bound on
// the fewest bytes, not a lower one: bench/lower_bound.h is that.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/frame.h"

namespace bench {

// Bytes of the best top-down encoding that turns a terminal that shows `from` (looks only:
// a blank's foreground is not seen), draws in `pen` and has its cursor at `from`'s cursor
// into one that shows `to`, cursor included. `startup` is the attribute of SGR 0.
std::size_t FloorBytes(const console::Frame& from, std::uint8_t pen, const console::Frame& to,
                       std::uint8_t startup);

}  // namespace bench
