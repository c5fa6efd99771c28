// Whole-program runs on the scripted backend with invariants checked after every console
// call: for the fuzz targets and the soak tests alike.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "console/console.h"
#include "console/random_source.h"
#include "console/scripted/scripted_backend.h"
#include "tests/support/observed_console.h"

namespace fuzz {

// Called after every console call of a checked run, after the checks (the soak tops up
// its script and samples memory here).
using CallHook = std::function<void(const console::Console&, console::ConsoleCall)>;

struct CheckedRun {
  console::ScriptedRun run;
  std::string fault;  // the first invariant broken, empty when none was
  bool ok() const { return fault.empty(); }
};

// sortbench from its start. Checked after every call: the cursor inside its window;
// ElementCount within 100..1000 once set; Master changed only while a fill chosen in the
// fill menu runs, and such a change followed by that fill's listing; Work equal to
// Master whenever a fill or sort listing waits for its key. At the end: exit 0 only
// right after the leaving screen of the main menu, 255 only after a Ctrl-Break, a stall
// only when the script ran out.
CheckedRun RunCheckedSortbench(console::ScriptedBackend& backend, console::RandomSource& random,
                               const CallHook& hook = {});

// movecount from its start. Checked after every call: the cursor inside its window; the
// reports come in their order (two fixed runs, then Random 1..150) with move counts and
// means inside the theoretical bounds, the fixed runs exactly at them. At the end: exit 0
// only after the last report's key, 255 only after a Ctrl-Break.
CheckedRun RunCheckedMovecount(console::ScriptedBackend& backend, console::RandomSource& random,
                               const CallHook& hook = {});

}  // namespace fuzz
