// A method checked in a child process of its own, with a time limit on each run: one that
// never ends or crashes is named with the run it was on, and the checker goes on with the
// next method.
#pragma once

#include "lab/sort_check/method_check.h"

namespace sortcheck {

inline constexpr double kDefaultTimeLimitSeconds = 10;

MethodResult CheckMethodInChild(sortbench::SortFunction<ProgramElement> sort,
                                double timeLimitSeconds);

}  // namespace sortcheck
