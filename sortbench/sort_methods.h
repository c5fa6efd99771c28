// The five sorting methods of the sort menu. This is the file to write them in; nothing
// else in the program needs to change.
//
// Each function sorts Work[1..ElementCount] into ascending order, in place. Work counts
// from 1: Work[1] is the first element and Work[ElementCount] the last. Work[0] and every
// element after Work[ElementCount] belong to the program: leave them as they are.
//
// `Element` is the type of one element. When the program runs it is a 16-bit integer; the
// times table (lab/sort_times) runs the same functions on elements that count their
// comparisons and moves. So keep a copy of an element in a variable of type `Element`
// (`Element t = Work[i];`), and compare and assign elements with < > <= >= == != and =
// or std::swap.
//
// A function whose body is still empty counts as not written yet: the sort menu times an
// empty run of it, and the checker (lab/sort_check) skips it.
//
// [[maybe_unused]] only keeps the compiler quiet about an empty body; it may stay.
#pragma once

#include <utility>

// A plain int works for a copy of an element too (`int t = Work[i];`): putting it back
// into Work narrows it to the element's 16 bits, which is what is meant here, so the
// compiler is not asked to warn about it in this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"

namespace sortbench {

// The empty bodies stay open, two lines, ready for the code that goes in them.
// clang-format off

// Egyszerü cserés
template <class Element>
void SimpleExchangeSort([[maybe_unused]] Element Work[], [[maybe_unused]] int ElementCount) {
}

// Minimumkiválasztásos
template <class Element>
void MinimumSelectionSort([[maybe_unused]] Element Work[], [[maybe_unused]] int ElementCount) {
}

// Buborék
template <class Element>
void BubbleSort([[maybe_unused]] Element Work[], [[maybe_unused]] int ElementCount) {
}

// Javított buborék
template <class Element>
void ImprovedBubbleSort([[maybe_unused]] Element Work[], [[maybe_unused]] int ElementCount) {
}

// Beillesztéses
template <class Element>
void InsertionSort([[maybe_unused]] Element Work[], [[maybe_unused]] int ElementCount) {
}

// clang-format on

}  // namespace sortbench

#pragma GCC diagnostic pop
