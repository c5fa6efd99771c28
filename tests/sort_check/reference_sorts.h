// A correct sort for each of the five methods, written as a student would write them in
// sortbench/sort_methods.h. The tests run them to show that a right answer passes the
// checker and that a run lists what its method sorted; the program itself never has them.
#pragma once

#include <array>
#include <utility>

#include "sortbench/sort_method_table.h"

namespace sortbench::reference {

template <class Element>
void SimpleExchangeSort(Element Work[], int ElementCount) {
  for (int i = 1; i < ElementCount; ++i) {
    for (int j = i + 1; j <= ElementCount; ++j) {
      if (Work[j] < Work[i]) std::swap(Work[i], Work[j]);
    }
  }
}

template <class Element>
void MinimumSelectionSort(Element Work[], int ElementCount) {
  for (int i = 1; i < ElementCount; ++i) {
    int minimum = i;
    for (int j = i + 1; j <= ElementCount; ++j) {
      if (Work[j] < Work[minimum]) minimum = j;
    }
    std::swap(Work[i], Work[minimum]);
  }
}

template <class Element>
void BubbleSort(Element Work[], int ElementCount) {
  for (int last = ElementCount; last >= 2; --last) {
    for (int j = 1; j < last; ++j) {
      if (Work[j + 1] < Work[j]) std::swap(Work[j], Work[j + 1]);
    }
  }
}

// Each pass ends where the previous one made its last exchange: beyond it all is in place.
template <class Element>
void ImprovedBubbleSort(Element Work[], int ElementCount) {
  int last = ElementCount;
  while (last >= 2) {
    int lastExchange = 1;
    for (int j = 1; j < last; ++j) {
      if (Work[j + 1] < Work[j]) {
        std::swap(Work[j], Work[j + 1]);
        lastExchange = j;
      }
    }
    last = lastExchange;
  }
}

template <class Element>
void InsertionSort(Element Work[], int ElementCount) {
  for (int i = 2; i <= ElementCount; ++i) {
    Element inserted = Work[i];
    int j = i - 1;
    while (j >= 1 && inserted < Work[j]) {
      Work[j + 1] = Work[j];
      --j;
    }
    Work[j + 1] = inserted;
  }
}

// The same names and order as SortMethodsFor, with these sorts in place of the program's.
template <class Element>
constexpr std::array<NamedSortMethod<Element>, 5> SortMethodsFor() {
  auto methods = sortbench::SortMethodsFor<Element>();
  methods[0].Sort = SimpleExchangeSort<Element>;
  methods[1].Sort = MinimumSelectionSort<Element>;
  methods[2].Sort = BubbleSort<Element>;
  methods[3].Sort = ImprovedBubbleSort<Element>;
  methods[4].Sort = InsertionSort<Element>;
  return methods;
}

}  // namespace sortbench::reference
