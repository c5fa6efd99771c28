// The checker's side of a runner program: the program started in a sandbox of its own
// (console/sandbox), one method's runs sent to it and each reply read back within a
// deadline of the checker's own, never more bytes than the reply it asked for. Whatever
// the student's code does, the checker gets a reply it can judge or a few words saying
// why there is none.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/clock.h"
#include "console/sandbox/sandbox.h"
#include "console/terminal/call_output.h"

namespace sortcheck {

struct RunReply {
  enum class Status {
    kDone,         // the reply it asked for: `work`, the counts, the times
    kTimedOut,     // no reply by the deadline
    kEnded,        // the runner ended before its reply: see MethodRunner::EndWords
    kNotItsArray,  // it sent something that is not the record asked for
  };
  Status status = Status::kDone;
  std::vector<std::int16_t> work;
  std::int64_t comparisons = 0;
  std::int64_t moves = 0;
  std::vector<double> micros;
};

// The limits of a runner for the runs of one method; sandbox::Limits for its process.
sandbox::Limits RunnerLimits(double secondsInAll);

// A runner program opened for starting (-1 when it cannot be opened).
int OpenRunner(const std::string& path);

class MethodRunner {
 public:
  // Starts the runner program `program` (an open descriptor of it) contained, for method
  // `method` (0..4); what it prints goes to `output` (its size limited by
  // `limits.fileBytes`).
  MethodRunner(int program, int method, const sandbox::Limits& limits, console::CallOutput& output);
  ~MethodRunner();  // the runner killed, reaped, nothing of it left
  MethodRunner(const MethodRunner&) = delete;
  MethodRunner& operator=(const MethodRunner&) = delete;

  // One run: Work[0..size-1] = `work`, called with `n`; `repeats` timed runs, or one on
  // counting elements. No reply by `deadline` (a monotonic time) is a kTimedOut.
  RunReply Run(const std::vector<std::int16_t>& work, int n, bool counted, int repeats,
               console::Micros deadline);

  // After a reply that was not kDone: the runner killed and reaped, and how it ended in
  // words ("segmentation fault", "exit(0)", or, `refused`, "tried to open a file", ...).
  struct End {
    std::string words;
    bool refused = false;
  };
  End Ended();

 private:
  pid_t pid_ = -1;
  int request_fd_ = -1;
  int reply_fd_ = -1;
  int report_fd_ = -1;
  int method_ = 0;
  std::uint32_t run_ = 0;
  bool reaped_ = false;
  sandbox::Limits limits_;
};

}  // namespace sortcheck
