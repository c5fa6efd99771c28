/*
 * Put, ClearWindow and scrolling write cells of one Frame, inside the current window and in the
 * current attribute. The cursor is stored in screen coordinates and stays inside the window:
 * SetWindow homes it, MoveCursor converts window-relative positions and drops those outside, and
 * Put advances it, scrolling at the bottom row instead of leaving.
 */
#include "console/screen.h"

#include <algorithm>

namespace console {

Frame BlankFrame(std::uint8_t attribute) {
  Frame frame;
  frame.cells.fill(Cell{' ', attribute});
  return frame;
}

Screen::Screen(std::uint8_t startup_attribute)
    : frame_(BlankFrame(startup_attribute)),
      startup_attribute_(static_cast<std::uint8_t>(startup_attribute & ~kBlinkBit)),
      attribute_(startup_attribute_) {}

void Screen::SetWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || x1 > x2 || x2 > kColumns || y1 < 1 || y1 > y2 || y2 > kRows) return;
  window_ = Window{x1, y1, x2, y2};
  frame_.cursor_column = x1;
  frame_.cursor_row = y1;
}

void Screen::ClearWindow() {
  for (int row = window_.top; row <= window_.bottom; ++row) {
    for (int column = window_.left; column <= window_.right; ++column) {
      frame_.at(column, row) = Cell{' ', attribute_};
    }
  }
  frame_.cursor_column = window_.left;
  frame_.cursor_row = window_.top;
}

void Screen::MoveCursor(int column, int row) {
  if (column < 1 || column > window_.width() || row < 1 || row > window_.height()) return;
  // Column 1 of a window whose left edge is 10 is screen column 10.
  frame_.cursor_column = window_.left + column - 1;
  frame_.cursor_row = window_.top + row - 1;
}

void Screen::Put(std::uint8_t code) {
  switch (code) {
    case 13:
      frame_.cursor_column = window_.left;
      return;
    case 10:
      LineFeed();
      return;
    case 8:
      if (frame_.cursor_column > window_.left) --frame_.cursor_column;
      return;
    default:
      break;
  }
  frame_.at(frame_.cursor_column, frame_.cursor_row) = Cell{code, attribute_};
  // The wrap is immediate: a character in the last column sends the cursor on at once,
  // so writing the window's bottom-right cell scrolls the window.
  if (frame_.cursor_column < window_.right) {
    ++frame_.cursor_column;
    return;
  }
  frame_.cursor_column = window_.left;
  LineFeed();
}

void Screen::LineFeed() {
  if (frame_.cursor_row < window_.bottom) {
    ++frame_.cursor_row;
  } else {
    ScrollWindowUp();
  }
}

void Screen::ScrollWindowUp() {
  for (int row = window_.top; row < window_.bottom; ++row) {
    // Rows count from 1, so row * kColumns is where the row below starts: in a full window, row 1
    // copies from index 80 to index 0. Working from the top down reads each row before it is
    // overwritten.
    auto from = frame_.cells.begin() + (row * kColumns + window_.left - 1);
    std::copy_n(from, window_.width(), from - kColumns);
  }
  for (int column = window_.left; column <= window_.right; ++column) {
    frame_.at(column, window_.bottom) = Cell{' ', attribute_};
  }
}

}  // namespace console
