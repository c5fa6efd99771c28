// A class at once: each student's copy of the method file built into a runner program of
// its own and checked through it, students side by side up to the machine's cores, then
// one table of every student and method, and the same as CSV.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "lab/sort_check/check_report.h"
#include "lab/sort_check/class_table.h"
#include "lab/sort_check/compile_sandbox.h"

namespace sortcheck {

struct ClassSettings {
  double runSeconds = 10;      // one run of a method
  double budgetSeconds = 300;  // all the runs of one student
  std::uint32_t seed = 1;      // of the data, drawn afresh for each class check
  int jobs = 1;                // students checked side by side
  CompileLimits compile;
};

// Builds `file` and checks its methods; its report (a paragraph a student) in `report`.
StudentResult CheckStudent(const std::string& file, const ClassSettings& settings,
                           std::string& report);

// Every file, `settings.jobs` at a time; each student's report goes to `out` in the
// files' order as soon as it and those before it are done.
std::vector<StudentResult> CheckClass(const std::vector<std::string>& files,
                                      const ClassSettings& settings, std::ostream& out);

}  // namespace sortcheck
