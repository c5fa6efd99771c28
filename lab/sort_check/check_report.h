// The checker's answer for all five methods, as a student reads it in a terminal.
#pragma once

#include <array>
#include <ostream>
#include <string_view>

#include "lab/sort_check/method_check.h"
#include "sortbench/sort_function.h"

namespace sortcheck {

using ProgramMethods = std::array<sortbench::NamedSortMethod<sortbench::ProgramElement>, 5>;

struct CheckOptions {
  // The method file's text: a method whose body is empty there is not written yet.
  // Empty: every method counts as written.
  std::string_view source;
  double timeLimitSeconds = 10;
  // Each method in a child process of its own; off only for methods known to return.
  bool isolated = true;
};

// One paragraph per method, each flushed as it is written; the results in the methods'
// order.
std::array<MethodResult, 5> ReportMethods(const ProgramMethods& methods,
                                          const CheckOptions& options, std::ostream& out);

// Whether no written method fails.
bool AllSort(const std::array<MethodResult, 5>& results);

}  // namespace sortcheck
