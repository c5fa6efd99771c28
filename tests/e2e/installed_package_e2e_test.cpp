// The programs as the Debian package installs them: each starts on a real terminal, shows
// its first screen and ends with 255 on Ctrl-C. CI installs the package and names the
// installed programs in SORTBENCH_INSTALLED and MOVECOUNT_INSTALLED; without them there
// is nothing installed to try and the tests are skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "tests/e2e/pty_terminal.h"
#include "tests/support/terminal_restored.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 10s;
constexpr int kBreakExitCode = 255;

struct InstalledProgram {
  const char* variable;  // names the installed program's path
  int row;               // a row of its first screen
  const char* text;      // and what that row shows
};

void PrintTo(const InstalledProgram& program, std::ostream* out) { *out << program.variable; }

class InstalledPackageTest : public ::testing::TestWithParam<InstalledProgram> {};

TEST_P(InstalledPackageTest, StartsShowsItsFirstScreenAndEndsWith255OnCtrlC) {
  const InstalledProgram& program = GetParam();
  const char* path = std::getenv(program.variable);
  if (path == nullptr || *path == '\0') {
    GTEST_SKIP() << program.variable << " is not set: no installed package to try";
  }
  ASSERT_TRUE(std::filesystem::is_regular_file(path))
      << program.variable << "=" << path << " is not an installed program";

  PtyTerminal terminal({path});
  ASSERT_TRUE(terminal.WaitForText(program.row, program.text, kPatience))
      << "expected \"" << program.text << "\" in row " << program.row << ", got:\n"
      << terminal.Screen();

  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitForExit(kPatience), kBreakExitCode) << terminal.Screen();
  EXPECT_TRUE(test_support::TerminalRestored(terminal));
}

INSTANTIATE_TEST_SUITE_P(Programs, InstalledPackageTest,
                         ::testing::Values(InstalledProgram{"SORTBENCH_INSTALLED", 5, "Fômenü"},
                                           InstalledProgram{"MOVECOUNT_INSTALLED", 5,
                                                            "Mozgatasok szama:297"}),
                         [](const auto& tc) { return std::string(tc.param.variable); });

}  // namespace
}  // namespace e2e
