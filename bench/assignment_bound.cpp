#include "bench/assignment_bound.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "bench/wanted_cells.h"
#include "console/terminal/pen.h"

namespace bench {
namespace {

using Cost = long long;
constexpr Cost kForbidden = 1'000'000'000;

// Bounds on the search's n^2 and n^3 steps for changes of thousands of cells in short runs
// (the bench's largest take 331 runs and 349 rows); beyond them the bound is weaker, not wrong.
constexpr int kMostRuns = 800;
constexpr int kMostRows = 600;

// MinTravelBytes from one place to every cell, one table per place, made when first asked.
class Travels {
 public:
  Travels(int width, int height)
      : width_(width), height_(height), tables_(static_cast<std::size_t>(width * height)) {}

  int Bytes(int c0, int r0, int c, int r) {
    std::vector<int>& table = tables_[Index(c0, r0)];
    if (table.empty()) Fill(c0, r0, table);
    return table[Index(c, r)];
  }

 private:
  std::size_t Index(int c, int r) const {
    return static_cast<std::size_t>((r - 1) * width_ + c - 1);
  }

  // A move to a cell, or the way to the cell before it and a write: MinTravelBytes row by row.
  void Fill(int c0, int r0, std::vector<int>& table) const {
    table.resize(static_cast<std::size_t>(width_ * height_));
    for (int r = 1; r <= height_; ++r) {
      int before = static_cast<int>(kForbidden);
      for (int c = 1; c <= width_; ++c) {
        const int here = std::min(MinMoveBytes(c0, r0, c, r), before + 1);
        table[Index(c, r)] = here;
        before = here;
      }
    }
  }

  int width_, height_;
  std::vector<std::vector<int>> tables_;
};

// The step costs c(p, s): predecessors 0..n-1 are the cells and n the start, successors
// 0..n-1 the cells and n the final cursor.
class Steps {
 public:
  Steps(const Screen& from, std::uint8_t pen, const Screen& to, PenCosts& pens, Travels& travels,
        std::vector<Wanted> cells)
      : from_(from), to_(to), cells_(std::move(cells)), travels_(travels) {
    const auto key = [](const Wanted& x) {
      return x.blank ? 256 + console::Background(x.attribute) : int{x.attribute};
    };
    std::vector<int> keys;  // distinct pens that write, the start's last
    std::vector<const Wanted*> examples;
    for (const Wanted& x : cells_) {
      const auto at = std::find(keys.begin(), keys.end(), key(x));
      key_.push_back(static_cast<int>(at - keys.begin()));
      if (at == keys.end()) keys.push_back(key(x)), examples.push_back(&x);
    }
    const std::size_t k = keys.size();
    sgr_.assign((k + 1) * k, 0);
    for (std::size_t a = 0; a <= k; ++a) {
      for (std::size_t b = 0; b < k; ++b) {
        sgr_[a * k + b] =
            a == k ? pens.Between(pen, false, *examples[b])
                   : pens.Between(examples[a]->attribute, examples[a]->blank, *examples[b]);
      }
    }
    start_key_ = static_cast<int>(k);
    kinds_ = static_cast<int>(k);
    const int n = Size();
    table_.resize(static_cast<std::size_t>((n + 1) * (n + 1)));
    for (int p = 0; p <= n; ++p) {
      for (int q = 0; q <= n; ++q) table_[At(p, q)] = Compute(p, q);
    }
  }

  int Size() const { return static_cast<int>(cells_.size()); }
  const Wanted& Cell(int i) const { return cells_[static_cast<std::size_t>(i)]; }
  bool SamePen(int i, int j) const { return Key(i) == Key(j); }

  Cost operator()(int p, int s) const { return table_[At(p, s)]; }

 private:
  std::size_t At(int p, int s) const { return static_cast<std::size_t>(p * (Size() + 1) + s); }

  Cost Compute(int p, int s) {
    const int n = Size();
    if (p == s && p < n) return kForbidden;
    if (p == n && s == n && n > 0) return kForbidden;
    int c0 = from_.cursor_column, r0 = from_.cursor_row;
    if (p < n) c0 = std::min(Cell(p).column + 1, to_.width), r0 = Cell(p).row;
    if (s == n) return travels_.Bytes(c0, r0, to_.cursor_column, to_.cursor_row);
    const Wanted& x = Cell(s);
    const int from_key = p < n ? Key(p) : start_key_;
    return travels_.Bytes(c0, r0, x.column, x.row) +
           sgr_[static_cast<std::size_t>(from_key * kinds_ + Key(s))] + x.glyph;
  }

  int Key(int i) const { return key_[static_cast<std::size_t>(i)]; }

  const Screen& from_;
  const Screen& to_;
  std::vector<Wanted> cells_;
  Travels& travels_;
  std::vector<int> key_;
  std::vector<int> sgr_;  // [from pen kind][to pen kind], the start's pen the last kind
  int start_key_ = 0;
  int kinds_ = 0;
  std::vector<Cost> table_;  // [predecessor][successor]
};

struct Duals {
  std::vector<Cost> u;  // predecessors
  std::vector<Cost> v;  // successors
};

// The state of the Hungarian method (Kuhn-Munkres with potentials) on an n x n matrix,
// 1-based as the method has it: u_i + v_j <= cost(i, j) everywhere, equal where column j is
// matched to row match[j] (0 for none).
struct Search {
  explicit Search(int n)
      : u(static_cast<std::size_t>(n + 1), 0),
        v(static_cast<std::size_t>(n + 1), 0),
        match(static_cast<std::size_t>(n + 1), 0),
        least(static_cast<std::size_t>(n + 1)),
        way(static_cast<std::size_t>(n + 1)),
        used(static_cast<std::size_t>(n + 1)) {}
  std::vector<Cost> u, v;
  std::vector<int> match;
  // Room for one augmenting path's search.
  std::vector<Cost> least;
  std::vector<int> way;
  std::vector<char> used;
};

// Row i matched by the shortest augmenting path over the reduced costs, the potentials moved
// so that the invariant holds; cost(i, j) is 0-based.
template <typename CostOf>
void AddRow(int n, const CostOf& cost, Search& h, int i) {
  std::vector<Cost>& least = h.least;
  std::vector<int>& way = h.way;
  std::vector<char>& used = h.used;
  std::fill(least.begin(), least.end(), std::numeric_limits<Cost>::max());
  std::fill(used.begin(), used.end(), 0);
  h.match[0] = i;
  int j0 = 0;
  do {
    used[static_cast<std::size_t>(j0)] = 1;
    const int i0 = h.match[static_cast<std::size_t>(j0)];
    Cost delta = std::numeric_limits<Cost>::max();
    int j1 = 0;
    for (int j = 1; j <= n; ++j) {
      const auto sj = static_cast<std::size_t>(j);
      if (used[sj]) continue;
      const Cost here = cost(i0 - 1, j - 1) - h.u[static_cast<std::size_t>(i0)] - h.v[sj];
      if (here < least[sj]) least[sj] = here, way[sj] = j0;
      if (least[sj] < delta) delta = least[sj], j1 = j;
    }
    for (int j = 0; j <= n; ++j) {
      const auto sj = static_cast<std::size_t>(j);
      if (used[sj]) {
        h.u[static_cast<std::size_t>(h.match[sj])] += delta;
        h.v[sj] -= delta;
      } else {
        least[sj] -= delta;
      }
    }
    j0 = j1;
  } while (h.match[static_cast<std::size_t>(j0)] != 0);
  do {
    const int j1 = way[static_cast<std::size_t>(j0)];
    h.match[static_cast<std::size_t>(j0)] = h.match[static_cast<std::size_t>(j1)];
    j0 = j1;
  } while (j0 != 0);
}

// Every row not yet matched added, `most_rows` at the most: the cheapest assignment, its
// duals summing to its cost, or with fewer rows duals just as feasible, their sum less.
template <typename CostOf>
Search Finish(int n, const CostOf& cost, Search h, int most_rows) {
  std::vector<char> matched(static_cast<std::size_t>(n + 1), 0);
  for (int j = 1; j <= n; ++j)
    matched[static_cast<std::size_t>(h.match[static_cast<std::size_t>(j)])] = 1;
  for (int i = 1; i <= n && most_rows > 0; ++i) {
    if (!matched[static_cast<std::size_t>(i)]) AddRow(n, cost, h, i), --most_rows;
  }
  return h;
}

// Each u lowered (or raised) to the most every step from its predecessor allows, then each v
// the same, `rounds` times, the u last: whatever came in, the duals leave feasible.
void Feasible(const Steps& steps, Duals& d, int rounds) {
  const int n = steps.Size();
  for (int round = 0; round < rounds; ++round) {
    const bool raise_v = round % 2 == 1;
    for (int x = 0; x <= n; ++x) {
      Cost tightest = std::numeric_limits<Cost>::max();
      for (int y = 0; y <= n; ++y) {
        const Cost c = raise_v ? steps(y, x) : steps(x, y);
        if (c >= kForbidden) continue;
        tightest = std::min(tightest, c - (raise_v ? d.u : d.v)[static_cast<std::size_t>(y)]);
      }
      (raise_v ? d.v : d.u)[static_cast<std::size_t>(x)] = tightest;
    }
  }
}

// A search that starts from feasible duals, nothing matched yet.
Search Seeded(const Duals& d) {
  const int n = static_cast<int>(d.u.size()) - 1;
  Search h(n + 1);
  for (int x = 0; x <= n; ++x) {
    h.u[static_cast<std::size_t>(x + 1)] = d.u[static_cast<std::size_t>(x)];
    h.v[static_cast<std::size_t>(x + 1)] = d.v[static_cast<std::size_t>(x)];
  }
  return h;
}

// Each cell's v its glyph, the least it costs as a successor; every other dual 0.
Duals GlyphDuals(const Steps& steps) {
  const int n = steps.Size();
  Duals d{std::vector<Cost>(static_cast<std::size_t>(n + 1), 0),
          std::vector<Cost>(static_cast<std::size_t>(n + 1), 0)};
  for (int i = 0; i < n; ++i) d.v[static_cast<std::size_t>(i)] = steps.Cell(i).glyph;
  return d;
}

// Duals to start from with no search: the glyphs', made feasible.
Search FromGlyphs(const Steps& steps) {
  Duals d = GlyphDuals(steps);
  Feasible(steps, d, 1);
  return Seeded(d);
}

// A start for the search over the cells from one over runs of neighbours in one pen: a run's
// last cell takes its u, its first cell its v, each inner cell v = its glyph (the cost of its
// step from the cell before) and u = 0, then made feasible; the run's inner steps and the
// runs' matching kept where still tight.
Search FromRuns(const Steps& steps) {
  const int n = steps.Size();
  std::vector<int> first, last;
  std::vector<char> joins_next(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    const bool joins = i > 0 && steps.Cell(i).row == steps.Cell(i - 1).row &&
                       steps.Cell(i).column == steps.Cell(i - 1).column + 1 &&
                       steps.SamePen(i, i - 1);
    if (joins) joins_next[static_cast<std::size_t>(i - 1)] = 1;
    if (!joins) first.push_back(i), last.push_back(i);
    last.back() = i;
  }
  const int runs = static_cast<int>(first.size());
  if (runs + 1 > kMostRuns) return FromGlyphs(steps);
  const auto pred = [&](int a) { return a == runs ? n : last[static_cast<std::size_t>(a)]; };
  const auto succ = [&](int b) { return b == runs ? n : first[static_cast<std::size_t>(b)]; };
  const Search by_run = Finish(
      runs + 1, [&](int a, int b) { return steps(pred(a), succ(b)); }, Search(runs + 1), runs + 1);
  Duals d = GlyphDuals(steps);
  std::vector<std::pair<int, int>> pairs;  // (predecessor, successor), 0-based
  for (int a = 0; a <= runs; ++a) {
    d.u[static_cast<std::size_t>(pred(a))] = by_run.u[static_cast<std::size_t>(a + 1)];
    d.v[static_cast<std::size_t>(succ(a))] = by_run.v[static_cast<std::size_t>(a + 1)];
    const int matched = by_run.match[static_cast<std::size_t>(a + 1)];
    if (matched > 0) pairs.emplace_back(pred(matched - 1), succ(a));
  }
  for (int i = 0; i + 1 < n; ++i) {
    if (joins_next[static_cast<std::size_t>(i)]) pairs.emplace_back(i, i + 1);
  }
  Feasible(steps, d, 1);
  Search h = Seeded(d);
  std::vector<char> row_taken(static_cast<std::size_t>(n + 2), 0);
  for (const auto& [p, q] : pairs) {
    const bool tight =
        d.u[static_cast<std::size_t>(p)] + d.v[static_cast<std::size_t>(q)] == steps(p, q);
    if (tight && !row_taken[static_cast<std::size_t>(p + 1)] &&
        h.match[static_cast<std::size_t>(q + 1)] == 0) {
      h.match[static_cast<std::size_t>(q + 1)] = p + 1;
      row_taken[static_cast<std::size_t>(p + 1)] = 1;
    }
  }
  return h;
}

// The bound over `cells` in row-major order.
Cost Solve(const Screen& from, std::uint8_t pen, const Screen& to, PenCosts& pens, Travels& travels,
           std::vector<Wanted> cells, int most_cells) {
  const Steps steps(from, pen, to, pens, travels, std::move(cells));
  const int n = steps.Size();
  if (n == 0) return steps(0, 0);
  const Search h = n + 1 <= most_cells ? Finish(n + 1, steps, Search(n + 1), n + 1)
                                       : Finish(n + 1, steps, FromRuns(steps), kMostRows);
  Duals d{std::vector<Cost>(h.u.begin() + 1, h.u.end()),
          std::vector<Cost>(h.v.begin() + 1, h.v.end())};
  // The check the bound rests on.
  Feasible(steps, d, 1);
  Cost sum = 0;
  for (int x = 0; x <= n; ++x)
    sum += d.u[static_cast<std::size_t>(x)] + d.v[static_cast<std::size_t>(x)];
  return std::max<Cost>(sum, 0);
}

bool RowMajor(const Wanted& a, const Wanted& b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

}  // namespace

ByErase AssignmentBoundParts(const Screen& from, std::uint8_t pen, const Screen& to,
                             std::uint8_t startup, int most_cells) {
  std::vector<Wanted> glyphs;
  for (const auto& run : GlyphRuns(from, to)) glyphs.insert(glyphs.end(), run.begin(), run.end());
  PenCosts pens(startup);
  Travels travels(to.width, to.height);
  const Cost plain = Solve(from, pen, to, pens, travels, glyphs, most_cells);
  const std::vector<Wanted> blanks = WantedBlanks(from, to);
  if (blanks.empty()) return ByErase{plain, plain};
  glyphs.insert(glyphs.end(), blanks.begin(), blanks.end());
  std::sort(glyphs.begin(), glyphs.end(), RowMajor);
  const Cost written = Solve(from, pen, to, pens, travels, std::move(glyphs), most_cells);
  return ByErase{plain, std::max(plain, written)};
}

std::size_t AssignmentBoundBytes(const Screen& from, std::uint8_t pen, const Screen& to,
                                 std::uint8_t startup, int most_cells) {
  return Combined(AssignmentBoundParts(from, pen, to, startup, most_cells));
}

}  // namespace bench
