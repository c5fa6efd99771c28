// The five methods as first attempts go wrong, one way each, for the test builds of
// sortbench and the checker (never the program's own file): what a lab must survive.
#pragma once

#include <cstdio>
#include <iostream>
#include <utility>

// As in the program's own method file: plain int copies of elements give no warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"

namespace sortbench {

// Egyszerü cserés: never ends (a loop whose condition nothing changes).
template <class Element>
void SimpleExchangeSort(Element Work[], int ElementCount) {
  volatile bool sorted = false;
  while (!sorted) {
    for (int i = 1; i < ElementCount; ++i) {
      if (Work[i + 1] < Work[i]) std::swap(Work[i], Work[i + 1]);
    }
  }
}

// Minimumkiválasztásos: sorts, and prints as it goes, to both streams, by both libraries.
template <class Element>
void MinimumSelectionSort(Element Work[], int ElementCount) {
  std::printf("selection sort of %d elements\n", ElementCount);
  for (int i = 1; i < ElementCount; ++i) {
    int smallest = i;
    for (int j = i + 1; j <= ElementCount; ++j) {
      if (Work[j] < Work[smallest]) smallest = j;
    }
    std::swap(Work[i], Work[smallest]);
  }
  std::cout << "smallest " << static_cast<int>(Work[1]) << std::endl;
  std::fprintf(stderr, "done, no errors\n");
}

// Buborék: crashes, writing through a pointer that points nowhere.
template <class Element>
void BubbleSort(Element Work[], int ElementCount) {
  volatile Element* nowhere = nullptr;
  nowhere[ElementCount] = Work[1];
}

// Javított buborék: its loop never runs.
template <class Element>
void ImprovedBubbleSort(Element Work[], int ElementCount) {
  for (int i = ElementCount + 1; i <= ElementCount; ++i) {
    for (int j = 1; j <= ElementCount - i; ++j) {
      if (Work[j + 1] < Work[j]) std::swap(Work[j], Work[j + 1]);
    }
  }
}

// Beillesztéses: sorts in descending order (its comparison the wrong way round), keeping
// the element it inserts in an int.
template <class Element>
void InsertionSort(Element Work[], int ElementCount) {
  for (int i = 2; i <= ElementCount; ++i) {
    int t = Work[i];
    int j = i - 1;
    while (j >= 1 && Work[j] < t) {
      Work[j + 1] = Work[j];
      --j;
    }
    Work[j + 1] = t;
  }
}

}  // namespace sortbench

#pragma GCC diagnostic pop
