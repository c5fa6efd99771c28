// The growth chart in docs/lab.md must be what sort_growth draws today: the counts of
// correct versions of the five methods and of the four reference methods on "Véletlennel",
// drawn again and compared byte for byte with the committed file (times are left out of
// this one chart: they differ from machine to machine).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/cp437.h"
#include "tests/sort_check/reference_sorts.h"
#include "tools/sort_times/growth_output.h"

namespace sorttimes {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr int kRandomFill = 3;

std::string DrawChart() {
  const auto program = sortbench::reference::SortMethodsFor<ProgramElement>();
  const auto counted = sortbench::reference::SortMethodsFor<CountedElement>();
  std::vector<SeriesMethod> methods;
  for (std::size_t i = 0; i < program.size(); ++i) {
    methods.push_back(
        {console::Cp437ToUtf8(program[i].MenuText), program[i].Sort, counted[i].Sort, false, ""});
  }
  for (const SeriesMethod& reference : ReferenceMethods()) methods.push_back(reference);
  const std::vector<int> sizes(kSeriesSizes.begin(), kSeriesSizes.end());
  std::vector<SeriesRow> rows = CountSeries(methods, sizes);
  return SeriesChart(rows, kRandomFill, false);
}

TEST(GrowthChartTest, TheLabGuideChartIsWhatTheToolDrawsNow) {
  const std::filesystem::path committed = std::filesystem::path(CHARTS_DIR) / "growth-random.svg";
  const std::string fresh = DrawChart();
  if (ReadFile(committed) != fresh) {
    const std::filesystem::path drawn =
        std::filesystem::path(::testing::TempDir()) / "growth-random.svg";
    std::ofstream(drawn, std::ios::binary) << fresh;
    FAIL() << "docs/charts/growth-random.svg no longer matches what sort_growth draws.\n"
           << "Drawn now: " << drawn.string() << "\nIf the change is meant, copy it over "
           << committed.string() << " and commit it.";
  }
}

// What the chart rests on: the counts the textbook gives exactly for random data.
TEST(GrowthChartTest, SeriesCountsMatchTheTextbookWhereItIsExact) {
  const auto program = sortbench::reference::SortMethodsFor<ProgramElement>();
  const auto counted = sortbench::reference::SortMethodsFor<CountedElement>();
  const std::vector<SeriesMethod> methods{
      {console::Cp437ToUtf8(program[1].MenuText), program[1].Sort, counted[1].Sort, false, ""}};
  for (const SeriesRow& row : CountSeries(methods, {100, 10000})) {
    ASSERT_TRUE(row.theoryComparisons.has_value());
    EXPECT_EQ(row.counts.comparisons, *row.theoryComparisons) << row.fill << " " << row.n;
    EXPECT_EQ(row.counts.moves, 3 * (row.n - 1)) << "one swap a pass";
  }
}

}  // namespace
}  // namespace sorttimes
