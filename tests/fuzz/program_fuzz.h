// What the two whole-program targets share: the start of the scripted backend from the
// input's first bytes, and the report of a broken invariant.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "console/scripted/scripted_backend.h"
#include "tests/fuzz/key_script.h"

namespace fuzz {

// Runs end within this much virtual time after the script's last key.
inline constexpr std::int64_t kFuzzIdleLimitMs = 10'000;

// A backend whose clock starts at a time of day taken from the first four bytes (often
// just before midnight, where the clock wraps), with the rest of `bytes` as its script.
inline void SetUp(console::ScriptedBackend& backend, std::span<const std::uint8_t> bytes) {
  backend.SetIdleLimitMs(kFuzzIdleLimitMs);
  const auto script = bytes.size() > 4 ? bytes.subspan(4) : std::span<const std::uint8_t>{};
  Schedule(backend, DecodeScript(script, ScriptLimits{}));
}

inline console::TimeOfDay StartTime(std::span<const std::uint8_t> bytes) {
  const auto at = [&](std::size_t i) -> int { return i < bytes.size() ? bytes[i] : 0; };
  if (at(0) >= 0x80) return {23, 59, 50 + at(1) % 10, at(2) % 100};
  return {at(0) % 24, at(1) % 60, at(2) % 60, at(3) % 100};
}

[[noreturn]] inline void Crash(const char* program, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program, what.c_str());
  std::abort();
}

}  // namespace fuzz
