// Where RandomBelow's numbers come from: a real generator, or a script in tests.
#pragma once

#include <cstdint>

namespace console {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(std::uint32_t seed) = 0;
  // Uniform in 0..k-1 for k >= 1.
  virtual std::uint32_t Below(std::uint32_t k) = 0;
};

// PCG32 (O'Neill), with Lemire's unbiased bounded draw: small, fast and well tested.
class Pcg32Random final : public RandomSource {
 public:
  explicit Pcg32Random(std::uint64_t seed = 0) { Seed(static_cast<std::uint32_t>(seed)); }
  void Seed(std::uint32_t seed) override;
  std::uint32_t Below(std::uint32_t k) override;

 private:
  std::uint32_t Next();
  std::uint64_t state_ = 0;
};

}  // namespace console
