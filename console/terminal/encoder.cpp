#include "console/terminal/encoder.h"

#include "console/cp437.h"
#include "console/terminal/ascii_fallback.h"
#include "console/terminal/pen.h"

namespace console {

int Encoder::GlyphCost(std::uint8_t code) const {
  if (ascii_stand_ins_) return 1;
  const char32_t cp = kCp437ToUnicode[code];
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

void Encoder::Glyph(std::string& out, std::uint8_t code) const {
  if (ascii_stand_ins_) {
    out += AsciiStandIn(code);
  } else {
    AppendCp437AsUtf8(out, code);
  }
}

int Encoder::MoveCost(int from_column, int from_row, int column, int row) {
  if (from_column == column && from_row == row) return 0;
  return ShortestMoveLength(from_column, from_row, column, row);
}

Move Encoder::MoveTo(int from_column, int from_row, int column, int row) {
  return ShortestMove(from_column, from_row, column, row);
}

int Encoder::PenCost(std::uint8_t from, std::uint8_t to) const {
  return static_cast<int>(ShortestSgr(from, to, startup_).size());
}

void Encoder::Pen(std::string& out, std::uint8_t from, std::uint8_t to) const {
  out += ShortestSgr(from, to, startup_);
}

int Encoder::EraseCost(const Erase& erase) {
  switch (erase.kind) {
    case Erase::Kind::kCharacters:
      return CsiLength(erase.count);
    case Erase::Kind::kLine:
    case Erase::Kind::kBelow:
      return 3;
    case Erase::Kind::kScreen:
      return 4;
    case Erase::Kind::kNone:
      break;
  }
  return 0;
}

void Encoder::Send(std::string& out, const Erase& erase) {
  switch (erase.kind) {
    case Erase::Kind::kCharacters:
      out += Csi(erase.count, 'X');
      return;
    case Erase::Kind::kLine:
      out += "\x1b[K";
      return;
    case Erase::Kind::kBelow:
      out += "\x1b[J";
      return;
    case Erase::Kind::kScreen:
      out += "\x1b[2J";
      return;
    case Erase::Kind::kNone:
      return;
  }
}

int Encoder::RepeatCost(int count) { return CsiLength(count); }

void Encoder::Repeat(std::string& out, int count) { out += Csi(count, 'b'); }

}  // namespace console
