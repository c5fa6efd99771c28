// The plans of erases, priced with writing bounds made up for the test (two bytes a cell
// that must be written), so that each case's least plan can be worked out by hand.
#include "bench/bound/erase_plans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/bound/wanted_cells.h"

namespace bench {
namespace {

constexpr std::uint8_t kPen = 0x07;

long long TwoBytesACell(const Screen& from, std::uint8_t, const Screen& to, std::uint8_t) {
  return 2LL * WantedCount(from, to);
}

long long Nothing(const Screen&, std::uint8_t, const Screen&, std::uint8_t) { return 0; }

Screen Blank(int width, int height) {
  return Screen{width, height, std::vector<console::Cell>(static_cast<std::size_t>(width * height)),
                1, 1};
}

void Put(Screen& s, int row, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    s.cells[static_cast<std::size_t>((row - 1) * s.width) + i].code =
        static_cast<std::uint8_t>(text[i]);
}

struct PlanCase {
  const char* name;
  std::vector<int> cleared;  // rows whose 10 glyphs go blank
  std::vector<int> kept;     // rows whose 10 glyphs stay
  long long writes_any;
  long long least;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class ErasePlans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(ErasePlans, TakeTheLeastPlan) {
  const PlanCase& c = GetParam();
  Screen from = Blank(20, 12);
  for (const int row : c.cleared) Put(from, row, "abcdefghij");
  for (const int row : c.kept) Put(from, row, "abcdefghij");
  Screen to = Blank(20, 12);
  for (const int row : c.kept) Put(to, row, "abcdefghij");
  EXPECT_EQ(ErasePlansBound(from, kPen, to, kPen, Nothing, TwoBytesACell, c.writes_any), c.least);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErasePlans,
    ::testing::Values(
        // One row to clear: one erase, whatever else there is.
        PlanCase{"one_row", {4}, {1, 9}, 0, 3},
        // An ED 0 from row 3 wipes row 9 (20 B to write again), an ED 1 from row 6 row 1 (20):
        // an erase in each row is cheaper.
        PlanCase{"two_rows_between_glyphs", {3, 6}, {1, 9}, 0, 6},
        // Nothing below them: one ED 0 from the upper row.
        PlanCase{"two_rows_nothing_below", {3, 6}, {1}, 0, 3},
        // Nothing above: one ED 1 from the lower row, a byte dearer than an ED 0.
        PlanCase{"two_rows_nothing_above", {3, 6}, {11}, 0, 4},
        // Five rows between kept ones: five erases.
        PlanCase{"five_rows", {2, 4, 6, 8, 10}, {1, 3, 5, 7, 9, 11}, 0, 15},
        // No plan's writes come under those of every sequence: with 25 B of them, four
        // erases and a row's ten blanks written (20 B, so 25) beat five erases.
        PlanCase{"writes_of_every_sequence", {2, 4, 6, 8, 10}, {1, 3, 5, 7, 9, 11}, 25, 37},
        // Nothing to clear: no plan, only the floor.
        PlanCase{"nothing_to_clear", {}, {1}, 5, 8}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Beyond the plans it searches, it says only what every sequence with an erase sends.
TEST(ErasePlansLimit, BeyondTheMostPlansOnlyTheFloor) {
  Screen from = Blank(20, 12);
  Screen to = Blank(20, 12);
  for (const int row : {2, 4, 6, 8, 10}) Put(from, row, "abcdefghij");
  for (const int row : {1, 3, 5, 7, 9, 11})
    Put(from, row, "abcdefghij"), Put(to, row, "abcdefghij");
  EXPECT_EQ(ErasePlansBound(from, kPen, to, kPen, Nothing, TwoBytesACell, 0, 8), 3);
}

}  // namespace
}  // namespace bench
