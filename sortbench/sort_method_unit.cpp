/*
 * Instantiates the method table for ProgramElement and keeps just its function pointers, in table
 * order.
 */
#include "sortbench/sort_method_unit.h"

#include "sortbench/sort_method_table.h"

namespace sortbench {

std::array<SortFunction<ProgramElement>, 5> ProgramSortFunctions() {
  std::array<SortFunction<ProgramElement>, 5> sorts{};
  const auto methods = SortMethodsFor<ProgramElement>();
  // The array's size bounds the loop, so the table needs at least five entries.
  for (std::size_t i = 0; i < sorts.size(); ++i) sorts[i] = methods[i].Sort;
  return sorts;
}

}  // namespace sortbench
