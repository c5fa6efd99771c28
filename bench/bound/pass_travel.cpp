#include "bench/bound/pass_travel.h"

#include <functional>
#include <limits>
#include <queue>
#include <utility>

#include "bench/bound/lower_bound.h"

namespace bench {

PassTravel::PassTravel(int width, int height, std::vector<char> paid)
    : width_(width), height_(height), paid_(std::move(paid)) {}

int PassTravel::Bytes(int from_column, int from_row, int column, int row) {
  return From(from_column, from_row)[static_cast<std::size_t>((row - 1) * width_ + column - 1)];
}

// Dijkstra over the cells. Every single move lands in the row or the column it starts from or
// on the first column of a row (CNL, CPL), but CUP and HVP, which cost the same from anywhere
// and so are taken from the start alone; MinMoveBytes prices each of those edges, and a write
// steps one cell right.
const std::vector<int>& PassTravel::From(int column, int row) {
  const int start = (row - 1) * width_ + column - 1;
  const auto found = known_.find(start);
  if (found != known_.end()) return found->second;
  std::vector<int> dist(static_cast<std::size_t>(width_ * height_),
                        std::numeric_limits<int>::max());
  using Item = std::pair<int, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  const auto reach = [&](int c, int r, int bytes) {
    const auto at = static_cast<std::size_t>((r - 1) * width_ + c - 1);
    if (bytes < dist[at]) dist[at] = bytes, queue.push({bytes, static_cast<int>(at)});
  };
  for (int r = 1; r <= height_; ++r) {
    for (int c = 1; c <= width_; ++c) reach(c, r, MinMoveBytes(column, row, c, r));
  }
  while (!queue.empty()) {
    const auto [d, at] = queue.top();
    queue.pop();
    if (d > dist[static_cast<std::size_t>(at)]) continue;
    const int c = at % width_ + 1;
    const int r = at / width_ + 1;
    if (c < width_) reach(c + 1, r, d + (paid_[static_cast<std::size_t>(at)] ? 0 : 1));
    for (int k = 1; k <= width_; ++k) reach(k, r, d + MinMoveBytes(c, r, k, r));
    for (int k = 1; k <= height_; ++k) {
      reach(c, k, d + MinMoveBytes(c, r, c, k));
      reach(1, k, d + MinMoveBytes(c, r, 1, k));
    }
  }
  return known_.emplace(start, std::move(dist)).first->second;
}

}  // namespace bench
