/*
 * Turns the results of checking five sort methods into text, a paragraph each, and into one
 * overall answer. ReportChecks gets its results through a callback, so it does not depend on how a
 * check is run, and AllSort judges an array such as it returns.
 */
#include "tools/sort_check/check_report.h"

#include <string>

#include "tools/sort_check/method_source.h"

namespace sortcheck {
namespace {

std::string SizesText() {
  std::string text;
  for (const int n : kCheckedSizes) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

}  // namespace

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
    // Here firstFailure carries the whole explanation, so no run counts are added.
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
    // With no source text, or no answer from BodyIsEmpty, the method is checked. One found empty
    // keeps its default result, as CheckMethod returns for an unwritten method.
    const bool empty = !source.empty() && BodyIsEmpty(source, kFunctionNames[i]).value_or(false);
    if (!empty) results[i] = check(i);
    out << MethodParagraph(kMethodNames[i], results[i]);
    // Finished paragraphs are passed on before the next check starts, however long that takes.
    out.flush();
  }
  return results;
}

// Unwritten methods do not count against the answer, so five of them give true.
bool AllSort(const std::array<MethodResult, 5>& results) {
  for (const MethodResult& result : results) {
    if (result.verdict != Verdict::kNotWrittenYet && result.verdict != Verdict::kSorts) {
      return false;
    }
  }
  return true;
}

}  // namespace sortcheck
