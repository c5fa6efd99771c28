// The time a method takes on the program's own elements, in microseconds.
#pragma once

#include "lab/sort_check/test_data.h"

namespace sorttimes {

using sortbench::ProgramElement;

// The median of `repeats` runs, each on a fresh copy of `data`.
double MedianMicros(sortbench::SortFunction<ProgramElement> sort, const sortcheck::WorkData& data,
                    int repeats);

}  // namespace sorttimes
