/*
 * Prices each step from one wanted cell, or the start, to another cell or the final cursor, all
 * worked out when a Steps is built. The cells' pens are first reduced to distinct kinds, then SGR
 * costs are found between kinds, and last the table of steps is filled from those and the travel
 * tables. Travel tables are made on demand and kept by the caller's Travels.
 */
#include "bench/bound/write_steps.h"

#include <algorithm>
#include <utility>

#include "console/terminal/pen.h"

namespace bench {

// A move to a cell, or the way to the cell before it and a write: MinTravelBytes row by row.
void Travels::Fill(int c0, int r0, std::vector<int>& table) const {
  table.resize(static_cast<std::size_t>(width_ * height_));
  for (int r = 1; r <= height_; ++r) {
    // The first column has no cell to its left, so this huge value makes the plain move win there.
    int before = static_cast<int>(kForbidden);
    for (int c = 1; c <= width_; ++c) {
      const int here = std::min(MinMoveBytes(c0, r0, c, r), before + 1);
      table[Index(c, r)] = here;
      before = here;
    }
  }
}

Steps::Steps(const Screen& from, std::uint8_t pen, const Screen& to, PenCosts& pens,
             Travels& travels, std::vector<Wanted> cells)
    : from_(from), to_(to), cells_(std::move(cells)), travels_(travels) {
  const auto key = [](const Wanted& x) {
    return x.blank ? 256 + console::Background(x.attribute) : int{x.attribute};
  };
  std::vector<int> keys;  // distinct pens that write, the start's last
  std::vector<const Wanted*> examples;
  for (const Wanted& x : cells_) {
    const auto at = std::find(keys.begin(), keys.end(), key(x));
    // Taken before the key is added: attributes 7, 15, 7 get kinds 0, 1, 0.
    key_.push_back(static_cast<int>(at - keys.begin()));
    if (at == keys.end()) keys.push_back(key(x)), examples.push_back(&x);
  }
  const std::size_t k = keys.size();
  sgr_.assign((k + 1) * k, 0);
  for (std::size_t a = 0; a <= k; ++a) {
    for (std::size_t b = 0; b < k; ++b) {
      sgr_[a * k + b] =
          a == k ? pens.Between(pen, false, *examples[b])
                 : pens.Between(examples[a]->attribute, examples[a]->blank, *examples[b]);
    }
  }
  start_key_ = static_cast<int>(k);
  kinds_ = static_cast<int>(k);
  const int n = Size();
  table_.resize(static_cast<std::size_t>((n + 1) * (n + 1)));
  for (int p = 0; p <= n; ++p) {
    for (int q = 0; q <= n; ++q) table_[At(p, q)] = Compute(p, q);
  }
}

Cost Steps::Compute(int p, int s) {
  const int n = Size();
  if (p == s && p < n) return kForbidden;
  // The start may go straight to the final cursor only when there are no cells to write.
  if (p == n && s == n && n > 0) return kForbidden;
  int c0 = from_.cursor_column, r0 = from_.cursor_row;
  // A write in the last column leaves the cursor there: on 80 columns, column 80 stays 80.
  if (p < n) c0 = std::min(Cell(p).column + 1, to_.width), r0 = Cell(p).row;
  if (s == n) return travels_.Bytes(c0, r0, to_.cursor_column, to_.cursor_row);
  const Wanted& x = Cell(s);
  const int from_key = p < n ? Key(p) : start_key_;
  return travels_.Bytes(c0, r0, x.column, x.row) +
         sgr_[static_cast<std::size_t>(from_key * kinds_ + Key(s))] + x.glyph;
}

}  // namespace bench
