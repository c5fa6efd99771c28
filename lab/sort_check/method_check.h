// Whether one method sorts: every fill pattern at several sizes, each result checked for
// order, for holding the numbers it was given, and for writes outside Work[1..n]; a
// failure says which beginner's fault it looks like and shows the data where it went
// wrong.
#pragma once

#include <array>
#include <string>

#include "lab/sort_check/test_data.h"

namespace sortcheck {

// The five methods as the sort menu names them (UTF-8), and their functions' names in the
// method file, in the menu's order.
inline constexpr std::array<const char*, 5> kMethodNames{
    "Egyszerü cserés", "Minimumkiválasztásos", "Buborék", "Javított buborék", "Beillesztéses"};
inline constexpr std::array<const char*, 5> kFunctionNames{"SimpleExchangeSort",
                                                           "MinimumSelectionSort", "BubbleSort",
                                                           "ImprovedBubbleSort", "InsertionSort"};

// Both sides of the 100 and 1000 ends of the size range, the odd and even, and between.
inline constexpr std::array<int, 5> kCheckedSizes{100, 101, 500, 999, 1000};

// What a method is given for `data` (Work[0..n]): a copy with elements it must not touch
// on either side, the extremes, so a method that strays is drawn into moving them.
WorkData Guarded(const WorkData& data);

// What is wrong with one run, judged from what it was given (`guarded`, made by Guarded)
// and the array that came back (`after`, as long), in words (more than one line when it
// shows the data); empty when it sorted. No I/O: the browser lab judges with it too.
std::string JudgeRun(const WorkData& guarded, const WorkData& after);

// JudgeRun of one run of `sort` in this process on `data` (Work[0..n]).
std::string CheckRun(sortbench::SortFunction<ProgramElement> sort, const WorkData& data);

// The runs of a check, in order: every fill at every checked size.
struct CheckCase {
  int fillIndex;
  int n;
};
std::array<CheckCase, 25> CheckCases();
// `"Csökkenôen", 100 elements`, in UTF-8.
std::string CaseText(const CheckCase& c);
// The data of run `c` drawn from `seed` (0: the fixed data of the project's own check).
WorkData CaseData(const CheckCase& c, std::uint32_t seed = 0);

// kRefused: its sandbox stopped it (what it tried is in `tried`); kNotItsArray: what came
// back was not the array it was given.
enum class Verdict {
  kNotWrittenYet,
  kSorts,
  kFails,
  kDidNotFinish,
  kCrashed,
  kRefused,
  kNotItsArray
};

struct MethodResult {
  Verdict verdict = Verdict::kNotWrittenYet;
  int runs = 0;
  int failedRuns = 0;
  // The first failed run: its fill, its size and what went wrong; for a method that did
  // not finish or crashed, the run it was on.
  std::string firstFailure;
  // For kRefused: "tried to open a file", "used more than 256 MB", ...
  std::string tried;
};

// Every case in this process: for methods that are known to return.
MethodResult CheckMethod(sortbench::SortFunction<ProgramElement> sort);

}  // namespace sortcheck
