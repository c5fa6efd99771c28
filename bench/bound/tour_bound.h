// A second proven lower bound on a screen change's bytes, strong where the first
// (bench/lower_bound.h) is weak: changes that touch a few places far apart, where the moves
// between them are most of the cost.
//
// Every cell that must show a glyph (not a blank) and does not yet must be written, in its
// own attribute, by a glyph of its own bytes; an erase cannot make it right. Take, for each
// such cell, the last write to it: these writes come in some order, and between two of them
// the cursor goes from just after the one cell to the other and the pen from the one
// attribute to the other. Whatever else happens in between (writes that pass over cells,
// erases, SGRs through other pens) costs at least the fewest bytes of moves and passing
// writes between the two places (MinTravelBytes) and of one SGR between the two attributes
// (SGR costs obey the triangle inequality: two sequences joined by ';' are one, 2 bytes
// shorter). So the cheapest order of those writes, a path through the cells from the
// starting cursor and pen to the final cursor found by dynamic programming over subsets
// (Held-Karp), is a lower bound: it asks less than any real sequence does. Cells right at the
// start, which a sequence may break and mend, are not followed, which only lowers it. With more
// such cells than the search takes, it keeps a subset of them and counts for each cell left out its
// glyph's bytes beyond the one byte a pass there costs; or, keeping both ends of every run, each
// cell left out at its glyph's full bytes, the way between two kept cells passing over it free
// (bench/pass_travel.h), and takes the larger. Blanks that must come are left out too,
// unless few: then either some erase is sent (3 bytes at least, which the search never counts) or
// each of them is written by a space in a pen of its background, and the search over all the cells,
// blanks too, bounds that case.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bench/bound/lower_bound.h"
#include "bench/bound/wanted_cells.h"

namespace bench {

// The most cells the search takes as they are.
inline constexpr int kTourCells = 16;

// The fewest bytes of cursor moves and writes (a byte at least, the cursor one cell on) that
// take the cursor from (from_column, from_row) to (column, row). Writes can wait until the
// last move: one before a move that sets the column is wasted, one before a move up, down or
// right goes as well after it, and one before a move left shortens that move by a cell.
int MinTravelBytes(int from_column, int from_row, int column, int row);

// The bound above for sequences of each kind (bench/wanted_cells.h), searching at most
// `most_cells` cells.
ByErase TourBoundParts(const Screen& from, std::uint8_t pen, const Screen& to, std::uint8_t startup,
                       int most_cells = kTourCells);

// The bound above for turning `from` (drawing in `pen`, cursor at `from`'s) into `to`,
// searching at most `most_cells` cells: 2^16 subsets times 16 x 16 steps at the most.
std::size_t TourBoundBytes(const Screen& from, std::uint8_t pen, const Screen& to,
                           std::uint8_t startup, int most_cells = kTourCells);

}  // namespace bench
