/*
 * Fills a sort's input from a freshly seeded generator, so equal arguments give equal data.
 */
#include "lab/sort_check/test_data.h"

#include "console/random_source.h"

namespace sortcheck {

WorkData FillData(int fillIndex, int n, std::uint32_t seed) {
  console::Pcg32Random random(seed);
  WorkData data(static_cast<std::size_t>(n) + 1, 0);
  sortbench::FillPatterns()[static_cast<std::size_t>(fillIndex)].FillAny(
      data.data(), n, [&random](std::int32_t k) {
        // A k below 1 becomes 1, since a negative one cast to unsigned would be a huge bound.
        return static_cast<std::int32_t>(random.Below(k < 1 ? 1 : static_cast<std::uint32_t>(k)));
      });
  return data;
}

}  // namespace sortcheck
