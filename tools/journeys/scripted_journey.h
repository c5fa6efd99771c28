// A journey run on the scripted backend's virtual clock: each key is pressed the moment
// the screen before it has shown, as a user waits for a screen before the next key, and
// "wait" lets virtual time pass. Nothing sleeps; every run shows the same frames.
#pragma once

#include <string>
#include <vector>

#include "console/clock.h"
#include "console/frame.h"
#include "tools/journeys/journey.h"

namespace journeys {

// A picture taken where a journey says so.
struct Shot {
  std::string name;
  std::string title;
  console::Frame frame;
};

// A frame the program showed, when, and the name of the "change" line in force then.
struct ShownFrame {
  console::Micros at = 0;
  console::Frame frame;
  std::string change;
};

struct ScriptedResult {
  std::string failure;  // empty when every step held
  // Every frame shown until the journey ended, each unlike the one before.
  std::vector<ShownFrame> history;
  std::vector<Shot> pictures;
  // The screens recorded for placeholder blocks, by the line their block starts at.
  std::vector<std::pair<int, console::Frame>> recorded;
};

ScriptedResult RunOnScript(const Journey& journey);

}  // namespace journeys
