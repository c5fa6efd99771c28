/*
 * Turns a screen change into a graph of cells to write and bounds its bytes from below by repeated
 * cheapest-arborescence searches. The public functions gather the cells, refuse sets above
 * `most_cells`, and hand a `Steps` cost table to `Solve`. `Solve` reprices the edges round by
 * round, asks `CheapestArborescence` for the best tree, and moves the prices by how far each
 * node's out-degree is from one. Edges travel between the two as indices, so the tree is chosen at
 * the priced costs while `edges` keeps the plain ones.
 */
#include "bench/bound/arborescence_bound.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "bench/bound/write_steps.h"

namespace bench {
namespace {

// Costs are scaled so that the numbers l can move in steps finer than a byte.
constexpr Cost kScale = 64;

// Node numbers belong to one level of the contraction: a deeper call sees groups, not cells.
struct Edge {
  int from;
  int to;
  Cost cost;
};

// The edges of the cheapest arborescence rooted at `root` over nodes 0..n-1 (Chu-Liu/
// Edmonds), as indices into `edges`; every node but the root must have an edge in.
std::vector<int> CheapestArborescence(int n, int root, const std::vector<Edge>& edges) {
  // The cheapest edge into each node, -1 for none; the root keeps -1, so `parent` must not be
  // asked about it.
  std::vector<int> in(static_cast<std::size_t>(n), -1);
  for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
    const Edge& e = edges[static_cast<std::size_t>(i)];
    if (e.to == root || e.from == e.to) continue;
    int& best = in[static_cast<std::size_t>(e.to)];
    if (best < 0 || e.cost < edges[static_cast<std::size_t>(best)].cost) best = i;
  }
  const auto parent = [&](int v) {
    return edges[static_cast<std::size_t>(in[static_cast<std::size_t>(v)])].from;
  };
  std::vector<int> group(static_cast<std::size_t>(n), -1);
  std::vector<int> seen(static_cast<std::size_t>(n), -1);
  std::vector<char> on_cycle(static_cast<std::size_t>(n), 0);
  int groups = 0;
  // `seen` holds the number of the walk that first reached a node. A walk that stops on its own
  // number has closed a new cycle; one that stops on an older number has joined a path already
  // examined.
  for (int v = 0; v < n; ++v) {
    int x = v;
    while (x != root && seen[static_cast<std::size_t>(x)] < 0) {
      seen[static_cast<std::size_t>(x)] = v;
      x = parent(x);
    }
    if (x == root || seen[static_cast<std::size_t>(x)] != v) continue;
    for (int y = x; !on_cycle[static_cast<std::size_t>(y)]; y = parent(y)) {
      on_cycle[static_cast<std::size_t>(y)] = 1;
      group[static_cast<std::size_t>(y)] = groups;
    }
    ++groups;
  }
  if (groups == 0) {
    std::vector<int> out;
    for (int v = 0; v < n; ++v) {
      if (v != root) out.push_back(in[static_cast<std::size_t>(v)]);
    }
    return out;
  }
  // Cycles hold the numbers 0..cycles-1 and lone nodes come after, so `entered` needs room for the
  // cycles only. A cycle has at least two nodes, self-loops being skipped, so each recursion has
  // fewer nodes and ends.
  const int cycles = groups;
  for (int v = 0; v < n; ++v) {
    if (group[static_cast<std::size_t>(v)] < 0) group[static_cast<std::size_t>(v)] = groups++;
  }
  // Each cycle one node; an edge into it costs what it saves over the cycle's own edge in.
  std::vector<Edge> smaller;
  std::vector<int> origin;
  for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
    const Edge& e = edges[static_cast<std::size_t>(i)];
    const int a = group[static_cast<std::size_t>(e.from)];
    const int b = group[static_cast<std::size_t>(e.to)];
    if (a == b || e.to == root) continue;
    // With an own edge of 3, an outside edge of 5 costs 2 here: taking it adds 5 and drops the 3.
    const Cost own = on_cycle[static_cast<std::size_t>(e.to)]
                         ? edges[static_cast<std::size_t>(in[static_cast<std::size_t>(e.to)])].cost
                         : 0;
    smaller.push_back(Edge{a, b, e.cost - own});
    origin.push_back(i);
  }
  // The node through which the smaller tree enters each cycle; its own cycle edge is the one left
  // out below, which opens the cycle.
  std::vector<int> entered(static_cast<std::size_t>(cycles), -1);
  std::vector<int> out;
  for (const int k : CheapestArborescence(groups, group[static_cast<std::size_t>(root)], smaller)) {
    const int i = origin[static_cast<std::size_t>(k)];
    out.push_back(i);
    const int to = edges[static_cast<std::size_t>(i)].to;
    if (on_cycle[static_cast<std::size_t>(to)])
      entered[static_cast<std::size_t>(group[static_cast<std::size_t>(to)])] = to;
  }
  for (int v = 0; v < n; ++v) {
    if (on_cycle[static_cast<std::size_t>(v)] &&
        entered[static_cast<std::size_t>(group[static_cast<std::size_t>(v)])] != v)
      out.push_back(in[static_cast<std::size_t>(v)]);
  }
  return out;
}

// The largest of the rounds' figures for the path over `steps`' cells, in bytes. Nodes: the
// cells 0..n-1, the start n (the root) and the final cursor n + 1.
Cost Solve(const Steps& steps, int rounds) {
  const int n = steps.Size();
  if (n == 0) return steps(0, 0);
  std::vector<Edge> edges;
  // Index n is the start as a predecessor but the final cursor as a successor, so the latter
  // becomes node n + 1; sharing one node would lead edges back into the root.
  for (int p = 0; p <= n; ++p) {
    for (int s = 0; s <= n; ++s) {
      const Cost c = steps(p, s);
      if (c < kForbidden) edges.push_back(Edge{p, s == n ? n + 1 : s, c * kScale});
    }
  }
  std::vector<Cost> extra(static_cast<std::size_t>(n + 1), 0);  // l, by node that leaves
  std::vector<Edge> priced = edges;
  Cost best = 0;
  double step = 2.0;
  int stale = 0;
  // This only sets the step length below, so a poor order slows the search without making the
  // bound wrong.
  Cost upper = 0;  // the bytes of some real order: the cells in turn
  for (int s = 0, p = n; s <= n; p = s, ++s) upper += steps(p, s);
  upper *= kScale;
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < edges.size(); ++i)
      priced[i].cost = edges[i].cost + extra[static_cast<std::size_t>(edges[i].from)];
    std::vector<int> leaves(static_cast<std::size_t>(n + 1), 0);
    Cost total = 0;
    for (const int i : CheapestArborescence(n + 2, n, priced)) {
      total += priced[static_cast<std::size_t>(i)].cost;
      ++leaves[static_cast<std::size_t>(edges[static_cast<std::size_t>(i)].from)];
    }
    // The prices come off again here, whatever their sign, so figures from different rounds can be
    // compared.
    for (const Cost l : extra) total -= l;
    if (total > best) {
      best = total, stale = 0;
    } else if (++stale >= 8) {
      // Eight rounds in a row without a gain halve the step.
      step /= 2, stale = 0;
    }
    long long norm = 0;
    for (const int d : leaves) norm += static_cast<long long>(d - 1) * (d - 1);
    if (norm == 0) break;  // a path: nothing cheaper exists
    // The gap is held to at least one byte so that the step stays positive. With step 2, a gap of
    // 640 and norm 10, t is 128: a node left three times rises by 256 (4 bytes), one never left
    // falls by 128.
    const double t = step * static_cast<double>(std::max<Cost>(upper - total, kScale)) /
                     static_cast<double>(norm);
    // Below this a node one off its degree would round to no change.
    if (t < 0.5) break;
    for (int v = 0; v <= n; ++v)
      extra[static_cast<std::size_t>(v)] +=
          std::llround(t * (leaves[static_cast<std::size_t>(v)] - 1));
  }
  // Real sequences take whole bytes, so rounding up keeps the bound: 130 / 64 gives 3.
  return (best + kScale - 1) / kScale;
}

bool RowMajor(const Wanted& a, const Wanted& b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

}  // namespace

ByErase ArborescenceBoundParts(const Screen& from, std::uint8_t pen, const Screen& to,
                               std::uint8_t startup, int most_cells, int rounds) {
  std::vector<Wanted> glyphs;
  for (const auto& run : GlyphRuns(from, to)) glyphs.insert(glyphs.end(), run.begin(), run.end());
  if (static_cast<int>(glyphs.size()) > most_cells) return ByErase{};
  PenCosts pens(startup);
  Travels travels(to.width, to.height);
  const Cost plain = Solve(Steps(from, pen, to, pens, travels, glyphs), rounds);
  const std::vector<Wanted> blanks = WantedBlanks(from, to);
  if (blanks.empty()) return ByErase{plain, plain};
  // Too many cells with the blanks added: the glyphs' bound still holds for both kinds.
  if (static_cast<int>(glyphs.size() + blanks.size()) > most_cells) return ByErase{plain, plain};
  glyphs.insert(glyphs.end(), blanks.begin(), blanks.end());
  // `Solve` takes the cells in turn for its upper figure; blanks left at the end would mean a
  // second pass over the screen.
  std::sort(glyphs.begin(), glyphs.end(), RowMajor);
  const Cost written = Solve(Steps(from, pen, to, pens, travels, std::move(glyphs)), rounds);
  // A sequence that writes the blanks also writes the glyphs, so both figures bound it and the
  // larger stands, even if the second search stopped early.
  return ByErase{plain, std::max(plain, written)};
}

long long ArborescenceWritingEverything(const Screen& from, std::uint8_t pen, const Screen& to,
                                        std::uint8_t startup, int most_cells, int rounds) {
  std::vector<Wanted> cells;
  for (const auto& run : GlyphRuns(from, to)) cells.insert(cells.end(), run.begin(), run.end());
  const std::vector<Wanted> blanks = WantedBlanks(from, to);
  cells.insert(cells.end(), blanks.begin(), blanks.end());
  // The limit counts glyphs and blanks together, and there is no fallback to the glyphs alone.
  if (static_cast<int>(cells.size()) > most_cells) return 0;
  std::sort(cells.begin(), cells.end(), RowMajor);
  PenCosts pens(startup);
  Travels travels(to.width, to.height);
  return Solve(Steps(from, pen, to, pens, travels, std::move(cells)), rounds);
}

std::size_t ArborescenceBoundBytes(const Screen& from, std::uint8_t pen, const Screen& to,
                                   std::uint8_t startup, int most_cells, int rounds) {
  return Combined(ArborescenceBoundParts(from, pen, to, startup, most_cells, rounds));
}

}  // namespace bench
