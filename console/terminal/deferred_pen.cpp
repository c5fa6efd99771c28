#include "console/terminal/deferred_pen.h"

#include <cstdint>

#include "console/terminal/cell_looks.h"

namespace console {
namespace {

// The widest gap of blanks between two glyphs of a deferred pen that its pass draws: a
// wider one it passes with a move (`ESC[4C`) for no more bytes.
constexpr int kWidestGap = 3;

}  // namespace

bool DeferredPen::Takes(int column, int row) const {
  if (pen_ < 0) return false;
  const Cell& cell = next_->at(column, row);
  if (!IsBlank(cell.code)) return cell.attribute == pen_;
  return Draws(static_cast<std::uint8_t>(pen_), cell) && BetweenTwo(column, row);
}

bool DeferredPen::BetweenTwo(int column, int row) const {
  const auto glyph = [this, row](int c) {
    const Cell& cell = next_->at(c, row);
    return !IsBlank(cell.code) && cell.attribute == pen_;
  };
  const auto blank = [this, row](int c) { return IsBlank(next_->at(c, row).code); };
  int left = column - 1, right = column + 1;
  while (left >= 1 && right - left <= kWidestGap && blank(left)) --left;
  while (right <= kColumns && right - left <= kWidestGap && blank(right)) ++right;
  return right - left - 1 <= kWidestGap && left >= 1 && right <= kColumns && glyph(left) &&
         glyph(right);
}

}  // namespace console
