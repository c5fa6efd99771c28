// The class's results as one table of every student and method, and the same as CSV: the
// terminal's class mode and the lab's web page write them from this one file.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "lab/sort_check/method_check.h"

namespace sortcheck {

struct StudentResult {
  std::string student;  // the file's name without its folder and extension
  bool compiled = false;
  std::array<MethodResult, 5> methods{};
};

void PrintClassTable(const std::vector<StudentResult>& results, std::ostream& out);
void WriteClassCsv(const std::vector<StudentResult>& results, std::ostream& out);

}  // namespace sortcheck
