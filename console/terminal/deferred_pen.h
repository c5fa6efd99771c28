// The glyphs of one pen left for a pass of their own (the painter's passes by pen): a
// listing's bright numbers, a menu's bright hot keys. The pass takes them, and the blanks
// of a short gap between two of them, which it writes on its way for a byte each.
#pragma once

#include "console/frame.h"

namespace console {

class DeferredPen {
 public:
  explicit DeferredPen(const Frame& next) : next_(&next) {}

  // The attribute whose glyphs wait; -1 for none.
  void Set(int pen) { pen_ = pen; }
  bool any() const { return pen_ >= 0; }

  // Whether the pass draws the frame's cell at (column, row).
  bool Takes(int column, int row) const;

 private:
  // Whether the blank at `column` lies in a gap of a few blanks between two of the pen's
  // glyphs (a space between two bright words), where a pass of its own would have to
  // come to it.
  bool BetweenTwo(int column, int row) const;

  const Frame* next_;
  int pen_ = -1;
};

}  // namespace console
