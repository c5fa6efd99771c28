#include "bench/bound/assignment_bound.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "bench/bound/wanted_cells.h"
#include "bench/bound/write_steps.h"

namespace bench {
namespace {

// Bounds on the search's n^2 and n^3 steps for changes of thousands of cells in short runs
// (the bench's largest take 331 runs and 349 rows); beyond them the bound is weaker, not wrong.
constexpr int kMostRuns = 800;
constexpr int kMostRows = 600;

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

long long AssignmentWritingEverything(const Screen& from, std::uint8_t pen, const Screen& to,
                                      std::uint8_t startup, int most_cells) {
  std::vector<Wanted> cells;
  for (const auto& run : GlyphRuns(from, to)) cells.insert(cells.end(), run.begin(), run.end());
  const std::vector<Wanted> blanks = WantedBlanks(from, to);
  cells.insert(cells.end(), blanks.begin(), blanks.end());
  std::sort(cells.begin(), cells.end(), RowMajor);
  PenCosts pens(startup);
  Travels travels(to.width, to.height);
  return Solve(from, pen, to, pens, travels, std::move(cells), most_cells);
}

std::size_t AssignmentBoundBytes(const Screen& from, std::uint8_t pen, const Screen& to,
                                 std::uint8_t startup, int most_cells) {
  return Combined(AssignmentBoundParts(from, pen, to, startup, most_cells));
}

}  // namespace bench
