// sortbench built with methods that go wrong as first attempts do
// (tests/support/broken_sort_methods.h): a method that never ends, prints or crashes must
// not take the program or the terminal down.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/e2e/pty_terminal.h"
#include "tests/e2e/screen_text.h"
#include "tests/e2e/sortbench_screens.h"
#include "tests/support/terminal_restored.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The method's name in the middle of the frame, where it stays while the method runs.
ScreenCheck MethodRunning(std::string_view title) {
  return [title = std::string(title)](const PtyTerminal& t) { return RowHas(t, 12, title); };
}
const std::string kNeverEnds = "Egyszerü cserés rendezés";

bool SizeNoticeShown(const PtyTerminal& t) {
  return RowHas(t, 13, "This program needs an 80 × 25 terminal (now 80 × 24).");
}

// What the program wrote after it gave the terminal back (SGR 0, autowrap on).
std::string AfterRestore(const PtyTerminal& t) {
  const std::string raw = t.RawOutput();
  const auto restored = raw.rfind("\x1b[0m\x1b[?7h");
  return restored == std::string::npos ? std::string() : raw.substr(restored);
}

void Expect(PtyTerminal& terminal, const ScreenCheck& ready, const char* what) {
  ASSERT_TRUE(terminal.WaitUntil(ready, kPatience)) << what << ", got:\n" << terminal.Screen();
}

void OpenSortMenu(PtyTerminal& terminal) {
  Expect(terminal, MainMenuShown, "main menu");
  terminal.Send("r");
  Expect(terminal, SortMenuShown, "sort menu");
}

TEST(LabMethods, CtrlCEndsAMethodThatNeverEnds) {
  PtyTerminal terminal({SORTBENCH_BROKEN_PATH});
  OpenSortMenu(terminal);
  terminal.Send("e");
  Expect(terminal, MethodRunning(kNeverEnds), "the method's name");
  const pid_t method = FirstChildOf(terminal.Pid(), kPatience);
  ASSERT_GT(method, 0) << "the method runs in a process of its own";

  const auto sent = Clock::now();
  terminal.Send("\x03");
  ASSERT_EQ(terminal.WaitForExit(kPatience), 255) << terminal.Screen();
  std::printf("Ctrl-C to exit: %.1f ms\n",
              std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
  // The run has set the inner window, which puts the cursor at its top-left corner.
  EXPECT_EQ(terminal.Cells(2, 2, 2), "^C") << "at the cursor\n" << terminal.Screen();
  EXPECT_TRUE(terminal.Row(12).find(kNeverEnds) != std::string::npos) << "the screen stays";
  EXPECT_TRUE(test_support::TerminalRestored(terminal));
  EXPECT_NE(kill(method, 0), 0) << "the method's process is gone";
}

TEST(LabMethods, ResizeAndStopWhileAMethodRunsAreFollowed) {
  PtyTerminal terminal({"bash", "-c", "set -m; \"$0\"; fg", SORTBENCH_BROKEN_PATH});
  OpenSortMenu(terminal);
  terminal.Send("e");
  Expect(terminal, MethodRunning(kNeverEnds), "the method's name");
  const std::string running = terminal.Screen();

  terminal.Resize(24, 80);
  Expect(terminal, SizeNoticeShown, "the size notice");
  terminal.Resize(25, 80);
  Expect(
      terminal, [&](const PtyTerminal& t) { return t.Screen() == running; },
      "the whole screen again");

  const pid_t program = FirstChildOf(terminal.Pid(), kPatience);
  ASSERT_GT(program, 0);
  kill(program, SIGTSTP);
  Expect(
      terminal,
      [](const PtyTerminal& t) { return t.Screen().find("Stopped") != std::string::npos; },
      "the shell saw the stop");
  Expect(
      terminal,
      [&](const PtyTerminal& t) {
        return t.Screen() == running && t.Screen().find("Stopped") == std::string::npos;
      },
      "redrawn after fg");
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
    Expect(
        terminal, [](const PtyTerminal& t) { return RowHas(t, 17, "századmásodperc."); },
        "the run's listing");
    EXPECT_EQ(terminal.Screen().find("selection sort"), std::string::npos) << terminal.Screen();
    if (std::string(end) == "Ctrl-C") {
      terminal.Send("\x03");
      ASSERT_EQ(terminal.WaitForExit(kPatience), 255);
    } else {
      terminal.Send(" ");
      Expect(terminal, SortMenuShown, "sort menu");
      terminal.Send("\x1b");
      Expect(terminal, MainMenuRowsShown, "main menu");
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
  Expect(
      terminal,
      [](const PtyTerminal& t) {
        return RowHas(t, 17, "Eltelt idô:0 ") || RowHas(t, 17, "Eltelt idô:1 ");
      },
      "the run's listing with a time of 0 or 1");
  terminal.Send(" ");
  Expect(terminal, SortMenuShown, "sort menu");
  terminal.Send("\x03");
  EXPECT_EQ(terminal.WaitForExit(kPatience), 255);
  EXPECT_EQ(AfterRestore(terminal).find("printed"), std::string::npos) << "nothing printed";
}

}  // namespace
}  // namespace e2e
