// A proven lower bound on the bytes of any screen change: no sequence of the operations the
// renderer may use sends fewer. The operations: text (a glyph in the pen, the cursor one cell
// on, or staying put on the last column), SGR in any form (parameters left out where ECMA-48
// allows, `ESC[;1m` for `ESC[0;1m`), every cursor move (CUP/HVP, CHA/HPA, VPA, CUU/CUD/CUF/
// CUB, CNL/CPL, CR, LF, BS, RI) with its parameters left out where they may be, and the
// erases ECH, EL 0/1/2 and ED 0/1/2, rows in any order and visited any number of times.
// Left out: scrolling (LF on the last row, RI on the first), tabs (the terminal's own stops)
// and insert/delete.
//
// How: every cell that looks wrong at the start must at the end be written by a glyph or
// blanked by an erase. The ops between two cursor moves form a stroke; rows are costed one by
// one, strokes left to right, and a stroke's arrival costs what the cheapest move could (one
// byte, in any pen), except for the one stroke that starts from the cursor as it stands
// and the one the final move leaves from, which are costed exactly. ED is a prefix and a
// suffix of the screen erased; rows it covers in part may be counted erased or not, cell by
// cell. tests/bench/lower_bound_exhaustive_test.cpp checks the bound against an exhaustive
// search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/frame.h"

namespace bench {

// A text screen of any size: the bound is proved on tiny ones.
struct Screen {
  int width = console::kColumns;
  int height = console::kRows;
  std::vector<console::Cell> cells;  // row-major
  int cursor_column = 1;
  int cursor_row = 1;

  const console::Cell& at(int column, int row) const {
    return cells[static_cast<std::size_t>((row - 1) * width + (column - 1))];
  }
};

Screen ScreenOf(const console::Frame& frame);

// Fewer bytes than this cannot turn a terminal showing `from` (drawing in `pen`, cursor at
// `from`'s) into one showing `to` with the cursor at `to`'s. `startup` is SGR 0's attribute.
// The larger of the row search above and the orders of the writes (bench/tour_bound.h,
// bench/assignment_bound.h, bench/arborescence_bound.h), which split on erases alike and so
// are taken together: the larger of them for sequences without an erase, and for those with
// one, the least over the rows their erases may reach (bench/erase_plans.h).
std::size_t LowerBoundBytes(const Screen& from, std::uint8_t pen, const Screen& to,
                            std::uint8_t startup);

// The fewest bytes of cursor moves from (from_column, from_row) to (column, row), rows and
// columns 1-based; a from_column of 0 is a column not known.
int MinMoveBytes(int from_column, int from_row, int column, int row);

// The fewest bytes of one SGR sequence that turns pen `from` into `to`.
int MinSgrBytes(std::uint8_t from, std::uint8_t to, std::uint8_t startup);

}  // namespace bench
