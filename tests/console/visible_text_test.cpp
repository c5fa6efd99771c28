// What a student's code printed, made safe to show: control characters and escape
// sequences as letters, valid UTF-8 kept, C1 controls and direction marks shown.
#include "console/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

// One input to VisibleText with the exact string it must return. The name doubles as the gtest
// case name, so it must be unique and hold only letters, digits and underscores.
struct VisibleCase {
  const char* name;
  std::string text;
  bool keepNewlines;
  std::string shown;
};

// Without this, gtest would print a failing parameter as the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const VisibleCase& c) { return out << c.name; }

class VisibleTextTest : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleTextTest, ShowsWhatWouldActOnATerminal) {
  EXPECT_EQ(VisibleText(GetParam().text, GetParam().keepNewlines), GetParam().shown);
}

// Escapes come out byte by byte: U+009B is valid UTF-8, yet its bytes c2 9b become the eight
// characters \xc2\x9b. Its literal is split because a hex escape takes every hex digit after it
// and would swallow the 31. In InvalidUtf8, ff can never occur in UTF-8 and c3 lacks its
// continuation byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, VisibleTextTest,
    ::testing::Values(VisibleCase{"Plain", "sorted 100", false, "sorted 100"},
                      VisibleCase{"Utf8Kept", "Növekedôen", false, "Növekedôen"},
                      VisibleCase{"EscapeSequences", "\x1b[?1049h\x1b]0;owned\x07", false,
                                  "\\x1b[?1049h\\x1b]0;owned\\x07"},
                      VisibleCase{"TabAndReturn", "a\tb\rc", false, "a\\tb\\rc"},
                      VisibleCase{"NewlineKeptOrShown", "a\nb", true, "a\nb"},
                      VisibleCase{"NewlineShown", "a\nb", false, "a\\nb"},
                      VisibleCase{"C1Control",
                                  "\xc2\x9b"
                                  "31m",
                                  false, "\\xc2\\x9b31m"},
                      VisibleCase{"DirectionOverride", "x\xe2\x80\xaey", false,
                                  "x\\xe2\\x80\\xaey"},
                      VisibleCase{"InvalidUtf8", "\xff\xc3", false, "\\xff\\xc3"},
                      VisibleCase{"OverlongSlash", "\xc0\xaf", false, "\\xc0\\xaf"},
                      VisibleCase{"Delete", "\x7f", false, "\\x7f"}),
    [](const ::testing::TestParamInfo<VisibleCase>& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace console
