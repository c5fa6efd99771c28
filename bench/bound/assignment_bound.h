// A third proven lower bound on a screen change's bytes: the order of the last writes of
// bench/tour_bound.h relaxed so that it takes every cell, however many.
//
// Every cell that must show a glyph it does not show yet is written last by its own glyph;
// order those last writes c1 ... cN. From the starting cursor and pen to c1, between
// consecutive ones p -> s, and from cN to the final cursor, the bytes sent are at least
// c(p, s) = MinTravelBytes(just after p, s) + the fewest SGR bytes from p's pen to s's + s's
// glyph bytes (nothing for the final cursor), as bench/tour_bound.h argues: erases neither
// move the cursor nor count here. That path is an assignment: each cell has one predecessor
// in {start} + cells and one successor in cells + {final}, none its own, and start -> final
// only when there are no cells. So the cheapest assignment is a lower bound, and by weak
// duality so is sum(u) + sum(v) for ANY u, v with u_p + v_s <= c(p, s) for every allowed
// pair: summed over the pairs of the path, the left sides are sum(u) + sum(v), the right
// sides its bytes. The duals come from a Hungarian search, over the cells when they are few,
// else over runs of same-pen neighbours in a row (whose inner steps cost just the glyph) and
// then over the cells from there, stopping early on changes of thousands of short runs. Then
// each u_p is set to min over s of c(p, s) - v_s, so the duals are feasible: the number
// returned rests only on that last check, whatever the search found. The blanks that must
// come are handled as in bench/tour_bound.h: either an erase is sent (3 bytes at least, which
// the assignment never counts), or each of them is written by a space in a pen of its
// background and the assignment over glyphs and blanks bounds that case.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bench/bound/lower_bound.h"
#include "bench/bound/wanted_cells.h"

namespace bench {

// The bound above for sequences of each kind (bench/wanted_cells.h).
ByErase AssignmentBoundParts(const Screen& from, std::uint8_t pen, const Screen& to,
                             std::uint8_t startup, int most_cells = 300);

// The bound above for sequences that send no erase, alone.
long long AssignmentWritingEverything(const Screen& from, std::uint8_t pen, const Screen& to,
                                      std::uint8_t startup, int most_cells = 300);

// The bound above for turning `from` (drawing in `pen`, cursor at `from`'s) into `to`. The
// Hungarian search takes the cells themselves up to `most_cells` of them (n^3 steps), else
// their runs.
std::size_t AssignmentBoundBytes(const Screen& from, std::uint8_t pen, const Screen& to,
                                 std::uint8_t startup, int most_cells = 300);

}  // namespace bench
