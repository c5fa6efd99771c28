// sort_check: says for each method of sortbench/sort_methods.h whether it sorts.
// Exit code 0 when no written method fails, 1 otherwise.
#include <iostream>

#include "tools/sort_check/check_report.h"

int main() {
  const bool allSort =
      sortcheck::ReportMethods(sortbench::SortMethodsFor<sortbench::ProgramElement>(), std::cout);
  return allSort ? 0 : 1;
}
