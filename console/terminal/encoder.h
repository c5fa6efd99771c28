// What a VT100-style terminal can be told, and what each thing costs: glyphs, cursor moves
// (console/terminal/cursor_move.h), pen changes (SGR, console/terminal/pen.h), erases (ECH,
// EL, ED) and REP. Each operation has a cost, the bytes it sends counted without sending
// them, and a writer that appends those bytes: the painter weighs one way against another
// by the costs and sends what it chose through the writers, so a cost is never out of step
// with its bytes. The costs are inline: the painter asks for them cell by cell.
#pragma once

#include <cstdint>
#include <string>

#include "console/cp437.h"
#include "console/terminal/ascii_fallback.h"
#include "console/terminal/cursor_move.h"
#include "console/terminal/pen.h"

namespace console {

// An erase in the current pen's background: ECH (ECMA-48 8.3.38) `count` cells from the
// cursor, EL (8.3.41) to the end of the line, ED (8.3.39) to the end of the screen or, as
// kScreen, the whole of it. None moves the cursor.
struct Erase {
  enum class Kind { kNone, kCharacters, kLine, kBelow, kScreen };
  Kind kind = Kind::kNone;
  int count = 0;  // cells, for ECH
};

class Encoder {
 public:
  // `startup` is the attribute SGR 0 draws in; with `ascii_stand_ins` every glyph goes out
  // as its printable ASCII stand-in (console/terminal/ascii_fallback.h), else as UTF-8.
  Encoder(std::uint8_t startup, bool ascii_stand_ins)
      : startup_(startup), ascii_stand_ins_(ascii_stand_ins) {}

  std::uint8_t startup() const { return startup_; }

  // A code page 437 glyph at the cursor, in the pen.
  int GlyphCost(std::uint8_t code) const {
    if (ascii_stand_ins_) return 1;
    const char32_t cp = kCp437ToUnicode[code];
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
  }
  void Glyph(std::string& out, std::uint8_t code) const {
    if (ascii_stand_ins_) {
      out += AsciiStandIn(code);
    } else {
      AppendCp437AsUtf8(out, code);
    }
  }

  // The shortest move from (from_column, from_row) to (column, row), a from_column of 0
  // being a column not known. Its cost is nothing where the cursor is there already.
  static int MoveCost(int from_column, int from_row, int column, int row) {
    if (from_column == column && from_row == row) return 0;
    return ShortestMoveLength(from_column, from_row, column, row);
  }
  static Move MoveTo(int from_column, int from_row, int column, int row) {
    return ShortestMove(from_column, from_row, column, row);
  }

  // The shortest SGR from pen `from` to `to`; nothing when they are the same.
  int PenCost(std::uint8_t from, std::uint8_t to) const {
    return static_cast<int>(ShortestSgr(from, to, startup_).size());
  }
  void Pen(std::string& out, std::uint8_t from, std::uint8_t to) const {
    out += ShortestSgr(from, to, startup_);
  }

  static int EraseCost(const Erase& erase);
  static void Send(std::string& out, const Erase& erase);

  // REP (ECMA-48 8.3.103): the last glyph sent, `count` times more.
  static int RepeatCost(int count) { return CsiLength(count); }
  static void Repeat(std::string& out, int count) { out += Csi(count, 'b'); }

 private:
  std::uint8_t startup_;
  bool ascii_stand_ins_;
};

}  // namespace console
