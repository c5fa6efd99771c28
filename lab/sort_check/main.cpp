// sort_check: says for each method of sortbench/sort_methods.h whether it sorts.
//
//   sort_check [--time-limit SECONDS]
//       the methods built into this checker (the project's own method file)
//   sort_check [--time-limit SECONDS] [--csv FILE] STUDENT.h...
//       a class: each file (a copy of the method file) built and checked on its own, then
//       one table of every student and method, and the same as CSV
//
// Exit code 0 when no written method fails, 1 otherwise, 2 on a wrong command line.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "lab/sort_check/class_check.h"
#include "lab/sort_check/isolated_check.h"
#include "lab/sort_check/method_source.h"
#include "sortbench/sort_method_table.h"

namespace {

struct Arguments {
  double timeLimit = sortcheck::kDefaultTimeLimitSeconds;
  std::string csv;
  std::vector<std::string> files;
};

bool Parse(int argc, char** argv, Arguments& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--time-limit" || arg == "--csv") && i + 1 == argc) return false;
    if (arg == "--time-limit") {
      char* end = nullptr;
      args.timeLimit = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(args.timeLimit > 0)) return false;
    } else if (arg == "--csv") {
      args.csv = argv[++i];
    } else if (arg.starts_with("-")) {
      return false;
    } else {
      args.files.push_back(arg);
    }
  }
  return true;
}

int CheckClass(const Arguments& args) {
  std::vector<sortcheck::StudentResult> results;
  bool allSort = true;
  for (const std::string& file : args.files) {
    results.push_back(sortcheck::CheckStudent(file, args.timeLimit, std::cout));
    allSort = allSort && results.back().compiled && sortcheck::AllSort(results.back().methods);
  }
  sortcheck::PrintClassTable(results, std::cout);
  if (!args.csv.empty()) {
    std::ofstream csv(args.csv);
    sortcheck::WriteClassCsv(results, csv);
    std::cout << "\nWritten: " << args.csv << "\n";
  }
  return allSort ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, args)) {
    std::cerr << "usage: sort_check [--time-limit SECONDS] [--csv FILE] [STUDENT.h...]\n";
    return 2;
  }
  if (!args.files.empty()) return CheckClass(args);
  const std::string source = sortcheck::ReadFile(SORT_METHODS_FILE);
  sortcheck::CheckOptions options;
  options.source = source;
  options.timeLimitSeconds = args.timeLimit;
  const auto results = sortcheck::ReportMethods(
      sortbench::SortMethodsFor<sortbench::ProgramElement>(), options, std::cout);
  return sortcheck::AllSort(results) ? 0 : 1;
}
