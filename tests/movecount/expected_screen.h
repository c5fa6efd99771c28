// Whole expected screens for movecount's tests: 25 text rows and 25 attribute rows,
// compared with a shown frame row by row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "console/frame.h"

namespace movecount_test {

class ExpectedScreen {
 public:
  // A blank screen whose every cell has the attribute shown as `attribute_digit` (the
  // notation of console::FrameAttributeRow).
  explicit ExpectedScreen(char attribute_digit = '7');

  // Row `row` (1..25) becomes `ascii`, padded with blanks to 80 columns.
  ExpectedScreen& Row(int row, std::string_view ascii);
  // `values`, each right-aligned in 4 columns, 20 to a row, from row `first_row` on.
  ExpectedScreen& Listing(int first_row, const std::vector<int>& values);

  const std::vector<std::string>& text() const { return text_; }
  const std::vector<std::string>& attributes() const { return attributes_; }

 private:
  std::vector<std::string> text_;
  std::vector<std::string> attributes_;
};

// The rows a report always has: the title on row 1, the count, mean and bounds on 5-8.
ExpectedScreen ReportScreen(std::string_view title, std::string_view count,
                            std::string_view mean, char attribute_digit = '7');

// `count` values counting up (or down) from `first`: Ascending(1, 100) is 1..100.
std::vector<int> Ascending(int first, int count);
std::vector<int> Descending(int first, int count);

// Every text row and attribute row of `frame` against `expected`; a failure names each
// differing row with what was shown and what was expected.
::testing::AssertionResult ScreenIs(const console::Frame& frame, const ExpectedScreen& expected);

}  // namespace movecount_test
