/*
 * Compares two screens cell by cell and sorts the cells that look wrong into runs of glyphs and a
 * list of blanks, the places a bound must send writes to. Row and column order is kept, so
 * neighbours in a run are neighbours on screen. Separately, it prices the pen change between two
 * such writes, remembering each price, and folds a pair of bounds, with and without erases, into
 * one number.
 */
#include "bench/bound/wanted_cells.h"

#include <algorithm>
#include <limits>

#include "console/cp437.h"
#include "console/terminal/pen.h"
#include "console/terminal/renderer.h"

namespace bench {
namespace {

bool IsBlank(std::uint8_t code) { return console::kCp437ToUnicode[code] == U' '; }

}  // namespace

int GlyphBytes(std::uint8_t code) {
  const char32_t cp = console::kCp437ToUnicode[code];
  // UTF-8 lengths; code page 437 has no character that needs four bytes.
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

std::vector<std::vector<Wanted>> GlyphRuns(const Screen& from, const Screen& to) {
  std::vector<std::vector<Wanted>> runs;
  for (int r = 1; r <= to.height; ++r) {
    bool in_run = false;
    for (int c = 1; c <= to.width; ++c) {
      const console::Cell& want = to.at(c, r);
      // A cell that already looks right ends a run just as a blank does, so a run has no gaps and
      // never crosses a row.
      if (IsBlank(want.code) || console::LookTheSame(from.at(c, r), want)) {
        in_run = false;
        continue;
      }
      if (!in_run) runs.emplace_back();
      in_run = true;
      runs.back().push_back(Wanted{c, r, want.attribute, GlyphBytes(want.code)});
    }
  }
  return runs;
}

std::vector<Wanted> WantedBlanks(const Screen& from, const Screen& to) {
  std::vector<Wanted> blanks;
  for (int r = 1; r <= to.height; ++r) {
    for (int c = 1; c <= to.width; ++c) {
      const console::Cell& want = to.at(c, r);
      if (IsBlank(want.code) && !console::LookTheSame(from.at(c, r), want))
        blanks.push_back(Wanted{c, r, want.attribute, 1, true});
    }
  }
  return blanks;
}

int WantedCount(const Screen& from, const Screen& to) {
  int count = 0;
  for (std::size_t i = 0; i < to.cells.size(); ++i)
    count += console::LookTheSame(from.cells[i], to.cells[i]) ? 0 : 1;
  return count;
}

ByErase Larger(const ByErase& a, const ByErase& b) {
  return ByErase{std::max(a.any, b.any), std::max(a.no_erase, b.no_erase)};
}

// With any 10, a no_erase of 12 gives 12, but 20 gives 13, since a sequence with an erase may cost
// just 10 + 3.
std::size_t Combined(const ByErase& bound) {
  return static_cast<std::size_t>(
      std::max(bound.any, std::min(bound.any + 3, std::max(bound.any, bound.no_erase))));
}

int PenCosts::Between(std::uint8_t from, bool from_blank, const Wanted& b) {
  // Adding 256 keeps a blank's background apart from the attributes, which end at 255.
  const int from_key = from_blank ? 256 + console::Background(from) : from;
  const int to_key = b.blank ? 256 + console::Background(b.attribute) : b.attribute;
  const auto found = known_.find({from_key, to_key});
  if (found != known_.end()) return found->second;
  int best = std::numeric_limits<int>::max() / 4;
  if (!from_blank && !b.blank) {
    best = MinSgrBytes(from, b.attribute, startup_);
  } else if (from_blank && b.blank) {
    best = from_key == to_key ? 0 : 3;
  } else {
    // Every pen of the blank's background: any foreground, intensity and blink.
    const int background = console::Background(from_blank ? from : b.attribute);
    for (int other = 0; other < 32; ++other) {
      // Bits 0 to 3 of other go to foreground and intensity, bit 4 to blink in bit 7: other 0x1F
      // on background 1 gives 0x9F.
      const auto pen =
          static_cast<std::uint8_t>((other & 0x0F) | (background << 4) | ((other & 0x10) << 3));
      best = std::min(best, from_blank ? MinSgrBytes(pen, b.attribute, startup_)
                                       : MinSgrBytes(from, pen, startup_));
    }
  }
  known_[{from_key, to_key}] = best;
  return best;
}

}  // namespace bench
