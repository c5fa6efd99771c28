// One student's copy of the method file (SORTBENCH_METHODS_HEADER names it), built with
// runner_main.cpp into a runner program of its own: the five methods on the program's
// elements, and nothing else.
#include "lab/sort_check/student_unit.h"

#include "sortbench/sort_method_table.h"

namespace sortcheck::runner {

std::array<sortbench::SortFunction<sortbench::ProgramElement>, 5> ProgramSorts() {
  std::array<sortbench::SortFunction<sortbench::ProgramElement>, 5> sorts{};
  const auto methods = sortbench::SortMethodsFor<sortbench::ProgramElement>();
  for (std::size_t i = 0; i < sorts.size(); ++i) sorts[i] = methods[i].Sort;
  return sorts;
}

}  // namespace sortcheck::runner
