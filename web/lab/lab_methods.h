// sortbench's five methods as the lab page runs them: each call goes to a Worker that runs
// the student's own compiled method, and the program waits for its answer (Asyncify), so
// a method that never returns leaves the page and its Ctrl-C alive.
#pragma once

#include <cstdint>
#include <type_traits>

namespace sortbench::lab {

// Runs method `method` (the sort menu's order, from 0) on Work[1..count] in a Worker and
// takes back the whole array. A break ends the wait at once; a method that crashes ends
// the program (exit code 255), as on the terminal.
void SortInWorker(int method, std::int16_t* work, int count);

}  // namespace sortbench::lab

namespace sortbench {

#define SORTBENCH_LAB_METHOD(name, index)                 \
  template <class Element>                                \
  void name(Element Work[], int ElementCount) {           \
    static_assert(std::is_same_v<Element, std::int16_t>); \
    lab::SortInWorker(index, Work, ElementCount);         \
  }

SORTBENCH_LAB_METHOD(SimpleExchangeSort, 0)
SORTBENCH_LAB_METHOD(MinimumSelectionSort, 1)
SORTBENCH_LAB_METHOD(BubbleSort, 2)
SORTBENCH_LAB_METHOD(ImprovedBubbleSort, 3)
SORTBENCH_LAB_METHOD(InsertionSort, 4)

#undef SORTBENCH_LAB_METHOD

}  // namespace sortbench
