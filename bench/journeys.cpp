/*
 * Turns scripted journeys into lists of screen changes to measure. Journeys loads the files in
 * JOURNEYS_DIR, indexes them by bench name and passes the requested ones to Run, which replays
 * each and pairs every new frame with the one before it. Any failure ends the process through
 * Fail, so a caller gets either all the journeys it asked for or nothing.
 */
#include "bench/journeys.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string_view>

#include "console/random_source.h"
#include "console/scripted/scripted_backend.h"
#include "sortbench/main_menu.h"
#include "tools/journeys/journey.h"
#include "tools/journeys/scripted_journey.h"

namespace bench {
namespace {

using console::Frame;
using console::ScriptedBackend;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench journeys: %s\n", what.c_str());
  std::exit(1);
}

Journey Run(const journeys::Journey& source) {
  const journeys::ScriptedResult result = journeys::RunOnScript(source);
  if (!result.failure.empty()) Fail(source.name + ": " + result.failure);
  Journey journey{source.bench, {}};
  Frame last = console::BlankFrame(console::kDefaultAttribute);
  for (const journeys::ShownFrame& shown : result.history) {
    // A repeated frame adds no change, so a journey that never leaves the starting blank screen
    // ends with none and fails below.
    if (shown.frame == last) continue;
    journey.changes.push_back(
        ScreenChange{shown.change, last, shown.frame, IsBarTick(last, shown.frame)});
    last = shown.frame;
  }
  if (journey.changes.empty()) Fail(source.name + " showed nothing");
  return journey;
}

}  // namespace

bool IsBarTick(const Frame& from, const Frame& to) {
  static constexpr std::string_view kBar = "|/-\\";
  int changed = 0;
  for (std::size_t i = 0; i < from.cells.size(); ++i) {
    if (from.cells[i] == to.cells[i]) continue;
    // A second differing cell settles the answer at once. A lone '|' turning to '/' passes, '|' to
    // 'x' does not, and equal frames leave the count at 0, so they are no tick.
    if (++changed > 1 || kBar.find(static_cast<char>(from.cells[i].code)) == kBar.npos ||
        kBar.find(static_cast<char>(to.cells[i].code)) == kBar.npos) {
      return false;
    }
  }
  return changed == 1;
}

Frame FirstMainMenu() {
  ScriptedBackend backend;
  backend.RecordHistory();
  console::Pcg32Random random;
  console::RunScripted(backend, random, sortbench::RunSortbench);
  return backend.FrameAt(500);
}

std::vector<Journey> Journeys(const std::vector<std::string>& names) {
  std::map<std::string, journeys::Journey> by_name;
  try {
    for (const auto& file : journeys::JourneyFiles(JOURNEYS_DIR)) {
      journeys::Journey journey = journeys::Load(file);
      // Of two files with the same bench name, the first loaded stays, as emplace never
      // overwrites.
      if (!journey.bench.empty()) by_name.emplace(journey.bench, std::move(journey));
    }
  } catch (const std::exception& error) {
    Fail(error.what());
  }
  std::vector<Journey> measured;
  for (const std::string& name : names) {
    const auto found = by_name.find(name);
    if (found == by_name.end()) Fail("no journey says \"bench " + name + "\"");
    measured.push_back(Run(found->second));
  }
  return measured;
}

}  // namespace bench
