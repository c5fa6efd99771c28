#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/key_event.h"
#include "console/scripted/scripted_backend.h"
#include "console/scripted/scripted_random.h"
#include "listing_expect.h"
#include "sortbench/fill_menu.h"
#include "sortbench/frames.h"
#include "sortbench/main_menu.h"
#include "sortbench/sort_menu.h"
#include "tests/sort_check/reference_sorts.h"
#include "tests/support/observed_console.h"

namespace sortbench {
namespace {

using namespace console::literals;
using console::KeyEvent;
using test_support::ExpectedScreen;
using test_support::kBright;
using test_support::ScreenMatches;
using testing::ListingScreen;
using testing::PutEntries;
using testing::WithoutTurningBar;

const MenuAction kBubble = SortMenu.Items[2].Action;

// ---------------------------------------------------------------------------------------
// The clock readings around a run.

struct ClockCase {
  const char* name;
  console::TimeOfDay start;
  std::uint16_t runMs;  // virtual time between the two readings
  std::int32_t startTime;
  std::int32_t endTime;
  std::int32_t elapsed;
};

std::ostream& operator<<(std::ostream& out, const ClockCase& c) { return out << c.name; }

class ClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTest, TimesARunInHundredthsOfASecond) {
  const ClockCase& c = GetParam();
  console::ScriptedBackend backend(c.start);
  console::ScriptedRandom random;
  console::Console console(backend, random);
  Workbench bench(console);

  EXPECT_EQ(ReadClock(console), c.startTime);
  StartClock(bench);
  console.DelayMs(c.runMs);
  StopClock(bench);

  EXPECT_EQ(bench.StartTime, c.startTime);
  EXPECT_EQ(bench.EndTime, c.endTime);
  EXPECT_EQ(bench.ElapsedTime, c.elapsed);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ClockTest,
    ::testing::Values(ClockCase{"Midnight", {0, 0, 0, 0}, 0, 0, 0, 0},
                      ClockCase{"EveryFieldCounts", {13, 45, 30, 7}, 0, 4953007, 4953007, 0},
                      ClockCase{"Noon", {12, 0, 0, 0}, 1230, 4320000, 4320123, 123},
                      ClockCase{"LastHundredthOfTheDay", {23, 59, 59, 99}, 0, 8639999, 8639999, 0},
                      // The end reading lies past midnight: still the true, positive time.
                      ClockCase{"AcrossMidnight", {23, 59, 59, 99}, 20, 8639999, 1, 2},
                      ClockCase{
                          "AcrossMidnightSeconds", {23, 59, 59, 50}, 1500, 8639950, 100, 150}),
    [](const ::testing::TestParamInfo<ClockCase>& tc) { return std::string(tc.param.name); });

// ---------------------------------------------------------------------------------------
// The screen of a sort run: the listing, then the elapsed-time line.

// Work values of every width, negatives included.
template <class Array>
void FillWithPattern(Array& values) {
  for (int i = 1; i <= kMaxElements; ++i)
    values[i] = static_cast<std::int16_t>((i * 53) % 4996 - 1998);
}

// Where the rows scrolled in during the listing, their blank cells are bright.
struct BrightBlank {
  int fromColumn;
  int row;
};

struct RunScreenCase {
  const char* name;
  int count;
  int firstShown;
  int elapsedRow;  // screen row
  std::vector<BrightBlank> brightBlanks;
};

std::ostream& operator<<(std::ostream& out, const RunScreenCase& c) { return out << c.name; }

// Outside the template below: clang 14 leaves a consteval literal operator used inside a
// template unevaluated, and the link then fails.
constexpr std::string_view kElapsedZero = "Eltelt idô:0 századmásodperc."_cp437;

template <class Values>
ExpectedScreen RunScreen(std::string_view title, int titleColumn, int count, int firstShown,
                         int elapsedRow, const Values& values,
                         const std::vector<BrightBlank>& brightBlanks = {}) {
  ExpectedScreen expected = ListingScreen(title, titleColumn);
  PutEntries(expected, firstShown, count, values);
  expected.Text(2, elapsedRow, kElapsedZero, kBright);
  for (const BrightBlank& blank : brightBlanks) {
    const int from = blank.row == elapsedRow ? 31 : blank.fromColumn;
    expected.Blank(from, blank.row, 78, blank.row, kBright);
  }
  return expected;
}

class SortRunScreenTest : public ::testing::TestWithParam<RunScreenCase> {};

TEST_P(SortRunScreenTest, PutsTheElapsedTimeUnderTheListing) {
  const RunScreenCase& c = GetParam();
  console::ScriptedBackend backend;
  backend.RecordHistory();
  backend.KeyAt(1000, KeyEvent::Code(' '));
  console::ScriptedRandom random;
  console::Console console(backend, random);
  Workbench bench(console);
  bench.ElementCount = static_cast<std::int16_t>(c.count);
  FillWithPattern(bench.Work);

  kBubble(bench);

  // Work was listed before it was restored from Master (all zeros here), so the listing
  // holds the pattern although Work no longer does.
  std::array<std::int16_t, kMaxElements + 1> listed{};
  FillWithPattern(listed);
  const ExpectedScreen expected =
      RunScreen("Buborék"_cp437, 38, c.count, c.firstShown, c.elapsedRow, listed, c.brightBlanks);
  EXPECT_TRUE(ScreenMatches(WithoutTurningBar(backend.FrameAt(900)), expected));
  EXPECT_EQ(bench.Work, bench.Master);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, SortRunScreenTest,
    ::testing::Values(
        // Right under the row of entries 99 and 100 (row 16 of the inner window).
        RunScreenCase{"Hundred", 100, 1, 17, {}},
        // The line end of a full row leaves row 16 of the inner window empty.
        RunScreenCase{"HundredFive", 105, 1, 18, {}},
        // Entries 862..1000 in inner rows 1..20, the time in row 21, row 22 empty.
        RunScreenCase{"Thousand", 1000, 862, 22, {{68, 21}, {31, 22}, {2, 23}}}),
    [](const ::testing::TestParamInfo<RunScreenCase>& tc) { return std::string(tc.param.name); });

// Each method lists under its own title, centred on the top border.
TEST(SortMethodTitleTest, EveryMethodListsUnderItsTitle) {
  struct TitleCase {
    int slot;
    std::string_view title;
    int column;
  };
  const TitleCase cases[] = {
      {1, "Egyszerü cserés"_cp437, 34}, {2, "Minimumkiválasztásos"_cp437, 32},
      {3, "Buborék"_cp437, 38},         {4, "Javított buborék"_cp437, 34},
      {5, "Beillesztéses"_cp437, 35},
  };
  for (const TitleCase& c : cases) {
    console::ScriptedBackend backend;
    backend.RecordHistory();
    backend.KeyAt(1000, KeyEvent::Code(' '));
    console::ScriptedRandom random;
    console::Console console(backend, random);
    Workbench bench(console);
    bench.ElementCount = 100;
    SortMenu.Items[c.slot - 1].Action(bench);
    // The screen title written in row 12 is gone with the inner window's clearing.
    EXPECT_TRUE(ScreenMatches(WithoutTurningBar(backend.FrameAt(900)),
                              RunScreen(c.title, c.column, 100, 1, 17, bench.Work)))
        << "slot " << c.slot;
  }
}

// A run lists Work as it finds it, and leaves Work equal to Master (all 1000 elements);
// so after a fill two runs in a row list the same data.
TEST(SortRunDataTest, ListsWorkAsFoundThenRestoresItFromMaster) {
  console::ScriptedBackend backend;
  backend.RecordHistory();
  backend.KeyAt(1000, KeyEvent::Code(' '));
  backend.KeyAt(2000, KeyEvent::Code(' '));
  backend.KeyAt(3000, KeyEvent::Code(' '));
  console::ScriptedRandom random;
  for (int i = 1; i <= 100; ++i) random.Queue(static_cast<std::uint32_t>(i * 41 % 100));
  console::Console console(backend, random);
  Workbench bench(console);
  bench.ElementCount = 100;
  FillRandom(bench);
  const auto master = bench.Master;
  // As a sorting method would leave it, and beyond the count as well.
  bench.Work[1] = 2500;
  bench.Work[500] = 2500;

  // Between two actions the menu's highlight leaves the dim attribute.
  console.DimText();
  kBubble(bench);
  auto changed = master;
  changed[1] = 2500;
  EXPECT_TRUE(ScreenMatches(WithoutTurningBar(backend.FrameAt(1900)),
                            RunScreen("Buborék"_cp437, 38, 100, 1, 17, changed)));
  EXPECT_EQ(bench.Work, master);

  console.DimText();
  kBubble(bench);
  const auto second = WithoutTurningBar(backend.FrameAt(2900));
  EXPECT_TRUE(ScreenMatches(second, RunScreen("Buborék"_cp437, 38, 100, 1, 17, master)));
  EXPECT_EQ(bench.Master, master);
  EXPECT_EQ(bench.Work, master);
}

// ---------------------------------------------------------------------------------------
// A method's own run: its name on screen while it sorts, and its result in the listing.

// Stands in for a sort that takes `runMs` of virtual time: told of the run's first clock
// reading, it puts the clock forward, and it notes every console operation made before
// the second reading.
class SlowSort final : public console::ConsoleObserver {
 public:
  SlowSort(console::ScriptedBackend& backend, std::int64_t runMs)
      : backend_(backend), runMs_(runMs) {}

  void AfterCall(const console::Console&, console::ConsoleCall call) override {
    if (call == console::ConsoleCall::kReadTimeOfDay && ++readings_ == 1) {
      startMs_ = backend_.NowMs();
      backend_.SleepUntil(backend_.Now() + runMs_ * console::kMicrosPerMilli);
    } else if (readings_ == 1) {
      callsInRun_.push_back(call);
    }
  }

  std::int64_t startMs() const { return startMs_; }
  const std::vector<console::ConsoleCall>& callsInRun() const { return callsInRun_; }

 private:
  console::ScriptedBackend& backend_;
  std::int64_t runMs_;
  int readings_ = 0;
  std::int64_t startMs_ = -1;
  std::vector<console::ConsoleCall> callsInRun_;
};

// The action frame with a method's name in row 12, all in the startup attribute.
ExpectedScreen NameScreen(std::string_view screenTitle, int column) {
  ExpectedScreen expected;
  expected.Shade(1, 1, 24, 79, test_support::kDim);
  expected.Text(column, 12, screenTitle, test_support::kDim);
  return expected;
}

TEST(SortMethodNameTest, StaysOnScreenForTheWholeOfASlowRun) {
  struct NameCase {
    int slot;
    std::string_view screenTitle;
    int column;
  };
  const NameCase cases[] = {
      {1, "Egyszerü cserés rendezés"_cp437, 28},
      {2, "Minimumkiválasztásos rendezés"_cp437, 26},
      {3, "Buborék"_cp437, 36},
      {4, "Javított buborék"_cp437, 32},
      {5, "Beillesztéses"_cp437, 36},
  };
  constexpr std::int64_t kRunMs = 2500;
  for (const NameCase& c : cases) {
    console::ScriptedBackend backend;
    backend.RecordHistory();
    backend.KeyAt(kRunMs + 1000, KeyEvent::Code(' '));
    console::ScriptedRandom random;
    console::ObservedConsole console(backend, random);
    SlowSort slowSort(backend, kRunMs);
    console.SetObserver(&slowSort);
    Workbench bench(console);
    bench.ElementCount = 100;

    SortMenu.Items[c.slot - 1].Action(bench);

    const std::int64_t start = slowSort.startMs();
    ASSERT_GE(start, 0) << "slot " << c.slot << " never read the clock";
    // Shown before the clock started, and nothing else shown until the sort is over.
    EXPECT_TRUE(ScreenMatches(backend.FrameAt(start), NameScreen(c.screenTitle, c.column)))
        << "slot " << c.slot;
    EXPECT_TRUE(
        ScreenMatches(backend.FrameAt(start + kRunMs - 1), NameScreen(c.screenTitle, c.column)))
        << "slot " << c.slot;
    // Nothing but the sort runs between the two clock readings: no drawing is timed.
    EXPECT_EQ(slowSort.callsInRun(), std::vector<console::ConsoleCall>{}) << "slot " << c.slot;
    EXPECT_EQ(bench.ElapsedTime, kRunMs / 10) << "slot " << c.slot;
    ExpectedScreen timeLine;
    timeLine.Shade(1, 1, 24, 79, test_support::kDim);
    timeLine.Text(2, 17, "Eltelt idô:250 századmásodperc."_cp437, kBright);
    EXPECT_EQ(console::FrameTextRow(backend.FrameAt(start + kRunMs), 17), timeLine.TextRow(17))
        << "slot " << c.slot;
  }
}

// A method that sorts: the listing shows Work as the method left it, and Work is then
// restored from Master for the next run.
TEST(SortMethodRunTest, ListsWhatTheMethodSortedThenRestoresWork) {
  console::ScriptedBackend backend;
  backend.RecordHistory();
  backend.KeyAt(1000, KeyEvent::Code(' '));
  console::ScriptedRandom random;
  console::Console console(backend, random);
  Workbench bench(console);
  bench.ElementCount = 100;
  FillWithPattern(bench.Master);
  bench.Work = bench.Master;
  const SortMethod sorting{"Beillesztéses"_cp437, 36, "Beillesztéses"_cp437,
                           reference::InsertionSort<ProgramElement>};

  SortActionScreen(bench, sorting);

  auto sorted = bench.Master;
  std::sort(sorted.begin() + 1, sorted.begin() + 101);
  EXPECT_TRUE(ScreenMatches(WithoutTurningBar(backend.FrameAt(900)),
                            RunScreen("Beillesztéses"_cp437, 35, 100, 1, 17, sorted)));
  EXPECT_EQ(bench.Work, bench.Master);
}

// ---------------------------------------------------------------------------------------
// Whole program runs: the menus driven by keys.

class ProgramRunTest : public ::testing::Test {
 protected:
  console::ScriptedRun Run() {
    backend.RecordHistory();
    return console::RunScripted(backend, random, RunSortbench);
  }
  // Ends the listing waiting at `ms`, leaves the submenu and the program.
  void EndAt(std::int64_t ms) {
    backend.KeyAt(ms, KeyEvent::Code(' '));
    backend.TypeAt(ms, "V");
    backend.KeyAt(ms, KeyEvent::Code(console::keys::kEsc));
  }

  console::ScriptedBackend backend;
  console::ScriptedRandom random;
};

// A run before any fill, and one after the size has grown past the fill, are
// tests/journeys/sortbench-run-sizes.journey.

TEST_F(ProgramRunTest, RightArrowEndingAFillListingChoosesNearlySorted) {
  // Two ascending fills' worth of draws (start 0, steps 1), then ten exchanges i <-> i + 1.
  for (int fill = 1; fill <= 2; ++fill) {
    random.Queue(0);
    for (int i = 2; i <= 100; ++i) random.Queue(1);
  }
  for (int exchange = 1; exchange <= 10; ++exchange) {
    random.Queue(static_cast<std::uint32_t>(exchange * 9));
    random.Queue(static_cast<std::uint32_t>(exchange * 9 + 1));
  }
  backend.TypeAt(0, "FN");
  backend.KeyAt(0, KeyEvent::Extended(console::keys::kRight));
  EndAt(5000);
  const auto run = Run();
  ASSERT_EQ(run.exit_code, 0) << run.stall;

  // The scan code 77 ("M") ran the nearly sorted fill: its draws follow the first fill's.
  std::vector<std::uint32_t> bounds;
  for (int fill = 1; fill <= 2; ++fill) {
    bounds.push_back(100);
    bounds.insert(bounds.end(), 99, 3);
  }
  bounds.insert(bounds.end(), 20, 100);
  EXPECT_EQ(random.bounds(), bounds);
  EXPECT_EQ(random.queued(), 0u);
  // Its listing, under its own title, is what the last key ends.
  const ExpectedScreen expected = ListingScreen("Föltöltés majdnem rendezve"_cp437, 29);
  const console::Frame listing = backend.FrameAt(4500);
  EXPECT_EQ(console::FrameTextRow(listing, 1), expected.TextRow(1));
  EXPECT_EQ(console::FrameAttributeRow(listing, 1), expected.AttributeRow(1));
}

}  // namespace
}  // namespace sortbench
