/*
 * Drives a Screen through its public calls and reads the result back from its frame, as row text,
 * attributes and cursor. Two coordinate systems meet here: SetWindow and the frame's cursor use
 * absolute 1-based cells, while MoveCursor, CursorColumn and CursorRow count from the window's
 * top-left corner. Each test builds its own Screen, so no state passes between them. Within a test
 * the order of calls matters, because window, cursor and attribute persist from one call to the
 * next.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/scripted/scripted_backend.h"
#include "tests/support/padded_row.h"

namespace console {
namespace {

using test_support::PaddedRow;

std::string Text(const Screen& screen, int row) { return FrameTextRow(screen.frame(), row); }

// The cast turns a char that may be signed into a code from 0 to 255 before Put sees it.
void PutAll(Screen& screen, std::string_view text) {
  for (char c : text) screen.Put(static_cast<std::uint8_t>(c));
}

struct WindowCase {
  // Absolute, 1-based and inclusive corners, so 1, 1, 80, 25 is the full screen and equal corners
  // make a single cell.
  int x1, y1, x2, y2;
  bool taken;
};

class SetWindowTest : public testing::TestWithParam<WindowCase> {};

TEST_P(SetWindowTest, TakesOnlyValidCornersAndOtherwiseChangesNothing) {
  const WindowCase c = GetParam();
  Screen screen;
  screen.SetWindow(5, 5, 20, 10);
  // Puts the cursor at absolute (7, 8), away from the window's corner (5, 5), so a rejected call
  // that still homed the cursor would be noticed.
  screen.MoveCursor(3, 4);
  const Window before = screen.window();
  const int column = screen.frame().cursor_column, row = screen.frame().cursor_row;

  screen.SetWindow(c.x1, c.y1, c.x2, c.y2);

  if (c.taken) {
    EXPECT_EQ(screen.window(), (Window{c.x1, c.y1, c.x2, c.y2}));
    EXPECT_EQ(screen.frame().cursor_column, c.x1);
    EXPECT_EQ(screen.frame().cursor_row, c.y1);
  } else {
    EXPECT_EQ(screen.window(), before);
    EXPECT_EQ(screen.frame().cursor_column, column);
    EXPECT_EQ(screen.frame().cursor_row, row);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Corners, SetWindowTest,
                         testing::Values(WindowCase{1, 1, 80, 25, true},
                                         WindowCase{30, 10, 80, 23, true},
                                         WindowCase{7, 7, 7, 7, true},  // one cell
                                         WindowCase{0, 1, 80, 25, false},
                                         WindowCase{1, 0, 80, 25, false},
                                         WindowCase{1, 1, 81, 25, false},
                                         WindowCase{1, 1, 80, 26, false},
                                         WindowCase{10, 1, 9, 25, false},  // x1 > x2
                                         WindowCase{1, 10, 80, 9, false},  // y1 > y2
                                         WindowCase{255, 255, 255, 255, false}));
// clang-format on

TEST(ScreenTest, MoveCursorIsWindowRelativeAndIgnoresPositionsOutside) {
  Screen screen;
  screen.SetWindow(10, 5, 29, 12);  // 20 x 8
  screen.MoveCursor(20, 8);
  // Window column 20 is 10 + 20 - 1 = 29 on the screen, and window row 8 is 5 + 8 - 1 = 12.
  EXPECT_EQ(screen.frame().cursor_column, 29);
  EXPECT_EQ(screen.frame().cursor_row, 12);
  EXPECT_EQ(screen.CursorColumn(), 20);

  // One step beyond the left, top, right and bottom edges in turn; the cursor must stay at (20, 8)
  // rather than be clamped.
  for (auto [column, row] : {std::pair{0, 1}, {1, 0}, {21, 1}, {1, 9}}) {
    screen.MoveCursor(column, row);
    EXPECT_EQ(screen.CursorColumn(), 20) << column << "," << row;
    EXPECT_EQ(screen.CursorRow(), 8) << column << "," << row;
  }
}

TEST(ScreenTest, ClearWindowBlanksOnlyTheWindowInTheCurrentAttribute) {
  Screen screen;
  // Fills rows 1 to 3 and leaves the cursor on row 4, so nothing has scrolled.
  PutAll(screen, std::string(kColumns * 3, 'x'));
  screen.SetWindow(3, 2, 6, 2);
  screen.BrightText();
  screen.ClearWindow();

  EXPECT_EQ(Text(screen, 1), std::string(80, 'x'));
  EXPECT_EQ(Text(screen, 2), "xx    " + std::string(74, 'x'));
  EXPECT_EQ(FrameAttributeRow(screen.frame(), 2), "77FFFF" + std::string(74, '7'));
  EXPECT_EQ(screen.frame().cursor_column, 3);
  EXPECT_EQ(screen.frame().cursor_row, 2);
}

TEST(ScreenTest, WritingTheLastColumnWrapsAtOnce) {
  Screen screen;
  screen.SetWindow(1, 1, 5, 3);
  PutAll(screen, "abcde");
  // The fifth character moves the cursor to the next row by itself, without waiting for a sixth.
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(Text(screen, 1), PaddedRow("abcde"));
}

TEST(ScreenTest, WritingTheBottomRightCellScrollsOnlyTheWindow) {
  Screen screen;
  PutAll(screen, std::string(kColumns, '#'));  // row 1, outside the window below
  screen.SetWindow(3, 2, 5, 3);                // 3 x 2
  screen.DimText();
  screen.BrightText();
  // "abc" fills row 2 and "def" row 3; the wrap after 'f' has no row left, so "def" moves up and
  // "abc" is lost.
  PutAll(screen, "abcdef");

  EXPECT_EQ(Text(screen, 1), std::string(80, '#'));
  EXPECT_EQ(Text(screen, 2), PaddedRow("  def"));
  EXPECT_EQ(Text(screen, 3), PaddedRow(""));
  // The new bottom row is blank in the current (bright) attribute.
  EXPECT_EQ(FrameAttributeRow(screen.frame(), 3), "77FFF" + std::string(75, '7'));
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 2);
}

TEST(ScreenTest, CarriageReturnLineFeedAndBackspaceMoveWithoutErasing) {
  Screen screen;
  screen.SetWindow(1, 1, 10, 2);
  // Two backspaces take the cursor from column 4 to column 2, where X replaces only the b.
  PutAll(screen, "abc\b\bX");
  EXPECT_EQ(Text(screen, 1), PaddedRow("aXc"));
  PutAll(screen, "\r");
  EXPECT_EQ(screen.CursorColumn(), 1);
  PutAll(screen, "\b");  // column 1: stays
  EXPECT_EQ(screen.CursorColumn(), 1);
  PutAll(screen, "\n\n");  // the second line feed scrolls the 2-row window
  EXPECT_EQ(Text(screen, 1), PaddedRow(""));
  EXPECT_EQ(screen.CursorRow(), 2);
  // Written on the bottom row; the line feed then scrolls it up to row 1.
  PutAll(screen, "xy\n");
  EXPECT_EQ(Text(screen, 1), PaddedRow("xy"));
  EXPECT_EQ(screen.CursorColumn(), 3);  // line feed keeps the column
}

TEST(ScreenTest, NormalTextRestoresTheStartupAttributeWithoutBlink) {
  Screen screen(0x9E);  // blinking yellow on blue
  // The blink bit 0x80 is dropped: 0x9E becomes 0x1E. DimText below also clears the intensity bit
  // 0x08, giving 0x16, while the blue background stays.
  EXPECT_EQ(screen.StartupAttribute(), 0x1E);
  EXPECT_EQ(screen.Attribute(), 0x1E);
  screen.DimText();
  EXPECT_EQ(screen.Attribute(), 0x16);
  screen.NormalText();
  EXPECT_EQ(screen.Attribute(), 0x1E);
}

TEST(ScreenTest, OtherControlCodesAreGlyphs) {
  Screen screen;
  PutAll(screen, "\x07\x1b\x7f");
  EXPECT_EQ(Text(screen, 1), PaddedRow("\u2022\u2190\u2302"));
}

}  // namespace
}  // namespace console
