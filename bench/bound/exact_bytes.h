// The true fewest bytes of a screen change, where a search can find them: a shortest-path
// search over the same operations as bench/lower_bound.h (text, SGR, every cursor move, ECH,
// EL 0/1/2, ED 0/1/2; no scrolling), each priced at its fewest bytes.
//
// The state is the cursor, the pen and the set of cells that look wrong, not the screen: every
// operation either leaves a cell or overwrites it whole, so what a cell showed before it was
// overwritten never matters, only whether it looks right now. A write puts a cell right (its
// glyph, in a pen that draws it, for the glyph's bytes) or wrong (any other, a byte at least);
// an erase puts each cell it covers right or wrong by the pen's background. A* orders the
// states by bytes sent plus a lower bound on the bytes still to come, and only states whose
// sum is under the budget are kept, so a change whose every way costs more is settled fast.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "bench/bound/lower_bound.h"

namespace bench {

// The states a search keeps unless told otherwise.
inline constexpr std::size_t kExactStates = 200000;

// The fewest bytes of any sequence of those operations that turns `from` (drawing in `pen`,
// cursor at `from`'s) into `to` with the cursor at `to`'s, when fewer than `budget`; `budget`
// itself when no sequence sends fewer. So with the bytes of an encoding in hand as the budget,
// the answer is the optimum either way. Nothing when the search would keep more than
// `max_states` states, or the screen has more than 4096 cells. `startup` is SGR 0's attribute.
std::optional<std::size_t> ExactBytes(const Screen& from, std::uint8_t pen, const Screen& to,
                                      std::uint8_t startup, std::size_t budget,
                                      std::size_t max_states = kExactStates);

}  // namespace bench
