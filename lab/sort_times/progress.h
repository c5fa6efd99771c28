// A line of progress for a long measurement, on a terminal only: what is being measured,
// how far it is, and the time left, redrawn in place; nothing at all when the output is
// not a terminal (a pipe, a file).
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace sorttimes {

class Progress {
 public:
  // On `stream` (stderr as a rule), `total` steps in all.
  Progress(std::FILE* stream, int total);
  ~Progress() { Clear(); }

  // Step `done` of the total is `what`.
  void Show(const std::string& what, int done);
  // Clears the line, so a row can be printed in its place.
  void Clear();

 private:
  std::FILE* stream_;
  bool shown_ = false;
  bool terminal_;
  int total_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace sorttimes
