// The exact search checked against the exhaustive one on tiny screens, where both see every
// sequence of operations, and on a few changes of the full screen whose optimum is argued by
// hand.
#include "bench/exact_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/lower_bound.h"
#include "console/frame.h"
#include "tests/bench/exhaustive_search.h"

namespace bench {
namespace {

using console::Cell;
using exhaustive::Alphabet;
using exhaustive::kStartup;
using exhaustive::MakeAlphabet;
using exhaustive::Search;

// Far more than any change of a tiny screen costs.
constexpr std::size_t kLargeBudget = 1000;

struct ExactCase {
  const char* name;
  std::vector<std::uint8_t> codes;
  std::vector<std::uint8_t> attributes;
  int width, height, starts, targets;
  std::uint8_t startup = kStartup;
};

void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }

class ExactBytesExhaustive : public ::testing::TestWithParam<ExactCase> {};

// From random starts to random screens, every final cursor: with room to spare the search
// finds the true fewest bytes; with a budget of exactly that it finds nothing cheaper and says
// so by returning the budget; a byte more and it finds the optimum again; a byte less, it
// proves that nothing is under it.
TEST_P(ExactBytesExhaustive, FindsTheTrueFewestBytes) {
  const ExactCase& tc = GetParam();
  const Alphabet alphabet = MakeAlphabet(tc.codes, tc.attributes);
  const Search search(alphabet, tc.width, tc.height, tc.startup);
  long long screens = 1;
  for (int i = 0; i < tc.width * tc.height; ++i)
    screens *= static_cast<long long>(alphabet.looks.size());
  std::mt19937 random(17);
  long long checked = 0;
  for (int k = 0; k < tc.starts; ++k) {
    const auto [start, c0, r0, pen] = exhaustive::RandomStart(
        random, k, screens, tc.width, tc.height, static_cast<int>(tc.attributes.size()));
    const std::uint8_t attribute = tc.attributes[static_cast<std::size_t>(pen)];
    const std::vector<std::uint8_t> dist = search.From(start, c0, r0, pen);
    const Screen from = search.ScreenFrom(start, c0, r0);
    for (int n = 0; n < tc.targets; ++n) {
      const long long target = std::uniform_int_distribution<long long>(0, screens - 1)(random);
      for (int r = 1; r <= tc.height; ++r) {
        for (int c = 1; c <= tc.width; ++c) {
          std::size_t truth = 255;
          for (int p = 0; p < static_cast<int>(tc.attributes.size()); ++p) {
            truth = std::min<std::size_t>(
                truth, dist[static_cast<std::size_t>(search.Id(target, c, r, p))]);
          }
          ASSERT_LT(truth, 255u);
          const Screen to = search.ScreenFrom(target, c, r);
          const auto exact = [&](std::size_t budget) {
            return ExactBytes(from, attribute, to, tc.startup, budget);
          };
          const std::string where = "start " + std::to_string(start) + " at " + std::to_string(c0) +
                                    "," + std::to_string(r0) + " pen " + std::to_string(pen) +
                                    ", target " + std::to_string(target) + " at " +
                                    std::to_string(c) + "," + std::to_string(r);
          ASSERT_EQ(exact(kLargeBudget), truth) << where;
          ASSERT_EQ(exact(truth), truth) << where;
          ASSERT_EQ(exact(truth + 1), truth) << where;
          if (truth > 0) {
            ASSERT_EQ(exact(truth - 1), truth - 1) << where;
          }
          ++checked;
        }
      }
    }
  }
  std::printf("%s: %lld changes checked\n", tc.name, checked);
}

// The pens of each alphabet hold every mix of the parts (bold, colours) its attributes have, so
// no pen the exact search may take is one the exhaustive search lacks: bright and normal text
// with a glyph of three UTF-8 bytes; two backgrounds, whose blanks erases make; all eight mixes
// of bold, two foregrounds and two backgrounds; a wide screen for runs of writes and ECH; and
// an SGR 0 that is bright, where bright and normal text share an SGR state.
INSTANTIATE_TEST_SUITE_P(
    TinyScreens, ExactBytesExhaustive,
    ::testing::Values(ExactCase{"bright_3x2", {' ', 'a', 0xB1}, {0x07, 0x0F}, 3, 2, 3, 300},
                      ExactCase{
                          "backgrounds_3x2", {' ', 'a'}, {0x07, 0x70, 0x77, 0x00}, 3, 2, 2, 300},
                      ExactCase{"eight_pens_2x2",
                                {' ', 'a'},
                                {0x07, 0x0F, 0x00, 0x08, 0x70, 0x78, 0x77, 0x7F},
                                2,
                                2,
                                3,
                                300},
                      ExactCase{"plain_7x2", {' ', 'a'}, {0x07}, 7, 2, 3, 200},
                      ExactCase{"bright_startup_3x2", {' ', 'a'}, {0x07, 0x0F}, 3, 2, 2, 60, 0x0F}),
    [](const auto& tc) { return std::string(tc.param.name); });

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
