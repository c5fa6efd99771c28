#include "console/number_format.h"

#include <array>
#include <charconv>
#include <cmath>

namespace console {
namespace {

std::string PadLeft(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Adds one unit in the last place of a run of decimal digits (and a point), carrying.
void IncrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it == '.') continue;
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::string FormatNumber(std::int64_t value, int width) {
  return PadLeft(std::to_string(value), width);
}

std::string FormatFixed(double value, int decimals, int width) {
  if (!std::isfinite(value)) return PadLeft(std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF", width);
  // Enough digits that the printed expansion decides ties exactly: doubles near a tie of a
  // few decimals lie much further from it than 10^-(decimals + 25).
  const int precision = decimals + 25;
  std::array<char, 400> buffer;
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                          std::fabs(value), std::chars_format::fixed, precision);
  if (error != std::errc{}) return PadLeft(std::to_string(value), width);
  std::string full(buffer.data(), end);
  const auto point = full.find('.');
  std::string kept = full.substr(0, decimals > 0 ? point + 1 + decimals : point);
  if (full[point + 1 + decimals] >= '5') IncrementDigits(kept);
  const bool zero = kept.find_first_not_of("0.") == std::string::npos;
  if (value < 0 && !zero) kept.insert(kept.begin(), '-');
  return PadLeft(kept, width);
}

}  // namespace console
