#include "bench/bound/exact_bytes.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/terminal/pen.h"
#include "console/terminal/renderer.h"

namespace bench {
namespace {

using console::Cell;

// The cells that look wrong, by row-major index, ascending.
using Wrong = std::vector<std::uint16_t>;

// Beyond this the tables of moves between every two cells grow past 32 MB.
constexpr int kMostCells = 4096;
constexpr int kInfinity = std::numeric_limits<int>::max() / 4;

bool IsBlank(std::uint8_t code) { return console::kCp437ToUnicode[code] == U' '; }

int GlyphBytes(std::uint8_t code) {
  const char32_t cp = console::kCp437ToUnicode[code];
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

int Digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4; }
// ECH: ESC [ n X, a count of 1 left out.
int EchBytes(int n) { return 3 + (n == 1 ? 0 : Digits(n)); }

// The fewest bytes of cursor moves (MinMoveBytes) and of moves and writes (MinTravelBytes:
// the way to a cell is a move there, or the way to the cell before it and a write) between
// every two cells of one screen size, [from * cells + to]. Every change of a journey asks for
// the same ones, so they are kept for the process.
struct Distances {
  std::vector<std::uint8_t> move;
  std::vector<std::uint8_t> travel;
};

const Distances& DistancesFor(int width, int height) {
  static std::mutex lock;
  static std::map<std::pair<int, int>, std::unique_ptr<Distances>> known;
  const std::lock_guard<std::mutex> hold(lock);
  std::unique_ptr<Distances>& d = known[{width, height}];
  if (d) return *d;
  d = std::make_unique<Distances>();
  const auto cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  d->move.resize(cells * cells);
  d->travel.resize(cells * cells);
  std::size_t at = 0;
  for (int r0 = 1; r0 <= height; ++r0) {
    for (int c0 = 1; c0 <= width; ++c0) {
      for (int r = 1; r <= height; ++r) {
        for (int c = 1; c <= width; ++c, ++at) {
          const int move = MinMoveBytes(c0, r0, c, r);
          const int travel = c == 1 ? move : std::min(move, d->travel[at - 1] + 1);
          d->move[at] = static_cast<std::uint8_t>(move);
          d->travel[at] = static_cast<std::uint8_t>(travel);
        }
      }
    }
  }
  return *d;
}

// The pens searched. A pen matters only by the cells its writes and erases put right and by
// what its SGRs cost. In any sequence, put in place of each pen the one that keeps each of its
// parts (bold, blink, foreground, background) where some glyph of `to`, the pen now or SGR 0's
// attribute has that part, and takes SGR 0's otherwise. A glyph's own attribute is kept whole
// and so is every background a blank of `to` has, so each write and erase that put a cell
// right still does; the pen now stays. No SGR gets longer: with neither bold nor blink in SGR
// 0's attribute, an attribute's SGR state is its four parts (a colour at SGR 0's being the
// default), the replacement turns parts only into SGR 0's, and the fewest bytes between two
// states (MinSgrBytes: the parts that differ, or SGR 0 and the parts not at the default) never
// rise when parts differ less or sit at the default more, each part still changed costing
// what it did. So the pens made of those parts alone lose nothing. With bold or blink in SGR
// 0's attribute two attributes share a state and that fails: then every pen is searched.
std::vector<std::uint8_t> PensOf(std::uint8_t pen, const Screen& to, std::uint8_t startup) {
  std::vector<std::uint8_t> pens;
  if ((startup & (console::kIntensityBit | console::kBlinkBit)) != 0) {
    for (int a = 0; a < 256; ++a) pens.push_back(static_cast<std::uint8_t>(a));
    return pens;
  }
  std::array<bool, 2> bold{};
  std::array<bool, 2> blink{};
  std::array<bool, 8> foreground{};
  std::array<bool, 8> background{};
  const auto take = [&](std::uint8_t a) {
    bold[(a & console::kIntensityBit) != 0 ? 1 : 0] = true;
    blink[(a & console::kBlinkBit) != 0 ? 1 : 0] = true;
    foreground[static_cast<std::size_t>(console::Foreground(a))] = true;
    background[static_cast<std::size_t>(console::Background(a))] = true;
  };
  take(pen);
  take(startup);
  for (const Cell& cell : to.cells) {
    if (IsBlank(cell.code)) {
      background[static_cast<std::size_t>(console::Background(cell.attribute))] = true;
    } else {
      take(cell.attribute);
    }
  }
  for (int k = 0; k < 2; ++k) {
    for (int b = 0; b < 2; ++b) {
      for (int g = 0; g < 8; ++g) {
        for (int f = 0; f < 8; ++f) {
          if (blink[static_cast<std::size_t>(k)] && bold[static_cast<std::size_t>(b)] &&
              background[static_cast<std::size_t>(g)] && foreground[static_cast<std::size_t>(f)])
            pens.push_back(static_cast<std::uint8_t>(k << 7 | g << 4 | b << 3 | f));
        }
      }
    }
  }
  return pens;
}

class Search {
 public:
  Search(const Screen& from, std::uint8_t pen, const Screen& to, std::uint8_t startup,
         std::size_t budget, std::size_t max_states)
      : width_(to.width),
        cells_(to.width * to.height),
        final_(Index(to.cursor_column, to.cursor_row)),
        distances_(DistancesFor(to.width, to.height)),
        pens_(PensOf(pen, to, startup)),
        budget_(static_cast<int>(std::min<std::size_t>(budget, kInfinity))),
        max_states_(max_states),
        set_index_(64, SetHash{this}, SetEqual{this}) {
    const auto count = static_cast<std::size_t>(cells_);
    const std::size_t pens = pens_.size();
    std::array<int, 256> pen_index{};
    pen_index.fill(-1);
    for (std::size_t p = 0; p < pens; ++p) pen_index[pens_[p]] = static_cast<int>(p);
    start_pen_ = pen_index[pen];
    sgr_.resize(pens * pens);
    for (std::size_t p = 0; p < pens; ++p) {
      for (std::size_t q = 0; q < pens; ++q)
        sgr_[p * pens + q] = MinSgrBytes(pens_[p], pens_[q], startup);
    }
    // What each cell needs of the pen: its own attribute, or (after the pens) a background.
    needs_ = pens + 8;
    need_cost_.assign(pens * needs_, kInfinity);
    for (std::size_t p = 0; p < pens; ++p) {
      for (std::size_t q = 0; q < pens; ++q) {
        need_cost_[p * needs_ + q] = sgr_[p * pens + q];
        const std::size_t by_background =
            p * needs_ + pens + static_cast<std::size_t>(console::Background(pens_[q]));
        need_cost_[by_background] = std::min(need_cost_[by_background], sgr_[p * pens + q]);
      }
    }
    glyph_.resize(count);
    blank_.resize(count);
    need_.resize(count);
    post_.resize(count);
    draws_.resize(pens * count);
    glyph_before_.assign(count + 1, 0);
    marked_.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
      const Cell& want = to.cells[i];
      blank_[i] = IsBlank(want.code) ? 1 : 0;
      glyph_[i] = blank_[i] ? 1 : GlyphBytes(want.code);
      need_[i] = blank_[i] ? pens + static_cast<std::size_t>(console::Background(want.attribute))
                           : static_cast<std::size_t>(pen_index[want.attribute]);
      for (std::size_t p = 0; p < pens; ++p)
        draws_[p * count + i] = console::LookTheSame(Cell{want.code, pens_[p]}, want) ? 1 : 0;
      const std::size_t after = Next(static_cast<int>(i));
      post_[i] = distances_.travel[after * count + static_cast<std::size_t>(final_)];
      glyph_before_[i + 1] = glyph_before_[i] + (blank_[i] ? 0 : glyph_[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
      for (int b = 0; b < 8; ++b) {
        const Cell blank{' ', static_cast<std::uint8_t>(b << 4)};
        if (!console::LookTheSame(blank, to.cells[i]))
          erased_wrong_[static_cast<std::size_t>(b)].push_back(static_cast<std::uint16_t>(i));
      }
      if (!console::LookTheSame(from.cells[i], to.cells[i]))
        start_wrong_.push_back(static_cast<std::uint16_t>(i));
    }
    start_cursor_ = Index(from.cursor_column, from.cursor_row);
  }

  std::optional<std::size_t> Run(std::size_t budget) {
    Wrong start = start_wrong_;
    const SetInfo info = Describe(start);
    const int h = SgrNeed(start_pen_, start) + Rest(start_cursor_, start, info);
    if (h >= budget_) return budget;
    Push(Key(Intern(std::move(start), info), start_cursor_, start_pen_, kOther), 0, h);
    while (current_ < buckets_.size()) {
      std::vector<Entry>& bucket = buckets_[current_];
      if (bucket.empty()) {
        ++current_;
        continue;
      }
      const Entry e = bucket.back();
      bucket.pop_back();
      Node& node = nodes_.at(e.key);
      if (e.g != node.g || node.closed) continue;
      node.closed = true;
      const auto via = static_cast<Via>(e.key % 3);
      std::uint64_t rest = e.key / 3;
      const int pen = static_cast<int>(rest % pens_.size());
      rest /= pens_.size();
      const int cursor = static_cast<int>(rest % static_cast<std::uint64_t>(cells_));
      const auto id = static_cast<std::uint32_t>(rest / static_cast<std::uint64_t>(cells_));
      if (sets_[id].empty() && cursor == final_) return static_cast<std::size_t>(e.g);
      Expand(id, cursor, pen, via, e.g, static_cast<int>(current_));
      if (nodes_.size() > max_states_) return std::nullopt;
    }
    return budget;
  }

 private:
  // The operation a state was reached by, part of the state. Two moves in a row cost no less
  // than one (MinMoveBytes is the fewest of any sequence of moves), two SGRs no less than one
  // (joined by ';', 2 bytes shorter), and an SGR after a move the same as before it: so some
  // sequence of the fewest bytes has no move after a move and no SGR after either, and only
  // those are searched.
  enum Via : std::uint8_t { kOther, kMove, kSgr };

  // What the bound on the bytes to come needs of a set of wrong cells, beyond the cursor.
  struct SetInfo {
    std::size_t hash = 0;
    int glyph_bytes = 0;     // of the cells that must show a glyph
    int post_min = 0;        // the least way on to the final cursor after writing one of those
    int blanks = 0;          // the blanks that must come
    int blank_post_max = 0;  // the most way on after writing one of them
    int any_post_min = 0;    // the least way on after writing any wrong cell
    // The runs of wrong glyphs in a row, and of any wrong cells, less one (see Rest).
    int glyph_arrivals = 0;
    int any_arrivals = 0;
  };

  struct SetHash {
    const Search* search;
    std::size_t operator()(std::uint32_t id) const { return search->infos_[id].hash; }
  };
  struct SetEqual {
    const Search* search;
    bool operator()(std::uint32_t a, std::uint32_t b) const {
      return search->sets_[a] == search->sets_[b];
    }
  };

  struct Node {
    int g;
    bool closed;
  };
  struct Entry {
    std::uint64_t key;
    int g;
  };

  int Index(int column, int row) const { return (row - 1) * width_ + (column - 1); }
  // Where a write leaves the cursor: a cell on, or on the last column still.
  std::size_t Next(int i) const {
    return static_cast<std::size_t>(i % width_ == width_ - 1 ? i : i + 1);
  }

  std::uint64_t Key(std::uint32_t id, int cursor, int pen, Via via) const {
    return ((std::uint64_t{id} * static_cast<std::uint64_t>(cells_) +
             static_cast<std::uint64_t>(cursor)) *
                pens_.size() +
            static_cast<std::uint64_t>(pen)) *
               3 +
           via;
  }

  SetInfo Describe(const Wrong& wrong) const {
    SetInfo info;
    info.post_min = kInfinity;
    info.any_post_min = kInfinity;
    std::size_t hash = wrong.size();
    int last_any = -2;
    int last_glyph = -2;
    for (const std::uint16_t i : wrong) {
      hash ^= i + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
      const bool row_start = i % width_ == 0;
      info.any_post_min = std::min(info.any_post_min, post_[i]);
      info.any_arrivals += row_start || last_any != i - 1;
      last_any = i;
      if (blank_[i]) {
        ++info.blanks;
        info.blank_post_max = std::max(info.blank_post_max, post_[i]);
      } else {
        info.glyph_bytes += glyph_[i];
        info.post_min = std::min(info.post_min, post_[i]);
        info.glyph_arrivals += row_start || last_glyph != i - 1;
        last_glyph = i;
      }
    }
    info.any_arrivals = std::max(0, info.any_arrivals - 1);
    info.glyph_arrivals = std::max(0, info.glyph_arrivals - 1);
    info.hash = hash;
    return info;
  }

  std::uint32_t Intern(Wrong&& wrong, const SetInfo& info) {
    const auto id = static_cast<std::uint32_t>(sets_.size());
    sets_.push_back(std::move(wrong));
    infos_.push_back(info);
    const auto [at, inserted] = set_index_.insert(id);
    if (inserted) return id;
    sets_.pop_back();
    infos_.pop_back();
    return *at;
  }

  // The least SGR bytes still to come: each wrong cell is put right in a pen that draws it,
  // and one SGR reaches any pen for no more than a chain of them.
  int SgrNeed(int pen, const Wrong& wrong) const {
    const int* cost = &need_cost_[static_cast<std::size_t>(pen) * needs_];
    int most = 0;
    for (const std::uint16_t i : wrong) most = std::max(most, cost[need_[i]]);
    return most;
  }

  // The least bytes of moves, writes and erases still to come from `cursor`, from what any
  // sequence that ends the change must send, in parts that share no byte. Each wrong glyph's
  // last write is its own glyph (no erase makes it). Before the cursor first stands on one of
  // them it moves or writes over other cells; each of them that starts a run (the cell before
  // it in the row not one of them), but the first reached, is arrived at later by a move or a
  // write over that cell before, a byte at least; after the last of those last writes the
  // cursor goes on to the final one. The wrong blanks take either some erase, 3 bytes at
  // least, or a write each, and then the same holds with them among the glyphs, and the way
  // passes each of them. And all the moves and writes take the cursor to the final one.
  int Rest(int cursor, const Wrong& wrong, const SetInfo& info) const {
    const std::uint8_t* travel =
        &distances_.travel[static_cast<std::size_t>(cursor) * static_cast<std::size_t>(cells_)];
    const int to_final = travel[final_];
    if (wrong.empty()) return to_final;
    int first_glyph = kInfinity;
    int first_any = kInfinity;
    int through = 0;  // the longest way through one blank
    for (const std::uint16_t i : wrong) {
      first_any = std::min(first_any, static_cast<int>(travel[i]));
      if (blank_[i]) {
        through = std::max(through, travel[i] + 1 + post_[i]);
      } else {
        first_glyph = std::min(first_glyph, static_cast<int>(travel[i]));
      }
    }
    const int glyphs = info.glyph_bytes > 0
                           ? info.glyph_bytes + first_glyph + info.glyph_arrivals + info.post_min
                           : to_final;
    if (info.blanks == 0) return std::max(glyphs, to_final);
    const int written =
        std::max(info.glyph_bytes + info.blanks + first_any + info.any_arrivals + info.any_post_min,
                 through);
    return std::max(std::min(3 + glyphs, written), to_final);
  }

  // Rest wherever the cursor is.
  static int RestAnywhere(const Wrong& wrong, const SetInfo& info) {
    if (wrong.empty()) return 0;
    const int glyphs =
        info.glyph_bytes > 0 ? info.glyph_bytes + info.glyph_arrivals + info.post_min : 0;
    if (info.blanks == 0) return glyphs;
    const int written =
        std::max(info.glyph_bytes + info.blanks + info.any_arrivals + info.any_post_min,
                 1 + info.blank_post_max);
    return std::min(3 + glyphs, written);
  }

  void Push(std::uint64_t key, int g, int f) {
    if (f >= budget_) return;
    const auto [at, inserted] = nodes_.try_emplace(key, Node{g, false});
    if (!inserted) {
      if (g >= at->second.g) return;
      at->second = Node{g, false};
    }
    const auto slot = static_cast<std::size_t>(f);
    if (buckets_.size() <= slot) buckets_.resize(slot + 1);
    buckets_[slot].push_back({key, g});
    current_ = std::min(current_, slot);
  }

  // A state with a new set of wrong cells, reached for `g` from one whose bound was `f`: the
  // larger of the two bounds holds for it.
  void Child(Wrong&& wrong, int cursor, int pen, int g, int f) {
    if (g >= budget_) return;
    const SetInfo info = Describe(wrong);
    const int h = SgrNeed(pen, wrong) + Rest(cursor, wrong, info);
    if (g + h >= budget_) return;
    Push(Key(Intern(std::move(wrong), info), cursor, pen, kOther), g, std::max(f, g + h));
  }

  void Expand(std::uint32_t id, int cursor, int pen, Via via, int g, int f) {
    const Wrong& wrong = sets_[id];  // a deque's elements stay put as sets are added
    const SetInfo info = infos_[id];
    const auto count = static_cast<std::size_t>(cells_);
    const std::size_t pens = pens_.size();
    for (const std::uint16_t i : wrong) marked_[i] = 1;
    const int need = SgrNeed(pen, wrong);
    if (via == kOther) {
      for (std::size_t q = 0; q < pens; ++q) {
        const int next_g = g + sgr_[static_cast<std::size_t>(pen) * pens + q];
        if (static_cast<int>(q) == pen || next_g >= budget_) continue;
        const int h = SgrNeed(static_cast<int>(q), wrong) + Rest(cursor, wrong, info);
        Push(Key(id, cursor, static_cast<int>(q), kSgr), next_g, std::max(f, next_g + h));
      }
    }
    if (via != kMove) {
      const int floor = g + need + RestAnywhere(wrong, info);
      const std::uint8_t* move = &distances_.move[static_cast<std::size_t>(cursor) * count];
      for (int x = 0; x < cells_; ++x) {
        if (x == cursor || floor + move[x] >= budget_) continue;
        const int next_g = g + move[x];
        Push(Key(id, x, pen, kMove), next_g, std::max(f, next_g + need + Rest(x, wrong, info)));
      }
    }
    Write(wrong, cursor, pen, g, f);
    Erases(wrong, info, cursor, pen, g, f);
    for (const std::uint16_t i : wrong) marked_[i] = 0;
  }

  // The cell's glyph in a pen that draws it, or (a byte, for a cell of a wider glyph or one
  // the pen does not draw) any other, which leaves the cell wrong.
  void Write(const Wrong& wrong, int cursor, int pen, int g, int f) {
    const auto i = static_cast<std::size_t>(cursor);
    const int next = static_cast<int>(Next(cursor));
    const bool draws = draws_[static_cast<std::size_t>(pen) * static_cast<std::size_t>(cells_) + i];
    const auto at = std::lower_bound(wrong.begin(), wrong.end(), cursor);
    if (draws) {
      Wrong right = wrong;
      if (marked_[i]) right.erase(right.begin() + (at - wrong.begin()));
      Child(std::move(right), next, pen, g + glyph_[i], f);
    }
    if (!draws || glyph_[i] > 1) {
      Wrong spoilt = wrong;
      if (!marked_[i])
        spoilt.insert(spoilt.begin() + (at - wrong.begin()), static_cast<std::uint16_t>(cursor));
      Child(std::move(spoilt), next, pen, g + 1, f);
    }
  }

  void Erases(const Wrong& wrong, const SetInfo& info, int cursor, int pen, int g, int f) {
    const int row_start = cursor - cursor % width_;
    const int row_end = row_start + width_ - 1;
    // ECH: the glyphs it wipes out must all be written again, and both they and its bytes
    // only grow with its count. A count whose last cell ends as it was (right or wrong) leaves
    // what one less does, for no fewer bytes.
    const std::size_t by_pen = static_cast<std::size_t>(pen) * static_cast<std::size_t>(cells_);
    int wiped = 0;
    for (int n = 1; cursor + n - 1 <= row_end; ++n) {
      const auto last = static_cast<std::size_t>(cursor + n - 1);
      if (!blank_[last] && !marked_[last]) wiped += glyph_[last];
      const int bytes = EchBytes(n);
      if (g + bytes + info.glyph_bytes + wiped >= budget_) break;
      const bool right = blank_[last] && draws_[by_pen + last];
      if (right == (marked_[last] != 0))
        Erase(wrong, cursor, cursor + n - 1, cursor, pen, g + bytes, f);
    }
    const auto erase = [&](int first, int last, int bytes) {
      int newly = glyph_before_[static_cast<std::size_t>(last) + 1] -
                  glyph_before_[static_cast<std::size_t>(first)];
      for (auto at = std::lower_bound(wrong.begin(), wrong.end(), first);
           at != wrong.end() && *at <= last; ++at) {
        if (!blank_[*at]) newly -= glyph_[*at];
      }
      if (g + bytes + info.glyph_bytes + newly < budget_)
        Erase(wrong, first, last, cursor, pen, g + bytes, f);
    };
    erase(cursor, row_end, 3);     // EL 0
    erase(row_start, cursor, 4);   // EL 1
    erase(row_start, row_end, 4);  // EL 2
    erase(cursor, cells_ - 1, 3);  // ED 0
    erase(0, cursor, 4);           // ED 1
    erase(0, cells_ - 1, 4);       // ED 2
  }

  // Cells first..last blanked in the pen's background.
  void Erase(const Wrong& wrong, int first, int last, int cursor, int pen, int g, int f) {
    const Wrong& left = erased_wrong_[static_cast<std::size_t>(
        console::Background(pens_[static_cast<std::size_t>(pen)]))];
    Wrong after;
    after.reserve(wrong.size());
    const auto from = std::lower_bound(wrong.begin(), wrong.end(), first);
    after.insert(after.end(), wrong.begin(), from);
    after.insert(after.end(), std::lower_bound(left.begin(), left.end(), first),
                 std::upper_bound(left.begin(), left.end(), last));
    after.insert(after.end(), std::upper_bound(from, wrong.end(), last), wrong.end());
    if (after != wrong) Child(std::move(after), cursor, pen, g, f);
  }

  int width_;
  int cells_;
  int final_;
  const Distances& distances_;
  std::vector<std::uint8_t> pens_;
  int budget_;
  std::size_t max_states_;

  int start_pen_ = 0;
  int start_cursor_ = 0;
  Wrong start_wrong_;
  std::vector<int> sgr_;  // [from * pens + to]
  std::size_t needs_ = 0;
  std::vector<int> need_cost_;  // [pen * needs_ + need]: the least SGR bytes to meet it
  std::vector<int> glyph_;      // the bytes that write each cell right
  std::vector<char> blank_;
  std::vector<std::size_t> need_;
  std::vector<int> post_;              // the way on to the final cursor after writing each cell
  std::vector<char> draws_;            // [pen * cells + cell]
  std::vector<int> glyph_before_;      // glyph bytes of the cells before each that must show one
  std::vector<char> marked_;           // the wrong cells of the state being expanded
  std::array<Wrong, 8> erased_wrong_;  // by background: the cells an erase leaves wrong

  std::deque<Wrong> sets_;
  std::vector<SetInfo> infos_;
  std::unordered_set<std::uint32_t, SetHash, SetEqual> set_index_;
  std::unordered_map<std::uint64_t, Node> nodes_;
  std::vector<std::vector<Entry>> buckets_;  // by the bound on the bytes in all
  std::size_t current_ = 0;
};

}  // namespace

std::optional<std::size_t> ExactBytes(const Screen& from, std::uint8_t pen, const Screen& to,
                                      std::uint8_t startup, std::size_t budget,
                                      std::size_t max_states) {
  if (budget == 0) return 0;
  if (to.width * to.height > kMostCells) return std::nullopt;
  return Search(from, pen, to, startup, budget, max_states).Run(budget);
}

}  // namespace bench
