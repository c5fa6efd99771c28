// sortbench on a real terminal: the main menu as a user sees it, and the ways out of it.
// The screens in detail are checked on the scripted backend; here the point is that the
// real program reaches the terminal intact and gives it back as found.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <string_view>

#include "tests/e2e/pty_terminal.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = 5s;
constexpr std::string_view kShade = "\u2592";

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string Blanks(int count) { return std::string(count, ' '); }

// The main menu's frame spans columns 10..29 and rows 5..10; the title stands centred in
// its top border, the items one per row from column 11.
std::string MenuTopRow() {
  return Blanks(9) + Repeat(kShade, 7) + "Fômenü" + Repeat(kShade, 7) + Blanks(51);
}
std::string MenuItemRow(std::string_view item, int length) {
  return Blanks(9) + std::string(kShade) + std::string(item) + Blanks(18 - length) +
         std::string(kShade) + Blanks(51);
}
std::string MenuBottomRow() { return Blanks(9) + Repeat(kShade, 20) + Blanks(51); }

struct MenuItem {
  int row;
  const char* text;
  int length;  // in columns
};
constexpr MenuItem kMainMenuItems[] = {
    {6, "Paramétermegadás", 16},
    {7, "Feltöltés", 9},
    {8, "Rendezési módszer", 17},
    {9, "Vége", 4},
};

bool MainMenuShown(const PtyTerminal& t) {
  if (t.Row(5) != MenuTopRow() || t.Row(10) != MenuBottomRow()) return false;
  for (const MenuItem& item : kMainMenuItems) {
    if (t.Row(item.row) != MenuItemRow(item.text, item.length)) return false;
  }
  return t.Intense(12, 6);  // the first item highlighted
}

// The leaving screen: a frame over columns 1..79 and rows 1..24, "Vége" at (38, 12).
// All of it, since the terminal shows a picture a row at a time.
bool LeavingScreenShown(const PtyTerminal& t) {
  const std::string border = Repeat(kShade, 79) + " ";
  const std::string side = std::string(kShade) + Blanks(77) + std::string(kShade) + " ";
  const std::string middle = std::string(kShade) + Blanks(36) + "Vége" + Blanks(37) +
                             std::string(kShade) + " ";
  for (int row = 1; row <= 25; ++row) {
    const std::string& expected = row == 1 || row == 24 ? border
                                  : row == 12           ? middle
                                  : row == 25           ? Blanks(80)
                                                        : side;
    if (t.Row(row) != expected) return false;
  }
  return true;
}

class SortbenchTest : public ::testing::Test {
 protected:
  void WaitForMainMenu() {
    ASSERT_TRUE(terminal_.WaitUntil(MainMenuShown, kPatience))
        << "got:\n" << terminal_.Screen() << "\nexpected row 5:\n" << MenuTopRow();
  }

  void ExpectTerminalRestored() {
    EXPECT_TRUE(SameModes(terminal_.InitialModes(), terminal_.CurrentModes()))
        << ModeDifferences(terminal_.InitialModes(), terminal_.CurrentModes());
    EXPECT_TRUE(terminal_.CursorVisible());
  }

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

TEST_F(SortbenchTest, EscShowsTheLeavingScreenForASecondThenEndsOnABlankScreen) {
  WaitForMainMenu();
  terminal_.Send("\x1b");
  ASSERT_TRUE(terminal_.WaitUntil(LeavingScreenShown, kPatience)) << terminal_.Screen();
  const auto shown = Clock::now();

  EXPECT_EQ(terminal_.WaitForExit(kPatience), 0) << terminal_.Screen();
  EXPECT_GE(Clock::now() - shown, 900ms) << "the leaving screen stays for a second";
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
    EXPECT_TRUE(SameModes(terminal.InitialModes(), terminal.CurrentModes()))
        << ModeDifferences(terminal.InitialModes(), terminal.CurrentModes());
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
