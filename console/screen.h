// The text screen as a value: cells, the current window, cursor and attribute, and the
// rules for writing, wrapping and scrolling. No I/O.
#pragma once

#include <cstdint>

#include "console/frame.h"

namespace console {

// A rectangle of the screen, corners inclusive, in screen columns and rows.
struct Window {
  int left = 1;
  int top = 1;
  int right = kColumns;
  int bottom = kRows;

  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  bool operator==(const Window&) const = default;
};

class Screen {
 public:
  explicit Screen(std::uint8_t startup_attribute = kDefaultAttribute);

  // Takes the window only when 1 <= x1 <= x2 <= 80 and 1 <= y1 <= y2 <= 25; then the
  // cursor goes to the window's (1, 1). Otherwise nothing changes.
  void SetWindow(int x1, int y1, int x2, int y2);
  void ClearWindow();
  // Window-relative; a position outside the window is ignored.
  void MoveCursor(int column, int row);
  int CursorColumn() const { return frame_.cursor_column - window_.left + 1; }
  int CursorRow() const { return frame_.cursor_row - window_.top + 1; }

  // Writes one code at the cursor: 13, 10 and 8 move the cursor, every other code is a
  // glyph. Wraps and scrolls the window as a PC console does.
  void Put(std::uint8_t code);

  void BrightText() { attribute_ |= kIntensityBit; }
  void DimText() { attribute_ &= ~kIntensityBit; }
  void NormalText() { attribute_ = startup_attribute_; }
  std::uint8_t Attribute() const { return attribute_; }
  std::uint8_t StartupAttribute() const { return startup_attribute_; }

  const Window& window() const { return window_; }
  const Frame& frame() const { return frame_; }

 private:
  void LineFeed();
  void ScrollWindowUp();

  Frame frame_;
  Window window_;
  std::uint8_t startup_attribute_;
  std::uint8_t attribute_;
};

}  // namespace console
