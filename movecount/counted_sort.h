// The minimum-selection sort that counts element moves, and the inputs it is run on.
#pragma once

#include "movecount/experiment_state.h"

namespace movecount {

// Exchanges arr[a] and arr[b] (a, b in 1..100, possibly equal); three moves.
void Swap(Experiment& ex, Numbers& arr, int a, int b);

// Data := 1, 2, ..., 100.
void FillStraight(Experiment& ex);
// Data := 99, 98, ..., 0.
void FillReversed(Experiment& ex);

// 200 random exchanges: one of each position with a random one, then 100 random pairs.
void Shuffle(Experiment& ex, Numbers& arr);

// Sorts arr[1..100] ascending; MoveCount ends as the number of moves it made.
void CountedSelectionSort(Experiment& ex, Numbers& arr);

}  // namespace movecount
