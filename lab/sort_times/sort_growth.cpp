// sort_growth: the teacher's growth series of the methods in sortbench/sort_methods.h and
// four reference methods, printed as a table and written as CSV and one SVG chart per fill.
//
//   sort_growth [--out FOLDER] [--repeats N] [--time-limit SECONDS]
//
// FOLDER (default sort_growth) gets growth.csv and fill-1.svg .. fill-5.svg. A written
// method is checked first (as sort_check does); one that does not sort is marked in every
// row, and one that does not finish or crashes is left out, with a word why. The students'
// methods run only in their runner program, in its sandbox, at every size and element
// type; each row is printed as soon as it is measured, and on a terminal a line below
// says what is being measured, how far the series is, and the time left.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "console/sandbox/sandbox.h"
#include "lab/sort_check/method_source.h"
#include "lab/sort_check/runner_call.h"
#include "lab/sort_check/runner_check.h"
#include "lab/sort_times/growth_output.h"
#include "lab/sort_times/operation_counts.h"
#include "lab/sort_times/progress.h"
#include "lab/sort_times/runner_rows.h"

namespace {

// The written methods that may be timed, each with what the checker said of it.
std::vector<sorttimes::SeriesMethod> StudentMethods(int runner, double timeLimit) {
  std::vector<sorttimes::SeriesMethod> methods;
  const std::string source = sortcheck::ReadFile(SORT_METHODS_PREPROCESSED);
  sortcheck::RunSettings run;
  run.runSeconds = timeLimit;
  for (std::size_t i = 0; i < sortcheck::kMethodNames.size(); ++i) {
    const std::string name = sortcheck::kMethodNames[i];
    const int method = static_cast<int>(i);
    if (sortcheck::BodyIsEmpty(source, sortcheck::kFunctionNames[i]).value_or(false) &&
        sortcheck::LeavesProbeAsItWas(runner, method, timeLimit, 0)) {
      continue;
    }
    const sortcheck::MethodResult check = sortcheck::CheckMethodInRunner(runner, method, run);
    if (check.verdict != sortcheck::Verdict::kSorts &&
        check.verdict != sortcheck::Verdict::kFails) {
      std::cout << sorttimes::LeftOutLine(name, check.firstFailure);
      continue;
    }
    sorttimes::SeriesMethod series{
        name, nullptr, nullptr, false,
        check.verdict == sortcheck::Verdict::kFails ? "DOES NOT SORT" : ""};
    series.runnerMethod = method;
    methods.push_back(series);
  }
  return methods;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = "sort_growth";
  int repeats = 21;
  double timeLimit = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--out")
      out = argv[i + 1];
    else if (arg == "--repeats")
      repeats = std::max(1, std::atoi(argv[i + 1]));
    else if (arg == "--time-limit")
      timeLimit = std::atof(argv[i + 1]);
    else {
      std::cerr << "usage: sort_growth [--out FOLDER] [--repeats N] [--time-limit SECONDS]\n";
      return 2;
    }
  }
  if (argc % 2 == 0 || !(timeLimit > 0)) {
    std::cerr << "usage: sort_growth [--out FOLDER] [--repeats N] [--time-limit SECONDS]\n";
    return 2;
  }
  const int runner = sortcheck::OpenRunner(SORT_RUNNER_PATH);
  if (runner < 0) {
    std::cerr << "sort_growth: its runner program " << SORT_RUNNER_PATH << " is missing\n";
    return 2;
  }
  if (isatty(STDOUT_FILENO)) std::cout << "Methods run with " << sandbox::Containment() << ".\n";
  std::vector<sorttimes::SeriesMethod> methods = StudentMethods(runner, timeLimit);
  for (auto& reference : sorttimes::ReferenceMethods()) methods.push_back(reference);

  sorttimes::RunnerRows measured(runner, timeLimit);
  std::vector<sorttimes::SeriesRow> rows;
  std::set<std::string> leftOut;
  const int fills = static_cast<int>(sortbench::FillPatterns().size());
  const int total = fills * static_cast<int>(methods.size() * sorttimes::kSeriesSizes.size());
  sorttimes::Progress progress(stderr, total);
  sorttimes::PrintSeriesHeader(std::cout);
  int done = 0;
  for (int f = 0; f < fills; ++f) {
    for (const sorttimes::SeriesMethod& method : methods) {
      for (const int n : sorttimes::kSeriesSizes) {
        sorttimes::SeriesRow row = sorttimes::RowFor(method, f, n);
        progress.Show(sorttimes::MeasuringWhat(row), done++);
        if (leftOut.count(method.name) != 0) continue;
        const sortcheck::WorkData data = sortcheck::FillData(f, n, sortcheck::DataSeed(f, n));
        std::string why;
        if (method.runnerMethod < 0) {
          row.counts = sorttimes::CountRun(method.CountedSort, data);
          const bool large = row.counts.comparisons > 10'000'000;
          row.micros =
              sorttimes::MeasureTimes(method.Sort, data, large ? std::min(repeats, 5) : repeats);
        } else if (!measured.Measure(method.runnerMethod, data, repeats, row.counts, row.micros,
                                     why)) {
          progress.Clear();
          std::cout << sorttimes::LeftOutFromLine(method.name, row.fill, n, why);
          leftOut.insert(method.name);
          continue;
        }
        progress.Clear();
        sorttimes::PrintSeriesRow(row, rows.empty() ? nullptr : &rows.back(), std::cout);
        std::cout.flush();
        rows.push_back(row);
      }
    }
  }
  progress.Clear();
  close(runner);

  std::filesystem::create_directories(out);
  std::ofstream(out / "growth.csv") << [&] {
    std::ostringstream csv;
    sorttimes::WriteSeriesCsv(rows, csv);
    return csv.str();
  }();
  for (int f = 0; f < 5; ++f) {
    std::ofstream(out / ("fill-" + std::to_string(f + 1) + ".svg"))
        << sorttimes::SeriesChart(rows, f, true);
  }
  std::cout << "\nWritten: " << (out / "growth.csv").string() << " and the charts "
            << (out / "fill-1.svg").string() << " .. fill-5.svg (the fill menu's order).\n";
}
