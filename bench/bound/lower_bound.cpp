#include "bench/bound/lower_bound.h"

#include <algorithm>
#include <array>
#include <limits>

#include "bench/bound/arborescence_bound.h"
#include "bench/bound/assignment_bound.h"
#include "bench/bound/erase_plans.h"
#include "bench/bound/tour_bound.h"
#include "console/cp437.h"
#include "console/terminal/pen.h"
#include "console/terminal/renderer.h"

namespace bench {
namespace {

using console::Cell;

constexpr int kInfinity = std::numeric_limits<int>::max() / 4;

void Lower(int& cost, int candidate) { cost = std::min(cost, candidate); }

int Digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4; }
// A parameter that may be left out when it is its default, 1.
int Parameter(int n) { return n == 1 ? 0 : Digits(n); }
// A one-parameter CSI sequence: ESC [ n final.
int Csi(int n) { return 3 + Parameter(n); }

bool IsBlank(std::uint8_t code) { return console::kCp437ToUnicode[code] == U' '; }

int GlyphBytes(std::uint8_t code) {
  const char32_t cp = console::kCp437ToUnicode[code];
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

bool Draws(std::uint8_t pen, const Cell& cell) {
  return pen == cell.attribute ||
         (IsBlank(cell.code) && console::Background(pen) == console::Background(cell.attribute));
}

// Moves that keep the column: LF, CUD, RI, CUU, VPA.
int VerticalBytes(int from_row, int row) {
  if (row == from_row) return 0;
  const int vpa = Csi(row);
  if (row > from_row) {
    const int down = row - from_row;
    return std::min({down, Csi(down), vpa});
  }
  const int up = from_row - row;
  return std::min({2 * up, Csi(up), vpa});
}

// Moves that keep the row: CR, BS, CUB, CUF, CHA/HPA, and CR before CUF.
int HorizontalBytes(int from_column, int column) {
  if (from_column == column) return 0;
  int best = std::min(Csi(column), 1 + (column > 1 ? Csi(column - 1) : 0));
  if (from_column == 0) return best;
  if (column < from_column) {
    const int back = from_column - column;
    return std::min({best, back, Csi(back)});
  }
  return std::min(best, Csi(column - from_column));
}

// The terminal's SGR state for a PC attribute: bold, blink, and each colour as an ANSI
// index or -1 for the terminal's default.
struct SgrState {
  bool bold = false;
  bool blink = false;
  int foreground = -1;
  int background = -1;
  bool operator==(const SgrState&) const = default;
};

constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

SgrState StateOf(std::uint8_t attribute, std::uint8_t startup) {
  SgrState state;
  if (attribute == startup) return state;
  state.bold = (attribute & console::kIntensityBit) != 0;
  state.blink = (attribute & console::kBlinkBit) != 0;
  if (console::Foreground(attribute) != console::Foreground(startup)) {
    state.foreground = kPcToAnsi[console::Foreground(attribute)];
  }
  if (console::Background(attribute) != console::Background(startup)) {
    state.background = kPcToAnsi[console::Background(attribute)];
  }
  return state;
}

// The parameters that take `from` to `to`: their count and their characters.
struct Parameters {
  int count = 0;
  int characters = 0;
  void Add(int length) {
    ++count;
    characters += length;
  }
};

Parameters Changes(const SgrState& from, const SgrState& to) {
  Parameters p;
  if (from.bold != to.bold) p.Add(to.bold ? 1 : 2);     // 1 or 22
  if (from.blink != to.blink) p.Add(to.blink ? 1 : 2);  // 5 or 25
  if (from.foreground != to.foreground) p.Add(2);       // 3x or 39
  if (from.background != to.background) p.Add(2);       // 4x or 49
  return p;
}

}  // namespace

Screen ScreenOf(const console::Frame& frame) {
  return Screen{console::kColumns, console::kRows,
                std::vector<Cell>(frame.cells.begin(), frame.cells.end()), frame.cursor_column,
                frame.cursor_row};
}

int MinMoveBytes(int from_column, int from_row, int column, int row) {
  if (from_column == column && from_row == row) return 0;
  // CUP or HVP: ESC [ row ; column H, either part left out when it is 1.
  const int cup = 3 + (row == 1 ? 0 : Digits(row)) + (column == 1 ? 0 : 1 + Digits(column));
  const int apart = VerticalBytes(from_row, row) + HorizontalBytes(from_column, column);
  // CNL or CPL: to the first column of a row below or above.
  const int lines =
      row == from_row ? kInfinity : Csi(std::abs(row - from_row)) + HorizontalBytes(1, column);
  return std::min({cup, apart, lines});
}

int MinSgrBytes(std::uint8_t from, std::uint8_t to, std::uint8_t startup) {
  const SgrState a = StateOf(from, startup);
  const SgrState b = StateOf(to, startup);
  if (a == b) return 0;
  const Parameters delta = Changes(a, b);
  // From reset: ESC [ m alone, or an empty first parameter and the rest after it.
  const Parameters fresh = Changes(SgrState{}, b);
  const int reset = fresh.count == 0 ? 3 : 3 + fresh.characters + fresh.count;
  return std::min(reset, 3 + delta.characters + delta.count - 1);
}

namespace {

// What the rest of the search needs to know about one row: for each cell whether it looks
// right with nothing done to it, whether an erase leaves it right, its glyph's bytes, and
// which pens draw it.
struct RowCells {
  int width = 0;
  std::vector<char> right;               // 1-based
  std::vector<char> erasable;            // 1-based
  std::vector<int> glyph;                // 1-based
  std::vector<std::vector<char>> draws;  // [column][pen]
};

// The costs a row's strokes may start and end with: an arrival from the cursor as it stood
// (at most once, in the pen it had), and a departure to the final cursor (at most once).
struct RowEnds {
  std::vector<int> from_start;  // [column]; kInfinity where not allowed
  int start_pen = 0;
  std::vector<int> to_final;  // [column]
};

// The least cost of a row's strokes, left to right, for each of: the arrival from the start
// used or not, the departure to the final cursor used or not.
using RowCosts = std::array<std::array<int, 2>, 2>;

class RowSearch {
 public:
  RowSearch(const RowCells& cells, const RowEnds& ends, const std::vector<std::vector<int>>& sgr)
      : cells_(cells), ends_(ends), sgr_(sgr), pens_(static_cast<int>(sgr.size())) {}

  RowCosts Run() {
    const int w = cells_.width;
    // free_[i][e][s][f]: the cursor is not in a stroke, columns before i are settled and
    // columns i..e are erased; stroke_ the same with the cursor at i in pen p.
    free_.assign(Index(w + 2, 0, 0, 0), kInfinity);
    stroke_.assign(Index(w + 2, 0, 0, 0) * static_cast<std::size_t>(pens_), kInfinity);
    free_[Index(1, 0, 0, 0)] = 0;
    // EL 1 or EL 2 before anything else: the row's first e cells erased.
    for (int e = 1; e <= w; ++e) Lower(free_[Index(1, e, 0, 0)], 4);
    for (int i = 1; i <= w; ++i) {
      for (int e = i - 1; e <= w; ++e) {
        for (int s = 0; s < 2; ++s) {
          for (int f = 0; f < 2; ++f) Column(i, e, s, f);
        }
      }
    }
    RowCosts out;
    for (auto& by_final : out) by_final.fill(kInfinity);
    for (int s = 0; s < 2; ++s) {
      for (int f = 0; f < 2; ++f) {
        int best = kInfinity;
        for (int e = w; e <= w; ++e) {
          Lower(best, free_[Index(w + 1, e, s, f)]);
          for (int p = 0; p < pens_; ++p) {
            const int here = stroke_[Index(w + 1, e, s, f) * pens_ + p];
            Lower(best, here);
            // The last cell written leaves the cursor on the last column.
            if (f == 0 && here < kInfinity) Lower(out[s][1], here + ends_.to_final[w]);
          }
        }
        Lower(out[s][f], best);
      }
    }
    return out;
  }

 private:
  std::size_t Index(int i, int e, int s, int f) const {
    const std::size_t width = static_cast<std::size_t>(cells_.width) + 1;
    return ((static_cast<std::size_t>(i) * width + static_cast<std::size_t>(e)) * 2 +
            static_cast<std::size_t>(s)) *
               2 +
           static_cast<std::size_t>(f);
  }
  int& Stroke(int i, int e, int s, int f, int p) {
    return stroke_[Index(i, e, s, f) * static_cast<std::size_t>(pens_) +
                   static_cast<std::size_t>(p)];
  }

  void Column(int i, int e, int s, int f) {
    int& idle = free_[Index(i, e, s, f)];
    // Arrivals: from another stroke, in any pen, for at least a byte; or from the start.
    if (idle < kInfinity) {
      for (int p = 0; p < pens_; ++p) Lower(Stroke(i, e, s, f, p), idle + 1);
      if (s == 0 && ends_.from_start[i] < kInfinity) FromStart(i, e, f, idle + ends_.from_start[i]);
    }
    bool any = false;
    for (int p = 0; p < pens_; ++p) any = any || Stroke(i, e, s, f, p) < kInfinity;
    if (any) {
      // Pen changes, then departures: to another stroke (charged on arrival) or the end.
      std::vector<int>& pens = scratch_;
      pens.resize(static_cast<std::size_t>(pens_));
      for (int q = 0; q < pens_; ++q) {
        int best = Stroke(i, e, s, f, q);
        for (int p = 0; p < pens_; ++p) {
          const int from = Stroke(i, e, s, f, p);
          if (from < kInfinity)
            Lower(best, from + sgr_[static_cast<std::size_t>(p)][static_cast<std::size_t>(q)]);
        }
        pens[static_cast<std::size_t>(q)] = best;
      }
      for (int p = 0; p < pens_; ++p) {
        const int here = pens[static_cast<std::size_t>(p)];
        Stroke(i, e, s, f, p) = here;
        if (here >= kInfinity) continue;
        Lower(idle, here);
        if (f == 0) Lower(free_[Index(i, e, s, 1)], here + ends_.to_final[i]);
        EraseOrWrite(i, e, s, f, p, here);
      }
    }
    if (idle >= kInfinity) return;
    const bool erased = i <= e;
    const bool ok = erased ? cells_.erasable[static_cast<std::size_t>(i)]
                           : cells_.right[static_cast<std::size_t>(i)];
    if (ok) Lower(free_[Index(i + 1, std::max(e, i), s, f)], idle);
  }

  // From a stroke at column i in pen p, reached for `here`: an erase or a write.
  void EraseOrWrite(int i, int e, int s, int f, int p, int here) {
    const int w = cells_.width;
    // EL 0 and ECH leave the cursor where it is.
    Lower(Stroke(i, w, s, f, p), here + 3);
    for (int n = 1; i + n - 1 <= w; ++n) {
      const int end = std::max(e, i + n - 1);
      Lower(Stroke(i, end, s, f, p), here + Csi(n));
    }
    // Writing the cell, right, in this pen; or any glyph at all, a byte at least, just
    // to get past it, when a later stroke puts it right (in a pen and from an arrival
    // not counted) or an erase does (not counted either: it may blank many).
    const auto at = static_cast<std::size_t>(i);
    const int next_e = std::max(e, i);
    if (cells_.draws[at][static_cast<std::size_t>(p)]) {
      Lower(Stroke(i + 1, next_e, s, f, p), here + cells_.glyph[at]);
    } else {
      Lower(Stroke(i + 1, next_e, s, f, p),
            here + 1 + (cells_.erasable[at] ? 0 : cells_.glyph[at]));
    }
  }

  // The stroke the start's moves lead to, reached for `cost`, does something before the
  // cursor moves on, unless it is the last: one that did nothing would let the next stroke
  // arrive for a byte, where the moves from the start to it cost what they cost.
  void FromStart(int i, int e, int f, int cost) {
    const int p = ends_.start_pen;
    for (int q = 0; q < pens_; ++q) {
      if (q != p)
        Lower(Stroke(i, e, 1, f, q),
              cost + sgr_[static_cast<std::size_t>(p)][static_cast<std::size_t>(q)]);
    }
    if (f == 0) Lower(free_[Index(i, e, 1, 1)], cost + ends_.to_final[i]);
    EraseOrWrite(i, e, 1, f, p, cost);
  }

  const RowCells& cells_;
  const RowEnds& ends_;
  const std::vector<std::vector<int>>& sgr_;
  int pens_;
  std::vector<int> free_;
  std::vector<int> stroke_;
  std::vector<int> scratch_;
};

class Bound {
 public:
  Bound(const Screen& from, std::uint8_t pen, const Screen& to, std::uint8_t startup)
      : from_(from), to_(to), startup_(startup) {
    CollectPens(pen);
  }

  int Run() {
    const int h = to_.height;
    std::vector<RowCosts> untouched(static_cast<std::size_t>(h) + 1);
    std::vector<int> erased(static_cast<std::size_t>(h) + 1);
    std::vector<int> either(static_cast<std::size_t>(h) + 1);
    for (int r = 1; r <= h; ++r) {
      untouched[static_cast<std::size_t>(r)] = RowCost(r, Base::kUntouched);
      erased[static_cast<std::size_t>(r)] = Loosest(RowCost(r, Base::kErased));
      either[static_cast<std::size_t>(r)] = Loosest(RowCost(r, Base::kEither));
    }
    return std::min(WithoutEd(untouched), WithEd(untouched, erased, either));
  }

 private:
  enum class Base { kUntouched, kErased, kEither };

  // With an ED anywhere the stroke that starts from the cursor and the one that ends the
  // frame may be the ED's own: neither is bound to a row.
  static int Loosest(const RowCosts& c) { return std::min(c[0][0], c[1][0]); }

  // The one row holding the stroke from the start, and the one holding the last.
  int WithoutEd(const std::vector<RowCosts>& rows) const {
    const int h = to_.height;
    long long plain = 0;
    for (int r = 1; r <= h; ++r) plain += rows[static_cast<std::size_t>(r)][0][0];
    long long best = kInfinity;
    for (int a = 1; a <= h; ++a) {
      const RowCosts& ra = rows[static_cast<std::size_t>(a)];
      for (int b = 1; b <= h; ++b) {
        const RowCosts& rb = rows[static_cast<std::size_t>(b)];
        if (a == b) {
          if (ra[1][1] < kInfinity) best = std::min(best, plain - ra[0][0] + ra[1][1]);
        } else if (ra[1][0] < kInfinity && rb[0][1] < kInfinity) {
          best = std::min(best, plain - ra[0][0] + ra[1][0] - rb[0][0] + rb[0][1]);
        }
      }
    }
    return static_cast<int>(best);
  }

  // ED 1 erases a prefix of the screen (4 bytes at least), ED 0 or 2 a suffix (3); rows a
  // prefix ends in or a suffix starts in count each cell erased or not, whichever suits.
  int WithEd(const std::vector<RowCosts>& untouched, const std::vector<int>& erased,
             const std::vector<int>& either) const {
    const int h = to_.height;
    std::vector<long long> plain(static_cast<std::size_t>(h) + 2, 0);  // prefix sums
    std::vector<long long> gone(static_cast<std::size_t>(h) + 2, 0);
    for (int r = 1; r <= h; ++r) {
      plain[static_cast<std::size_t>(r)] =
          plain[static_cast<std::size_t>(r) - 1] + Loosest(untouched[static_cast<std::size_t>(r)]);
      gone[static_cast<std::size_t>(r)] =
          gone[static_cast<std::size_t>(r) - 1] + erased[static_cast<std::size_t>(r)];
    }
    const auto sum = [](const std::vector<long long>& s, int a, int b) {  // rows a..b
      return b < a ? 0LL : s[static_cast<std::size_t>(b)] - s[static_cast<std::size_t>(a) - 1];
    };
    long long best = kInfinity;
    // A suffix from row b (and no prefix), or a prefix to row a (and no suffix).
    for (int b = 1; b <= h; ++b) {
      best = std::min(best, 3 + sum(plain, 1, b - 1) + either[static_cast<std::size_t>(b)] +
                                sum(gone, b + 1, h));
      best = std::min(best, 4 + sum(gone, 1, b - 1) + either[static_cast<std::size_t>(b)] +
                                sum(plain, b + 1, h));
    }
    // Both: a prefix to row a, a suffix from row b.
    for (int a = 1; a <= h; ++a) {
      for (int b = a; b <= h; ++b) {
        long long total =
            7 + sum(gone, 1, a - 1) + either[static_cast<std::size_t>(a)] + sum(gone, b + 1, h);
        if (b > a) total += sum(plain, a + 1, b - 1) + either[static_cast<std::size_t>(b)];
        best = std::min(best, total);
      }
    }
    return static_cast<int>(std::min<long long>(best, kInfinity));
  }

  RowCosts RowCost(int row, Base base) const {
    const int w = to_.width;
    RowCells cells;
    cells.width = w;
    cells.right.assign(static_cast<std::size_t>(w) + 2, 0);
    cells.erasable.assign(static_cast<std::size_t>(w) + 2, 0);
    cells.glyph.assign(static_cast<std::size_t>(w) + 2, 0);
    cells.draws.assign(static_cast<std::size_t>(w) + 2, std::vector<char>(pens_.size(), 0));
    for (int c = 1; c <= w; ++c) {
      const Cell& want = to_.at(c, row);
      const auto i = static_cast<std::size_t>(c);
      cells.erasable[i] = IsBlank(want.code);
      const bool same = console::LookTheSame(from_.at(c, row), want);
      cells.right[i] = base == Base::kUntouched ? same
                       : base == Base::kErased  ? cells.erasable[i]
                                                : (same || cells.erasable[i]);
      cells.glyph[i] = GlyphBytes(want.code);
      for (std::size_t p = 0; p < pens_.size(); ++p) cells.draws[i][p] = Draws(pens_[p], want);
    }
    RowEnds ends;
    ends.start_pen = start_pen_;
    ends.from_start.assign(static_cast<std::size_t>(w) + 2, kInfinity);
    ends.to_final.assign(static_cast<std::size_t>(w) + 2, kInfinity);
    for (int c = 1; c <= w; ++c) {
      ends.from_start[static_cast<std::size_t>(c)] =
          MinMoveBytes(from_.cursor_column, from_.cursor_row, c, row);
      ends.to_final[static_cast<std::size_t>(c)] =
          MinMoveBytes(c, row, to_.cursor_column, to_.cursor_row);
    }
    return RowSearch(cells, ends, sgr_).Run();
  }

  // Every attribute the new screen has, the pen now and SGR 0's, and each of them with the
  // background of any blank changed: a blank may be drawn in any pen of its background.
  void CollectPens(std::uint8_t pen) {
    std::array<bool, 256> wanted{};
    std::array<bool, 8> backgrounds{};
    wanted[pen] = wanted[startup_] = true;
    for (const Cell& cell : to_.cells) {
      wanted[cell.attribute] = true;
      if (IsBlank(cell.code))
        backgrounds[static_cast<std::size_t>(console::Background(cell.attribute))] = true;
    }
    std::array<bool, 256> with_backgrounds = wanted;
    for (int a = 0; a < 256; ++a) {
      if (!wanted[static_cast<std::size_t>(a)]) continue;
      for (int b = 0; b < 8; ++b) {
        if (backgrounds[static_cast<std::size_t>(b)])
          with_backgrounds[static_cast<std::size_t>((a & 0x8F) | (b << 4))] = true;
      }
    }
    for (int a = 0; a < 256; ++a) {
      if (!with_backgrounds[static_cast<std::size_t>(a)]) continue;
      if (a == pen) start_pen_ = static_cast<int>(pens_.size());
      pens_.push_back(static_cast<std::uint8_t>(a));
    }
    sgr_.assign(pens_.size(), std::vector<int>(pens_.size()));
    for (std::size_t i = 0; i < pens_.size(); ++i) {
      for (std::size_t j = 0; j < pens_.size(); ++j)
        sgr_[i][j] = MinSgrBytes(pens_[i], pens_[j], startup_);
    }
  }

  const Screen& from_;
  const Screen& to_;
  std::uint8_t startup_;
  std::vector<std::uint8_t> pens_;
  std::vector<std::vector<int>> sgr_;
  int start_pen_ = 0;
};

}  // namespace

namespace {

// The orders of the last writes, taken together.
ByErase Writes(const Screen& from, std::uint8_t pen, const Screen& to, std::uint8_t startup) {
  // The orders of the writes split the same way on erases: each side takes the larger.
  ByErase writes =
      Larger(TourBoundParts(from, pen, to, startup), AssignmentBoundParts(from, pen, to, startup));
  // Over 16 cells at most, glyphs and blanks, the tour bound has the cheapest path itself,
  // which the arborescence, a relaxation of it, cannot beat.
  if (WantedCount(from, to) > kTourCells)
    writes = Larger(writes, ArborescenceBoundParts(from, pen, to, startup));
  return writes;
}

// For a plan of erases, each writing bound over the cells it leaves to be written.
long long WritingEverything(const Screen& from, std::uint8_t pen, const Screen& to,
                            std::uint8_t startup) {
  long long most = std::max(TourBoundParts(from, pen, to, startup).no_erase,
                            AssignmentWritingEverything(from, pen, to, startup));
  if (WantedCount(from, to) > kTourCells)
    most = std::max(most, ArborescenceWritingEverything(from, pen, to, startup));
  return most;
}

// The quickest of them, to choose which plans the others price.
long long WritingEverythingQuickly(const Screen& from, std::uint8_t pen, const Screen& to,
                                   std::uint8_t startup) {
  return AssignmentWritingEverything(from, pen, to, startup);
}

}  // namespace

std::size_t LowerBoundBytes(const Screen& from, std::uint8_t pen, const Screen& to,
                            std::uint8_t startup) {
  const long long rows = Bound(from, pen, to, startup).Run();
  const ByErase writes = Writes(from, pen, to, startup);
  // Sequences that send no erase, and those that do, by the rows their erases reach. The
  // plans can lift the bound only to the first, and only from over the row search and the
  // writes of every sequence with an erase.
  const long long plain = std::max(writes.any, writes.no_erase);
  const long long erasing = plain <= std::max(rows, writes.any + 3)
                                ? writes.any + 3
                                : ErasePlansBound(from, pen, to, startup, WritingEverythingQuickly,
                                                  WritingEverything, writes.any);
  return static_cast<std::size_t>(std::max({rows, writes.any, std::min(plain, erasing)}));
}

}  // namespace bench
