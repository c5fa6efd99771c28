// How a pseudo-terminal hands one write to the terminal reading it: for writes of several
// sizes, how often the terminal's first read (into a buffer far larger than the write) gets
// less than the whole write. A frame that arrives in one read is drawn whole by any
// terminal; one that arrives in pieces may be shown half drawn, which is what synchronized
// output (mode 2026) is for. The renderer wraps only frames longer than the largest write
// seen whole here (console/terminal/renderer.h, kSynchronizedOutputAtLeast).
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/table_row.h"
#include "console/terminal/renderer.h"
#include "tools/pty/openpty.h"

namespace {

constexpr int kTries = 500;

struct Delivery {
  int split = 0;  // first reads short of the write
  int least = 0;  // the shortest first read
};

Delivery Measure(int master, int slave, int size) {
  Delivery d{0, size};
  const std::string bytes(static_cast<std::size_t>(size), 'x');
  std::vector<char> buffer(1 << 16);
  for (int k = 0; k < kTries; ++k) {
    std::thread writer([&] {
      if (write(slave, bytes.data(), bytes.size()) < 0) std::perror("write");
    });
    pollfd p{master, POLLIN, 0};
    poll(&p, 1, -1);
    const auto first = static_cast<int>(read(master, buffer.data(), buffer.size()));
    writer.join();
    for (int total = first; total < size;) {
      total += static_cast<int>(read(master, buffer.data(), buffer.size()));
    }
    if (first < size) ++d.split;
    if (first < d.least) d.least = first;
  }
  return d;
}

}  // namespace

int main() {
  int master = -1;
  int slave = -1;
  termios raw{};
  cfmakeraw(&raw);
  if (openpty(&master, &slave, nullptr, &raw, nullptr) != 0) {
    std::perror("openpty");
    return 1;
  }
  for (const int size : {512, 1024, 2048, 3072, 4095, 4096, 8192}) {
    const Delivery d = Measure(master, slave, size);
    const bool whole_expected =
        static_cast<std::size_t>(size) < console::kSynchronizedOutputAtLeast;
    bench::PrintRow("pty delivery: one write of " + std::to_string(size) + " B, first read short",
                    whole_expected ? "never (sent bare)" : "- (sent with 2026)",
                    std::to_string(d.split) + " of " + std::to_string(kTries) +
                        " (shortest first read " + std::to_string(d.least) + " B)",
                    whole_expected ? bench::Met(d.split == 0) : "-");
  }
  close(slave);
  close(master);
}
