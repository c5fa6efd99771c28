// The cells a screen change must write, shared by the bounds that order their last writes
// (bench/tour_bound.h, bench/assignment_bound.h), and the least SGR bytes between the pens
// that may write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "bench/bound/lower_bound.h"

namespace bench {

// A cell that must end showing a glyph (or a blank) it does not show yet.
struct Wanted {
  int column;
  int row;
  std::uint8_t attribute;
  int glyph;  // its bytes
  bool blank = false;
};

int GlyphBytes(std::uint8_t code);

// Each row's runs of wanted glyph cells (blanks left out), left to right, top to bottom.
std::vector<std::vector<Wanted>> GlyphRuns(const Screen& from, const Screen& to);

// How many cells look wrong: the glyphs and the blanks that must come.
int WantedCount(const Screen& from, const Screen& to);

// The blanks that must come, each written by a space in any pen of its background when no
// erase is sent.
std::vector<Wanted> WantedBlanks(const Screen& from, const Screen& to);

// The fewest bytes of SGR from the pen that wrote one cell (its attribute, or any pen of its
// background for a blank) to one that writes the next. Between blanks of two backgrounds it
// takes 3 bytes at least, the shortest SGR.
// Two bounds from one argument, split on erases: `any` holds for every sequence of operations,
// `no_erase` for those that send no erase and so write every blank that must come (it is at
// least `any`). A sequence that sends an erase sends 3 bytes at least that neither counts.
struct ByErase {
  long long any = 0;
  long long no_erase = 0;
};

// The larger of each, from two arguments.
ByErase Larger(const ByErase& a, const ByErase& b);

// Whichever way a sequence goes, fewer bytes than this it cannot send.
std::size_t Combined(const ByErase& bound);

class PenCosts {
 public:
  explicit PenCosts(std::uint8_t startup) : startup_(startup) {}
  int Between(std::uint8_t from, bool from_blank, const Wanted& to);

 private:
  std::uint8_t startup_;
  std::map<std::pair<int, int>, int> known_;
};

}  // namespace bench
