// The same methods on counting elements, for the times table and the growth series: in
// the project's own runners only.
#include "lab/sort_check/student_unit.h"
#include "sortbench/sort_method_table.h"

namespace sortcheck::runner {

std::array<sortbench::SortFunction<sorttimes::CountedElement>, 5> CountedSorts() {
  std::array<sortbench::SortFunction<sorttimes::CountedElement>, 5> sorts{};
  const auto methods = sortbench::SortMethodsFor<sorttimes::CountedElement>();
  for (std::size_t i = 0; i < sorts.size(); ++i) sorts[i] = methods[i].Sort;
  return sorts;
}

}  // namespace sortcheck::runner
