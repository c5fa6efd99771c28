// sort_growth: the teacher's growth series of the methods in sortbench/sort_methods.h and
// four reference methods, printed as a table and written as CSV and one SVG chart per fill.
//
//   sort_growth [--out FOLDER] [--repeats N] [--time-limit SECONDS]
//
// FOLDER (default sort_growth) gets growth.csv and fill-1.svg .. fill-5.svg. A written
// method is checked first (as sort_check does); one that does not sort is marked in every
// row, and one that does not finish or crashes is left out, with a word why.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "console/cp437.h"
#include "lab/sort_check/isolated_check.h"
#include "lab/sort_check/method_source.h"
#include "lab/sort_times/growth_output.h"
#include "sortbench/sort_method_table.h"

namespace {

constexpr std::array<std::string_view, 5> kFunctionNames{"SimpleExchangeSort",
                                                         "MinimumSelectionSort", "BubbleSort",
                                                         "ImprovedBubbleSort", "InsertionSort"};

template <class Element>
constexpr auto kMethods = sortbench::SortMethodsFor<Element>();

// The written methods that may be timed, each with what the checker said of it.
std::vector<sorttimes::SeriesMethod> StudentMethods(double timeLimit) {
  std::vector<sorttimes::SeriesMethod> methods;
  const std::string source = sortcheck::ReadFile(SORT_METHODS_FILE);
  for (std::size_t i = 0; i < kFunctionNames.size(); ++i) {
    const std::string name = console::Cp437ToUtf8(kMethods<sortbench::ProgramElement>[i].MenuText);
    if (sortcheck::BodyIsEmpty(source, kFunctionNames[i]).value_or(false)) continue;
    const sortcheck::MethodResult check =
        sortcheck::CheckMethodInChild(kMethods<sortbench::ProgramElement>[i].Sort, timeLimit);
    if (check.verdict == sortcheck::Verdict::kDidNotFinish ||
        check.verdict == sortcheck::Verdict::kCrashed) {
      std::cout << name << ": left out, it " << check.firstFailure << "\n";
      continue;
    }
    methods.push_back({name, kMethods<sortbench::ProgramElement>[i].Sort,
                       kMethods<sorttimes::CountedElement>[i].Sort, false,
                       check.verdict == sortcheck::Verdict::kFails ? "DOES NOT SORT" : ""});
  }
  return methods;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = "sort_growth";
  int repeats = 21;
  double timeLimit = sortcheck::kDefaultTimeLimitSeconds;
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
  std::vector<sorttimes::SeriesMethod> methods = StudentMethods(timeLimit);
  for (auto& reference : sorttimes::ReferenceMethods()) methods.push_back(reference);
  std::vector<int> sizes(sorttimes::kSeriesSizes.begin(), sorttimes::kSeriesSizes.end());
  std::vector<sorttimes::SeriesRow> rows = sorttimes::CountSeries(methods, sizes);
  sorttimes::TimeSeries(methods, repeats, rows);
  sorttimes::PrintSeries(rows, std::cout);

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
