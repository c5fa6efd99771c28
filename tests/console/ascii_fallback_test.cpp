// The ASCII stand-ins, the charset chosen from the locale, Latin-1 input, and the notice a
// too small terminal shows.
#include "console/terminal/ascii_fallback.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"
#include "console/terminal/renderer.h"
#include "console/terminal/size_notice.h"

namespace console {
namespace {

using namespace console::literals;

TEST(AsciiStandIn, EveryCodeBecomesOnePrintableAsciiCharacter) {
  for (int code = 0; code < 256; ++code) {
    const char c = AsciiStandIn(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "code " << code << " gives " << int{c};
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(c, code) << "printable ASCII stays itself";
    }
  }
}

TEST(AsciiStandIn, GlyphsBecomeTheirReadableLikeness) {
  struct Case {
    std::uint8_t code;
    char stand_in;
  };
  const Case kCases[] = {
      // The accented letters of the Hungarian texts: their base letters.
      {0x82, 'e'},
      {0xA0, 'a'},
      {0xA1, 'i'},
      {0xA2, 'o'},
      {0x94, 'o'},
      {0x93, 'o'},
      {0x81, 'u'},
      {0x99, 'O'},
      {0x9A, 'U'},
      {0x90, 'E'},
      // Shades and blocks, box drawing.
      {0xB0, ':'},
      {0xB1, '#'},
      {0xB2, '#'},
      {0xDB, '#'},
      {0xB3, '|'},
      {0xBA, '|'},
      {0xC4, '-'},
      {0xCD, '-'},
      {0xDA, '+'},
      {0xC5, '+'},
      {0xBC, '+'},
      // Pictures of the control range, the house, the no-break space.
      {0x00, ' '},
      {0x01, 'o'},
      {0x10, '>'},
      {0x18, '^'},
      {0x19, 'v'},
      {0x7F, '^'},
      {0xFF, ' '},
      {0xF8, 'o'},
      {0xE1, 'B'},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(AsciiStandIn(c.code), c.stand_in) << "code 0x" << std::hex << int{c.code};
  }
}

TEST(CharsetForCodeset, UnicodeAndPlainLocalesGetUtf8OthersTheStandIns) {
  struct Case {
    const char* codeset;
    Charset charset;
  };
  const Case kCases[] = {
      {"UTF-8", Charset::kUtf8},
      {"utf8", Charset::kUtf8},
      {"ANSI_X3.4-1968", Charset::kUtf8},  // C and POSIX
      {"US-ASCII", Charset::kUtf8},
      {"ISO-8859-1", Charset::kAscii},
      {"ISO-8859-2", Charset::kAscii},
      {"KOI8-R", Charset::kAscii},
      {"", Charset::kAscii},
  };
  for (const Case& c : kCases) EXPECT_EQ(CharsetForCodeset(c.codeset), c.charset) << c.codeset;
}

TEST(Latin1ToUtf8, HighBytesBecomeTheirCharacters) {
  EXPECT_EQ(Latin1ToUtf8("ab\x1b[A"), "ab\x1b[A");
  EXPECT_EQ(Latin1ToUtf8("\xe9\xf6\xff\x80"), "\u00e9\u00f6\u00ff\u0080");
}

TEST(AsciiRendering, SendsStandInsAndTrustsTheCursorAfterEachOne) {
  Frame frame = BlankFrame(kDefaultAttribute);
  const std::string_view text = "▒Fômenü▒é"_cp437;
  for (std::size_t i = 0; i < text.size(); ++i) {
    frame.at(10 + static_cast<int>(i), 5).code = static_cast<std::uint8_t>(text[i]);
  }
  frame.cursor_column = 19;
  frame.cursor_row = 5;
  TerminalImage shown;
  RenderOptions options;
  options.ascii_stand_ins = true;
  RenderFirstPicture(shown, options);
  // One jump to the start; every stand-in is one column, so no jump after any of them.
  EXPECT_EQ(Render(shown, frame, options), "\x1b[5;10H#Fomenu#e");
}

TEST(SizeNotice, NamesTheSizeNeededAndTheSizeNow) {
  EXPECT_EQ(SizeNoticeLines(24, 80, Charset::kUtf8),
            (std::vector<std::string>{
                "A programnak 80 × 25-ös ablak kell (most 80 × 24).",
                "This program needs an 80 × 25 terminal (now 80 × 24).",
            }));
  EXPECT_EQ(SizeNoticeLines(30, 79, Charset::kAscii),
            (std::vector<std::string>{
                "A programnak 80 x 25-os ablak kell (most 79 x 30).",
                "This program needs an 80 x 25 terminal (now 79 x 30).",
            }));
}

TEST(SizeNotice, LinesAreCutToANarrowTerminal) {
  EXPECT_EQ(SizeNoticeLines(10, 20, Charset::kUtf8),
            (std::vector<std::string>{"A programnak 80 × 25", "This program needs a"}));
}

TEST(SizeNotice, IsCentredByAbsolutePositions) {
  struct Case {
    int rows;
    int columns;
    std::string expected;
  };
  const Case kCases[] = {
      // 50 and 53 columns wide, on rows 12 and 13 of 24.
      {24, 80,
       "\x1b[0m\x1b[2J\x1b[12;16HA programnak 80 × 25-ös ablak kell (most 80 × 24)."
       "\x1b[13;14HThis program needs an 80 × 25 terminal (now 80 × 24)."},
      // A single row shows the first line only.
      {1, 10, "\x1b[0m\x1b[2J\x1b[HA programn"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(RenderSizeNotice(c.rows, c.columns, Charset::kUtf8), c.expected)
        << c.rows << " x " << c.columns;
  }
}

}  // namespace
}  // namespace console
