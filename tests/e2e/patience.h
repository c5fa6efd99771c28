// How long an end-to-end test waits for a screen, or for a program to end. A wait ends as
// soon as its state holds, so the patience costs nothing when a test passes; it is sized
// for a machine with two cores, both busy, and the programs built with the sanitizers.
#pragma once

#include <chrono>

namespace e2e {

inline constexpr std::chrono::seconds kPatience{20};

}  // namespace e2e
