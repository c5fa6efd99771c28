// A fourth proven lower bound on a screen change's bytes: the path of bench/assignment_bound.h
// through the last writes, with the cycles the assignment allows ruled out.
//
// The path from the start through every cell that must show a glyph to the final cursor is
// a spanning arborescence rooted at the start (each cell and the final cursor entered once,
// all reached from the start) in which every node but the final cursor also leaves once. Drop
// that last condition, pricing each step p -> s at c(p, s) + l_p for any numbers l, one per
// node that leaves (bench/write_steps.h): along the path each such node leaves exactly once,
// so the path costs its bytes + sum(l), and the cheapest arborescence at those prices, less
// sum(l), is at most its bytes. The cheapest arborescence is found exactly (Chu-Liu/Edmonds)
// and the numbers l by subgradient steps towards out-degrees of one; every round's figure is
// a bound and the largest is kept. Blanks that must come are handled as in
// bench/tour_bound.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bench/bound/lower_bound.h"
#include "bench/bound/wanted_cells.h"

namespace bench {

// The bound above for sequences of each kind (bench/wanted_cells.h), for at most
// `most_cells` cells (none beyond: then 0), in `rounds` rounds.
ByErase ArborescenceBoundParts(const Screen& from, std::uint8_t pen, const Screen& to,
                               std::uint8_t startup, int most_cells = 200, int rounds = 120);

// The bound above for sequences that send no erase, alone (0 beyond `most_cells`).
long long ArborescenceWritingEverything(const Screen& from, std::uint8_t pen, const Screen& to,
                                        std::uint8_t startup, int most_cells = 200,
                                        int rounds = 120);

std::size_t ArborescenceBoundBytes(const Screen& from, std::uint8_t pen, const Screen& to,
                                   std::uint8_t startup, int most_cells = 200, int rounds = 120);

}  // namespace bench
