/*
 * Each draw steps a 64-bit linear congruential state once, and Below scales its scrambled 32-bit
 * output to a range, so one seed gives one sequence.
 */
#include "console/random_source.h"

namespace console {
namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
}  // namespace

void Pcg32Random::Seed(std::uint32_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

std::uint32_t Pcg32Random::Next() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
  const auto rot = static_cast<std::uint32_t>(old >> 59U);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31U));
}

std::uint32_t Pcg32Random::Below(std::uint32_t k) {
  if (k <= 1) return 0;
  std::uint64_t product = std::uint64_t{Next()} * k;
  auto low = static_cast<std::uint32_t>(product);
  if (low < k) {
    // In unsigned arithmetic this is 2^32 mod k: for k = 6 it is 4, so low halves 0 to 3 are drawn
    // again.
    const std::uint32_t threshold = -k % k;
    while (low < threshold) {
      product = std::uint64_t{Next()} * k;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace console
