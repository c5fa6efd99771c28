// Whether one method sorts: every fill pattern at several sizes, each result checked for
// order, for holding the numbers it was given, and for writes outside Work[1..n]; a
// failure says which beginner's fault it looks like and shows the data where it went
// wrong.
#pragma once

#include <array>
#include <string>

#include "lab/sort_check/test_data.h"

namespace sortcheck {

// Both sides of the 100 and 1000 ends of the size range, the odd and even, and between.
inline constexpr std::array<int, 5> kCheckedSizes{100, 101, 500, 999, 1000};

// What is wrong with one run of `sort` on `data` (Work[0..n]), in words (more than one
// line when it shows the data); empty when it sorted. The method works on a copy with
// elements it must not touch on either side.
std::string CheckRun(sortbench::SortFunction<ProgramElement> sort, const WorkData& data);

// The two halves of CheckRun, for a checker whose method runs elsewhere (a web page's
// Worker): what the method is given, `data` with guard elements around Work[1..n], and
// what is wrong with `after`, the same elements as the method left them.
WorkData GuardedInput(const WorkData& data);
std::string JudgeRun(const WorkData& guarded, const WorkData& after, int n);

// The runs of a check, in order: every fill at every checked size.
struct CheckCase {
  int fillIndex;
  int n;
};
std::array<CheckCase, 25> CheckCases();
// `"Csökkenôen", 100 elements`, in UTF-8.
std::string CaseText(const CheckCase& c);
WorkData CaseData(const CheckCase& c);

enum class Verdict { kNotWrittenYet, kSorts, kFails, kDidNotFinish, kCrashed };

struct MethodResult {
  Verdict verdict = Verdict::kNotWrittenYet;
  int runs = 0;
  int failedRuns = 0;
  // The first failed run: its fill, its size and what went wrong; for a method that did
  // not finish or crashed, the run it was on.
  std::string firstFailure;
};

// Every case in this process: for methods that are known to return.
MethodResult CheckMethod(sortbench::SortFunction<ProgramElement> sort);

}  // namespace sortcheck
