// sort_times: the times table of the methods written in sortbench/sort_methods.h.
#include <iostream>

#include "lab/sort_times/times_table.h"
#include "sortbench/sort_method_table.h"

namespace {

template <class Element>
constexpr auto kMethods = sortbench::SortMethodsFor<Element>();

}  // namespace

int main() {
  std::array<sorttimes::MethodToMeasure, 5> methods{};
  for (std::size_t i = 0; i < methods.size(); ++i) {
    methods[i] = {kMethods<sortbench::ProgramElement>[i].MenuText,
                  kMethods<sortbench::ProgramElement>[i].Sort,
                  kMethods<sorttimes::CountedElement>[i].Sort};
  }
  sorttimes::PrintTimesTable(methods, sorttimes::kRepeats, std::cout);
}
