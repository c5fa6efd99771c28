/*
 * Has a runner process sort arrays and turns what comes back into a verdict. Both entry points
 * start one MethodRunner, give each run a deadline cut short by the caller's budget, and compare
 * the returned array on this side. CheckMethodInRunner sends its cases in turn to the same runner:
 * a missing or malformed reply ends the check at once, while a wrongly filled array is counted and
 * the next case still runs.
 */
#include "lab/sort_check/runner_check.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "console/terminal/call_output.h"
#include "console/terminal/input_wait.h"
#include "console/visible_text.h"
#include "lab/sort_check/check_report.h"
#include "lab/sort_check/runner_call.h"

namespace sortcheck {
namespace {

console::Micros Micros(double seconds) {
  return static_cast<console::Micros>(std::llround(seconds * 1e6));
}

}  // namespace

// True needs a kDone reply with all 13 elements unchanged, so a crash or a timeout on the probe
// gives false, the same as a changed array.
bool LeavesProbeAsItWas(int program, int method, double runSeconds, console::Micros budgetEnd) {
  // Work[0] and the elements after Work[9] are there so that a method writing outside its
  // range counts as written too.
  const std::vector<std::int16_t> probe{0, 5, 2, 8, 1, 9, 3, 7, 4, 6, 0, 0, 0};
  console::CallOutput printed;
  MethodRunner runner(program, method, RunnerLimits(runSeconds), printed);
  console::Micros deadline = console::MonotonicMicros() + Micros(runSeconds);
  // 0 stands for no budget; taken into the min it would put the deadline in the past.
  if (budgetEnd != 0) deadline = std::min(deadline, budgetEnd);
  const RunReply reply = runner.Run(probe, 9, false, 1, deadline);
  return reply.status == RunReply::Status::kDone && reply.work == probe;
}

MethodResult CheckMethodInRunner(int program, int method, const RunSettings& settings) {
  MethodResult result;
  const auto cases = CheckCases();
  // One process serves all the cases, so its limits cover their summed time.
  const double inAll = settings.runSeconds * static_cast<double>(cases.size());
  console::CallOutput printed;
  MethodRunner runner(program, method, RunnerLimits(inAll), printed);
  for (const CheckCase& c : cases) {
    const WorkData guarded = Guarded(CaseData(c, settings.seed));
    console::Micros deadline = console::MonotonicMicros() + Micros(settings.runSeconds);
    // Tells the two timeouts apart: with 10 seconds a run and 4 left in the budget, the deadline
    // is 4 seconds off and a timeout is put down to the budget.
    const bool budget = settings.budgetEnd != 0 && settings.budgetEnd < deadline;
    if (budget) deadline = settings.budgetEnd;
    const RunReply reply = runner.Run(guarded, c.n, false, 1, deadline);
    const std::string on = " on " + CaseText(c);
    ++result.runs;
    switch (reply.status) {
      case RunReply::Status::kDone:
        break;
      case RunReply::Status::kTimedOut:
        if (budget) {
          result.verdict = Verdict::kDidNotFinish;
          result.firstFailure = "did not finish within the student's time budget" + on;
          return result;
        }
        return DidNotFinish(result, settings.runSeconds, on);
      case RunReply::Status::kNotItsArray:
        result.verdict = Verdict::kNotItsArray;
        result.firstFailure = "sent something that is not its array" + on;
        return result;
      case RunReply::Status::kEnded: {
        // Ended() kills and reaps the runner, so no further case can be sent and both branches
        // return.
        const MethodRunner::End end = runner.Ended();
        const std::string evidence = Evidence(printed.Text(0, 1 << 16));
        if (end.refused) {
          result.verdict = Verdict::kRefused;
          result.tried = end.words;
          result.firstFailure = "stopped: it " + end.words;
          result.firstFailure += on;
          result.firstFailure += evidence;
        } else {
          return Crashed(result, end.words, on, printed.Text(0, 1 << 16));
        }
        return result;
      }
    }
    const std::string fault = JudgeRun(guarded, reply.work);
    if (fault.empty()) continue;
    // Only the first fault is put into words; later ones just raise the count.
    if (result.failedRuns++ == 0) result.firstFailure = "filled " + CaseText(c) + ": " + fault;
  }
  result.verdict = result.failedRuns == 0 ? Verdict::kSorts : Verdict::kFails;
  return result;
}

}  // namespace sortcheck
