// An element that counts what a sort does with it: every comparison, and every move (an
// element copied into another, or into or out of a plain number). The times table runs
// the student's functions on these, so the counting needs nothing in the student's code.
#pragma once

#include <compare>
#include <cstdint>

#include "sortbench/sort_function.h"

namespace sorttimes {

using sortbench::ProgramElement;

struct Tally {
  std::int64_t comparisons = 0;
  std::int64_t moves = 0;
};

class CountedElement {
 public:
  // A variable a sort declares without a value counts from its first assignment on.
  CountedElement() = default;
  // Placing the data before a run is not the sort's doing: not counted.
  CountedElement(ProgramElement value, Tally* tally) : value_(value), tally_(tally) {}

  CountedElement(const CountedElement& other) : value_(other.value_), tally_(other.tally_) {
    CountMove();
  }
  // Safe on itself (plain members), and `a = a` in a sort is a move like any other.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  CountedElement& operator=(const CountedElement& other) {
    value_ = other.value_;
    if (tally_ == nullptr) tally_ = other.tally_;
    CountMove();
    return *this;
  }

  // A sort that keeps an element in a plain number still moves it, both ways.
  CountedElement& operator=(ProgramElement value) {
    value_ = value;
    CountMove();
    return *this;
  }
  operator ProgramElement() const {
    CountMove();
    return value_;
  }

  ProgramElement value() const { return value_; }

  // One comparison each; C++ writes < > <= >= != and the plain number on the left
  // in terms of these.
  friend std::strong_ordering operator<=>(const CountedElement& a, const CountedElement& b) {
    CountComparison(a.tally_ != nullptr ? a.tally_ : b.tally_);
    return a.value_ <=> b.value_;
  }
  friend bool operator==(const CountedElement& a, const CountedElement& b) {
    CountComparison(a.tally_ != nullptr ? a.tally_ : b.tally_);
    return a.value_ == b.value_;
  }
  friend std::strong_ordering operator<=>(const CountedElement& a, int b) {
    CountComparison(a.tally_);
    return a.value_ <=> b;
  }
  friend bool operator==(const CountedElement& a, int b) {
    CountComparison(a.tally_);
    return a.value_ == b;
  }

 private:
  void CountMove() const {
    if (tally_ != nullptr) ++tally_->moves;
  }
  static void CountComparison(Tally* tally) {
    if (tally != nullptr) ++tally->comparisons;
  }

  ProgramElement value_ = 0;
  Tally* tally_ = nullptr;
};

}  // namespace sorttimes
