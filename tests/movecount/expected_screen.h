// movecount's screens as its tests expect them, on the shared expected screen.
#pragma once

#include <string_view>
#include <vector>

#include "tests/support/expected_screen.h"

namespace movecount_test {

using test_support::ExpectedScreen;
using test_support::ScreenMatches;

// `values`, each right-aligned in 4 columns, 20 to a row, from row `first_row` on.
ExpectedScreen& PutListing(ExpectedScreen& screen, int first_row, const std::vector<int>& values);

// The rows a report always has: the title on row 1, the count, mean and bounds on 5-8.
ExpectedScreen ReportScreen(std::string_view title, std::string_view count, std::string_view mean,
                            char attribute_digit = '7');

// `count` values counting up (or down) from `first`: Ascending(1, 100) is 1..100.
std::vector<int> Ascending(int first, int count);
std::vector<int> Descending(int first, int count);

}  // namespace movecount_test
