#include "bench/tour_bound.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/terminal/pen.h"
#include "console/terminal/renderer.h"

namespace bench {
namespace {

constexpr int kInfinity = std::numeric_limits<int>::max() / 4;

bool IsBlank(std::uint8_t code) { return console::kCp437ToUnicode[code] == U' '; }

int GlyphBytes(std::uint8_t code) {
  const char32_t cp = console::kCp437ToUnicode[code];
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

// A cell that must end showing a glyph (or a blank) it does not show yet.
struct Wanted {
  int column;
  int row;
  std::uint8_t attribute;
  int glyph;  // its bytes
  bool blank = false;
};

// Each row's runs of wanted cells, left to right, top to bottom.
std::vector<std::vector<Wanted>> Runs(const Screen& from, const Screen& to) {
  std::vector<std::vector<Wanted>> runs;
  for (int r = 1; r <= to.height; ++r) {
    bool in_run = false;
    for (int c = 1; c <= to.width; ++c) {
      const console::Cell& want = to.at(c, r);
      if (IsBlank(want.code) || console::LookTheSame(from.at(c, r), want)) {
        in_run = false;
        continue;
      }
      if (!in_run) runs.emplace_back();
      in_run = true;
      runs.back().push_back(Wanted{c, r, want.attribute, GlyphBytes(want.code)});
    }
  }
  return runs;
}

// The blanks that must come, each written by a space in any pen of its background when no
// erase is sent.
std::vector<Wanted> Blanks(const Screen& from, const Screen& to) {
  std::vector<Wanted> blanks;
  for (int r = 1; r <= to.height; ++r) {
    for (int c = 1; c <= to.width; ++c) {
      const console::Cell& want = to.at(c, r);
      if (IsBlank(want.code) && !console::LookTheSame(from.at(c, r), want))
        blanks.push_back(Wanted{c, r, want.attribute, 1, true});
    }
  }
  return blanks;
}

// The cells the search takes: all of them if it can, else both ends of every run, else
// the first cell of every run, else none.
std::vector<Wanted> Chosen(const std::vector<std::vector<Wanted>>& runs, std::size_t most) {
  std::size_t all = 0;
  for (const auto& run : runs) all += run.size();
  std::vector<Wanted> chosen;
  for (const auto& run : runs) {
    if (all <= most) {
      chosen.insert(chosen.end(), run.begin(), run.end());
    } else if (2 * runs.size() <= most) {
      chosen.push_back(run.front());
      if (run.size() > 1) chosen.push_back(run.back());
    } else if (runs.size() <= most) {
      chosen.push_back(run.front());
    }
  }
  return chosen;
}

bool operator==(const Wanted& a, const Wanted& b) { return a.column == b.column && a.row == b.row; }

class Tour {
 public:
  Tour(const Screen& from, std::uint8_t pen, const Screen& to, std::uint8_t startup,
       std::vector<Wanted> cells)
      : from_(from), pen_(pen), to_(to), startup_(startup), cells_(std::move(cells)) {}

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
  static int Travel(int c0, int r0, int c, int r) { return MinTravelBytes(c0, r0, c, r); }

  // The fewest bytes of SGR from the pen that wrote a cell (`from`, or any pen of its
  // background for a blank) to one that writes `b`. Between blanks of two backgrounds it
  // takes 3 bytes at least, the shortest SGR.
  int PenCost(std::uint8_t from, bool from_blank, const Wanted& b) {
    const int from_key = from_blank ? 256 + console::Background(from) : from;
    const int to_key = b.blank ? 256 + console::Background(b.attribute) : b.attribute;
    const auto known = pen_costs_.find({from_key, to_key});
    if (known != pen_costs_.end()) return known->second;
    int best = kInfinity;
    if (!from_blank && !b.blank) {
      best = MinSgrBytes(from, b.attribute, startup_);
    } else if (from_blank && b.blank) {
      best = from_key == to_key ? 0 : 3;
    } else {
      for (int other = 0; other < 256; ++other) {
        const auto pen = static_cast<std::uint8_t>(other);
        if (from_blank && console::Background(pen) == console::Background(from))
          best = std::min(best, MinSgrBytes(pen, b.attribute, startup_));
        if (b.blank && console::Background(pen) == console::Background(b.attribute))
          best = std::min(best, MinSgrBytes(from, pen, startup_));
      }
    }
    pen_costs_[{from_key, to_key}] = best;
    return best;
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
  std::uint8_t startup_;
  std::vector<Wanted> cells_;
  std::map<std::pair<int, int>, int> pen_costs_;
};

}  // namespace

int MinTravelBytes(int from_column, int from_row, int column, int row) {
  int best = MinMoveBytes(from_column, from_row, column, row);
  for (int c = 1; c < column; ++c)
    best = std::min(best, MinMoveBytes(from_column, from_row, c, row) + (column - c));
  return best;
}

std::size_t TourBoundBytes(const Screen& from, std::uint8_t pen, const Screen& to,
                           std::uint8_t startup, int most_cells) {
  const auto most = static_cast<std::size_t>(most_cells);
  const std::vector<std::vector<Wanted>> runs = Runs(from, to);
  std::vector<Wanted> chosen = Chosen(runs, most);
  // Each cell left out is written at least once by its own glyph, a write the search takes
  // for a pass of one byte.
  int rest = 0;
  for (const auto& run : runs) {
    for (const Wanted& x : run) {
      if (std::find(chosen.begin(), chosen.end(), x) == chosen.end()) rest += x.glyph - 1;
    }
  }
  const int plain = Tour(from, pen, to, startup, chosen).Run() + rest;
  // Either an erase is sent somewhere, 3 bytes at least that the search does not count, or
  // every blank that must come is written too.
  const std::vector<Wanted> blanks = Blanks(from, to);
  if (blanks.empty() || chosen.size() + blanks.size() > most)
    return static_cast<std::size_t>(plain);
  chosen.insert(chosen.end(), blanks.begin(), blanks.end());
  const int written = Tour(from, pen, to, startup, std::move(chosen)).Run() + rest;
  return static_cast<std::size_t>(std::max(plain, std::min(plain + 3, written)));
}

}  // namespace bench
