#include "lab/sort_check/check_report.h"

#include "console/cp437.h"
#include "lab/sort_check/isolated_check.h"
#include "lab/sort_check/method_report.h"
#include "lab/sort_check/method_source.h"

namespace sortcheck {
namespace {

// The function's name as it stands in the method file, for the methods in the menu's order.
constexpr std::array<std::string_view, 5> kFunctionNames{"SimpleExchangeSort",
                                                         "MinimumSelectionSort", "BubbleSort",
                                                         "ImprovedBubbleSort", "InsertionSort"};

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
    out << MethodReport(console::Cp437ToUtf8(methods[i].MenuText), results[i]);
    out.flush();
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
