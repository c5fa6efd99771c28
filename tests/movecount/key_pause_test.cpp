// Keys during the experiment: the listing pause, the waits between the parts, the
// experiment's virtual time, and Ctrl-Break.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/key_event.h"
#include "expected_screen.h"
#include "experiment_script.h"

namespace movecount_test {
namespace {

using console::KeyEvent;

constexpr KeyEvent kSpace = KeyEvent::Code(' ');
constexpr KeyEvent kEnter = KeyEvent::Code(console::keys::kEnter);

struct ScriptedKey {
  std::int64_t ms;
  KeyEvent key;
};

// Random run 2 lists 1, 0, 2, 3, ..., 99 (one exchange), with 298 moves and a mean of
// (297 + 298) / 2.
void QueueRunsOneAndTwo(console::ScriptedRandom& random) {
  // Draws are used in the order queued, so run 1 comes first. Runs from 3 on have no script and
  // take fallback draws, which is why their contents are not compared.
  QueueUnchanged(random);
  QueueRotation(random, 1);
}
std::vector<int> RunTwoInput() {
  std::vector<int> values = Ascending(0, 100);
  std::swap(values[0], values[1]);
  return values;
}

// One pause, checked at four moments: just before the listing, when it appears, just before the
// next report, and when that report appears.
struct PauseCase {
  const char* name;
  std::vector<ScriptedKey> keys;
  // Random run 2 appears at 2000 + 300 = 2300, so its listing is due at 2500.
  std::int64_t listing_ms;  // 200 ms after the paused report is drawn
  ExpectedScreen report;    // the paused report without its listing
  std::vector<int> listed;
  std::string line;        // the echoed input line, row 14
  std::int64_t resume_ms;  // when the next report appears
  std::string resume_title;
};

// A key at 2100 falls within run 1's 300 ms, and it is run 2's report, drawn at 2300, that it
// pauses. With x the line stays open until Enter at 5000, and run 3 follows at 5300; with Enter
// alone the line ends at once at 2500, and run 3 follows at 2800.
std::vector<PauseCase> PauseCases() {
  // The fixed reports still need a key of their own after the listing. The arrow at 1000 gives two
  // codes: the first leaves report one, the second is left waiting and pauses report two. Enter at
  // 3000 ends that line, and only the space at 4000 moves on to the random runs.
  return {
      {"a character key during the series: listed, echoed, held until Enter",
       {{kFirstKeyMs, kSpace}, {kSecondKeyMs, kSpace}, {2100, KeyEvent::Code('x')}, {5000, kEnter}},
       RandomReportMs(2) + 200,
       ReportScreen("Random  2", "298", "297.50"),
       RunTwoInput(),
       "x",
       5000 + kReportMs,
       "Random  3"},
      {"Enter during the series: listed, then on after the usual 300 ms",
       {{kFirstKeyMs, kSpace}, {kSecondKeyMs, kSpace}, {2100, kEnter}},
       RandomReportMs(2) + 200,
       ReportScreen("Random  2", "298", "297.50"),
       RunTwoInput(),
       "",
       RandomReportMs(2) + 200 + kReportMs,
       "Random  3"},
      {"an arrow leaving the first report: its scan code pauses the second",
       {{kFirstKeyMs, KeyEvent::Extended(console::keys::kUp)}, {3000, kEnter}, {4000, kSpace}},
       kFirstKeyMs + 200,
       ReportScreen("Forditott sorrend", "2797", "2797.00"),
       Descending(99, 100),
       "",
       4000,
       "Random  1"},
      {"a key typed before the first report is drawn",
       {{0, KeyEvent::Code('q')}, {500, kEnter}, {kFirstKeyMs, kSpace}},
       200,
       ReportScreen("Egyenes sorrend", "297", "297.00"),
       Ascending(1, 100),
       "q",
       kFirstKeyMs,
       "Forditott sorrend"},
  };
}

TEST(ListingPause, AWaitingKeyPausesTheReportOnAListingOfItsInput) {
  for (const PauseCase& c : PauseCases()) {
    SCOPED_TRACE(c.name);
    console::ScriptedBackend b;
    console::ScriptedRandom r;
    // Has to come before the run, since the checks look back at frames from several earlier times.
    b.RecordHistory();
    for (const ScriptedKey& k : c.keys) b.KeyAt(k.ms, k.key);
    QueueRunsOneAndTwo(r);
    // The result is not looked at: no case scripts the key that ends the experiment, so the run
    // stops at a wait for one, and the frames up to there are what counts.
    console::RunScripted(b, r, movecount::RunExperiment);

    // A copy, because PutListing changes the screen it is given and the bare report is still
    // needed for the check before the listing.
    ExpectedScreen listed = c.report;
    PutListing(listed, 9, c.listed).Row(14, c.line);
    EXPECT_TRUE(ScreenMatches(b.FrameAt(c.listing_ms - 1), c.report))
        << "the 200 ms before the listing";
    EXPECT_TRUE(ScreenMatches(b.FrameAt(c.listing_ms), listed));
    EXPECT_TRUE(ScreenMatches(b.FrameAt(c.resume_ms - 1), listed)) << "held until then";
    EXPECT_EQ(console::FrameTextRow(b.FrameAt(c.resume_ms), 1), PaddedRow(c.resume_title));
  }
}

TEST_F(ExperimentTest, EachFurtherWaitingKeyListsAgainBelow) {
  PassFixedReports();
  // All three keys are waiting when run 2's report is drawn at 2300. The a starts the first
  // listing's line at 2500 and the Enter ends it; the b is still waiting, so a second listing
  // follows 200 ms later, at 2700, and its line stays open until the Enter at 3000.
  backend.TypeAt(2100, "a\rb");
  backend.KeyAt(3000, kEnter);
  QueueRunsOneAndTwo(random);
  Run();

  const std::int64_t first_listing = RandomReportMs(2) + 200;
  ExpectedScreen once = ReportScreen("Random  2", "298", "297.50");
  PutListing(once, 9, RunTwoInput()).Row(14, "a");
  ExpectedScreen twice = once;
  // The first listing with its line ends on row 14, so the second fills rows 15 to 19 and its line
  // is row 20.
  PutListing(twice, 15, RunTwoInput()).Row(20, "b");

  EXPECT_TRUE(ScreenMatches(backend.FrameAt(first_listing + 199), once));
  EXPECT_TRUE(ScreenMatches(backend.FrameAt(first_listing + 200), twice));
  EXPECT_TRUE(ScreenMatches(backend.FrameAt(3000 + kReportMs - 1), twice));
  EXPECT_EQ(TitleAt(3000 + kReportMs), PaddedRow("Random  3"));
}

// Drawing and sorting take no virtual time: the experiment takes 150 x 300 ms after the
// second fixed report, plus whatever listing pauses add, and then waits for a last key.
TEST(ExperimentTime, ExactlyTheReportTimesPlusThePauses) {
  const struct {
    const char* name;
    std::vector<ScriptedKey> keys;
    // Without pauses this is 2000 + 45000 = 47000. When Enter at 5000 ends run 2's line, that
    // report's own 300 ms and those of the 148 after it remain: 5000 + 149 x 300 = 49700.
    std::int64_t waits_for_last_key_at;
  } kCases[] = {
      {"no key during the series", {}, kSecondKeyMs + 150 * kReportMs},
      {"Enter: 200 ms before the listing", {{2100, kEnter}}, kSecondKeyMs + 150 * kReportMs + 200},
      {"a character held until Enter at 5000",
       {{2100, KeyEvent::Code('x')}, {5000, kEnter}},
       5000 + 149 * kReportMs},
      {"two listings, the second held until Enter at 3000",
       {{2100, KeyEvent::Code('a')}, {2100, kEnter}, {2100, KeyEvent::Code('b')}, {3000, kEnter}},
       3000 + 149 * kReportMs},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    console::ScriptedBackend backend;
    console::ScriptedRandom random;
    backend.TypeAt(kFirstKeyMs, " ");
    backend.TypeAt(kSecondKeyMs, " ");
    for (const ScriptedKey& k : c.keys) backend.KeyAt(k.ms, k.key);

    const console::ScriptedRun run =
        console::RunScripted(backend, random, movecount::RunExperiment);

    // With no last key scripted the run cannot end; the clock stays where the final wait began,
    // which makes that moment measurable.
    EXPECT_FALSE(run.ended());
    EXPECT_NE(run.stall.find("waits for a key"), std::string::npos) << run.stall;
    EXPECT_EQ(backend.NowMs(), c.waits_for_last_key_at);
    EXPECT_EQ(backend.TextRow(1), PaddedRow("Random 150"));
    EXPECT_EQ(backend.TextRow(9), PaddedRow("")) << "no listing on the last report";
  }
}

TEST_F(ExperimentTest, ALastKeyEndsTheExperimentWithExitCodeZero) {
  PassFixedReports();
  // Report 150 appears at 46700 and its time is over at 47000, so a key at 52000 arrives during
  // the final wait. A key already waiting when the report is drawn would bring up a listing
  // instead.
  const std::int64_t last_key = RandomReportMs(150) + kReportMs + 5000;
  backend.TypeAt(last_key, "x");

  const console::ScriptedRun run = Run();

  ASSERT_TRUE(run.ended()) << run.stall;
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(backend.NowMs(), last_key);
  EXPECT_EQ(backend.TextRow(1), PaddedRow("Random 150"));
  EXPECT_EQ(backend.TextRow(9), PaddedRow("")) << "the last key is not listed";
  // Only the random runs draw: 300 draws for each of the 150 shuffles.
  EXPECT_EQ(random.bounds().size(), 150u * 300u);
}

TEST(CtrlBreak, EndsTheExperimentWithExitCode255AndACaretCAtTheCursor) {
  const struct {
    const char* name;
    std::vector<ScriptedKey> keys;
    std::int64_t break_ms;
    // A break during a report's delay is not acted on at 2150 but at 2300, when the next title is
    // written; during a wait for a key it ends the run at once.
    std::int64_t ends_at;
    // The caret lands where output had got to: on row 2 when only the title is out, on row 9 below
    // a full report, or right after the echoed x.
    std::function<ExpectedScreen()> screen;
  } kCases[] = {
      {"in a random report's 300 ms: seen by the next report's title",
       {{kFirstKeyMs, kSpace}, {kSecondKeyMs, kSpace}},
       2150,
       RandomReportMs(2),
       [] { return ExpectedScreen().Row(1, "Random  2").Row(2, "^C"); }},
      {"while the first report waits for a key",
       {},
       500,
       500,
       [] { return ReportScreen("Egyenes sorrend", "297", "297.00").Row(9, "^C"); }},
      {"while a listing waits for Enter",
       {{kFirstKeyMs, kSpace}, {kSecondKeyMs, kSpace}, {2100, KeyEvent::Code('x')}},
       3000,
       3000,
       [] {
         // A named screen, since PutListing takes a reference it can change. The lambda returns by
         // value, so the result is copied out before this local goes away.
         ExpectedScreen screen = ReportScreen("Random  2", "298", "297.50");
         return PutListing(screen, 9, RunTwoInput()).Row(14, "x^C");
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    console::ScriptedBackend backend;
    console::ScriptedRandom random;
    QueueRunsOneAndTwo(random);
    for (const ScriptedKey& k : c.keys) backend.KeyAt(k.ms, k.key);
    backend.BreakAt(c.break_ms);

    const console::ScriptedRun run =
        console::RunScripted(backend, random, movecount::RunExperiment);

    // A break has to end the run; a stall here means the program was still waiting for a key, and
    // its text says where.
    ASSERT_TRUE(run.ended()) << run.stall;
    EXPECT_EQ(run.exit_code, 255);
    EXPECT_EQ(backend.NowMs(), c.ends_at);
    EXPECT_TRUE(ScreenMatches(backend.shown(), c.screen()));
  }
}

}  // namespace
}  // namespace movecount_test
