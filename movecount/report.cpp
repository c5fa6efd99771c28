#include "movecount/report.h"

#include "console/cp437.h"

namespace movecount {
namespace {

using namespace console::literals;
using console::Fixed;
using console::Number;

constexpr int kReportRow = 5;
constexpr std::uint16_t kListingDelayMs = 200;
constexpr int kListingWidth = 4;  // 20 values fill an 80-column row exactly
constexpr int kBoundWidth = 5;
constexpr int kMeanWidth = 6;
constexpr int kMeanDecimals = 2;

// Every key waiting when the report is drawn pauses it on a listing of the run's input,
// below any listing before it; the line typed there is read and thrown away.
void ListWhileKeysWait(Experiment& ex, const Numbers& values) {
  console::Console& c = ex.console;
  while (c.KeyWaiting()) {
    c.DelayMs(kListingDelayMs);
    for (int i = 1; i <= kElementCount; ++i) c.WriteText(Number{values[i], kListingWidth});
    (void)c.ReadLineInput();
  }
}

// sum / runs in hundredths, halfway cases rounded away from zero.
std::int64_t MeanInHundredths(std::int64_t sum, std::int32_t runs) {
  const std::int64_t magnitude = (200 * (sum < 0 ? -sum : sum) + runs) / (2 * std::int64_t{runs});
  return sum < 0 ? -magnitude : magnitude;
}

}  // namespace

void ShowReport(Experiment& ex, std::string_view title, Numbers values) {
  console::Console& c = ex.console;
  c.ClearWindow();
  c.WriteLine(title);

  c.MoveCursor(1, kReportRow);
  c.WriteText("Mozgatasok szama:"_cp437, Number{ex.MoveCount, 0});
  c.WriteLine();

  // The mean of the counts so far, from their exact sum: a mean folded in floating point
  // drifts, and one exactly halfway between two printable values (619.875 after 104 runs)
  // would print on either side. Run 1 starts the sum afresh.
  ex.MoveSum = (ex.RunIndex == 1 ? 0 : ex.MoveSum) + ex.MoveCount;
  ex.AverageMoves = static_cast<double>(MeanInHundredths(ex.MoveSum, ex.RunIndex)) / 100;
  c.WriteText(" Atlag:"_cp437, Fixed{ex.AverageMoves, kMeanDecimals, kMeanWidth});
  c.WriteLine();

  c.WriteText(" Elmeleti minimum:"_cp437, Number{ex.TheoreticalMin, kBoundWidth});
  c.WriteLine();
  // The ditto marks stand under "Elmeleti" of the row above.
  c.WriteText(R"(   - " -  maximum:)"_cp437, Number{ex.TheoreticalMax, kBoundWidth});
  c.WriteLine();

  ListWhileKeysWait(ex, values);
}

}  // namespace movecount
