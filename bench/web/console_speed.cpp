// What the blocking mode costs in speed: both programs run on the scripted backend (a
// virtual clock, so nothing waits) with the console code compiled as the pages have it.
// Built with Asyncify and without (bench/web/CMakeLists.txt); the difference between the
// two builds' times is the price of suspending the program at every wait.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "console/program.h"
#include "console/random_source.h"
#include "console/scripted/scripted_backend.h"
#include "movecount/experiment.h"
#include "sortbench/main_menu.h"

namespace {

using console::KeyEvent;

// Size 1000, then `fills` random fills of 1000 entries, each listed and closed, and out.
void ScriptSortbench(console::ScriptedBackend& backend, int fills) {
  std::int64_t at = 100;
  const auto type = [&](std::string_view keys) {
    backend.TypeAt(at, keys);
    at += 2000;
  };
  type("p");
  type("$3E8\r");
  type("f");
  for (int i = 0; i < fills; ++i) {
    type("l");
    type(" ");
  }
  type("v");
  type("\x1b");
}

// Past both fixed reports, then a key after the 150 random runs have ended it.
void ScriptMovecount(console::ScriptedBackend& backend) {
  backend.TypeAt(1000, "x");
  backend.TypeAt(2000, "x");
  backend.TypeAt(120'000, "x");
}

double MedianMs(const std::function<void()>& run, int repeats) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    const double start = emscripten_get_now();
    run();
    times.push_back(emscripten_get_now() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

int RunScripted(const console::ProgramBody& body,
                const std::function<void(console::ScriptedBackend&)>& script) {
  console::ScriptedBackend backend;
  backend.SetIdleLimitMs(200'000);
  script(backend);
  console::Pcg32Random random(1);
  return console::RunProgram(backend, random, body);
}

}  // namespace

int main() {
  int codes = 0;
  const double sortbench = MedianMs(
      [&] {
        codes += RunScripted(sortbench::RunSortbench, [](auto& b) { ScriptSortbench(b, 20); });
      },
      9);
  const double movecount =
      MedianMs([&] { codes += RunScripted(movecount::RunExperiment, ScriptMovecount); }, 9);
  // Median milliseconds of 9 runs each, for run.sh's table.
  std::printf("sortbench %.3f\nmovecount %.3f\n", sortbench, movecount);
  return codes == 0 ? 0 : 1;
}
