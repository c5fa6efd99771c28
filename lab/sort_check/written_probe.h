// Whether a student has started on a method yet.
#pragma once

#include "sortbench/sort_function.h"

namespace sortcheck {

// A method is written once its function changes anything at all when it is given a small
// array in neither ascending nor descending order: an empty body leaves it as it was,
// while any attempt at sorting it, right or wrong, moves something.
bool IsWritten(sortbench::SortFunction<sortbench::ProgramElement> sort);

}  // namespace sortcheck
