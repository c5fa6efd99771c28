// The truth the bench's bounds and its exact search are checked against: on tiny screens, a
// shortest-path search over every sequence of the terminal operations, each written out as
// its bytes, and the moves and SGRs it is built from.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <queue>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/bound/lower_bound.h"
#include "console/cp437.h"
#include "console/terminal/renderer.h"

namespace bench::exhaustive {

using console::Cell;

inline int Len(const std::string& s) { return static_cast<int>(s.size()); }
inline std::string Param(int n, bool omit_one = true) {
  return omit_one && n == 1 ? "" : std::to_string(n);
}

// One move: where it takes the cursor and its bytes.
struct Step {
  int column;
  int row;
  int bytes;
};

// Every single cursor move from (column, row), column 0 being one not known, written out:
// CUP and HVP with each parameter left out where it may be, CHA, HPA, VPA, CUU, CUD, CUF,
// CUB, CNL, CPL, CR, LF and BS, RI; no LF on the last row or RI on the first (they scroll).
inline std::vector<Step> Moves(int column, int row, int width, int height) {
  std::vector<Step> out;
  const std::string csi = "\x1b[";
  for (int r = 1; r <= height; ++r) {
    for (int c = 1; c <= width; ++c) {
      std::string rows = r == 1 ? "" : std::to_string(r);
      std::string cols = c == 1 ? "" : ";" + std::to_string(c);
      out.push_back({c, r, Len(csi + rows + cols + "H")});
      out.push_back({c, r, Len(csi + std::to_string(r) + ";" + std::to_string(c) + "f")});
    }
  }
  for (int c = 1; c <= width; ++c) {
    out.push_back({c, row, Len(csi + Param(c) + "G")});
    out.push_back({c, row, Len(csi + Param(c) + "`")});
  }
  for (int r = 1; r <= height; ++r) out.push_back({column, r, Len(csi + Param(r) + "d")});
  for (int n = 1; n < std::max(width, height); ++n) {
    const int cost = Len(csi + Param(n) + "A");
    if (row - n >= 1) out.push_back({column, row - n, cost}), out.push_back({1, row - n, cost});
    if (row + n <= height)
      out.push_back({column, row + n, cost}), out.push_back({1, row + n, cost});
    if (column != 0 && column - n >= 1) out.push_back({column - n, row, cost});
    if (column != 0 && column + n <= width) out.push_back({column + n, row, cost});
  }
  out.push_back({1, row, 1});                             // CR
  if (row < height) out.push_back({column, row + 1, 1});  // LF
  if (row > 1) out.push_back({column, row - 1, 2});       // RI: ESC M
  if (column > 1) out.push_back({column - 1, row, 1});    // BS
  return out;
}

// The SGR state an attribute is drawn in: bold, blink, colours (-1 the default).
struct Sgr {
  int bold = 0, blink = 0, fg = -1, bg = -1;
  auto operator<=>(const Sgr&) const = default;
};

inline Sgr SgrOf(std::uint8_t attribute, std::uint8_t startup) {
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  Sgr s;
  if (attribute == startup) return s;
  s.bold = (attribute & 0x08) ? 1 : 0;
  s.blink = (attribute & 0x80) ? 1 : 0;
  if ((attribute & 7) != (startup & 7)) s.fg = kAnsi[attribute & 7];
  if (((attribute >> 4) & 7) != ((startup >> 4) & 7)) s.bg = kAnsi[(attribute >> 4) & 7];
  return s;
}

// Every SGR parameter this terminal model knows, applied: an empty one is 0.
inline Sgr Apply(Sgr s, const std::string& p) {
  if (p.empty() || p == "0") return Sgr{};
  if (p == "1") s.bold = 1;
  if (p == "22") s.bold = 0;
  if (p == "5") s.blink = 1;
  if (p == "25") s.blink = 0;
  if (p == "39") s.fg = -1;
  if (p == "49") s.bg = -1;
  if (p.size() == 2 && p[0] == '3' && p[1] < '8') s.fg = p[1] - '0';
  if (p.size() == 2 && p[0] == '4' && p[1] < '8') s.bg = p[1] - '0';
  return s;
}

// The fewest bytes of one SGR sequence from `from` to every state: Dijkstra over the
// parameters added one by one ("ESC[" and "m" around them, ';' between).
inline std::map<Sgr, int> AllSgr(const Sgr& from) {
  std::vector<std::string> params = {"", "0", "1", "22", "5", "25", "39", "49"};
  for (char k = '0'; k < '8'; ++k)
    params.push_back(std::string("3") + k), params.push_back(std::string("4") + k);
  std::map<Sgr, int> best;
  best[Sgr{}] = 3;  // ESC [ m
  // (state, cost with "ESC[" and "m"), after at least one parameter.
  std::map<Sgr, int> dist;
  using Item = std::pair<int, Sgr>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  for (const std::string& p : params) {
    const Sgr s = Apply(from, p);
    const int cost = 3 + Len(p);
    if (!dist.count(s) || cost < dist[s]) dist[s] = cost, queue.push({cost, s});
  }
  while (!queue.empty()) {
    const auto [d, s] = queue.top();
    queue.pop();
    if (d > dist[s]) continue;
    for (const std::string& p : params) {
      const Sgr t = Apply(s, p);
      const int cost = d + 1 + Len(p);
      if (!dist.count(t) || cost < dist[t]) dist[t] = cost, queue.push({cost, t});
    }
  }
  for (const auto& [s, d] : dist) {
    if (!best.count(s) || d < best[s]) best[s] = d;
  }
  best[from] = 0;
  return best;
}

// A tiny terminal for the exhaustive search: each cell one of a few looks, the cursor, and
// the pen as an index into the alphabet's attributes.
struct Alphabet {
  std::vector<std::uint8_t> codes;       // glyphs written
  std::vector<std::uint8_t> attributes;  // pens
  std::vector<Cell> looks;               // every cell look, a blank once per background

  int LookOf(const Cell& c) const {
    for (std::size_t i = 0; i < looks.size(); ++i) {
      if (console::LookTheSame(looks[i], c) && console::LookTheSame(c, looks[i]))
        return static_cast<int>(i);
    }
    return -1;
  }
};

inline Alphabet MakeAlphabet(std::vector<std::uint8_t> codes,
                             std::vector<std::uint8_t> attributes) {
  Alphabet a{codes, attributes, {}};
  for (std::uint8_t code : codes) {
    for (std::uint8_t attribute : attributes) {
      const Cell c{code, attribute};
      if (a.LookOf(c) < 0) a.looks.push_back(c);
    }
  }
  return a;
}

inline constexpr std::uint8_t kStartup = 0x07;

class Search {
 public:
  // `startup` is SGR 0's attribute.
  Search(const Alphabet& alphabet, int width, int height, std::uint8_t startup = kStartup)
      : a_(alphabet), w_(width), h_(height), cells_(width * height) {
    looks_ = static_cast<int>(a_.looks.size());
    screens_ = 1;
    for (int i = 0; i < cells_; ++i) screens_ *= looks_;
    pens_ = static_cast<int>(a_.attributes.size());
    for (int p = 0; p < pens_; ++p) {
      const std::map<Sgr, int> all =
          AllSgr(SgrOf(a_.attributes[static_cast<std::size_t>(p)], startup));
      std::vector<int> row;
      for (int q = 0; q < pens_; ++q)
        row.push_back(all.at(SgrOf(a_.attributes[static_cast<std::size_t>(q)], startup)));
      sgr_.push_back(row);
    }
    for (int r = 1; r <= h_; ++r) {
      for (int c = 1; c <= w_; ++c) moves_.push_back(Moves(c, r, w_, h_));
    }
  }

  long long States() const { return static_cast<long long>(screens_) * cells_ * pens_; }
  long long Id(long long screen, int column, int row, int pen) const {
    return (screen * cells_ + (row - 1) * w_ + (column - 1)) * pens_ + pen;
  }
  int LookAt(long long screen, int i) const {
    for (int k = 0; k < i; ++k) screen /= looks_;
    return static_cast<int>(screen % looks_);
  }
  long long With(long long screen, int i, int look) const {
    long long unit = 1;
    for (int k = 0; k < i; ++k) unit *= looks_;
    return screen + (look - LookAt(screen, i)) * unit;
  }
  Screen ScreenFrom(long long screen, int column, int row) const {
    Screen s{w_, h_, {}, column, row};
    for (int i = 0; i < cells_; ++i)
      s.cells.push_back(a_.looks[static_cast<std::size_t>(LookAt(screen, i))]);
    return s;
  }

  // Dijkstra from one state to all: the fewest bytes to each (screen, cursor, pen).
  std::vector<std::uint8_t> From(long long screen, int column, int row, int pen) const {
    std::vector<std::uint8_t> dist(static_cast<std::size_t>(States()), 255);
    std::vector<std::vector<long long>> buckets(256);
    dist[static_cast<std::size_t>(Id(screen, column, row, pen))] = 0;
    buckets[0].push_back(Id(screen, column, row, pen));
    for (int d = 0; d < 255; ++d) {
      for (std::size_t k = 0; k < buckets[static_cast<std::size_t>(d)].size(); ++k) {
        const long long id = buckets[static_cast<std::size_t>(d)][k];
        if (dist[static_cast<std::size_t>(id)] != d) continue;
        Expand(id, d, dist, buckets);
      }
      buckets[static_cast<std::size_t>(d)].clear();
    }
    return dist;
  }

 private:
  void Expand(long long id, int d, std::vector<std::uint8_t>& dist,
              std::vector<std::vector<long long>>& buckets) const {
    const int pen = static_cast<int>(id % pens_);
    const int pos = static_cast<int>((id / pens_) % cells_);
    const long long screen = id / pens_ / cells_;
    const int column = pos % w_ + 1;
    const int row = pos / w_ + 1;
    const auto go = [&](long long s, int c, int r, int p, int bytes) {
      const long long next = Id(s, c, r, p);
      const int nd = d + bytes;
      if (nd < dist[static_cast<std::size_t>(next)]) {
        dist[static_cast<std::size_t>(next)] = static_cast<std::uint8_t>(nd);
        buckets[static_cast<std::size_t>(nd)].push_back(next);
      }
    };
    const std::uint8_t attribute = a_.attributes[static_cast<std::size_t>(pen)];
    for (std::uint8_t code : a_.codes) {
      const char32_t cp = console::kCp437ToUnicode[code];
      const int bytes = cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
      go(With(screen, pos, a_.LookOf(Cell{code, attribute})), std::min(column + 1, w_), row, pen,
         bytes);
    }
    for (int q = 0; q < pens_; ++q) {
      if (q != pen)
        go(screen, column, row, q,
           sgr_[static_cast<std::size_t>(pen)][static_cast<std::size_t>(q)]);
    }
    for (const Step& s : moves_[static_cast<std::size_t>(pos)])
      go(screen, s.column, s.row, pen, s.bytes);
    // Erases leave blanks in the pen's background.
    const int blank = a_.LookOf(Cell{' ', attribute});
    const auto erase = [&](int first, int last, int bytes) {  // cell indices, inclusive
      long long s = screen;
      for (int i = first; i <= last; ++i) s = With(s, i, blank);
      go(s, column, row, pen, bytes);
    };
    const int row_start = (row - 1) * w_;
    for (int n = 1; n <= w_; ++n)
      erase(pos, std::min(pos + n - 1, row_start + w_ - 1), Len("\x1b[" + Param(n) + "X"));
    erase(pos, row_start + w_ - 1, 3);        // EL 0
    erase(row_start, pos, 4);                 // EL 1
    erase(row_start, row_start + w_ - 1, 4);  // EL 2
    erase(pos, cells_ - 1, 3);                // ED 0
    erase(0, pos, 4);                         // ED 1
    erase(0, cells_ - 1, 4);                  // ED 2
  }

  const Alphabet& a_;
  int w_, h_, cells_;
  int looks_ = 0;
  long long screens_ = 0;
  int pens_ = 0;
  std::vector<std::vector<int>> sgr_;
  std::vector<std::vector<Step>> moves_;
};

// Where a search starts: a screen (the first start the all-blank one, the others drawn at
// random), the cursor and the pen.
struct Start {
  long long screen;
  int column;
  int row;
  int pen;
};

inline Start RandomStart(std::mt19937& random, int k, long long screens, int width, int height,
                         int pens) {
  Start s{};
  s.screen = k == 0 ? 0 : std::uniform_int_distribution<long long>(0, screens - 1)(random);
  s.column = std::uniform_int_distribution<int>(1, width)(random);
  s.row = std::uniform_int_distribution<int>(1, height)(random);
  s.pen = std::uniform_int_distribution<int>(0, pens - 1)(random);
  return s;
}

}  // namespace bench::exhaustive
