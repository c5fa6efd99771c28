/*
 * Checks the code page 437 table in both directions, the literal that converts UTF-8 source text
 * to its codes, and the UTF-8 encoder that AppendUtf8 provides.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace console {
namespace {

using namespace console::literals;

TEST(Cp437Test, TheAccentedLettersAndTheShadeHaveTheirCodes) {
  struct Case {
    const char* utf8;
    std::uint8_t code;
  };
  const Case cases[] = {{"é", 0x82}, {"á", 0xA0}, {"í", 0xA1}, {"ó", 0xA2},
                        {"ö", 0x94}, {"ô", 0x93}, {"ü", 0x81}, {"▒", 0xB1}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.code))), c.utf8);
  }
  EXPECT_EQ("Fômenü"_cp437, "F\x93men\x81");
  // A hex escape takes in every hex digit after it. The letters after these escapes are not hex
  // digits, so the strings need no splitting.
  EXPECT_EQ("Eltelt idô: századmásodperc."_cp437,
            std::string_view("Eltelt id\x93: sz\xA0zadm\xA0sodperc."));
  EXPECT_EQ("Minimumkiválasztásos"_cp437, "Minimumkiv\xA0laszt\xA0sos");
}

TEST(Cp437Test, EveryCodeHasItsOwnPrintableGlyph) {
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = kCp437ToUnicode[code];
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "code " << code;
    // Codes 0, 0x20 and 0xFF are blanks and stay out of the set. The other 256 - 3 = 253 must each
    // add a glyph of their own.
    if (code != 0 && code != 0x20 && code != 0xFF) seen.insert(glyph);
  }
  EXPECT_EQ(seen.size(), 253u);  // distinct, but for the three blanks
}

TEST(Cp437Test, UnicodeMapsBackToTheSameCode) {
  for (int code = 0x20; code < 0x100; ++code) {
    if (code == 0x7F) continue;  // the house glyph is not typed
    EXPECT_EQ(UnicodeToCp437(kCp437ToUnicode[code]), code) << code;
  }
  EXPECT_EQ(UnicodeToCp437(U'\u0151'), std::nullopt);  // ő: not in this code page
  EXPECT_EQ(UnicodeToCp437(U'\n'), std::nullopt);
}

TEST(Cp437Test, Utf8EncodingOfEachLength) {
  // One character for each length: U+0041 takes one byte, U+00E9 two, U+2592 three and U+1F600
  // four.
  std::string out;
  AppendUtf8(out, U'A');
  AppendUtf8(out, U'\u00E9');
  AppendUtf8(out, U'\u2592');
  AppendUtf8(out, U'\U0001F600');
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x96\x92\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace console
