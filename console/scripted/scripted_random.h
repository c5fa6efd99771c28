// A random source for tests: hands out the values it was given, in order, and records
// every bound it was asked for.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/random_source.h"

namespace console {

class ScriptedRandom final : public RandomSource {
 public:
  ScriptedRandom() = default;
  ScriptedRandom(std::initializer_list<std::uint32_t> values) : values_(values) {}

  void Queue(std::uint32_t value) { values_.push_back(value); }
  void Seed(std::uint32_t seed) override {
    seeds_.push_back(seed);
    fallback_.Seed(seed);
  }
  // The next queued value, which must lie below `k`; once the queue is empty, a fixed
  // generator takes over so long runs stay deterministic.
  std::uint32_t Below(std::uint32_t k) override {
    bounds_.push_back(k);
    if (values_.empty()) return fallback_.Below(k);
    const std::uint32_t value = values_.front();
    values_.pop_front();
    if (value >= k) {
      throw std::logic_error("scripted random value " + std::to_string(value) + " is not below " +
                             std::to_string(k));
    }
    return value;
  }

  // The k of every Below(k), in order.
  const std::vector<std::uint32_t>& bounds() const { return bounds_; }
  const std::vector<std::uint32_t>& seeds() const { return seeds_; }
  std::size_t queued() const { return values_.size(); }

 private:
  std::deque<std::uint32_t> values_;
  std::vector<std::uint32_t> bounds_;
  std::vector<std::uint32_t> seeds_;
  Pcg32Random fallback_{1};
};

}  // namespace console
