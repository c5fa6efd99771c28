// The exact search on a few changes of the full screen whose optimum is argued by hand, and
// at its cap. Against the exhaustive search on tiny screens: exact_bytes_exhaustive_test.cpp.
#include "bench/bound/exact_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "bench/bound/lower_bound.h"
#include "console/frame.h"
#include "tests/bench/exhaustive_search.h"

namespace bench {
namespace {

using console::Cell;
using exhaustive::kStartup;

Screen BlankScreen() {
  return Screen{console::kColumns, console::kRows,
                std::vector<Cell>(console::kColumns * console::kRows, Cell{' ', 0x07}), 1, 1};
}

void Put(Screen& s, int column, int row, Cell cell) {
  s.cells[static_cast<std::size_t>((row - 1) * s.width + (column - 1))] = cell;
}

struct FullScreenCase {
  const char* name;
  Screen from;
  Screen to;
  std::size_t fewest;
};

// Changes at 80 x 25 whose fewest bytes are argued in their comments, from the pen 0x07.
std::vector<FullScreenCase> FullScreenCases() {
  std::vector<FullScreenCase> cases;
  {
    // Two typed digits erased behind the cursor, a box side further on the row: BS BS, two
    // spaces, BS BS (or BS BS ESC[2X). No fewer: the cursor ends two cells back, 2 bytes of
    // moves at least; written blanks cost a byte each and leave the cursor past them; and the
    // only erases of 3 bytes are ECH of one cell, which leaves the other to one more, and EL 0
    // and ED 0, which wipe the box side, 3 bytes to write again.
    Screen from = BlankScreen();
    Put(from, 42, 12, Cell{'1', 0x07});
    Put(from, 43, 12, Cell{'2', 0x07});
    Put(from, 60, 12, Cell{0xBA, 0x07});
    from.cursor_column = 44;
    from.cursor_row = 12;
    Screen to = from;
    Put(to, 42, 12, Cell{' ', 0x07});
    Put(to, 43, 12, Cell{' ', 0x07});
    to.cursor_column = 42;
    cases.push_back({"digits_erased_behind_the_cursor", from, to, 6});
  }
  {
    // One glyph far from the cursor, which ends just after it: ESC[10;40H and the glyph, as
    // no moves or writes reach (40,10) from the corner in under 8 bytes.
    Screen from = BlankScreen();
    Screen to = from;
    Put(to, 40, 10, Cell{'x', 0x07});
    to.cursor_column = 41;
    to.cursor_row = 10;
    cases.push_back({"one_glyph_far_away", from, to, 9});
  }
  {
    // A glyph in another pen under the cursor: ESC[1;44m (the shortest SGR to bright white on
    // blue) and the glyph.
    Screen from = BlankScreen();
    from.cursor_column = 5;
    from.cursor_row = 5;
    Screen to = from;
    Put(to, 5, 5, Cell{'x', 0x1F});
    to.cursor_column = 6;
    cases.push_back({"a_glyph_in_another_pen", from, to, 8});
  }
  {
    // A row's first ten glyphs blanked, the cursor at its start: EL 0 (ESC[K), 3 bytes, the
    // fewest of any erase; ten written blanks cost 10.
    Screen from = BlankScreen();
    for (int c = 1; c <= 10; ++c) Put(from, c, 3, Cell{'a', 0x07});
    from.cursor_row = 3;
    Screen to = BlankScreen();
    to.cursor_row = 3;
    cases.push_back({"a_row_start_blanked", from, to, 3});
  }
  return cases;
}

TEST(ExactBytesFullScreen, FindsTheFewestBytesOfSmallChanges) {
  for (const FullScreenCase& c : FullScreenCases()) {
    EXPECT_EQ(ExactBytes(c.from, 0x07, c.to, kStartup, 100), c.fewest) << c.name;
    EXPECT_EQ(ExactBytes(c.from, 0x07, c.to, kStartup, c.fewest), c.fewest) << c.name;
    EXPECT_EQ(ExactBytes(c.from, 0x07, c.to, kStartup, c.fewest + 1), c.fewest) << c.name;
    EXPECT_GE(c.fewest, LowerBoundBytes(c.from, 0x07, c.to, kStartup)) << c.name;
  }
}

// A change of a thousand glyphs: the search gives up at its cap, but a budget below their
// bytes alone is refused at once.
TEST(ExactBytesFullScreen, GivesUpAtItsCapAndRefusesABudgetUnderTheGlyphs) {
  const Screen from = BlankScreen();
  Screen to = from;
  for (int r = 1; r <= console::kRows; ++r) {
    for (int c = r % 2 + 1; c <= console::kColumns; c += 2) Put(to, c, r, Cell{'x', 0x07});
  }
  EXPECT_EQ(ExactBytes(from, 0x07, to, kStartup, 100000, 1000), std::nullopt);
  EXPECT_EQ(ExactBytes(from, 0x07, to, kStartup, 900, 1000), std::optional<std::size_t>(900));
}

}  // namespace
}  // namespace bench
