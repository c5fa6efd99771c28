// The harness against plain programs whose behaviour on a terminal is well known, so a
// fault in the harness is not mistaken for one in our programs.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/patience.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/terminal_modes.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using test_support::ModeDifferences;
using test_support::SameModes;

std::vector<std::string> Sh(std::string script) { return {"/bin/sh", "-c", std::move(script)}; }

// One column per character: count the bytes that start a UTF-8 sequence.
int Columns(std::string_view utf8) {
  int columns = 0;
  for (char byte : utf8) columns += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return columns;
}

TEST(PtyTerminalTest, OutputIsInterpretedAsATerminalWould) {
  struct Case {
    const char* script;
    int column, row;
    const char* cells;  // what the screen shows from (column, row) on
  };
  // C++ halves the doubled backslashes, and the shell's printf then reads \033 as the escape byte
  // and \342 and the like as octal bytes. In the fourth script the backspace only moves the cursor
  // back onto the c, which Z then overwrites. The last one fills columns 79 and 80 of row 25, the
  // bottom right corner of the default screen.
  const Case kCases[] = {
      {"printf 'one\\ntwo'", 1, 2, "two"},  // the pty turns \n into \r\n
      {"printf '\\033[3;5Hthere'", 5, 3, "there"},
      {"printf '\\342\\226\\222\\303\\264x'", 1, 1, "\u2592\u00f4x"},  // UTF-8 in, glyphs out
      {"printf 'abc\\bZ'", 1, 1, "abZ"},
      {"printf '\\033[25;79HAB'", 79, 25, "AB"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.script);
    PtyTerminal terminal(Sh(c.script));
    ASSERT_EQ(terminal.WaitForExit(kPatience), 0);
    EXPECT_EQ(terminal.Cells(c.column, c.row, Columns(c.cells)), c.cells) << terminal.Screen();
  }
}

TEST(PtyTerminalTest, RowsAreFullWidthAndTheCursorIsOneBased) {
  // The sleep keeps the program alive while the rows and the cursor are read; the destructor ends
  // it long before the 30 seconds are up.
  PtyTerminal terminal(Sh("printf 'ab\\ncd'; sleep 30"));
  ASSERT_TRUE(terminal.WaitForText(2, "cd", kPatience)) << terminal.Screen();
  EXPECT_EQ(terminal.Row(1), "ab" + std::string(78, ' '));
  // The pair is column, then row: "cd" fills columns 1 and 2 of row 2, which leaves the cursor on
  // column 3.
  EXPECT_EQ(terminal.Cursor(), std::make_pair(3, 2));
  EXPECT_TRUE(terminal.CursorVisible());
}

TEST(PtyTerminalTest, BoldAndBrightColoursAreSeparateFromPlainText) {
  // Each letter stands for one case: B is bold, n follows a reset, R has a bright colour without
  // bold, d an ordinary colour. Intense must hold for the first and the third, Bold for the first
  // alone.
  PtyTerminal terminal(Sh("printf '\\033[1mB\\033[0mn\\033[91mR\\033[0m\\033[31md'"));
  ASSERT_EQ(terminal.WaitForExit(kPatience), 0);
  ASSERT_EQ(terminal.Cells(1, 1, 4), "BnRd");
  EXPECT_TRUE(terminal.Bold(1, 1));
  EXPECT_TRUE(terminal.Intense(1, 1));
  EXPECT_FALSE(terminal.Bold(2, 1));
  EXPECT_FALSE(terminal.Intense(2, 1));
  EXPECT_FALSE(terminal.Bold(3, 1));
  EXPECT_TRUE(terminal.Intense(3, 1));   // bright red, colour 9
  EXPECT_FALSE(terminal.Intense(4, 1));  // plain red, colour 1
}

TEST(PtyTerminalTest, ExitCodesAndSignalsAreReported) {
  struct Case {
    std::vector<std::string> argv;
    int code;
  };
  // A death by signal is reported the way a shell does it, as 128 plus the number: 143 for
  // SIGTERM, 137 for SIGKILL. $$ is the shell's own pid, so the process the harness started is the
  // one that dies. The last case has no shell in between, so its 127 has to come from the harness
  // itself.
  const Case kCases[] = {
      {Sh("exit 0"), 0},
      {Sh("exit 3"), 3},
      {Sh("exit 255"), 255},
      {Sh("kill -TERM $$"), 128 + SIGTERM},
      {Sh("kill -KILL $$"), 128 + SIGKILL},
      {{"/nonexistent/program"}, 127},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.argv.back());
    PtyTerminal terminal(c.argv);
    EXPECT_EQ(terminal.WaitForExit(kPatience), c.code) << terminal.Screen();
    // A child can be reaped only once, so the second call must answer from a remembered code, and
    // do so without any time to wait.
    EXPECT_EQ(terminal.WaitForExit(0ms), c.code) << "asked again after reaping";
  }
}

// A wait that never gave up would hang here until ctest's own timeout ends the test.
TEST(PtyTerminalTest, WaitsGiveUpAfterTheirTimeoutNotBefore) {
  // With nothing typed, cat neither writes nor ends, so both waits below must run their full time.
  PtyTerminal terminal({"cat"});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(terminal.WaitForText(1, "never", 200ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
  EXPECT_FALSE(terminal.WaitForExit(200ms).has_value());
  // The start is not taken anew, so this bound is the sum of the two waits of 200 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 400ms);
}

TEST(PtyTerminalTest, TypedBytesReachTheProgram) {
  PtyTerminal terminal({"cat"});
  // The terminal's input modes turn the carriage return into a newline, which completes the line
  // and lets cat read it. Row 1 then holds the echo and row 2 the copy cat writes.
  terminal.Send("hello\r");
  ASSERT_TRUE(terminal.WaitForText(2, "hello", kPatience)) << terminal.Screen();  // echo, then cat
  EXPECT_EQ(terminal.Cells(1, 1, 5), "hello");
  // This byte means end of file only at the start of a line, so it has to follow the completed
  // "hello" line; after a partial line it would merely hand over what was typed.
  terminal.Send("\x04");  // end of file in canonical mode
  EXPECT_EQ(terminal.WaitForExit(kPatience), 0);
}

TEST(PtyTerminalTest, SignalEndsAWaitingProgram) {
  PtyTerminal terminal({"cat"});
  terminal.Signal(SIGTERM);
  EXPECT_EQ(terminal.WaitForExit(kPatience), 128 + SIGTERM);
}

TEST(PtyTerminalTest, DestructorKillsAndReapsARunningChild) {
  pid_t pid;
  {
    PtyTerminal terminal({"sleep", "30"});
    pid = terminal.Pid();
  }
  // Signal 0 delivers nothing and only asks whether the pid exists. A zombie still counts as
  // existing, so ESRCH shows that the child was reaped as well as killed.
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH) << "the child still exists, or was left a zombie";
}

TEST(PtyTerminalTest, ModesAreReadableAfterTheChildHasGone) {
  struct Case {
    const char* script;
    bool restored;
    std::string named;  // a field the failure message must name; empty when restored
  };
  // The second script saves the modes, changes them and puts them back, so only the end state
  // counts. The last one moves the interrupt character from Ctrl-C, 3, to Ctrl-X, 24, and the
  // message must give both values.
  const Case kCases[] = {
      {"true", true, ""},
      {"s=$(stty -g); stty raw -echo; stty \"$s\"", true, ""},
      {"stty raw -echo", false, "c_lflag"},
      {"stty -opost", false, "c_oflag"},
      {"stty -icanon", false, "c_lflag"},
      {"stty intr ^X", false, "c_cc[" + std::to_string(VINTR) + "] 3 vs 24"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.script);
    PtyTerminal terminal(Sh(c.script));
    ASSERT_EQ(terminal.WaitForExit(kPatience), 0) << terminal.Screen();
    const termios now = terminal.CurrentModes();
    const std::string differences = ModeDifferences(terminal.InitialModes(), now);
    EXPECT_EQ(SameModes(terminal.InitialModes(), now), c.restored) << differences;
    // A failure message that names no field, or the wrong one, sends the reader astray.
    if (c.restored) {
      EXPECT_EQ(differences, "");
    } else {
      EXPECT_NE(differences.find(c.named), std::string::npos) << differences;
    }
  }
}

TEST(PtyTerminalTest, ProgramSeesTheTerminalItRunsOn) {
  // The size is given as rows, then columns. The read holds the script between its two stty calls,
  // so the second one runs only after the resize and the Enter below.
  PtyTerminal terminal(Sh("echo \"$TERM $LANG\"; stty size; read x; stty size"), 24, 70);
  ASSERT_TRUE(terminal.WaitForText(2, "24 70", kPatience)) << terminal.Screen();
  EXPECT_EQ(terminal.Cells(1, 1, 22), "xterm-256color C.UTF-8");
  terminal.Resize(30, 100);
  terminal.Send("\r");
  // Row 3 is taken by the echoed Enter, so the second size lands on row 4.
  ASSERT_TRUE(terminal.WaitForText(4, "30 100", kPatience)) << terminal.Screen();
  EXPECT_EQ(terminal.Row(4).size(), 100u);
  EXPECT_EQ(terminal.WaitForExit(kPatience), 0);
}

TEST(PtyTerminalTest, QueriesOfTheProgramAreAnswered) {
  // Echo and line mode go off first: otherwise the reply would show on the screen, and dd would
  // wait for a newline that never comes. The cursor is put on row 2, column 3, so the reply is ESC
  // [2;3R, the six bytes dd counts. tr drops the escape so that the rest prints as plain text.
  PtyTerminal terminal(
      Sh("stty -echo -icanon; printf '\\033[2;3H\\033[6n';"
         " r=$(dd bs=1 count=6 2>/dev/null | tr -d '\\033'); printf '\\r\\nreply %s' \"$r\""));
  ASSERT_TRUE(terminal.WaitForText(3, "reply [2;3R", kPatience)) << terminal.Screen();
  EXPECT_EQ(terminal.WaitForExit(kPatience), 0);
}

TEST(PtyTerminalTest, AllOutputArrivesBeforeTheExitIsReported) {
  // The numbers scroll far past the 25 rows, so the final word ends up on the bottom one; the raw
  // output still has the beginning, which the screen has lost.
  PtyTerminal terminal(Sh("seq 1 5000; printf last"));
  ASSERT_EQ(terminal.WaitForExit(kPatience), 0);
  EXPECT_EQ(terminal.Cells(1, 25, 4), "last") << terminal.Screen();
  const std::string raw = terminal.RawOutput();
  EXPECT_TRUE(raw.starts_with("1\r\n2\r\n"));
  EXPECT_TRUE(raw.ends_with("5000\r\nlast")) << "only harness bytes after the program's";
}

TEST(PtyTerminalTest, AlternateScreenIsEmulated) {
  // The read holds the program in the alternate screen until Enter is sent, so that both states
  // can be checked. The echo of that Enter falls on the alternate screen and leaves "main"
  // untouched.
  PtyTerminal terminal(
      Sh("printf main; printf '\\033[?1049h\\033[Halt'; read x; printf '\\033[?1049l'"));
  ASSERT_TRUE(terminal.WaitForText(1, "alt", kPatience)) << terminal.Screen();
  EXPECT_TRUE(terminal.AltScreen());
  terminal.Send("\r");
  ASSERT_EQ(terminal.WaitForExit(kPatience), 0);
  EXPECT_FALSE(terminal.AltScreen());
  EXPECT_EQ(terminal.Cells(1, 1, 4), "main") << terminal.Screen();
}

TEST(PtyTerminalTest, ScreensThatLastOneSequenceAreSeen) {
  struct Case {
    const char* script;
    const char* fleeting;   // on row 1 until the next sequence
    const char* final_row;  // row 1 once everything is fed
  };
  const Case kCases[] = {
      {"printf 'first\\033[Hsecond'", "first", "second"},
      {"printf '\\033[?1049hpicture\\033[?1049l'", "picture", ""},
      {"printf 'gone\\033[2J'", "gone", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.script);
    // One printf writes both the fleeting text and what replaces it, so they may arrive together.
    // The wait must therefore look at the screen between sequences, not just after a whole batch
    // of output.
    PtyTerminal terminal(Sh(c.script + std::string("; read x")));
    ASSERT_TRUE(terminal.WaitForText(1, c.fleeting, kPatience)) << terminal.RawOutput();
    terminal.Send("\r");
    ASSERT_EQ(terminal.WaitForExit(kPatience), 0);
    EXPECT_EQ(terminal.Cells(1, 1, Columns(c.final_row)), c.final_row) << terminal.Screen();
    EXPECT_EQ(terminal.Row(1).find(c.fleeting), std::string::npos) << terminal.Screen();
  }
}

}  // namespace
}  // namespace e2e
