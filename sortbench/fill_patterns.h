// The five fill patterns on their own, without a screen: the fill menu draws them, and the
// sort checker and the times table fill their test data with the very same generators.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "sortbench/workbench.h"

namespace sortbench {

// Writes Master[1..n] from the console's random source.
using FillPattern = void (*)(Workbench&, std::int32_t n);

void AscendingPattern(Workbench& bench, std::int32_t n);
void DescendingPattern(Workbench& bench, std::int32_t n);
void IdenticalPattern(Workbench& bench, std::int32_t n);
void RandomPattern(Workbench& bench, std::int32_t n);
void NearlySortedPattern(Workbench& bench, std::int32_t n);

struct NamedFillPattern {
  std::string_view MenuText;  // code page 437, as the fill menu names it
  FillPattern Fill;
};

// In the fill menu's order.
std::array<NamedFillPattern, 5> FillPatterns();

}  // namespace sortbench
