// sort_times: the times table of the methods written in sortbench/sort_methods.h, each
// run only in its runner program (in its sandbox, as the checker runs it). Each row is
// printed as soon as it is measured; on a terminal a line below says how far it is.
#include <unistd.h>

#include <iostream>

#include "console/cp437.h"
#include "lab/sort_check/method_source.h"
#include "lab/sort_check/runner_call.h"
#include "lab/sort_check/runner_check.h"
#include "lab/sort_times/progress.h"
#include "lab/sort_times/runner_rows.h"
#include "lab/sort_times/times_table.h"
#include "sortbench/fill_patterns.h"

namespace {

using namespace console::literals;

constexpr double kRunSeconds = 10;
// The methods as the sort menu names them, in code page 437 as the table's rows hold them.
constexpr std::array<std::string_view, 5> kMenuTexts{
    "Egyszerü cserés"_cp437, "Minimumkiválasztásos"_cp437, "Buborék"_cp437,
    "Javított buborék"_cp437, "Beillesztéses"_cp437};

}  // namespace

int main() {
  const int runner = sortcheck::OpenRunner(SORT_RUNNER_PATH);
  if (runner < 0) {
    std::cerr << "sort_times: its runner program " << SORT_RUNNER_PATH << " is missing\n";
    return 2;
  }
  const std::string source = sortcheck::ReadFile(SORT_METHODS_PREPROCESSED);
  std::vector<int> written;
  std::string notWritten;
  for (int i = 0; i < 5; ++i) {
    const auto index = static_cast<std::size_t>(i);
    if (sortcheck::BodyIsEmpty(source, sortcheck::kFunctionNames[index]).value_or(false) &&
        sortcheck::LeavesProbeAsItWas(runner, i, kRunSeconds, 0)) {
      notWritten += (notWritten.empty() ? "" : ", ") + std::string(sortcheck::kMethodNames[index]);
    } else {
      written.push_back(i);
    }
  }
  if (written.empty()) {
    std::cout << "No method is written yet: write one in sortbench/sort_methods.h.\n";
    return 0;
  }
  sorttimes::PrintTimesHeader(sorttimes::kRepeats, std::cout);
  const auto fills = sortbench::FillPatterns();
  const int total = static_cast<int>(written.size() * fills.size() * sorttimes::kTableSizes.size());
  sorttimes::Progress progress(stderr, total);
  sorttimes::RunnerRows measured(runner, kRunSeconds);
  int done = 0;
  int code = 0;
  // One method's rows, each printed as it is measured; false when the method failed.
  const auto measureMethod = [&](int method) {
    const auto index = static_cast<std::size_t>(method);
    for (std::size_t f = 0; f < fills.size(); ++f) {
      for (const int n : sorttimes::kTableSizes) {
        progress.Show(std::string(sortcheck::kMethodNames[index]) + ", n = " + std::to_string(n),
                      done++);
        const auto data = sortcheck::FillData(static_cast<int>(f), n,
                                              sortcheck::DataSeed(static_cast<int>(f), n));
        sorttimes::Tally counts;
        sorttimes::Times micros;
        std::string why;
        const bool ok = measured.Measure(method, data, sorttimes::kRepeats, counts, micros, why);
        progress.Clear();
        if (!ok) {
          std::cout << sortcheck::kMethodNames[index] << ": left out, it " << why << "\n";
          return false;
        }
        sorttimes::PrintRows({{kMenuTexts[index], fills[f].MenuText, n, micros.median, counts}},
                             std::cout);
        std::cout.flush();
      }
    }
    return true;
  };
  for (const int method : written) {
    if (method != written.front()) std::cout << "\n";
    if (!measureMethod(method)) code = 1;
  }
  progress.Clear();
  if (!notWritten.empty()) std::cout << "\nNot written yet: " << notWritten << ".\n";
  close(runner);
  return code;
}
