// The escape sequences and control characters that move a VT100-style terminal's cursor,
// and the shortest of them from one cell to another.
#pragma once

#include <string>

namespace console {

// One way of bringing the cursor to a cell, named by how it ends: an absolute jump (CUP),
// a column on the row (CHA), from the row's start (CR, then CUF), back (BS, CUB) or on
// (CUF) from where the cursor stands, straight up or down, or by rewriting the cells in
// between. `rows` counts the lines stepped down (LF, CUD) or, negative, up (CUU) first.
struct Move {
  enum class Kind { kCup, kCha, kCarriageReturn, kBackspace, kBack, kForward, kVertical, kRewrite };
  Kind kind = Kind::kCup;
  int rows = 0;
  // The move's bytes; for a rewrite only its vertical part, the cells come after it.
  std::string bytes;

  // A move that only rewrites cells on the same row keeps a stretch of drawing unbroken.
  bool Jumps() const { return kind != Kind::kRewrite || rows != 0; }
};

// A CSI sequence with one parameter, left out where it is the default 1.
std::string Csi(int n, char final);
// Its bytes.
int CsiLength(int n);

// The CUP sequence that puts the cursor at screen `column`, `row` (1-based), each
// parameter left out where it is 1 (`ESC[;50H`, `ESC[7H`, `ESC[H`).
std::string CursorPosition(int column, int row);

// The lines stepped from `from_row` to `to_row`: LF (output processing is off, so it
// brings no CR), CUD, RI for one up or CUU; nothing on the same row.
std::string VerticalStep(int from_row, int to_row);

// The shortest escape or control move from (`from_column`, `from_row`) to (`column`,
// `row`); a `from_column` of 0 means the cursor's column is not known, which leaves only
// the moves that do not start from it. Never a rewrite: the caller knows the cells.
Move ShortestMove(int from_column, int from_row, int column, int row);

// The bytes of ShortestMove, counted without building it.
int ShortestMoveLength(int from_column, int from_row, int column, int row);

}  // namespace console
