// The move and travel costs the lower bound is built on, checked against a shortest-path
// search over single moves and writes: on small screens with every test run, on the full
// screen among the proofs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "bench/bound/pass_travel.h"
#include "tests/bench/exhaustive_search.h"

namespace bench::exhaustive {

struct Size {
  int width, height;
};

inline constexpr int kUnreached = std::numeric_limits<int>::max();

// The fewest bytes from (column, row) to every cell, by Dijkstra over single moves and,
// with `writes`, single writes too (a byte, the cursor one cell on; a write on the last
// column leaves it there, so it is no move). A write over a cell `paid` marks (row-major,
// none when empty) costs nothing. Indexed (row - 1) * (width + 1) + column.
inline std::vector<int> ShortestBytes(int column, int row, int width, int height, bool writes,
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
// `starts` random starts on a screen of `size`. With `off_screen`, the first start may be
// column 0 (no column known).
inline void ExpectFewestBytes(int (*bound)(int, int, int, int), bool writes, std::uint32_t seed,
                              Size size, int starts, bool off_screen) {
  std::mt19937 random(seed);
  for (int k = 0; k < starts; ++k) {
    const int c0 =
        std::uniform_int_distribution<int>(off_screen && k == 0 ? 0 : 1, size.width)(random);
    const int r0 = std::uniform_int_distribution<int>(1, size.height)(random);
    const std::vector<int> dist = ShortestBytes(c0, r0, size.width, size.height, writes);
    for (int r = 1; r <= size.height; ++r) {
      for (int c = 1; c <= size.width; ++c) {
        ASSERT_EQ(bound(c0, r0, c, r),
                  dist[static_cast<std::size_t>((r - 1) * (size.width + 1) + c)])
            << size.width << "x" << size.height << " from " << c0 << "," << r0 << " to " << c << ","
            << r;
      }
    }
  }
}

// With writes over some cells free, the way between two places is the search's over single
// moves and writes: random cells paid, a share of them, from three random starts each.
inline void ExpectPassTravelFewestBytes(Size size, std::mt19937& random) {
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

}  // namespace bench::exhaustive
