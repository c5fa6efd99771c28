// The experiment's state: everything a movecount run reads or writes, in one object.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/console.h"

namespace movecount {

inline constexpr int kElementCount = 100;

// 1-based: element 0 is never used.
using Numbers = std::array<std::int16_t, kElementCount + 1>;

// Zero at start, like the rest of the state; the driver sets the theoretical bounds and
// the first run number before the first run.
struct Experiment {
  explicit Experiment(console::Console& c) : console(c) {}

  console::Console& console;
  Numbers Data{};     // the input of a run, as the report lists it
  Numbers Scratch{};  // the array being sorted; its sorted result feeds the next shuffle
  std::int32_t MoveCount = 0;
  std::int32_t RunIndex = 0;
  double AverageMoves = 0;
  std::int64_t MoveSum = 0;  // of the runs AverageMoves is the mean of
  std::int32_t TheoreticalMin = 0;
  std::int32_t TheoreticalMax = 0;
  std::string RunLabel;
};

}  // namespace movecount
