/*
 * Runs a sorting method on arrays filled in several ways and sizes and puts into words what went
 * wrong. Guarded surrounds the numbers with guard elements, the method works on a copy, and
 * JudgeRun compares that copy with the guarded original. It looks first for writes outside the
 * range, then for lost or doubled numbers, then for wrong order, and each later test relies on the
 * earlier ones having passed. Indexes are 1-based throughout: Work[0] is a guard and the numbers
 * stand in Work[1..n].
 */
#include "lab/sort_check/method_check.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "console/cp437.h"

namespace sortcheck {
namespace {

// Elements past Work[n] that the method must leave alone.
constexpr int kGuardCount = 8;
// The extremes, so that a method which strays past either end and compares what it finds
// there is drawn into moving it: the largest in Work[0], the smallest after Work[n].
constexpr ProgramElement kGuardBefore = std::numeric_limits<ProgramElement>::max();
constexpr ProgramElement kGuardAfter = std::numeric_limits<ProgramElement>::min();
// Elements shown on either side of the first wrong place.
constexpr int kViewBefore = 2;
constexpr int kViewAfter = 3;

std::string Element(int index, int value) {
  return "Work[" + std::to_string(index) + "] = " + std::to_string(value);
}

std::string Times(long count) {
  if (count == 0) return "not at all";
  if (count == 1) return "once";
  if (count == 2) return "twice";
  return std::to_string(count) + " times";
}

// Equal neighbours count as in order, and a range of one element or none is ascending.
bool Ascending(const WorkData& v, int from, int to) {
  for (int i = from + 1; i <= to; ++i) {
    if (v[i] < v[i - 1]) return false;
  }
  return true;
}

// Copies Work[0..n], which drops the guards after the numbers, and sorts from index 1, so that the
// result keeps the same indexes as the array it is compared with.
WorkData SortedCopy(const WorkData& data, int n, bool descending = false) {
  WorkData sorted(data.begin(), data.begin() + n + 1);
  if (descending) {
    std::sort(sorted.begin() + 1, sorted.end(), std::greater<>());
  } else {
    std::sort(sorted.begin() + 1, sorted.end());
  }
  return sorted;
}

std::string Row(const char* label, const WorkData& v, int from, int to) {
  std::string row = "\n    " + std::string(label);
  for (int i = from; i <= to; ++i) row += " " + std::to_string(v[i]);
  return row;
}

// The data around the first place where the result differs from the sorted numbers.
std::string View(const WorkData& given, const WorkData& after, int n) {
  const WorkData sorted = SortedCopy(given, n);
  // Stops at n at the latest, so the view stays inside the numbers. With n = 100 a first
  // difference at 5 shows Work[3..8], and one at 1 shows Work[1..4].
  int wrong = 1;
  while (wrong < n && after[wrong] == sorted[wrong]) ++wrong;
  const int from = std::max(1, wrong - kViewBefore);
  const int to = std::min(n, wrong + kViewAfter);
  const std::string range = "Work[" + std::to_string(from) + ".." + std::to_string(to) + "]";
  return Row((range + " given:          ").c_str(), given, from, to) +
         Row((range + " after the sort: ").c_str(), after, from, to) +
         Row((range + " sorted would be:").c_str(), sorted, from, to);
}

std::string OutsideFault(const WorkData& guarded, const WorkData& after, int n) {
  // Goes over the whole array, guards included, and reports the first guard whose value differs;
  // the places 1..n are left to the other tests.
  for (int i = 0; i < static_cast<int>(after.size()); ++i) {
    if (i >= 1 && i <= n) continue;
    if (after[i] == guarded[i]) continue;
    std::string fault = "it changed Work[" + std::to_string(i) + "] from " +
                        std::to_string(guarded[i]) + " to " + std::to_string(after[i]) +
                        ", which lies outside Work[1.." + std::to_string(n) + "]";
    if (i == 0) {
      return fault +
             ". Work[0] is not one of the numbers: a loop that goes down to 0, or compares "
             "Work[j - 1] with j = 1, reaches it. In the program it is spare, so the mistake "
             "shows nowhere else, but the number it takes from Work[1..n] is lost";
    }
    return fault +
           ". That is past the last element: a loop that goes one too far (<= where < was "
           "meant, with Work[j + 1]) reaches it. In the program that memory holds other "
           "data, which the method overwrites, or the method takes it in as a number to sort";
  }
  return {};
}

// The smallest value that the result holds a different number of times than the input.
std::string PermutationFault(const WorkData& input, const WorkData& after, int n) {
  const WorkData given = SortedCopy(input, n);
  const WorkData got = SortedCopy(after, n);
  // Where two sorted copies first differ, the smaller of the two values is the one whose count
  // differs. Given 1 2 2 3 and got 1 2 3 3, they part at the third number with 2 against 3, so 2
  // is named: twice before, once after.
  const auto [g, o] = std::mismatch(given.begin() + 1, given.end(), got.begin() + 1);
  if (g == given.end()) return {};
  const ProgramElement value = std::min(*g, *o);
  const auto count = [value](const WorkData& v) {
    return std::count(v.begin() + 1, v.end(), value);
  };
  return "the numbers are not the ones it was given: " + std::to_string(value) + " was there " +
         Times(count(given)) + " before sorting and " + Times(count(got)) +
         " after (an element copied over another, where the two should have been exchanged "
         "through a third variable)";
}

// Called only when the numbers are known to be the right ones, so just their order is in question.
// The recognisable patterns are tried first, and the plain description of the first wrong pair is
// left for last.
std::string OrderFault(const WorkData& input, const WorkData& after, int n) {
  if (Ascending(after, 1, n)) return {};
  // Comes before the descending test: descending data that was never touched would fit both, and
  // here it is reported as untouched.
  if (std::equal(after.begin() + 1, after.begin() + n + 1, input.begin() + 1)) {
    return "it left the numbers exactly as they were: its loops never ran, or it never "
           "exchanged anything";
  }
  const WorkData descending = SortedCopy(input, n, true);
  if (std::equal(after.begin() + 1, after.begin() + n + 1, descending.begin() + 1)) {
    return "it sorted them in descending order: a comparison is the wrong way round "
           "(< where > was meant, or the other way)";
  }
  // The whole range is already known to be out of order, so if the first n - 1 are in order the
  // break must be at the last element.
  if (Ascending(after, 1, n - 1)) {
    return "Work[1.." + std::to_string(n - 1) + "] are in order, but the last element, Work[" +
           std::to_string(n) +
           "], was left out: a loop stops one element short (< n where "
           "<= n was meant)";
  }
  if (Ascending(after, 2, n)) {
    return "Work[2.." + std::to_string(n) +
           "] are in order, but the first element, Work[1], was left out: a loop starts at 2 "
           "where it should start at 1";
  }
  for (int i = 2; i <= n; ++i) {
    if (after[i] < after[i - 1]) {
      return "not in ascending order from Work[" + std::to_string(i) +
             "] on: " + Element(i, after[i]) + " is smaller than " + Element(i - 1, after[i - 1]) +
             " before it";
    }
  }
  return {};
}

}  // namespace

// For n = 100 the data has 101 elements and the result 109: Work[0] is overwritten with its guard
// and eight more follow Work[100].
WorkData Guarded(const WorkData& data) {
  WorkData work = data;
  work[0] = kGuardBefore;
  work.insert(work.end(), kGuardCount, kGuardAfter);
  return work;
}

std::string CheckRun(sortbench::SortFunction<ProgramElement> sort, const WorkData& data) {
  // The method gets a second copy, because the judge needs the array as it was before the run.
  const WorkData guarded = Guarded(data);
  WorkData work = guarded;
  sort(work.data(), static_cast<int>(data.size()) - 1);
  return JudgeRun(guarded, work);
}

std::string JudgeRun(const WorkData& guarded, const WorkData& work) {
  // Gets n back from the length Guarded made: 109 - 1 - 8 = 100.
  const int n = static_cast<int>(guarded.size()) - 1 - kGuardCount;
  // The lengths must agree before anything else is looked at, since the tests below use the same
  // index in both arrays.
  if (n < 1 || work.size() != guarded.size()) return "it sent something that is not its array";
  // A write outside the range is the worst of the three and may explain the other two.
  if (std::string fault = OutsideFault(guarded, work, n); !fault.empty()) return fault;
  std::string fault = PermutationFault(guarded, work, n);
  // Order is judged only when no number was lost or doubled; otherwise the fault already found
  // would be followed by a misleading one.
  if (fault.empty()) fault = OrderFault(guarded, work, n);
  if (fault.empty()) return fault;
  return fault + View(guarded, work, n);
}

// The fill is the outer loop, so run k has fill k / 5 and size number k % 5: run 7 is fill 1 with
// 500 elements. Other code names runs by this index, so the order must be the same on every call.
// The 25 is 5 fills times the five sizes and must change with them, or the loop writes past the
// array.
std::array<CheckCase, 25> CheckCases() {
  std::array<CheckCase, 25> cases{};
  std::size_t next = 0;
  for (int f = 0; f < 5; ++f) {
    for (const int n : kCheckedSizes) cases[next++] = {f, n};
  }
  return cases;
}

std::string CaseText(const CheckCase& c) {
  return "\"" + console::Cp437ToUtf8(sortbench::FillPatterns()[c.fillIndex].MenuText) + "\", " +
         std::to_string(c.n) + " elements";
}

WorkData CaseData(const CheckCase& c, std::uint32_t seed) {
  return FillData(c.fillIndex, c.n, DataSeed(c.fillIndex, c.n, seed));
}

// Goes on after a failure, so that the report can say how many runs went wrong, but keeps the
// words of the first alone.
MethodResult CheckMethod(sortbench::SortFunction<ProgramElement> sort) {
  MethodResult result;
  for (const CheckCase& c : CheckCases()) {
    ++result.runs;
    const std::string fault = CheckRun(sort, CaseData(c));
    if (fault.empty()) continue;
    if (result.failedRuns++ == 0) result.firstFailure = "filled " + CaseText(c) + ": " + fault;
  }
  result.verdict = result.failedRuns == 0 ? Verdict::kSorts : Verdict::kFails;
  return result;
}

}  // namespace sortcheck
