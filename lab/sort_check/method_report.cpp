/*
 * Puts the outcome of a check into words. DidNotFinish and Crashed build a result whose
 * `firstFailure` already holds the whole phrase, with the run it happened on, and MethodReport
 * sets the method's name before it; the other verdicts it words from the counts.
 */
#include "lab/sort_check/method_report.h"

#include <algorithm>
#include <sstream>

namespace sortcheck {
namespace {

std::string SizesText() {
  std::string text;
  for (const int n : kCheckedSizes) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

// A stream writes 10 as "10" and 0.5 as "0.5", where std::to_string would give "10.000000".
std::string Seconds(double s) {
  std::ostringstream text;
  text << s;
  return text.str();
}

std::string On(std::optional<int> current) {
  if (!current) return {};
  return " on " + CaseText(CheckCases()[static_cast<std::size_t>(*current)]);
}

// The lines of what a crashed method printed that say why: a sanitizer's error and
// summary, or the last few lines.
std::string Evidence(const std::string& printed) {
  std::istringstream lines(printed);
  std::string line, telling, last[3];
  int count = 0;
  while (std::getline(lines, line)) {
    if (line.find("ERROR:") != std::string::npos || line.find("SUMMARY:") != std::string::npos ||
        line.find("runtime error") != std::string::npos) {
      telling += "\n    " + line;
    }
    // A ring of three lines: after five lines the slots hold the fourth, the fifth and the third.
    last[count++ % 3] = line;
  }
  // The telling lines take the place of the tail; with nothing printed at all the result is empty.
  if (!telling.empty() || count == 0) return telling;
  std::string tail = "\n    its last output:";
  // Starts at the oldest line still held: with five lines i runs from 2 to 4, giving slots 2, 0,
  // 1, which is the order they were printed in.
  for (int i = std::max(0, count - 3); i < count; ++i) tail += "\n    " + last[i % 3];
  return tail;
}

}  // namespace

std::string MethodReport(const std::string& name, const MethodResult& result) {
  switch (result.verdict) {
    case Verdict::kNotWrittenYet:
      return name + ": not written yet (its function body is empty), skipped.\n";
    case Verdict::kSorts:
      return name + ": sorts. " + std::to_string(result.runs) + " runs, every fill at " +
             SizesText() + " elements.\n";
    case Verdict::kFails:
      return name + ": DOES NOT SORT. " + std::to_string(result.failedRuns) + " of " +
             std::to_string(result.runs) + " runs went wrong; the first:\n  " +
             result.firstFailure + "\n";
    case Verdict::kDidNotFinish:
    case Verdict::kCrashed:
      return name + ": " + result.firstFailure + "\n";
  }
  return {};
}

MethodResult DidNotFinish(double timeLimitSeconds, std::optional<int> current) {
  MethodResult result;
  result.verdict = Verdict::kDidNotFinish;
  // The index counts from 0, so a method stopped on run 4 had started 5 runs; with no run begun
  // this gives 0.
  result.runs = current.value_or(-1) + 1;
  result.firstFailure = "did not finish within " + Seconds(timeLimitSeconds) + " s" + On(current);
  return result;
}

MethodResult Crashed(const std::string& how, std::optional<int> current,
                     const std::string& printed) {
  MethodResult result;
  result.verdict = Verdict::kCrashed;
  result.runs = current.value_or(-1) + 1;
  result.firstFailure = "crashed (" + how + ")" + On(current) + Evidence(printed);
  return result;
}

}  // namespace sortcheck
