// The real programs on a pseudo-terminal: start-up time, key-to-screen latency, CPU used
// while waiting, DelayMs overshoot, movecount's timed series and peak memory. Run with the
// names of the figures to measure (startup latency idle memory series delay), or none for
// all of them. The measurements run one after another: each wants the machine to itself.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/journeys.h"
#include "bench/table_row.h"
#include "console/scripted/scripted_backend.h"
#include "tools/pty/pty_terminal.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using bench::Format;
using bench::Median;
using bench::Met;
using bench::PrintRow;
using bench::Worst;
using e2e::PtyTerminal;

constexpr char kDown[] = "\x1b[B";
constexpr char kUp[] = "\x1b[A";
constexpr char kF1[] = "\x1bOP";

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "terminal_bench: %s\n", what.c_str());
  std::exit(1);
}

// When the read came after which `ready` held, or nothing if it did not within `timeout`.
std::optional<Clock::time_point> WaitFor(PtyTerminal& p,
                                         const std::function<bool(const PtyTerminal&)>& ready,
                                         std::chrono::milliseconds timeout) {
  if (!p.WaitUntil(ready, timeout)) return std::nullopt;
  return p.LastReadAt();
}

// The child's peak resident set so far, in MiB; not a number where the system does not say.
double PeakResidentMiB(const PtyTerminal& p) {
  const auto kib = p.PeakMemoryKiB();
  return kib ? static_cast<double>(*kib) / 1024.0 : std::nan("");
}

double CpuMicros(const PtyTerminal& p) { return e2e::CpuMicros(p.Pid()).value_or(std::nan("")); }

// True once the terminal shows the whole of sortbench's first main menu, row for row.
class MainMenuCheck {
 public:
  MainMenuCheck() {
    const console::Frame menu = bench::FirstMainMenu();
    for (int row = 1; row <= console::kRows; ++row)
      rows_.push_back(console::FrameTextRow(menu, row));
  }
  bool operator()(const PtyTerminal& p) const {
    // The last rows drawn are checked first: most reads end before them.
    for (int row = console::kRows; row >= 1; --row) {
      if (p.Row(row) != rows_[row - 1]) return false;
    }
    return true;
  }

 private:
  std::vector<std::string> rows_;
};

// Exec to the complete main menu, each run beside one of the floor: a program linked the
// same way that writes one byte, so the pseudo-terminal, fork, exec and the loader are
// measured on the same load as the program.
void StartupFigure(const MainMenuCheck& menu_shown) {
  std::vector<double> ms;
  std::vector<double> floor_ms;
  for (int run = 0; run < 40; ++run) {
    PtyTerminal p({SORTBENCH_PATH});
    const auto at = WaitFor(p, menu_shown, 5s);
    if (!at) Fail("sortbench showed no main menu");
    ms.push_back(Millis(*at - p.Started()));
    PtyTerminal floor({FIRST_BYTE_PATH});
    const auto byte_at = WaitFor(
        floor, [](const PtyTerminal& t) { return t.Row(1).starts_with("x"); }, 5s);
    if (!byte_at) Fail("first_byte wrote nothing");
    floor_ms.push_back(Millis(*byte_at - floor.Started()));
  }
  const double median = Median(ms);
  const double floor_median = Median(floor_ms);
  PrintRow("start-up: exec to complete main menu (median of 40)", "< 5 ms",
           Format("%.2f ms", median) + Format(" (worst %.2f ms)", Worst(ms)), Met(median < 5));
  PrintRow("start-up floor: exec to the first byte of a program that only writes it (median of 40)",
           "-", Format("%.2f ms", floor_median) + Format(" (worst %.2f ms)", Worst(floor_ms)), "-");
  PrintRow("start-up above the floor: sortbench's own work (difference of the medians)", "-",
           Format("%.2f ms", median - floor_median), "-");
}

void LatencyAndIdleFigures(const MainMenuCheck& menu_shown, bool latency, bool idle) {
  PtyTerminal p({SORTBENCH_PATH});
  if (!WaitFor(p, menu_shown, 5s)) Fail("sortbench showed no main menu");
  if (latency) {
    std::vector<double> us;
    for (int press = 0; press < 200; ++press) {
      const Clock::time_point sent = Clock::now();
      p.Send(press % 2 == 0 ? kDown : kUp);
      if (!p.ReadOnce(1s)) Fail("no screen change after a key");
      us.push_back(Millis(p.LastReadAt() - sent) * 1000);
      // The rest of the change, if it came in more than one read.
      while (p.ReadOnce(2ms)) {
      }
    }
    const double median = Median(us);
    PrintRow("key-to-screen latency, Up/Down in the main menu (median of 200)", "< 1 ms",
             Format("%.0f us", median) + Format(" (worst %.0f us)", Worst(us)), Met(median < 1000));
  }
  if (!idle) return;
  const auto cpu_share = [&p](std::chrono::milliseconds span) {
    p.Drain(200ms);
    const double before = CpuMicros(p);
    const Clock::time_point start = Clock::now();
    p.Drain(span);
    return (CpuMicros(p) - before) / (Millis(Clock::now() - start) * 1000) * 100;
  };
  const double menu = cpu_share(10s);
  PrintRow("CPU while the main menu waits for a key, 10 s", "< 0.2 % of a core",
           Format("%.3f %%", menu), Met(menu < 0.2));
  p.Send(kF1);
  if (!WaitFor(
          p,
          [](const PtyTerminal& q) {
            return q.Row(24).find_first_of("|/-\\") != std::string::npos;
          },
          5s)) {
    Fail("no turning bar after F1");
  }
  const double bar = cpu_share(10s);
  PrintRow("CPU while the key-wait bar turns, 10 s", "< 1 % of a core", Format("%.3f %%", bar),
           Met(bar < 1));
}

void MemoryFigure(const MainMenuCheck& menu_shown) {
  // A journey through the largest screens: a size of 1000, its fill listing, then out.
  PtyTerminal p({SORTBENCH_PATH});
  if (!WaitFor(p, menu_shown, 5s)) Fail("sortbench showed no main menu");
  p.Send("P");
  if (!p.WaitForText(12, "1000", 2s)) Fail("no size prompt");
  p.Send("1000\r");
  if (!WaitFor(p, menu_shown, 2s)) Fail("no main menu after the size");
  p.Send("FN");
  if (!p.WaitForText(23, "1000:", 2s)) Fail("no fill listing");
  p.Send(" ");
  p.Drain(500ms);
  p.Send("\x1b");
  if (!WaitFor(p, menu_shown, 3s)) Fail("no main menu after the fill menu");
  p.Send("\x1b");
  // The leaving screen, the last one, stays a second before the program ends.
  if (!WaitFor(
          p, [&](const PtyTerminal& q) { return !menu_shown(q); }, 2s))
    Fail("no leaving screen");
  const double mib = PeakResidentMiB(p);
  if (!p.WaitForExit(5s)) Fail("sortbench did not end");
  PrintRow("peak resident memory (VmHWM): sortbench", "< 4 MiB", Format("%.2f MiB", mib),
           Met(mib < 4));
}

// Takes movecount past its two fixed reports, up to the key that starts the random series.
// A report checks for a waiting key just after it is drawn, and a key seen there opens a
// listing: every key is sent a little after its report appears.
void PassFixedReports(PtyTerminal& p) {
  if (!p.WaitForText(1, "Egyenes", 5s)) Fail("no first movecount report");
  p.Drain(50ms);
  p.Send(" ");
  if (!p.WaitForText(1, "Forditott", 2s)) Fail("no second movecount report");
  p.Drain(50ms);
}

void SeriesFigure() {
  PtyTerminal p({MOVECOUNT_PATH});
  PassFixedReports(p);
  const Clock::time_point start = Clock::now();
  p.Send(" ");
  if (!p.WaitForText(1, "Random 150", 60s)) Fail("no last random report");
  // The last report checks for a waiting key as it is drawn; a key sent well inside its
  // 300 ms only ends the program after them.
  p.Drain(50ms);
  // Read while the last report waits for its key: the program's whole run is behind it.
  const double mib = PeakResidentMiB(p);
  p.Send(" ");
  if (!p.WaitForExit(5s)) Fail("movecount did not end");
  const double per_report = (Millis(p.ExitedAt() - start) - 150 * 300.0) / 150;
  PrintRow("movecount random series: wall time - 150 x 300 ms, per report", "< 1 ms",
           Format("%.3f ms", per_report), Met(per_report < 1));
  PrintRow("peak resident memory (VmHWM): movecount", "< 4 MiB", Format("%.2f MiB", mib),
           Met(mib < 4));
}

// Types `chunks` of 64 KiB of Ctrl-A (a key no screen acts on) as fast as the program takes
// them, and gives the program's peak memory while it still runs, in MiB, and the MiB sent.
std::pair<double, double> Flood(PtyTerminal& p, int chunks) {
  const std::string chunk(64 * 1024, '\x01');
  double peak = PeakResidentMiB(p);
  int sent = 0;
  try {
    for (; sent < chunks && p.TrySend(chunk, 500ms); ++sent) {
      peak = std::max(peak, PeakResidentMiB(p));
    }
  } catch (const std::exception&) {
    // The program has ended (the leaving screen's second ran out): what it held is measured.
  }
  return {peak, sent / 16.0};
}

void FloodFigures(const MainMenuCheck& menu_shown) {
  {
    // The leaving screen sleeps a second: everything typed then waits for no reader.
    PtyTerminal p({SORTBENCH_PATH});
    if (!WaitFor(p, menu_shown, 5s)) Fail("sortbench showed no main menu");
    p.Send("\x1b");
    if (!WaitFor(
            p, [&](const PtyTerminal& q) { return !menu_shown(q); }, 2s))
      Fail("no leaving screen");
    const auto [mib, sent] = Flood(p, 16 * 23);
    p.WaitForExit(5s);
    PrintRow(Format("peak memory, %.0f MiB typed during sortbench's leaving screen", sent),
             "< 4 MiB", Format("%.2f MiB", mib), Met(mib < 4));
  }
  {
    // Between movecount's random reports the program sleeps 300 ms at a time.
    PtyTerminal p({MOVECOUNT_PATH});
    PassFixedReports(p);
    p.Send(" ");
    if (!p.WaitForText(1, "Random", 2s)) Fail("no random report");
    const auto [mib, sent] = Flood(p, 16 * 23);
    p.Send("\x03");
    p.WaitForExit(5s);
    PrintRow(Format("peak memory, %.0f MiB typed during movecount's random series", sent),
             "< 4 MiB", Format("%.2f MiB", mib), Met(mib < 4));
  }
}

void DelayFigure() {
  char path[] = "/tmp/delay_probe_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) Fail("no temporary file");
  close(fd);
  PtyTerminal p({DELAY_PROBE_PATH, path, "200", "300"});
  if (!p.WaitForExit(90s)) Fail("delay_probe did not end");
  std::ifstream in(path);
  std::vector<double> us;
  for (double value; in >> value;) us.push_back(value);
  unlink(path);
  if (us.size() != 200) Fail("delay_probe wrote " + std::to_string(us.size()) + " delays");
  const double median = Median(us);
  PrintRow("DelayMs overshoot, 200 delays of 300 ms", "median < 0.3 ms",
           Format("median %.3f ms", median / 1000) + Format(", worst %.3f ms", Worst(us) / 1000),
           Met(median < 300));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> wanted(argv + 1, argv + argc);
  const auto want = [&wanted](const std::string& name) {
    return wanted.empty() || std::find(wanted.begin(), wanted.end(), name) != wanted.end();
  };
  const MainMenuCheck menu_shown;
  if (want("startup")) StartupFigure(menu_shown);
  if (want("latency") || want("idle"))
    LatencyAndIdleFigures(menu_shown, want("latency"), want("idle"));
  if (want("memory")) MemoryFigure(menu_shown);
  if (want("flood")) FloodFigures(menu_shown);
  if (want("series")) SeriesFigure();
  if (want("delay")) DelayFigure();
}
