/*
 * Runs five checks through the caller's function and writes each verdict as a paragraph before the
 * next check starts. ReportChecks decides from the source whether a method is checked at all, and
 * MethodParagraph puts the result into words. DidNotFinish and Crashed prepare the failure text it
 * prints, Crashed with the lines that Evidence picks from the captured output.
 */
#include "lab/sort_check/check_report.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "console/visible_text.h"
#include "lab/sort_check/method_source.h"

namespace sortcheck {
namespace {

std::string SizesText() {
  std::string text;
  for (const int n : kCheckedSizes) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

std::string Seconds(double s) {
  // A stream writes 10.0 as "10", where std::to_string would give "10.000000".
  std::ostringstream text;
  text << s;
  return text.str();
}

}  // namespace

std::string Evidence(const std::string& printed) {
  std::istringstream lines(printed);
  std::string line, telling, last[3];
  int count = 0;
  while (std::getline(lines, line)) {
    // Escaped only after the split, so the line ends still divide the output; a carriage return
    // before one shows as \r.
    line = console::VisibleText(line);
    if (line.find("ERROR:") != std::string::npos || line.find("SUMMARY:") != std::string::npos ||
        line.find("runtime error") != std::string::npos) {
      telling += "\n    " + line;
    }
    // A ring of three: with five lines the slots filled are 0, 1, 2, 0, 1, and the loop below
    // reads 2, 0, 1, oldest first.
    last[count++ % 3] = line;
  }
  // Telling lines replace the tail; if nothing was printed, nothing is added to the verdict.
  if (!telling.empty() || count == 0) return telling;
  std::string tail = "\n    its last output:";
  for (int i = std::max(0, count - 3); i < count; ++i) tail += "\n    " + last[i % 3];
  return tail;
}

MethodResult DidNotFinish(MethodResult result, double seconds, const std::string& on) {
  result.verdict = Verdict::kDidNotFinish;
  result.firstFailure = "did not finish within " + Seconds(seconds) + " s" + on;
  return result;
}

MethodResult Crashed(MethodResult result, const std::string& how, const std::string& on,
                     const std::string& printed) {
  result.verdict = Verdict::kCrashed;
  result.firstFailure = "crashed (" + how + ")" + on + Evidence(printed);
  return result;
}

std::string MethodParagraph(const std::string& name, const MethodResult& result) {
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
    case Verdict::kRefused:
    case Verdict::kNotItsArray:
      return name + ": " + result.firstFailure + "\n";
  }
  return {};
}

std::array<MethodResult, 5> ReportChecks(const std::function<MethodResult(std::size_t)>& check,
                                         std::string_view source, std::ostream& out) {
  std::array<MethodResult, 5> results{};
  for (std::size_t i = 0; i < results.size(); ++i) {
    // When BodyIsEmpty gives no answer, the method counts as written and is checked.
    const bool empty = !source.empty() && BodyIsEmpty(source, kFunctionNames[i]).value_or(false);
    // A skipped method keeps its value-initialized result, and its paragraph is written from that.
    if (!empty) results[i] = check(i);
    out << MethodParagraph(kMethodNames[i], results[i]);
    out.flush();
  }
  return results;
}

// Unwritten methods pass, so a file with none written yet also gives true.
bool AllSort(const std::array<MethodResult, 5>& results) {
  for (const MethodResult& result : results) {
    if (result.verdict != Verdict::kNotWrittenYet && result.verdict != Verdict::kSorts) {
      return false;
    }
  }
  return true;
}

}  // namespace sortcheck
