#include "tools/sort_check/test_data.h"

#include "console/console.h"
#include "console/random_source.h"
#include "console/scripted_backend.h"

namespace sortcheck {

WorkData FillData(sortbench::FillPattern fill, int n, std::uint32_t seed) {
  // The generators draw through a console; this one is never shown.
  console::ScriptedBackend backend;
  console::Pcg32Random random(seed);
  console::Console console(backend, random);
  sortbench::Workbench bench(console);
  fill(bench, n);
  return WorkData(bench.Master.begin(), bench.Master.begin() + n + 1);
}

}  // namespace sortcheck
