// One method checked through a runner program (runner_call.h): every run's data sent from
// here, every array that comes back judged here, each run within its own deadline and
// the whole method within the student's budget.
#pragma once

#include <cstdint>

#include "console/clock.h"
#include "lab/sort_check/method_check.h"

namespace sortcheck {

struct RunSettings {
  double runSeconds = 10;         // one run
  std::uint32_t seed = 0;         // of the data (0: the project's fixed data)
  console::Micros budgetEnd = 0;  // a monotonic time no run may pass; 0: none
};

// Method `method` (0..4) of the runner program `program` (an open descriptor).
MethodResult CheckMethodInRunner(int program, int method, const RunSettings& settings);

// Whether method `method` leaves a small unsorted array exactly as it was given it (as an
// empty body does): with an empty body in the preprocessed file, what says "not written".
// No later than `budgetEnd` (0: none).
bool LeavesProbeAsItWas(int program, int method, double runSeconds, console::Micros budgetEnd);

}  // namespace sortcheck
