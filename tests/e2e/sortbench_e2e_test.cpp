// sortbench on a real terminal: the main menu as a user sees it, and the ways out of it.
// The screens in detail are checked on the scripted backend; here the point is that the
// real program reaches the terminal intact and gives it back as found.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/journey_screens.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/terminal_restored.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

class SortbenchTest : public ::testing::Test {
 protected:
  void WaitForMainMenu() { ASSERT_TRUE(WaitToShow(terminal_, "main menu")); }

  void ExpectTerminalRestored() { EXPECT_TRUE(test_support::TerminalRestored(terminal_)); }

  PtyTerminal terminal_{{SORTBENCH_PATH}};
};

// The whole screen, intensity included (the title, the highlighted item, the hot-key
// letters); and intensity is bold, the one way every terminal shows it, wherever a glyph
// shows it.
TEST_F(SortbenchTest, MainMenuHasBrightTitleHighlightAndHotKeys) {
  WaitForMainMenu();
  const journeys::Screen& menu = NamedScreen("main menu").screen;
  for (int row = 1; row <= 25; ++row) {
    const std::vector<std::string> glyphs = journeys::Characters(menu.text[row - 1]);
    for (int column = 1; column <= 80; ++column) {
      if (glyphs[column - 1] == " ") continue;
      EXPECT_EQ(terminal_.Bold(column, row), menu.attributes[row - 1][column - 1] == 'F')
          << "column " << column << ", row " << row;
    }
  }
}

// How long the leaving screen stays is main_menu_test's LeavingTest, on the virtual clock,
// and that a real sleep lasts its time is terminal_backend_test's.
TEST_F(SortbenchTest, EscShowsTheLeavingScreenThenEndsOnABlankScreen) {
  WaitForMainMenu();
  terminal_.Send("\x1b");
  ASSERT_TRUE(WaitToShow(terminal_, "leaving screen"));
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
    ASSERT_TRUE(WaitToShow(terminal, "main menu"));
    terminal.Send(c.typed);
    ASSERT_TRUE(WaitToShow(terminal, "leaving screen"));
    EXPECT_EQ(terminal.WaitForExit(kPatience), 0) << terminal.Screen();
    EXPECT_TRUE(terminal.ScreenBlank()) << terminal.Screen();
    EXPECT_TRUE(test_support::TerminalRestored(terminal));
  }
}

// Each key is answered before the program waits again: once it waits, the screen shows the
// key's work, read with no further wait. (The pty hands the program a key a moment after
// the write that sends it, while the program still sleeps as it did before the key.)
TEST_F(SortbenchTest, OnceTheProgramWaitsAgainItHasAnsweredTheKey) {
  WaitForMainMenu();
  constexpr const char* kHighlights[] = {"main menu, second item highlighted",
                                         "main menu, third item highlighted",
                                         "main menu, fourth item highlighted", "main menu"};
  for (int press = 0; press < 40; ++press) {
    SCOPED_TRACE("Down " + std::to_string(press + 1));
    terminal_.Send("\x1b[B");
    ASSERT_TRUE(terminal_.WaitUntilPolling(kPatience));
    ASSERT_TRUE(ShowsNow(terminal_, kHighlights[press % 4]));
  }
}

TEST_F(SortbenchTest, CtrlBreakInTheMenuEndsWith255AndLeavesTheScreen) {
  WaitForMainMenu();
  terminal_.Send("\x03");
  EXPECT_EQ(terminal_.WaitForExit(kPatience), 255) << terminal_.Screen();
  EXPECT_TRUE(ShowsNow(terminal_, "^C at the cursor")) << "the screen stays as it was";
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
