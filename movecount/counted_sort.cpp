#include "movecount/counted_sort.h"

#include <utility>

namespace movecount {
namespace {

// A random position in 1..100.
int RandomPosition(Experiment& ex) { return 1 + ex.console.RandomBelow(kElementCount); }

}  // namespace

void Swap(Experiment& ex, Numbers& arr, int a, int b) {
  std::swap(arr[a], arr[b]);
  ex.MoveCount += 3;
}

void FillStraight(Experiment& ex) {
  for (int i = 1; i <= kElementCount; ++i) ex.Data[i] = static_cast<std::int16_t>(i);
}

void FillReversed(Experiment& ex) {
  for (int i = 1; i <= kElementCount; ++i) ex.Data[i] = static_cast<std::int16_t>(100 - i);
}

void Shuffle(Experiment& ex, Numbers& arr) {
  for (int i = 1; i <= kElementCount; ++i) {
    const int j = RandomPosition(ex);
    Swap(ex, arr, j, i);
  }
  for (int i = 1; i <= kElementCount; ++i) {
    // Two statements, not one call with two draws: the order of the draws is fixed.
    const int j = RandomPosition(ex);
    const int k = RandomPosition(ex);
    Swap(ex, arr, j, k);
  }
}

void CountedSelectionSort(Experiment& ex, Numbers& arr) {
  ex.MoveCount = 0;
  for (int i = 1; i <= kElementCount - 1; ++i) {
    int k = i;
    std::int16_t m = arr[i];
    ex.MoveCount += 1;
    for (int j = i + 1; j <= kElementCount; ++j) {
      // Strictly smaller: among equal values the first one found stays the minimum.
      if (arr[j] < m) {
        k = j;
        m = arr[j];
        ex.MoveCount += 1;
      }
    }
    // The exchange is made, and counted, even when the minimum is already in place: that
    // is what makes sorted input cost 3 moves a pass.
    arr[k] = arr[i];
    arr[i] = m;
    ex.MoveCount += 2;
  }
}

}  // namespace movecount
