/*
 * Measures a method in a runner kept from one call to the next, first one counting run, then a
 * batch of timed runs whose number depends on the count. When either run fails, the reason is put
 * into words and the method's runner is dropped.
 */
#include "lab/sort_times/runner_rows.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "console/terminal/input_wait.h"

namespace sorttimes {
namespace {

console::Micros After(double seconds) {
  return console::MonotonicMicros() + static_cast<console::Micros>(std::llround(seconds * 1e6));
}

std::string Why(sortcheck::MethodRunner& runner, const sortcheck::RunReply& reply, double seconds) {
  switch (reply.status) {
    case sortcheck::RunReply::Status::kTimedOut:
      // Rounded up, so a limit of 0.5 s is reported as 1 s and not as 0.
      return "did not finish within " + std::to_string(static_cast<int>(std::ceil(seconds))) + " s";
    case sortcheck::RunReply::Status::kNotItsArray:
      return "sent something that is not its array";
    case sortcheck::RunReply::Status::kEnded: {
      const auto end = runner.Ended();
      return end.refused ? "was stopped: it " + end.words : "crashed (" + end.words + ")";
    }
    case sortcheck::RunReply::Status::kDone:
      break;
  }
  return {};
}

}  // namespace

bool RunnerRows::Measure(int method, const sortcheck::WorkData& data, int repeats, Tally& counts,
                         Times& micros, std::string& why) {
  auto& runner = runners_[method];
  if (runner == nullptr) {
    auto& output = outputs_[method];
    output = std::make_unique<console::CallOutput>();
    // Its whole series: every size, fill and repeat, within its processor time.
    runner = std::make_unique<sortcheck::MethodRunner>(
        program_, method, sortcheck::RunnerLimits(runSeconds_ * 1000), *output);
  }
  // Slot 0 is sent along but not counted, as the methods sort from index 1.
  const int n = static_cast<int>(data.size()) - 1;
  const std::vector<std::int16_t> work(data.begin(), data.end());
  const sortcheck::RunReply counted = runner->Run(work, n, true, 1, After(runSeconds_));
  if (counted.status != sortcheck::RunReply::Status::kDone) {
    return LeftOut(method, Why(*runner, counted, runSeconds_), why);
  }
  counts = {counted.comparisons, counted.moves};
  // A method of n² comparisons takes a good fraction of a second at 10 000.
  const int runs = counts.comparisons > 10'000'000 ? std::min(repeats, 5) : repeats;
  // One deadline covers the whole batch: at 10 s a run, 21 runs share 210 s, and 5 runs share 50
  // s.
  const double seconds = runSeconds_ * runs;
  const sortcheck::RunReply timed = runner->Run(work, n, false, runs, After(seconds));
  if (timed.status != sortcheck::RunReply::Status::kDone) {
    return LeftOut(method, Why(*runner, timed, seconds), why);
  }
  micros = TimesOf(timed.micros);
  return true;
}

bool RunnerRows::LeftOut(int method, std::string reason, std::string& why) {
  why = std::move(reason);
  // The runner was built on a reference to its output, so it must go first. The reason has to be
  // worded before this call, since it is read from the runner.
  runners_.erase(method);
  outputs_.erase(method);
  return false;
}

}  // namespace sorttimes
