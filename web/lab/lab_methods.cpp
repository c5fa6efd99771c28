#include "web/lab/lab_methods.h"

#include "console/console.h"
#include "sortbench/workbench.h"

extern "C" {
// web/lab/lab_library.js: sends Work[0..capacity - 1] to a Worker running the student's
// method on Work[1..count], and returns, with the array as the method left it, 0 once it
// has; 1 if it crashed; 2 if a break came first (the array as it was).
int lab_sort(int method, std::int16_t* work, int count, int capacity);
}

namespace sortbench::lab {

void SortInWorker(int method, std::int16_t* work, int count) {
  constexpr int kCrashed = 1;
  // The whole workbench array goes, as a method on the terminal has it all.
  if (lab_sort(method, work, count, kMaxElements + 1) == kCrashed) throw console::ProgramExit{255};
}

}  // namespace sortbench::lab
