// Bytes sent to the terminal for every change of every journey: our renderer (bare, and on a
// terminal with synchronized output) beside ncurses (with the stock xterm-256color terminfo
// and with a lean one), beside a proven lower bound (bench/bound/lower_bound.h, or the true
// fewest bytes where the search of bench/bound/exact_bytes.h ends); then the seconds the
// heaviest change of each journey takes on a slow serial link.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/bound/exact_bytes.h"
#include "bench/bound/lower_bound.h"
#include "bench/journeys.h"
#include "bench/ncurses_replay.h"
#include "bench/table_row.h"
#include "console/terminal/renderer.h"

namespace {

constexpr double kBoundMargin = 1.10;

// The states the exact search may keep for one change before the bench takes the proven
// bound alone: enough for the changes of a few dozen cells, about 6 s over all the journeys.
constexpr std::size_t kExactSearchStates = 400000;

// The journeys measured, in the order printed: whole journeys (bar ticks left out) against
// ncurses with the stock terminfo.
const std::vector<std::pair<std::string, double>> kJourneyTargets = {
    {"menus", 0.89}, {"listing", 0.75}, {"movecount", 0.95}};

struct Counts {
  std::size_t ours = 0;
  std::size_t synced = 0;    // on a terminal that has mode 2026
  std::size_t repeated = 0;  // on a terminal that has REP
  std::size_t stock = 0;
  std::size_t lean = 0;
  std::size_t bound = 0;

  void Add(const Counts& o) {
    ours += o.ours, synced += o.synced, repeated += o.repeated, stock += o.stock, lean += o.lean,
        bound += o.bound;
  }
  void Max(const Counts& o) {
    ours = std::max(ours, o.ours), synced = std::max(synced, o.synced),
    stock = std::max(stock, o.stock), lean = std::max(lean, o.lean),
    bound = std::max(bound, o.bound);
  }
};

double Ratio(std::size_t a, std::size_t b) {
  return b == 0 ? (a == 0 ? 1.0 : 99.0) : static_cast<double>(a) / static_cast<double>(b);
}

// The journey targets are figures printed to two places: a ratio meets one it prints as.
bool AtMost(double ratio, double target) {
  return std::lround(ratio * 100) <= std::lround(target * 100);
}

bool UnderNcurses(const Counts& c) { return c.ours <= c.stock && c.synced <= c.stock; }
bool NearBound(const Counts& c) {
  return static_cast<double>(c.ours) <= kBoundMargin * static_cast<double>(c.bound);
}

std::string Measured(const Counts& c) {
  char text[256];
  std::snprintf(text, sizeof text,
                "%zu B (with 2026 %zu B); ncurses %zu B (%.2f, with 2026 %.2f), lean %zu B (%.2f); "
                "bound %zu B (%.2f)",
                c.ours, c.synced, c.stock, Ratio(c.ours, c.stock), Ratio(c.synced, c.stock), c.lean,
                Ratio(c.ours, c.lean), c.bound, Ratio(c.ours, c.bound));
  return text;
}

// Every change of `journey` counted every way, from the terminal state our renderer left.
std::vector<Counts> Count(const bench::Journey& journey) {
  const console::RenderOptions bare = console::TerminalRenderOptions(console::kDefaultAttribute);
  console::RenderOptions synced = bare;
  synced.synchronized_output = true;
  console::RenderOptions repeated = bare;
  repeated.repeat_glyphs = true;
  console::TerminalImage shown;
  console::RenderFirstPicture(shown, bare);
  console::TerminalImage shown_synced = shown;
  console::TerminalImage shown_repeated = shown;
  const auto stock = bench::NcursesBytes(journey, bench::Terminfo::kStock);
  const auto lean = bench::NcursesBytes(journey, bench::Terminfo::kLean);
  const std::uint8_t startup = bare.startup_attribute;
  std::vector<Counts> counts;
  for (std::size_t i = 0; i < journey.changes.size(); ++i) {
    const bench::ScreenChange& change = journey.changes[i];
    Counts c;
    c.stock = stock[i];
    c.lean = lean[i];
    const bench::Screen from = bench::ScreenOf(change.from);
    const bench::Screen to = bench::ScreenOf(change.to);
    c.bound = bench::LowerBoundBytes(from, shown.pen, to, startup);
    const std::uint8_t pen = shown.pen;
    c.ours = console::Render(shown, change.to, bare).size();
    // With our bytes as the budget the exact search gives the optimum itself, where it ends.
    if (const auto exact = bench::ExactBytes(from, pen, to, startup, c.ours, kExactSearchStates))
      c.bound = std::max(c.bound, *exact);
    c.synced = console::Render(shown_synced, change.to, synced).size();
    c.repeated = console::Render(shown_repeated, change.to, repeated).size();
    if (c.bound > c.ours) {
      // The bare renderer uses only operations the bound covers: the bound is broken.
      std::fprintf(stderr, "bytes_bench: bound %zu B above our %zu B at %s\n", c.bound, c.ours,
                   change.name.c_str());
      std::exit(1);
    }
    counts.push_back(c);
  }
  return counts;
}

struct Worst {
  double stock = 0, synced = 0, lean = 0, bound = 0;
  void Take(const Counts& c) {
    stock = std::max(stock, Ratio(c.ours, c.stock));
    synced = std::max(synced, Ratio(c.synced, c.stock));
    lean = std::max(lean, Ratio(c.ours, c.lean));
    bound = std::max(bound, Ratio(c.ours, c.bound));
  }
};

const char kChangeTarget[] = "<= ncurses (bare and with 2026), <= 1.10 x bound";

// A turning bar's ticks in one row: the most of each count.
void PrintTicks(const std::string& journey, const std::vector<Counts>& ticks) {
  if (ticks.empty()) return;
  Counts most;
  bool met = true;
  for (const Counts& c : ticks) {
    most.Max(c);
    met = met && UnderNcurses(c) && NearBound(c);
  }
  bench::PrintRow("bytes, " + journey + ": key-wait bar ticks (" + std::to_string(ticks.size()) +
                      "), the most of each",
                  kChangeTarget, Measured(most), bench::Met(met));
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
    bench::PrintRow("bytes, " + journey.name + ": " + name, kChangeTarget, Measured(counts[i]),
                    bench::Met(UnderNcurses(counts[i]) && NearBound(counts[i])));
  }
  PrintTicks(journey.name, ticks);
}

// Seconds for `bytes` at `baud` with one start and one stop bit a byte.
double Seconds(std::size_t bytes, int baud) { return static_cast<double>(bytes) * 10.0 / baud; }

void PrintSlowLink(const bench::Journey& journey, const std::vector<Counts>& counts) {
  std::size_t heaviest = 0;
  for (std::size_t i = 1; i < counts.size(); ++i) {
    if (counts[i].ours > counts[heaviest].ours) heaviest = i;
  }
  const Counts& c = counts[heaviest];
  for (const int baud : {2400, 9600}) {
    char text[160];
    std::snprintf(text, sizeof text, "%.2f s (with 2026 %.2f s); ncurses %.2f s, lean %.2f s",
                  Seconds(c.ours, baud), Seconds(c.synced, baud), Seconds(c.stock, baud),
                  Seconds(c.lean, baud));
    bench::PrintRow("slow link, " + journey.name + ", heaviest change (" +
                        journey.changes[heaviest].name + "), " + std::to_string(baud) + " baud",
                    "<= ncurses", text, bench::Met(UnderNcurses(c)));
  }
}

}  // namespace

// The journeys again on a terminal that has REP (which ncurses' stock terminfo gives it
// too): sortbench's, its menus and its listing, each at most 0.75 of ncurses.
void PrintWithRepeat(const std::vector<std::pair<std::string, Counts>>& wholes) {
  constexpr double kSortbenchTarget = 0.75;
  for (const auto& [name, whole] : wholes) {
    const bool sortbench = name != "movecount";
    const double ratio = Ratio(whole.repeated, whole.stock);
    char text[160];
    std::snprintf(text, sizeof text, "%.2f (%zu B, %zu B without REP; ncurses %zu B)", ratio,
                  whole.repeated, whole.ours, whole.stock);
    bench::PrintRow(
        "bytes, whole journey but bar ticks, " + name + ", on a terminal with REP: ours / ncurses",
        sortbench ? bench::Format("<= %.2f", kSortbenchTarget) : "-", text,
        sortbench ? bench::Met(AtMost(ratio, kSortbenchTarget)) : "-");
  }
}

int main() {
  Worst worst;
  std::vector<std::pair<bench::Journey, std::vector<Counts>>> all;
  std::vector<std::string> names;
  std::map<std::string, double> targets;
  for (const auto& [name, target] : kJourneyTargets) {
    names.push_back(name);
    targets[name] = target;
  }
  for (bench::Journey& journey : bench::Journeys(names)) {
    std::vector<Counts> counts = Count(journey);
    all.emplace_back(std::move(journey), std::move(counts));
  }
  std::vector<std::pair<std::string, Counts>> wholes;
  for (const auto& [journey, counts] : all) {
    Counts whole;
    PrintChanges(journey, counts, worst, whole);
    wholes.emplace_back(journey.name, whole);
  }
  bench::PrintRow("bytes, worst change: ours / ncurses", "<= 1.00",
                  bench::Format("%.2f", worst.stock) +
                      bench::Format(" (with 2026 %.2f;", worst.synced) +
                      bench::Format(" lean terminfo %.2f)", worst.lean),
                  bench::Met(worst.stock <= 1.0 && worst.synced <= 1.0));
  bench::PrintRow("bytes, worst change: ours / proven bound", "<= 1.10",
                  bench::Format("%.2f", worst.bound), bench::Met(worst.bound <= kBoundMargin));
  for (const auto& [name, whole] : wholes) {
    const double target = targets.at(name);
    const double ratio = Ratio(whole.ours, whole.stock);
    const double synced = Ratio(whole.synced, whole.stock);
    bench::PrintRow("bytes, whole journey but bar ticks, " + name + ": ours / ncurses",
                    bench::Format("<= %.2f", target),
                    bench::Format("%.2f", ratio) + bench::Format(" (with 2026 %.2f; ", synced) +
                        Measured(whole) + ")",
                    bench::Met(AtMost(ratio, target) && AtMost(synced, target)));
  }
  PrintWithRepeat(wholes);
  for (const auto& [journey, counts] : all) PrintSlowLink(journey, counts);
}
