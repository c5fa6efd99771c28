// Bytes sent to the terminal for every change of every journey: our renderer beside
// ncurses (with the stock xterm-256color terminfo and with a lean one) and beside the
// floor, the fewest bytes any encoder could send with the renderer's operations.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/floor.h"
#include "bench/journeys.h"
#include "bench/ncurses_replay.h"
#include "bench/table_row.h"
#include "console/renderer.h"

namespace {

constexpr double kFloorMargin = 1.15;
constexpr double kJourneyTarget = 0.8;

struct Counts {
  std::size_t ours = 0;
  std::size_t stock = 0;
  std::size_t lean = 0;
  std::size_t floor = 0;

  void Add(const Counts& other) {
    ours += other.ours;
    stock += other.stock;
    lean += other.lean;
    floor += other.floor;
  }
};

double Ratio(std::size_t a, std::size_t b) {
  return b == 0 ? (a == 0 ? 1.0 : 99.0) : static_cast<double>(a) / static_cast<double>(b);
}

bool Met(const Counts& c) {
  return c.ours <= c.stock && static_cast<double>(c.ours) <= kFloorMargin * static_cast<double>(c.floor);
}

std::string Measured(const Counts& c) {
  char text[160];
  std::snprintf(text, sizeof text, "%zu B; ncurses %zu B (%.2f), lean %zu B (%.2f); floor %zu B (%.2f)",
                c.ours, c.stock, Ratio(c.ours, c.stock), c.lean, Ratio(c.ours, c.lean), c.floor,
                Ratio(c.ours, c.floor));
  return text;
}

// Every change of `journey` counted four ways: the renderer as the terminal backend runs
// it, the floor from the same terminal state, and ncurses with either terminfo.
std::vector<Counts> Count(const bench::Journey& journey) {
  const console::RenderOptions options = console::TerminalRenderOptions(console::kDefaultAttribute);
  console::TerminalImage shown;
  console::RenderFirstPicture(shown, options);
  const auto stock = bench::NcursesBytes(journey, bench::Terminfo::kStock);
  const auto lean = bench::NcursesBytes(journey, bench::Terminfo::kLean);
  std::vector<Counts> counts;
  for (std::size_t i = 0; i < journey.changes.size(); ++i) {
    const bench::ScreenChange& change = journey.changes[i];
    Counts c{0, stock[i], lean[i],
             bench::FloorBytes(change.from, shown.pen, change.to, options.startup_attribute)};
    c.ours = console::Render(shown, change.to, options).size();
    if (c.floor > c.ours) {
      // The renderer is one of the encoders the floor bounds: the search missed a way.
      std::fprintf(stderr, "bytes_bench: floor %zu B above ours %zu B at %s\n", c.floor, c.ours,
                   change.name.c_str());
      std::exit(1);
    }
    counts.push_back(c);
  }
  return counts;
}

struct Worst {
  double stock = 0;
  double lean = 0;
  double floor = 0;
  void Take(const Counts& c) {
    stock = std::max(stock, Ratio(c.ours, c.stock));
    lean = std::max(lean, Ratio(c.ours, c.lean));
    floor = std::max(floor, Ratio(c.ours, c.floor));
  }
};

// A turning bar's ticks in one row: the most of each count, and what most ticks cost. The
// first tick after a frame may also have to change the pen that frame left.
void PrintTicks(const std::string& journey, const std::vector<Counts>& ticks) {
  if (ticks.empty()) return;
  Counts most;
  std::vector<double> ours;
  bool met = true;
  for (const Counts& c : ticks) {
    most = Counts{std::max(most.ours, c.ours), std::max(most.stock, c.stock),
                  std::max(most.lean, c.lean), std::max(most.floor, c.floor)};
    ours.push_back(static_cast<double>(c.ours));
    met = met && Met(c);
  }
  const double median = bench::Median(ours);
  bench::PrintRow("bytes, " + journey + ": key-wait bar ticks (" + std::to_string(ticks.size()) + ")",
                  "2 B, <= ncurses, <= 1.15 x floor",
                  bench::Format("%.0f B a tick; largest ", median) + Measured(most),
                  bench::Met(met && median <= 2));
}

// One row per change, but the turning bar's ticks all in one.
void PrintChanges(const bench::Journey& journey, const std::vector<Counts>& counts, Worst& worst,
                  Counts& whole) {
  std::map<std::string, int> seen;
  std::vector<Counts> ticks;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const bench::ScreenChange& change = journey.changes[i];
    worst.Take(counts[i]);
    if (change.bar_tick) {
      ticks.push_back(counts[i]);
      continue;
    }
    whole.Add(counts[i]);
    const int n = ++seen[change.name];
    const std::string name = change.name + (n > 1 ? " (" + std::to_string(n) + ")" : "");
    bench::PrintRow("bytes, " + journey.name + ": " + name, "<= ncurses, <= 1.15 x floor",
                    Measured(counts[i]), bench::Met(Met(counts[i])));
  }
  PrintTicks(journey.name, ticks);
}

}  // namespace

int main() {
  Worst worst;
  std::vector<std::pair<std::string, Counts>> wholes;
  for (const bench::Journey& journey : bench::Journeys()) {
    Counts whole;
    PrintChanges(journey, Count(journey), worst, whole);
    wholes.emplace_back(journey.name, whole);
  }
  bench::PrintRow("bytes, worst change: ours / ncurses", "<= 1.00",
                  bench::Format("%.2f", worst.stock) + bench::Format(" (lean terminfo %.2f)", worst.lean),
                  bench::Met(worst.stock <= 1.0));
  bench::PrintRow("bytes, worst change: ours / floor", "<= 1.15", bench::Format("%.2f", worst.floor),
                  bench::Met(worst.floor <= kFloorMargin));
  for (const auto& [name, whole] : wholes) {
    const double ratio = Ratio(whole.ours, whole.stock);
    bench::PrintRow("bytes, whole journey but bar ticks, " + name + ": ours / ncurses", "<= 0.80",
                    bench::Format("%.2f", ratio) + " (" + Measured(whole) + ")",
                    bench::Met(ratio <= kJourneyTarget));
  }
}
