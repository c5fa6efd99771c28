/*
 * Takes the times of the repeated runs from MeasureTimes and keeps only the median.
 */
#include "lab/sort_times/run_timer.h"

#include "lab/sort_times/growth_series.h"

namespace sorttimes {

double MedianMicros(sortbench::SortFunction<ProgramElement> sort, const sortcheck::WorkData& data,
                    int repeats) {
  return MeasureTimes(sort, data, repeats).median;
}

}  // namespace sorttimes
