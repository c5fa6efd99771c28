// sortbench on a real terminal: the main menu as a user sees it, and the ways out of it.
// The screens in detail are checked on the scripted backend; here the point is that the
// real program reaches the terminal intact and gives it back as found.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "tests/e2e/pty_terminal.h"
#include "tests/e2e/screen_text.h"
#include "tests/e2e/sortbench_screens.h"
#include "tests/support/terminal_restored.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

class SortbenchTest : public ::testing::Test {
 protected:
  void WaitForMainMenu() {
    ASSERT_TRUE(terminal_.WaitUntil(MainMenuShown, kPatience))
        << "got:\n" << terminal_.Screen() << "\nexpected row 5:\n" << MenuTopRow();
  }

  void ExpectTerminalRestored() { EXPECT_TRUE(test_support::TerminalRestored(terminal_)); }

  PtyTerminal terminal_{{SORTBENCH_PATH}};
};

TEST_F(SortbenchTest, MainMenuHasBrightTitleHighlightAndHotKeys) {
  WaitForMainMenu();
  for (int column = 17; column <= 22; ++column) {
    EXPECT_TRUE(terminal_.Bold(column, 5)) << "title column " << column;
  }
  EXPECT_FALSE(terminal_.Intense(10, 5)) << "the frame is drawn in the startup attribute";
  for (int column = 11; column <= 26; ++column) {
    EXPECT_TRUE(terminal_.Intense(column, 6)) << "highlighted item, column " << column;
  }
  for (int row = 7; row <= 9; ++row) {
    EXPECT_TRUE(terminal_.Intense(11, row)) << "hot-key letter of row " << row;
    EXPECT_FALSE(terminal_.Intense(12, row)) << "plain text of row " << row;
  }
  for (int row = 1; row <= 25; ++row) {
    if (row >= 5 && row <= 10) continue;
    EXPECT_EQ(terminal_.Row(row), Blanks(80)) << "row " << row;
  }
}

// How long the leaving screen stays is main_menu_test's LeavingTest, on the virtual clock,
// and that a real sleep lasts its time is terminal_backend_test's.
TEST_F(SortbenchTest, EscShowsTheLeavingScreenThenEndsOnABlankScreen) {
  WaitForMainMenu();
  terminal_.Send("\x1b");
  ASSERT_TRUE(terminal_.WaitUntil(LeavingScreenShown, kPatience)) << terminal_.Screen();
  EXPECT_EQ(terminal_.WaitForExit(kPatience), 0) << terminal_.Screen();
  EXPECT_TRUE(terminal_.ScreenBlank()) << terminal_.Screen();
  ExpectTerminalRestored();
}

TEST(SortbenchLeavingTest, EveryWayToChooseTheLastItemEndsTheProgram) {
  struct Case {
    const char* name;
    const char* typed;
  };
  const Case kCases[] = {
      {"hot key v", "v"},
      {"hot key V", "V"},
      {"Up then Enter", "\x1b[A\r"},
      {"Shift-F3, scan code 86 'V'", "\x1b[1;2R"},
      {"Ctrl-Page Down, scan code 118 'v'", "\x1b[6;5~"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PtyTerminal terminal({SORTBENCH_PATH});
    ASSERT_TRUE(terminal.WaitUntil(MainMenuShown, kPatience)) << terminal.Screen();
    terminal.Send(c.typed);
    ASSERT_TRUE(terminal.WaitUntil(LeavingScreenShown, kPatience)) << terminal.Screen();
    EXPECT_EQ(terminal.WaitForExit(kPatience), 0) << terminal.Screen();
    EXPECT_TRUE(terminal.ScreenBlank()) << terminal.Screen();
    EXPECT_TRUE(test_support::TerminalRestored(terminal));
  }
}

TEST_F(SortbenchTest, CtrlBreakInTheMenuEndsWith255AndLeavesTheScreen) {
  WaitForMainMenu();
  terminal_.Send("\x03");
  EXPECT_EQ(terminal_.WaitForExit(kPatience), 255) << terminal_.Screen();
  EXPECT_NE(terminal_.Screen().find("^C"), std::string::npos) << terminal_.Screen();
  EXPECT_NE(terminal_.Row(9).find("Vége"), std::string::npos) << "the screen is not cleared";
  ExpectTerminalRestored();
}

TEST_F(SortbenchTest, TerminationSignalInTheMenuRestoresTheTerminal) {
  WaitForMainMenu();
  terminal_.Signal(SIGTERM);
  EXPECT_EQ(terminal_.WaitForExit(kPatience), 128 + SIGTERM);
  ExpectTerminalRestored();
}

}  // namespace
}  // namespace e2e
