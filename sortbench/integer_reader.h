// Reading one integer from typed input lines, as a pure function: lines in, a verdict out.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sortbench {

// What one input line gives the integer reader.
struct IntegerReading {
  // False when the line held only blanks: the number has not started, so the next line
  // is read as well.
  bool found = false;
  // The number, when the token is one and fits a signed 16-bit integer. A token that is
  // not a number (or is too large) leaves this empty.
  std::optional<std::int16_t> value;
};

// At most this many characters of a token are read; the rest of the line is discarded.
inline constexpr std::size_t kMaxTokenLength = 32;

// Reads one integer from `line` (code page 437, without its line end). Codes 0..32 before
// the token are skipped; the token is the run of codes above 32 that follows, cut to its
// first kMaxTokenLength characters. A number is an optional "+" or "-", then either
// decimal digits or "$" and hexadecimal digits in either case. The whole (cut) token must
// be the number: "12abc" is not read as 12 but as no number at all. Everything after the
// token, to the end of the line, is ignored.
IntegerReading ReadIntegerFromLine(std::string_view line);

}  // namespace sortbench
