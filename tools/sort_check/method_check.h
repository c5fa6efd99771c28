// Whether one method sorts: every fill pattern at several sizes, each result checked for
// order, for holding the numbers it was given, and for writes outside Work[1..n].
#pragma once

#include <array>
#include <string>

#include "tools/sort_check/test_data.h"

namespace sortcheck {

// Both sides of the 100 and 1000 ends of the size range, the odd and even, and between.
inline constexpr std::array<int, 5> kCheckedSizes{100, 101, 500, 999, 1000};

// What is wrong with one run of `sort` on `data` (Work[0..n]), in words; empty when it
// sorted. The method works on a copy with elements it must not touch on either side.
std::string CheckRun(sortbench::SortFunction<ProgramElement> sort, const WorkData& data);

enum class Verdict { kNotWrittenYet, kSorts, kFails };

struct MethodResult {
  Verdict verdict = Verdict::kNotWrittenYet;
  int runs = 0;
  int failedRuns = 0;
  // The first failed run: its fill, its size and what went wrong.
  std::string firstFailure;
};

MethodResult CheckMethod(sortbench::SortFunction<ProgramElement> sort);

}  // namespace sortcheck
