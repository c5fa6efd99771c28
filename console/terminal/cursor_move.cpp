/*
 * Builds the bytes of a cursor move, or counts them without building a string. ShortestMove spells
 * out each candidate way and keeps the shortest; ShortestMoveLength takes the minimum over the
 * lengths of the same candidates. Each length function repeats the branches of its writer instead
 * of calling it, so a threshold or sequence changed in one has to change in the other, or the
 * count no longer matches the bytes.
 */
#include "console/terminal/cursor_move.h"

#include <algorithm>

namespace console {
namespace {

int Digits(int n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

int CursorPositionLength(int column, int row) {
  if (column == 1 && row == 1) return 3;
  if (column == 1) return 3 + Digits(row);
  // The row is left out but its semicolon stays: column 50 is `ESC[;50H`, 4 + 2 = 6 bytes.
  if (row == 1) return 4 + Digits(column);
  return 4 + Digits(row) + Digits(column);
}

int VerticalStepLength(int from_row, int to_row) {
  if (to_row > from_row)
    return to_row - from_row <= 3 ? to_row - from_row : CsiLength(to_row - from_row);
  if (to_row == from_row) return 0;
  return from_row - to_row == 1 ? 2 : CsiLength(from_row - to_row);
}

}  // namespace

int CsiLength(int n) { return 3 + (n == 1 ? 0 : Digits(n)); }

std::string Csi(int n, char final) {
  return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final;
}

std::string CursorPosition(int column, int row) {
  // CUP - ECMA-48 8.3.21; an omitted parameter means 1.
  if (column == 1 && row == 1) return "\x1b[H";
  if (column == 1) return "\x1b[" + std::to_string(row) + "H";
  if (row == 1) return "\x1b[;" + std::to_string(column) + "H";
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string VerticalStep(int from_row, int to_row) {
  if (to_row > from_row) {
    const int down = to_row - from_row;
    // Three line feeds still beat the 4 bytes of `ESC[3B`; at four rows the two would tie.
    return down <= 3 ? std::string(static_cast<std::size_t>(down), '\n') : Csi(down, 'B');
  }
  if (to_row == from_row) return {};
  // RI (ESC M) for one row up: it scrolls only on the top row, which a step up never leaves
  // from, and the whole screen stays the scrolling region.
  return from_row - to_row == 1 ? "\x1bM" : Csi(from_row - to_row, 'A');
}

// From (10, 5) to (12, 6), one LF steps down: CUP takes 7 bytes, CHA 1 + 5, CR 1 + 1 + 5, CNL 3 +
// 5 and CUF 1 + 4, so LF and `ESC[2C` win with 5.
Move ShortestMove(int from_column, int from_row, int column, int row) {
  using Kind = Move::Kind;
  const int rows = row - from_row;
  const std::string vertical = VerticalStep(from_row, row);
  Move best{Kind::kCup, rows, CursorPosition(column, row)};
  const auto consider = [&best, rows](Kind kind, std::string way) {
    // Strictly shorter, so on a tie the way considered first stays, CUP before the rest.
    if (way.size() < best.bytes.size()) best = Move{kind, rows, std::move(way)};
  };
  consider(Kind::kCha, vertical + Csi(column, 'G'));
  // CR, CNL and CPL leave the cursor in column 1, so column - 1 cells remain.
  const std::string on = column > 1 ? Csi(column - 1, 'C') : "";
  consider(Kind::kCarriageReturn, vertical + "\r" + on);
  // CNL or CPL: to the first column of a row below or above.
  if (rows != 0)
    consider(Kind::kCarriageReturn, Csi(rows > 0 ? rows : -rows, rows > 0 ? 'E' : 'F') + on);
  // The ways above set the column themselves; those below count from `from_column`.
  if (from_column == 0) return best;
  if (column < from_column) {
    const int back = from_column - column;
    consider(back <= 3 ? Kind::kBackspace : Kind::kBack,
             vertical +
                 (back <= 3 ? std::string(static_cast<std::size_t>(back), '\b') : Csi(back, 'D')));
  } else if (column == from_column) {
    consider(Kind::kVertical, vertical);
  } else {
    consider(Kind::kForward, vertical + Csi(column - from_column, 'C'));
  }
  return best;
}

int ShortestMoveLength(int from_column, int from_row, int column, int row) {
  const int rows = row - from_row;
  const int vertical = VerticalStepLength(from_row, row);
  const int on = column > 1 ? CsiLength(column - 1) : 0;
  int best = std::min(
      {CursorPositionLength(column, row), vertical + CsiLength(column), vertical + 1 + on});
  if (rows != 0) best = std::min(best, CsiLength(rows > 0 ? rows : -rows) + on);
  if (from_column == 0) return best;
  if (column < from_column) {
    const int back = from_column - column;
    return std::min(best, vertical + (back <= 3 ? back : CsiLength(back)));
  }
  // On the same row `vertical` is 0, and so is the result.
  if (column == from_column) return std::min(best, vertical);
  return std::min(best, vertical + CsiLength(column - from_column));
}

}  // namespace console
