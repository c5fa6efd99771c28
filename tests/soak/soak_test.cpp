// An hour of use of each program on the scripted backend, in a few seconds: a random key
// stream, the programs started again whenever they end, every invariant of the fuzz
// runs checked after every console call, and the heap no bigger after the hour than
// after its first ten minutes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/random_source.h"
#include "console/scripted/scripted_backend.h"
#include "tests/fuzz/key_script.h"
#include "tests/fuzz/program_checks.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#endif

#ifdef SOAK_UNDER_ASAN
// The sanitizer runtime's count of live heap bytes (its header is not always installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kHourMs = 60 * kMinuteMs;
constexpr std::int64_t kEarlySampleMs = 10 * kMinuteMs;
// Keys are scheduled this far ahead of the virtual clock, so the script stays small and
// anything that grows with the hour shows in the heap. The script is topped up only
// between console calls, and a line being typed reads many keys within one call, so the
// look-ahead covers a long line.
constexpr std::int64_t kLookAheadMs = 60'000;
// What the heap may differ by between the two samples: the keys scheduled ahead, a line
// being typed, the buffers of whichever screen is up.
constexpr std::size_t kHeapSlack = 24 * 1024;

std::size_t HeapInUse() {
#ifdef SOAK_UNDER_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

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
  std::optional<std::size_t> heap_early;
  std::optional<std::size_t> heap_late;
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
    if (!result.heap_early && now >= kEarlySampleMs) result.heap_early = HeapInUse();
    if (!result.heap_late && now >= kHourMs) result.heap_late = HeapInUse();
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

TEST_P(Soak, AnHourOfUseKeepsInvariantsAndMemoryFlat) {
  const SoakResult result = RunSoak(GetParam().program, GetParam().seed);
  ASSERT_EQ(result.fault, "") << "after " << result.starts << " starts";
  ASSERT_TRUE(result.heap_early && result.heap_late);
  RecordProperty("starts", result.starts);
  RecordProperty("calls", static_cast<int>(result.calls));
  std::printf("%d starts, %zu console calls, heap %zu bytes at 10 min, %zu at 60 min\n",
              result.starts, result.calls, *result.heap_early, *result.heap_late);
  EXPECT_LE(*result.heap_late, *result.heap_early + kHeapSlack)
      << "heap at 10 min " << *result.heap_early << ", at 60 min " << *result.heap_late;
}

const SoakCase kSoakCases[] = {
    {"Sortbench", fuzz::RunCheckedSortbench, 1},
    {"Movecount", fuzz::RunCheckedMovecount, 2},
};

INSTANTIATE_TEST_SUITE_P(Programs, Soak, ::testing::ValuesIn(kSoakCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
