/*
 * Repeats single backend waits, which may end early, until a stop condition holds.
 */
#include "console/backend.h"

namespace console {

void WaitLoop(Backend& backend, const KeyQueue& keys, std::optional<Micros> deadline,
              bool until_key) {
  const auto done = [&] {
    if (until_key && (keys.HasCode() || backend.BreakSignalled())) return true;
    return deadline && backend.Now() >= *deadline;
  };
  // Collects input already arrived, so done() sees it before a blocking wait.
  backend.WaitOnce(backend.Now());
  while (!done()) backend.WaitOnce(deadline);
}

}  // namespace console
