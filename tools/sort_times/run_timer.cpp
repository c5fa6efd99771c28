/*
 * Times a sort over repeated runs on the same data and returns the median in microseconds.
 */
#include "tools/sort_times/run_timer.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace sorttimes {

double MedianMicros(sortbench::SortFunction<ProgramElement> sort, const sortcheck::WorkData& data,
                    int repeats) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> micros;
  sortcheck::WorkData work;
  for (int run = 0; run < repeats; ++run) {
    // Restores the input order the last run changed, before the clock starts so the copy is not
    // timed.
    work = data;
    const Clock::time_point start = Clock::now();
    sort(work.data(), static_cast<int>(data.size()) - 1);
    // The sorted data must be in memory before the clock is read again.
    asm volatile("" : : "r"(work.data()) : "memory");
    const Clock::time_point end = Clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  // Needs at least one run; of 4 times this picks index 2, the third smallest.
  const auto middle = micros.begin() + static_cast<std::ptrdiff_t>(micros.size() / 2);
  std::nth_element(micros.begin(), middle, micros.end());
  return *middle;
}

}  // namespace sorttimes
