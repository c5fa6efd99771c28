// The console on a real terminal, through the smallest program that uses it: it greets,
// waits for one key and shows its code.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <string>

#include "tests/e2e/patience.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/support/terminal_restored.h"

namespace e2e {
namespace {

// The first run of digits in `text`, or "" when there is none.
std::string FirstNumber(const std::string& text) {
  size_t start = text.find_first_of("0123456789");
  if (start == std::string::npos) return "";
  size_t end = text.find_first_not_of("0123456789", start);
  return text.substr(start, end - start);
}

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    unsigned char lead = static_cast<unsigned char>(bytes[i]);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

class ConsoleDemoTest : public ::testing::Test {
 protected:
  // Both rows waited for: the frame may reach the terminal in any order of its rows.
  void WaitForFirstScreen() {
    const std::string hello = "Hello" + std::string(75, ' ');
    ASSERT_TRUE(terminal_.WaitUntil(
        [&](const PtyTerminal& t) {
          return t.Row(1) == hello && t.Cells(1, 2, 11) == "Press a key";
        },
        kPatience))
        << terminal_.Screen();
  }

  // The terminal as the program found it: modes, a visible cursor, and nothing written
  // that a UTF-8 terminal could not read.
  void ExpectTerminalRestored() {
    EXPECT_TRUE(test_support::TerminalRestored(terminal_));
    EXPECT_TRUE(IsValidUtf8(terminal_.RawOutput()));
  }

  PtyTerminal terminal_{{CONSOLE_DEMO_PATH}};
};

TEST_F(ConsoleDemoTest, FirstScreenShowsGreetingAndPrompt) {
  WaitForFirstScreen();
  terminal_.Send("x");
  EXPECT_EQ(terminal_.WaitForExit(kPatience), 0) << terminal_.Screen();
}

TEST(ConsoleDemoRunTest, KeyCodeIsShownAndTheProgramEndsCleanly) {
  struct Case {
    const char* typed;
    const char* code;
  };
  const Case kCases[] = {
      {"a", "97"},         {"Z", "90"},
      {"\r", "13"},        {"\x1b", "27"},  // a lone Esc, settled by the decoder's timeout
      {"\x7f", "8"},       {"\x01", "1"},   // Backspace and Ctrl-A as the PC gives them
      {"\xc3\xb6", "148"},                  // UTF-8 o-umlaut: its code page 437 code
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    PtyTerminal terminal({CONSOLE_DEMO_PATH});
    ASSERT_TRUE(terminal.WaitForText(2, "Press a key", kPatience)) << terminal.Screen();
    terminal.Send(c.typed);
    // The last picture stays on the terminal after the end, so it is read in full there.
    EXPECT_EQ(terminal.WaitForExit(kPatience), 0) << terminal.Screen();
    EXPECT_EQ(FirstNumber(terminal.Row(3)), c.code) << terminal.Screen();
    EXPECT_TRUE(test_support::TerminalRestored(terminal));
  }
}

TEST_F(ConsoleDemoTest, KeyTypedBeforeTheScreenAppearsIsStillRead) {
  terminal_.Send("q");
  EXPECT_EQ(terminal_.WaitForExit(kPatience), 0) << terminal_.Screen();
  EXPECT_EQ(FirstNumber(terminal_.Row(3)), "113") << terminal_.Screen();
  ExpectTerminalRestored();
}

// Ctrl-C typed (byte 3 in raw mode) and SIGINT from outside are both Ctrl-Break.
TEST_F(ConsoleDemoTest, CtrlBreakShowsCaretCAndEndsWith255) {
  WaitForFirstScreen();
  terminal_.Send("\x03");
  ASSERT_TRUE(terminal_.WaitUntil(
      [](const PtyTerminal& t) { return t.Screen().find("^C") != std::string::npos; }, kPatience))
      << terminal_.Screen();
  EXPECT_EQ(terminal_.WaitForExit(kPatience), 255) << terminal_.Screen();
  EXPECT_NE(terminal_.Screen().find("^C"), std::string::npos) << "the screen is not cleared";
  EXPECT_EQ(terminal_.Cells(1, 1, 5), "Hello");
  ExpectTerminalRestored();
}

TEST_F(ConsoleDemoTest, InterruptSignalIsCtrlBreak) {
  WaitForFirstScreen();
  terminal_.Signal(SIGINT);
  EXPECT_EQ(terminal_.WaitForExit(kPatience), 255) << terminal_.Screen();
  EXPECT_NE(terminal_.Screen().find("^C"), std::string::npos) << terminal_.Screen();
  ExpectTerminalRestored();
}

TEST(ConsoleDemoRunTest, EndingSignalsRestoreTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    PtyTerminal terminal({CONSOLE_DEMO_PATH});
    ASSERT_TRUE(terminal.WaitForText(2, "Press a key", kPatience)) << terminal.Screen();
    terminal.Signal(sig);
    EXPECT_EQ(terminal.WaitForExit(kPatience), 128 + sig) << "ends as the signal would";
    EXPECT_TRUE(test_support::TerminalRestored(terminal));
  }
}

}  // namespace
}  // namespace e2e
