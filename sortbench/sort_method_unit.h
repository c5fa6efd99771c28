// The five methods of the method file on the program's elements, in the sort menu's
// order. They are built in one small unit of their own (sort_method_unit.cpp), so that an
// edit of the method file rebuilds that unit alone and relinks.
#pragma once

#include <array>

#include "sortbench/sort_function.h"

namespace sortbench {

std::array<SortFunction<ProgramElement>, 5> ProgramSortFunctions();

}  // namespace sortbench
