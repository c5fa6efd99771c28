/*
 * Checks a list of files on several threads and prints the reports in the order of the list,
 * whichever is ready first. CheckStudent takes one file through a look at the file itself, a build
 * and five method checks, and ends early if either of the first two fails. CheckClass's workers
 * draw indexes from a shared counter and store what they get under one mutex, while the calling
 * thread waits for each report in turn and alone writes to `out`.
 */
#include "lab/sort_check/class_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "console/terminal/input_wait.h"
#include "console/terminal/sanitized.h"
#include "console/visible_text.h"
#include "lab/sort_check/method_source.h"
#include "lab/sort_check/runner_check.h"

namespace sortcheck {
namespace {

// A method file is a few kilobytes; past this it is not one.
constexpr std::uintmax_t kMostFileBytes = 1 << 20;

// Each line brings its line end in front, so the result can follow a heading directly, and empty
// text adds nothing.
std::string FirstLines(const std::string& text, int count) {
  std::istringstream in(text);
  std::string lines;
  for (std::string line; count-- > 0 && std::getline(in, line);) lines += "\n    " + line;
  return lines;
}

// What the file is when it is not a method file to build, in words; empty when it is one.
std::string FileProblem(const std::string& file, std::string& text) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return "no such file";
  if (S_ISDIR(info.st_mode)) return "a folder, not a file";
  // Tested before the file is opened: opening a named pipe that has no writer would block.
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  if (static_cast<std::uintmax_t>(info.st_size) > kMostFileBytes)
    return "too large for a method file";
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot be read";
  std::ostringstream read;
  read << in.rdbuf();
  // Reached only when every test has passed; on a problem `text` stays as the caller gave it.
  text = read.str();
  return {};
}

console::Micros Micros(double seconds) { return static_cast<console::Micros>(seconds * 1e6); }

}  // namespace

StudentResult CheckStudent(const std::string& file, const ClassSettings& settings,
                           std::string& report) {
  StudentResult student;
  // Only the names to be shown are escaped; the steps below go on using `file`, since an escaped
  // name may not lead to the file.
  student.file = console::VisibleText(file);
  student.student = console::VisibleText(std::filesystem::path(file).stem().string());
  std::ostringstream out;
  out << "== " << student.student << " (" << student.file << ")\n";
  std::string text;
  student.problem = FileProblem(file, text);
  if (!student.problem.empty()) {
    out << student.problem << "\n\n";
    report = out.str();
    return student;
  }
  const Build build = BuildRunner(text, std::filesystem::path(file).filename().string(),
                                  ThisBuild(), settings.compile);
  switch (build.status) {
    case Build::Status::kBuilt:
      break;
    case Build::Status::kFailed:
      student.problem = "does not compile";
      out << "does not compile:" << FirstLines(build.messages, 8) << "\n\n";
      break;
    case Build::Status::kTimedOut:
      student.problem = "compile too long";
      out << "does not compile: the compiler did not finish within " << settings.compile.seconds
          << " s of processor time" << FirstLines(build.messages, 8) << "\n\n";
      break;
    case Build::Status::kNotStarted:
      student.problem = "not built";
      out << "could not be built: the compiler could not be started in its sandbox"
          << FirstLines(build.messages, 8) << "\n\n";
      break;
  }
  // Every status but kBuilt leaves here, so `build.runner` is neither used nor closed after a
  // failed build.
  if (build.status != Build::Status::kBuilt) {
    report = out.str();
    return student;
  }
  RunSettings run;
  run.runSeconds = settings.runSeconds;
  run.seed = settings.seed;
  // One deadline shared by all five methods, taken after the build so that compiling does not use
  // it up. A budget of 60 seconds adds 60000000 microseconds.
  run.budgetEnd = console::MonotonicMicros() + Micros(settings.budgetSeconds);
  // The empty source passed below turns off ReportChecks' own test for empty bodies, which leaves
  // that decision to this function.
  student.methods = ReportChecks(
      [&](std::size_t i) {
        const int method = static_cast<int>(i);
        // An empty body is not enough by itself: the probe must agree before the method is
        // skipped, and it runs only when the body is empty. Otherwise the full check follows.
        if (BodyIsEmpty(build.preprocessed, kFunctionNames[i]).value_or(false) &&
            LeavesProbeAsItWas(build.runner, method, settings.runSeconds, run.budgetEnd)) {
          return MethodResult{};
        }
        return CheckMethodInRunner(build.runner, method, run);
      },
      {}, out);
  // All five checks use this one descriptor, so it can be closed only after ReportChecks returns.
  close(build.runner);
  out << "\n";
  report = out.str();
  return student;
}

std::vector<StudentResult> CheckClass(const std::vector<std::string>& files,
                                      const ClassSettings& settings, std::ostream& out) {
  std::vector<StudentResult> results(files.size());
  std::vector<std::string> reports(files.size());
  // vector<bool> packs its flags into shared words, so even different elements must not be written
  // by two threads without the mutex.
  std::vector<bool> done(files.size(), false);
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t next = 0;
  const auto work = [&] {
    while (true) {
      std::size_t i = 0;
      {
        // Held just long enough to draw an index, so the slow work in CheckStudent runs in
        // parallel.
        const std::lock_guard<std::mutex> lock(mutex);
        if (next == files.size()) return;
        i = next++;
      }
      std::string report;
      StudentResult result = CheckStudent(files[i], settings, report);
      // The result, the report and the flag change under one lock, so whoever sees `done` set also
      // finds the report complete.
      const std::lock_guard<std::mutex> lock(mutex);
      results[i] = std::move(result);
      reports[i] = std::move(report);
      done[i] = true;
      finished.notify_all();
    }
  };
  std::vector<std::thread> workers;
  // At least one worker even if `jobs` is 0 or less, and no more than there are files: 3 files
  // with 8 jobs give 3.
  std::size_t count =
      std::min<std::size_t>(files.size(), static_cast<std::size_t>(std::max(1, settings.jobs)));
#ifdef CONSOLE_SANITIZED
  // A sanitizer's allocator may be held by one thread as another forks, and the child then
  // waits on it for ever: one student at a time.
  count = 1;
#endif
  for (std::size_t w = 0; w < count; ++w) workers.emplace_back(work);
  for (std::size_t shown = 0; shown < files.size(); ++shown) {
    std::unique_lock<std::mutex> lock(mutex);
    // The condition covers both orders of events: a report that is already there is printed
    // without waiting, and a wake-up for a later file just leads to another wait.
    finished.wait(lock, [&] { return done[shown]; });
    out << reports[shown];
    out.flush();
  }
  // NameApart needs the workers finished with `results`, and destroying a std::thread that is
  // still joinable would end the process.
  for (std::thread& worker : workers) worker.join();
  NameApart(results);
  return results;
}

}  // namespace sortcheck
