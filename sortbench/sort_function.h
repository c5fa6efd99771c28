// What a sorting method is, for every element type it is run on, without the methods
// themselves: what includes this is not rebuilt when a student changes a method.
#pragma once

#include <cstdint>
#include <string_view>

namespace sortbench {

// Sorts Work[1..ElementCount] ascending in place.
template <class Element>
using SortFunction = void (*)(Element Work[], int ElementCount);

// What the program sorts.
using ProgramElement = std::int16_t;

template <class Element>
struct NamedSortMethod {
  std::string_view MenuText;  // code page 437, as the sort menu names it
  SortFunction<Element> Sort;
};

}  // namespace sortbench
