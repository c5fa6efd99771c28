// sortbench built with methods that go wrong as first attempts do
// (tests/support/broken_sort_methods.h): a method that never ends, prints or crashes must
// not take the program or the terminal down.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/e2e/journey_screens.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/terminal_restored.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The method's name in the middle of the frame, where it stays while the method runs.
constexpr const char* kNeverEnds = "a run under way: Egyszerü cserés";

// What the program wrote after it gave the terminal back (SGR 0, autowrap on).
std::string AfterRestore(const PtyTerminal& t) {
  const std::string raw = t.RawOutput();
  const auto restored = raw.rfind("\x1b[0m\x1b[?7h");
  return restored == std::string::npos ? std::string() : raw.substr(restored);
}

void OpenSortMenu(PtyTerminal& terminal) {
  ASSERT_TRUE(WaitToShow(terminal, "main menu"));
  terminal.Send("r");
  ASSERT_TRUE(WaitToShow(terminal, "sort menu"));
}

TEST(LabMethods, CtrlCEndsAMethodThatNeverEnds) {
  PtyTerminal terminal({SORTBENCH_BROKEN_PATH});
  OpenSortMenu(terminal);
  terminal.Send("e");
  ASSERT_TRUE(WaitToShow(terminal, kNeverEnds));
  const pid_t method = FirstChildOf(terminal.Pid(), kPatience);
  ASSERT_GT(method, 0) << "the method runs in a process of its own";

  const auto sent = Clock::now();
  terminal.Send("\x03");
  ASSERT_EQ(terminal.WaitForExit(kPatience), 255) << terminal.Screen();
  std::printf("Ctrl-C to exit: %.1f ms\n",
              std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
  // The screen stays; the run has set the inner window, which puts the cursor, and so the
  // "^C", at its top-left corner.
  EXPECT_TRUE(ShowsNow(terminal, "a run under way: Egyszerü cserés, ^C at the cursor"));
  EXPECT_TRUE(test_support::TerminalRestored(terminal));
  EXPECT_NE(kill(method, 0), 0) << "the method's process is gone";
}

TEST(LabMethods, ResizeAndStopWhileAMethodRunsAreFollowed) {
  PtyTerminal terminal({"bash", "-c", "set -m; \"$0\"; fg", SORTBENCH_BROKEN_PATH});
  OpenSortMenu(terminal);
  terminal.Send("e");
  ASSERT_TRUE(WaitToShow(terminal, kNeverEnds));

  terminal.Resize(24, 80);
  ASSERT_TRUE(WaitToShow(terminal, "the size notice in a window of 80x24"));
  terminal.Resize(25, 80);
  ASSERT_TRUE(WaitToShow(terminal, kNeverEnds)) << "the whole screen again";

  const pid_t program = FirstChildOf(terminal.Pid(), kPatience);
  ASSERT_GT(program, 0);
  kill(program, SIGTSTP);
  ASSERT_TRUE(terminal.WaitUntil(
      [](const PtyTerminal& t) { return t.Screen().find("Stopped") != std::string::npos; },
      kPatience))
      << "the shell saw the stop\n"
      << terminal.Screen();
  ASSERT_TRUE(WaitToShow(terminal, kNeverEnds)) << "redrawn after fg";
  EXPECT_EQ(terminal.CurrentModes().c_lflag & (ICANON | ECHO), 0u) << "raw mode again";

  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitForExit(kPatience), 255) << terminal.Screen();
  EXPECT_TRUE(test_support::TerminalRestored(terminal));
}

// The method prints with printf, std::cout and to standard error; none of it reaches the
// screen while the program runs, and all of it comes after the terminal is given back.
TEST(LabMethods, WhatAMethodPrintsIsShownAfterTheEndHeadedByItsName) {
  for (const char* end : {"leaving", "Ctrl-C"}) {
    SCOPED_TRACE(end);
    PtyTerminal terminal({SORTBENCH_BROKEN_PATH});
    OpenSortMenu(terminal);
    terminal.Send("m");
    ASSERT_TRUE(WaitToShow(terminal, "a run of 100 zeros: Minimumkiválasztásos"));
    EXPECT_EQ(terminal.Screen().find("selection sort"), std::string::npos) << terminal.Screen();
    if (std::string(end) == "Ctrl-C") {
      terminal.Send("\x03");
      ASSERT_EQ(terminal.WaitForExit(kPatience), 255);
    } else {
      terminal.Send(" ");
      ASSERT_TRUE(WaitToShow(terminal, "sort menu after a run"));
      terminal.Send("\x1b");
      ASSERT_TRUE(WaitToShow(terminal, "main menu"));
      terminal.Send("\x1b");
      ASSERT_EQ(terminal.WaitForExit(kPatience), 0);
    }
    EXPECT_TRUE(test_support::TerminalRestored(terminal));
    EXPECT_NE(AfterRestore(terminal).find("--- Minimumkiválasztásos printed:\r\n"
                                          "selection sort of 100 elements\r\n"
                                          "smallest 0\r\n"
                                          "done, no errors\r\n"),
              std::string::npos)
        << terminal.RawOutput();
  }
}

TEST(LabMethods, AMethodThatCrashesGivesTheTerminalBackThenSaysSo) {
  PtyTerminal terminal({SORTBENCH_BROKEN_PATH});
  OpenSortMenu(terminal);
  terminal.Send("b");
  ASSERT_EQ(terminal.WaitForExit(kPatience), 255) << terminal.Screen();
  EXPECT_TRUE(test_support::TerminalRestored(terminal));
  EXPECT_NE(AfterRestore(terminal).find("Buborék: crashed (segmentation fault).\r\n"),
            std::string::npos)
      << terminal.RawOutput();
}

// A method that returns leaves the program as it was: keys typed while it ran still count.
TEST(LabMethods, AMethodThatReturnsListsWhatItLeft) {
  PtyTerminal terminal({SORTBENCH_BROKEN_PATH});
  OpenSortMenu(terminal);
  terminal.Send("i");
  ASSERT_TRUE(WaitToShow(terminal, "a run of 100 zeros: Beillesztéses"));
  EXPECT_THAT(terminal.Cells(13, 17, 2), ::testing::AnyOf("0 ", "1 ")) << "the run's time";
  terminal.Send(" ");
  ASSERT_TRUE(WaitToShow(terminal, "sort menu after a run"));
  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitForExit(kPatience), 255);
  EXPECT_EQ(AfterRestore(terminal).find("printed"), std::string::npos) << "nothing printed";
}

}  // namespace
}  // namespace e2e
