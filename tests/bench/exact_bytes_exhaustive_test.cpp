// The exact search checked against the exhaustive one on tiny screens, where both see every
// sequence of operations. Slow: labelled `proof`, run once in the plain build and never under
// the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/bound/exact_bytes.h"
#include "tests/bench/exhaustive_search.h"

namespace bench {
namespace {

using exhaustive::Alphabet;
using exhaustive::kStartup;
using exhaustive::MakeAlphabet;
using exhaustive::Search;

// Far more than any change of a tiny screen costs.
constexpr std::size_t kLargeBudget = 1000;

struct ExactCase {
  const char* name;
  std::vector<std::uint8_t> codes;
  std::vector<std::uint8_t> attributes;
  int width, height, starts, targets;
  std::uint8_t startup = kStartup;
};

void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }

class ExactBytesExhaustive : public ::testing::TestWithParam<ExactCase> {};

// From random starts to random screens, every final cursor: with room to spare the search
// finds the true fewest bytes; with a budget of exactly that it finds nothing cheaper and says
// so by returning the budget; a byte more and it finds the optimum again; a byte less, it
// proves that nothing is under it.
TEST_P(ExactBytesExhaustive, FindsTheTrueFewestBytes) {
  const ExactCase& tc = GetParam();
  const Alphabet alphabet = MakeAlphabet(tc.codes, tc.attributes);
  const Search search(alphabet, tc.width, tc.height, tc.startup);
  long long screens = 1;
  for (int i = 0; i < tc.width * tc.height; ++i)
    screens *= static_cast<long long>(alphabet.looks.size());
  std::mt19937 random(17);
  long long checked = 0;
  for (int k = 0; k < tc.starts; ++k) {
    const auto [start, c0, r0, pen] = exhaustive::RandomStart(
        random, k, screens, tc.width, tc.height, static_cast<int>(tc.attributes.size()));
    const std::uint8_t attribute = tc.attributes[static_cast<std::size_t>(pen)];
    const std::vector<std::uint8_t> dist = search.From(start, c0, r0, pen);
    const Screen from = search.ScreenFrom(start, c0, r0);
    for (int n = 0; n < tc.targets; ++n) {
      const long long target = std::uniform_int_distribution<long long>(0, screens - 1)(random);
      for (int r = 1; r <= tc.height; ++r) {
        for (int c = 1; c <= tc.width; ++c) {
          std::size_t truth = 255;
          for (int p = 0; p < static_cast<int>(tc.attributes.size()); ++p) {
            truth = std::min<std::size_t>(
                truth, dist[static_cast<std::size_t>(search.Id(target, c, r, p))]);
          }
          ASSERT_LT(truth, 255u);
          const Screen to = search.ScreenFrom(target, c, r);
          const auto exact = [&](std::size_t budget) {
            return ExactBytes(from, attribute, to, tc.startup, budget);
          };
          const std::string where = "start " + std::to_string(start) + " at " + std::to_string(c0) +
                                    "," + std::to_string(r0) + " pen " + std::to_string(pen) +
                                    ", target " + std::to_string(target) + " at " +
                                    std::to_string(c) + "," + std::to_string(r);
          ASSERT_EQ(exact(kLargeBudget), truth) << where;
          ASSERT_EQ(exact(truth), truth) << where;
          ASSERT_EQ(exact(truth + 1), truth) << where;
          if (truth > 0) {
            ASSERT_EQ(exact(truth - 1), truth - 1) << where;
          }
          ++checked;
        }
      }
    }
  }
  std::printf("%s: %lld changes checked\n", tc.name, checked);
}

// The pens of each alphabet hold every mix of the parts (bold, colours) its attributes have, so
// no pen the exact search may take is one the exhaustive search lacks: bright and normal text
// with a glyph of three UTF-8 bytes; two backgrounds, whose blanks erases make; all eight mixes
// of bold, two foregrounds and two backgrounds; a wide screen for runs of writes and ECH; and
// an SGR 0 that is bright, where bright and normal text share an SGR state.
INSTANTIATE_TEST_SUITE_P(
    TinyScreens, ExactBytesExhaustive,
    ::testing::Values(ExactCase{"bright_3x2", {' ', 'a', 0xB1}, {0x07, 0x0F}, 3, 2, 3, 300},
                      ExactCase{
                          "backgrounds_3x2", {' ', 'a'}, {0x07, 0x70, 0x77, 0x00}, 3, 2, 2, 300},
                      ExactCase{"eight_pens_2x2",
                                {' ', 'a'},
                                {0x07, 0x0F, 0x00, 0x08, 0x70, 0x78, 0x77, 0x7F},
                                2,
                                2,
                                3,
                                300},
                      ExactCase{"plain_7x2", {' ', 'a'}, {0x07}, 7, 2, 3, 200},
                      ExactCase{"bright_startup_3x2", {' ', 'a'}, {0x07, 0x0F}, 3, 2, 2, 60, 0x0F}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace bench
