// sortbench on a real terminal along the roads a user takes: a fill and its listing, a
// timed run listing the same data, and the size prompt that rejects and then accepts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/pty_terminal.h"
#include "tests/e2e/screen_text.h"
#include "tests/e2e/sortbench_screens.h"
#include "tests/support/terminal_restored.h"

namespace e2e {
namespace {

// The bar at (40, 24) that turns while a screen waits for a key: drawn after all else.
bool BarTurning(const PtyTerminal& t) { return t.Cells(40, 24, 1) != " "; }

// The values of entries 1..count of a listing: 7 entries of 11 columns to a row of the
// inner window, which starts at screen column 2, row 2.
std::vector<int> ListedValues(const PtyTerminal& t, int count) {
  std::vector<int> values;
  for (int i = 1; i <= count; ++i) {
    const int row = 2 + (i - 1) / 7;
    const int column = 2 + (i - 1) % 7 * 11;
    const std::string index = t.Cells(column, row, 6);
    if (index != Blanks(5 - static_cast<int>(std::to_string(i).size())) + std::to_string(i) + ":") {
      ADD_FAILURE() << "entry " << i << " reads '" << index << "'\n" << t.Screen();
      return values;
    }
    values.push_back(std::stoi(t.Cells(column + 6, row, 5)));
  }
  return values;
}

class SortbenchJourney : public ::testing::Test {
 protected:
  void Expect(const std::function<bool(const PtyTerminal&)>& ready, const char* what) {
    ASSERT_TRUE(terminal_.WaitUntil(ready, kPatience)) << what << ", got:\n"
                                                       << terminal_.Screen();
  }

  PtyTerminal terminal_{{SORTBENCH_PATH}};
};

TEST_F(SortbenchJourney, FillListSortAndLeave) {
  Expect(MainMenuShown, "main menu");
  terminal_.Send("f");
  Expect(FillMenuShown, "fill menu");
  terminal_.Send("n");
  // 100 entries: 14 full rows and a last one with entries 99 and 100.
  Expect([](const PtyTerminal& t) { return t.Cells(13, 16, 6) == "  100:" && BarTurning(t); },
         "fill listing");
  EXPECT_EQ(terminal_.Row(1), Repeat(kShade, 31) + "Föltöltés növekedve" + Repeat(kShade, 29) + " ");
  const std::vector<int> filled = ListedValues(terminal_, 100);
  ASSERT_EQ(filled.size(), 100u);
  for (std::size_t i = 1; i < filled.size(); ++i) {
    EXPECT_LE(filled[i] - filled[i - 1], 2) << "entry " << i + 1;
    EXPECT_GE(filled[i] - filled[i - 1], 0) << "entry " << i + 1;
  }

  terminal_.Send(" ");
  Expect(FillMenuShown, "fill menu after the listing");
  terminal_.Send("v");
  Expect(LeavingScreenShown, "leaving screen of the fill menu");
  Expect(MainMenuRowsShown, "main menu again");

  terminal_.Send("r");
  Expect(SortMenuShown, "sort menu");
  terminal_.Send("b");
  Expect([](const PtyTerminal& t) { return RowHas(t, 17, "századmásodperc.") && BarTurning(t); },
         "timed run listing");
  EXPECT_EQ(terminal_.Row(1), Repeat(kShade, 37) + "Buborék" + Repeat(kShade, 35) + " ");
  EXPECT_EQ(terminal_.Cells(1, 17, 12), std::string(kShade) + "Eltelt idô:");
  EXPECT_EQ(ListedValues(terminal_, 100), filled) << "the run lists the data of the fill";

  terminal_.Send("x");
  Expect(SortMenuShown, "sort menu after the run");
  terminal_.Send("\x1b");
  Expect(LeavingScreenShown, "leaving screen of the sort menu");
  Expect(MainMenuRowsShown, "main menu at the end");
  terminal_.Send("\x1b");
  Expect(LeavingScreenShown, "leaving screen of the program");
  EXPECT_EQ(terminal_.WaitForExit(kPatience), 0);
  EXPECT_TRUE(terminal_.ScreenBlank()) << terminal_.Screen();
  EXPECT_TRUE(test_support::TerminalRestored(terminal_));
}

TEST_F(SortbenchJourney, SizePromptRejectsThenAcceptsAndTheNextFillUsesTheSize) {
  Expect(MainMenuShown, "main menu");
  terminal_.Send("p");
  Expect(SizePromptShown, "size prompt");
  terminal_.Send("99");
  Expect([](const PtyTerminal& t) { return t.Cells(42, 12, 3) == "99 "; }, "the entry echoed");
  terminal_.Send("\r");
  Expect(
      [](const PtyTerminal& t) {
        return t.Cells(42, 12, 22) == Blanks(22) && t.Cursor() == std::pair{42, 12};
      },
      "the prompt again, its entry blanked");

  terminal_.Send("150\r");
  Expect(MainMenuRowsShown, "main menu after an accepted size");
  terminal_.Send("fa");
  // 150 entries: 21 full rows and 3 more, on the inner window's last row.
  Expect([](const PtyTerminal& t) { return t.Cells(24, 23, 6) == "  150:"; },
         "a listing of 150 entries");
  EXPECT_EQ(terminal_.Cells(35, 23, 6), Blanks(6)) << terminal_.Screen();
}

}  // namespace
}  // namespace e2e
