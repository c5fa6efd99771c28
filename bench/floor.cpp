#include "bench/floor.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "console/cp437.h"
#include "console/terminal/cursor_move.h"
#include "console/terminal/pen.h"
#include "console/terminal/renderer.h"

namespace bench {
namespace {

using console::Cell;
using console::Frame;
using console::kColumns;
using console::kRows;

constexpr int kInfinity = std::numeric_limits<int>::max() / 4;
// A move within a row costs at most 5 bytes (CHA to column 80), and rewriting a cell at
// least 1: rewriting more cells than this on the way to a change never pays.
constexpr int kLongestRewrite = 6;

bool IsBlank(std::uint8_t code) { return console::kCp437ToUnicode[code] == U' '; }

int Length(const std::string& bytes) { return static_cast<int>(bytes.size()); }

// Same-row moves: CHA is never longer than CUP there, so the row does not matter.
struct RowMoves {
  std::array<std::array<int, kColumns + 1>, kColumns + 1> cost{};
  RowMoves() {
    for (int from = 0; from <= kColumns; ++from) {
      for (int to = 1; to <= kColumns; ++to) {
        cost[from][to] = Length(console::ShortestMove(from, 1, to, 1).bytes);
      }
    }
  }
};
const RowMoves& SameRow() {
  static const RowMoves moves;
  return moves;
}

class FloorSearch {
 public:
  FloorSearch(const Frame& from, std::uint8_t pen, const Frame& to, std::uint8_t startup)
      : from_(from), to_(to), startup_(startup) {
    CollectPens(pen);
    int tail = kColumns * kRows;
    while (tail > 0 && IsDefaultBlank(to.cells[tail - 1])) --tail;
    blank_tail_ = tail;
  }

  int Run() {
    // The cursor's row and column where the last drawn row left it, and the cost of each
    // pen there.
    int row = from_.cursor_row;
    std::vector<std::array<int, kColumns + 1>> at(pens_.size());
    for (auto& columns : at) columns.fill(kInfinity);
    at[start_pen_][from_.cursor_column] = 0;
    for (int r = 1; r <= kRows; ++r) {
      if (FirstChange(r, 1, false) > kColumns) continue;
      at = DrawRow(r, row, at);
      row = r;
    }
    int best = best_erased_below_;
    for (std::size_t p = 0; p < pens_.size(); ++p) {
      for (int c = 0; c <= kColumns; ++c) {
        if (at[p][c] >= kInfinity) continue;
        best = std::min(best, at[p][c] + Move(c, row, to_.cursor_column, to_.cursor_row));
      }
    }
    return best;
  }

 private:
  // Every attribute the new frame has, the pen now and SGR 0's, and each of them with the
  // background of a blank changed: a blank may be drawn in any pen of its background.
  void CollectPens(std::uint8_t pen) {
    std::array<bool, 256> wanted{};
    std::array<bool, 8> backgrounds{};
    wanted[pen] = wanted[startup_] = true;
    for (std::size_t i = 0; i < to_.cells.size(); ++i) {
      if (console::LookTheSame(from_.cells[i], to_.cells[i])) continue;
      wanted[to_.cells[i].attribute] = true;
      if (IsBlank(to_.cells[i].code))
        backgrounds[console::Background(to_.cells[i].attribute)] = true;
    }
    std::array<bool, 256> with_backgrounds = wanted;
    for (int a = 0; a < 256; ++a) {
      if (!wanted[a]) continue;
      for (int b = 0; b < 8; ++b) {
        if (backgrounds[b]) with_backgrounds[(a & 0x8F) | (b << 4)] = true;
      }
    }
    for (int a = 0; a < 256; ++a) {
      if (!with_backgrounds[a]) continue;
      if (a == pen) start_pen_ = static_cast<int>(pens_.size());
      if (a == startup_) startup_pen_ = static_cast<int>(pens_.size());
      pens_.push_back(static_cast<std::uint8_t>(a));
    }
    sgr_.assign(pens_.size(), std::vector<int>(pens_.size()));
    for (std::size_t i = 0; i < pens_.size(); ++i) {
      for (std::size_t j = 0; j < pens_.size(); ++j) {
        sgr_[i][j] = Length(console::ShortestSgr(pens_[i], pens_[j], startup_));
      }
    }
  }

  bool IsDefaultBlank(const Cell& cell) const {
    return IsBlank(cell.code) &&
           console::Background(cell.attribute) == console::Background(startup_);
  }

  bool Draws(std::uint8_t pen, const Cell& cell) const {
    return pen == cell.attribute ||
           (IsBlank(cell.code) && console::Background(pen) == console::Background(cell.attribute));
  }

  // Whether the cell must change, with the row's cells from here on erased or not.
  bool Changed(int column, int row, bool erased) const {
    const Cell shown = erased ? Cell{' ', startup_} : from_.at(column, row);
    return !console::LookTheSame(shown, to_.at(column, row));
  }

  int FirstChange(int row, int column, bool erased) const {
    while (column <= kColumns && !Changed(column, row, erased)) ++column;
    return column;
  }

  int Move(int from_column, int from_row, int column, int row) const {
    if (from_row == row) {
      if (from_column == column) return 0;
      return SameRow().cost[from_column][column];
    }
    return Length(console::ShortestMove(from_column, from_row, column, row).bytes);
  }

  static void Lower(int& cost, int candidate) { cost = std::min(cost, candidate); }

  // One row: `at` holds the cost of each pen and cursor column on `from_row`; returns the
  // same where the row's drawing can end. State: the column the cursor stands in (and is
  // drawn up to), the pen, and whether the rest of the row has been erased.
  std::vector<std::array<int, kColumns + 1>> DrawRow(
      int row, int from_row, const std::vector<std::array<int, kColumns + 1>>& at) {
    const std::size_t pens = pens_.size();
    // cost[erased][pen][column], column kColumns + 1 standing for past the last one.
    std::array<std::vector<std::array<int, kColumns + 2>>, 2> cost;
    for (auto& by_pen : cost) {
      by_pen.resize(pens);
      for (auto& columns : by_pen) columns.fill(kInfinity);
    }
    std::vector<std::array<int, kColumns + 1>> end(pens);
    for (auto& columns : end) columns.fill(kInfinity);

    const int first = FirstChange(row, 1, false);
    for (std::size_t p = 0; p < pens; ++p) {
      for (int c0 = 0; c0 <= kColumns; ++c0) {
        if (at[p][c0] >= kInfinity) continue;
        for (int c = std::max(1, first - kLongestRewrite); c <= first; ++c) {
          Lower(cost[0][p][c], at[p][c0] + Move(c0, from_row, c, row));
        }
      }
    }
    for (int c = 1; c <= kColumns; ++c) {
      for (int erased = 0; erased < 2; ++erased) {
        ChangePens(cost[erased], c);
        for (std::size_t p = 0; p < pens; ++p) {
          const int here = cost[erased][p][c];
          if (here >= kInfinity) continue;
          Step(row, c, p, erased == 1, here, cost, end);
        }
      }
    }
    return end;
  }

  void ChangePens(std::vector<std::array<int, kColumns + 2>>& by_pen, int c) const {
    for (std::size_t to = 0; to < pens_.size(); ++to) {
      for (std::size_t from = 0; from < pens_.size(); ++from) {
        if (by_pen[from][c] >= kInfinity) continue;
        Lower(by_pen[to][c], by_pen[from][c] + sgr_[from][to]);
      }
    }
  }

  // Every way on from column c in pen p: write the cell, skip to a later one, or erase.
  void Step(int row, int c, std::size_t p, bool erased, int here,
            std::array<std::vector<std::array<int, kColumns + 2>>, 2>& cost,
            std::vector<std::array<int, kColumns + 1>>& end) {
    const Cell& cell = to_.at(c, row);
    if (Draws(pens_[p], cell)) {
      const int written = here + (console::kCp437ToUnicode[cell.code] < 0x80    ? 1
                                  : console::kCp437ToUnicode[cell.code] < 0x800 ? 2
                                                                                : 3);
      if (c == kColumns) {
        Lower(end[p][0], written);  // the cursor stays put past the last column: not known
      } else {
        Lower(cost[erased][p][c + 1], written);
      }
    }
    const int next = FirstChange(row, c, erased);
    if (next > kColumns) {
      Lower(end[p][c], here);
    } else {
      for (int q = std::max(c + 1, next - kLongestRewrite); q <= next; ++q) {
        Lower(cost[erased][p][q], here + SameRow().cost[c][q]);
      }
    }
    if (static_cast<int>(p) != startup_pen_ || erased) return;
    Lower(cost[1][p][c], here + 3);  // EL
    if ((row - 1) * kColumns + c - 1 >= blank_tail_) {
      Lower(best_erased_below_, here + 3 + Move(c, row, to_.cursor_column, to_.cursor_row));
    }
    Erasures(row, c, p, here, cost, end);
  }

  // ECH of n default blanks from c; the cursor stays at c and moves on from there.
  void Erasures(int row, int c, std::size_t p, int here,
                std::array<std::vector<std::array<int, kColumns + 2>>, 2>& cost,
                std::vector<std::array<int, kColumns + 1>>& end) const {
    for (int n = 1; c + n - 1 <= kColumns && IsDefaultBlank(to_.at(c + n - 1, row)); ++n) {
      const int erased = here + 3 + (n == 1 ? 0 : n < 10 ? 1 : 2);
      const int next = FirstChange(row, c + n, false);
      if (next > kColumns) {
        Lower(end[p][c], erased);
        continue;
      }
      for (int q = std::max(c + n, next - kLongestRewrite); q <= next; ++q) {
        Lower(cost[0][p][q], erased + SameRow().cost[c][q]);
      }
    }
  }

  const Frame& from_;
  const Frame& to_;
  std::uint8_t startup_;
  std::vector<std::uint8_t> pens_;
  std::vector<std::vector<int>> sgr_;
  int start_pen_ = 0;
  int startup_pen_ = 0;
  int blank_tail_ = 0;
  int best_erased_below_ = kInfinity;
};

}  // namespace

std::size_t FloorBytes(const Frame& from, std::uint8_t pen, const Frame& to, std::uint8_t startup) {
  return static_cast<std::size_t>(FloorSearch(from, pen, to, startup).Run());
}

}  // namespace bench
