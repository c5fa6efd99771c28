#include "sortbench/fill_menu.h"

#include <cstdint>
#include <utility>

#include "console/cp437.h"
#include "sortbench/frames.h"
#include "sortbench/main_menu.h"

namespace sortbench {
namespace {

using namespace console::literals;

// One fill pattern: writes Master[1..n] from the random source.
using FillPattern = void (*)(Workbench&, std::int32_t n);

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

// The screen every fill shares: frame, pattern, copy into Work, listing, key wait.
void RunFill(Workbench& bench, FillPattern pattern, std::string_view title) {
  DrawActionFrame(bench.console);
  pattern(bench, bench.ElementCount);
  bench.Work = bench.Master;
  ShowArray(bench, title);
  WaitForKey(bench.console);
}

}  // namespace

void FillAscending(Workbench& bench) {
  RunFill(bench, AscendingPattern, "Föltöltés növekedve"_cp437);
}
void FillDescending(Workbench& bench) {
  RunFill(bench, DescendingPattern, "Föltöltés csökkenve"_cp437);
}
void FillIdentical(Workbench& bench) {
  RunFill(bench, IdenticalPattern, "Föltöltés azonosakkal"_cp437);
}
void FillRandom(Workbench& bench) {
  RunFill(bench, RandomPattern, "Föltöltés véletlenekkel"_cp437);
}
void FillNearlySorted(Workbench& bench) {
  RunFill(bench, NearlySortedPattern, "Föltöltés majdnem rendezve"_cp437);
}

const MenuRecord FillMenu{
    "Föltöltések"_cp437,
    6,
    {{
        {"Növekedôen"_cp437, 1, FillAscending, 7},
        {"Csökkenôen"_cp437, 1, FillDescending, 8},
        {"Azonosakkal"_cp437, 1, FillIdentical, 9},
        {"Véletlennel"_cp437, 3, FillRandom, 10},
        {"Majdnem rendezve"_cp437, 1, FillNearlySorted, 11},
        {"Vége"_cp437, 1, ShowExitScreen, 99},
    }},
    10,
    5,
};

void ShowArray(Workbench& bench, std::string_view title) {
  console::Console& console = bench.console;
  console.SetWindow(1, 1, 80, 25);
  // On the top border of the action frame, roughly centred.
  const int titleColumn = (80 - static_cast<int>(title.size())) / 2 + 2;
  console.MoveCursor(static_cast<std::uint8_t>(titleColumn), 1);
  console.BrightText();
  console.WriteText(title);
  console.DimText();
  SetInnerWindow(console);
  // Each entry is 11 columns, so seven fill a 77-column row and the cursor wraps on its own.
  for (int i = 1; i <= bench.ElementCount; ++i) {
    console.NormalText();
    console.WriteText(console::Number{i, 5}, ':');
    console.BrightText();
    console.WriteText(console::Number{bench.Work[i], 5});
  }
}

}  // namespace sortbench
