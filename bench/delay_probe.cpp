// A program on the real terminal that times its own DelayMs calls: `delay_probe FILE COUNT
// MS` makes COUNT delays of MS milliseconds and writes each overshoot, in microseconds, to
// FILE, one a line.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/terminal/terminal_program.h"

namespace {

double MonotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: delay_probe FILE COUNT MS\n", stderr);
    return 2;
  }
  const int count = std::atoi(argv[2]);
  const int ms = std::atoi(argv[3]);
  std::vector<double> overshoots;
  const int code = console::RunOnTerminal([&](console::Console& console) {
    console.WriteText("delay probe");
    for (int i = 0; i < count; ++i) {
      const double start = MonotonicMicros();
      console.DelayMs(static_cast<std::uint16_t>(ms));
      overshoots.push_back(MonotonicMicros() - start - ms * 1000.0);
    }
  });
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 2;
  for (double o : overshoots) std::fprintf(out, "%.1f\n", o);
  std::fclose(out);
  return code;
}
