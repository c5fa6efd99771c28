#include "console/terminal/run_order.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

#include "console/frame.h"
#include "console/terminal/cursor_move.h"
#include "console/terminal/pen.h"

namespace console {
namespace {

// The most rounds of improvement: each tries every run, and pairs and threes in a row, in
// every other place.
constexpr int kMostRounds = 16;

// The bytes from the end of each run (or the start) to the start of each run (or the
// final cursor): the move and the pen change.
class StepCosts {
 public:
  StepCosts(const std::vector<RunSpan>& runs, const OrderEnds& ends)
      : n_(static_cast<int>(runs.size())), cost_(static_cast<std::size_t>((n_ + 1) * (n_ + 1))) {
    for (int p = 0; p <= n_; ++p) {
      const bool start = p == n_;
      const int column = start ? ends.column : AfterRun(runs[Index(p)]);
      const int row = start ? ends.row : runs[Index(p)].row;
      const std::uint8_t pen = start ? ends.pen : runs[Index(p)].pen;
      for (int s = 0; s <= n_; ++s) {
        if (s == n_) {
          At(p, s) = Bytes(column, row, ends.final_column, ends.final_row);
          continue;
        }
        const RunSpan& next = runs[Index(s)];
        At(p, s) = Bytes(column, row, next.first, next.row) + Sgr(pen, next.pen, ends.startup);
      }
    }
  }

  // p: a run or the start (n); s: a run or the final cursor (n).
  int operator()(int p, int s) const { return cost_[Slot(p, s)]; }

  int Path(const std::vector<int>& order) const {
    int total = 0, p = n_;
    for (const int s : order) total += (*this)(p, s), p = s;
    return total + (*this)(p, n_);
  }

 private:
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
  static int AfterRun(const RunSpan& run) { return run.last < kColumns ? run.last + 1 : 0; }
  static int Bytes(int from_column, int from_row, int column, int row) {
    if (from_column == column && from_row == row) return 0;
    return ShortestMoveLength(from_column, from_row, column, row);
  }
  // A frame has few pens: each change between two is counted once.
  int Sgr(std::uint8_t from, std::uint8_t to, std::uint8_t startup) {
    if (from == to) return 0;
    for (const auto& [pair, bytes] : sgr_) {
      if (pair.first == from && pair.second == to) return bytes;
    }
    const int bytes = static_cast<int>(ShortestSgr(from, to, startup).size());
    sgr_.push_back({{from, to}, bytes});
    return bytes;
  }
  std::size_t Slot(int p, int s) const {
    return static_cast<std::size_t>(p) * static_cast<std::size_t>(n_ + 1) +
           static_cast<std::size_t>(s);
  }
  int& At(int p, int s) { return cost_[Slot(p, s)]; }

  int n_;
  std::vector<int> cost_;
  std::vector<std::pair<std::pair<std::uint8_t, std::uint8_t>, int>> sgr_;
};

std::vector<int> NearestNext(const StepCosts& cost, int n) {
  std::vector<int> order;
  std::vector<bool> used(static_cast<std::size_t>(n), false);
  for (int p = n; static_cast<int>(order.size()) < n;) {
    int best = -1;
    for (int s = 0; s < n; ++s) {
      if (!used[static_cast<std::size_t>(s)] && (best < 0 || cost(p, s) < cost(p, best))) best = s;
    }
    used[static_cast<std::size_t>(best)] = true;
    order.push_back(best);
    p = best;
  }
  return order;
}

// Moves the first stretch of `length` runs whose removal and insertion elsewhere saves
// bytes; false where none does.
bool MoveOneStretch(const StepCosts& cost, int n, int length, std::vector<int>& order) {
  const int size = static_cast<int>(order.size());
  const auto node = [&](int i) {
    return i < 0 || i >= size ? n : order[static_cast<std::size_t>(i)];
  };
  for (int i = 0; i + length <= size; ++i) {
    const int before = node(i - 1), first = node(i), last = node(i + length - 1);
    const int after = node(i + length);
    const int removed = cost(before, first) + cost(last, after) - cost(before, after);
    // Between positions j - 1 and j of the order without the stretch.
    for (int j = 0; j <= size - length; ++j) {
      const int x = j < i ? node(j - 1) : node(j + length - 1);
      const int y = j < i ? node(j) : node(j + length);
      if (j == i) continue;
      const int added = cost(x, first) + cost(last, y) - cost(x, y);
      if (added >= removed) continue;
      std::vector<int> stretch(order.begin() + i, order.begin() + i + length);
      order.erase(order.begin() + i, order.begin() + i + length);
      order.insert(order.begin() + j, stretch.begin(), stretch.end());
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<int> ShortRunOrder(const std::vector<RunSpan>& runs, const OrderEnds& ends) {
  const int n = static_cast<int>(runs.size());
  const StepCosts cost(runs, ends);
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  const std::vector<int> nearest = NearestNext(cost, n);
  if (cost.Path(nearest) < cost.Path(order)) order = nearest;
  for (int round = 0; round < kMostRounds; ++round) {
    bool moved = false;
    for (int length = 1; length <= 3 && !moved; ++length)
      moved = MoveOneStretch(cost, n, length, order);
    if (!moved) break;
  }
  return order;
}

}  // namespace console
