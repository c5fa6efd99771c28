// How long an end-to-end test waits for a screen, or for a program to end.
#pragma once

#include <chrono>

namespace e2e {

inline constexpr std::chrono::seconds kPatience{5};

}  // namespace e2e
