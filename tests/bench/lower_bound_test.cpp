// The lower bound checked against the truth: on tiny screens, a shortest-path search over
// every sequence of the terminal operations (each written out as its bytes) finds the fewest
// bytes from a start to every screen and cursor, and the bound may exceed none of them. The
// move and SGR costs the bound uses are checked the same way at full size.
#include "bench/lower_bound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <queue>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/arborescence_bound.h"
#include "bench/assignment_bound.h"
#include "bench/pass_travel.h"
#include "bench/tour_bound.h"
#include "console/cp437.h"
#include "console/terminal/pen.h"
#include "console/terminal/renderer.h"

namespace bench {
namespace {

using console::Cell;

constexpr int kUnreached = std::numeric_limits<int>::max();

int Len(const std::string& s) { return static_cast<int>(s.size()); }
std::string Param(int n, bool omit_one = true) {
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
std::vector<Step> Moves(int column, int row, int width, int height) {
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

// The fewest bytes from (column, row) to every cell, by Dijkstra over single moves and,
// with `writes`, single writes too (a byte, the cursor one cell on; a write on the last
// column leaves it there, so it is no move). A write over a cell `paid` marks (row-major,
// none when empty) costs nothing.
std::vector<int> ShortestBytes(int column, int row, int width, int height, bool writes,
                               const std::vector<char>& paid = {}) {
  const auto id = [width](int c, int r) { return (r - 1) * (width + 1) + c; };
  std::vector<int> dist(static_cast<std::size_t>((width + 1) * height), kUnreached);
  using Item = std::pair<int, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  dist[static_cast<std::size_t>(id(column, row))] = 0;
  queue.push({0, id(column, row)});
  while (!queue.empty()) {
    const auto [d, node] = queue.top();
    queue.pop();
    if (d > dist[static_cast<std::size_t>(node)]) continue;
    const int c = node % (width + 1);
    const int r = node / (width + 1) + 1;
    std::vector<Step> steps = Moves(c, r, width, height);
    if (writes && c < width) {
      const bool free = !paid.empty() && paid[static_cast<std::size_t>((r - 1) * width + c - 1)];
      steps.push_back({c + 1, r, free ? 0 : 1});
    }
    for (const Step& s : steps) {
      const int next = id(s.column, s.row);
      if (d + s.bytes < dist[static_cast<std::size_t>(next)]) {
        dist[static_cast<std::size_t>(next)] = d + s.bytes;
        queue.push({d + s.bytes, next});
      }
    }
  }
  return dist;
}

// Checks `bound` against the shortest-path search (passing writes too when `writes`) from
// random starts, on a tiny, a small and the full screen: `starts` of them on the full one,
// 12 on the others. With `off_screen`, the first start may be column 0 (no column known).
void ExpectFewestBytes(int (*bound)(int, int, int, int), bool writes, std::uint32_t seed,
                       int starts, bool off_screen) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{4, 3}, Size{12, 11}, Size{80, 25}}) {
    std::mt19937 random(seed);
    for (int k = 0; k < (size.width > 20 ? starts : 12); ++k) {
      const int c0 =
          std::uniform_int_distribution<int>(off_screen && k == 0 ? 0 : 1, size.width)(random);
      const int r0 = std::uniform_int_distribution<int>(1, size.height)(random);
      const std::vector<int> dist = ShortestBytes(c0, r0, size.width, size.height, writes);
      for (int r = 1; r <= size.height; ++r) {
        for (int c = 1; c <= size.width; ++c) {
          ASSERT_EQ(bound(c0, r0, c, r),
                    dist[static_cast<std::size_t>((r - 1) * (size.width + 1) + c)])
              << size.width << "x" << size.height << " from " << c0 << "," << r0 << " to " << c
              << "," << r;
        }
      }
    }
  }
}

TEST(LowerBoundMoves, AreTheFewestBytesOfAnySequenceOfMoves) {
  ExpectFewestBytes(MinMoveBytes, false, 7, 3, true);
}

TEST(LowerBoundTravel, AreTheFewestBytesOfAnySequenceOfMovesAndWrites) {
  ExpectFewestBytes(MinTravelBytes, true, 11, 2, false);
}

// With writes over some cells free, the way between two places is the search's over single
// moves and writes: random cells paid, a share of them, on each size.
TEST(LowerBoundTravel, PassesOverPaidCellsAreTheFewestBytesOfAnySequence) {
  struct Size {
    int width, height;
  };
  std::mt19937 random(5);
  for (const Size size : {Size{4, 3}, Size{12, 11}, Size{80, 25}}) {
    for (const double share : {0.1, 0.5, 0.9}) {
      std::vector<char> paid(static_cast<std::size_t>(size.width * size.height));
      std::bernoulli_distribution pick(share);
      for (char& p : paid) p = pick(random) ? 1 : 0;
      PassTravel travel(size.width, size.height, paid);
      for (int k = 0; k < 3; ++k) {
        const int c0 = std::uniform_int_distribution<int>(1, size.width)(random);
        const int r0 = std::uniform_int_distribution<int>(1, size.height)(random);
        const std::vector<int> dist = ShortestBytes(c0, r0, size.width, size.height, true, paid);
        for (int r = 1; r <= size.height; ++r) {
          for (int c = 1; c <= size.width; ++c) {
            ASSERT_EQ(travel.Bytes(c0, r0, c, r),
                      dist[static_cast<std::size_t>((r - 1) * (size.width + 1) + c)])
                << size.width << "x" << size.height << " share " << share << " from " << c0 << ","
                << r0 << " to " << c << "," << r;
          }
        }
      }
    }
  }
}

// The SGR state an attribute is drawn in: bold, blink, colours (-1 the default).
struct Sgr {
  int bold = 0, blink = 0, fg = -1, bg = -1;
  auto operator<=>(const Sgr&) const = default;
};

Sgr SgrOf(std::uint8_t attribute, std::uint8_t startup) {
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
Sgr Apply(Sgr s, const std::string& p) {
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
std::map<Sgr, int> AllSgr(const Sgr& from) {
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

TEST(LowerBoundSgr, IsTheShortestSequenceAndNeverLongerThanTheRenderers) {
  for (const int startup_code : {0x07, 0x17, 0x0F}) {
    const auto startup = static_cast<std::uint8_t>(startup_code);
    for (int a = 0; a < 256; ++a) {
      const std::map<Sgr, int> all = AllSgr(SgrOf(static_cast<std::uint8_t>(a), startup));
      for (int b = 0; b < 256; ++b) {
        const auto from = static_cast<std::uint8_t>(a);
        const auto to = static_cast<std::uint8_t>(b);
        const int truth = all.at(SgrOf(to, startup));
        ASSERT_EQ(MinSgrBytes(from, to, startup), truth)
            << a << " -> " << b << " startup " << int{startup};
        EXPECT_GE(Len(console::ShortestSgr(from, to, startup)), truth);
      }
    }
  }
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

Alphabet MakeAlphabet(std::vector<std::uint8_t> codes, std::vector<std::uint8_t> attributes) {
  Alphabet a{codes, attributes, {}};
  for (std::uint8_t code : codes) {
    for (std::uint8_t attribute : attributes) {
      const Cell c{code, attribute};
      if (a.LookOf(c) < 0) a.looks.push_back(c);
    }
  }
  return a;
}

constexpr std::uint8_t kStartup = 0x07;

class Search {
 public:
  Search(const Alphabet& alphabet, int width, int height)
      : a_(alphabet), w_(width), h_(height), cells_(width * height) {
    looks_ = static_cast<int>(a_.looks.size());
    screens_ = 1;
    for (int i = 0; i < cells_; ++i) screens_ *= looks_;
    pens_ = static_cast<int>(a_.attributes.size());
    for (int p = 0; p < pens_; ++p) {
      const std::map<Sgr, int> all =
          AllSgr(SgrOf(a_.attributes[static_cast<std::size_t>(p)], kStartup));
      std::vector<int> row;
      for (int q = 0; q < pens_; ++q)
        row.push_back(all.at(SgrOf(a_.attributes[static_cast<std::size_t>(q)], kStartup)));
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

struct ExhaustiveCase {
  const char* name;
  std::vector<std::uint8_t> codes;
  std::vector<std::uint8_t> attributes;
  int width, height, starts;
  int targets = 0;  // screens checked from each start, drawn at random; 0 for every one
};

void PrintTo(const ExhaustiveCase& c, std::ostream* os) { *os << c.name; }

class LowerBoundExhaustive : public ::testing::TestWithParam<ExhaustiveCase> {};

// Each bound the bench takes the largest of, on its own: the tour bound as the bench runs it
// and with room for few cells (both ends of each run, or the first), the assignment with
// its search started from the runs (the largest runs it over the cells from the start; both
// are exact, so they give the same number), and the arborescence, which the largest takes
// only beyond the tour's 16 cells, in 4 rounds (every round's figure is a bound).
struct NamedBound {
  const char* name;
  std::size_t (*bytes)(const Screen&, std::uint8_t, const Screen&, std::uint8_t);
};
const NamedBound kBounds[] = {
    {"largest", LowerBoundBytes},
    {"tour", [](const Screen& f, std::uint8_t p, const Screen& t,
                std::uint8_t s) { return TourBoundBytes(f, p, t, s); }},
    {"tour over 2 cells", [](const Screen& f, std::uint8_t p, const Screen& t,
                             std::uint8_t s) { return TourBoundBytes(f, p, t, s, 2); }},
    {"tour over 4 cells", [](const Screen& f, std::uint8_t p, const Screen& t,
                             std::uint8_t s) { return TourBoundBytes(f, p, t, s, 4); }},
    {"assignment", [](const Screen& f, std::uint8_t p, const Screen& t,
                      std::uint8_t s) { return AssignmentBoundBytes(f, p, t, s, 0); }},
    {"arborescence", [](const Screen& f, std::uint8_t p, const Screen& t,
                        std::uint8_t s) { return ArborescenceBoundBytes(f, p, t, s, 200, 4); }},
};

// From several starting states, every screen and cursor the search can reach (or a random
// share of the screens, on the larger sizes): no bound ever exceeds the true fewest bytes,
// and the largest equals it on a share of them; each is counted where it reaches the largest.
TEST_P(LowerBoundExhaustive, NeverExceedsTheTrueOptimum) {
  const ExhaustiveCase& tc = GetParam();
  const Alphabet alphabet = MakeAlphabet(tc.codes, tc.attributes);
  const Search search(alphabet, tc.width, tc.height);
  const int cells = tc.width * tc.height;
  long long screens = 1;
  for (int i = 0; i < cells; ++i) screens *= static_cast<long long>(alphabet.looks.size());
  std::mt19937 random(99);
  long long checked = 0;
  long long tight = 0;
  std::vector<long long> reaches(std::size(kBounds), 0);
  for (int k = 0; k < tc.starts; ++k) {
    const long long start =
        k == 0 ? 0 : std::uniform_int_distribution<long long>(0, screens - 1)(random);
    const int c0 = std::uniform_int_distribution<int>(1, tc.width)(random);
    const int r0 = std::uniform_int_distribution<int>(1, tc.height)(random);
    const int pen =
        std::uniform_int_distribution<int>(0, static_cast<int>(tc.attributes.size()) - 1)(random);
    const std::uint8_t attribute = tc.attributes[static_cast<std::size_t>(pen)];
    const std::vector<std::uint8_t> dist = search.From(start, c0, r0, pen);
    const Screen from = search.ScreenFrom(start, c0, r0);
    const long long count = tc.targets == 0 ? screens : tc.targets;
    for (long long n = 0; n < count; ++n) {
      const long long target =
          tc.targets == 0 ? n : std::uniform_int_distribution<long long>(0, screens - 1)(random);
      for (int r = 1; r <= tc.height; ++r) {
        for (int c = 1; c <= tc.width; ++c) {
          int truth = 255;
          for (int p = 0; p < static_cast<int>(tc.attributes.size()); ++p) {
            truth =
                std::min<int>(truth, dist[static_cast<std::size_t>(search.Id(target, c, r, p))]);
          }
          ASSERT_LT(truth, 255);
          const Screen to = search.ScreenFrom(target, c, r);
          int largest = 0;
          for (std::size_t b = 0; b < std::size(kBounds); ++b) {
            const auto bound = static_cast<int>(kBounds[b].bytes(from, attribute, to, kStartup));
            ASSERT_LE(bound, truth)
                << kBounds[b].name << ", start " << start << " at " << c0 << "," << r0 << " pen "
                << pen << ", target " << target << " at " << c << "," << r;
            if (b == 0) largest = bound;
            ASSERT_LE(bound, largest) << kBounds[b].name << " above the largest";
            reaches[b] += bound == largest;
          }
          ++checked;
          tight += largest == truth;
        }
      }
    }
  }
  RecordProperty("checked", std::to_string(checked));
  RecordProperty("tight", std::to_string(tight));
  std::printf("%s: %lld changes checked, the largest bound exact on %lld", tc.name, checked, tight);
  for (std::size_t b = 1; b < std::size(kBounds); ++b)
    std::printf(", %s reaches it on %lld", kBounds[b].name, reaches[b]);
  std::printf("\n");
}

// Bright and normal text, one glyph of three UTF-8 bytes; a second background, which
// erases take from the pen; three pens; and screens wide and tall enough for moves of
// several cells between the cells a change writes.
INSTANTIATE_TEST_SUITE_P(
    TinyScreens, LowerBoundExhaustive,
    ::testing::Values(ExhaustiveCase{"bright_3x2", {' ', 'a', 0xB1}, {0x07, 0x0F}, 3, 2, 2},
                      ExhaustiveCase{"bright_2x3", {' ', 'a', 0xB1}, {0x07, 0x0F}, 2, 3, 2},
                      ExhaustiveCase{"background_3x2", {' ', 'a'}, {0x07, 0x70}, 3, 2, 3},
                      ExhaustiveCase{"three_pens_3x2", {' ', 'a'}, {0x07, 0x0F, 0x70}, 3, 2, 2},
                      ExhaustiveCase{"plain_7x2", {' ', 'a'}, {0x07}, 7, 2, 3, 1000},
                      ExhaustiveCase{"plain_5x3", {' ', 'a'}, {0x07}, 5, 3, 2, 1000}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace bench
