// A screen row as the tests compare it: the text, then blanks to the screen's width.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "console/frame.h"

namespace test_support {

// `utf8` filled with blanks to 80 columns, one column per character. Text wider than the
// screen is kept whole, so the comparison that uses it fails rather than a clipped copy
// passing.
inline std::string PaddedRow(std::string_view utf8) {
  const auto columns = std::count_if(utf8.begin(), utf8.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  });
  std::string row(utf8);
  if (columns < console::kColumns) row.append(console::kColumns - columns, ' ');
  return row;
}

}  // namespace test_support
