#include "sortbench/fill_patterns.h"

#include <utility>

#include "console/cp437.h"

namespace sortbench {
namespace {

using namespace console::literals;

// Master[1] := R(n); Master[i] := Master[i - 1] + step(), in 32 bits. The step is drawn
// once per element, in index order.
template <class Step>
void FillFromStart(std::int16_t* master, std::int32_t n, const RandomBelow& R, Step step) {
  std::int32_t value = R(n);
  master[1] = static_cast<std::int16_t>(value);
  for (std::int32_t i = 2; i <= n; ++i) {
    value += step();
    master[i] = static_cast<std::int16_t>(value);
  }
}

void Ascending(std::int16_t* master, std::int32_t n, const RandomBelow& R) {
  FillFromStart(master, n, R, [&] { return R(3); });
}

void Descending(std::int16_t* master, std::int32_t n, const RandomBelow& R) {
  FillFromStart(master, n, R, [&] { return -R(3); });
}

void Identical(std::int16_t* master, std::int32_t n, const RandomBelow& R) {
  FillFromStart(master, n, R, [] { return 0; });
}

void Random(std::int16_t* master, std::int32_t n, const RandomBelow& R) {
  for (std::int32_t i = 1; i <= n; ++i) master[i] = static_cast<std::int16_t>(R(n));
}

// Ascending data with n div 10 exchanges of two different positions; j is drawn before k,
// and k is drawn again until it differs from j.
void NearlySorted(std::int16_t* master, std::int32_t n, const RandomBelow& R) {
  Ascending(master, n, R);
  for (std::int32_t exchange = 1; exchange <= n / 10; ++exchange) {
    const std::int32_t j = 1 + R(n);
    std::int32_t k = 0;
    do {
      k = 1 + R(n);
    } while (k == j);
    std::swap(master[j], master[k]);
  }
}

// The workbench's Master, drawing from its console.
template <FillArray Pattern>
void OnBench(Workbench& bench, std::int32_t n) {
  Pattern(bench.Master.data(), n,
          [&bench](std::int32_t k) { return bench.console.RandomBelow(k); });
}

}  // namespace

void AscendingPattern(Workbench& bench, std::int32_t n) { OnBench<Ascending>(bench, n); }
void DescendingPattern(Workbench& bench, std::int32_t n) { OnBench<Descending>(bench, n); }
void IdenticalPattern(Workbench& bench, std::int32_t n) { OnBench<Identical>(bench, n); }
void RandomPattern(Workbench& bench, std::int32_t n) { OnBench<Random>(bench, n); }
void NearlySortedPattern(Workbench& bench, std::int32_t n) { OnBench<NearlySorted>(bench, n); }

std::array<NamedFillPattern, 5> FillPatterns() {
  return {{
      {"Növekedôen"_cp437, AscendingPattern, Ascending},
      {"Csökkenôen"_cp437, DescendingPattern, Descending},
      {"Azonosakkal"_cp437, IdenticalPattern, Identical},
      {"Véletlennel"_cp437, RandomPattern, Random},
      {"Majdnem rendezve"_cp437, NearlySortedPattern, NearlySorted},
  }};
}

}  // namespace sortbench
