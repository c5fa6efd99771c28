// The screen a test expects, built piece by piece over a blank screen, and compared with a
// shown frame as whole rows of text and attribute digits: one notation for every program's
// screens, so a failure reads the same whichever test reports it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/frame.h"
#include "console/scripted/scripted_backend.h"

namespace test_support {

// Attribute digits as ScriptedBackend::AttributeRow writes them: the foreground nibble.
inline constexpr char kDim = '7';
inline constexpr char kBright = 'F';
inline constexpr std::uint8_t kShade = 0xB1;

class ExpectedScreen {
 public:
  // A blank screen whose cells all have attribute digit `blank_attribute`.
  explicit ExpectedScreen(char blank_attribute = kDim) {
    for (auto& row : text_) row.assign(console::kColumns, ' ');
    for (auto& row : attributes_) row.assign(console::kColumns, blank_attribute);
  }

  // Code page 437 `text` from screen column `column` of `row` on, in `attribute`. Cells
  // past column 80 are a mistake in the test.
  ExpectedScreen& Text(int column, int row, std::string_view cp437, char attribute) {
    for (std::size_t i = 0; i < cp437.size(); ++i)
      Cell(column + static_cast<int>(i), row, static_cast<std::uint8_t>(cp437[i]), attribute);
    return *this;
  }

  ExpectedScreen& Cell(int column, int row, std::uint8_t code, char attribute) {
    if (column < 1 || column > console::kColumns || row < 1 || row > console::kRows) {
      ADD_FAILURE() << "expected cell (" << column << ", " << row << ") is off the screen";
      return *this;
    }
    text_[row - 1][column - 1] = static_cast<char>(code);
    attributes_[row - 1][column - 1] = attribute;
    return *this;
  }

  // Row `row` becomes the code page 437 `cp437` from column 1 on, then blanks; its
  // attributes stay as they were.
  ExpectedScreen& Row(int row, std::string_view cp437) {
    if (row < 1 || row > console::kRows || cp437.size() > console::kColumns) {
      ADD_FAILURE() << "expected row " << row << " of " << cp437.size()
                    << " cells is off the screen";
      return *this;
    }
    std::string& text = text_[row - 1];
    text.assign(cp437);
    text.resize(console::kColumns, ' ');
    return *this;
  }

  // The outline of a rectangle of shade characters: `height` rows and `width` columns with
  // its top-left corner at screen (column, row).
  ExpectedScreen& Shade(int column, int row, int height, int width, char attribute) {
    for (int i = 0; i < width; ++i) {
      Cell(column + i, row, kShade, attribute);
      Cell(column + i, row + height - 1, kShade, attribute);
    }
    for (int i = 0; i < height; ++i) {
      Cell(column, row + i, kShade, attribute);
      Cell(column + width - 1, row + i, kShade, attribute);
    }
    return *this;
  }

  // Blanks a rectangle given by its corners (inclusive) in `attribute`.
  ExpectedScreen& Blank(int left, int top, int right, int bottom, char attribute) {
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) Cell(column, row, ' ', attribute);
    }
    return *this;
  }

  std::string TextRow(int row) const { return console::Cp437ToUtf8(text_[row - 1]); }
  const std::string& AttributeRow(int row) const { return attributes_[row - 1]; }

 private:
  std::array<std::string, console::kRows> text_;
  std::array<std::string, console::kRows> attributes_;
};

// Every row of `frame` against `expected`; on a mismatch, the differing rows as
// "got | expected" in text and in attributes.
inline ::testing::AssertionResult ScreenMatches(const console::Frame& frame,
                                                const ExpectedScreen& expected) {
  std::ostringstream report;
  bool same = true;
  for (int row = 1; row <= console::kRows; ++row) {
    const std::string text = console::FrameTextRow(frame, row);
    const std::string attributes = console::FrameAttributeRow(frame, row);
    if (text != expected.TextRow(row)) {
      same = false;
      report << "\n row " << row << " text\n   got |" << text << "|\n  want |"
             << expected.TextRow(row) << "|";
    }
    if (attributes != expected.AttributeRow(row)) {
      same = false;
      report << "\n row " << row << " attributes\n   got |" << attributes << "|\n  want |"
             << expected.AttributeRow(row) << "|";
    }
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "screen differs:" << report.str();
}

inline ::testing::AssertionResult ScreenMatches(const console::ScriptedBackend& backend,
                                                const ExpectedScreen& expected) {
  return ScreenMatches(backend.shown(), expected);
}

}  // namespace test_support
