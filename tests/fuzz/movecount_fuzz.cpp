// movecount on the scripted backend, driven by an arbitrary timed key stream, with its
// invariants checked after every console call.
#include <span>

#include "console/random_source.h"
#include "tests/fuzz/program_checks.h"
#include "tests/fuzz/program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  console::ScriptedBackend backend(fuzz::StartTime(bytes));
  fuzz::SetUp(backend, bytes);
  console::Pcg32Random random;
  const fuzz::CheckedRun checked = fuzz::RunCheckedMovecount(backend, random);
  if (!checked.ok()) fuzz::Crash("movecount", checked.fault);
  return 0;
}
