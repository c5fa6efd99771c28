/*
 * Reads the first token of a line as a signed 16-bit integer, decimal or, after a $, hexadecimal.
 * ReadIntegerFromLine skips leading blanks and cuts the token out; ParseToken converts it or
 * yields nothing.
 */
#include "sortbench/integer_reader.h"

#include <algorithm>

namespace sortbench {
namespace {

constexpr std::int64_t kMinValue = -32768;
constexpr std::int64_t kMaxValue = 32767;
// Any magnitude past this is out of range already; stops 32 digits from overflowing.
constexpr std::int64_t kSaturated = kMaxValue + 2;

// Without the cast, characters above 127 would be negative where char is signed and count as
// blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

int DigitValue(char c, int base) {
  int digit = -1;
  if (c >= '0' && c <= '9') digit = c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
  return digit;
}

// The value of `token` (sign and digits, nothing else), or nothing.
std::optional<std::int16_t> ParseToken(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  // The sign comes before the $: -$10 is -16, while $-10 fails at the minus.
  int base = 10;
  if (!token.empty() && token.front() == '$') {
    base = 16;
    token.remove_prefix(1);
  }
  if (token.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (const char c : token) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    // The cap is 32769 because a magnitude of 32768 is still valid with a minus; 99999 stops at
    // 32769 and fails with either sign.
    magnitude = std::min(magnitude * base + digit, kSaturated);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < kMinValue || value > kMaxValue) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

}  // namespace

IntegerReading ReadIntegerFromLine(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  if (start == line.size()) return {};
  std::size_t end = start;
  while (end < line.size() && end - start < kMaxTokenLength && !IsBlank(line[end])) ++end;
  return {true, ParseToken(line.substr(start, end - start))};
}

}  // namespace sortbench
