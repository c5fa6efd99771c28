#include "console/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <version>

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

// `magnitude` in fixed notation with `precision` decimals, exactly as the decimal
// expansion of the double gives it; nullopt when it does not fit `buffer`.
std::optional<std::string> ExactFixed(double magnitude, int precision) {
  std::array<char, 400> buffer;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                          std::chars_format::fixed, precision);
  if (error != std::errc{}) return std::nullopt;
  return std::string(buffer.data(), end);
#else
  // Standard libraries without floating-point to_chars (libc++ 14, used by the
  // WebAssembly build): glibc's and musl's printf expand a double exactly as well.
  const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", precision, magnitude);
  if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) return std::nullopt;
  return std::string(buffer.data(), static_cast<std::size_t>(length));
#endif
}

}  // namespace

std::string FormatNumber(std::int64_t value, int width) {
  return PadLeft(std::to_string(value), width);
}

std::string FormatFixed(double value, int decimals, int width) {
  if (!std::isfinite(value))
    return PadLeft(std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF", width);
  // Enough digits that the printed expansion decides ties exactly: doubles near a tie of a
  // few decimals lie much further from it than 10^-(decimals + 25).
  const int precision = decimals + 25;
  const auto expanded = ExactFixed(std::fabs(value), precision);
  if (!expanded) return PadLeft(std::to_string(value), width);
  const std::string& full = *expanded;
  const auto point = full.find('.');
  std::string kept = full.substr(0, decimals > 0 ? point + 1 + decimals : point);
  if (full[point + 1 + decimals] >= '5') IncrementDigits(kept);
  const bool zero = kept.find_first_not_of("0.") == std::string::npos;
  if (value < 0 && !zero) kept.insert(kept.begin(), '-');
  return PadLeft(kept, width);
}

}  // namespace console
