/*
 * Builds the screens and value lists that movecount's tests compare with the frames the program
 * shows; a test starts from a report and may lay a listing below it.
 */
#include "expected_screen.h"

#include <cstdio>
#include <string>

namespace movecount_test {

ExpectedScreen& PutListing(ExpectedScreen& screen, int first_row, const std::vector<int>& values) {
  constexpr std::size_t kPerRow = 20;
  // 100 values take five rows: a listing from row 9 fills rows 9 to 13.
  for (std::size_t start = 0; start < values.size(); start += kPerRow) {
    std::string line;
    for (std::size_t i = start; i < values.size() && i < start + kPerRow; ++i) {
      // Room for the longest 32-bit int, 11 characters, and the terminator.
      char field[16];
      std::snprintf(field, sizeof field, "%4d", values[i]);
      line += field;
    }
    screen.Row(first_row + static_cast<int>(start / kPerRow), line);
  }
  // The screen passed in is itself changed; returning it lets a caller chain further rows.
  return screen;
}

ExpectedScreen ReportScreen(std::string_view title, std::string_view count, std::string_view mean,
                            char attribute_digit) {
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

}  // namespace movecount_test
