// The move, travel and SGR costs the lower bound is built on, checked against shortest-path
// searches over single moves, writes and SGR parameters, up to the full screen. The bound
// itself is checked against an exhaustive search in lower_bound_exhaustive_test.cpp.
#include "bench/bound/lower_bound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "bench/bound/pass_travel.h"
#include "bench/bound/tour_bound.h"
#include "console/terminal/pen.h"
#include "console/terminal/renderer.h"
#include "tests/bench/exhaustive_search.h"

namespace bench {
namespace {

using exhaustive::AllSgr;
using exhaustive::Len;
using exhaustive::Moves;
using exhaustive::Sgr;
using exhaustive::SgrOf;
using exhaustive::Step;

constexpr int kUnreached = std::numeric_limits<int>::max();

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

}  // namespace
}  // namespace bench
