// A short order to draw a frame's runs of changed cells in: the renderer draws row by row,
// but a menu that changes a bright title, a bright hot key in each line and dim text may
// take fewer bytes drawn in another order, its bright cells one after another and its dim
// rows then, each row entered where the last one ended. The order is found on the moves and
// pen changes between the runs alone; the renderer then draws it and keeps it only where
// its bytes are fewer.
#pragma once

#include <cstdint>
#include <vector>

namespace console {

// Changed cells of one row, first to last column, drawn in one pen. A blank run takes its
// own attribute here: that it could be drawn in any pen of its background is left to the
// drawing.
struct RunSpan {
  int row;
  int first;
  int last;
  std::uint8_t pen;
};

// Where the cursor stands and the pen draws before the first run, and where the cursor
// must end.
struct OrderEnds {
  int column;  // 0: not known
  int row;
  std::uint8_t pen;
  int final_column;
  int final_row;
  std::uint8_t startup;  // SGR 0's attribute
};

// The runs' indices in a short order: the cheaper of the nearest run next and the rows in
// turn, improved by moving one, two or three runs in a row elsewhere while that saves bytes.
std::vector<int> ShortRunOrder(const std::vector<RunSpan>& runs, const OrderEnds& ends);

}  // namespace console
