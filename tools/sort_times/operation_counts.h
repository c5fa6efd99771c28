// How many comparisons and element moves one run of a method makes.
#pragma once

#include "tools/sort_check/test_data.h"
#include "tools/sort_times/counted_element.h"

namespace sorttimes {

Tally CountRun(sortbench::SortFunction<CountedElement> sort, const sortcheck::WorkData& data);

}  // namespace sorttimes
