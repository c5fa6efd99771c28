// Scripting a whole movecount run: the keys that pass the fixed reports, the virtual times
// the random reports appear at, and random draws that make chosen shuffles.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/scripted/scripted_backend.h"
#include "console/scripted/scripted_random.h"
#include "movecount/experiment.h"
#include "tests/support/padded_row.h"

namespace movecount_test {

using test_support::PaddedRow;

inline constexpr std::int64_t kFirstKeyMs = 1000;   // leaves the first fixed report
inline constexpr std::int64_t kSecondKeyMs = 2000;  // leaves the second one
inline constexpr std::int64_t kReportMs = 300;      // how long a random report stays
inline constexpr int kRandomRuns = 150;

// When random report `run` appears, with no pause before it.
constexpr std::int64_t RandomReportMs(int run) { return kSecondKeyMs + kReportMs * (run - 1); }

// Queues the 300 draws of one shuffle. Its first loop exchanges position i with
// first_loop[i] (with itself where none is given); its second loop makes the exchanges in
// `pairs` first and then exchanges position 1 with itself.
inline void QueueShuffle(console::ScriptedRandom& random, std::map<int, int> first_loop = {},
                         std::vector<std::pair<int, int>> pairs = {}) {
  for (int i = 1; i <= 100; ++i) {
    const auto it = first_loop.find(i);
    random.Queue(static_cast<std::uint32_t>((it == first_loop.end() ? i : it->second) - 1));
  }
  pairs.resize(100, {1, 1});
  for (const auto& [j, k] : pairs) {
    random.Queue(static_cast<std::uint32_t>(j - 1));
    random.Queue(static_cast<std::uint32_t>(k - 1));
  }
}

// Shuffles of the sorted values 0..99 that the random runs start from.
inline void QueueUnchanged(console::ScriptedRandom& random) { QueueShuffle(random); }
inline void QueueReversal(console::ScriptedRandom& random) {
  std::map<int, int> first_loop;
  for (int i = 1; i <= 50; ++i) first_loop[i] = 101 - i;
  QueueShuffle(random, first_loop);
}
// 1, 2, ..., r, 0, r + 1, ...: the sort finds one new minimum in each of r passes.
inline void QueueRotation(console::ScriptedRandom& random, int r) {
  std::map<int, int> first_loop;
  for (int i = 1; i <= r; ++i) first_loop[i] = i + 1;
  QueueShuffle(random, first_loop);
}

// An experiment on the scripted backend, every frame kept.
class ExperimentTest : public ::testing::Test {
 protected:
  ExperimentTest() { backend.RecordHistory(); }

  void PassFixedReports() {
    backend.TypeAt(kFirstKeyMs, " ");
    backend.TypeAt(kSecondKeyMs, " ");
  }
  console::ScriptedRun Run() {
    return console::RunScripted(backend, random, movecount::RunExperiment);
  }
  std::string TitleAt(std::int64_t ms) const {
    return console::FrameTextRow(backend.FrameAt(ms), 1);
  }

  console::ScriptedBackend backend;
  console::ScriptedRandom random;
};

}  // namespace movecount_test
