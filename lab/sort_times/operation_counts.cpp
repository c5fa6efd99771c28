/*
 * Runs one sort over elements sharing a single local tally; slot 0 is extra, so the sort is told
 * size minus one.
 */
#include "lab/sort_times/operation_counts.h"

#include <vector>

namespace sorttimes {

Tally CountRun(sortbench::SortFunction<CountedElement> sort, const sortcheck::WorkData& data) {
  Tally tally;
  std::vector<CountedElement> work;
  work.reserve(data.size());
  for (const ProgramElement value : data) work.emplace_back(value, &tally);
  sort(work.data(), static_cast<int>(data.size()) - 1);
  return tally;
}

}  // namespace sorttimes
