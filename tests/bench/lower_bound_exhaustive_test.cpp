// The lower bound checked against the truth: on tiny screens, a shortest-path search over
// every sequence of the terminal operations (each written out as its bytes) finds the fewest
// bytes from a start to every screen and cursor, and no bound may exceed any of them; and
// the move and travel costs it is built on against the search over single moves and writes
// on the full screen. Slow: labelled `proof`, run once in the plain build and never under
// the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/bound/arborescence_bound.h"
#include "bench/bound/assignment_bound.h"
#include "bench/bound/lower_bound.h"
#include "bench/bound/tour_bound.h"
#include "tests/bench/exhaustive_search.h"
#include "tests/bench/travel_checks.h"

namespace bench {
namespace {

using exhaustive::Alphabet;
using exhaustive::ExpectFewestBytes;
using exhaustive::ExpectPassTravelFewestBytes;
using exhaustive::kStartup;
using exhaustive::MakeAlphabet;
using exhaustive::Search;
using exhaustive::Size;

constexpr Size kFullScreen = {80, 25};

// The move and travel costs at 80 x 25 from a few random starts each (the small screens are
// checked with every test run, in lower_bound_test.cpp).
TEST(LowerBoundMovesExhaustive, AreTheFewestBytesOfAnySequenceOfMovesOnTheFullScreen) {
  ExpectFewestBytes(MinMoveBytes, false, 7, kFullScreen, 3, true);
}

TEST(LowerBoundTravelExhaustive, AreTheFewestBytesOfAnySequenceOfMovesAndWritesOnTheFullScreen) {
  ExpectFewestBytes(MinTravelBytes, true, 11, kFullScreen, 2, false);
}

TEST(LowerBoundTravelExhaustive, PassesOverPaidCellsAreTheFewestBytesOnTheFullScreen) {
  std::mt19937 random(5);
  ExpectPassTravelFewestBytes(kFullScreen, random);
}

struct ExhaustiveCase {
  const char* name;
  std::vector<std::uint8_t> codes;
  std::vector<std::uint8_t> attributes;
  int width, height, starts;
  int targets = 0;  // screens checked from each start, drawn at random; 0 for every one
};

void PrintTo(const ExhaustiveCase& c, std::ostream* os) { *os << c.name; }

class LowerBoundExhaustive : public ::testing::TestWithParam<ExhaustiveCase> {};

// Each bound the bench takes the largest of, on its own: the tour bound as the bench runs it
// and with room for few cells (both ends of each run, or the first), the assignment with
// its search started from the runs (the largest runs it over the cells from the start; both
// are exact, so they give the same number), and the arborescence, which the largest takes
// only beyond the tour's 16 cells, in 4 rounds (every round's figure is a bound).
struct NamedBound {
  const char* name;
  std::size_t (*bytes)(const Screen&, std::uint8_t, const Screen&, std::uint8_t);
};
const NamedBound kBounds[] = {
    {"largest", LowerBoundBytes},
    {"tour", [](const Screen& f, std::uint8_t p, const Screen& t,
                std::uint8_t s) { return TourBoundBytes(f, p, t, s); }},
    {"tour over 2 cells", [](const Screen& f, std::uint8_t p, const Screen& t,
                             std::uint8_t s) { return TourBoundBytes(f, p, t, s, 2); }},
    {"tour over 4 cells", [](const Screen& f, std::uint8_t p, const Screen& t,
                             std::uint8_t s) { return TourBoundBytes(f, p, t, s, 4); }},
    {"assignment", [](const Screen& f, std::uint8_t p, const Screen& t,
                      std::uint8_t s) { return AssignmentBoundBytes(f, p, t, s, 0); }},
    {"arborescence", [](const Screen& f, std::uint8_t p, const Screen& t,
                        std::uint8_t s) { return ArborescenceBoundBytes(f, p, t, s, 200, 4); }},
};

// From several starting states, every screen and cursor the search can reach (or a random
// share of the screens, on the larger sizes): no bound ever exceeds the true fewest bytes,
// and the largest equals it on a share of them; each is counted where it reaches the largest.
TEST_P(LowerBoundExhaustive, NeverExceedsTheTrueOptimum) {
  const ExhaustiveCase& tc = GetParam();
  const Alphabet alphabet = MakeAlphabet(tc.codes, tc.attributes);
  const Search search(alphabet, tc.width, tc.height);
  const int cells = tc.width * tc.height;
  long long screens = 1;
  for (int i = 0; i < cells; ++i) screens *= static_cast<long long>(alphabet.looks.size());
  std::mt19937 random(99);
  long long checked = 0;
  long long tight = 0;
  std::vector<long long> reaches(std::size(kBounds), 0);
  for (int k = 0; k < tc.starts; ++k) {
    const auto [start, c0, r0, pen] = exhaustive::RandomStart(
        random, k, screens, tc.width, tc.height, static_cast<int>(tc.attributes.size()));
    const std::uint8_t attribute = tc.attributes[static_cast<std::size_t>(pen)];
    const std::vector<std::uint8_t> dist = search.From(start, c0, r0, pen);
    const Screen from = search.ScreenFrom(start, c0, r0);
    const long long count = tc.targets == 0 ? screens : tc.targets;
    for (long long n = 0; n < count; ++n) {
      const long long target =
          tc.targets == 0 ? n : std::uniform_int_distribution<long long>(0, screens - 1)(random);
      for (int r = 1; r <= tc.height; ++r) {
        for (int c = 1; c <= tc.width; ++c) {
          int truth = 255;
          for (int p = 0; p < static_cast<int>(tc.attributes.size()); ++p) {
            truth =
                std::min<int>(truth, dist[static_cast<std::size_t>(search.Id(target, c, r, p))]);
          }
          ASSERT_LT(truth, 255);
          const Screen to = search.ScreenFrom(target, c, r);
          int largest = 0;
          for (std::size_t b = 0; b < std::size(kBounds); ++b) {
            const auto bound = static_cast<int>(kBounds[b].bytes(from, attribute, to, kStartup));
            ASSERT_LE(bound, truth)
                << kBounds[b].name << ", start " << start << " at " << c0 << "," << r0 << " pen "
                << pen << ", target " << target << " at " << c << "," << r;
            if (b == 0) largest = bound;
            ASSERT_LE(bound, largest) << kBounds[b].name << " above the largest";
            reaches[b] += bound == largest;
          }
          ++checked;
          tight += largest == truth;
        }
      }
    }
  }
  RecordProperty("checked", std::to_string(checked));
  RecordProperty("tight", std::to_string(tight));
  std::printf("%s: %lld changes checked, the largest bound exact on %lld", tc.name, checked, tight);
  for (std::size_t b = 1; b < std::size(kBounds); ++b)
    std::printf(", %s reaches it on %lld", kBounds[b].name, reaches[b]);
  std::printf("\n");
}

// Bright and normal text, one glyph of three UTF-8 bytes; a second background, which
// erases take from the pen; three pens; and screens wide and tall enough for moves of
// several cells between the cells a change writes.
INSTANTIATE_TEST_SUITE_P(
    TinyScreens, LowerBoundExhaustive,
    ::testing::Values(ExhaustiveCase{"bright_3x2", {' ', 'a', 0xB1}, {0x07, 0x0F}, 3, 2, 2},
                      ExhaustiveCase{"bright_2x3", {' ', 'a', 0xB1}, {0x07, 0x0F}, 2, 3, 2},
                      ExhaustiveCase{"background_3x2", {' ', 'a'}, {0x07, 0x70}, 3, 2, 3},
                      ExhaustiveCase{"three_pens_3x2", {' ', 'a'}, {0x07, 0x0F, 0x70}, 3, 2, 2},
                      ExhaustiveCase{"plain_7x2", {' ', 'a'}, {0x07}, 7, 2, 3, 1000},
                      ExhaustiveCase{"plain_5x3", {' ', 'a'}, {0x07}, 5, 3, 2, 1000}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace bench
