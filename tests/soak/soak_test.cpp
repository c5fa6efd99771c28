// An hour of use of each program on the scripted backend, in a few seconds: a random key
// stream, the programs started again whenever they end, and every invariant of the fuzz
// runs checked after every console call. Memory is a benchmark's figure, not a test's:
// what the program holds is bounded by the tests of each buffer (the key queue, the key
// decoder), and leaks are the address sanitizer's.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "console/random_source.h"
#include "console/scripted/scripted_backend.h"
#include "tests/fuzz/key_script.h"
#include "tests/fuzz/program_checks.h"

namespace {

constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kHourMs = 60 * kMinuteMs;
// Keys are scheduled this far ahead of the virtual clock, so the script stays small. The
// script is topped up only
// between console calls, and a line being typed reads many keys within one call, so the
// look-ahead covers a long line.
constexpr std::int64_t kLookAheadMs = 60'000;
// A user at the keyboard: keys from the same mix the fuzz targets use, typed between
// 20 ms and about half a second apart. No Ctrl-Break: the backend's break stays
// signalled, so it would end every later start at once.
class Typist {
 public:
  explicit Typist(std::uint32_t seed) : random_(seed) {}

  // Schedules keys on `backend` up to `until_ms`.
  void TypeUntil(console::ScriptedBackend& backend, std::int64_t until_ms) {
    while (next_ms_ <= until_ms) {
      std::uint8_t bytes[4];
      for (auto& b : bytes) b = static_cast<std::uint8_t>(random_());
      bytes[0] = static_cast<std::uint8_t>(bytes[0] % 120 + 5);  // the delay: 20..496 ms
      fuzz::ByteReader in(bytes);
      std::vector<fuzz::TimedKey> keys;
      std::int64_t at = next_ms_;
      fuzz::DecodeStep(in, at, keys, /*breaks=*/false);
      fuzz::Schedule(backend, keys);
      next_ms_ = at;
    }
  }

 private:
  std::mt19937 random_;
  std::int64_t next_ms_ = 0;
};

struct SoakResult {
  std::string fault;
  int starts = 0;
  std::size_t calls = 0;
};

using CheckedProgram = fuzz::CheckedRun (*)(console::ScriptedBackend&, console::RandomSource&,
                                            const fuzz::CallHook&);

SoakResult RunSoak(CheckedProgram program, std::uint32_t seed) {
  SoakResult result;
  console::ScriptedBackend backend;
  backend.SetIdleLimitMs(kLookAheadMs);
  console::Pcg32Random random;
  Typist typist(seed);
  const fuzz::CallHook hook = [&](const console::Console&, console::ConsoleCall) {
    ++result.calls;
    const std::int64_t now = backend.NowMs();
    typist.TypeUntil(backend, now + kLookAheadMs);
  };
  while (backend.NowMs() < kHourMs) {
    typist.TypeUntil(backend, backend.NowMs() + kLookAheadMs);
    const fuzz::CheckedRun run = program(backend, random, hook);
    ++result.starts;
    if (!run.ok()) {
      result.fault = run.fault;
      break;
    }
    if (!run.run.ended()) {
      result.fault = "stalled although keys kept coming: " + run.run.stall;
      break;
    }
  }
  return result;
}

struct SoakCase {
  const char* name;
  CheckedProgram program;
  std::uint32_t seed;
};

class Soak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(Soak, AnHourOfUseKeepsEveryInvariant) {
  const SoakResult result = RunSoak(GetParam().program, GetParam().seed);
  EXPECT_EQ(result.fault, "") << "after " << result.starts << " starts";
  std::printf("%d starts, %zu console calls\n", result.starts, result.calls);
}

const SoakCase kSoakCases[] = {
    {"Sortbench", fuzz::RunCheckedSortbench, 1},
    {"Movecount", fuzz::RunCheckedMovecount, 2},
};

INSTANTIATE_TEST_SUITE_P(Programs, Soak, ::testing::ValuesIn(kSoakCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
