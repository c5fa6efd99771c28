// A class at once: each student's copy of the method file built and checked on its own,
// then the class's table (class_table.h).
#pragma once

#include <ostream>
#include <string>

#include "lab/sort_check/check_report.h"
#include "lab/sort_check/class_table.h"

namespace sortcheck {

// Builds `file` and checks its methods, the report going to `out`.
StudentResult CheckStudent(const std::string& file, double timeLimitSeconds, std::ostream& out);

}  // namespace sortcheck
