/*
 * Pins down two results: the comparison and move tallies CountRun returns for sorts run on
 * CountedElement, and the text of the times table. For the tallies, one parameterised test body
 * runs each CountCase, which brings its own sort, 1-based data and expected numbers. For the
 * table, hand-made rows are compared character by character, while tables that really run the
 * sorts are checked only where the text does not depend on measured times. Those runs share a
 * method list in which the bubble sort alone is swapped for a working reference.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "lab/sort_times/operation_counts.h"
#include "lab/sort_times/times_table.h"
#include "tests/sort_check/reference_sorts.h"

namespace sorttimes {
namespace {

namespace reference = sortbench::reference;
using sortcheck::WorkData;

constexpr int kN = 100;
// 100 * 99 / 2 = 4950, the number of distinct pairs among 100 elements.
constexpr std::int64_t kAllPairs = kN * (kN - 1) / 2;

// Slot 0 is only there to make the indexes 1-based. The values 1..100 have no duplicates, so no
// pair is out of order or tied.
WorkData Ascending() {
  WorkData data(kN + 1, 0);
  for (int i = 1; i <= kN; ++i) data[i] = static_cast<ProgramElement>(i);
  return data;
}

// 100 down to 1: every pair is out of order, so an exchange sort must act on all 4950 of them.
WorkData Descending() {
  WorkData data(kN + 1, 0);
  for (int i = 1; i <= kN; ++i) data[i] = static_cast<ProgramElement>(kN + 1 - i);
  return data;
}

// An insertion sort that keeps the element it inserts in a plain number, as a student
// may well write it: its moves into and out of the number count all the same.
void InsertionSortWithPlainNumber(CountedElement Work[], int ElementCount) {
  for (int i = 2; i <= ElementCount; ++i) {
    const std::int16_t inserted = Work[i];
    int j = i - 1;
    // The bound is tested first, so running off the front adds no comparison. On descending data
    // element i is compared with all i - 1 before it, 4950 in total, and shifts each of them;
    // taking out and putting back adds 2 * 99, giving 5148 moves.
    while (j >= 1 && inserted < Work[j]) {
      Work[j + 1] = Work[j];
      --j;
    }
    Work[j + 1] = inserted;
  }
}

// ---------------------------------------------------------------------------------------
// Counts that the textbooks give for each method.

struct CountCase {
  const char* name;
  sortbench::SortFunction<CountedElement> sort;
  WorkData data;
  std::int64_t comparisons;
  std::int64_t moves;
};

// GoogleTest prints a failing parameter through this; without it the struct would appear as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const CountCase& c) { return out << c.name; }

class CountRunTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountRunTest, CountsEveryComparisonAndEveryMove) {
  const CountCase& c = GetParam();
  const Tally tally = CountRun(c.sort, c.data);
  EXPECT_EQ(tally.comparisons, c.comparisons);
  EXPECT_EQ(tally.moves, c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, CountRunTest,
    ::testing::Values(
        CountCase{"SimpleExchangeAscending", reference::SimpleExchangeSort<CountedElement>,
                  Ascending(), kAllPairs, 0},
        // Every pair is exchanged once: three moves each.
        CountCase{"SimpleExchangeDescending", reference::SimpleExchangeSort<CountedElement>,
                  Descending(), kAllPairs, 3 * kAllPairs},
        // One exchange per place, even of an element with itself: 297 for 100, as movecount.
        CountCase{"MinimumSelectionDescending", reference::MinimumSelectionSort<CountedElement>,
                  Descending(), kAllPairs, 3 * (kN - 1)},
        CountCase{"BubbleAscending", reference::BubbleSort<CountedElement>, Ascending(), kAllPairs,
                  0},
        CountCase{"BubbleDescending", reference::BubbleSort<CountedElement>, Descending(),
                  kAllPairs, 3 * kAllPairs},
        // One pass finds nothing to exchange and ends the sort.
        CountCase{"ImprovedBubbleAscending", reference::ImprovedBubbleSort<CountedElement>,
                  Ascending(), kN - 1, 0},
        // Each element is taken out and put back where it was.
        CountCase{"InsertionAscending", reference::InsertionSort<CountedElement>, Ascending(),
                  kN - 1, 2 * (kN - 1)},
        CountCase{"InsertionDescending", reference::InsertionSort<CountedElement>, Descending(),
                  kAllPairs, kAllPairs + 2 * (kN - 1)},
        CountCase{"InsertionWithPlainNumber", InsertionSortWithPlainNumber, Descending(), kAllPairs,
                  kAllPairs + 2 * (kN - 1)}),
    [](const ::testing::TestParamInfo<CountCase>& tc) { return std::string(tc.param.name); });

// ---------------------------------------------------------------------------------------
// The table.

TEST(TimesTableTest, RowsLineUpInColumns) {
  using namespace console::literals;
  // The names go in as code page 437 and are expected back as UTF-8, so columns must be padded by
  // characters, not bytes. 2.25 is an exact tie and is expected as 2.2. The blank line falls where
  // the method changes, not where the fill does.
  const std::vector<TableRow> rows{
      {"Minimumkiválasztásos"_cp437, "Majdnem rendezve"_cp437, 1000, 195.34, {499500, 2997}},
      {"Minimumkiválasztásos"_cp437, "Növekedôen"_cp437, 100, 2.25, {4950, 297}},
      {"Buborék"_cp437, "Csökkenôen"_cp437, 100, 29.7, {4950, 14691}},
  };
  std::ostringstream out;
  PrintRows(rows, out);
  EXPECT_EQ(
      out.str(),
      "Minimumkiválasztásos  Majdnem rendezve   1000       195.3        499500        2997\n"
      "Minimumkiválasztásos  Növekedôen          100         2.2          4950         297\n"
      "\n"
      "Buborék               Csökkenôen          100        29.7          4950       14691\n");
}

// Pairs the two versions of each method by index, which relies on both lists having the same
// order.
std::array<MethodToMeasure, 5> ProgramMethodsWithBubbleWritten() {
  constexpr auto program = sortbench::SortMethodsFor<ProgramElement>();
  constexpr auto counted = sortbench::SortMethodsFor<CountedElement>();
  std::array<MethodToMeasure, 5> methods{};
  for (std::size_t i = 0; i < methods.size(); ++i) {
    methods[i] = {program[i].MenuText, program[i].Sort, counted[i].Sort};
  }
  // Both versions are replaced together, so the times and the counts belong to the same algorithm.
  methods[2].Sort = reference::BubbleSort<ProgramElement>;
  methods[2].CountedSort = reference::BubbleSort<CountedElement>;
  return methods;
}

TEST(TimesTableTest, ListsEveryFillAndSizeOfTheWrittenMethodsAndNamesTheOthers) {
  std::ostringstream out;
  PrintTimesTable(ProgramMethodsWithBubbleWritten(), 1, out);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);

  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    if (line.starts_with("Buborék")) rows.push_back(line);
  }
  // Five fills at two sizes. Each start stops after the size, because the time that follows
  // differs from run to run.
  const std::vector<std::string> rowStarts{
      "Buborék               Növekedôen          100",
      "Buborék               Növekedôen         1000",
      "Buborék               Csökkenôen          100",
      "Buborék               Csökkenôen         1000",
      "Buborék               Azonosakkal         100",
      "Buborék               Azonosakkal        1000",
      "Buborék               Véletlennel         100",
      "Buborék               Véletlennel        1000",
      "Buborék               Majdnem rendezve    100",
      "Buborék               Majdnem rendezve   1000",
  };
  // Fatal on a mismatch, since the loop below indexes both vectors by the same i.
  ASSERT_EQ(rows.size(), rowStarts.size()) << out.str();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i].starts_with(rowStarts[i] + "  ")) << rows[i];
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            "Not written yet: Egyszerü cserés, Minimumkiválasztásos, Javított buborék, "
            "Beillesztéses.");
}

TEST(TimesTableTest, WithNothingWrittenSaysWhereToWrite) {
  auto methods = ProgramMethodsWithBubbleWritten();
  // Only Sort is put back; CountedSort remains the reference, so the expected message requires the
  // table to judge by Sort.
  methods[2].Sort = sortbench::BubbleSort<ProgramElement>;
  std::ostringstream out;
  PrintTimesTable(methods, 1, out);
  EXPECT_EQ(out.str(), "No method is written yet: write one in sortbench/sort_methods.h.\n");
}

}  // namespace
}  // namespace sorttimes
