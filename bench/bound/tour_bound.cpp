#include "bench/bound/tour_bound.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "bench/bound/pass_travel.h"
#include "bench/bound/wanted_cells.h"

namespace bench {
namespace {

constexpr int kInfinity = std::numeric_limits<int>::max() / 4;

// The first and the last cell of every run.
std::vector<Wanted> Ends(const std::vector<std::vector<Wanted>>& runs) {
  std::vector<Wanted> ends;
  for (const auto& run : runs) {
    ends.push_back(run.front());
    if (run.size() > 1) ends.push_back(run.back());
  }
  return ends;
}

// The cells the search takes: all of them if it can, else both ends of every run, else
// the first cell of every run, else none.
std::vector<Wanted> Chosen(const std::vector<std::vector<Wanted>>& runs, std::size_t most) {
  std::size_t all = 0;
  for (const auto& run : runs) all += run.size();
  if (2 * runs.size() <= most && all > most) return Ends(runs);
  std::vector<Wanted> chosen;
  for (const auto& run : runs) {
    if (all <= most) {
      chosen.insert(chosen.end(), run.begin(), run.end());
    } else if (runs.size() <= most) {
      chosen.push_back(run.front());
    }
  }
  return chosen;
}

class Tour {
 public:
  // With `travel`, the way between two cells is priced by it, else by MinTravelBytes.
  Tour(const Screen& from, std::uint8_t pen, const Screen& to, std::uint8_t startup,
       std::vector<Wanted> cells, PassTravel* travel = nullptr)
      : from_(from),
        pen_(pen),
        to_(to),
        cells_(std::move(cells)),
        pens_(startup),
        travel_(travel) {}

  // Held-Karp: best_[set][last] is the least cost of writing the cells of `set`, `last`
  // the latest, from the start.
  int Run() {
    const int k = static_cast<int>(cells_.size());
    if (k == 0)
      return Travel(from_.cursor_column, from_.cursor_row, to_.cursor_column, to_.cursor_row);
    const std::size_t sets = std::size_t{1} << k;
    const auto at = [k](std::size_t set, int last) {
      return set * static_cast<std::size_t>(k) + static_cast<std::size_t>(last);
    };
    std::vector<int> step = Steps();
    std::vector<int> best(sets * static_cast<std::size_t>(k), kInfinity);
    for (int j = 0; j < k; ++j) {
      const Wanted& x = cells_[static_cast<std::size_t>(j)];
      best[at(std::size_t{1} << j, j)] =
          Travel(from_.cursor_column, from_.cursor_row, x.column, x.row) + PenCost(pen_, false, x) +
          x.glyph;
    }
    for (std::size_t set = 1; set < sets; ++set) {
      for (int i = 0; i < k; ++i) {
        const int here = best[at(set, i)];
        if (here >= kInfinity) continue;
        for (int j = 0; j < k; ++j) {
          if (set & (std::size_t{1} << j)) continue;
          const std::size_t next = at(set | (std::size_t{1} << j), j);
          best[next] = std::min(best[next], here + step[static_cast<std::size_t>(i * k + j)]);
        }
      }
    }
    int out = kInfinity;
    for (int i = 0; i < k; ++i) {
      const Wanted& x = cells_[static_cast<std::size_t>(i)];
      out = std::min(
          out, best[at(sets - 1, i)] + Travel(After(x), x.row, to_.cursor_column, to_.cursor_row));
    }
    return out;
  }

 private:
  // Where the cursor is after writing x: the next cell, or x itself on the last column.
  int After(const Wanted& x) const { return std::min(x.column + 1, to_.width); }
  int Travel(int c0, int r0, int c, int r) {
    return travel_ ? travel_->Bytes(c0, r0, c, r) : MinTravelBytes(c0, r0, c, r);
  }

  int PenCost(std::uint8_t from, bool from_blank, const Wanted& b) {
    return pens_.Between(from, from_blank, b);
  }

  // The cost of writing j right after i: the way there, the pen, the glyph.
  std::vector<int> Steps() {
    const std::size_t k = cells_.size();
    std::vector<int> step(k * k, kInfinity);
    for (std::size_t i = 0; i < k; ++i) {
      for (std::size_t j = 0; j < k; ++j) {
        if (i == j) continue;
        const Wanted& a = cells_[i];
        const Wanted& b = cells_[j];
        step[i * k + j] =
            Travel(After(a), a.row, b.column, b.row) + PenCost(a.attribute, a.blank, b) + b.glyph;
      }
    }
    return step;
  }

  const Screen& from_;
  std::uint8_t pen_;
  const Screen& to_;
  std::vector<Wanted> cells_;
  PenCosts pens_;
  PassTravel* travel_;
};

// Each run cut where the attribute changes.
std::vector<std::vector<Wanted>> SamePenRuns(const std::vector<std::vector<Wanted>>& runs) {
  std::vector<std::vector<Wanted>> out;
  for (const auto& run : runs) {
    for (std::size_t i = 0; i < run.size(); ++i) {
      if (i == 0 || run[i].attribute != run[i - 1].attribute) out.emplace_back();
      out.back().push_back(run[i]);
    }
  }
  return out;
}

bool Same(const Wanted& a, const Wanted& b) { return a.column == b.column && a.row == b.row; }

// The search over `chosen`, every other cell of `runs` counted on its own. It is written at
// least once by its own glyph's bytes. Without `paid_passes`, the search takes that write for a
// pass of one byte, so only the bytes beyond are added; with them, its last write is added in
// full and passes over it cost the search nothing, the way between two chosen cells priced by
// PassTravel.
ByErase Over(const Screen& from, std::uint8_t pen, const Screen& to, std::uint8_t startup,
             const std::vector<std::vector<Wanted>>& runs, std::vector<Wanted> chosen,
             std::size_t most, bool paid_passes) {
  int rest = 0;
  std::vector<char> paid(static_cast<std::size_t>(to.width * to.height), 0);
  for (const auto& run : runs) {
    for (const Wanted& x : run) {
      const auto same = [&x](const Wanted& y) { return Same(x, y); };
      if (std::any_of(chosen.begin(), chosen.end(), same)) continue;
      rest += paid_passes ? x.glyph : x.glyph - 1;
      paid[static_cast<std::size_t>((x.row - 1) * to.width + x.column - 1)] = 1;
    }
  }
  PassTravel passes(to.width, to.height, std::move(paid));
  PassTravel* travel = paid_passes ? &passes : nullptr;
  const int plain = Tour(from, pen, to, startup, chosen, travel).Run() + rest;
  // Either an erase is sent somewhere, 3 bytes at least that the search does not count, or
  // every blank that must come is written too.
  const std::vector<Wanted> blanks = WantedBlanks(from, to);
  if (blanks.empty() || chosen.size() + blanks.size() > most) return ByErase{plain, plain};
  chosen.insert(chosen.end(), blanks.begin(), blanks.end());
  const int written = Tour(from, pen, to, startup, std::move(chosen), travel).Run() + rest;
  return ByErase{plain, std::max(plain, written)};
}

}  // namespace

int MinTravelBytes(int from_column, int from_row, int column, int row) {
  int best = MinMoveBytes(from_column, from_row, column, row);
  for (int c = 1; c < column; ++c)
    best = std::min(best, MinMoveBytes(from_column, from_row, c, row) + (column - c));
  return best;
}

ByErase TourBoundParts(const Screen& from, std::uint8_t pen, const Screen& to, std::uint8_t startup,
                       int most_cells) {
  const auto most = static_cast<std::size_t>(most_cells);
  const std::vector<std::vector<Wanted>> runs = GlyphRuns(from, to);
  ByErase bound = Over(from, pen, to, startup, runs, Chosen(runs, most), most, false);
  std::size_t all = 0;
  for (const auto& run : runs) all += run.size();
  if (all <= most) return bound;
  // Too many cells for all: both ends of each run, the way between them over the rest free.
  for (const auto& split : {runs, SamePenRuns(runs)}) {
    std::vector<Wanted> ends = Ends(split);
    if (ends.size() <= most)
      bound = Larger(bound, Over(from, pen, to, startup, runs, std::move(ends), most, true));
  }
  return bound;
}

std::size_t TourBoundBytes(const Screen& from, std::uint8_t pen, const Screen& to,
                           std::uint8_t startup, int most_cells) {
  return Combined(TourBoundParts(from, pen, to, startup, most_cells));
}

}  // namespace bench
