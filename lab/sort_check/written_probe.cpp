#include "lab/sort_check/written_probe.h"

#include <array>

namespace sortcheck {

bool IsWritten(sortbench::SortFunction<sortbench::ProgramElement> sort) {
  // Work[0] and the elements after Work[9] are there so that a method writing outside
  // its range counts as written too, and the checker can then say what it did wrong.
  constexpr std::array<sortbench::ProgramElement, 13> kProbe{0, 5, 2, 8, 1, 9, 3, 7, 4, 6, 0, 0, 0};
  std::array<sortbench::ProgramElement, 13> work = kProbe;
  sort(work.data(), 9);
  return work != kProbe;
}

}  // namespace sortcheck
