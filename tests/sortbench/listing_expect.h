// The array listing as a test expects to see it, placed on an ExpectedScreen.
#pragma once

#include <string>

#include "tests/support/expected_screen.h"

namespace sortbench::testing {

using test_support::ExpectedScreen;
using test_support::kBright;
using test_support::kDim;
using test_support::kShade;

// `value` right-aligned in 5 columns (wider values are not used by the listings).
inline std::string Field5(int value) {
  const std::string digits = std::to_string(value);
  return std::string(5 - digits.size(), ' ') + digits;
}

// Entries first..last of `values` (1-based, like Work), seven to a row, entry `first` in
// the top-left cell of the inner window (screen column 2, row 2): the index and its colon
// in the startup attribute, the value bright.
template <class Values>
void PutEntries(ExpectedScreen& screen, int first, int last, const Values& values,
                char normal = kDim, char bright = kBright) {
  for (int entry = first; entry <= last; ++entry) {
    const int slot = entry - first;
    const int column = 2 + slot % 7 * 11;
    const int row = 2 + slot / 7;
    screen.Text(column, row, Field5(entry) + ":", normal);
    screen.Text(column + 6, row, Field5(values[entry]), bright);
  }
}

// The action frame with `title` bright on its top border from `titleColumn` on.
inline ExpectedScreen ListingScreen(std::string_view title, int titleColumn,
                                    char frameAttribute = kDim, char titleAttribute = kBright) {
  ExpectedScreen screen(frameAttribute);
  screen.Shade(1, 1, 24, 79, frameAttribute);
  screen.Text(titleColumn, 1, title, titleAttribute);
  return screen;
}

}  // namespace sortbench::testing

namespace sortbench::testing {

// `frame` with the turning bar of a key wait (at column 40 of row 24, on the action
// frame's bottom border) put back to the shade it covers, so a screen can be compared
// whichever quarter turn it was caught at.
inline console::Frame WithoutTurningBar(console::Frame frame, char attribute = kDim) {
  const int digit = attribute <= '9' ? attribute - '0' : attribute - 'A' + 10;
  frame.at(40, 24) = console::Cell{kShade, static_cast<std::uint8_t>(digit)};
  return frame;
}

}  // namespace sortbench::testing
