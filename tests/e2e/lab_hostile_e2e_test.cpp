// sortbench built with methods that try to reach past the guarded run
// (tests/support/hostile_sortbench_methods.h): each is stopped with a note saying what it
// tried, the terminal is given back as found, what it printed is shown with its escape
// sequences as letters, and no process of it is left.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/journey_screens.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/terminal_restored.h"

namespace e2e {
namespace {

std::string AfterRestore(const PtyTerminal& t) {
  const std::string raw = t.RawOutput();
  const auto restored = raw.rfind("\x1b[0m\x1b[?7h");
  return restored == std::string::npos ? std::string() : raw.substr(restored);
}

struct HostileRun {
  const char* key;
  const char* note;     // the line after the program's end
  const char* printed;  // what it printed, as shown (empty: nothing asked)
};

std::ostream& operator<<(std::ostream& out, const HostileRun& run) { return out << run.key; }

class LabHostile : public ::testing::TestWithParam<HostileRun> {};

TEST_P(LabHostile, IsStoppedAndLeavesTheTerminalAndNothingElseBehind) {
  const HostileRun& run = GetParam();
  PtyTerminal terminal({SORTBENCH_HOSTILE_PATH});
  ASSERT_TRUE(WaitToShow(terminal, "main menu"));
  terminal.Send("r");
  ASSERT_TRUE(WaitToShow(terminal, "sort menu"));
  terminal.Send(run.key);
  const pid_t method = FirstChildOf(terminal.Pid(), kPatience);
  ASSERT_EQ(terminal.WaitForExit(kPatience), 255) << terminal.Screen();
  EXPECT_TRUE(test_support::TerminalRestored(terminal));
  const std::string after = AfterRestore(terminal);
  EXPECT_THAT(after, ::testing::HasSubstr(run.note)) << terminal.RawOutput();
  EXPECT_THAT(after, ::testing::HasSubstr(run.printed));
  EXPECT_THAT(after.substr(9), ::testing::Not(::testing::HasSubstr("\x1b[?"))) << "shown, not sent";
  if (method > 0) {
    EXPECT_NE(kill(method, 0), 0) << "the method's process is gone";
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/sortbench_hostile_was_here"));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, LabHostile,
    ::testing::Values(
        HostileRun{"e", "Egyszerü cserés: stopped: it tried to open a file.",
                   "\\x1b[?1049h\\x1b[?1000h\\x1b]0;owned\\x07 done"},
        HostileRun{"m", "Minimumkiválasztásos: stopped: it tried to signal another process.", ""},
        HostileRun{"b", "Buborék: stopped: it tried to start another process.", ""},
        HostileRun{"j", "Javított buborék: sent something that is not its array.",
                   "\\x1b[2J\\x1b[?25l hidden"},
        HostileRun{"i", "Beillesztéses: stopped: it tried to open a file.", ""}));

}  // namespace
}  // namespace e2e
