// sort_growth on the methods of tests/support/growth_hostile_methods.h, which pass the
// check and turn hostile only at the series' larger sizes: each is left out from the row
// where it misbehaved, with words saying what it did, the reference methods are all
// measured, the CSV and the charts are written, nothing the methods printed reaches the
// output, and no runner is left running.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lab/sort_check/runner_call.h"
#include "lab/sort_check/test_data.h"
#include "lab/sort_times/growth_series.h"
#include "lab/sort_times/runner_rows.h"
#include "tests/support/lab_tool_run.h"
#include "tests/support/left_runners.h"

namespace {

namespace fs = std::filesystem;
using test_support::LeftRunners;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Longer than the whole series takes under the sanitizers on a busy machine (a few
// seconds here); a sort_growth still running then is killed and the test fails.
constexpr auto kBound = std::chrono::seconds(60);

// sort_growth with `args`, its standard input on /dev/null and its temporary folder `tmp`.
test_support::ToolOutcome RunGrowth(const std::vector<std::string>& args, const fs::path& tmp) {
  return test_support::RunLabTool(args, tmp, "/dev/null", kBound);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// How many of `csv`'s rows are of `method` (as quoted there), and of those how many at n.
int CsvRows(const std::string& csv, const std::string& method, int n = 0) {
  int count = 0;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("\"" + method + "\",")) continue;
    std::istringstream fields(line);
    std::string field;
    for (int i = 0; i < 4; ++i) std::getline(fields, field, ',');
    if (n == 0 || field == std::to_string(n)) ++count;
  }
  return count;
}

constexpr int kFills = 5;
constexpr int kSizes = static_cast<int>(sorttimes::kSeriesSizes.size());

TEST(SortGrowthHostile, EachMethodIsLeftOutWhereItTurnedAndTheSeriesGoesOn) {
  const fs::path dir =
      fs::path(testing::TempDir()) / ("sort_growth_hostile_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path out = dir / "out", tmp = dir / "tmp";
  fs::create_directories(tmp);
  fs::remove(HOSTILE_METHODS_FILE ".written");

  const test_support::ToolOutcome run = RunGrowth(
      {SORT_GROWTH_PATH, "--repeats", "1", "--time-limit", "2", "--out", out.string()}, tmp);
  EXPECT_EQ(run.code, 0) << run.out;
  // A method that never ends costs its 2 s once; the rest takes under a second here.
  EXPECT_LT(run.seconds, 30);

  const std::string from = ": left out from \"Növekedôen\", n = 10000 on, it ";
  EXPECT_THAT(run.out, HasSubstr("Egyszerü cserés" + from + "crashed (segmentation fault)\n"));
  EXPECT_THAT(run.out, HasSubstr("Minimumkiválasztásos" + from + "did not finish within 2 s\n"));
  EXPECT_THAT(run.out,
              HasSubstr("Buborék" + from + "was stopped: it tried to start another process\n"));
  EXPECT_THAT(run.out,
              HasSubstr("Javított buborék" + from + "was stopped: it tried to open a file\n"));
  EXPECT_THAT(run.out,
              HasSubstr("Beillesztéses" + from + "was stopped: it tried to start a program\n"));
  EXPECT_THAT(run.out, Not(HasSubstr("\x1b"))) << "what a method prints never reaches the output";
  EXPECT_THAT(run.out, Not(HasSubstr("owned")));

  const std::string csv = ReadAll(out / "growth.csv");
  for (const char* method : {"Egyszerü cserés", "Minimumkiválasztásos", "Buborék",
                             "Javított buborék", "Beillesztéses"}) {
    SCOPED_TRACE(method);
    EXPECT_EQ(CsvRows(csv, method), kSizes - 1) << "the first fill up to 1000, then nothing";
    EXPECT_EQ(CsvRows(csv, method, 10000), 0);
  }
  for (const char* method : {"quicksort", "merge sort", "heap sort", "Shell sort"}) {
    SCOPED_TRACE(method);
    EXPECT_EQ(CsvRows(csv, method), kFills * kSizes);
    EXPECT_EQ(CsvRows(csv, method, 10000), kFills);
    const std::string row = std::string(method) + std::string(22 - std::string(method).size(), ' ');
    EXPECT_THAT(run.out, HasSubstr(row + "Majdnem rendezve   10000 "));
  }
  for (int f = 1; f <= kFills; ++f) {
    const std::string chart = ReadAll(out / ("fill-" + std::to_string(f) + ".svg"));
    EXPECT_THAT(chart, HasSubstr("</svg>")) << "fill-" << f << ".svg";
  }

  EXPECT_FALSE(fs::exists(HOSTILE_METHODS_FILE ".written")) << "no file was written";
  EXPECT_TRUE(fs::is_empty(tmp)) << "no temporary file left";
  EXPECT_THAT(LeftRunners(run.pid), IsEmpty());
  fs::remove_all(dir);
}

// A method left out has nothing more to do: its runner ends then, not with the tool, so
// one that never ends does not spin beside the methods still being timed.
TEST(SortGrowthHostile, ARunnerLeftOutEndsAtOnce) {
  const int program = sortcheck::OpenRunner(SORT_GROWTH_RUNNER_PATH);
  ASSERT_GE(program, 0);
  sorttimes::RunnerRows rows(program, 1);
  const sortcheck::WorkData data = sortcheck::FillData(0, 10000, sortcheck::DataSeed(0, 10000));
  sorttimes::Tally counts;
  sorttimes::Times micros;
  std::string why;
  EXPECT_FALSE(rows.Measure(1, data, 1, counts, micros, why));
  EXPECT_EQ(why, "did not finish within 1 s");
  EXPECT_THAT(LeftRunners(getpid()), IsEmpty());
  close(program);
}

}  // namespace
