// The rows of the times table and the growth series for the students' methods, measured
// through their runner program (lab/sort_check/runner_call.h) as the checker runs them:
// counts on counting elements and times on the program's, at every size, each run within
// a limit of its own. A method that fails at some size is left out from there on, with
// the reason.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "console/terminal/call_output.h"
#include "lab/sort_check/runner_call.h"
#include "lab/sort_check/test_data.h"
#include "lab/sort_times/growth_series.h"

namespace sorttimes {

class RunnerRows {
 public:
  // `program`: the runner, open; each run may take `runSeconds` (the timed ones that many
  // a repeat).
  RunnerRows(int program, double runSeconds) : program_(program), runSeconds_(runSeconds) {}

  // Counts and times method `method` (0..4) on `data`, `repeats` timed runs (fewer where
  // the method is slow); false, with `why`, when the runner gave no true reply. Its runner
  // has then ended, whatever it was doing (a loop, a flood): a method left out runs no
  // more beside the ones still measured.
  bool Measure(int method, const sortcheck::WorkData& data, int repeats, Tally& counts,
               Times& micros, std::string& why);

 private:
  // `reason` as `why`, and the method's runner ended.
  bool LeftOut(int method, std::string reason, std::string& why);

  int program_;
  double runSeconds_;
  std::map<int, std::unique_ptr<console::CallOutput>> outputs_;
  std::map<int, std::unique_ptr<sortcheck::MethodRunner>> runners_;
};

}  // namespace sorttimes
