// How many comparisons and element moves one run of a method makes.
#pragma once

#include "lab/sort_check/test_data.h"
#include "lab/sort_times/counted_element.h"

namespace sorttimes {

Tally CountRun(sortbench::SortFunction<CountedElement> sort, const sortcheck::WorkData& data);

}  // namespace sorttimes
