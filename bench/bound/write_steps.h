// The costs the orders of the last writes are built on (bench/assignment_bound.h,
// bench/arborescence_bound.h): from the start or just after one wanted cell to the next, the
// fewest bytes of travel, SGR and the next cell's glyph.
#pragma once

#include <cstdint>
#include <vector>

#include "bench/bound/lower_bound.h"
#include "bench/bound/wanted_cells.h"

namespace bench {

using Cost = long long;
constexpr Cost kForbidden = 1'000'000'000;

// MinTravelBytes from one place to every cell, one table per place, made when first asked.
class Travels {
 public:
  Travels(int width, int height)
      : width_(width), height_(height), tables_(static_cast<std::size_t>(width * height)) {}

  int Bytes(int c0, int r0, int c, int r) {
    std::vector<int>& table = tables_[Index(c0, r0)];
    if (table.empty()) Fill(c0, r0, table);
    return table[Index(c, r)];
  }

 private:
  std::size_t Index(int c, int r) const {
    return static_cast<std::size_t>((r - 1) * width_ + c - 1);
  }

  // A move to a cell, or the way to the cell before it and a write: MinTravelBytes row by row.
  void Fill(int c0, int r0, std::vector<int>& table) const;

  int width_, height_;
  std::vector<std::vector<int>> tables_;
};

// The step costs c(p, s): predecessors 0..n-1 are the cells and n the start, successors
// 0..n-1 the cells and n the final cursor.
class Steps {
 public:
  Steps(const Screen& from, std::uint8_t pen, const Screen& to, PenCosts& pens, Travels& travels,
        std::vector<Wanted> cells);

  int Size() const { return static_cast<int>(cells_.size()); }
  const Wanted& Cell(int i) const { return cells_[static_cast<std::size_t>(i)]; }
  bool SamePen(int i, int j) const { return Key(i) == Key(j); }

  Cost operator()(int p, int s) const { return table_[At(p, s)]; }

 private:
  std::size_t At(int p, int s) const { return static_cast<std::size_t>(p * (Size() + 1) + s); }

  Cost Compute(int p, int s);

  int Key(int i) const { return key_[static_cast<std::size_t>(i)]; }

  const Screen& from_;
  const Screen& to_;
  std::vector<Wanted> cells_;
  Travels& travels_;
  std::vector<int> key_;
  std::vector<int> sgr_;  // [from pen kind][to pen kind], the start's pen the last kind
  int start_key_ = 0;
  int kinds_ = 0;
  std::vector<Cost> table_;  // [predecessor][successor]
};

}  // namespace bench
