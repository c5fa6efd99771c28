// The teacher's growth series: every method on every fill at n = 100, 200, ..., 1000 and
// 10 000, with exact comparisons and moves, the time as the median of repeats with its
// spread, and the textbook's count where it is exact for the fill.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "lab/sort_check/test_data.h"
#include "lab/sort_times/times_table.h"

namespace sorttimes {

inline constexpr std::array<int, 11> kSeriesSizes{100, 200, 300, 400,  500,  600,
                                                  700, 800, 900, 1000, 10000};

// One method of the series: the students' (named as the menu does, with what the checker
// said) or a reference method of the tool.
struct SeriesMethod {
  std::string name;  // UTF-8
  sortbench::SortFunction<ProgramElement> Sort;
  sortbench::SortFunction<CountedElement> CountedSort;
  bool reference = false;
  // Empty when the checker found it sorts; else its verdict, shown with every row.
  std::string checkMark;
  // A student's method, run in its runner program: its index there (0..4); -1: the
  // functions above, in this process.
  int runnerMethod = -1;
};

struct Times {
  double median = 0;
  double low = 0;   // 25th percentile
  double high = 0;  // 75th percentile
};

struct SeriesRow {
  std::string method;  // UTF-8
  std::string fill;    // UTF-8
  int fillIndex = 0;
  int n = 0;
  Tally counts;
  std::optional<std::int64_t> theoryComparisons;
  Times micros;
  std::string checkMark;
  bool reference = false;
};

// The four reference methods.
std::vector<SeriesMethod> ReferenceMethods();

// The row of `method` on fill `fillIndex` at `n` without its counts and times: its names,
// the textbook's count, the check's mark.
SeriesRow RowFor(const SeriesMethod& method, int fillIndex, int n);

// Counts only: deterministic, the same on every machine.
std::vector<SeriesRow> CountSeries(const std::vector<SeriesMethod>& methods,
                                   const std::vector<int>& sizes);
// Adds the times, `repeats` runs a row (fewer at n = 10 000 for the n² methods).
void TimeSeries(const std::vector<SeriesMethod>& methods, int repeats,
                std::vector<SeriesRow>& rows);

// The median and middle half of `micros` (none: zeros).
Times TimesOf(const std::vector<double>& micros);

// The median and the middle half of `repeats` runs.
Times MeasureTimes(sortbench::SortFunction<ProgramElement> sort, const sortcheck::WorkData& data,
                   int repeats);

}  // namespace sorttimes
