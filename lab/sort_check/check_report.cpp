#include "lab/sort_check/check_report.h"

#include <string>

#include "console/cp437.h"
#include "lab/sort_check/isolated_check.h"
#include "lab/sort_check/method_source.h"

namespace sortcheck {
namespace {

std::string SizesText() {
  std::string text;
  for (const int n : kCheckedSizes) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

// The function's name as it stands in the method file, for the methods in the menu's order.
constexpr std::array<std::string_view, 5> kFunctionNames{"SimpleExchangeSort",
                                                         "MinimumSelectionSort", "BubbleSort",
                                                         "ImprovedBubbleSort", "InsertionSort"};

void ReportMethod(const std::string& name, const MethodResult& result, std::ostream& out) {
  switch (result.verdict) {
    case Verdict::kNotWrittenYet:
      out << name << ": not written yet (its function body is empty), skipped.\n";
      break;
    case Verdict::kSorts:
      out << name << ": sorts. " << result.runs << " runs, every fill at " << SizesText()
          << " elements.\n";
      break;
    case Verdict::kFails:
      out << name << ": DOES NOT SORT. " << result.failedRuns << " of " << result.runs
          << " runs went wrong; the first:\n  " << result.firstFailure << "\n";
      break;
    case Verdict::kDidNotFinish:
    case Verdict::kCrashed:
      out << name << ": " << result.firstFailure << "\n";
      break;
  }
  out.flush();
}

}  // namespace

std::array<MethodResult, 5> ReportMethods(const ProgramMethods& methods,
                                          const CheckOptions& options, std::ostream& out) {
  std::array<MethodResult, 5> results{};
  for (std::size_t i = 0; i < methods.size(); ++i) {
    const bool empty =
        !options.source.empty() && BodyIsEmpty(options.source, kFunctionNames[i]).value_or(false);
    if (!empty) {
      results[i] = options.isolated ? CheckMethodInChild(methods[i].Sort, options.timeLimitSeconds)
                                    : CheckMethod(methods[i].Sort);
    }
    ReportMethod(console::Cp437ToUtf8(methods[i].MenuText), results[i], out);
  }
  return results;
}

bool AllSort(const std::array<MethodResult, 5>& results) {
  for (const MethodResult& result : results) {
    if (result.verdict != Verdict::kNotWrittenYet && result.verdict != Verdict::kSorts) {
      return false;
    }
  }
  return true;
}

}  // namespace sortcheck
