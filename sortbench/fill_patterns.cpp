#include "sortbench/fill_patterns.h"

#include <utility>

#include "console/cp437.h"

namespace sortbench {
namespace {

using namespace console::literals;

std::int32_t R(Workbench& bench, std::int32_t k) { return bench.console.RandomBelow(k); }

// Master[1] := R(n); Master[i] := Master[i - 1] + step(), in 32 bits. The step is drawn
// once per element, in index order.
template <class Step>
void FillFromStart(Workbench& bench, std::int32_t n, Step step) {
  std::int32_t value = R(bench, n);
  bench.Master[1] = static_cast<std::int16_t>(value);
  for (std::int32_t i = 2; i <= n; ++i) {
    value += step();
    bench.Master[i] = static_cast<std::int16_t>(value);
  }
}

}  // namespace

void AscendingPattern(Workbench& bench, std::int32_t n) {
  FillFromStart(bench, n, [&] { return R(bench, 3); });
}

void DescendingPattern(Workbench& bench, std::int32_t n) {
  FillFromStart(bench, n, [&] { return -R(bench, 3); });
}

void IdenticalPattern(Workbench& bench, std::int32_t n) {
  FillFromStart(bench, n, [] { return 0; });
}

void RandomPattern(Workbench& bench, std::int32_t n) {
  for (std::int32_t i = 1; i <= n; ++i) bench.Master[i] = static_cast<std::int16_t>(R(bench, n));
}

// Ascending data with n div 10 exchanges of two different positions; j is drawn before k,
// and k is drawn again until it differs from j.
void NearlySortedPattern(Workbench& bench, std::int32_t n) {
  AscendingPattern(bench, n);
  for (std::int32_t exchange = 1; exchange <= n / 10; ++exchange) {
    const std::int32_t j = 1 + R(bench, n);
    std::int32_t k = 0;
    do {
      k = 1 + R(bench, n);
    } while (k == j);
    std::swap(bench.Master[j], bench.Master[k]);
  }
}

std::array<NamedFillPattern, 5> FillPatterns() {
  return {{
      {"Növekedôen"_cp437, AscendingPattern},
      {"Csökkenôen"_cp437, DescendingPattern},
      {"Azonosakkal"_cp437, IdenticalPattern},
      {"Véletlennel"_cp437, RandomPattern},
      {"Majdnem rendezve"_cp437, NearlySortedPattern},
  }};
}

}  // namespace sortbench
