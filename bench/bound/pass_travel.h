// The fewest bytes between two places of the screen when writes over some cells cost nothing:
// cells whose last write a bound counts on its own, in full, so that the way between the
// places it orders may pass over them for free.
#pragma once

#include <map>
#include <vector>

namespace bench {

class PassTravel {
 public:
  // `paid` is row-major, width x height: a write there costs no byte here.
  PassTravel(int width, int height, std::vector<char> paid);

  // The fewest bytes of cursor moves and writes (a byte each, none over a paid cell; the
  // cursor one cell on, but on the last column) from (from_column, from_row) to (column, row).
  int Bytes(int from_column, int from_row, int column, int row);

 private:
  const std::vector<int>& From(int column, int row);

  int width_;
  int height_;
  std::vector<char> paid_;
  std::map<int, std::vector<int>> known_;  // by the start's index
};

}  // namespace bench
