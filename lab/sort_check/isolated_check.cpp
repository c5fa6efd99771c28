/*
 * Runs a sorting method through its cases in a child process and judges it by the lines the child
 * sends back. The child side, RunCases, announces each run before starting it and sends word of
 * each fault; the parent side, CheckMethodInChild, waits with poll and has Read turn the lines
 * into the progress and the result. Both sides build the same list with CheckCases, so a run is
 * named by its index alone. ReportMethods chooses between this and a check in the present process.
 */
#include "lab/sort_check/isolated_check.h"

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "console/terminal/call_output.h"
#include "console/terminal/child_call.h"
#include "console/terminal/input_wait.h"
#include "lab/sort_check/check_report.h"

namespace sortcheck {
namespace {

using console::ChildEnd;

// The child's messages, one a line: "C k" as run k starts, "F k fault" when it fails
// (the fault's line ends sent as \x1f), "D" when every run is done.
constexpr char kLineEnd = '\x1f';

void RunCases(sortbench::SortFunction<ProgramElement> sort, const console::ChildSender& send) {
  const auto cases = CheckCases();
  for (std::size_t k = 0; k < cases.size(); ++k) {
    // Sent before the run starts, so when the method hangs or crashes the parent already knows
    // which run it was on.
    send.Send("C " + std::to_string(k) + "\n");
    std::string fault = CheckRun(sort, CaseData(cases[k]));
    if (fault.empty()) continue;
    std::replace(fault.begin(), fault.end(), '\n', kLineEnd);
    send.Send("F " + std::to_string(k) + " " + fault + "\n");
  }
  // Without this last line the parent takes the child's end for a crash, even if every run went
  // well.
  send.Send("D\n");
}

struct Progress {
  int current = -1;  // the run going on
  bool done = false;
};

// Takes in the complete lines of `received` from `*from` on.
void Read(const std::string& received, std::size_t* from, Progress& progress,
          MethodResult& result) {
  const auto cases = CheckCases();
  // Only lines with their line end are taken. From "C 0\nC" the first four characters are used and
  // `*from` becomes 4; the lone "C" waits for the next call.
  for (std::size_t end; (end = received.find('\n', *from)) != std::string::npos; *from = end + 1) {
    std::istringstream line(received.substr(*from, end - *from));
    char kind = 0;
    int k = 0;
    line >> kind >> k;
    if (kind == 'D') progress.done = true;
    if (kind == 'C') {
      progress.current = k;
      result.runs = k + 1;
    }
    // Every failure is counted, but only the first one's text is kept.
    if (kind == 'F' && result.failedRuns++ == 0) {
      std::string fault;
      std::getline(line >> std::ws, fault);
      std::replace(fault.begin(), fault.end(), kLineEnd, '\n');
      result.firstFailure = "filled " + CaseText(cases[static_cast<std::size_t>(k)]) + ": " + fault;
    }
  }
}

}  // namespace

MethodResult CheckMethodInChild(sortbench::SortFunction<ProgramElement> sort,
                                double timeLimitSeconds) {
  MethodResult result;
  console::CallOutput printed;
  console::ChildCall child([sort](const console::ChildSender& send) { RunCases(sort, send); },
                           printed.fd(), console::CallOutput::kLimit);
  const auto limit = static_cast<console::Micros>(std::llround(timeLimitSeconds * 1e6));
  Progress progress;
  std::size_t parsed = 0;
  console::Micros deadline = console::MonotonicMicros() + limit;
  bool ended = false;
  bool timedOut = false;
  while (!ended) {
    const int before = progress.current;
    const console::Micros left = deadline - console::MonotonicMicros();
    if (left <= 0) {
      timedOut = true;
      child.Kill();
      break;
    }
    pollfd fd{child.fd(), POLLIN, 0};
    // Rounded up, so that with less than a millisecond left poll still waits 1 ms instead of
    // spinning with 0. A timeout or an interrupted poll goes round again to the deadline test.
    if (poll(&fd, 1, static_cast<int>(std::min<console::Micros>(left / 1000 + 1, 1000))) <= 0) {
      continue;
    }
    ended = child.Take();
    Read(child.received(), &parsed, progress, result);
    // The limit holds for one run, not for the whole check: the clock starts again only when a new
    // run has been announced.
    if (progress.current != before) deadline = console::MonotonicMicros() + limit;
  }
  const ChildEnd end = child.Finish();
  const std::string on =
      progress.current >= 0
          ? " on " + CaseText(CheckCases()[static_cast<std::size_t>(progress.current)])
          : "";
  // Tested before `done`, since a child killed for its time has not sent "D" either and would pass
  // for a crash.
  if (timedOut) return DidNotFinish(result, timeLimitSeconds, on);
  if (!progress.done) {
    return Crashed(result, console::DescribeEnd(end), on, printed.Text(0, 1 << 16));
  } else {
    result.verdict = result.failedRuns == 0 ? Verdict::kSorts : Verdict::kFails;
  }
  return result;
}

// Here, not in check_report.cpp, which stays free of processes (the browser lab builds it).
std::array<MethodResult, 5> ReportMethods(const ProgramMethods& methods,
                                          const CheckOptions& options, std::ostream& out) {
  return ReportChecks(
      [&](std::size_t i) {
        // Without isolation no time limit applies: a method that never returns holds up the whole
        // program.
        return options.isolated ? CheckMethodInChild(methods[i].Sort, options.timeLimitSeconds)
                                : CheckMethod(methods[i].Sort);
      },
      options.source, out);
}

}  // namespace sortcheck
