// Changes with a shortest way of sending them, for the renderer's tests: the renderer must
// send no more bytes than the way, and where the bench's byte bounds are built
// (renderer_fewest_test) no sequence of operations sends fewer. Each case starts from a blank
// screen in the default attribute, draws `before` over it and then the change.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "console/frame.h"
#include "console/terminal/renderer.h"

namespace console::renderer_cases {

struct PaintCase {
  const char* name;
  std::function<void(Frame&)> before;  // what the terminal shows first
  std::function<void(Frame&)> change;  // then this is made of it
  std::string way;                     // the bytes of one shortest way
};

inline void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }

inline void Put(Frame& f, int column, int row, std::uint8_t code, std::uint8_t attribute = 0x07) {
  f.at(column, row) = Cell{code, attribute};
}
inline void CursorAt(Frame& f, int column, int row) {
  f.cursor_column = column;
  f.cursor_row = row;
}

// The terminal as the case finds it (its first picture and `before` drawn), and the frame
// the change makes of it; `history` gets every byte sent for that.
inline TerminalImage Prepare(const PaintCase& c, const RenderOptions& options, Frame& next,
                             std::string& history) {
  TerminalImage shown;
  history = RenderFirstPicture(shown, options);
  next = shown.frame;
  c.before(next);
  history += Render(shown, next, options);
  c.change(next);
  return shown;
}

inline const std::vector<PaintCase>& ShortestWays() {
  static const std::vector<PaintCase> cases = {
      {"Unchanged", [](Frame&) {}, [](Frame&) {}, ""},
      {"OneCellCursorAfterIt", [](Frame&) {},
       [](Frame& f) {
         Put(f, 5, 3, 'A');
         CursorAt(f, 6, 3);
       },
       "\x1b[3;5HA"},
      {"OneCellCursorStaysHome", [](Frame&) {}, [](Frame& f) { Put(f, 5, 3, 'A'); },
       "\x1b[3;5HA\x1b[H"},
      {"CursorAloneMoved", [](Frame&) {}, [](Frame& f) { CursorAt(f, 10, 4); }, "\x1b[4;10H"},
      {"CursorToFirstColumn", [](Frame&) {}, [](Frame& f) { CursorAt(f, 1, 7); }, "\x1b[7H"},
      {"AdjacentCellsNeedOneMove", [](Frame&) {},
       [](Frame& f) {
         Put(f, 5, 3, 'A');
         Put(f, 6, 3, 'B');
         CursorAt(f, 7, 3);
       },
       "\x1b[3;5HAB"},
      {"ShortGapIsRewritten", [](Frame&) {},
       [](Frame& f) {
         Put(f, 5, 3, 'A');
         Put(f, 8, 3, 'B');
         CursorAt(f, 9, 3);
       },
       "\x1b[3;5HA  B"},
      {"LongGapIsJumped", [](Frame&) {},
       [](Frame& f) {
         Put(f, 5, 3, 'A');
         Put(f, 40, 3, 'B');
         CursorAt(f, 41, 3);
       },
       "\x1b[3;5HA\x1b[40GB"},
      {"GapInAnotherAttributeIsJumped", [](Frame&) {},
       [](Frame& f) {
         Put(f, 5, 3, 'A');
         Put(f, 6, 3, 'x', 0x0F);
         Put(f, 7, 3, 'B');
         CursorAt(f, 8, 3);
       },
       "\x1b[3;5HA\x1b[1mx\x1b[mB"},
      {"EachRowStartsWithAMove", [](Frame&) {},
       [](Frame& f) {
         Put(f, 80, 3, 'A');
         Put(f, 1, 4, 'B');
         CursorAt(f, 2, 4);
       },
       "\x1b[3;80HA\n\rB"},
      {"NonAsciiGlyphIsTrustedToTakeOneCell", [](Frame&) {},
       [](Frame& f) {
         Put(f, 5, 3, 0xB1);
         Put(f, 6, 3, 'A');
         CursorAt(f, 7, 3);
       },
       "\x1b[3;5H\u2592A"},
      {"BrightThenNormal", [](Frame&) {},
       [](Frame& f) {
         Put(f, 1, 2, 'A', 0x0F);
         Put(f, 2, 2, 'B');
         CursorAt(f, 3, 2);
       },
       "\n\x1b[1mA\x1b[mB"},
      {"PenIsKeptAcrossCellsOfOneAttribute", [](Frame&) {},
       [](Frame& f) {
         Put(f, 1, 2, 'A', 0x0F);
         Put(f, 2, 2, 'B', 0x0F);
         CursorAt(f, 3, 2);
       },
       "\n\x1b[1mAB"},
      {"ChangedBackgroundOfABlankIsSentInTheCheapestPen", [](Frame&) {},
       [](Frame& f) {
         Put(f, 30, 1, ' ', 0x70);
         CursorAt(f, 31, 1);
       },
       "\x1b[30G\x1b[47m "},
      {"ShortGapFromTheCursorIsRewritten", [](Frame&) {},
       [](Frame& f) {
         Put(f, 3, 1, 'A');
         CursorAt(f, 4, 1);
       },
       "  A"},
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
         for (int c = 1; c <= 7; ++c)
           Put(f, c + 1, 1, static_cast<std::uint8_t>(title[c - 1]), 0x0F);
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
           for (int d = 0; d < 3; ++d)
             Put(f, c + 3 + d, 1, static_cast<std::uint8_t>('1' + d), 0x0F);
         }
         CursorAt(f, 1, 2);
       },
       "a:\x1b[7Cb:\x1b[7Cc:\x1b[7Cd:\x1b[7Ce: "
       "\x1b[1m123\x1b[4G123\x1b[6C123\x1b[6C123\x1b[6C123\n\r"},
  };
  return cases;
}

}  // namespace console::renderer_cases
