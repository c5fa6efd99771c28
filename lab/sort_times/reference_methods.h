// Four methods beyond the students' five, for the growth series only (the sort menu stays
// as it is): quicksort, merge sort, heap sort and Shell sort, so that n log n shows
// against n². Written as a student would write them, on Work[1..ElementCount], so they
// are counted and timed the same way.
#pragma once

#include <utility>
#include <vector>

namespace sorttimes::reference {

template <class Element>
void QuickSortRange(Element Work[], int low, int high) {
  while (low < high) {
    const Element pivot = Work[low + (high - low) / 2];
    int i = low;
    int j = high;
    while (i <= j) {
      while (Work[i] < pivot) ++i;
      while (pivot < Work[j]) --j;
      if (i <= j) std::swap(Work[i++], Work[j--]);
    }
    // The smaller side first, the larger by the loop: the stack stays shallow.
    if (j - low < high - i) {
      QuickSortRange(Work, low, j);
      low = i;
    } else {
      QuickSortRange(Work, i, high);
      high = j;
    }
  }
}

template <class Element>
void QuickSort(Element Work[], int ElementCount) {
  QuickSortRange(Work, 1, ElementCount);
}

template <class Element>
void MergeSort(Element Work[], int ElementCount) {
  std::vector<Element> merged(static_cast<std::size_t>(ElementCount) + 1);
  for (int width = 1; width < ElementCount; width *= 2) {
    for (int low = 1; low + width <= ElementCount; low += 2 * width) {
      const int middle = low + width;
      const int high = std::min(low + 2 * width, ElementCount + 1);
      int i = low, j = middle, k = low;
      while (i < middle && j < high) merged[k++] = Work[j] < Work[i] ? Work[j++] : Work[i++];
      while (i < middle) merged[k++] = Work[i++];
      while (j < high) merged[k++] = Work[j++];
      for (k = low; k < high; ++k) Work[k] = merged[k];
    }
  }
}

template <class Element>
void SiftDown(Element Work[], int top, int count) {
  for (int child; (child = 2 * top) <= count; top = child) {
    if (child < count && Work[child] < Work[child + 1]) ++child;
    if (!(Work[top] < Work[child])) return;
    std::swap(Work[top], Work[child]);
  }
}

template <class Element>
void HeapSort(Element Work[], int ElementCount) {
  for (int top = ElementCount / 2; top >= 1; --top) SiftDown(Work, top, ElementCount);
  for (int last = ElementCount; last >= 2; --last) {
    std::swap(Work[1], Work[last]);
    SiftDown(Work, 1, last - 1);
  }
}

// Gaps of Knuth's sequence 1, 4, 13, 40, ...
template <class Element>
void ShellSort(Element Work[], int ElementCount) {
  int gap = 1;
  while (gap < ElementCount / 3) gap = 3 * gap + 1;
  for (; gap >= 1; gap /= 3) {
    for (int i = gap + 1; i <= ElementCount; ++i) {
      Element t = Work[i];
      int j = i;
      while (j > gap && t < Work[j - gap]) {
        Work[j] = Work[j - gap];
        j -= gap;
      }
      Work[j] = t;
    }
  }
}

}  // namespace sorttimes::reference
