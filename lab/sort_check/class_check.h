// A class at once: each student's copy of the method file built and checked on its own,
// one table of every student and method, and the same as CSV.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "lab/sort_check/check_report.h"

namespace sortcheck {

struct StudentResult {
  std::string student;  // the file's name without its folder and extension
  bool compiled = false;
  std::array<MethodResult, 5> methods{};
};

// Builds `file` and checks its methods, the report going to `out`.
StudentResult CheckStudent(const std::string& file, double timeLimitSeconds, std::ostream& out);

void PrintClassTable(const std::vector<StudentResult>& results, std::ostream& out);
void WriteClassCsv(const std::vector<StudentResult>& results, std::ostream& out);

}  // namespace sortcheck
