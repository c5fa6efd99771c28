#include "console/terminal/renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/terminal/cursor_move.h"
#include "tests/support/vterm_picture.h"
#include "tests/support/vterm_screen.h"

namespace console {
namespace {

constexpr char kEsc = '\x1b';

// A terminal whose last picture is a blank frame in the default attribute, cursor home.
TerminalImage BlankImage() {
  TerminalImage shown;
  RenderFirstPicture(shown, RenderOptions{});
  return shown;
}

// Makes escape sequences readable in failure messages.
std::string Visible(const std::string& bytes) {
  std::string out;
  for (char c : bytes) out += c == kEsc ? std::string("\\e") : std::string(1, c);
  return out;
}

struct UpdateCase {
  const char* name;
  std::function<void(Frame&)> change;
  std::string expected;
};

void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

class RenderUpdate : public ::testing::TestWithParam<UpdateCase> {};

// The terminal's picture after a frame: every cell looks as the frame's, and the cursor
// stands where the frame puts it.
void ExpectImageShows(const TerminalImage& shown, const Frame& next) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      EXPECT_TRUE(LookTheSame(shown.frame.at(column, row), next.at(column, row)))
          << "column " << column << " row " << row;
    }
  }
  EXPECT_EQ(shown.frame.cursor_column, next.cursor_column);
  EXPECT_EQ(shown.frame.cursor_row, next.cursor_row);
}

TEST_P(RenderUpdate, SendsExactlyTheseBytes) {
  TerminalImage shown = BlankImage();
  Frame next = shown.frame;
  GetParam().change(next);
  const std::string bytes = Render(shown, next, RenderOptions{});
  EXPECT_EQ(Visible(bytes), Visible(GetParam().expected));
  ExpectImageShows(shown, next);
}

void Put(Frame& f, int column, int row, std::uint8_t code, std::uint8_t attribute = 0x07) {
  f.at(column, row) = Cell{code, attribute};
}
void CursorAt(Frame& f, int column, int row) {
  f.cursor_column = column;
  f.cursor_row = row;
}

const UpdateCase kUpdateCases[] = {
    {"Unchanged", [](Frame&) {}, ""},
    {"OneCellCursorAfterIt",
     [](Frame& f) {
       Put(f, 5, 3, 'A');
       CursorAt(f, 6, 3);
     },
     "\x1b[3;5HA"},
    {"OneCellCursorStaysHome", [](Frame& f) { Put(f, 5, 3, 'A'); }, "\x1b[3;5HA\x1b[H"},
    {"CursorAloneMoved", [](Frame& f) { CursorAt(f, 10, 4); }, "\x1b[4;10H"},
    {"CursorToFirstColumn", [](Frame& f) { CursorAt(f, 1, 7); }, "\x1b[7H"},
    {"AdjacentCellsNeedOneMove",
     [](Frame& f) {
       Put(f, 5, 3, 'A');
       Put(f, 6, 3, 'B');
       CursorAt(f, 7, 3);
     },
     "\x1b[3;5HAB"},
    {"ShortGapIsRewritten",
     [](Frame& f) {
       Put(f, 5, 3, 'A');
       Put(f, 8, 3, 'B');
       CursorAt(f, 9, 3);
     },
     "\x1b[3;5HA  B"},
    {"LongGapIsJumped",
     [](Frame& f) {
       Put(f, 5, 3, 'A');
       Put(f, 40, 3, 'B');
       CursorAt(f, 41, 3);
     },
     "\x1b[3;5HA\x1b[40GB"},
    {"GapInAnotherAttributeIsJumped",
     [](Frame& f) {
       Put(f, 5, 3, 'A');
       Put(f, 6, 3, 'x', 0x0F);
       Put(f, 7, 3, 'B');
       CursorAt(f, 8, 3);
     },
     "\x1b[3;5HA\x1b[1mx\x1b[mB"},
    {"EachRowStartsWithAMove",
     [](Frame& f) {
       Put(f, 80, 3, 'A');
       Put(f, 1, 4, 'B');
       CursorAt(f, 2, 4);
     },
     "\x1b[3;80HA\n\rB"},
    {"CursorIsPlacedAgainAfterTheLastColumn",
     [](Frame& f) {
       Put(f, 80, 25, 'Z');
       CursorAt(f, 80, 25);
     },
     "\x1b[25;80HZ\x1b[80G"},
    {"NonAsciiGlyphIsTrustedToTakeOneCell",
     [](Frame& f) {
       Put(f, 5, 3, 0xB1);
       Put(f, 6, 3, 'A');
       CursorAt(f, 7, 3);
     },
     "\x1b[3;5H\u2592A"},
    {"BrightThenNormal",
     [](Frame& f) {
       Put(f, 1, 2, 'A', 0x0F);
       Put(f, 2, 2, 'B');
       CursorAt(f, 3, 2);
     },
     "\n\x1b[1mA\x1b[mB"},
    {"PenIsKeptAcrossCellsOfOneAttribute",
     [](Frame& f) {
       Put(f, 1, 2, 'A', 0x0F);
       Put(f, 2, 2, 'B', 0x0F);
       CursorAt(f, 3, 2);
     },
     "\n\x1b[1mAB"},
    {"ChangedBackgroundOfABlankIsSentInTheCheapestPen",
     [](Frame& f) {
       Put(f, 30, 1, ' ', 0x70);
       CursorAt(f, 31, 1);
     },
     "\x1b[30G\x1b[47m "},
    {"ShortGapFromTheCursorIsRewritten",
     [](Frame& f) {
       Put(f, 3, 1, 'A');
       CursorAt(f, 4, 1);
     },
     "  A"},
};

INSTANTIATE_TEST_SUITE_P(Renderer, RenderUpdate, ::testing::ValuesIn(kUpdateCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

std::function<void(Frame&)> StretchOnRow2(int first, int last, std::uint8_t code) {
  return [=](Frame& f) {
    for (int c = first; c <= last; ++c) Put(f, c, 2, code);
  };
}

// With REP, a glyph repeated in the changed cells after it goes out once and then as
// `ESC[nb`, where that is shorter: not for a stretch whose REP costs as much as its glyphs,
// and not past a cell of another pen. After REP to the last column the cursor's place is
// not known.
TEST(Renderer, RepeatTakesStretchesOfOneGlyphWhereShorter) {
  const struct {
    const char* name;
    std::function<void(Frame&)> change;
    std::string expected;
  } cases[] = {
      {"box edge", StretchOnRow2(1, 19, 0xB1), "\n\u2592\x1b[18b\x1b[H"},
      {"five letters, REP as long", StretchOnRow2(1, 5, 'x'), "\nxxxxx\x1b[H"},
      {"six letters", StretchOnRow2(1, 6, 'x'), "\nx\x1b[5b\x1b[H"},
      {"another pen stops it",
       [](Frame& f) {
         for (int c = 1; c <= 6; ++c) Put(f, c, 2, 'x');
         for (int c = 7; c <= 12; ++c) Put(f, c, 2, 'x', 0x0F);
       },
       "\nx\x1b[5b\x1b[1mx\x1b[5b\x1b[H"},
      {"box sides go down their columns first",
       [](Frame& f) {
         // Where REP sends a box's edges for a few bytes its sides are most of its bytes:
         // down a column each is an LF and a BS, along the rows each a move across.
         for (int row = 2; row <= 5; ++row) Put(f, 1, row, 0xB1), Put(f, 79, row, 0xB1);
         CursorAt(f, 1, 1);
       },
       "\n\u2592\n\r\u2592\n\r\u2592\n\r\u2592"
       "\x1b[2;79H\u2592\n\b\u2592\n\b\u2592\n\b\u2592\x1b[H"},
      {"to the last column",
       [](Frame& f) {
         for (int c = 61; c <= kColumns; ++c) Put(f, c, 2, 0xB1);
         CursorAt(f, 1, 3);
       },
       "\n\x1b[61G\u2592\x1b[19b\n\r"},
  };
  RenderOptions options = TerminalRenderOptions(kDefaultAttribute);
  options.repeat_glyphs = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalImage shown;
    RenderFirstPicture(shown, options);
    Frame next = shown.frame;
    c.change(next);
    EXPECT_EQ(Visible(Render(shown, next, options)), Visible(c.expected));
    ExpectImageShows(shown, next);
  }
}

TEST(Renderer, PenCarriesOverToTheNextFrame) {
  TerminalImage shown = BlankImage();
  Frame next = shown.frame;
  Put(next, 1, 2, 'A', 0x0F);
  CursorAt(next, 2, 2);
  Render(shown, next, RenderOptions{});
  EXPECT_EQ(shown.pen, 0x0F);
  Put(next, 2, 2, 'B', 0x0F);
  CursorAt(next, 3, 2);
  EXPECT_EQ(Visible(Render(shown, next, RenderOptions{})), "B");
}

TEST(Renderer, FirstPictureResetsClearsAndHomes) {
  TerminalImage shown;
  shown.pen = 0x1E;
  shown.frame.at(3, 3).code = 'x';
  const RenderOptions options{0x17};
  EXPECT_EQ(Visible(RenderFirstPicture(shown, options)), "\\e[0m\\e[2J\\e[H");
  EXPECT_EQ(shown.frame, BlankFrame(0x17));
  EXPECT_EQ(shown.pen, 0x17);
}

struct SgrCase {
  std::uint8_t startup;
  std::uint8_t attribute;
  const char* expected;
};

TEST(Renderer, AttributesMapToSgr) {
  const SgrCase cases[] = {
      {0x07, 0x07, "\\e[0m"},       {0x07, 0x0F, "\\e[0;1m"},  {0x07, 0x04, "\\e[0;31m"},
      {0x07, 0x01, "\\e[0;34m"},    {0x07, 0x06, "\\e[0;33m"}, {0x07, 0x1E, "\\e[0;1;33;44m"},
      {0x07, 0x70, "\\e[0;30;47m"}, {0x07, 0x87, "\\e[0;5m"},  {0x17, 0x17, "\\e[0m"},
      {0x17, 0x1F, "\\e[0;1m"},     {0x17, 0x07, "\\e[0;40m"}, {0x17, 0x12, "\\e[0;32m"},
  };
  for (const SgrCase& c : cases) {
    EXPECT_EQ(Visible(SelectGraphicRendition(c.attribute, RenderOptions{c.startup})), c.expected)
        << "startup " << int{c.startup} << " attribute " << int{c.attribute};
  }
}

// Moves and pen changes from where the last frame left them: each case starts from a
// blank screen whose cursor and pen the setup leaves where the case needs them.
struct AfterFrameCase {
  const char* name;
  std::function<void(Frame&)> before;  // what the terminal shows first
  std::function<void(Frame&)> change;  // then this is made of it
  std::string expected;
};

void PrintTo(const AfterFrameCase& c, std::ostream* os) { *os << c.name; }

class RenderAfterAFrame : public ::testing::TestWithParam<AfterFrameCase> {};

TEST_P(RenderAfterAFrame, SendsTheShortestBytes) {
  const RenderOptions options = TerminalRenderOptions(kDefaultAttribute);
  TerminalImage shown;
  RenderFirstPicture(shown, options);
  Frame next = shown.frame;
  GetParam().before(next);
  Render(shown, next, options);
  GetParam().change(next);
  EXPECT_EQ(Visible(Render(shown, next, options)), Visible(GetParam().expected));
  ExpectImageShows(shown, next);
}

const AfterFrameCase kAfterFrameCases[] = {
    {"SidesOfTwoRowsGoDownOneSideAndUpTheOther", [](Frame&) {},
     [](Frame& f) {
       // Along the rows each side costs a move across (`ESC[79G`); down the left side and
       // up the right (RI, `ESC M`) only one does.
       for (int row = 2; row <= 3; ++row) Put(f, 1, row, 0xB1), Put(f, 79, row, 0xB1);
       CursorAt(f, 1, 1);
     },
     "\n\u2592\n\r\u2592\x1b[79G\u2592\x1bM\b\u2592\x1b[H"},
    {"RowsOfAFewChangesGoInTheShortestOrder", [](Frame& f) { CursorAt(f, 1, 15); },
     [](Frame& f) {
       Put(f, 9, 1, 'a');
       Put(f, 19, 5, 'b');
       Put(f, 10, 6, 'c');
       CursorAt(f, 11, 6);
     },
     "\x1b[5;19Hb\x1b[;9Ha\x1b[5Bc"},
    {"OneRowUpIsAReverseIndex", [](Frame& f) { CursorAt(f, 10, 5); },
     [](Frame& f) {
       Put(f, 10, 4, 'x');
       CursorAt(f, 11, 4);
     },
     "\x1bMx"},
    {"FirstColumnRowsBelowIsCnl", [](Frame& f) { CursorAt(f, 30, 8); },
     [](Frame& f) {
       Put(f, 1, 13, 'x');
       CursorAt(f, 2, 13);
     },
     "\x1b[5Ex"},
    {"BackToTheRowStartRewritesTheCellsBefore", [](Frame& f) { CursorAt(f, 30, 3); },
     [](Frame& f) {
       Put(f, 2, 4, 'x');
       CursorAt(f, 3, 4);
     },
     "\n\r x"},
    {"BarTickIsABackspaceAndTheGlyph",
     [](Frame& f) {
       Put(f, 40, 24, '|');
       CursorAt(f, 41, 24);
     },
     [](Frame& f) { Put(f, 40, 24, '/'); }, "\b/"},
    {"ColumnOnTheSameRowIsCha", [](Frame& f) { CursorAt(f, 1, 3); },
     [](Frame& f) {
       Put(f, 40, 3, 'x');
       CursorAt(f, 41, 3);
     },
     "\x1b[40Gx"},
    {"NextRowSameColumnIsALineFeed", [](Frame& f) { CursorAt(f, 10, 3); },
     [](Frame& f) {
       Put(f, 10, 4, 'x');
       CursorAt(f, 11, 4);
     },
     "\nx"},
    {"StartOfTheNextRowIsCarriageReturnLineFeed", [](Frame& f) { CursorAt(f, 50, 3); },
     [](Frame& f) {
       Put(f, 1, 4, 'x');
       CursorAt(f, 2, 4);
     },
     "\n\rx"},
    {"CupOnTheFirstRowLeavesTheRowOut", [](Frame& f) { CursorAt(f, 1, 5); },
     [](Frame& f) {
       Put(f, 50, 1, 'x');
       CursorAt(f, 51, 1);
     },
     "\x1b[;50Hx"},
    {"FarAwayIsCup", [](Frame&) {},
     [](Frame& f) {
       Put(f, 70, 20, 'x');
       CursorAt(f, 71, 20);
     },
     "\x1b[20;70Hx"},
    {"GlyphsBeyondAsciiNeedNoMoveAfterThem", [](Frame& f) { CursorAt(f, 5, 3); },
     [](Frame& f) {
       Put(f, 5, 3, 0xB1);
       Put(f, 6, 3, 0xB1);
       Put(f, 7, 3, 'A');
       CursorAt(f, 8, 3);
     },
     "\u2592\u2592A"},
    {"BrightAddsOneAndDimResetsShort", [](Frame& f) { CursorAt(f, 1, 2); },
     [](Frame& f) {
       Put(f, 1, 2, 'A', 0x0F);
       Put(f, 2, 2, 'B');
       CursorAt(f, 3, 2);
     },
     "\x1b[1mA\x1b[mB"},
    {"ColourChangeKeepsIntensity",
     [](Frame& f) {
       Put(f, 1, 2, 'A', 0x0F);
       CursorAt(f, 2, 2);
     },
     [](Frame& f) {
       Put(f, 2, 2, 'B', 0x0E);
       CursorAt(f, 3, 2);
     },
     "\x1b[33mB"},
    {"UnknownColumnAfterTheLastOneIsFoundAgain",
     [](Frame& f) {
       Put(f, 80, 5, 'z');
       CursorAt(f, 80, 5);
     },
     [](Frame& f) {
       Put(f, 80, 5, 'y');
       Put(f, 3, 6, 'x');
       CursorAt(f, 4, 6);
     },
     "y\n\r  x"},
    {"RestOfARowIsErasedToItsEnd",
     [](Frame& f) {
       for (int c = 5; c <= 30; ++c) Put(f, c, 3, 'x');
       Put(f, 1, 25, 'z');
       CursorAt(f, 31, 3);
     },
     [](Frame& f) {
       for (int c = 5; c <= 30; ++c) Put(f, c, 3, ' ');
       CursorAt(f, 5, 3);
     },
     "\x1b[5G\x1b[K"},
    {"RestOfTheScreenIsErasedAtOnce",
     [](Frame& f) {
       for (int r = 3; r <= 20; ++r) Put(f, 1, r, 'x'), Put(f, 70, r, 'y');
       CursorAt(f, 1, 3);
     },
     [](Frame& f) {
       for (int r = 3; r <= 20; ++r) Put(f, 1, r, ' '), Put(f, 70, r, ' ');
     },
     "\x1b[J"},
    {"EraseBelowStartsAtTheBlankColumnThatIsNearer",
     [](Frame& f) {
       for (int r = 9; r <= 12; ++r) {
         for (int c = 3; c <= 40; ++c) Put(f, c, r, 'x');
       }
       CursorAt(f, 30, 5);
     },
     [](Frame& f) {
       for (int r = 9; r <= 12; ++r) {
         for (int c = 3; c <= 40; ++c) Put(f, c, r, ' ');
       }
       CursorAt(f, 1, 9);
     },
     "\x1b[9H\x1b[J"},
    {"StretchInsideARowIsErasedByCount",
     [](Frame& f) {
       for (int c = 10; c <= 40; ++c) Put(f, c, 4, 'x');
       Put(f, 60, 4, 'y');
       CursorAt(f, 10, 4);
     },
     [](Frame& f) {
       for (int c = 10; c <= 40; ++c) Put(f, c, 4, ' ');
     },
     "\x1b[31X"},
    {"ShortStretchIsWrittenAsBlanks",
     [](Frame& f) {
       for (int c = 10; c <= 12; ++c) Put(f, c, 4, 'x');
       Put(f, 60, 4, 'y');
       CursorAt(f, 10, 4);
     },
     [](Frame& f) {
       for (int c = 10; c <= 12; ++c) Put(f, c, 4, ' ');
       CursorAt(f, 13, 4);
     },
     "   "},
    {"TextTakenAwayBehindTheCursorIsErasedByCount",
     [](Frame& f) {
       for (int c = 10; c <= 12; ++c) Put(f, c, 4, 'x');
       Put(f, 60, 4, 'y');
       CursorAt(f, 13, 4);
     },
     [](Frame& f) {
       for (int c = 10; c <= 12; ++c) Put(f, c, 4, ' ');
       CursorAt(f, 10, 4);
     },
     "\b\b\b\x1b[3X"},
    {"ScreenMostlyGoneIsClearedAndDrawnAfresh",
     [](Frame& f) {
       for (Cell& cell : f.cells) cell = Cell{'x', 0x0F};
       CursorAt(f, 1, 1);
     },
     [](Frame& f) {
       f = BlankFrame(kDefaultAttribute);
       Put(f, 1, 1, 'a');
       Put(f, 79, 25, 'b');
       CursorAt(f, 80, 25);
     },
     "\x1b[m\x1b[2Ja\x1b[25;79Hb"},
    {"EraseIsSentInTheDefaultPen",
     [](Frame& f) {
       for (int c = 1; c <= 20; ++c) Put(f, c, 3, 'x', 0x0F);
       Put(f, 1, 25, 'z', 0x0F);
       CursorAt(f, 21, 3);
     },
     [](Frame& f) {
       for (int c = 1; c <= 20; ++c) Put(f, c, 3, ' ');
       CursorAt(f, 1, 3);
     },
     "\r\x1b[m\x1b[K"},
    {"BlanksThatOnlyTurnBrightSendNothing", [](Frame&) {},
     [](Frame& f) {
       for (int c = 1; c <= kColumns; ++c) Put(f, c, 5, ' ', 0x0F);
       Put(f, 7, 6, ' ', 0x01);
     },
     ""},
    {"GapOfBlanksIsRewrittenInAnyPenOfTheirBackground", [](Frame& f) { CursorAt(f, 5, 3); },
     [](Frame& f) {
       Put(f, 5, 3, 'A', 0x0F);
       Put(f, 8, 3, 'B', 0x0F);
       CursorAt(f, 9, 3);
     },
     "\x1b[1mA  B"},
    {"GapIsRewrittenAfterAPenChangeWhenShorter",
     [](Frame& f) {
       Put(f, 6, 3, 'a');
       Put(f, 7, 3, 'b');
       CursorAt(f, 5, 3);
     },
     [](Frame& f) {
       Put(f, 5, 3, 'x', 0x0F);
       Put(f, 8, 3, 'y');
       CursorAt(f, 9, 3);
     },
     "\x1b[1mx\x1b[maby"},
    {"BrightBoxGoesRoundThenTheDimText", [](Frame&) {},
     [](Frame& f) {
       // A menu: a bright box, a bright hot key beside its left side and dim text after.
       // The bright cells go first, round the box: its top, down its left side with the hot
       // keys (but the first, which the way back takes), its bottom and up its right side.
       // Each line's text is then a move and the text, where drawn along with the rest it
       // takes two pen changes and a move.
       for (int c = 1; c <= 20; ++c) Put(f, c, 1, 0xB1, 0x0F), Put(f, c, 6, 0xB1, 0x0F);
       for (int row = 2; row <= 5; ++row) {
         Put(f, 1, row, 0xB1, 0x0F);
         Put(f, 2, row, static_cast<std::uint8_t>('A' + row), 0x0F);
         for (int c = 3; c <= 7; ++c) Put(f, c, row, 'x');
         Put(f, 20, row, 0xB1, 0x0F);
       }
       CursorAt(f, 1, 1);
     },
     "\x1b[1m"
     "\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592"
     "\u2592\u2592\u2592\u2592\u2592"
     "\n\n\r\u2592D\n\r\u2592E\n\r\u2592F\n\r"
     "\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592\u2592"
     "\u2592\u2592\u2592\u2592\u2592"
     "\x1bM\b\u2592\x1bM\b\u2592\x1bM\b\u2592\x1bM\b\u2592\r\u2592C"
     "\x1b[mxxxxx\n\x1b[3Gxxxxx\n\x1b[3Gxxxxx\n\x1b[3Gxxxxx\x1b[H"},
    {"DimPassWritesOverHotKeysAndBrightPassTakesTheSpaceBetweenItsWords",
     [](Frame& f) {
       for (int row = 1; row <= 4; ++row) {
         for (int c = 1; c <= 9; ++c) Put(f, c, row, 'x');
       }
     },
     [](Frame& f) {
       // A menu whose hot keys sit inside their words, under a bright title of two words
       // over the old one's letters. The dim pass writes each hot key for a byte rather
       // than step over it (`ESC[C`, three) and the bright pass draws it again; that pass
       // also draws the space between the title's words, which the dim pass leaves to it
       // (70 bytes before, where each hot key took two pen changes).
       const char* title = "Abc Def";
       for (int c = 1; c <= 7; ++c) Put(f, c + 1, 1, static_cast<std::uint8_t>(title[c - 1]), 0x0F);
       Put(f, 1, 1, ' '), Put(f, 9, 1, ' ');
       for (int row = 2; row <= 4; ++row) {
         for (int c = 1; c <= 9; ++c) Put(f, c, row, static_cast<std::uint8_t>('k' + row));
         Put(f, 3, row, static_cast<std::uint8_t>('K' + row), 0x0F);
       }
       CursorAt(f, 1, 1);
     },
     "\x1b[K\nmmMmmmmmm\n\rnnNnnnnnn\n\rooOoooooo"
     "\x1b[;2H\x1b[1mAbc Def\n\x1b[3GM\n\bN\n\bO\x1b[H"},
    {"LabelsAndBrightNumbersTakeAPassEach", [](Frame&) {},
     [](Frame& f) {
       // "a: 123  b: 123  ..." as a listing has them: a pen change either side of each
       // number costs more than a move over it in each pass. The bright pass starts at the
       // number a blank from the cursor and comes back for the first: three bytes less than
       // going back to the first and then over to every other number.
       for (int entry = 0; entry < 5; ++entry) {
         const int c = 1 + entry * 9;
         Put(f, c, 1, static_cast<std::uint8_t>('a' + entry));
         Put(f, c + 1, 1, ':');
         for (int d = 0; d < 3; ++d) Put(f, c + 3 + d, 1, static_cast<std::uint8_t>('1' + d), 0x0F);
       }
       CursorAt(f, 1, 2);
     },
     "a:\x1b[7Cb:\x1b[7Cc:\x1b[7Cd:\x1b[7Ce: "
     "\x1b[1m123\x1b[4G123\x1b[6C123\x1b[6C123\x1b[6C123\n\r"},
};

INSTANTIATE_TEST_SUITE_P(Renderer, RenderAfterAFrame, ::testing::ValuesIn(kAfterFrameCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Where the terminal draws glyphs beyond ASCII two cells wide, the cell after one is
// reached by an absolute move however near it is, so the row stays aligned.
TEST(Renderer, AfterAWideGlyphTheNextCellIsReachedAbsolutely) {
  RenderOptions options = TerminalRenderOptions(kDefaultAttribute);
  options.wide_glyphs = true;
  TerminalImage shown;
  RenderFirstPicture(shown, options);
  Frame next = shown.frame;
  CursorAt(next, 5, 3);
  Render(shown, next, options);
  Put(next, 5, 3, 0xB1);
  Put(next, 6, 3, 0xB1);
  Put(next, 7, 3, 'A');
  Put(next, 8, 3, 'B');
  CursorAt(next, 9, 3);
  EXPECT_EQ(Visible(Render(shown, next, options)), Visible("\u2592\x1b[6G\u2592\x1b[7GAB"));
}

// Synchronized output: only an update of more than one run and of at least
// kSynchronizedOutputAtLeast bytes is wrapped, and the wrapping adds nothing else.
struct SyncCase {
  const char* name;
  std::function<void(Frame&)> change;
  bool wrapped;
};

TEST(Renderer, SynchronizedOutputWrapsOnlyLargeUpdatesOfMoreThanOneRun) {
  const SyncCase cases[] = {
      {"nothing changed", [](Frame&) {}, false},
      {"cursor alone", [](Frame& f) { CursorAt(f, 9, 9); }, false},
      {"one cell", [](Frame& f) { Put(f, 5, 5, 'a'); }, false},
      {"one run of text",
       [](Frame& f) {
         for (int c = 5; c < 25; ++c) Put(f, c, 5, 'a');
       },
       false},
      {"a short gap rewritten", [](Frame& f) { Put(f, 5, 5, 'a'), Put(f, 7, 5, 'b'); }, false},
      {"two places on one row", [](Frame& f) { Put(f, 5, 5, 'a'), Put(f, 60, 5, 'b'); }, false},
      {"two rows", [](Frame& f) { Put(f, 5, 5, 'a'), Put(f, 5, 6, 'b'); }, false},
      {"every row, short of the size",
       [](Frame& f) {
         for (int r = 1; r <= kRows; ++r) {
           for (int c = 1; c <= 20; ++c) Put(f, c, r, 0xB1, 0x0F);
         }
       },
       false},
      {"every row, past the size",
       [](Frame& f) {
         for (int r = 1; r <= kRows; ++r) {
           for (int c = 1; c <= 40; ++c) Put(f, c, r, 0xB1, 0x0F);
         }
       },
       true},
      {"whole screen",
       [](Frame& f) {
         for (Cell& cell : f.cells) cell = Cell{0xB1, 0x0F};
       },
       true},
  };
  for (const SyncCase& c : cases) {
    RenderOptions bare = TerminalRenderOptions(kDefaultAttribute);
    RenderOptions synced = bare;
    synced.synchronized_output = true;
    TerminalImage shown_bare = BlankImage();
    TerminalImage shown_synced = BlankImage();
    Frame next = shown_bare.frame;
    c.change(next);
    const std::string plain = Render(shown_bare, next, bare);
    const std::string sent = Render(shown_synced, next, synced);
    const std::string expected =
        c.wrapped ? kBeginSynchronizedUpdate + plain + kEndSynchronizedUpdate : plain;
    EXPECT_EQ(Visible(sent), Visible(expected)) << c.name;
    EXPECT_EQ(c.wrapped, plain.size() >= kSynchronizedOutputAtLeast) << c.name;
  }
}

// Splits renderer output into its escape sequences and its text, failing on any control
// character that is not the start of a CSI sequence.
struct SplitOutput {
  std::vector<std::string> sequences;
  std::u32string text;
};

SplitOutput Split(const std::string& bytes) {
  SplitOutput out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead == 0x1b) {
      std::size_t end = i + 1;
      EXPECT_LT(end, bytes.size());
      EXPECT_EQ(bytes[end], '[');
      ++end;
      while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) ||
                                    bytes[end] == ';' || bytes[end] == '?')) {
        ++end;
      }
      EXPECT_LT(end, bytes.size());
      out.sequences.push_back(bytes.substr(i, end + 1 - i));
      i = end + 1;
      continue;
    }
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes.at(i + k));
      EXPECT_EQ(next & 0xC0, 0x80) << "broken UTF-8 at byte " << i;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.text += cp;
    i += extra + 1;
  }
  return out;
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

TEST(Renderer, EveryCodeComesOutAsItsGlyphAndNeverAsAControl) {
  for (int code = 0; code < 256; ++code) {
    TerminalImage shown = BlankImage();
    // A row of text that stays, so that no code is shorter sent as a cleared screen.
    for (int c = 1; c <= kColumns; ++c) shown.frame.at(c, 1).code = 'z';
    shown.frame.at(10, 5).code = code == 'x' ? 'y' : 'x';  // so that every code is a change
    Frame next = shown.frame;
    next.at(10, 5).code = static_cast<std::uint8_t>(code);
    const SplitOutput out = Split(Render(shown, next, RenderOptions{}));
    if (kCp437ToUnicode[code] == U' ' && out.text.empty()) continue;  // erased instead
    ASSERT_EQ(out.text.size(), 1u) << "code " << code;
    EXPECT_EQ(out.text[0], kCp437ToUnicode[code]) << "code " << code;
    EXPECT_FALSE(IsControl(out.text[0])) << "code " << code;
  }
}

using test_support::VtermScreen;

// Random pictures, mostly small changes to the one before, as a program makes them.
class FrameMaker {
 public:
  FrameMaker(std::uint32_t seed, std::uint8_t startup) : random_(seed), startup_(startup) {}

  Frame Next(Frame frame) {
    const int kind = Below(10);
    const int changes = kind == 0  ? 0
                        : kind < 6 ? 1 + Below(5)
                        : kind < 9 ? Below(200)
                                   : kColumns * kRows;
    for (int i = 0; i < changes; ++i) {
      frame.cells[Below(kColumns * kRows)] = Cell{Code(), Attribute()};
    }
    if (Below(3) == 0) {
      // A run of text, as WriteText leaves it.
      const int row = 1 + Below(kRows);
      const int start = 1 + Below(kColumns);
      const std::uint8_t attribute = Attribute();
      for (int c = start; c <= std::min(kColumns, start + Below(30)); ++c) {
        frame.at(c, row) = Cell{Code(), attribute};
      }
    }
    if (Below(4) == 0) Box(frame);
    if (Below(3) == 0) Blank(frame);
    if (Below(2) == 0) {
      frame.cursor_column = 1 + Below(kColumns);
      frame.cursor_row = 1 + Below(kRows);
    }
    return frame;
  }

 private:
  // Blanks as a cleared screen, window or line leaves them: from a cell to the end of its
  // row, to the end of the screen, or a stretch; sometimes bright or in another foreground,
  // which no one can see on a blank.
  void Blank(Frame& frame) {
    const int start = Below(kColumns * kRows);
    const int kind = Below(3);
    const int end = kind == 0   ? kColumns * kRows
                    : kind == 1 ? (start / kColumns + 1) * kColumns
                                : std::min(kColumns * kRows, start + 1 + Below(40));
    const int pick = Below(4);
    const auto attribute = static_cast<std::uint8_t>(pick < 2    ? startup_
                                                     : pick == 2 ? (startup_ & 0x70) | Below(16)
                                                                 : Below(256));
    for (int i = start; i < end; ++i) frame.cells[i] = Cell{' ', attribute};
  }

  // A window's frame: its sides are glyphs alone in their rows, one above the other.
  void Box(Frame& frame) {
    const int left = 1 + Below(kColumns - 2);
    const int right = left + 2 + Below(kColumns - left - 1);
    const int top = 1 + Below(kRows - 2);
    const int bottom = top + 2 + Below(kRows - top - 1);
    const std::uint8_t attribute = Attribute();
    const std::uint8_t side = Below(2) == 0 ? 0xB1 : Code();
    for (int row = top; row <= bottom; ++row) {
      const bool edge = row == top || row == bottom;
      for (int c = left; c <= right; ++c) {
        if (edge || c == left || c == right) {
          frame.at(c, row) = Cell{side, attribute};
        } else if (Below(2) == 0) {
          frame.at(c, row) = Cell{' ', attribute};
        }
      }
    }
  }

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::uint8_t Code() {
    // Half plain ASCII letters, half any code at all.
    return static_cast<std::uint8_t>(Below(2) == 0 ? 'a' + Below(26) : Below(256));
  }
  std::uint8_t Attribute() {
    const int pick = Below(8);
    if (pick < 3) return startup_;
    if (pick < 6) return startup_ | kIntensityBit;
    return static_cast<std::uint8_t>(Below(256));
  }

  std::mt19937 random_;
  std::uint8_t startup_;
};

// Feeds 300 random frames through the renderer into libvterm, comparing every picture.
void ExpectTerminalShowsEveryFrame(const RenderOptions& options, std::uint32_t seed) {
  VtermScreen vt;
  TerminalImage shown;
  vt.Feed("\x1b[?7l" + RenderFirstPicture(shown, options));
  FrameMaker maker(seed, options.startup_attribute);
  Frame frame = shown.frame;
  for (int step = 0; step < 300; ++step) {
    frame = maker.Next(frame);
    vt.Feed(Render(shown, frame, options));
    ASSERT_TRUE(test_support::VtermShows(vt, frame, options.startup_attribute)) << "step " << step;
  }
}

class RendererOnVterm : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(RendererOnVterm, TerminalShowsEveryFrame) {
  ExpectTerminalShowsEveryFrame(RenderOptions{GetParam()}, 20240613u + GetParam());
}

// Synchronized output's marks around a frame change nothing of what it draws.
TEST_P(RendererOnVterm, TerminalShowsEveryFrameInsideSynchronizedUpdates) {
  RenderOptions options = TerminalRenderOptions(GetParam());
  options.synchronized_output = true;
  ExpectTerminalShowsEveryFrame(options, 777u + GetParam());
}

// The same, on a terminal that has said it draws some glyphs two cells wide.
TEST_P(RendererOnVterm, TerminalShowsEveryFrameWithAbsoluteMovesAfterWideGlyphs) {
  RenderOptions options = TerminalRenderOptions(GetParam());
  options.wide_glyphs = true;
  ExpectTerminalShowsEveryFrame(options, 4242u + GetParam());
}

// The same, on a terminal that has said it has REP: box edges and runs of one glyph are
// repeated, and what REP leaves must be what the frame shows.
TEST_P(RendererOnVterm, TerminalShowsEveryFrameWithRepeatedGlyphs) {
  RenderOptions options = TerminalRenderOptions(GetParam());
  options.repeat_glyphs = true;
  ExpectTerminalShowsEveryFrame(options, 9191u + GetParam());
}

// Grey on black; blue and reverse backgrounds; and a bright startup attribute, which SGR 0
// draws without bold.
INSTANTIATE_TEST_SUITE_P(Renderer, RendererOnVterm, ::testing::Values(0x07, 0x17, 0x70, 0x1E));

}  // namespace
}  // namespace console
