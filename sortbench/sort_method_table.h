// The five methods of the sort menu by name, for every element type they are run on: the
// program's 16-bit integers, and the counting elements of the times table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/cp437.h"
#include "sortbench/sort_function.h"
// Test builds compile the program against methods of their own (tests/support).
#ifdef SORTBENCH_METHODS_HEADER
#include SORTBENCH_METHODS_HEADER
#else
#include "sortbench/sort_methods.h"
#endif

namespace sortbench {

// In the sort menu's order.
template <class Element>
constexpr std::array<NamedSortMethod<Element>, 5> SortMethodsFor() {
  using namespace console::literals;
  return {{
      {"Egyszerü cserés"_cp437, SimpleExchangeSort<Element>},
      {"Minimumkiválasztásos"_cp437, MinimumSelectionSort<Element>},
      {"Buborék"_cp437, BubbleSort<Element>},
      {"Javított buborék"_cp437, ImprovedBubbleSort<Element>},
      {"Beillesztéses"_cp437, InsertionSort<Element>},
  }};
}

}  // namespace sortbench
