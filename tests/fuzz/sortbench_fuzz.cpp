// sortbench on the scripted backend, driven by an arbitrary timed key stream, with its
// invariants checked after every console call. The run with the checker is compared
// with a run of the program's own start on the same script.
#include <span>

#include "console/random_source.h"
#include "sortbench/main_menu.h"
#include "tests/fuzz/program_checks.h"
#include "tests/fuzz/program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);

  console::ScriptedBackend checked_backend(fuzz::StartTime(bytes));
  fuzz::SetUp(checked_backend, bytes);
  console::Pcg32Random checked_random;
  const fuzz::CheckedRun checked = fuzz::RunCheckedSortbench(checked_backend, checked_random);
  if (!checked.ok()) fuzz::Crash("sortbench", checked.fault);

  console::ScriptedBackend plain_backend(fuzz::StartTime(bytes));
  fuzz::SetUp(plain_backend, bytes);
  console::Pcg32Random plain_random;
  const console::ScriptedRun plain =
      console::RunScripted(plain_backend, plain_random, sortbench::RunSortbench);
  if (plain.exit_code != checked.run.exit_code || plain.stall != checked.run.stall ||
      plain_backend.shown() != checked_backend.shown()) {
    fuzz::Crash("sortbench", "the checked run and the program's own start differ");
  }
  return 0;
}
