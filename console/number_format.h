// Numbers as the console writes them: right-aligned in a field, never cut.
#pragma once

#include <cstdint>
#include <string>

namespace console {

// `value` in decimal, preceded by spaces up to `width` characters; a wider number is
// written in full.
std::string FormatNumber(std::int64_t value, int width = 0);

// `value` with exactly `decimals` decimals, right-aligned in `width` the same way. A value
// exactly halfway between two results rounds away from zero (2.125 -> "2.13"), as taught
// in school; a result of zero never carries a minus sign.
std::string FormatFixed(double value, int decimals, int width = 0);

}  // namespace console
