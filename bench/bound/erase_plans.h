// The bound for sequences that send erases, by the rows their erases touch.
//
// The orders of the last writes (bench/tour_bound.h, bench/assignment_bound.h,
// bench/arborescence_bound.h) say of such a sequence only that it sends 3 bytes more than
// its writes, and let every blank that must come be free. But each erase costs 3 bytes at
// least and ECH and EL reach one row: a change that blanks cells on five rows sends five
// erases, or an ED, or writes the blanks of the rows it does not erase. And an ED wipes
// whole rows, whose glyphs that were right must then be written again.
//
// So a sequence is sorted by its plan: the top row an ED 0 is sent from (it wipes every row
// below it), the bottom row an ED 1 is sent from (it wipes every row above it), and the rows
// with blanks to come that an ECH or EL reaches and no ED does. It sends at least 3 bytes for
// the ED 0, 4 for the ED 1 and 3 for each of those rows; and its writes are ordered as
// before, over the glyphs that must come, the blanks of the rows no erase reaches, and the
// glyphs right at the start of every row an ED wipes whole. Every plan counts each row an
// erase reaches as blanked where it must be and an ED's own row as not wiped: that asks
// less than any real sequence with that plan, so the least over the plans is a lower bound
// for every sequence that sends an erase. An ED sent from a row without blanks to come is
// taken as sent from the next row that has some (ED 0) or the one before (ED 1): it reaches
// the same of them and wipes no more.
#pragma once

#include <cstdint>

#include "bench/bound/lower_bound.h"

namespace bench {

// A lower bound on the bytes of the writes and the moves and SGRs between them of a
// sequence that turns `from` into `to` writing every cell `from` shows wrong (erases
// neither counted nor trusted to blank anything).
using WritesBound = long long (*)(const Screen& from, std::uint8_t pen, const Screen& to,
                                  std::uint8_t startup);

// The fewest bytes of a sequence that sends an erase, by the plans above: at least
// `writes_any` + 3, where `writes_any` bounds the writes of every sequence (blanks left
// out). Every plan is priced by `quick`, then the cheapest by `full` (the larger bound,
// slower) until the next plan's quick price is no less than the least found: a plan's
// writes cost at least either. With more than `most_plans` plans, `writes_any` + 3 alone.
long long ErasePlansBound(const Screen& from, std::uint8_t pen, const Screen& to,
                          std::uint8_t startup, WritesBound quick, WritesBound full,
                          long long writes_any, int most_plans = 512);

}  // namespace bench
