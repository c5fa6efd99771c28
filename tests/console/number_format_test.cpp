#include "console/number_format.h"

#include <gtest/gtest.h>

namespace console {
namespace {

struct NumberCase {
  std::int64_t value;
  int width;
  const char* expected;
};

TEST(FormatNumberTest, RightAlignsAndNeverCuts) {
  const NumberCase cases[] = {
      {0, 0, "0"},           {7, 5, "    7"},
      {-1998, 5, "-1998"},   {2997, 5, " 2997"},
      {123456, 5, "123456"}, {-5, 2, "-5"},
      {-5, 3, " -5"},        {5, 2, " 5"},
      {150, 2, "150"},       {-2147483648LL, 0, "-2147483648"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.width), c.expected) << c.value << " in " << c.width;
  }
}

struct FixedCase {
  double value;
  int decimals;
  int width;
  const char* expected;
};

TEST(FormatFixedTest, RoundsToNearestAndAlignsInTheField) {
  const FixedCase cases[] = {
      {297, 2, 6, "297.00"},
      {2797, 2, 6, "2797.00"},  // wider than the field: in full
      {0.5, 2, 6, "  0.50"},    // a single 0 below 1
      {1234.5678, 2, 0, "1234.57"},
      {-1.25, 1, 0, "-1.3"},  // halfway: away from zero
      {2.125, 2, 0, "2.13"},  // exactly halfway in binary too
      {297.375, 2, 0, "297.38"},
      {0.124999, 2, 0, "0.12"},
      {1.005, 2, 0, "1.00"},   // 1.005 is stored just below the tie
      {9.995, 2, 0, "9.99"},   // likewise
      {9.996, 2, 0, "10.00"},  // carry into a new digit
      {99.999, 2, 6, "100.00"},
      {-0.001, 2, 0, "0.00"},  // no minus on a zero result
      {7, 0, 3, "  7"},
      {2.5, 0, 0, "3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals, c.width), c.expected)
        << c.value << " with " << c.decimals << " decimals in " << c.width;
  }
}

}  // namespace
}  // namespace console
