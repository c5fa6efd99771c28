// The journeys of tests/journeys that name themselves for this bench ("bench NAME"), run on
// the scripted console: every frame each showed, and for every change from one frame to
// the next the name of the journey's "change" line in force.
#pragma once

#include <string>
#include <vector>

#include "console/frame.h"

namespace bench {

// One change of a journey: the frame shown before it, the frame after, and what the user
// did (or what the program did by itself) to bring it.
struct ScreenChange {
  std::string name;
  console::Frame from;
  console::Frame to;
  // A key-wait bar's turn: one cell, the same glyph stepping on.
  bool bar_tick = false;
};

struct Journey {
  std::string name;
  // Every change in the order shown, the first from a blank screen.
  std::vector<ScreenChange> changes;
};

// The journeys named `names`, in that order; exits with a message when one is missing or
// does not hold.
std::vector<Journey> Journeys(const std::vector<std::string>& names);

// Whether `to` differs from `from` in one cell only, a glyph of a turning bar.
bool IsBarTick(const console::Frame& from, const console::Frame& to);

// sortbench's main menu as it first appears.
console::Frame FirstMainMenu();

}  // namespace bench
