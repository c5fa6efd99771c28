// sort_check: says for each method of sortbench/sort_methods.h whether it sorts.
//
//   sort_check [--time-limit SECONDS] [--seed N]
//       the project's own method file, through the runner program built from it
//   sort_check [--time-limit SECONDS] [--budget SECONDS] [--compile-limit SECONDS]
//              [--seed N] [--jobs N] [--csv FILE] [--] STUDENT.h...
//       a class: each file (a copy of the method file) built into a runner program of its
//       own and checked through it, several at once, then one table of every student and
//       method, and the same as CSV; the data drawn from a fresh seed, printed (--seed
//       draws the same data again)
//
// Every method runs in a sandbox (console/sandbox): it says at the start which walls this
// system has. Exit code 0 when no written method fails, 1 otherwise, 2 on a wrong command
// line.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "console/sandbox/sandbox.h"
#include "lab/sort_check/class_check.h"
#include "lab/sort_check/method_source.h"
#include "lab/sort_check/runner_call.h"
#include "lab/sort_check/runner_check.h"

namespace {

struct Arguments {
  sortcheck::ClassSettings settings;
  bool seedGiven = false;
  std::string csv;
  std::vector<std::string> files;
};

bool Seconds(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return *end == '\0' && value > 0 && value < 1e6;
}

bool Parse(int argc, char** argv, Arguments& args) {
  sortcheck::ClassSettings& s = args.settings;
  s.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool valued = arg == "--time-limit" || arg == "--csv" || arg == "--seed" ||
                        arg == "--jobs" || arg == "--budget" || arg == "--compile-limit";
    if (options && arg == "--") {
      options = false;
    } else if (options && valued) {
      if (i + 1 == argc) return false;
      const char* value = argv[++i];
      char* end = nullptr;
      if (arg == "--time-limit" && !Seconds(value, s.runSeconds)) return false;
      if (arg == "--budget" && !Seconds(value, s.budgetSeconds)) return false;
      if (arg == "--compile-limit" && !Seconds(value, s.compile.seconds)) return false;
      if (arg == "--csv") args.csv = value;
      if (arg == "--seed") {
        s.seed = static_cast<std::uint32_t>(std::strtoul(value, &end, 10));
        if (*end != '\0') return false;
        args.seedGiven = true;
      }
      if (arg == "--jobs") {
        s.jobs = static_cast<int>(std::strtol(value, &end, 10));
        if (*end != '\0' || s.jobs < 1) return false;
      }
    } else {
      // Anything else is a student's file, whatever its name: one that does not exist
      // gets a verdict saying so.
      args.files.push_back(arg);
    }
  }
  return true;
}

int CheckClass(Arguments& args) {
  if (!args.seedGiven) args.settings.seed = std::random_device()();
  std::cout << "Methods run with " << sandbox::Containment() << ".\nThe compiler runs "
            << sortcheck::CompileContainment() << ".\nData drawn from seed " << args.settings.seed
            << " (--seed " << args.settings.seed << " draws the same data again).\n\n";
  std::cout.flush();
  std::vector<sortcheck::StudentResult> results =
      sortcheck::CheckClass(args.files, args.settings, std::cout);
  sortcheck::PrintClassTable(results, std::cout);
  if (!args.csv.empty()) {
    std::ofstream csv(args.csv);
    sortcheck::WriteClassCsv(results, csv);
    csv.close();
    std::cout << "\n" << (csv ? "Written: " : "Could not write: ") << args.csv << "\n";
  }
  return sortcheck::ClassSorts(results) ? 0 : 1;
}

int CheckOwn(const Arguments& args) {
  const int runner = sortcheck::OpenRunner(SORT_RUNNER_PATH);
  if (runner < 0) {
    std::cerr << "sort_check: its runner program " << SORT_RUNNER_PATH << " is missing\n";
    return 2;
  }
  sortcheck::RunSettings run;
  run.runSeconds = args.settings.runSeconds;
  run.seed = args.seedGiven ? args.settings.seed : 0;
  const std::string source = sortcheck::ReadFile(SORT_METHODS_PREPROCESSED);
  const auto results = sortcheck::ReportChecks(
      [&](std::size_t i) {
        const int method = static_cast<int>(i);
        if (sortcheck::BodyIsEmpty(source, sortcheck::kFunctionNames[i]).value_or(false) &&
            sortcheck::LeavesProbeAsItWas(runner, method, run.runSeconds, 0)) {
          return sortcheck::MethodResult{};
        }
        return sortcheck::CheckMethodInRunner(runner, method, run);
      },
      {}, std::cout);
  close(runner);
  return sortcheck::AllSort(results) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, args)) {
    std::cerr << "usage: sort_check [--time-limit SECONDS] [--budget SECONDS] "
                 "[--compile-limit SECONDS] [--seed N] [--jobs N] [--csv FILE] [--] "
                 "[STUDENT.h...]\n";
    return 2;
  }
  if (!args.files.empty()) return CheckClass(args);
  return CheckOwn(args);
}
