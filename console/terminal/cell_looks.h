// How a cell looks to the eye, for the painter: a blank shows its background and nothing
// else, so neither its foreground nor its intensity nor blink need be sent.
#pragma once

#include <cstdint>

#include "console/cp437.h"
#include "console/frame.h"
#include "console/terminal/pen.h"

namespace console {

inline bool IsBlank(std::uint8_t code) { return kCp437ToUnicode[code] == U' '; }

// LookTheSame, where the painter can inline it.
inline bool SameLook(const Cell& shown, const Cell& wanted) {
  if (IsBlank(shown.code) != IsBlank(wanted.code)) return false;
  if (IsBlank(shown.code)) return Background(shown.attribute) == Background(wanted.attribute);
  return shown == wanted;
}

// Whether a cell drawn in `pen` looks as `cell` should.
inline bool Draws(std::uint8_t pen, const Cell& cell) {
  return pen == cell.attribute ||
         (IsBlank(cell.code) && Background(pen) == Background(cell.attribute));
}

}  // namespace console
