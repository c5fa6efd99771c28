#include "movecount/experiment.h"

#include <string>

#include "console/cp437.h"
#include "console/number_format.h"
#include "movecount/counted_sort.h"
#include "movecount/report.h"

namespace movecount {
namespace {

using namespace console::literals;

constexpr std::int32_t kFewestMoves = 297;  // sorted input: 99 passes of 3 moves
constexpr std::int32_t kMostMoves = 2797;   // reversed input: 297 + 50 x 50 new minima
constexpr std::int32_t kRandomRuns = 150;
constexpr int kRunLabelWidth = 2;
constexpr std::uint16_t kRandomReportMs = 300;

// Sorts a copy of Data and reports it, then waits for a key before going on.
void FixedRun(Experiment& ex, void (*fill)(Experiment&), std::string_view title) {
  fill(ex);
  ex.Scratch = ex.Data;
  CountedSelectionSort(ex, ex.Scratch);
  ShowReport(ex, title, ex.Data);
  (void)ex.console.ReadKeyCode();
}

// Scratch still holds the previous run's sorted result, so every random run permutes the
// values 0..99 that the reversed run left there.
void RandomRun(Experiment& ex) {
  ex.RunLabel = console::FormatNumber(ex.RunIndex, kRunLabelWidth);
  Shuffle(ex, ex.Scratch);
  ex.Data = ex.Scratch;
  CountedSelectionSort(ex, ex.Scratch);
  ShowReport(ex, std::string("Random "_cp437) + ex.RunLabel, ex.Data);
  ex.console.DelayMs(kRandomReportMs);
}

}  // namespace

void RunExperiment(console::Console& console) {
  Experiment ex(console);
  console.SeedRandomFromClock();
  ex.TheoreticalMin = kFewestMoves;
  ex.TheoreticalMax = kMostMoves;
  ex.AverageMoves = 0;
  // Both fixed runs count as run 1, so each shows its own count as the mean.
  ex.RunIndex = 1;

  FixedRun(ex, FillStraight, "Egyenes sorrend"_cp437);
  FixedRun(ex, FillReversed, "Forditott sorrend"_cp437);

  for (ex.RunIndex = 1; ex.RunIndex <= kRandomRuns; ++ex.RunIndex) RandomRun(ex);
  (void)console.ReadKeyCode();
}

}  // namespace movecount
