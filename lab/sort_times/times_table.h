// The table a teacher projects: for every written method, fill and size, the median time
// of a run and the comparisons and element moves it makes.
#pragma once

#include <array>
#include <ostream>
#include <string_view>
#include <vector>

#include "lab/sort_times/counted_element.h"

namespace sorttimes {

inline constexpr std::array<int, 2> kTableSizes{100, 1000};
inline constexpr int kRepeats = 21;

// One method on both kinds of element: the program's, to time it, and counted ones.
struct MethodToMeasure {
  std::string_view MenuText;  // code page 437
  sortbench::SortFunction<ProgramElement> Sort;
  sortbench::SortFunction<CountedElement> CountedSort;
};

struct TableRow {
  std::string_view method;  // code page 437
  std::string_view fill;    // code page 437
  int n = 0;
  double medianMicros = 0;
  Tally counts;
};

std::vector<TableRow> MeasureMethod(const MethodToMeasure& method, int repeats);

void PrintRows(const std::vector<TableRow>& rows, std::ostream& out);
// What PrintTimesTable prints above the rows.
void PrintTimesHeader(int repeats, std::ostream& out);

// The whole table for the written methods, then the names of the others.
void PrintTimesTable(const std::array<MethodToMeasure, 5>& methods, int repeats, std::ostream& out);

}  // namespace sorttimes
