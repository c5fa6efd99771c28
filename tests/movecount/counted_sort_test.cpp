/*
 * Runs the input fills, the counted sort, Swap and Shuffle directly on an Experiment, with no
 * report drawn, and checks both the resulting array and MoveCount. The fixture ties one scripted
 * backend and one scripted random source to the console the experiment uses, so a test can queue
 * draws before a shuffle or read back their bounds after it. The arrays count from 1, and the
 * helpers turn them into plain vectors of the 1-based part for comparison.
 */
#include "movecount/counted_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "console/console.h"
#include "console/scripted/scripted_backend.h"
#include "console/scripted/scripted_random.h"

namespace movecount {
namespace {

// An experiment's state on a scripted console, for the sort and its inputs alone.
class CountedSortTest : public ::testing::Test {
 protected:
  // Skips element 0, so index 0 of the result is position 1 of the array.
  std::vector<int> Values(const Numbers& arr) const { return {arr.begin() + 1, arr.end()}; }
  // Needs at least kElementCount values; element 0 keeps what it had.
  void Load(Numbers& arr, const std::vector<int>& values) {
    for (int i = 1; i <= kElementCount; ++i) arr[i] = static_cast<std::int16_t>(values[i - 1]);
  }

  console::ScriptedBackend backend;
  console::ScriptedRandom random;
  console::Console console{backend, random};
  // Members are built in the order declared: console takes backend and random, and ex takes
  // console, so ex has to stay last.
  Experiment ex{console};
};

std::vector<int> Sequence(int first, int step) {
  std::vector<int> values(kElementCount);
  for (int i = 0; i < kElementCount; ++i) values[i] = first + step * i;
  return values;
}

TEST_F(CountedSortTest, FillsGiveOneToHundredAndNinetyNineToZero) {
  FillStraight(ex);
  EXPECT_EQ(Values(ex.Data), Sequence(1, 1));
  FillReversed(ex);
  EXPECT_EQ(Values(ex.Data), Sequence(99, -1));
  EXPECT_EQ(ex.Data[0], 0) << "element 0 is outside the 1-based array";
}

struct SortCase {
  const char* name;
  std::function<void(Experiment&)> prepare;  // leaves the input in Data
  // Reversed input as an example: pass 1 meets 99 new minima, and its exchange also puts 99 in its
  // final place, so pass 2 meets 97, then 95, down to 1. That sums to 2500, and with 297 for the
  // exchanges gives 2797.
  int moves;
};

// 3 moves a pass for the 99 exchanges, plus one for every new minimum found.
const SortCase kSortCases[] = {
    {"FillStraight: no new minimum", FillStraight, 297},
    {"FillReversed: 50 x 50 new minima", FillReversed, 2797},
    {"equal values: the strict comparison counts no tie", [](Experiment& e) { e.Data.fill(42); },
     297},
    {"first two exchanged: one new minimum",
     [](Experiment& e) {
       FillStraight(e);
       std::swap(e.Data[1], e.Data[2]);
     },
     298},
    {"smallest last: every pass finds it again at the end",
     [](Experiment& e) {
       // Gives 2, 3, ..., 100, 1. Pass 1 moves the 2 to the end, pass 2 the 3, and so on, so each
       // of the 99 passes finds one new minimum there.
       for (int i = 1; i < kElementCount; ++i) e.Data[i] = static_cast<std::int16_t>(i + 1);
       e.Data[kElementCount] = 1;
     },
     297 + 99},
};

TEST_F(CountedSortTest, SortsACopyOfDataAndCountsItsMoves) {
  for (const SortCase& c : kSortCases) {
    SCOPED_TRACE(c.name);
    // The cases share one experiment, and the equal-values case also writes 42 into element 0.
    ex.Data.fill(0);
    ex.MoveCount = 12345;  // a sort starts its count afresh
    c.prepare(ex);
    const Numbers input = ex.Data;
    ex.Scratch = ex.Data;
    CountedSelectionSort(ex, ex.Scratch);

    EXPECT_EQ(ex.MoveCount, c.moves);
    std::vector<int> expected = Values(input);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Values(ex.Scratch), expected);
    EXPECT_EQ(ex.Data, input) << "only the copy is sorted";
  }
}

TEST_F(CountedSortTest, SwapExchangesAndCountsThreeMovesEvenWithItself) {
  Load(ex.Scratch, Sequence(1, 1));
  ex.MoveCount = 10;

  Swap(ex, ex.Scratch, 5, 5);
  EXPECT_EQ(Values(ex.Scratch), Sequence(1, 1));
  EXPECT_EQ(ex.MoveCount, 13);

  Swap(ex, ex.Scratch, 1, 100);
  std::vector<int> expected = Sequence(1, 1);
  std::swap(expected.front(), expected.back());
  EXPECT_EQ(Values(ex.Scratch), expected);
  EXPECT_EQ(ex.MoveCount, 16);
}

TEST_F(CountedSortTest, ShuffleDraws300PositionsAndPermutes) {
  Load(ex.Scratch, Sequence(0, 1));  // random fallback draws: no script
  ex.MoveCount = 0;
  Shuffle(ex, ex.Scratch);

  // Each draw is asked for with bound 100 and gives 0..99, a position less one.
  EXPECT_EQ(random.bounds(), std::vector<std::uint32_t>(300, 100))
      << "100 draws for the first loop, 2 x 100 for the second";
  EXPECT_EQ(ex.MoveCount, 200 * 3);
  std::vector<int> values = Values(ex.Scratch);
  EXPECT_NE(values, Sequence(0, 1));
  std::sort(values.begin(), values.end());
  // The values 0..99 are distinct, so equality after sorting shows that none was lost or doubled.
  EXPECT_EQ(values, Sequence(0, 1));
}

TEST_F(CountedSortTest, ShuffleMakesItsExchangesInDrawOrder) {
  // Draws are positions - 1. First loop: position 1 with 3, position 2 with 1, every
  // other position with itself.
  random.Queue(2);
  random.Queue(0);
  for (int i = 3; i <= 100; ++i) random.Queue(static_cast<std::uint32_t>(i - 1));
  // Second loop: (1, 4), then (4, 2), then 98 exchanges of position 7 with itself.
  for (std::uint32_t draw : {0u, 3u, 3u, 1u}) random.Queue(draw);
  for (int i = 0; i < 98 * 2; ++i) random.Queue(6);

  Load(ex.Scratch, Sequence(1, 1));
  Shuffle(ex, ex.Scratch);

  // 1 2 3 4 -> 3 2 1 4 -> 2 3 1 4 -> 4 3 1 2 -> 4 2 1 3
  std::vector<int> expected = Sequence(1, 1);
  expected[0] = 4;
  expected[1] = 2;
  expected[2] = 1;
  expected[3] = 3;
  EXPECT_EQ(Values(ex.Scratch), expected);
  // 100 + 4 + 196 queued draws are exactly the 300 a shuffle takes.
  EXPECT_EQ(random.queued(), 0u);
}

}  // namespace
}  // namespace movecount
