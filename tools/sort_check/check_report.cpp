#include "tools/sort_check/check_report.h"

#include <string>

#include "console/cp437.h"
#include "tools/sort_check/method_check.h"

namespace sortcheck {
namespace {

std::string SizesText() {
  std::string text;
  for (const int n : kCheckedSizes) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

void ReportMethod(const std::string& name, const MethodResult& result, std::ostream& out) {
  switch (result.verdict) {
    case Verdict::kNotWrittenYet:
      out << name << ": not written yet (its function leaves the numbers as they are), skipped.\n";
      return;
    case Verdict::kSorts:
      out << name << ": sorts. " << result.runs << " runs, every fill at " << SizesText()
          << " elements.\n";
      return;
    case Verdict::kFails:
      out << name << ": DOES NOT SORT. " << result.failedRuns << " of " << result.runs
          << " runs went wrong; the first:\n  " << result.firstFailure << ".\n";
      return;
  }
}

}  // namespace

bool ReportMethods(const ProgramMethods& methods, std::ostream& out) {
  bool allSort = true;
  for (const auto& method : methods) {
    const MethodResult result = CheckMethod(method.Sort);
    ReportMethod(console::Cp437ToUtf8(method.MenuText), result, out);
    if (result.verdict == Verdict::kFails) allSort = false;
  }
  return allSort;
}

}  // namespace sortcheck
