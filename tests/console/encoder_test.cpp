/*
 * Holds the encoder to two promises: the exact bytes it sends for each operation, and a cost equal
 * to the number of those bytes. A table pairs a writer and a cost function with the expected text,
 * and the first test runs both sides of each row. The second test knows no expected bytes; it
 * sweeps moves, pens, glyphs and counts and compares each cost with what the writer really
 * appended. A change to a writer therefore needs its cost changed with it, and a new table row
 * when the bytes differ.
 */
#include "console/terminal/encoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "console/frame.h"

namespace console {
namespace {

// Spells the escape byte as the two characters \e, so that a failed comparison prints as text and
// does not drive the terminal showing it. Other control bytes, such as \r and \b, pass through
// unchanged.
std::string Visible(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) out += c == '\x1b' ? std::string("\\e") : std::string(1, c);
  return out;
}

// These two differ only in the second argument: with false 0xB1 goes out as the three bytes of
// U+2592, with true as the single byte "#".
const Encoder kUtf8(kDefaultAttribute, false);
const Encoder kAscii(kDefaultAttribute, true);

// One case per operation the terminal is told: its exact bytes, and its cost the same count.
struct OperationCase {
  const char* name;
  // Appends to the string it is given, while the cost takes no argument. A row must therefore bind
  // the same operands in both functions, or the two checks speak of different operations.
  std::function<void(std::string&)> write;
  std::function<int()> cost;
  std::string expected;
};

// Captures by value because the closure is stored in the table and runs long after these
// parameters are gone.
std::function<void(std::string&)> Moving(int from_column, int from_row, int column, int row) {
  return
      [=](std::string& out) { out += Encoder::MoveTo(from_column, from_row, column, row).bytes; };
}
std::function<int()> MoveCosting(int from_column, int from_row, int column, int row) {
  return [=] { return Encoder::MoveCost(from_column, from_row, column, row); };
}

// Takes the four numbers once and hands them to both closures. Columns come before rows here, but
// the cursor sequence puts the row first: a move to column 70, row 20 is ESC [20;70H.
#define MOVE(name, fc, fr, c, r, bytes) \
  { name, Moving(fc, fr, c, r), MoveCosting(fc, fr, c, r), bytes }
// The kind and count are pasted into lambdas that capture nothing, so both have to be constants.
#define ERASE(name, kind, n, bytes)                               \
  {                                                               \
    name,                                                         \
        [](std::string& out) {                                    \
          Encoder::Send(out, Erase{Erase::Kind::kind, n});        \
        },                                                        \
        [] {                                                      \
          return Encoder::EraseCost(Erase{Erase::Kind::kind, n}); \
        },                                                        \
        bytes                                                     \
  }

// The move rows also show which form wins on length. From column 13 to 10, three backspaces beat
// the four bytes of ESC [3D; from 60 to 55, five backspaces lose to ESC [5D.
const OperationCase kOperations[] = {
    {"ascii glyph", [](std::string& out) { kUtf8.Glyph(out, 'A'); },
     [] { return kUtf8.GlyphCost('A'); }, "A"},
    {"two-byte glyph", [](std::string& out) { kUtf8.Glyph(out, 0x82); },
     [] { return kUtf8.GlyphCost(0x82); }, "\u00e9"},
    {"three-byte glyph", [](std::string& out) { kUtf8.Glyph(out, 0xB1); },
     [] { return kUtf8.GlyphCost(0xB1); }, "\u2592"},
    {"ascii stand-in", [](std::string& out) { kAscii.Glyph(out, 0xB1); },
     [] { return kAscii.GlyphCost(0xB1); }, "#"},
    MOVE("cup", 1, 1, 70, 20, "\x1b[20;70H"),
    MOVE("cup home", 40, 20, 1, 1, "\x1b[H"),
    MOVE("cup on the first row", 1, 5, 50, 1, "\x1b[;50H"),
    MOVE("cha", 1, 3, 40, 3, "\x1b[40G"),
    MOVE("cr", 30, 3, 1, 3, "\r"),
    MOVE("cr lf", 50, 3, 1, 4, "\n\r"),
    MOVE("cnl", 30, 8, 1, 13, "\x1b[5E"),
    MOVE("cpl", 30, 14, 1, 12, "\x1b[2F"),
    MOVE("bs", 13, 4, 10, 4, "\b\b\b"),
    MOVE("cub", 60, 4, 55, 4, "\x1b[5D"),
    MOVE("cuf", 50, 4, 55, 4, "\x1b[5C"),
    MOVE("lf", 10, 3, 10, 4, "\n"),
    MOVE("cud", 10, 3, 10, 9, "\x1b[6B"),
    MOVE("ri", 10, 5, 10, 4, "\x1bM"),
    MOVE("cuu", 10, 9, 10, 3, "\x1b[6A"),
    MOVE("from an unknown column", 0, 5, 3, 5, "\x1b[3G"),
    {"sgr from the pen", [](std::string& out) { kUtf8.Pen(out, 0x0F, 0x0E); },
     [] { return kUtf8.PenCost(0x0F, 0x0E); }, "\x1b[33m"},
    {"sgr from reset", [](std::string& out) { kUtf8.Pen(out, 0x1E, 0x0F); },
     [] { return kUtf8.PenCost(0x1E, 0x0F); }, "\x1b[;1m"},
    {"sgr 0", [](std::string& out) { kUtf8.Pen(out, 0x0F, kDefaultAttribute); },
     [] { return kUtf8.PenCost(0x0F, kDefaultAttribute); }, "\x1b[m"},
    {"no sgr for the same pen", [](std::string& out) { kUtf8.Pen(out, 0x0F, 0x0F); },
     [] { return kUtf8.PenCost(0x0F, 0x0F); }, ""},
    ERASE("ech", kCharacters, 31, "\x1b[31X"),
    ERASE("ech of one", kCharacters, 1, "\x1b[X"),
    ERASE("el", kLine, 0, "\x1b[K"),
    ERASE("ed below", kBelow, 0, "\x1b[J"),
    ERASE("ed whole screen", kScreen, 0, "\x1b[2J"),
    ERASE("no erase", kNone, 0, ""),
    {"rep", [](std::string& out) { Encoder::Repeat(out, 18); },
     [] { return Encoder::RepeatCost(18); }, "\x1b[18b"},
    {"rep of one", [](std::string& out) { Encoder::Repeat(out, 1); },
     [] { return Encoder::RepeatCost(1); }, "\x1b[b"},
};

TEST(Encoder, EachOperationSendsTheseBytesAndCostsAsMany) {
  for (const OperationCase& c : kOperations) {
    SCOPED_TRACE(c.name);
    std::string out;
    c.write(out);
    EXPECT_EQ(Visible(out), Visible(c.expected));
    // Measured against what was written, not against the expected text, so a wrong sequence with a
    // matching cost fails only the check above.
    EXPECT_EQ(c.cost(), static_cast<int>(out.size()));
  }
}

// The painter weighs ways by their costs alone: each must be its writer's bytes, for every
// move from a known or unknown column, every pen change and every glyph.
TEST(Encoder, CostsAreTheWritersBytes) {
  // Column 0 is the unknown one. The starts lie on both sides of 9 and 10, where a parameter gains
  // a digit.
  for (const int from_column : {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 40, 79, 80}) {
    for (const int from_row : {1, 2, 3, 4, 5, 10, 12, 24, 25}) {
      for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
          ASSERT_EQ(ShortestMoveLength(from_column, from_row, column, row),
                    static_cast<int>(ShortestMove(from_column, from_row, column, row).bytes.size()))
              << "from " << from_column << "," << from_row << " to " << column << "," << row;
          // Only MoveTo and MoveCost skip the move to where the cursor already is; the
          // shortest-move check above still covers it. An unknown start is never skipped, as
          // target columns begin at 1.
          if (from_column == column && from_row == row) continue;
          ASSERT_EQ(
              Encoder::MoveCost(from_column, from_row, column, row),
              static_cast<int>(Encoder::MoveTo(from_column, from_row, column, row).bytes.size()))
              << "from " << from_column << "," << from_row << " to " << column << "," << row;
        }
      }
    }
  }
  for (const int startup : {0x07, 0x17, 0x70, 0x1E}) {
    const Encoder encoder(static_cast<std::uint8_t>(startup), false);
    // The counters are int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int from = 0; from < 256; ++from) {
      for (int to = 0; to < 256; ++to) {
        std::string out;
        encoder.Pen(out, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to));
        ASSERT_EQ(encoder.PenCost(static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to)),
                  static_cast<int>(out.size()));
      }
    }
  }
  for (const Encoder* encoder : {&kUtf8, &kAscii}) {
    for (int code = 0; code < 256; ++code) {
      std::string out;
      encoder->Glyph(out, static_cast<std::uint8_t>(code));
      ASSERT_EQ(encoder->GlyphCost(static_cast<std::uint8_t>(code)), static_cast<int>(out.size()));
    }
  }
  // Starts at 1, where the number is left out: one repeat is ESC [b, three bytes, while 18 repeats
  // take five.
  for (int n = 1; n <= kColumns; ++n) {
    std::string rep, ech;
    Encoder::Repeat(rep, n);
    Encoder::Send(ech, Erase{Erase::Kind::kCharacters, n});
    ASSERT_EQ(Encoder::RepeatCost(n), static_cast<int>(rep.size()));
    ASSERT_EQ(Encoder::EraseCost(Erase{Erase::Kind::kCharacters, n}), static_cast<int>(ech.size()));
  }
}

}  // namespace
}  // namespace console
