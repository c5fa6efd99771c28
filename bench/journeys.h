// Screen changes taken from real journeys through both programs: each is run on the
// scripted console and the frames it showed are cut into cases.
#pragma once

#include <string>
#include <vector>

#include "console/frame.h"

namespace bench {

// One screen change: the terminal shows `from`, then each frame of `frames` in turn.
struct ScreenChange {
  std::string name;
  console::Frame from;
  std::vector<console::Frame> frames;
};

// Every change the byte comparison measures, in a fixed order.
std::vector<ScreenChange> JourneyChanges();

// sortbench's main menu as it first appears.
console::Frame FirstMainMenu();

}  // namespace bench
