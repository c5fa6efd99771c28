// The checker's answer for all five methods, as a student reads it in a terminal.
#pragma once

#include <array>
#include <ostream>

#include "sortbench/sort_method_table.h"

namespace sortcheck {

using ProgramMethods = std::array<sortbench::NamedSortMethod<sortbench::ProgramElement>, 5>;

// One paragraph per method; true when no written method fails.
bool ReportMethods(const ProgramMethods& methods, std::ostream& out);

}  // namespace sortcheck
