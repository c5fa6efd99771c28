// The report screens of a whole experiment: both fixed reports, the random runs' titles,
// counts and running mean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_screen.h"
#include "experiment_script.h"
#include "movecount/experiment_state.h"
#include "movecount/report.h"

namespace movecount_test {
namespace {

struct FixedReportCase {
  const char* name;
  std::uint8_t startup_attribute;
  char attribute_digit;
  int keys_before;  // fixed reports already left with a key
  ExpectedScreen (*screen)(char attribute_digit);
};

ExpectedScreen FirstReport(char digit) {
  ExpectedScreen screen(digit);
  screen.Row(1, "Egyenes sorrend")
      .Row(5, "Mozgatasok szama:297")
      .Row(6, " Atlag:297.00")
      .Row(7, " Elmeleti minimum:  297")
      .Row(8, R"(   - " -  maximum: 2797)");
  return screen;
}

// 2797 and its mean are wider than their fields and are written in full.
ExpectedScreen SecondReport(char digit) {
  return ReportScreen("Forditott sorrend", "2797", "2797.00", digit);
}

const FixedReportCase kFixedReports[] = {
    {"first report", console::kDefaultAttribute, '7', 0, FirstReport},
    {"first report in the startup attribute", 0x0E, 'E', 0, FirstReport},
    {"second report", console::kDefaultAttribute, '7', 1, SecondReport},
    {"second report on a coloured background", 0x1F, '*', 1, SecondReport},
};

TEST(FixedReports, WholeScreenWhileWaitingForAKey) {
  for (const FixedReportCase& c : kFixedReports) {
    SCOPED_TRACE(c.name);
    console::ScriptedBackend backend({12, 0, 0, 0}, c.startup_attribute);
    console::ScriptedRandom random;
    for (int k = 1; k <= c.keys_before; ++k) backend.TypeAt(kFirstKeyMs * k, " ");

    const console::ScriptedRun run =
        console::RunScripted(backend, random, movecount::RunExperiment);

    EXPECT_FALSE(run.ended());
    EXPECT_NE(run.stall.find("waits for a key"), std::string::npos) << run.stall;
    EXPECT_TRUE(ScreenMatches(backend.shown(), c.screen(c.attribute_digit)));
    EXPECT_EQ(backend.shown().cursor_row, 9);
    EXPECT_EQ(backend.shown().cursor_column, 1);
    EXPECT_TRUE(random.bounds().empty()) << "the fixed runs draw nothing";
    EXPECT_EQ(random.seeds().size(), 1u) << "seeded once, from the clock";
  }
}

TEST_F(ExperimentTest, RandomRunTitlesCarryTheRunNumberInTwoColumns) {
  PassFixedReports();
  Run();
  const struct {
    int run;
    const char* title;
  } kTitles[] = {
      {1, "Random  1"},  {9, "Random  9"},    {10, "Random 10"},
      {99, "Random 99"}, {100, "Random 100"}, {150, "Random 150"},
  };
  for (const auto& t : kTitles) {
    SCOPED_TRACE(t.title);
    EXPECT_EQ(TitleAt(RandomReportMs(t.run)), PaddedRow(t.title));
    EXPECT_EQ(TitleAt(RandomReportMs(t.run) + kReportMs - 1), PaddedRow(t.title))
        << "each random report stays for 300 ms";
  }
}

TEST_F(ExperimentTest, RandomRunsStartTheMeanAfresh) {
  PassFixedReports();
  QueueUnchanged(random);  // run 1: 0..99 as sorted
  QueueReversal(random);   // run 2: 99..0
  QueueUnchanged(random);  // run 3
  Run();

  const struct {
    int run;
    const char* count;
    const char* mean;
  } kReports[] = {
      {1, "297", "297.00"},    // the fixed runs' counts are not part of the mean
      {2, "2797", "1547.00"},  // (297 + 2797) / 2, wider than its field
      {3, "297", "1130.33"},   // 3391 / 3
  };
  for (const auto& r : kReports) {
    SCOPED_TRACE(r.run);
    EXPECT_TRUE(ScreenMatches(backend.FrameAt(RandomReportMs(r.run)),
                              ReportScreen("Random  " + std::to_string(r.run), r.count, r.mean)));
  }
}

// After seven runs of 297 moves, an eighth of 297 + r makes the mean exactly
// 297 + r / 8; every intermediate mean is exact, so the tie reaches the printing as is.
// Ties are rounded away from zero.
TEST(RandomRunMean, HalfwayBetweenTwoPrintedValuesRoundsAwayFromZero) {
  const struct {
    int r;
    const char* count;
    const char* mean;
  } kTies[] = {
      {1, "298", "297.13"},  // 297.125
      {3, "300", "297.38"},  // 297.375
      {5, "302", "297.63"},  // 297.625
  };
  for (const auto& t : kTies) {
    SCOPED_TRACE(t.mean);
    console::ScriptedBackend tie_backend;
    console::ScriptedRandom tie_random;
    tie_backend.RecordHistory();
    tie_backend.TypeAt(kFirstKeyMs, " ");
    tie_backend.TypeAt(kSecondKeyMs, " ");
    for (int run = 1; run <= 7; ++run) QueueUnchanged(tie_random);
    QueueRotation(tie_random, t.r);
    console::RunScripted(tie_backend, tie_random, movecount::RunExperiment);

    const console::Frame& eighth = tie_backend.FrameAt(RandomReportMs(8));
    EXPECT_EQ(console::FrameTextRow(eighth, 1), PaddedRow("Random  8"));
    EXPECT_EQ(console::FrameTextRow(eighth, 5),
              PaddedRow(std::string("Mozgatasok szama:") + t.count));
    EXPECT_EQ(console::FrameTextRow(eighth, 6), PaddedRow(std::string(" Atlag:") + t.mean));
  }
}

// Long series whose true mean lies exactly halfway between two printed values, where a
// mean folded in floating point lands on either side: the mean shown is that of the exact
// sum, rounded away from zero.
TEST(RandomRunMean, LongSeriesShowTheirTrueMeanRounded) {
  const struct {
    int runs;
    int usual;  // the count of every run but the last
    int last;
    const char* mean;
  } kSeries[] = {
      {104, 620, 607, "619.88"},  // 64467 / 104 = 619.875
      {40, 617, 604, "616.68"},   // 24667 / 40 = 616.675
      {150, 1500, 1500, "1500.00"},
  };
  for (const auto& series : kSeries) {
    SCOPED_TRACE(series.mean);
    console::ScriptedBackend backend;
    console::ScriptedRandom random;
    console::RunScripted(backend, random, [&](console::Console& c) {
      movecount::Experiment ex(c);
      movecount::Numbers values{};
      for (ex.RunIndex = 1; ex.RunIndex <= series.runs; ++ex.RunIndex) {
        ex.MoveCount = ex.RunIndex == series.runs ? series.last : series.usual;
        movecount::ShowReport(ex, "Random", values);
      }
      c.Present();
    });
    EXPECT_EQ(backend.TextRow(6), PaddedRow(std::string(" Atlag:") + series.mean));
  }
}

}  // namespace
}  // namespace movecount_test
