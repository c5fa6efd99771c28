#include "bench/journeys.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "console/key_event.h"
#include "console/random_source.h"
#include "console/scripted_backend.h"
#include "movecount/experiment.h"
#include "sortbench/main_menu.h"

namespace bench {
namespace {

using console::Frame;
using console::KeyEvent;
using console::Micros;
using console::ScriptedBackend;

constexpr Micros kMs = console::kMicrosPerMilli;

// A finished scripted run, every frame kept.
class Journey {
 public:
  explicit Journey(const console::ProgramBody& body, void (*script)(ScriptedBackend&)) {
    backend_.RecordHistory();
    script(backend_);
    console::Pcg32Random random;
    // The run may stall at its end waiting for a key: only its frames matter here.
    console::RunScripted(backend_, random, body);
    if (backend_.history().empty()) throw std::logic_error("journey showed nothing");
  }

  // What the screen showed just before `from_ms`, then every different frame shown from
  // `from_ms` up to (not including) `to_ms`.
  ScreenChange Cut(std::string name, std::int64_t from_ms, std::int64_t to_ms) const {
    ScreenChange change{std::move(name), backend_.FrameAt(from_ms - 1), {}};
    const Frame* last = &change.from;
    for (const auto& [at, frame] : backend_.history()) {
      if (at < from_ms * kMs || at >= to_ms * kMs || frame == *last) continue;
      change.frames.push_back(frame);
      last = &change.frames.back();
    }
    if (change.frames.empty()) throw std::logic_error("no frames for " + change.name);
    return change;
  }

  const Frame& At(std::int64_t ms) const { return backend_.FrameAt(ms); }

 private:
  ScriptedBackend backend_;
};

void Extended(ScriptedBackend& b, std::int64_t ms, std::uint8_t scan) {
  b.KeyAt(ms, KeyEvent::Extended(scan));
}

// The main menu: a highlight move and back, then the help box and its turning bar.
void MenuScript(ScriptedBackend& b) {
  Extended(b, 1000, console::keys::kDown);
  Extended(b, 2000, console::keys::kUp);
  Extended(b, 3000, console::keys::kF1);
}

// A size entry rejected and then taken, a fill listing of 1000 entries, back to the main
// menu, and a sort run's listing of them.
void ListingScript(ScriptedBackend& b) {
  b.TypeAt(1000, "P");
  b.TypeAt(2000, "5");
  b.TypeAt(2100, "0");
  b.TypeAt(2200, "\r");
  b.TypeAt(3000, "1000\r");
  b.TypeAt(4000, "F");
  b.TypeAt(5000, "N");
  b.TypeAt(6000, " ");  // seen at the end of the bar's turn
  b.TypeAt(7000, "V");  // the leaving screen stays a second
  b.TypeAt(9000, "R");
  b.TypeAt(10000, "B");
}

// movecount: both fixed reports passed, then an Enter waiting when random report 4 is
// drawn, which lists that run's input.
void ReportScript(ScriptedBackend& b) {
  b.TypeAt(1000, " ");
  b.TypeAt(2000, " ");
  b.TypeAt(2650, "\r");
}

}  // namespace

Frame FirstMainMenu() {
  static constexpr auto kNoKeys = [](ScriptedBackend&) {};
  return Journey(sortbench::RunSortbench, kNoKeys).At(500);
}

std::vector<ScreenChange> JourneyChanges() {
  const Journey menu(sortbench::RunSortbench, MenuScript);
  const Journey listing(sortbench::RunSortbench, ListingScript);
  const Journey report(movecount::RunExperiment, ReportScript);

  std::vector<ScreenChange> changes;
  ScreenChange first = menu.Cut("first main menu", 0, 1);
  first.from = console::BlankFrame(console::kDefaultAttribute);
  changes.push_back(std::move(first));
  changes.push_back(menu.Cut("highlight move", 1000, 1001));
  changes.push_back(menu.Cut("help box", 3000, 3001));
  changes.push_back(menu.Cut("key-wait bar tick", 3050, 3101));
  changes.push_back(listing.Cut("fill listing, 1000 entries", 5000, 5001));
  changes.push_back(listing.Cut("sort-run listing", 10000, 10001));
  changes.push_back(listing.Cut("size prompt, rejected entry", 2000, 2201));
  changes.push_back(report.Cut("movecount report", 2001, 2301));
  changes.push_back(report.Cut("movecount report with listing", 2900, 3101));
  return changes;
}

}  // namespace bench
