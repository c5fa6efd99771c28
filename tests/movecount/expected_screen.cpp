#include "expected_screen.h"

#include <cstdio>

#include "console/scripted_backend.h"
#include "tests/support/padded_row.h"

namespace movecount_test {

ExpectedScreen::ExpectedScreen(char attribute_digit)
    : text_(console::kRows, std::string(console::kColumns, ' ')),
      attributes_(console::kRows, std::string(console::kColumns, attribute_digit)) {}

ExpectedScreen& ExpectedScreen::Row(int row, std::string_view ascii) {
  text_.at(row - 1) = test_support::PaddedRow(ascii);
  return *this;
}

ExpectedScreen& ExpectedScreen::Listing(int first_row, const std::vector<int>& values) {
  constexpr std::size_t kPerRow = 20;
  for (std::size_t start = 0; start < values.size(); start += kPerRow) {
    std::string line;
    for (std::size_t i = start; i < values.size() && i < start + kPerRow; ++i) {
      char field[16];
      std::snprintf(field, sizeof field, "%4d", values[i]);
      line += field;
    }
    Row(first_row + static_cast<int>(start / kPerRow), line);
  }
  return *this;
}

ExpectedScreen ReportScreen(std::string_view title, std::string_view count,
                            std::string_view mean, char attribute_digit) {
  ExpectedScreen screen(attribute_digit);
  screen.Row(1, title)
      .Row(5, std::string("Mozgatasok szama:") + std::string(count))
      .Row(6, std::string(" Atlag:") + std::string(mean))
      .Row(7, " Elmeleti minimum:  297")
      .Row(8, R"(   - " -  maximum: 2797)");
  return screen;
}

std::vector<int> Ascending(int first, int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(first + i);
  return values;
}

std::vector<int> Descending(int first, int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(first - i);
  return values;
}

::testing::AssertionResult ScreenIs(const console::Frame& frame, const ExpectedScreen& expected) {
  std::string differences;
  for (int row = 1; row <= console::kRows; ++row) {
    const std::string text = console::FrameTextRow(frame, row);
    const std::string attributes = console::FrameAttributeRow(frame, row);
    if (text != expected.text()[row - 1]) {
      differences += "text row " + std::to_string(row) + "\n  shown    |" + text +
                     "|\n  expected |" + expected.text()[row - 1] + "|\n";
    }
    if (attributes != expected.attributes()[row - 1]) {
      differences += "attribute row " + std::to_string(row) + "\n  shown    |" + attributes +
                     "|\n  expected |" + expected.attributes()[row - 1] + "|\n";
    }
  }
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differences;
}

}  // namespace movecount_test
