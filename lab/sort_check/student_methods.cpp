// One student's copy of the method file, built on its own into a shared object that the
// checker loads (SORTBENCH_METHODS_HEADER names the file). Everything but the one entry
// point stays hidden, so two students' methods never mix.
#include "sortbench/sort_method_table.h"

extern "C" __attribute__((visibility("default"))) const void* SortCheckMethods() {
  static constexpr auto kMethods = sortbench::SortMethodsFor<sortbench::ProgramElement>();
  return &kMethods;
}
