// The workbench: everything a sortbench run reads or writes, in one object.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"

namespace sortbench {

inline constexpr int kMaxElements = 1000;

// Zero-filled at start; the arrays are 1-based, element 0 is never used.
struct Workbench {
  explicit Workbench(console::Console& c) : console(c) {}

  console::Console& console;
  std::int16_t ElementCount = 0;
  std::array<std::int16_t, kMaxElements + 1> Master{};
  std::array<std::int16_t, kMaxElements + 1> Work{};
  std::int32_t StartTime = 0;
  std::int32_t EndTime = 0;
  std::int32_t ElapsedTime = 0;
};

// A menu item's action. The workbench is the state every action works on; nothing else
// is passed.
using MenuAction = void (*)(Workbench&);

}  // namespace sortbench
