#include "sortbench/integer_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sortbench {
namespace {

struct LineCase {
  const char* name;
  std::string line;
  bool found;
  std::optional<std::int16_t> value;
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << c.name; }

class ReadIntegerFromLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadIntegerFromLineTest, ReadsTheFirstTokenOfTheLine) {
  const LineCase& c = GetParam();
  const IntegerReading reading = ReadIntegerFromLine(c.line);
  EXPECT_EQ(reading.found, c.found);
  EXPECT_EQ(reading.value, c.value);
}

const std::string k29Zeros(29, '0');
const std::string k30Zeros(30, '0');

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadIntegerFromLineTest,
    ::testing::Values(
        // No token yet: the reader must go on to the next line.
        LineCase{"Empty", "", false, std::nullopt},
        LineCase{"OnlyBlanks", "     ", false, std::nullopt},
        // Decimal numbers, blanks before them skipped, the rest of the line ignored.
        LineCase{"Plain", "500", true, 500},
        LineCase{"LeadingBlanks", "   123", true, 123},
        LineCase{"SecondNumberIgnored", "500 700", true, 500},
        LineCase{"TrailingJunkAfterBlankIgnored", "250 abc", true, 250},
        LineCase{"Plus", "+100", true, 100},
        LineCase{"Minus", "-5", true, -5},
        LineCase{"LeadingZeros", "0099", true, 99},
        // Hexadecimal after "$", digits in either case, a sign before it allowed.
        LineCase{"HexUpper", "$3E8", true, 1000},
        LineCase{"HexLower", "$3e8", true, 1000},
        LineCase{"HexWithSign", "+$64", true, 100},
        LineCase{"HexNegative", "-$10", true, -16},
        // Signed 16-bit limits, decimal and hexadecimal.
        LineCase{"Largest", "32767", true, 32767},
        LineCase{"Smallest", "-32768", true, -32768},
        LineCase{"OnePastLargest", "32768", true, std::nullopt},
        LineCase{"OnePastSmallest", "-32769", true, std::nullopt},
        LineCase{"Beyond16Bits", "40000", true, std::nullopt},
        LineCase{"HexLargest", "$7FFF", true, 32767},
        LineCase{"HexPastLargest", "$8000", true, std::nullopt},
        LineCase{"Hex17Bits", "$10000", true, std::nullopt},
        LineCase{"ManyDigitsDoNotOverflow", std::string(32, '9'), true, std::nullopt},
        // At most 32 characters of a token count; the rest is cut off.
        LineCase{"ThirtyTwoCharacters", k29Zeros + "500", true, 500},
        LineCase{"ThirtyThreeCharactersCut", k30Zeros + "500", true, 50},
        LineCase{"CutBeforeJunk", std::string(32, '1').replace(0, 27, 27, '0') + "x", true, 11111},
        // Tokens that are not numbers.
        LineCase{"Word", "abc", true, std::nullopt},
        LineCase{"DigitsThenJunk", "12abc", true, std::nullopt},
        LineCase{"DecimalPoint", "100.0", true, std::nullopt},
        LineCase{"SignAlone", "-", true, std::nullopt},
        LineCase{"DollarAlone", "$", true, std::nullopt},
        LineCase{"HexDigitWithoutDollar", "3E8", true, std::nullopt},
        LineCase{"NotHexDigit", "$3G8", true, std::nullopt},
        LineCase{"TwoSigns", "+-5", true, std::nullopt},
        LineCase{"DollarBeforeSign", "$-5", true, std::nullopt},
        LineCase{"AccentedLetter", "1\x82", true, std::nullopt}),
    [](const ::testing::TestParamInfo<LineCase>& tc) { return std::string(tc.param.name); });
// clang-format on

}  // namespace
}  // namespace sortbench
