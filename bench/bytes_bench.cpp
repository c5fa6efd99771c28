// Bytes sent to the terminal for screen changes from real journeys: our renderer beside
// ncurses, frame for frame.
#include <cstdio>
#include <string>

#include "bench/journeys.h"
#include "bench/ncurses_replay.h"
#include "bench/table_row.h"
#include "console/renderer.h"


namespace {

console::RenderOptions BenchOptions() { return console::TerminalRenderOptions(console::kDefaultAttribute); }

// Bytes the renderer sends for `change`, as the real-terminal backend renders.
std::size_t OurBytes(const bench::ScreenChange& change) {
  const console::RenderOptions options = BenchOptions();
  console::TerminalImage shown;
  console::RenderFirstPicture(shown, options);
  console::Render(shown, change.from, options);
  std::size_t bytes = 0;
  for (const console::Frame& frame : change.frames) {
    bytes += console::Render(shown, frame, options).size();
  }
  return bytes;
}

}  // namespace

int main() {
  for (const bench::ScreenChange& change : bench::JourneyChanges()) {
    const std::size_t ours = OurBytes(change);
    const std::size_t theirs = bench::NcursesBytes(change.from, change.frames);
    const bool tick = change.name == "key-wait bar tick";
    const bool met = ours <= theirs && (!tick || ours < 16);
    char measured[128];
    std::snprintf(measured, sizeof measured, "%zu B vs ncurses %zu B (%.2f)", ours, theirs,
                  theirs == 0 ? 0.0 : static_cast<double>(ours) / static_cast<double>(theirs));
    bench::PrintRow("bytes: " + change.name + " (" + std::to_string(change.frames.size()) +
                        (change.frames.size() == 1 ? " frame)" : " frames)"),
                    tick ? "<= ncurses, < 16 B" : "<= ncurses", measured, bench::Met(met));
  }
}
