#include "tools/sort_check/method_check.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "console/cp437.h"
#include "tools/sort_check/written_probe.h"

namespace sortcheck {
namespace {

// Elements past Work[n] that the method must leave alone.
constexpr int kGuardCount = 8;
// The extremes, so that a method which strays past either end and compares what it finds
// there is drawn into moving it: the largest in Work[0], the smallest after Work[n].
constexpr ProgramElement kGuardBefore = std::numeric_limits<ProgramElement>::max();
constexpr ProgramElement kGuardAfter = std::numeric_limits<ProgramElement>::min();

std::string Element(int index, int value) {
  return "Work[" + std::to_string(index) + "] = " + std::to_string(value);
}

std::string Times(long count) {
  if (count == 0) return "not at all";
  if (count == 1) return "once";
  if (count == 2) return "twice";
  return std::to_string(count) + " times";
}

// With n = 100 the 101 elements become 109: the guards are Work[0] and Work[101] to Work[108], and
// Work[1..100] stays as given.
WorkData Guarded(const WorkData& data) {
  WorkData work = data;
  work[0] = kGuardBefore;
  work.insert(work.end(), kGuardCount, kGuardAfter);
  return work;
}

std::string OutsideFault(const WorkData& guarded, const WorkData& after, int n) {
  for (int i = 0; i < static_cast<int>(after.size()); ++i) {
    if (i >= 1 && i <= n) continue;
    if (after[i] != guarded[i]) {
      return "it changed Work[" + std::to_string(i) + "] from " + std::to_string(guarded[i]) +
             " to " + std::to_string(after[i]) + ", which lies outside Work[1.." +
             std::to_string(n) + "]";
    }
  }
  return {};
}

// The smallest value that the result holds a different number of times than the input.
std::string PermutationFault(const WorkData& input, const WorkData& after, int n) {
  WorkData given(input.begin() + 1, input.begin() + n + 1);
  WorkData got(after.begin() + 1, after.begin() + n + 1);
  std::sort(given.begin(), given.end());
  std::sort(got.begin(), got.end());
  const auto [g, o] = std::mismatch(given.begin(), given.end(), got.begin());
  if (g == given.end()) return {};
  const ProgramElement value = std::min(*g, *o);
  const auto count = [value](const WorkData& v) { return std::count(v.begin(), v.end(), value); };
  return "the numbers are not the ones it was given: " + std::to_string(value) + " was there " +
         Times(count(given)) + " before sorting and " + Times(count(got)) + " after";
}

std::string OrderFault(const WorkData& after, int n) {
  for (int i = 2; i <= n; ++i) {
    if (after[i] < after[i - 1]) {
      return "not in ascending order from Work[" + std::to_string(i) + "] on: " +
             Element(i, after[i]) + " is smaller than " + Element(i - 1, after[i - 1]) +
             " before it";
    }
  }
  return {};
}

}  // namespace

std::string CheckRun(sortbench::SortFunction<ProgramElement> sort, const WorkData& data) {
  const int n = static_cast<int>(data.size()) - 1;
  const WorkData guarded = Guarded(data);
  WorkData work = guarded;
  sort(work.data(), n);
  // A write outside the range is the worst of the three and may explain the other two.
  std::string fault = OutsideFault(guarded, work, n);
  if (fault.empty()) fault = PermutationFault(guarded, work, n);
  if (fault.empty()) fault = OrderFault(work, n);
  return fault;
}

MethodResult CheckMethod(sortbench::SortFunction<ProgramElement> sort) {
  MethodResult result;
  if (!IsWritten(sort)) return result;
  const auto fills = sortbench::FillPatterns();
  for (int f = 0; f < static_cast<int>(fills.size()); ++f) {
    for (const int n : kCheckedSizes) {
      ++result.runs;
      const std::string fault = CheckRun(sort, FillData(fills[f].Fill, n, DataSeed(f, n)));
      if (fault.empty()) continue;
      if (result.failedRuns++ == 0) {
        result.firstFailure = "filled \"" + console::Cp437ToUtf8(fills[f].MenuText) + "\", " +
                              std::to_string(n) + " elements: " + fault;
      }
    }
  }
  result.verdict = result.failedRuns == 0 ? Verdict::kSorts : Verdict::kFails;
  return result;
}

}  // namespace sortcheck
