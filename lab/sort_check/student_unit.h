// The methods of the one student's file a runner program holds (student_unit.cpp).
#pragma once

#include <array>

#include "lab/sort_times/counted_element.h"
#include "sortbench/sort_function.h"

namespace sortcheck::runner {

std::array<sortbench::SortFunction<sortbench::ProgramElement>, 5> ProgramSorts();
// In student_counted.cpp, which only the project's own runners link in.
std::array<sortbench::SortFunction<sorttimes::CountedElement>, 5> CountedSorts()
    __attribute__((weak));

}  // namespace sortcheck::runner
