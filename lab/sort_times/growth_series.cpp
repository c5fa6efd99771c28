/*
 * Builds the growth series in two passes. CountSeries makes a row for each fill, method and size
 * and stores the operation counts; TimeSeries later goes over those rows and adds the times. The
 * second pass finds each method by its name, makes the same data again from the same seed, and
 * uses the stored comparison count to decide how often to repeat, so counting has to come first.
 */
#include "lab/sort_times/growth_series.h"

#include <algorithm>
#include <chrono>

#include "console/cp437.h"
#include "lab/sort_times/operation_counts.h"
#include "lab/sort_times/reference_methods.h"

namespace sorttimes {
namespace {

// The textbook's comparison count where it holds for any data of the fill: the three
// methods that compare every pair once (as in the reference versions) whatever the data.
std::optional<std::int64_t> TheoryComparisons(const std::string& method, int n) {
  // Worked out in 64 bits: n = 100 000 gives 4 999 950 000 pairs, more than 32 bits hold.
  const std::int64_t pairs = std::int64_t{n} * (n - 1) / 2;
  for (const char* name : {"Egyszerü cserés", "Minimumkiválasztásos", "Buborék"}) {
    if (method == name) return pairs;
  }
  return std::nullopt;
}

// Takes its own copy because nth_element reorders it. The position is rounded down: of 4 values,
// share 0.75 gives 2.25, so the third smallest. The values must not be empty, which TimesOf sees
// to.
double Percentile(std::vector<double> values, double share) {
  const auto at =
      values.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

}  // namespace

Times TimesOf(const std::vector<double>& micros) {
  if (micros.empty()) return {};
  return {Percentile(micros, 0.5), Percentile(micros, 0.25), Percentile(micros, 0.75)};
}

std::vector<SeriesMethod> ReferenceMethods() {
  using namespace reference;
  return {
      {"quicksort", QuickSort<ProgramElement>, QuickSort<CountedElement>, true, ""},
      {"merge sort", MergeSort<ProgramElement>, MergeSort<CountedElement>, true, ""},
      {"heap sort", HeapSort<ProgramElement>, HeapSort<CountedElement>, true, ""},
      {"Shell sort", ShellSort<ProgramElement>, ShellSort<CountedElement>, true, ""},
  };
}

// Fills in all that is known before a run; the counts and times are left to the caller. A
// reference method gets no theory count, whatever its name.
SeriesRow RowFor(const SeriesMethod& method, int fillIndex, int n) {
  SeriesRow row;
  row.method = method.name;
  row.fill =
      console::Cp437ToUtf8(sortbench::FillPatterns()[static_cast<std::size_t>(fillIndex)].MenuText);
  row.fillIndex = fillIndex;
  row.n = n;
  row.theoryComparisons = method.reference ? std::nullopt : TheoryComparisons(method.name, n);
  row.checkMark = method.checkMark;
  row.reference = method.reference;
  return row;
}

std::vector<SeriesRow> CountSeries(const std::vector<SeriesMethod>& methods,
                                   const std::vector<int>& sizes) {
  std::vector<SeriesRow> rows;
  const auto fills = sortbench::FillPatterns();
  // Sizes vary fastest, then methods, then fills, so the rows of one method on one fill stay
  // together, as PrintSeriesRow needs for its blank lines.
  for (int f = 0; f < static_cast<int>(fills.size()); ++f) {
    for (const SeriesMethod& method : methods) {
      for (const int n : sizes) {
        SeriesRow row = RowFor(method, f, n);
        row.counts =
            CountRun(method.CountedSort, sortcheck::FillData(f, n, sortcheck::DataSeed(f, n)));
        rows.push_back(row);
      }
    }
  }
  return rows;
}

void TimeSeries(const std::vector<SeriesMethod>& methods, int repeats,
                std::vector<SeriesRow>& rows) {
  for (SeriesRow& row : rows) {
    // Each row's method must be in `methods` under the same name, as the result is used directly.
    const auto method = std::find_if(methods.begin(), methods.end(),
                                     [&](const SeriesMethod& m) { return m.name == row.method; });
    // A method of n² comparisons takes a good fraction of a second at 10 000.
    const bool large = row.counts.comparisons > 10'000'000;
    // At n = 10 000, comparing every pair makes 49 995 000 comparisons, so 20 repeats become 5; a
    // smaller `repeats` stays as it is.
    row.micros = MeasureTimes(
        method->Sort,
        sortcheck::FillData(row.fillIndex, row.n, sortcheck::DataSeed(row.fillIndex, row.n)),
        large ? std::min(repeats, 5) : repeats);
  }
}

Times MeasureTimes(sortbench::SortFunction<ProgramElement> sort, const sortcheck::WorkData& data,
                   int repeats) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> micros;
  sortcheck::WorkData work;
  for (int run = 0; run < repeats; ++run) {
    // Restored before the clock starts: otherwise the second run would sort data already sorted,
    // and the copying would count as sorting time.
    work = data;
    const Clock::time_point start = Clock::now();
    // Element 0 is not part of the data, so n is one less than the size.
    sort(work.data(), static_cast<int>(data.size()) - 1);
    // The sorted data must be in memory before the clock is read again.
    asm volatile("" : : "r"(work.data()) : "memory");
    const Clock::time_point end = Clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  return TimesOf(micros);
}

}  // namespace sorttimes
