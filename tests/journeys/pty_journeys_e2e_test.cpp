// Every journey file with the real program on a pseudo-terminal, its output read by
// libvterm: each key is sent once the screen before it has shown, each screen waited for
// with a time limit. Cells a journey marks as varying (random data, a measured time) are
// left out, and attributes are compared by intensity where a glyph shows.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/e2e/journey_screens.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/journeys/journey_test_name.h"
#include "tests/journeys/terminal_keys.h"
#include "tools/journeys/journey.h"

namespace journeys {
namespace {

// How long a screen is waited for: movecount's whole series takes 45 s of the program's own
// delays, and a machine may have every core busy.
constexpr std::chrono::seconds kPatience{120};

std::string ProgramPath(const std::string& program) {
  return program == "movecount" ? MOVECOUNT_PATH : SORTBENCH_PATH;
}

class PtyJourney : public ::testing::TestWithParam<std::filesystem::path> {
 protected:
  void Expect(e2e::PtyTerminal& t, const Step& step) {
    const auto shown = [&](const e2e::PtyTerminal& now) {
      return Matches(e2e::ScreenOf(now), step.screen, Compare::kRealTime);
    };
    ASSERT_TRUE(t.WaitUntil(shown, kPatience))
        << "line " << step.line << ": screen \"" << step.screen.name
        << "\" not shown; it differs in\n"
        << Difference(e2e::ScreenOf(t), step.screen, Compare::kRealTime);
    // A key sent before the program waits for one might be taken for something else.
    if (step.screen.waiting) {
      ASSERT_TRUE(t.WaitUntilPolling(kPatience)) << "line " << step.line << ": no wait for a key";
    }
  }
};

TEST_P(PtyJourney, ShowsEveryScreenItExpects) {
  const Journey journey = Load(GetParam());
  if (const auto why = journey.SkippedBy("pty")) GTEST_SKIP() << *why;
  e2e::PtyTerminal t({ProgramPath(journey.program)}, journey.rows, journey.columns);
  bool ended = false;
  for (const Step& step : journey.steps) {
    SCOPED_TRACE("line " + std::to_string(step.line));
    switch (step.kind) {
      case Step::Kind::kKey: {
        // The keys of one line in one write, as a fast typist's reach the program together.
        std::istringstream names(step.text);
        std::string bytes;
        for (std::string name; names >> name;) {
          const auto sequence = TerminalBytes(name);
          ASSERT_TRUE(sequence) << "no terminal sequence for " << name;
          bytes += *sequence;
        }
        t.Send(bytes);
        break;
      }
      case Step::Kind::kType:
        t.Send(step.text);
        break;
      case Step::Kind::kScreen:
        if (ended) {
          EXPECT_EQ(Difference(e2e::ScreenOf(t), step.screen, Compare::kRealTime), "");
        } else {
          Expect(t, step);
          if (HasFatalFailure()) return;
        }
        break;
      case Step::Kind::kExit:
        ASSERT_EQ(t.WaitForExit(kPatience), step.exit_code);
        ended = true;
        break;
      case Step::Kind::kWait:  // the real clock goes on by itself
      case Step::Kind::kChange:
      case Step::Kind::kPicture:
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, PtyJourney, ::testing::ValuesIn(JourneyFiles(JOURNEYS_DIR)),
                         TestName);

}  // namespace
}  // namespace journeys
