// The data the checker and the times table sort: made by the fill menu's own generators,
// from a seed, so a run of the tools can be repeated with the same numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "sortbench/fill_patterns.h"
#include "sortbench/sort_function.h"

namespace sortcheck {

using sortbench::ProgramElement;

// Element 0 is unused, as in Work: element i is Work[i] for i in 1..n.
using WorkData = std::vector<ProgramElement>;

// Master[1..n] as the fill menu's pattern `fillIndex` makes it with a random source seeded
// with `seed`; n may be larger than the program's 1000.
WorkData FillData(int fillIndex, int n, std::uint32_t seed);

}  // namespace sortcheck

namespace sortcheck {

// One seed per fill and size: the same data every time, different data for each run.
// `base` 0 is the project's own fixed data; a class check draws a fresh base each time, so
// that no method can know its data in advance.
inline std::uint32_t DataSeed(int fillIndex, int n, std::uint32_t base = 0) {
  return static_cast<std::uint32_t>(1000 * (fillIndex + 1) + n) + base * 2654435761u;
}

}  // namespace sortcheck
