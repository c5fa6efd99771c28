#include "bench/journeys.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "console/key_event.h"
#include "console/random_source.h"
#include "console/scripted/scripted_backend.h"
#include "movecount/experiment.h"
#include "sortbench/main_menu.h"

namespace bench {
namespace {

using console::Frame;
using console::KeyEvent;
using console::Micros;
using console::ScriptedBackend;

constexpr Micros kMs = console::kMicrosPerMilli;

// A key (typed text, or an extended key's scan code) the user presses at `ms`, and what the
// change it brings is called.
struct Step {
  std::int64_t ms;
  std::string_view typed;
  std::uint8_t scan;
  std::string_view name;
};

// The main menu: a highlight move and back, then the help box and its turning bar.
constexpr Step kMenuSteps[] = {
    {0, "", 0, "first main menu"},
    {1000, "", console::keys::kDown, "highlight move down"},
    {2000, "", console::keys::kUp, "highlight move up"},
    {3000, "", console::keys::kF1, "help box"},
};

// A size entry rejected and then taken, a fill listing of 1000 entries, back to the main
// menu through the leaving screen, and a sort run's listing of them.
constexpr Step kListingSteps[] = {
    {0, "", 0, "first main menu"},
    {1000, "P", 0, "size prompt"},
    {2000, "5", 0, "size typed"},
    {2100, "0", 0, "size typed"},
    {2200, "\r", 0, "size rejected"},
    {3000, "1000\r", 0, "size entered -> main menu"},
    {4000, "F", 0, "main menu -> fill menu"},
    {5000, "N", 0, "fill menu -> 1000-entry listing"},
    {6000, " ", 0, "1000-entry listing -> fill menu"},  // seen at the end of the bar's turn
    {7000, "V", 0, "fill menu -> leaving screen"},
    {8000, "", 0, "leaving screen -> main menu"},  // the leaving screen stays a second
    {9000, "R", 0, "main menu -> sort menu"},
    {10000, "B", 0, "sort menu -> sort-run listing"},
};

// movecount: both fixed reports passed, then an Enter waiting when random report 4 is
// drawn, which lists that run's input; report 5 clears the listing away.
constexpr Step kReportSteps[] = {
    {0, "", 0, "first report"},
    {1000, " ", 0, "second report"},
    {2000, " ", 0, "random report"},
    {2650, "\r", 0, "random report, Enter waiting"},
    {3000, "", 0, "input listing"},
    {3300, "", 0, "input listing cleared"},
};

template <std::size_t N>
Journey Run(std::string name, const console::ProgramBody& body, const Step (&steps)[N],
            std::int64_t end_ms) {
  ScriptedBackend backend;
  backend.RecordHistory();
  for (const Step& step : steps) {
    if (step.scan != 0) backend.KeyAt(step.ms, KeyEvent::Extended(step.scan));
    if (!step.typed.empty()) backend.TypeAt(step.ms, step.typed);
  }
  console::Pcg32Random random;
  // The run may stall at its end waiting for a key: only its frames matter here.
  console::RunScripted(backend, random, body);
  Journey journey{std::move(name), {}};
  Frame last = console::BlankFrame(console::kDefaultAttribute);
  for (const auto& [at, frame] : backend.history()) {
    if (at >= end_ms * kMs || frame == last) continue;
    std::string_view step_name = steps[0].name;
    for (const Step& step : steps) {
      if (step.ms * kMs <= at) step_name = step.name;
    }
    journey.changes.push_back(ScreenChange{std::string(step_name), last, frame, IsBarTick(last, frame)});
    last = frame;
  }
  if (journey.changes.empty()) throw std::logic_error("journey showed nothing");
  return journey;
}

}  // namespace

bool IsBarTick(const Frame& from, const Frame& to) {
  static constexpr std::string_view kBar = "|/-\\";
  int changed = 0;
  for (std::size_t i = 0; i < from.cells.size(); ++i) {
    if (from.cells[i] == to.cells[i]) continue;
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

std::vector<Journey> Journeys() {
  std::vector<Journey> journeys;
  journeys.push_back(Run("menus", sortbench::RunSortbench, kMenuSteps, 4000));
  journeys.push_back(Run("listing", sortbench::RunSortbench, kListingSteps, 10001));
  journeys.push_back(Run("movecount", movecount::RunExperiment, kReportSteps, 3401));
  return journeys;
}

}  // namespace bench
